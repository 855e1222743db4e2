/*
 * Tests the reading of Gerber archives from bytes up to finished pieces. Most tests build records
 * with the fixture's helpers, write them as entries of a zip file in a temporary folder and let a
 * GerberParser read it. Those on sizes and quantities go on in a fixed order: chooseSizeSet, then
 * convertPieces, then addQuantityTexts on the records and names that convertPieces filled. The
 * last tests run the whole conversion on a document and compare text dumps of it. Damaged input
 * should cost one entry and a warning where possible, and leave the document untouched where the
 * archive as a whole fails.
 */
#include "GerberTesting.h"

#include "FileConverter.h"

#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/DocumentReport.h>
#include <TestSupport/DocumentBuilders.h>

#include <QFile>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;
using namespace QorSystem::Testing::GerberFixture;
using Gerber::GerberParser;

namespace {

// Keeps the order in which the parser stored the pieces, so the tests check the order of reading
// as well.
std::vector<std::string> pieceNames(GerberParser const& parser)
{
    std::vector<std::string> names;
    for (Gerber::ggtpiece_piece const& piece : parser.pieces())
        names.push_back(piece.name.toStdString());
    return names;
}

TEST(GerberArchive, OnlyEntriesEndingInTmpAreReadInAnyCase)
{
    ArchiveFolder folder;
    // The ending must be the last part of the entry name, so "c.tmp.x" is left out, while a folder
    // before the name and capital letters make no difference.
    QString const path = folder.write("a.zip", {pieceEntry("A.TMP", squarePiece("UPPER")),
                                                pieceEntry("b.Tmp", squarePiece("MIXED")),
                                                pieceEntry("c.tmp.x", squarePiece("TRAILING")),
                                                pieceEntry("dir/d.tmp", squarePiece("LOWER"))});
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, path));
    EXPECT_EQ((std::vector<std::string>{"UPPER", "MIXED", "LOWER"}), pieceNames(parser));
}

// The base is an index into the size names, counted from 0: base 1 of S, M, L is M.
Piece sizedPiece(QByteArray const& name, std::vector<QByteArray> const& sizeNames, int base)
{
    Piece piece = squarePiece(name);
    piece.form = 1;
    piece.base = base;
    for (QByteArray const& sizeName : sizeNames) {
        Size size;
        size.name = sizeName;
        piece.sizes.push_back(size);
    }
    return piece;
}

QStringList sizeNames(GradingNest const& nest)
{
    QStringList names;
    for (GradingSize const& size : nest.sizeList())
        names << size.name();
    return names;
}

TEST(GerberArchive, TheMostFrequentSizeCountChoosesTheSetTheSmallerOnATie)
{
    ArchiveFolder folder;
    // Three sizes and five sizes occur twice each, a tie that the smaller count wins. The set then
    // comes from the first piece with that count, so P1 gives S, M, L with base 1, not P3.
    std::vector<Entry> entries = {
        pieceEntry("1.tmp", sizedPiece("P1", {"S", "M", "L"}, 1)),
        pieceEntry("2.tmp", sizedPiece("P2", {"A", "B", "C", "D", "E"}, 2)),
        pieceEntry("3.tmp", sizedPiece("P3", {"X", "Y", "Z"}, 1)),
        pieceEntry("4.tmp", sizedPiece("P4", {"F", "G", "H", "I", "J"}, 2)),
    };
    {
        GerberParser parser;
        ASSERT_TRUE(readArchive(parser, folder.write("tie.zip", entries)));
        GradingNest const nest = parser.chooseSizeSet();
        EXPECT_EQ(QStringList({"S", "M", "L"}), sizeNames(nest));
        EXPECT_EQ(1, nest.mediumSize());
    }
    // Now five sizes occur three times against two. The names and the base 2 come from P2, the
    // first such piece, and not from P5 with its base 3.
    entries.push_back(pieceEntry("5.tmp", sizedPiece("P5", {"K", "L", "M", "N", "O"}, 3)));
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("five.zip", entries)));
    GradingNest const nest = parser.chooseSizeSet();
    EXPECT_EQ(QStringList({"A", "B", "C", "D", "E"}), sizeNames(nest));
    EXPECT_EQ(2, nest.mediumSize());
}

TEST(GerberArchive, SizeCategoriesAroundTheBaseAndNumberedNames)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    piece.sizes = numberedSizes({34, 36, 38, 40, 42, 44, 46});
    // Index 3 is size 40, the middle of seven. The sizes next to it on each side are small or
    // large, and only the outermost ones, 34 and 46, become xsmall and xlarge.
    piece.base = 3;
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    GradingNest const nest = parser.chooseSizeSet();
    QStringList categories;
    for (GradingSize const& size : nest.sizeList())
        categories << size.sizeBreak.toString();
    QStringList expected;
    for (SizeBreak const& category : {SizeBreak::xsmall, SizeBreak::small, SizeBreak::small, SizeBreak::medium,
                                      SizeBreak::large, SizeBreak::large, SizeBreak::xlarge})
        expected << category.toString();
    EXPECT_EQ(expected, categories);
    EXPECT_EQ(QStringList({"34", "36", "38", "40", "42", "44", "46"}), sizeNames(nest));
    EXPECT_EQ(SizeBreak::medium.color(), nest.getSize(3).color);
}

