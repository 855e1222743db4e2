#pragma once

#include <QorImpExp/Exporter.h>

#include <QSet>
#include <QString>
#include <QStringList>

namespace QorSystem {

class DocumentPat;
class Frames;

// What the "Frame", "Specs" and "Measurement Charts" exporters share: the user chooses the
// frame sets (a dialog when the document has two or more); one chosen set is written to the
// host's device, several to a file each, named through the save dialog. On the command line
// each set's file is the answer's name with "-" and the set's name before its extension.
class FrameSetExportImpl : public Exporter<DocumentPat>
{
public:
    // `context`: the translation context of the filters and messages.
    explicit FrameSetExportImpl(char const* context);
    ~FrameSetExportImpl() override;

    QWidget* optionsPanel() override;
    bool prepare(DocumentPat const& document) override;
    bool prompt() override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;

    QStringList const& chosenSets() const { return m_chosenSets; }

    // The names of the document's frame sets, in order.
    static QStringList setNames(DocumentPat const& document);
    // Whether a set has an element of the kind `names` lists (Frames::specs, ...).
    static bool anySetHas(DocumentPat const& document, QStringList (Frames::*names)(QString const&) const);
    // The name of a set's file beside `path`: "-" and the set's name before the extension,
    // the set's name without the characters \ / : * ? " < > |.
    static QString setFilePath(QString const& path, QString const& setName);
    // The path, or when an earlier set of this export took it, the path with "-2", "-3"...
    // after its base name: the first such one not taken.
    static QString unusedPath(QString const& path, QSet<QString> const& taken);

protected:
    // Writes one set to an open device.
    virtual void writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                          QString const& setName) = 0;

private:
    QString text(char const* source) const;
    // The file of one set of several, empty when the user cancelled.
    QString askFile(QString const& setName) const;
    void writeSetFile(DocumentPat const& document, QString const& path, QString const& setName);
    void reportUnwritable(QString const& path, QString const& reason) const;

    char const* m_context;
    QStringList m_chosenSets;
};

} // namespace QorSystem
