#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/ContourDartInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "External Dart Characteristics": the length, external and internal widths, finished
// lengths of both sides, pleat length, punch hole distances, closing side and the punch
// holes and notches of an external dart. The internal width and side B's finished length
// are editable only while the pleat length is above 0. "Save as Default" keeps the values
// under "default_external_dart".
class ExternalDartDialog : public QorDialog
{
    Q_OBJECT
public:
    static char const* const kSettingsKey;

    explicit ExternalDartDialog(QWidget* parent = nullptr);
    // From the saved default with the length given.
    ExternalDartDialog(double length, QWidget* parent = nullptr);
    // From an existing dart; locked disables OK.
    ExternalDartDialog(ContourDartInfo const& info, bool locked, QWidget* parent = nullptr);
    ~ExternalDartDialog() override;

    ContourDartInfo dartInfo() const;
    bool toBeClosed() const;

public slots:
    void accept() override;

private slots:
    void on_checkDirection_clicked(bool);
    void on_editFinishedLengthA_textEdited(QString const&);
    void on_editFinishedLengthB_textEdited(QString const&);
    void on_editPleatLength_textEdited(QString const&);

private:
    class ExternalDartUi;

    void init(ContourDartInfo const& info);

    boost::scoped_ptr<ExternalDartUi> ui;
};

} // namespace QorSystem