// Only trailing blanks are cut from a size name; one of blanks only is empty.
TEST(GerberArchive, SizeNamesLoseOnlyTheirTrailingBlanks)
{
    ArchiveFolder folder;
    GerberParser parser;
    // The leading blank and the one inside " A B" stay. The empty name keeps its place in the
    // list, so the sizes after it don't move up.
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", sizedPiece("P", {" A B", "", "XL"}, 1))})));
    QStringList names;
    for (GradingSize const& size : parser.chooseSizeSet().sizeList())
        names << size.specials;
    EXPECT_EQ(QStringList({" A B", "", "XL"}), names);
}

TEST(GerberArchive, BreakIntervalsReadOnePairEachAndFillTheirSteps)
{
    struct Case
    {
        char const* name;
        bool middleBreak;
        std::vector<std::pair<int, int>> intervals;
        std::vector<std::pair<int, int>> steps;
    };
    // Five sizes make four steps. Without a break in the middle one interval covers all four; with
    // size index 2 as a break, steps 0 and 1 take the first pair and steps 2 and 3 the second.
    Case const cases[] = {
        {"ends only", false, {{10, 1}}, {{10, 1}, {10, 1}, {10, 1}, {10, 1}}},
        {"middle too", true, {{10, 1}, {20, 2}}, {{10, 1}, {10, 1}, {20, 2}, {20, 2}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveFolder folder;
        Piece piece = squarePiece();
        piece.sizes = numberedSizes({1, 2, 3, 4, 5});
        piece.sizes[2].breakSize = c.middleBreak;
        piece.base = 2;
        piece.rules = {Rule{7, c.intervals}};
        GerberParser parser;
        ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
        ASSERT_EQ(1u, parser.pieces().size());
        Gerber::ggtpiece_piece const& read = parser.pieces()[0];
        ASSERT_EQ(1u, read.rules.size());
        EXPECT_EQ(7, read.rules[0].number);
        std::vector<std::pair<int, int>> steps;
        for (int step = 0; step < 4; ++step)
            steps.push_back(read.stepDelta(read.rules[0], step));
        EXPECT_EQ(c.steps, steps);
        // The dots after the rules are read from the right place.
        EXPECT_EQ(5u, read.lines.front().dots.size());
    }
}

// The eight zero bytes after the rules are skipped only when they are there.
TEST(GerberArchive, DotsRightAfterTheRulesAreReadWhole)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    piece.sizes = numberedSizes({1, 2});
    piece.rules = {Rule{7, {{10, 1}}}};
    // Leaves out the zero bytes, so the first dot follows the rules at once. With its x at 4000 it
    // can't be taken for a run of zeros, and skipping eight bytes unseen would spoil it.
    piece.ruleZeros = false;
    piece.own = {dot(4000, 0, 1), dot(4000, 4000, 1), dot(0, 4000, 1), dot(4000, 0, 1)};
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    std::list<Gerber::tag_ggtpiece_dot> const& dots = parser.pieces()[0].lines.front().dots;
    ASSERT_EQ(4u, dots.size());
    EXPECT_EQ(4000, dots.front().x);
    EXPECT_EQ(4000, std::next(dots.begin())->y);
}

TEST(GerberArchive, RepeatedDotsAreDroppedAndDotFieldsRead)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    Dot notch = dot(2000, 0, 3);
    notch.flags = 1 | 8;
    notch.referenceLine = 9;
    notch.attribute = "N";
    // Six dots go in and four come out. The second (0, 0) and the second notch repeat the dot
    // right before them and are dropped; the last (0, 0) repeats the first dot only and stays.
    piece.own = {dot(0, 0, 1), dot(0, 0, 1), notch, notch, interpolatedDot(4000, 0), dot(0, 0, 1)};
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    std::list<Gerber::tag_ggtpiece_dot> const& dots = parser.pieces()[0].lines.front().dots;
    ASSERT_EQ(4u, dots.size());
    Gerber::tag_ggtpiece_dot const& second = *std::next(dots.begin());
    EXPECT_EQ(2000, second.x);
    EXPECT_EQ(Gerber::kNotchDot, second.type);
    EXPECT_TRUE(second.hasExtra);
    EXPECT_EQ(3, second.rule);
    EXPECT_EQ(9, second.referenceLine);
    // The attribute is read together with a tab after its text.
    EXPECT_EQ("N\t", second.attribute);
    EXPECT_EQ(1, std::next(dots.begin(), 2)->interpolated);
}

