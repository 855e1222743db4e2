/*
 * Checks how RuleTable turns grade rule text into size names and offsets in centimetres, and how
 * readRuleTable finds such a text beside a drawing. Several tests copy kRuleFile, replace a piece
 * of the copy and hand it either straight to read or to disk in a temporary folder. They depend on
 * its exact spacing and line order: replacements match it literally, and the line numbers in
 * expected errors count from its first line as 1. In the tests on disk the sample size marks which
 * file was opened, so a wrong choice shows as another letter.
 */
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/RuleTable.h>

#include <QorCore/Logger.h>
#include <QorGeo/GeoConstants.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// A rule file as the DXF writers write it: three sizes, offsets in millimetres.
QByteArray const kRuleFile = "ASTM/D13 Proposal 1 VERSION:xx\n"
                             "AUTHOR: Brannoch\n"
                             "CREATION DATE: 2024-01-02\n"
                             "CREATION TIME: 10:30\n"
                             "UNITS: METRIC\n"
                             "GRADE RULE TABLE: coat.spring\n"
                             "SAMPLE SIZE: M\n"
                             "NUMBER OF SIZES: 3\n"
                             "SIZE LIST: S M L\n"
                             "\n"
                             "RULE: DELTA 1\n"
                             "  -10.0000,   5.0000    0.0000,   0.0000   10.0000,  -5.0000\n"
                             "RULE: DELTA 2\n"
                             "    1.0000,  -2.0000\n"
                             "RULE: DELTA 3\n"
                             "    1.0000,   1.0000    0.0000,   0.0000\n"
                             "    2.0000,   2.0000\n"
                             "END\n";

// " 1 2 3 ..." up to count.
QByteArray manySizes(int count)
{
    // Each name is preceded by a space, so the result can follow "SIZE LIST:" directly.
    QByteArray names;
    for (int size = 1; size <= count; ++size)
        names += ' ' + QByteArray::number(size);
    return names;
}

// Rules 101, 102, ... of one offset each.
QByteArray manyRules(int count)
{
    // Numbering starts at 101 to stay clear of rules 1 to 3 in kRuleFile. Each rule takes two
    // lines, which the line number expected for the offset limit relies on.
    QByteArray rules;
    for (int rule = 1; rule <= count; ++rule)
        rules += "RULE: DELTA " + QByteArray::number(100 + rule) + "\n 1,1\n";
    return rules;
}

// Supplies the DXF kind through a default constructor. A struct inherits publicly, so the tests
// can call readRuleTable on it directly.
struct Maths : Import::ImpExpMaths
{
    Maths() : ImpExpMaths(Import::ImpExpDxf) {}
};

