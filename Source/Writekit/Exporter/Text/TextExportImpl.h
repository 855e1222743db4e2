#pragma once

#include "TextExporter.h"

#include <QorImpExp/Exporter.h>

#include <QStringList>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class DocumentPat;
class TextExportOptionsWidget;

// The "Text File" exporter: the user sets the separators in the options panel and picks and
// orders the columns in the format dialog before each export; the chosen columns live in the
// preferences only (TextIndexList), from prepare to exportDocument and from one export to the
// next.
class TextExportImpl : public Exporter<DocumentPat>, public TextExporter
{
public:
    TextExportImpl();
    ~TextExportImpl() override;

    QWidget* optionsPanel() override;
    // Runs the format dialog on the saved columns; true, with the choice saved, when accepted.
    bool prepare(DocumentPat const& document) override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;
    using TextExporter::exportDocument;

    // The four formats of the format dialog and their column names, which number the columns
    // of the writer's table end to end; translated.
    static QStringList formatNames();
    static QListEx<QStringList> columnGroups();

    TextExportOptionsWidget* panel() const { return m_panel.get(); }

private:
    boost::scoped_ptr<TextExportOptionsWidget> m_panel;
};

} // namespace QorSystem