// Seven zero bytes right after the rules are a dot's, not the eight that are skipped.
TEST(GerberArchive, SevenZeroBytesAfterTheRulesAreNotSkipped)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    piece.sizes = numberedSizes({1, 2});
    piece.rules = {Rule{7, {{10, 1}}}};
    piece.ruleZeros = false;
    // Dot kind 0, x 0 and y 256: seven zero bytes, then 1.
    piece.own = {dot(0, 256, 1), dot(4000, 4000, 1), dot(0, 4000, 1), dot(0, 256, 1)};
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    std::list<Gerber::tag_ggtpiece_dot> const& dots = parser.pieces()[0].lines.front().dots;
    ASSERT_EQ(4u, dots.size());
    EXPECT_EQ(0, dots.front().x);
    // A y of 256 shows that reading went on at the first byte after the rules. Skipping even a
    // part of these zeros would shift this dot and those after it.
    EXPECT_EQ(256, dots.front().y);
    EXPECT_EQ(4000, std::next(dots.begin())->y);
}

// Records of kinds beside 20 and 12 are skipped, whatever their bodies hold.
TEST(GerberArchive, RecordsOfOtherKindsAreSkipped)
{
    // The bodies are well formed for a piece or a model, so the kind in the header alone keeps
    // them out. The kinds used lie one below and one above 20 and 12.
    QByteArray const pieceBody = squarePiece("OTHER").body();
    QByteArray const modelBodyBytes = modelBody({modelEntry("OTHER", 2, 0, 0, 0)});
    ArchiveFolder folder;
    QString const path =
        folder.write("a.zip", {Entry{"19.tmp", record(19, "OTHER", pieceBody), QString()},
                               Entry{"21.tmp", record(21, "OTHER", pieceBody), QString()},
                               pieceEntry("20.tmp", squarePiece("GOOD")),
                               Entry{"12.tmp", record(12, "M", modelBody({modelEntry("GOOD", 3, 0, 0, 0)})), QString()},
                               Entry{"11.tmp", record(11, "M", modelBodyBytes), QString()},
                               Entry{"13.tmp", record(13, "M", modelBodyBytes), QString()}});
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, path));
    EXPECT_EQ((std::vector<std::string>{"GOOD"}), pieceNames(parser));
    ASSERT_EQ(1u, parser.models().size());
    EXPECT_EQ(QStringLiteral("GOOD"), parser.models()[0].name);
}

// Only flags bit 0 announces a label; other bits read none.
TEST(GerberArchive, OnlyFlagsBitZeroAnnouncesALineLabel)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    piece.lines = {line(1, 'I', {dot(0, 0), dot(10, 10)}), line(2, 'J', {dot(50, 50), dot(60, 60)})};
    piece.lines[0].flags = 1;
    piece.lines[0].label = "LABEL1";
    piece.lines[1].flags = 2;
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    std::vector<Gerber::tag_ggtpiece_line> const lines(parser.pieces()[0].lines.begin(), parser.pieces()[0].lines.end());
    // The first line read is the outline, so the two lines given here have the indices 1 and 2.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("LABEL1", lines[1].label);
    EXPECT_EQ("", lines[2].label);
    ASSERT_EQ(2u, lines[2].dots.size());
    // Taking a label for the second line would eat bytes of its dots, so its last x of 60 proves
    // that none was read.
    EXPECT_EQ(60, lines[2].dots.back().x);
}

// Dots of the least width (interpolated, 14 bytes) that end exactly at the body's end.
TEST(GerberArchive, ALastLineEndingAtTheBodysEndIsRead)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    // A bounds check that counted every dot at a fuller width than 14 bytes would refuse this line
    // although all its bytes are there.
    piece.lines = {line(1, 'I', {interpolatedDot(0, 0), interpolatedDot(10, 10)})};
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    ASSERT_EQ(2u, parser.pieces()[0].lines.size());
    EXPECT_EQ(10, parser.pieces()[0].lines.back().dots.back().x);
}

// Each case is one entry between two good ones; only it is lost, with a warning naming it.
struct HostileCase
{
    char const* name;
    QByteArray record;
};

// The line holds two dots but states none, so the count and the bytes after it disagree.
QByteArray zeroDotLine()
{
    Piece piece = squarePiece();
    piece.lines = {line(1, 'I', {dot(0, 0), dot(10, 10)})};
    piece.lines[0].statedDotCount = 0;
    return pieceRecord(piece);
}

// A piece with two sizes, one rule and its single pair, whose four counts can be misstated. Each
// case passes 40000 for one count and -1 for the other three, so the effect of each is seen by
// itself.
QByteArray statedCounts(int sizes, int rules, int dots, int lines)
{
    Piece piece = squarePiece();
    piece.sizes = numberedSizes({1, 2});
    piece.rules = {Rule{1, {{5, 5}}}};
    piece.statedSizes = sizes;
    piece.statedRules = rules;
    piece.statedDots = dots;
    piece.statedLines = lines;
    return pieceRecord(piece);
}

// 3000 sizes, every one a break size, and ten rules stated where the body holds one with its
// 2999 pairs.
QByteArray rulesBeyondTheBody()
{
    Piece piece = squarePiece();
    std::vector<int> numbers(3000, 1);
    piece.sizes = numberedSizes(numbers);
    for (Size& size : piece.sizes)
        size.breakSize = true;
    piece.rules = {Rule{1, std::vector<std::pair<int, int>>(2999, {1, 1})}};
    piece.statedRules = 10;
    return pieceRecord(piece);
}