// A failed ASSERT_TRUE returns from this helper only; the calling test goes on. The file is closed
// when it goes out of scope, so the content is on disk before the reader opens it. Without the
// Text flag the line ends are written as given.
void write(QString const& path, QByteArray const& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(RuleTable, ReadsWhatTheWritersWrite)
{
    RuleTable table;
    ASSERT_TRUE(table.read(kRuleFile, 1.0));
    EXPECT_EQ("M", table.baseSizeName());
    EXPECT_EQ((std::vector<std::string>{"S", "M", "L"}), table.getSizeList());
    // The index counts from zero in the order of the size list: S is 0, M is 1.
    EXPECT_EQ(1, table.sizeIndex("M"));
    EXPECT_EQ(RuleTable::Metric, table.units());
    EXPECT_EQ("coat.spring", table.tableName());
    EXPECT_EQ("Brannoch", table.author());
    ASSERT_EQ(3u, table.rules().size());

    // With metric units and a scale of 1.0 the written -10.0000 becomes -1.0. The offsets keep the
    // order of the size list, so index 2 belongs to L.
    std::vector<GeoPoint2D> first = table.deltas(1); // millimetres to centimetres
    ASSERT_EQ(3u, first.size());
    EXPECT_DOUBLE_EQ(-1.0, first[0].x());
    EXPECT_DOUBLE_EQ(0.5, first[0].y());
    EXPECT_DOUBLE_EQ(-0.5, first[2].y());
    std::vector<GeoPoint2D> padded = table.deltas(2); // one pair given: the others read as 0,0
    ASSERT_EQ(3u, padded.size());
    EXPECT_DOUBLE_EQ(-0.2, padded[0].y());
    EXPECT_EQ(0.0, padded[2].x());
    // One line for the rule, not one per missing size.
    ASSERT_EQ(1u, Sinks::logLines(3).size());
    EXPECT_NE(std::string::npos, Sinks::logLines(3).front().find("has offsets for 1 of 3 sizes"))
        << Sinks::logLines(3).front();
    // Rule 3 gives two pairs on its first line and the third on the next; they must join into one
    // rule, with 2.0000 read as 0.2.
    std::vector<GeoPoint2D> wrapped = table.deltas(3);
    ASSERT_EQ(3u, wrapped.size());
    EXPECT_DOUBLE_EQ(0.2, wrapped[2].x());
    // An unknown rule number gives an empty vector, not three zero offsets as a short rule would.
    EXPECT_TRUE(table.deltas(4).empty());

    // The keys may differ in case and in the spaces around the colon. The edits touch a copy;
    // kRuleFile stays as it is for the other tests.
    QByteArray english = kRuleFile;
    english.replace("UNITS: METRIC", "units :  english");
    english.replace("RULE: DELTA 3", "Rule:Delta 3");
    english.replace("SAMPLE SIZE: M", "sample size:M");
    // Reading into the same table replaces what it held. Inches and the scale multiply: -10 inches
    // at scale 2.0 are -10 * 2.54 * 2 = -50.8 centimetres.
    ASSERT_TRUE(table.read(english, 2.0));
    EXPECT_EQ(RuleTable::English, table.units());
    EXPECT_EQ("M", table.baseSizeName());
    EXPECT_DOUBLE_EQ(-10.0 * kInchInCm * 2.0, table.deltas(1)[0].x());
    EXPECT_DOUBLE_EQ(2.0 * kInchInCm * 2.0, table.deltas(3)[2].y());
}

TEST(RuleTable, BrokenFilesAreRefused)
{
    // One edit of kRuleFile and the start of the error it must cause. A "from" text that no longer
    // occurs in kRuleFile leaves the file valid, and the case then fails because read succeeds.
    struct Case
    {
        char const* name;
        QByteArray from;
        QByteArray to;
        char const* reason;
    };
    Case const cases[] = {
        {"cut short in its last rule", "    2.0000,   2.0000\nEND\n", "", "the END line is missing"},
        {"unknown units", "UNITS: METRIC", "UNITS: CUBITS", "unknown units"},
        {"no units", "UNITS: METRIC\n", "", "the UNITS line is missing"},
        {"sizes do not match", "NUMBER OF SIZES: 3", "NUMBER OF SIZES: 4", "the size list names 3 sizes"},
        {"text among the offsets", "    1.0000,  -2.0000", "    1.0000,  abc", "offsets expected at line 14"},
        {"rule without a number", "RULE: DELTA 2", "RULE: DELTA", "RULE: DELTA expected at line 13"},
        // More sizes than the database's short counts hold, with or without a size list.
        {"a huge number of sizes", "NUMBER OF SIZES: 3\nSIZE LIST: S M L\n", "NUMBER OF SIZES: 200000000\n",
         "200000000 sizes at line 8; at most 32767 sizes can be held"},
        {"a huge size list", "NUMBER OF SIZES: 3\nSIZE LIST: S M L\n", "SIZE LIST:" + manySizes(32768) + "\n",
         "the size list at line 8 names 32768 sizes; at most 32767 sizes can be held"},
        // Sizes that no offset of the file stands for.
        {"sizes without names or offsets", "NUMBER OF SIZES: 3\nSIZE LIST: S M L\n", "NUMBER OF SIZES: 4\n",
         "4 sizes at line 8, but no size list and no rule with offsets for as many"},
        {"more offsets than a file holds", "NUMBER OF SIZES: 3\nSIZE LIST: S M L\n",
         "NUMBER OF SIZES: 32767\nSIZE LIST:" + manySizes(32767) + "\n" + manyRules(40),
         "the rule at line 74 makes more than 1048576 offsets"},
        // Finite as written, out of range once in centimetres.
        {"an offset beyond range", "UNITS: METRIC\nGRADE RULE TABLE: coat.spring\nSAMPLE SIZE: M\nNUMBER OF SIZES: 3\n"
                                   "SIZE LIST: S M L\n\nRULE: DELTA 1\n  -10.0000",
         "UNITS: ENGLISH\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nRULE: DELTA 1\n  1e308",
         "the offset 1e308 at line 9 is out of range once scaled"},
        {"an infinite offset", "    1.0000,  -2.0000", "    inf,  -2.0000", "the offset inf at line 14"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = kRuleFile;
        text.replace(c.from, c.to);
        RuleTable table;
        QString error;
        EXPECT_FALSE(table.read(text, 1.0, &error));
        // Only the start is compared, since a message may go on after the part given here.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.reason))) << error.toStdString();
        EXPECT_TRUE(table.getSizeList().empty());
        EXPECT_TRUE(table.rules().empty());
    }
}

// Without a rule file the sizes come from the drawing itself. Key case and surrounding spaces
// don't matter, S is listed once although two blocks carry it, and the XL on layer 4 must not
// appear.
TEST(RuleTable, InitFromTheDrawingsTexts)
{
    auto text = [](int layer, char const* value) {
        Text t;
        t.layer = layer;
        t.value = value;
        return t;
    };
    // The blocks are in the first section and the sample size header in the last, so both sections
    // have to be searched.
    std::list<Section> sections(2);
    Block small, medium, large;
    small.texts = {text(1, "SIZE: S"), text(4, "SIZE: XL")};
    medium.texts = {text(2, "Size : M "), text(1, "PIECE NAME: FRONT")};
    large.texts = {text(3, "SIZE:L"), text(1, "SIZE: S")};
    sections.front().blocks = {small, medium, large};
    sections.back().headers.push_back(HeaderEntry{"SAMPLE SIZE", "M"});

    RuleTable table;
    table.initRuleTable(sections, 1.0, Import::ImpExpDxf);
    EXPECT_EQ((std::vector<std::string>{"S", "M", "L"}), table.getSizeList());
    EXPECT_EQ("M", table.baseSizeName());
    // The drawing's texts give size names but no offsets.
    EXPECT_TRUE(table.rules().empty());
}

// The drawing names its rule file; only that name's base, in the drawing's folder, is read.
TEST(RuleTable, RuleFileNamedByTheDrawingStaysInItsFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Creates the drawing folder too, as the parent of dir.rul, which is a directory despite its
    // name.
    QDir(root.path()).mkpath(QStringLiteral("drawing/dir.rul"));
    QString folder = root.filePath(QStringLiteral("drawing"));
    QString drawing = folder + QStringLiteral("/pattern.dxf");
    write(drawing, "0\nEOF\n");
    write(folder + QStringLiteral("/coat.spring.RUL"), kRuleFile);
    QByteArray outside = kRuleFile;
    // This file is valid but lies above the drawing folder, and its sample size is L. Were it ever
    // read, the checks for M or for an empty name would fail.
    write(root.filePath(QStringLiteral("x.rul")), outside.replace("SAMPLE SIZE: M", "SAMPLE SIZE: L"));
    QFile::link(root.filePath(QStringLiteral("x.rul")), folder + QStringLiteral("/link.rul"));
    QByteArray big = kRuleFile;
    // As many line feeds as the limit allows bytes, so together with the rule text the file is
    // certain to be over it.
    big.replace("END\n", QByteArray(RuleTable::kMaxFileSize, '\n') + "END\n");
    write(folder + QStringLiteral("/big.rul"), big);

    struct Case
    {
        std::string name;
        bool read;
    };
    // In "coat.spring" the part after the dot is no extension: the name still leads to
    // coat.spring.RUL. Backslashes separate folders just as slashes do, whatever the platform.
    Case const cases[] = {
        {"coat.spring", true},                                     // the extension in another case
        {"coat.spring.rul", true},
        {"..\\..\\coat.spring", true},                             // only the base name counts
        {"/etc/coat.spring.rul", true},
        {"../x.rul", false},                                       // never the file above the folder
        {root.filePath(QStringLiteral("x.rul")).toStdString(), false},
        {"dir", false},                                            // a directory named like the file
        {"link", false},                                           // not a regular file
        {"big", false},                                            // above 4 MB
        {"", false},
        {"..", false},
    };
    Maths maths;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTable table;
        EXPECT_EQ(c.read, maths.readRuleTable(drawing, c.name, table, 1.0));
        // A table whose file was not read keeps its empty sample size.
        EXPECT_EQ(c.read ? "M" : "", table.baseSizeName());
    }

    // The same "../x.rul" that failed above now succeeds, because the folder has an x.rul of its
    // own. M shows that this one was read and not the L file above.
    write(folder + QStringLiteral("/x.rul"), kRuleFile);
    RuleTable table;
    EXPECT_TRUE(maths.readRuleTable(drawing, "../x.rul", table, 1.0));
    EXPECT_EQ("M", table.baseSizeName()) << "the drawing folder's own x.rul";
}

// Counterpart of the case cut short in its last rule. Here the last rule has three offsets for
// three sizes, so the missing END does no harm; with only two, the same ending is refused.
TEST(RuleTable, FileThatEndsAfterItsLastCompleteRuleWithoutEnd)
{
    QByteArray text = kRuleFile;
    text.replace("END\n", "");
    RuleTable table;
    QString error;
    ASSERT_TRUE(table.read(text, 1.0, &error)) << error.toStdString();
    ASSERT_EQ(3u, table.rules().size());
    EXPECT_DOUBLE_EQ(0.2, table.deltas(3)[2].x());
    EXPECT_DOUBLE_EQ(0.2, table.deltas(3)[2].y());
}

// Files made on case-blind systems name "STYLE" for style.rul.
TEST(RuleTable, RuleFileFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString drawing = folder.filePath(QStringLiteral("pattern.dxf"));
    write(drawing, "0\nEOF\n");
    write(folder.filePath(QStringLiteral("style.rul")), kRuleFile);
    QByteArray large = kRuleFile;
    // Coat.RUL and coat.rul differ only in case, so this test needs a file system that keeps them
    // apart. Their sample sizes, L and S, tell which one was opened.
    write(folder.filePath(QStringLiteral("Coat.RUL")), large.replace("SAMPLE SIZE: M", "SAMPLE SIZE: L"));
    QByteArray small = kRuleFile;
    write(folder.filePath(QStringLiteral("coat.rul")), small.replace("SAMPLE SIZE: M", "SAMPLE SIZE: S"));
    // The target is a valid file in the same folder, so a refusal can only come from its being a
    // link, not from where it leads.
    QFile::link(folder.filePath(QStringLiteral("style.rul")), folder.filePath(QStringLiteral("linked.rul")));

    struct Case
    {
        std::string name;
        std::string sample; // empty: not read
    };
    // "Coat" must find Coat.RUL rather than coat.rul: the base name as written wins even though
    // the extension is in another case.
    Case const cases[] = {
        {"STYLE", "M"},       {"Style.RUL", "M"}, {"style", "M"},
        {"Coat", "L"},        // the name as written before another case
        {"coat", "S"},
        {"LINKED", ""},       // a link stays refused in any case
        {"..\\STYLE", "M"}, // only the base name counts
    };
    Maths maths;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTable table;
        EXPECT_EQ(!c.sample.empty(), maths.readRuleTable(drawing, c.name, table, 1.0));
        // An empty sample serves both checks: the call returns false and the table's sample size
        // stays empty.
        EXPECT_EQ(c.sample, table.baseSizeName());
    }
}

