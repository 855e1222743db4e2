// Cut files through their processor: records of one number merged, loose records placed by
// their rectangle, texts and holes by number or by position, and the progress.
#include "PlotTesting.h"

#include "CutFileProcessor.h"
#include "Dialog/FileOptionsWidget.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/MessageBoxCloser.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

const double kUnit = 0.025396825396825; // cm per file unit

// A square path of the cut commands.
QByteArray square(int x, int y, int side)
{
    return QStringLiteral("M %1,%2\nD %3,%2\nD %3,%4\nD %1,%4\nD %1,%2\n")
        .arg(x)
        .arg(y)
        .arg(x + side)
        .arg(y + side)
        .toLatin1();
}

QByteArray line(int x1, int y1, int x2, int y2)
{
    return QStringLiteral("M %1,%2\nD %3,%4\n").arg(x1).arg(y1).arg(x2).arg(y2).toLatin1();
}

struct Counts
{
    int outlinePoints;
    int lines;
    int holes;
    int texts;
    double minX; // of the outline, in file units
};

std::vector<Counts> countsOf(DocumentPat const& document)
{
    std::vector<Counts> counts;
    for (PiecePatPtr const& piece : document.pieces()) {
        CDbGroupObject const* group = piece->group();
        Counts c{0, group->lines().size(), 0, group->texts().size() - 1, -1.0};
        if (!group->gabarits().isEmpty()) {
            c.outlinePoints = int(group->gabarits()[0]->points().size());
            c.minX = 1e9;
            for (CDbPointQOR const* point : group->gabarits()[0]->points())
                c.minX = std::min(c.minX, point->basePosition().x() / kUnit);
            c.minX = qRound(c.minX);
        }
        for (CDbPointQOR const* point : group->vectors())
            c.holes += point->isPunchHole() ? 1 : 0;
        counts.push_back(c);
    }
    return counts;
}

std::string describe(std::vector<Counts> const& counts)
{
    std::string text;
    for (Counts const& c : counts)
        text += "(" + std::to_string(c.outlinePoints) + " " + std::to_string(c.lines) + " " + std::to_string(c.holes) +
                " " + std::to_string(c.texts) + " " + std::to_string(int(c.minX)) + ")";
    return text;
}

std::string imported(QByteArray const& file)
{
    DocumentPat document;
    QString error;
    EXPECT_TRUE(importPlot<CutFileProcessor>(file, document, &error)) << error.toStdString();
    return describe(countsOf(document));
}

} // namespace

// The panel opens on the scale the last import stored.
TEST(CutFileOptions, PanelOpensOnTheStoredScale)
{
    QSettings().setValue(QString::fromLatin1(CutFileProcessor::kOptionsKey), 2.5);
    {
        CutFileProcessor processor;
        EXPECT_DOUBLE_EQ(2.5, processor.options()->scale());
    }
    QSettings().remove(QString::fromLatin1(CutFileProcessor::kOptionsKey));
    CutFileProcessor fresh;
    EXPECT_DOUBLE_EQ(1.0, fresh.options()->scale());
}

TEST(CutFileBuild, RecordsOfOneNumberAreOnePiece)
{
    // Piece 2 drawn as two closed paths apart, the larger second: it is the outline and the
    // other joins its lines; piece 3 has a line drawn under its number after piece 2.
    QByteArray const file = "P 2\n" + square(0, 0, 100) + "P 3\n" + square(500, 0, 100) + "P 2\n" + square(200, 0, 200)
                          + "P 3\n" + line(510, 10, 590, 10);
    EXPECT_EQ("(4 4 0 0 200)(4 1 0 0 500)", imported(file));
    EXPECT_EQ((std::vector<int>{5, 40, 60, 70, 80, 90, 100}), plotProgress());
    // The larger first: the same piece.
    QByteArray const larger = "P 2\n" + square(200, 0, 200) + "P 2\n" + square(0, 0, 100);
    EXPECT_EQ("(4 4 0 0 200)", imported(larger));
}