TEST(GerberArchive, AMalformedEntryIsLostAloneWithAWarning)
{
    QByteArray const body = squarePiece().body();
    // The lengths try a negative value, the largest 32-bit one and just one byte more than the
    // entry holds. The counts of 40000 go far beyond what these small bodies can contain.
    HostileCase const cases[] = {
        {"negative length", record(20, "BAD", body, -5)},
        {"length of 2 GiB", record(20, "BAD", body, 0x7fffffff)},
        {"length beyond the entry", record(20, "BAD", body, body.size() + 1)},
        {"zero dot count", zeroDotLine()},
        {"40000 sizes", statedCounts(40000, -1, -1, -1)},
        {"40000 rules", statedCounts(-1, 40000, -1, -1)},
        {"rule pairs beyond the body", rulesBeyondTheBody()},
        {"40000 dots", statedCounts(-1, -1, 40000, -1)},
        {"40000 lines", statedCounts(-1, -1, -1, 40000)},
        {"short header", QByteArray(30, '\x14')},
        {"body ends in a dot", pieceRecord(squarePiece()).left(54 + 98 + 20)},
        {"body ends before its counts", record(20, "BAD", QByteArray(60, '\0'))},
    };
    for (HostileCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveFolder folder;
        QByteArray hostile = c.record;
        // Cutting the record leaves the old length in its header, which would be refused for that
        // alone. Writing the true length at offset 46 lets the reader get as far as the cut dot.
        if (hostile.size() >= 54 + 98 && QByteArray(c.name) == "body ends in a dot")
            put32(hostile, 46, hostile.size() - 54);
        QString const path = folder.write("a.zip", {pieceEntry("1.tmp", squarePiece("FIRST")),
                                                    Entry{"bad.tmp", hostile, QString()},
                                                    pieceEntry("3.tmp", squarePiece("LAST"))});
        MessageCatcher messages;
        GerberParser parser;
        // Reading still succeeds as a whole, since a bad entry costs itself and nothing more.
        ASSERT_TRUE(readArchive(parser, path));
        EXPECT_EQ((std::vector<std::string>{"FIRST", "LAST"}), pieceNames(parser));
        // A mend: a size section reaching past the body is refused before any size is
        // tallied, so no set of 40000 sizes is chosen from it.
        if (QByteArray(c.name) == "40000 sizes") {
            // The two good pieces have no sizes, so any size found here could come from the
            // refused entry alone.
            EXPECT_EQ(0, parser.chooseSizeSet().sizeList().size());
        }
        // Thirty bytes are too few for a header, so that entry is passed over and gives no warning
        // to check.
        if (QByteArray(c.name) != "short header") {
            ASSERT_EQ(1u, messages.warnings.size());
            EXPECT_NE(std::string::npos, messages.warnings[0].find("bad.tmp")) << messages.warnings[0];
        }
    }
}

// A header of 53 bytes is no record and is passed over without a word; one of 54 bytes with
// an empty body is a record, refused as malformed.
TEST(GerberArchive, AHeaderNeedsAll54Bytes)
{
    // An empty body leaves the bare header, so the first 53 bytes of it are a header that lacks
    // one byte.
    QByteArray const header = record(20, "BAD", QByteArray(), 0);
    ASSERT_EQ(54, header.size());
    for (int bytes : {53, 54}) {
        SCOPED_TRACE(bytes);
        ArchiveFolder folder;
        MessageCatcher messages;
        GerberParser parser;
        ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {Entry{"bad.tmp", header.left(bytes), QString()},
                                                               pieceEntry("2.tmp", squarePiece("LAST"))})));
        EXPECT_EQ((std::vector<std::string>{"LAST"}), pieceNames(parser));
        // The good entry after it is read in both cases; the warning alone tells the two apart.
        EXPECT_EQ(bytes == 54 ? 1u : 0u, messages.warnings.size());
    }
}

TEST(GerberArchive, CountsFrom32768OnAreUnsigned)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    std::vector<Dot> dots;
    // 40000 doesn't fit a signed 16-bit number and would read as -25536. Neighbouring dots differ
    // in x and y, so none is dropped as a repeat and the count stays exact.
    for (int i = 0; i < 40000; ++i)
        dots.push_back(dot(i * 10, (i % 2) * 1000));
    piece.lines = {line(3, 'I', dots)};
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    ASSERT_EQ(2u, parser.pieces()[0].lines.size());
    EXPECT_EQ(40000u, parser.pieces()[0].lines.back().dots.size());
}

// A body of more than a mebibyte (60000 dots of 20 bytes) comes in whole, read in steps.
TEST(GerberArchive, ABodyOfMoreThanAMebibyteIsReadWhole)
{
    ArchiveFolder folder;
    Piece piece = squarePiece();
    std::vector<Dot> dots;
    for (int i = 0; i < 60000; ++i)
        dots.push_back(dot(i * 10, (i % 2) * 1000, 1));
    piece.lines = {line(3, 'I', dots)};
    // 60000 dots of 20 bytes are 1200000 bytes, more than 1 << 20 = 1048576. This check keeps the
    // test meaningful should the fixture's dots ever get shorter.
    ASSERT_LT(1 << 20, piece.body().size());
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
    ASSERT_EQ(1u, parser.pieces().size());
    ASSERT_EQ(2u, parser.pieces()[0].lines.size());
    std::list<Gerber::tag_ggtpiece_dot> const& read = parser.pieces()[0].lines.back().dots;
    ASSERT_EQ(60000u, read.size());
    // The last dot has i = 59999, so x is 599990 and, i being odd, y is 1000. Bytes lost or
    // doubled between two steps of reading would change them.
    EXPECT_EQ(599990, read.back().x);
    EXPECT_EQ(1000, read.back().y);
}