// Producers wrap a long size list over the lines after it, before the first rule; a key line
// ends the list.
TEST(RuleTable, SizeListWrappedOverSeveralLinesIsReadWhole)
{
    // Each list spells the same nine sizes with different line breaks. Losing a continuation line
    // would leave fewer names than the nine announced, and read would refuse the file.
    struct Case
    {
        char const* name;
        QByteArray list;
        std::vector<std::string> sizes;
    } const cases[] = {
        {"two lines", "SIZE LIST: 2 4 6 8 10\n12 14 16 18\n", {"2", "4", "6", "8", "10", "12", "14", "16", "18"}},
        {"three lines, a blank one among them", "SIZE LIST: 2 4 6\n\n8 10 12\n  14 16 18\n",
         {"2", "4", "6", "8", "10", "12", "14", "16", "18"}},
        {"the list on the lines after its key", "SIZE LIST:\n2 4 6 8 10 12 14\n16 18\n",
         {"2", "4", "6", "8", "10", "12", "14", "16", "18"}},
    };
    // Nine pairs, one for each size, so no offset has to be padded.
    QByteArray const rule = "RULE: DELTA 1\n" + QByteArray(" 1,1").repeated(9) + "\nEND\n";
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray const text = "ASTM/D13 Proposal 1 VERSION:xx\nUNITS: METRIC\nSAMPLE SIZE: 10\n"
                                "NUMBER OF SIZES: 9\n" + c.list + "\n" + rule;
        RuleTable table;
        QString error;
        ASSERT_TRUE(table.read(text, 1.0, &error)) << error.toStdString();
        EXPECT_EQ(c.sizes, table.getSizeList());
        EXPECT_EQ(9u, table.deltas(1).size());
    }
    // A line without a key after another key is not part of the list.
    RuleTable table;
    QString error;
    // SAMPLE SIZE closes the list after five names. The bare line behind it adds none and raises
    // no error of its own, so the count of 5 against 9 is what gets reported.
    EXPECT_FALSE(table.read("UNITS: METRIC\nNUMBER OF SIZES: 9\nSIZE LIST: 2 4 6 8 10\nSAMPLE SIZE: 6\n12 14 16 18\n" +
                                rule,
                            1.0, &error));
    EXPECT_EQ(QStringLiteral("the size list names 5 sizes where the table has 9"), error);
}

// Offsets read again in the other units: millimetres become inches and back.
TEST(RuleTable, TakesTheUnitsOfTheDrawing)
{
    RuleTable table;
    ASSERT_TRUE(table.read(kRuleFile, 1.0));
    // The written number stays and only its unit changes: -10 was millimetres, -1.0 cm, and is now
    // inches, -25.4 cm. That is a factor of 25.4 on the stored offsets.
    table.takeUnits(RuleTable::English);
    EXPECT_EQ(RuleTable::English, table.units());
    EXPECT_NEAR(-10.0 * kInchInCm, table.deltas(1)[0].x(), 1e-9);
    EXPECT_NEAR(5.0 * kInchInCm, table.deltas(1)[0].y(), 1e-9);
    // Asking for the units the table already has must change nothing; a second factor would give
    // about -645 cm.
    table.takeUnits(RuleTable::English);
    EXPECT_NEAR(-10.0 * kInchInCm, table.deltas(1)[0].x(), 1e-9);
    table.takeUnits(RuleTable::Metric);
    // Compared with a tolerance, since converting there and back may leave a rounding error.
    EXPECT_NEAR(-1.0, table.deltas(1)[0].x(), 1e-9);
}
