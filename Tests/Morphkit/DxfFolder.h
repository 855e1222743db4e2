/*
 * Gives a test its own directory, turns short names into paths inside it and writes text there
 * byte for byte. QTemporaryDir deletes the directory with its contents when the object is
 * destroyed, so files must be used within its lifetime.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace QorSystem {
namespace Testing {

// A temporary folder to write small drawings and rule files into.
class DxfFolder
{
public:
    std::string path(char const* name) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(name)).toStdString(); }
    std::string write(char const* name, std::string const& text) const
    {
        std::string const file = path(name);
        QFile out(QString::fromStdString(file));
        // An ASSERT_ macro returns without a value, so it can't stand in a function that returns a
        // string.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file;
        out.write(text.data(), static_cast<qint64>(text.size()));
        return file;
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace Testing
} // namespace QorSystem