// The bound on a piece's points times the sizes is the reader's own, against archives made
// to exhaust it: 1000 sizes times 1000 points are converted, one point more is skipped.
TEST(GerberArchive, APieceOfMoreGradedValuesThanTheBoundIsSkippedWithAWarning)
{
    std::vector<int> numbers;
    for (int n = 1; n <= 1000; ++n)
        numbers.push_back(n);
    for (int points : {1000, 1001}) {
        SCOPED_TRACE(points);
        ArchiveFolder folder;
        Piece piece = squarePiece("BIG");
        piece.sizes = numberedSizes(numbers);
        std::vector<Dot> dots;
        // The outline brings five dots of its own, so 995 more make 1000 points. Times 1000 sizes
        // that is exactly the 1000000 allowed, and one point more gives 1001000.
        for (int i = 0; i < points - 5; ++i)
            dots.push_back(dot(i * 10, 5000 + (i % 2) * 1000));
        piece.lines = {line(3, 'I', dots)};
        GerberParser parser;
        ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {pieceEntry("p.tmp", piece)})));
        ASSERT_EQ(1u, parser.pieces().size());
        std::size_t read = 0;
        for (Gerber::tag_ggtpiece_line const& l : parser.pieces()[0].lines)
            read += l.dots.size();
        // The reader takes in both pieces whole; the bound applies later, in convertPieces.
        ASSERT_EQ(std::size_t(points), read);
        parser.chooseSizeSet();
        // Set up after the reading, so what it catches comes from the conversion.
        MessageCatcher messages;
        std::vector<Converter::ConverterPieces> records;
        std::vector<QString> names;
        parser.convertPieces(records, names);
        if (points == 1000) {
            EXPECT_EQ(std::vector<QString>{QStringLiteral("BIG")}, names);
            EXPECT_TRUE(messages.warnings.empty());
        } else {
            // A piece that is skipped leaves no name behind.
            EXPECT_TRUE(names.empty());
            ASSERT_EQ(1u, messages.warnings.size());
            EXPECT_EQ("GerberParser: piece BIG skipped: 1001 points in 1000 sizes, more than 1000000 graded values",
                      messages.warnings[0]);
        }
    }
}

TEST(GerberArchive, ModelEntriesByForm)
{
    ModelEntry shortForm;
    shortForm.name = "SHORT";
    shortForm.form = 3;
    // Other forms, a hair either side of 0 and 3, end before their form byte, which the next
    // entry skips: the fixture writes one skipped byte less after them.
    ModelEntry odd;
    odd.name = "ODD";
    odd.form = 1;
    ModelEntry odd4 = odd;
    odd4.name = "ODD4";
    odd4.form = 4;
    ModelEntry odd2 = odd;
    odd2.name = "ODD2";
    odd2.form = 2;
    // The full entry BACK stands last on purpose: it reads correctly only if each entry before it
    // used up the right number of bytes.
    std::vector<ModelEntry> const entries = {modelEntry("FRONT", 2, 1, 0, 0, "AB"), odd, shortForm, odd4, odd2,
                                             modelEntry("BACK", 0, 2, 0, 0)};
    QByteArray body = modelBody(entries);
    ArchiveFolder folder;
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {Entry{"m.tmp", record(12, "M", body), QString()}})));
    ASSERT_EQ(6u, parser.models().size());
    Gerber::GerberModelEntry const& front = parser.models()[0];
    EXPECT_EQ(QStringLiteral("FRONT"), front.name);
    EXPECT_EQ((std::vector<int>{2, 1, 0, 0}), std::vector<int>(front.quantity, front.quantity + 4));
    EXPECT_EQ(QByteArray("AB"), front.fabric);
    // The entries that aren't in the full form carry no quantities of their own and get (1, 0, 0,
    // 0) with an empty fabric.
    for (int i : {1, 2, 3, 4}) {
        Gerber::GerberModelEntry const& defaults = parser.models()[i];
        EXPECT_EQ(QString::fromLatin1(entries[i].name), defaults.name) << i;
        EXPECT_EQ((std::vector<int>{1, 0, 0, 0}), std::vector<int>(defaults.quantity, defaults.quantity + 4)) << i;
        EXPECT_TRUE(defaults.fabric.isEmpty()) << i;
    }
    Gerber::GerberModelEntry const& back = parser.models()[5];
    EXPECT_EQ(QStringLiteral("BACK"), back.name);
    EXPECT_EQ((std::vector<int>{0, 2, 0, 0}), std::vector<int>(back.quantity, back.quantity + 4));
}

