// Drawings and rule files made to exhaust or fool the import: each is refused with its reason
// (and its line), through the importer and through the host, and the document stays as it was.
#include "AAMATesting.h"
#include "ASTMTesting.h"
#include "TIIPTesting.h"

#include <QorCore/MessageBoxCloser.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

void write(QString const& path, QByteArray const& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The line of the drawing on which `value` stands, counted from 1.
int lineOf(QByteArray const& drawing, QByteArray const& value)
{
    return drawing.left(drawing.indexOf("\n" + value + "\n") + 1).count('\n') + 1;
}

// qorhost with settings of its own (the default options: inches, 100 %).
HostRun host(QTemporaryDir const& folder, QStringList const& verbs)
{
    return runHost(verbs, folder.filePath(QStringLiteral("config")));
}

// A square graded by rules 1 and 2 of the rule file "t.rul".
QByteArray ruleGradedSquare()
{
    AAMADrawing drawing;
    drawing.block("FRONT").rectangle(0, 0, 10, 20).text(1, 10, 0, "# 1").text(1, 10, 20, "# 2").endBlock();
    return drawing.bytes({"GRADE RULE TABLE: t"});
}

QByteArray oneSquare(double x)
{
    AAMADrawing drawing;
    drawing.block("BACK").polyline(1, {{x, 0}, {10, 0}, {10, 10}, {0, 10}}, true).endBlock();
    return drawing.bytes();
}

// One block per size, each with its size text only.
QByteArray drawnSizes(int count)
{
    AAMADrawing drawing;
    for (int size = 1; size <= count; ++size)
        drawing.block("B" + QByteArray::number(size)).text(1, 0, 0, "SIZE: " + QByteArray::number(size)).endBlock();
    return drawing.bytes({"SAMPLE SIZE: 1"});
}

// One outline of `count` vertices graded by rule 1 of "t.rul".
QByteArray longRuleGradedOutline(int count)
{
    AAMADrawing drawing;
    drawing.block("LONG").entity("POLYLINE", 1).group(66, "1").group(70, "1");
    for (int i = 0; i < count; ++i)
        drawing.entity("VERTEX", 1).number(10, i).number(20, i % 2);
    drawing.group(0, "SEQEND").text(1, 0, 0, "# 1").endBlock();
    return drawing.bytes({"GRADE RULE TABLE: t"});
}

// An outline of `count` vertices and `lines` internal lines: each line gives two points to grade.
QByteArray ruleGradedOutlineWithLines(int count, int lines)
{
    AAMADrawing drawing;
    drawing.block("LONG").entity("POLYLINE", 1).group(66, "1").group(70, "1");
    for (int i = 0; i < count; ++i)
        drawing.entity("VERTEX", 1).number(10, i).number(20, i % 2);
    drawing.group(0, "SEQEND");
    for (int i = 0; i < lines; ++i)
        drawing.line(8, i, 5, i, 6);
    drawing.text(1, 0, 0, "# 1").endBlock();
    return drawing.bytes({"GRADE RULE TABLE: t"});
}

// The largest table: 32767 sizes, rule 1 giving each an offset.
QByteArray widestRuleTable()
{
    QByteArray names, offsets;
    for (int size = 1; size <= 32767; ++size) {
        names += ' ' + QByteArray::number(size);
        offsets += "1,1 ";
    }
    return "UNITS: METRIC\nSAMPLE SIZE: 1\nSIZE LIST:" + names + "\nRULE: DELTA 1\n" + offsets + "\nEND\n";
}

} // namespace