TEST(CutFileBuild, LooseRecordsJoinTheRectangleThatHoldsThem)
{
    // The file numbers nothing first: what is drawn under the default number 1 is loose.
    // A closed path on the edge of piece 5's rectangle joins it; a line elsewhere stays a
    // piece of its own (after the numbered ones); texts and holes go by position, the edge
    // included.
    QByteArray const file = square(0, 0, 50) + "P 5\n" + square(0, 0, 300) + "P 1\n" + line(1000, 0, 1100, 0)
                          + "H 300,150\nT 150,300,EDGE\nH 2000,2000\n";
    EXPECT_EQ("(4 4 1 1 0)(0 1 0 0 -1)", imported(file));
}

TEST(CutFileBuild, NumberedFilesPlaceByNumber)
{
    // Numbered from its first item: piece 1 is a piece like any other, texts and holes go by
    // their number, and one whose number has no piece is left.
    QByteArray const file = "P 1\n" + square(0, 0, 100) + "H 5000,5000\nP 2\n" + square(300, 0, 100)
                          + "T 50,50,ON ONE BY NUMBER ONLY\nP 9\nT 0,0,NOBODY\n";
    EXPECT_EQ("(4 0 1 0 0)(4 0 0 1 300)", imported(file));
}

TEST(CutFileBuild, EveryRecordNumberedOneIsAPieceOfItsOwn)
{
    QByteArray const file = square(0, 0, 100) + line(10, 10, 90, 10) + square(300, 0, 100) + "H 350,50\nT 20,20,A\n";
    EXPECT_EQ("(4 1 0 1 0)(4 0 1 0 300)", imported(file));
}

TEST(CutFileBuild, OpenBoundaryAndEmptyFile)
{
    EXPECT_EQ("(0 2 0 0 -1)", imported("P 4\n" + line(0, 0, 100, 0) + "D 100,100\n"));

    DocumentPat document;
    QString error;
    EXPECT_FALSE(importPlot<CutFileProcessor>("Z nothing\n", document, &error));
    EXPECT_TRUE(document.pieces().isEmpty());
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("Could not import, because the file contains no valid piece.\n"),
              MessageBoxCloser::instance()->boxes()[0].text);
    EXPECT_FALSE(error.isEmpty());
    CutFileProcessor processor;
    EXPECT_FALSE(processor.buildDocument(nullptr));
}

TEST(CutFileBuild, RecordNumbers)
{
    DxfPieces record;
    EXPECT_EQ(0, cutRecordNumber(record));
    Polyline line;
    line.number = 7;
    record.internalLines[3] = line;
    EXPECT_EQ(7, cutRecordNumber(record));
    line.number = 4;
    record.boundary[0] = line;
    EXPECT_EQ(4, cutRecordNumber(record));
}

// A read file builds into a pattern document only: no document or another kind is refused.
TEST(CutFileBuild, AReadFileNeedsAPatternDocument)
{
    CutFileProcessor processor;
    QByteArray bytes = square(0, 0, 400);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ASSERT_TRUE(processor.createFileContent(device));
    EXPECT_FALSE(processor.buildDocument(nullptr));
    Document foreign;
    EXPECT_FALSE(processor.buildDocument(&foreign));
}

// Outside numbered mode a hole or text belongs to the piece whose first boundary rectangle
// holds its place, each edge included; a file unit past an edge it belongs to none.
TEST(CutFileBuild, ItemsOnTheRectanglesEdgesBelongAUnitPastThemNot)
{
    QByteArray file = square(150, 150, 50) + "P 5\n" + square(100, 100, 300) + "P 1\n";
    for (char const* at : {"100,250", "99,250", "400,250", "401,250", "250,100", "250,99", "250,400", "250,401"}) {
        file += QByteArray("H ") + at + "\n";
        file += QByteArray("T ") + at + ",A\n";
    }
    EXPECT_EQ("(4 4 4 4 100)", imported(file));
}
