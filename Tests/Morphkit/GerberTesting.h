/*
 * Shared helpers that let the Gerber tests build an archive, read it and see what Qt logged
 * meanwhile. A piece goes through pieceEntry into an archive entry, ArchiveFolder::write puts the
 * entries on disk and returns the path, and readArchive hands that path to the parser. Tests below
 * the reader skip the disk and build parsed lines from parsedDot and lineOf. MessageCatcher works
 * on Qt's one message handler for the process, so one catcher at a time may live.
 */
#pragma once

#include "GerberFixture.h"
#include "GerberParser.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorSystem {
namespace Testing {

// Qt's warning and debug lines written while it lives.
class MessageCatcher
{
public:
    // Qt's handler is a plain function with no user pointer, so handle finds the object through
    // the static in current().
    MessageCatcher() : m_previous(qInstallMessageHandler(&MessageCatcher::handle)) { current() = this; }
    ~MessageCatcher()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    std::vector<std::string> warnings;
    std::vector<std::string> debugs;

private:
    static MessageCatcher*& current()
    {
        static MessageCatcher* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, QMessageLogContext const&, QString const& text)
    {
        // Only QtDebugMsg goes to debugs; info and critical messages land in warnings with the
        // rest.
        if (!current())
            return;
        (type == QtDebugMsg ? current()->debugs : current()->warnings).push_back(text.toStdString());
    }

    QtMessageHandler m_previous;
};

// Archives written into a temporary folder.
class ArchiveFolder
{
public:
    QString write(QString const& name, std::vector<GerberFixture::Entry> const& entries)
    {
        QString const path = m_dir.filePath(name);
        // A failed write marks the test as failed but does not stop it, so the path comes back
        // either way.
        EXPECT_TRUE(GerberFixture::writeArchive(path, entries)) << name.toStdString();
        return path;
    }
    QString path(QString const& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A square piece of side 4000 units in its own point list, graded by rule 1.
inline GerberFixture::Piece squarePiece(QByteArray const& name = "SQUARE")
{
    using namespace GerberFixture;
    Piece piece;
    piece.name = name;
    // The fifth dot repeats the first and so closes the outline.
    piece.own = {dot(0, 0, 1), dot(4000, 0, 1), dot(4000, 4000, 1), dot(0, 4000, 1), dot(0, 0, 1)};
    return piece;
}

inline std::vector<GerberFixture::Size> numberedSizes(std::vector<int> const& numbers)
{
    std::vector<GerberFixture::Size> sizes;
    for (int number : numbers) {
        GerberFixture::Size size;
        size.number = number;
        sizes.push_back(size);
    }
    return sizes;
}

inline GerberFixture::Entry pieceEntry(QString const& name, GerberFixture::Piece const& piece)
{
    return GerberFixture::Entry{name, GerberFixture::pieceRecord(piece), QString()};
}

// A parsed dot and line, as the reader leaves them.
inline Gerber::tag_ggtpiece_dot parsedDot(int x, int y, int rule, int type)
{
    Gerber::tag_ggtpiece_dot dot;
    dot.x = x;
    dot.y = y;
    dot.rule = rule;
    dot.type = type;
    return dot;
}

inline Gerber::tag_ggtpiece_line lineOf(int id, int kindCode, std::vector<Gerber::tag_ggtpiece_dot> const& dots)
{
    Gerber::tag_ggtpiece_line line;
    line.id = id;
    line.kindCode = kindCode;
    line.dots.assign(dots.begin(), dots.end());
    return line;
}

// Reads an archive's entries into the parser.
inline bool readArchive(Gerber::GerberParser& parser, QString const& path)
{
    return parser.open(path) && parser.readEntries();
}

} // namespace Testing
} // namespace QorSystem