TEST(HostileFiles, RefusedWithTheReasonAndTheDocumentLeftAsItWas)
{
    QByteArray const hugeCoordinate = oneSquare(1e308);
    struct Case
    {
        char const* name;
        QByteArray drawing;
        QByteArray rules; // "t.rul" beside the drawing, when not empty
        QString reason;
    };
    Case const cases[] = {
        {"a huge number of sizes and no size list", ruleGradedSquare(),
         "UNITS: METRIC\nSAMPLE SIZE: 1\nNUMBER OF SIZES: 200000000\nRULE: DELTA 1\n0,0\nEND\n",
         QStringLiteral("t.rul: 200000000 sizes at line 3; at most 32767 sizes can be held")},
        {"more sizes than the offsets give", ruleGradedSquare(),
         "UNITS: METRIC\nSAMPLE SIZE: 1\nNUMBER OF SIZES: 30000\nRULE: DELTA 1\n0,0 1,1\nEND\n",
         QStringLiteral("t.rul: 30000 sizes at line 3, but no size list and no rule with offsets for as many")},
        {"an offset infinite once in centimetres", ruleGradedSquare(),
         "UNITS: ENGLISH\nSAMPLE SIZE: S\nSIZE LIST: S M\nRULE: DELTA 1\n0,0 1e308,1\nEND\n",
         QStringLiteral("t.rul: the offset 1e308 at line 5 is out of range once scaled")},
        {"more sizes drawn than the database holds", drawnSizes(32768), QByteArray(),
         QStringLiteral("the drawing names 32768 sizes; at most 32767 sizes can be held")},
        {"more graded offsets than can be held", longRuleGradedOutline(2100), widestRuleTable(),
         QStringLiteral("2100 points in 32767 sizes are more offsets than can be held (at most 67108864)")},
        {"graded offsets of lines, two points each", ruleGradedOutlineWithLines(2000, 50), widestRuleTable(),
         QStringLiteral("2100 points in 32767 sizes are more offsets than can be held (at most 67108864)")},
        {"a coordinate infinite once scaled", hugeCoordinate, QByteArray(),
         QStringLiteral("the number 1e+308 for group code 10 at line %1 is out of range once scaled")
             .arg(lineOf(hugeCoordinate, "1e+308"))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QString const path = folder.filePath(QStringLiteral("hostile.dxf"));
        write(path, c.drawing);
        if (!c.rules.isEmpty())
            write(folder.filePath(QStringLiteral("t.rul")), c.rules);

        setAAMAOptions();
        DocumentPat document;
        ASSERT_TRUE(importAAMA(oneSquare(0), document));
        QByteArray const before = DocumentReport::summaryJson(document);
        GradingNest const nest = document.gradingNest();
        QString error;
        EXPECT_FALSE(importAAMA(c.drawing, document, path, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_EQ(before, DocumentReport::summaryJson(document));
        EXPECT_TRUE(nest == document.gradingNest());

        HostRun run = host(folder, {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), path});
        ASSERT_TRUE(run.finished);
        EXPECT_NE(0, run.exitCode);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    }
}

// Scaling decides: a coordinate in range at the scale of 1 is out of range at 300.
TEST(HostileFiles, TheRangeIsTakenOnceScaled)
{
    DocumentPat document;
    setAAMAOptions();
    EXPECT_TRUE(importAAMA(oneSquare(3000), document));
    setDXFOptions(Import::AAMAProcessor::kOptionsKey, false, false, QStringLiteral("300"));
    QString error;
    EXPECT_FALSE(importAAMA(oneSquare(3000), document, QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("out of range once scaled"))) << error.toStdString();
}

// The unit the drawing states after its blocks decides the range of every coordinate, the
// vertices of blocks read long before included: 50000 is 5000 cm in the header's millimetres,
// as the blocks are read, but 127000 cm in the inches the drawing states at its end.
TEST(HostileFiles, TheRangeIsTakenInTheUnitTheDrawingStatesLast)
{
    auto drawing = [](double x) {
        AAMADrawing blocks;
        blocks.block("BACK").polyline(1, {{0, 0}, {x, 0}, {x, 10}, {0, 10}}, true).endBlock();
        return QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n$MEASUREMENT\n 70\n1\n  0\nENDSEC\n")
               + blocks.bytes({"UNITS: ENGLISH"});
    };
    typedef bool (*Import)(QByteArray const&, DocumentPat&, QString const&, QString*);
    struct Case
    {
        char const* optionsKey;
        Import import;
    };
    Case const cases[] = {{Import::AAMAProcessor::kOptionsKey, importAAMA},
                          {Import::ASTMProcessor::kOptionsKey, importASTM},
                          {Import::TIIPProcessor::kOptionsKey, importTIIP}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.optionsKey);
        // Inches, not chosen: the file's units are followed.
        QString const key = QString::fromLatin1(c.optionsKey);
        QSettings().setValue(key, QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                                              QStringLiteral("0")});
        QSettings().setValue(key + QStringLiteral("_unit_chosen"), QStringList{QStringLiteral("0"), QStringLiteral("0")});
        DocumentPat document;
        EXPECT_TRUE(c.import(drawing(500), document, QString(), nullptr));
        for (double const x : {50000.0, 3938.0}) {
            SCOPED_TRACE(x);
            DocumentPat refused;
            QString error;
            EXPECT_FALSE(c.import(drawing(x), refused, QString(), &error));
            EXPECT_TRUE(error.contains(QStringLiteral("The drawing's numbers are out of range in inches")))
                << error.toStdString();
        }
        // A hair on each side of 10000 cm: 3937 in is 9999.98 cm, 3938 in is 10002.52 cm.
        DocumentPat within;
        EXPECT_TRUE(c.import(drawing(3937), within, QString(), nullptr));
    }
}

