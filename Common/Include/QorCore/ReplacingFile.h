#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace QorSystem {

// A file written beside its name and put in place only when complete. Until commit() the name
// keeps what it had; commit() renames the finished file over the name, so a link standing at
// the name is replaced, never followed. Destroyed uncommitted, the partial file is removed.
class ReplacingFile : public QFile
{
public:
    explicit ReplacingFile(QString const& targetPath);
    ~ReplacingFile() override;

    // Opens a fresh file beside the target for writing (the mode's read bits are kept).
    bool open(OpenMode mode) override;
    // Closes, and puts the file at the target's name unless a write failed. With companions,
    // every file is put in place or none: a failed write or rename leaves every name as it was.
    bool commit();
    // A file put in place together with this one by commit(), after it.
    void addCompanion(std::unique_ptr<ReplacingFile> companion);
    // Closes and removes what was written; the target is left as it was.
    void discard();

    QString targetPath() const { return m_targetPath; }
    // Why open() or commit() failed.
    QString failure() const { return m_failure; }

private:
    bool finishWriting();
    bool rename();

    QString m_targetPath;
    QString m_failure;
    QByteArray m_partialPath; // the file being written, beside the target
    bool m_pending = false;
    std::vector<std::unique_ptr<ReplacingFile>> m_companions;
};

} // namespace QorSystem