// A model record cut inside an entry keeps the entries before it.
TEST(GerberArchive, AModelRecordCutInsideAnEntryKeepsTheEntriesBefore)
{
    QByteArray const body = modelBody({modelEntry("FRONT", 2, 0, 0, 0, "AB"), modelEntry("BACK", 1, 0, 0, 0, "CD")});
    for (int cut : {2, 7}) { // inside the last entry's fabric, and inside its quantities
        SCOPED_TRACE(cut);
        ArchiveFolder folder;
        GerberParser parser;
        // The record is built from the shortened body, so its length is right and the cut shows up
        // only while the entry is being read. Even when just the fabric is cut, the whole entry is
        // dropped and not half kept.
        ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {Entry{"m.tmp", record(12, "M", body.left(body.size() - cut)), QString()}})));
        ASSERT_EQ(1u, parser.models().size());
        EXPECT_EQ(QStringLiteral("FRONT"), parser.models()[0].name);
    }
    // The count at 80 says how many entries are read, whatever follows them.
    QByteArray one = body;
    put16(one, 80, 1);
    ArchiveFolder folder;
    GerberParser parser;
    ASSERT_TRUE(readArchive(parser, folder.write("a.zip", {Entry{"m.tmp", record(12, "M", one), QString()}})));
    ASSERT_EQ(1u, parser.models().size());
    EXPECT_EQ(QStringLiteral("FRONT"), parser.models()[0].name);
}

// The records converted from an archive of the square pieces and one model record.
class Quantities : public testing::Test
{
protected:
    // Writes one entry per piece and the model record last, then runs the steps in the order they
    // depend on each other. The parser is local, so the results the tests look at are those in the
    // member records.
    void convert(std::vector<QByteArray> const& names, std::vector<ModelEntry> const& models)
    {
        std::vector<Entry> entries;
        for (QByteArray const& name : names)
            entries.push_back(pieceEntry(QString::fromLatin1(name) + ".tmp", squarePiece(name)));
        entries.push_back(Entry{"model.tmp", modelRecord(models), QString()});
        GerberParser parser;
        ASSERT_TRUE(readArchive(parser, folder.write("q.zip", entries)));
        parser.chooseSizeSet();
        std::vector<QString> pieceNames;
        parser.convertPieces(records, pieceNames);
        parser.addQuantityTexts(records, pieceNames);
    }

    // The texts after the three of the piece itself.
    static QStringList addedTexts(Converter::ConverterPieces const& record)
    {
        QStringList texts;
        for (int i = 3; i < record.pieceInfo.size(); ++i)
            texts << record.pieceInfo[i].text;
        return texts;
    }

    ArchiveFolder folder;
    std::vector<Converter::ConverterPieces> records;
};

