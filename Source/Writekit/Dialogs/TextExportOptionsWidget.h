#pragma once

#include "Exporter/Text/TextExportOptions.h"

#include <QWidget>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// The options panel of the "Text File" export: the two separators and One Line Per Size. It
// shows the record stored under "text_export_options" when it is made, and stores what it
// shows only when its property prefOptions is written.
class TextExportOptionsWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QorSystem::TextExportOptions prefOptions READ prefOptions WRITE setPrefOptions)
public:
    // Built without a parent whatever is passed: its owner deletes it.
    explicit TextExportOptionsWidget(QWidget* parent = nullptr);
    // Stores nothing.
    ~TextExportOptionsWidget() override;

    // The record as the panel shows it; the three column kinds are clear.
    TextExportOptions options();
    // Whether both separators the panel shows are set; an empty "Other" one is reported.
    bool checkSeparators();
    // The stored record, or the default record.
    TextExportOptions prefOptions() const;
    // Stores the record the panel shows unless a separator is empty; the value passed is not used.
    void setPrefOptions(TextExportOptions const& ignored);

    static QString settingsKey();

private:
    class TextExportOptionsUi;

    boost::scoped_ptr<TextExportOptionsUi> m_ui;
};

} // namespace QorSystem