// Size names beyond a short size number are numbered by their place, with a warning, and what
// is exported reads back with its four sizes: no number is cut.
TEST(HostileFiles, SizeNumbersBeyondAShortAreNumberedAnew)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("wide.dxf"));
    write(path, ruleGradedSquare());
    write(folder.filePath(QStringLiteral("t.rul")),
          "UNITS: METRIC\nSAMPLE SIZE: 38\nNUMBER OF SIZES: 4\nSIZE LIST: 38 40000 42 70000\n"
          "RULE: DELTA 1\n0,0 1,0 2,0 3,0\nRULE: DELTA 2\n0,0 0,1 0,2 0,3\nEND\n");

    setAAMAOptions();
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    ASSERT_TRUE(importAAMA(ruleGradedSquare(), document, path));
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("The sizes 40000, 70000 are numbered by their place: a size number is at most 32767.\n"),
              MessageBoxCloser::instance()->boxes().front().text);
    EXPECT_EQ((QListEx<SizeNumber>{38, 2, 42, 4}), document.gradingNest().sizeNumberList());

    QString const exported = folder.filePath(QStringLiteral("out.dxf"));
    HostRun run = host(folder, {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), path, QStringLiteral("export"),
                                QStringLiteral("DXF-AAMA"), exported});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QFile rules(folder.filePath(QStringLiteral("out.rul")));
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
    QByteArray const text = rules.readAll();
    EXPECT_TRUE(text.contains("NUMBER OF SIZES: 4\n")) << text.toStdString();
    EXPECT_FALSE(text.contains('-' + QByteArray::number(65536 - 40000))) << text.toStdString();
    HostRun again = host(folder, {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), exported,
                                  QStringLiteral("summary")});
    ASSERT_EQ(0, again.exitCode) << again.err.toStdString();
    EXPECT_EQ(4, QJsonDocument::fromJson(again.out.toUtf8()).object().value(QStringLiteral("sizes")).toArray().size())
        << again.out.toStdString();
}

// The host opens the drawing once and reads only a regular file: a FIFO is not waited on.
TEST(HostileFiles, TheHostRefusesAFifoForADrawing)
{
    QTemporaryDir folder;
    QString const fifo = folder.filePath(QStringLiteral("pipe.dxf"));
    ASSERT_EQ(0, mkfifo(QFile::encodeName(fifo).constData(), 0600));
    HostRun run = host(folder, {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), fifo});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(0, run.exitCode);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not a regular file"))) << run.err.toStdString();
}