TEST_F(Quantities, TextsAndSymmetryByTheEntrysQuantities)
{
    struct Case
    {
        char const* name;
        int q[4];
        QStringList texts;
        int symmetry;
    };
    // In these cases the text gives q0 + q3 and then q1 + q2: (0,0,0,1) becomes 1,0 and (0,0,1,0)
    // becomes 0,1. When a single quantity is set, its index is the symmetry, so q2 alone gives 2
    // and q3 alone gives 3.
    Case const cases[] = {
        {"(2,0,0,0)", {2, 0, 0, 0}, {"QUANTITY:2,0"}, 0},
        {"(0,2,0,0)", {0, 2, 0, 0}, {"QUANTITY:0,2"}, 1},
        {"(0,0,1,0)", {0, 0, 1, 0}, {"QUANTITY:0,1"}, 2},
        {"(1,1,0,0)", {1, 1, 0, 0}, {"QUANTITY:1,1"}, 0},
        {"(0,1,0,0): q1 of 1", {0, 1, 0, 0}, {"QUANTITY:0,1"}, 1},
        {"(0,0,0,1): q3 of 1", {0, 0, 0, 1}, {"QUANTITY:1,0"}, 3},
        // Quantities are signed: below zero counts as not positive, and a q1 below zero gives
        // no symmetry of its own.
        {"(-1,1,0,0)", {-1, 1, 0, 0}, {"QUANTITY:-1,1"}, 0},
        {"(0,-1,1,0)", {0, -1, 1, 0}, {"QUANTITY:0,0"}, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The records belong to the fixture and would otherwise still hold those of the case
        // before.
        records.clear();
        // The piece is named in capitals and its model entry in small letters, so each case also
        // needs a match without regard to case.
        convert({"PIECE"}, {modelEntry("piece", c.q[0], c.q[1], c.q[2], c.q[3])});
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(c.texts, addedTexts(records[0]));
        EXPECT_EQ(c.symmetry, records[0].symmetryType);
    }
}

TEST_F(Quantities, UnequalPairsPutACopyBeforeThePieceWhichAloneGetsTheFabric)
{
    // Of 2 and 1, one pair can be formed and one piece is left over. The pair goes to the copy at
    // index 0 as 1,1, and the rest to the piece itself as 1,0 together with the fabric.
    convert({"FRONT", "BACK"}, {modelEntry("FRONT", 2, 1, 0, 0, "AB")});
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(QStringList({"QUANTITY:1,1"}), addedTexts(records[0]));
    EXPECT_EQ(QStringList({"QUANTITY:1,0", "FABRIC:AB"}), addedTexts(records[1]));
    EXPECT_EQ("FRONT", records[0].pieceName);
    EXPECT_EQ("FRONT", records[1].pieceName);
    // BACK has no model entry, so it gets neither a quantity text nor a symmetry.
    EXPECT_EQ(QStringList(), addedTexts(records[2]));
    EXPECT_EQ(0, records[2].symmetryType);
}

// The last piece takes its copy as the first does.
TEST_F(Quantities, TheLastPieceTakesItsCopyToo)
{
    // BACK gives one pair and 3 - 1 = 2 left over. Each copy put in moves the later records back
    // by one, so the walk must still reach the last piece after the list has grown.
    convert({"FRONT", "BACK"}, {modelEntry("FRONT", 2, 1, 0, 0), modelEntry("BACK", 3, 1, 0, 0)});
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ(QStringList({"QUANTITY:1,1"}), addedTexts(records[0]));
    EXPECT_EQ(QStringList({"QUANTITY:1,0"}), addedTexts(records[1]));
    EXPECT_EQ(QStringList({"QUANTITY:1,1"}), addedTexts(records[2]));
    EXPECT_EQ(QStringList({"QUANTITY:2,0"}), addedTexts(records[3]));
    EXPECT_EQ("BACK", records[2].pieceName);
    EXPECT_EQ("BACK", records[3].pieceName);
}

// (2, 5, 1, 3): the pairing lowers q2 and q0 by 1, q1 and q0 by 1, q1 and q3 by 3, leaving
// (0, 1, 0, 0) for the next piece of the name (matched without regard to case).
TEST_F(Quantities, ThePairingPairsTheLargerOfQ1AndQ2WithTheLargerOfQ0AndQ3)
{
    convert({"FRONT", "front"}, {modelEntry("FRONT", 2, 5, 1, 3)});
    ASSERT_EQ(3u, records.size());
    // The three steps pair 1 + 1 + 3 = 5, which is the first number of the copy; the second stays
    // 1 however many pairs there are. Of the six in q1 and q2 one is left over, which the piece
    // itself shows as 1,0.
    EXPECT_EQ(QStringList({"QUANTITY:5,1"}), addedTexts(records[0]));
    EXPECT_EQ(QStringList({"QUANTITY:1,0"}), addedTexts(records[1]));
    EXPECT_EQ(1, records[1].symmetryType);
    // The second piece draws on what the first left of the same entry, (0, 1, 0, 0), and so gets
    // 0,1.
    EXPECT_EQ(QStringList({"QUANTITY:0,1"}), addedTexts(records[2]));
    EXPECT_EQ(1, records[2].symmetryType);
}

// The short form has no quantities, and its default (1, 0, 0, 0) leads to the same text as one
// plain piece.
TEST_F(Quantities, TheShortFormGivesTheDefaultQuantity)
{
    ModelEntry entry;
    entry.name = "PIECE";
    entry.form = 3;
    convert({"PIECE"}, {entry});
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(QStringList({"QUANTITY:1,0"}), addedTexts(records[0]));
}

TEST_F(Quantities, ANonAsciiNameMatchesItsModelEntry)
{
    QTextCodec* const before = QorApplication::instance()->codecForCompat();
    // The codec belongs to the whole application, so the old one is kept to be put back.
    QorApplication::instance()->setCodecForCompat(QTextCodec::codecForName("IBM866"));
    QByteArray const sleeve("\x90\x93\x8a\x80\x82", 5); // "РУКАВ" in code page 866
    convert({sleeve}, {modelEntry(sleeve, 3, 0, 0, 0)});
    // Put back before the first ASSERT of this test, which could otherwise leave the function
    // early and hand the changed codec on to later tests. An ASSERT that fails inside convert()
    // leaves just that function, so this line still runs.
    QorApplication::instance()->setCodecForCompat(before);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(QStringList({"QUANTITY:3,0"}), addedTexts(records[0]));
}

// Conversion through the library's entry point, as `qorhost convert` runs it.
class GerberConvert : public testing::Test
{
protected:
    // The members with initializers are set up before this body runs, so doc already holds the
    // graded document.
    GerberConvert() { addFront(*doc); }
    // Uses the library's real maker, so the ending of the path selects the processor and the
    // archive needs a name in .zip.
    bool convert(QString const& path) { return Converter::convertDocument(path, *doc, Converter::createProcessor); }

    DocumentPatPtr doc = gradedDocument();
    ArchiveFolder folder;
};

TEST_F(GerberConvert, AnArchiveThatCannotBeOpenedOrHasNoEntriesLeavesTheDocument)
{
    QString const before = DocumentReport::dump(*doc);
    QString const empty = folder.write("empty.zip", {});
    QString const notZip = folder.path("text.zip");
    QFile file(notZip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
    file.close();
    // A missing file, a file that is no archive and an archive without entries are three ways to
    // get nothing. Each must answer false, warn and leave the dump the same to the last character.
    for (QString const& path : {folder.path("missing.zip"), notZip, empty}) {
        SCOPED_TRACE(path.toStdString());
        MessageCatcher messages;
        EXPECT_FALSE(convert(path));
        EXPECT_EQ(before, DocumentReport::dump(*doc));
        ASSERT_FALSE(messages.warnings.empty());
        // A find result of 0 means that the warning begins with this text. Failing to open names
        // the open step; for the empty archive the class prefix is enough.
        EXPECT_EQ(0u, messages.warnings[0].find(path == empty ? "GerberParser::" : "GerberParser::open: "))
            << messages.warnings[0];
    }
}

TEST_F(GerberConvert, ADumpShowsSummarySizesAndGradedPieces)
{
    Piece piece = squarePiece("FRONT");
    piece.sizes = numberedSizes({36, 38, 40});
    piece.base = 1;
    // Two pairs are needed because the line below makes the middle of the three sizes a break,
    // which splits the range into two intervals.
    piece.rules = {Rule{1, {{3937, 0}, {7875, 0}}}};
    piece.sizes[1].breakSize = true;
    piece.lines = {line(2, 'S', {dot(400, 400, 1), dot(3600, 400, 1), dot(3600, 3600, 1)})};
    QString const path = folder.write(
        "a.zip", {Entry{"front.tmp", pieceRecord(piece), QStringLiteral("first pattern")},
                  Entry{"model.tmp", modelRecord({modelEntry("FRONT", 1, 1, 0, 0, "AB")}), QString()}});
    ASSERT_TRUE(convert(path));
    QString const dump = DocumentReport::dump(*doc);
    EXPECT_TRUE(dump.contains(QStringLiteral("Summary: comments \"first pattern\" keywords \"\" date "
                                             "\"2024-03-05T10:20:30\" version \"1.0\"")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Sizes: 3, base \"38\""))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("fabric \"AB\""))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("quantity 1 paired yes"))) << dump.toStdString();
    EXPECT_EQ(2, doc->pieces().size());
}

} // namespace

namespace {

// Replaces the CRC of the archive's last entry in its central directory record.
void spoilLastCrc(QString const& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Looks for the signature of a central directory record. Searching from the end finds the
    // record of the last entry.
    int const central = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(central, 0);
    // In the zip format the CRC starts 16 bytes into this record. XOR with a value other than zero
    // is sure to change the byte, so the checksum can't match by chance.
    bytes[central + 16] = static_cast<char>(bytes[central + 16] ^ 0x5a);
    // Reading has moved the position to the end, and writing there would append a second copy.
    // From 0 the same number of bytes replaces the old ones exactly.
    file.seek(0);
    file.write(bytes);
}

TEST_F(GerberConvert, AnEntryThatCannotBeReadWholeFailsTheConversionAndLeavesTheDocument)
{
    QString const before = DocumentReport::dump(*doc);
    // The first entry is sound and has a comment of its own, but none of it may reach the
    // document. A malformed record costs only itself; an entry that can't be unpacked whole fails
    // the entire archive.
    QString const path = folder.write("crc.zip", {Entry{"front.tmp", pieceRecord(squarePiece("FRONT")), QStringLiteral("new")},
                                                  Entry{"back.tmp", pieceRecord(squarePiece("BACK")), QString()}});
    spoilLastCrc(path);
    MessageCatcher messages;
    EXPECT_FALSE(convert(path));
    EXPECT_EQ(before, DocumentReport::dump(*doc));
    ASSERT_FALSE(messages.warnings.empty());
    // The last warning is the one to check, as others may come before it.
    EXPECT_EQ(0u, messages.warnings.back().find("GerberProcessor::open: file.")) << messages.warnings.back();
}

// The sew lines are tested against the outline: an open one reaching past the outline's
// bounds, without a mirror line, is taken as an internal line.
TEST_F(GerberConvert, AnOpenSewLineReachingPastTheOutlineBecomesAnInternalLine)
{
    struct Case
    {
        char const* what;
        int lastY;
        int sewingLines;
    } const cases[] = {{"inside the outline's bounds", 3600, 2}, {"past the outline's bounds", 4400, 0}};
    // Both cases use the same open line of three dots and differ in the last y alone: 3600 stays
    // within the outline and 4400 goes past it.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case keeps the lines of the one before out of the count.
        doc = gradedDocument();
        Piece piece = squarePiece("FRONT");
        piece.lines = {line(2, 'S', {dot(400, 400, 1), dot(3600, 400, 1), dot(3600, c.lastY, 1)})};
        QString const path = folder.write(QStringLiteral("sew%1.zip").arg(c.lastY), {Entry{"front.tmp", pieceRecord(piece), QString()}});
        ASSERT_TRUE(convert(path));
        QString const dump = DocumentReport::dump(*doc);
        // Counts how often the words occur in the dump. For the line that reaches past the outline
        // there must be none at all.
        EXPECT_EQ(c.sewingLines, dump.count(QStringLiteral("sewing line "))) << dump.toStdString();
    }
}

} // namespace
