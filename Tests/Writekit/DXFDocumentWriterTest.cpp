// The DXF-AAMA and DXF-ASTM drawings and their grade rule table files.
#include "ExportFixture.h"

#include <DXFAAMAExporter.h>
#include <DXFASTMExporter.h>

#include <QorConjoin/GradationData.h>
#include <QorCore/QorApplication.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/DXFParser.h>
#include <QorImpExp/RuleTable.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// Exports small documents in two DXF dialects and checks the drawing text, the rule table file and
// the errors reported. A table of dialects hides the exporter behind one function type, so most
// tests run the same checks on both. Output goes to a memory buffer and is compared as raw text
// where bytes matter, or parsed into blocks, inserts and texts. The last test feeds drawing and
// rule file back through the platform's own readers, so writer and reader are checked against each
// other.
typedef std::function<void(DocumentPat const&, QIODevice*, DXFOptions const&, QString const&)> Write;

struct Dialect
{
    char const* name;
    Write write;
};

// The order matters: index 0 is AAMA and 1 is ASTM, and both the dialect field of the header cases
// and the array of first rule file lines rely on it.
Dialect const kDialects[] = {
    {"DXF-AAMA",
     [](DocumentPat const& d, QIODevice* device, DXFOptions const& o, QString const& rules) {
         DXFAAMAExporter().exportDocument(d, device, QStringLiteral("unused.dxf"), o, rules);
     }},
    {"DXF-ASTM",
     [](DocumentPat const& d, QIODevice* device, DXFOptions const& o, QString const& rules) {
         DXFASTMExporter().exportDocument(d, device, QStringLiteral("unused.dxf"), o, rules);
     }},
};

QString written(Write const& write, DocumentPat const& document, DXFOptions const& options,
                QString const& ruleFile = QString())
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(document, &buffer, options, ruleFile);
    buffer.close();
    // Latin-1 maps each byte to one character, so a text comparison is a byte comparison and
    // toLatin1 gives the exact bytes back.
    return QString::fromLatin1(buffer.data());
}

DXFOptions withFlags(int flags, int unit = DXFOptions::Centimeter)
{
    DXFOptions options;
    // Replaces the default flags instead of adding to them, so a test gets just the flags it
    // names.
    options.flags = flags;
    options.unit = unit;
    return options;
}

// With Grading and GradeRuleTable together a piece becomes one block whose points refer to
// numbered rules.
int const kRules = DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers;
// Without the rule table, grading is written out as one block per piece and size: 3 pieces in 4
// sizes give 12 blocks.
int const kPerSize = DXFOptions::Grading | DXFOptions::SizeNumbers;

// Filters the messages held by the application object. They pile up across exports, so a test that
// counts errors must call clearMessages first.
std::vector<QorApplication::Message> errors()
{
    std::vector<QorApplication::Message> found;
    for (QorApplication::Message const& m : QorApplication::instance()->messages())
        if (m.kind == QorApplication::Message::Error)
            found.push_back(m);
    return found;
}

// The sections and groups the platform's reader collects.
class Collector : public Import::AbstractDXFProcessor
{
public:
    // Reports success without building anything; the test reads the parsed sections from the
    // collector itself.
    bool buildDocument(Document*) override { return true; }
};

} // namespace

TEST(DXFDocumentWriter, SectionsAndHeaderTextsOfEachDialect)
{
    DocumentPatPtr named = threeSizes();
    addRectangle(*named, QStringLiteral("Back"), 0.0, 10.0);
    DocumentPatPtr unnamed = threeSizes();
    unnamed->setName(QString());
    addRectangle(*unnamed, QStringLiteral("Back"), 0.0, 10.0);

    // Each row pairs options with the exact header texts, in order. The style name disappears with
    // an empty document name, and the rule table line needs the rule flags, not just a file name.
    // "coat.spring.rul" yields "coat.spring" because just the last suffix is cut. ThirtySecondInch
    // writes no $INSUNITS. In ASTM the base size 38 reads "38_M" with numbers and specials, but
    // "2", its place among 36, 38 and 40, with neither.
    struct Case
    {
        int dialect;
        DocumentPatPtr document;
        DXFOptions options;
        char const* ruleFile;
        QStringList texts;
        // The unit itself ($INSUNITS 1 inch, 4 mm, 5 cm) and the system ($MEASUREMENT 0 English, 1 metric).
        char const* header;
    } const cases[] = {
        {0, named, withFlags(kRules), "/data/coat.spring.rul",
         {"TOLERANCE: 0.0001", "UNITS: METRIC", "GRADE RULE TABLE: coat.spring", "SAMPLE SIZE: 38",
          "AUTHOR: Brannoch", "CREATION DATE: DATE", "CREATION TIME: TIME", "STYLE NAME: Coat"},
         "  9\n$INSUNITS\n 70\n5\n  9\n$MEASUREMENT\n 70\n1\n"},
        {0, unnamed, withFlags(0, DXFOptions::ThirtySecondInch), "",
         {"TOLERANCE: 0.0001", "UNITS: ENGLISH", "SAMPLE SIZE: 38", "AUTHOR: Brannoch", "CREATION DATE: DATE",
          "CREATION TIME: TIME"},
         "  9\n$MEASUREMENT\n 70\n0\n"},
        {0, named, withFlags(0, DXFOptions::Millimeter), "/data/coat.rul",
         {"TOLERANCE: 0.0001", "UNITS: METRIC", "SAMPLE SIZE: 38", "AUTHOR: Brannoch", "CREATION DATE: DATE",
          "CREATION TIME: TIME", "STYLE NAME: Coat"},
         "  9\n$INSUNITS\n 70\n4\n  9\n$MEASUREMENT\n 70\n1\n"},
        {1, named, withFlags(kRules | DXFOptions::Specials), "/data/coat.spring.rul",
         {"Style Name: Coat", "Creation Date: DATE", "Creation Time: TIME", "Author: Brannoch",
          "Sample Size: 38_M", "Grade Rule Table: coat.spring", "Units: METRIC",
          "ASTM/D13 Proposal 1 Version: D 6963", "Curve Tolerance: 0.0001"},
         "  9\n$INSUNITS\n 70\n5\n  9\n$MEASUREMENT\n 70\n1\n"},
        {1, unnamed, withFlags(0, DXFOptions::Inch), "/data/coat.rul",
         {"Creation Date: DATE", "Creation Time: TIME", "Author: Brannoch", "Sample Size: 2", "Units: ENGLISH",
          "ASTM/D13 Proposal 1 Version: D 6963", "Curve Tolerance: 3.9375e-05"},
         "  9\n$INSUNITS\n 70\n1\n  9\n$MEASUREMENT\n 70\n0\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << kDialects[c.dialect].name << " " << c.texts.join(QLatin1Char('|')).toStdString());
        // The creation date and time change from run to run, so they are masked before comparing
        // with the fixed texts.
        QString const text = maskDates(written(kDialects[c.dialect].write, *c.document, c.options,
                                               QString::fromLatin1(c.ruleFile)));
        EXPECT_TRUE(text.startsWith(QStringLiteral("  0\nSECTION\n  2\nHEADER\n") + QLatin1String(c.header) +
                                    QStringLiteral("  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n")))
            << text.left(200).toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("  0\nENDSEC\n  0\nEOF\n")));
        Drawing const drawing = Drawing::parse(text);
        EXPECT_EQ(QStringList({"HEADER", "BLOCKS", "ENTITIES"}), drawing.sections);
        EXPECT_EQ(c.texts, drawing.texts());
        // Header texts must be the first entities, since texts and entities share the index here.
        // They are stacked 0.3 apart whatever the unit, so the eighth stands at 2.1.
        for (size_t i = 0; i < size_t(c.texts.size()); ++i) {
            Entity const& entity = drawing.entities[i];
            EXPECT_EQ(1, entity.layer());
            EXPECT_EQ(QStringLiteral("0"), entity.value(10));
            EXPECT_NEAR(0.3 * double(i), entity.number(20), 1e-9);
            EXPECT_EQ(QStringLiteral("0.1"), entity.value(40));
            EXPECT_EQ(QStringLiteral("STANDARD"), entity.value(7));
        }
        EXPECT_EQ(1u, drawing.blocks.size());
        EXPECT_EQ(1u, drawing.inserts().size());
    }
}

TEST(DXFDocumentWriter, InsertsStandBesideEachOtherAndNameTheBlocksInOrder)
{
    DocumentPatPtr document = ExportFixture::document(
        {{34, QStringLiteral("XS")}, {36, QStringLiteral("S")}, {38, QStringLiteral("M")}, {40, QStringLiteral("L")}},
        38);
    addRectangle(*document, QStringLiteral("A"), 0.0, 10.0);
    addRectangle(*document, QStringLiteral("B"), 40.0, 20.0);
    addRectangle(*document, QStringLiteral("C"), 100.0, 5.0);
    // The first insert stands at 5 and each next one moves on by the previous width plus 1: 5 + 10
    // + 1 = 16, then 16 + 20 + 1 = 37. The pieces' own positions at 0, 40 and 100 play no part.
    double const base[] = {5.0, 16.0, 37.0};

    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        std::vector<Entity> inserts = Drawing::parse(written(dialect.write, *document, withFlags(kRules))).inserts();
        ASSERT_EQ(3u, inserts.size());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(QString::number(i + 1), inserts[size_t(i)].value(2));
            EXPECT_EQ(1, inserts[size_t(i)].layer());
            EXPECT_NEAR(base[i], inserts[size_t(i)].number(10), 1e-9);
            EXPECT_EQ(QStringLiteral("0"), inserts[size_t(i)].value(20));
        }
        inserts = Drawing::parse(written(dialect.write, *document, withFlags(kRules, DXFOptions::Inch))).inserts();
        // The whole position is converted, start and gap included: 16 cm comes out as about 6.3
        // inches.
        EXPECT_NEAR(16.0 / kInchInCm, inserts.at(1).number(10), 1e-5);

        Drawing const perSize = Drawing::parse(written(dialect.write, *document, withFlags(kPerSize)));
        ASSERT_EQ(12u, perSize.blocks.size());
        inserts = perSize.inserts();
        ASSERT_EQ(12u, inserts.size());
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(QString::number(i + 1), perSize.blocks[size_t(i)].name);
            EXPECT_EQ(QString::number(i + 1), inserts[size_t(i)].value(2));
        }
        // Each insert advances by the width of the base size.
        EXPECT_NEAR(5.0, inserts[3].number(10), 1e-9);
        // Blocks run piece by piece: 0 to 3 are the four sizes of A, 4 to 7 those of B. Insert 7
        // still stands at 16, so the sizes of a piece share one position.
        EXPECT_NEAR(16.0, inserts[4].number(10), 1e-9);
        EXPECT_NEAR(16.0, inserts[7].number(10), 1e-9);
    }
}

// Every block starts with the same groups, byte for byte: its layer, its number as name,
// the flag 64 and the origin.
TEST(DXFDocumentWriter, BlockHeadersByteForByte)
{
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("A"), 0.0, 10.0);
    addRectangle(*document, QStringLiteral("B"), 40.0, 20.0);
    for (Dialect const& dialect : kDialects) {
        for (int flags : {kRules, kPerSize}) {
            SCOPED_TRACE(std::string(dialect.name) + (flags == kRules ? " with rules" : " per size"));
            QString const text = written(dialect.write, *document, withFlags(flags));
            // Two pieces give two blocks with rules, or 2 * 3 = 6 with one block for each of the
            // three sizes.
            int const blocks = flags == kRules ? 2 : 6;
            int from = 0;
            for (int number = 1; number <= blocks; ++number) {
                QString const header = QStringLiteral("  0\nBLOCK\n  8\n1\n  2\n%1\n 70\n64\n 10\n0\n 20\n0\n").arg(number);
                int at = text.indexOf(header, from);
                ASSERT_GE(at, 0) << "block " << number;
                // Searching on from the end of the last match makes the test fail if the numbers
                // are out of order.
                from = at + header.size();
            }
            // Catches extra blocks whose header differs from the expected one. The section name
            // BLOCKS does not match, because the line break must follow the K.
            EXPECT_EQ(blocks, text.count(QStringLiteral("\nBLOCK\n")));
        }
    }
}

TEST(DXFDocumentWriter, WithoutGradingOneBlockPerPieceAndNoRuleFile)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    addPiece(*document, QStringLiteral("Back"), 20.0);
    QString const rules = folder.filePath(QStringLiteral("coat.rul"));
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        // No row has both Grading and GradeRuleTable, and a rule file needs both. The middle row
        // is graded and so gives 2 * 3 = 6 blocks, while GradeRuleTable alone behaves like no
        // flags and gives 2.
        for (int flags : {0, int(DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::Specials),
                          int(DXFOptions::GradeRuleTable)}) {
            SCOPED_TRACE(flags);
            Drawing const drawing = Drawing::parse(written(dialect.write, *document, withFlags(flags), rules));
            EXPECT_EQ(flags & DXFOptions::Grading ? 6u : 2u, drawing.blocks.size());
            EXPECT_EQ(drawing.blocks.size(), drawing.inserts().size());
            // These are the texts that hold the "# 1" rule references when a rule table is
            // written, so here there must be none.
            EXPECT_TRUE(drawing.blocks.front().texts(2).isEmpty());
            EXPECT_FALSE(QFile::exists(rules));
        }
    }
}

TEST(DXFDocumentWriter, EmptyDocumentHasEmptyBlocksAndOnlyTheHeaderTexts)
{
    DocumentPatPtr document = threeSizes();
    for (Dialect const& dialect : kDialects) {
        // Graded output without pieces must still be a finished drawing with its header texts, not
        // an empty or cut-off file.
        Drawing const drawing = Drawing::parse(written(dialect.write, *document, withFlags(kPerSize)));
        EXPECT_TRUE(drawing.complete);
        EXPECT_TRUE(drawing.blocks.empty());
        EXPECT_TRUE(drawing.inserts().empty());
        EXPECT_FALSE(drawing.texts().isEmpty());
    }
}

TEST(DXFDocumentWriter, RuleFileListsEveryRuleOfTheDrawingAndReplacesAnOlderFile)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Back"), 0.0, 10.0);
    char const* const firstLines[] = {"ASTM/D13 Proposal 1 VERSION:xx", "ASTM/D13 Proposal 1 Version: D 6963"};
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(kDialects[d].name);
        QString const path = folder.filePath(QStringLiteral("coat.spring.rul"));
        {
            QFile older(path);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write(QByteArray(20000, 'x'));
        }
        Drawing const drawing = Drawing::parse(written(kDialects[d].write, *document, withFlags(kRules), path));
        EXPECT_EQ(QStringList({"# 1", "# 2", "# 3", "# 4"}), drawing.blocks.at(0).texts(2));

        // Each corner of the rectangle has its own rule, with one x, y pair per size in the order
        // 36, 38, 40 and zeros for the base size 38. Metric offsets are in millimetres even though
        // the drawing unit is centimetres: a 0.2 cm step reads 2.0000. The dialects differ just in
        // the first line.
        QString const expected = QStringLiteral(
            "%1\nAUTHOR: Brannoch\nCREATION DATE: DATE\nCREATION TIME: TIME\nUNITS: METRIC\n"
            "GRADE RULE TABLE: coat.spring\nSAMPLE SIZE: 38\nNUMBER OF SIZES: 3\nSIZE LIST: 36 38 40\n\n"
            "RULE: DELTA 1\n   -2.0000,  -1.0000    0.0000,   0.0000    2.0000,   1.0000\n"
            "RULE: DELTA 2\n   -4.0000,  -1.0000    0.0000,   0.0000    4.0000,   1.0000\n"
            "RULE: DELTA 3\n   -4.0000,  -3.0000    0.0000,   0.0000    4.0000,   3.0000\n"
            "RULE: DELTA 4\n   -2.0000,  -3.0000    0.0000,   0.0000    2.0000,   3.0000\n"
            "END\n").arg(QLatin1String(firstLines[d]));
        EXPECT_EQ(expected.toStdString(), maskDates(readFile(path)).toStdString());
    }

    QString const english = folder.filePath(QStringLiteral("english.rul"));
    written(kDialects[0].write, *document, withFlags(kRules, DXFOptions::Inch), english);
    QString const text = readFile(english);
    EXPECT_TRUE(text.contains(QStringLiteral("UNITS: ENGLISH\n")));
    // 0.2 cm = 0.07875 inch: five decimals keep it to the micron.
    EXPECT_TRUE(text.contains(QStringLiteral("  -0.07875,"))) << text.toStdString();
}

TEST(DXFDocumentWriter, RuleFileThatCannotBeOpenedIsReportedAndTheDrawingStillWritten)
{
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Back"), 0.0, 10.0);
    QString const path = QStringLiteral("/nonexistent/folder/coat.rul");
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        // Without this the second dialect would also count the error left by the first.
        QorApplication::instance()->clearMessages();
        Drawing const drawing = Drawing::parse(written(dialect.write, *document, withFlags(kRules), path));
        EXPECT_TRUE(drawing.complete);
        ASSERT_EQ(1u, errors().size());
        QFile probe(path);
        // Opening the same path here gets the system's own wording for the failure, so the
        // expected text does not depend on platform or language. QFile does not create missing
        // folders, so the open fails here as it did in the exporter.
        probe.open(QIODevice::WriteOnly);
        EXPECT_EQ(probe.errorString(), errors()[0].text);
        EXPECT_TRUE(errors()[0].detail.isEmpty());
    }
}

TEST(DXFDocumentWriter, SpecialNamesMustBePresentAndUnique)
{
    struct Case
    {
        std::vector<std::pair<int, QString>> sizes;
        int flags;
        bool valid;
    } const cases[] = {
        {{{36, "S"}, {38, "M"}}, DXFOptions::Grading | DXFOptions::Specials, true},
        {{{36, " , "}, {38, "M"}}, DXFOptions::Grading | DXFOptions::Specials, false},
        {{{36, "M L"}, {38, "ML,"}}, DXFOptions::Grading | DXFOptions::Specials, false},
        {{{36, "M L"}, {38, "ML,"}}, DXFOptions::Grading | DXFOptions::Specials | DXFOptions::SizeNumbers, true},
        {{{36, "M L"}, {38, "ML,"}}, DXFOptions::Specials, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.sizes[0].second.toStdString() << " "
                                         << c.sizes[1].second.toStdString());
        DocumentPatPtr document = ExportFixture::document(c.sizes, 38);
        EXPECT_EQ(c.valid, DXFAAMAExporter().specialTextsAreValid(*document, withFlags(c.flags)));
        EXPECT_EQ(c.valid, DXFASTMExporter().specialTextsAreValid(*document, withFlags(c.flags)));
    }
}

TEST(DXFDocumentWriter, AstmLayerNumbers)
{
    // Pairs of layer and expected result: 1, 8, 11 and 14 move to 84 to 87, while 2 and the
    // already moved 84 stay as they are.
    std::pair<int, int> const layers[] = {{1, 84}, {8, 85}, {11, 86}, {14, 87}, {2, 2}, {84, 84}};
    for (auto const& layer : layers)
        EXPECT_EQ(layer.second, getValid(layer.first)) << layer.first;
    // Holds for 8, 11 and 14 and for the numbers they map to. Layer 1 and its counterpart 84 are
    // mapped too but give false below.
    for (int layer : {8, 11, 14, 85, 86, 87})
        EXPECT_TRUE(exportNM(layer)) << layer;
    for (int layer : {1, 2, 84, 13})
        EXPECT_FALSE(exportNM(layer)) << layer;
}

TEST(DXFDocumentWriter, DrawingAndRuleFileReadBackThroughThePlatformReaders)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    PiecePatPtr front = addPiece(*document, QStringLiteral("Front"), 0.0);
    addPiece(*document, QStringLiteral("Back"), 20.0);
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        QString const rules = folder.filePath(QStringLiteral("coat.rul"));
        QByteArray const drawing = written(dialect.write, *document, withFlags(kRules), rules).toLatin1();

        Collector collector;
        QBuffer buffer;
        // The data must be set before the buffer is opened, because QBuffer ignores setData on an
        // open device.
        buffer.setData(drawing);
        buffer.open(QIODevice::ReadOnly);
        Import::DXFParser(collector).parse(buffer);
        std::set<int> used;
        int blocks = 0;
        for (Section const& section : collector.sections())
            for (QorSystem::Block const& block : section.blocks) {
                ++blocks;
                for (QorSystem::Text const& text : block.texts)
                    if (QString::fromStdString(text.value).startsWith(QStringLiteral("# ")))
                        used.insert(QString::fromStdString(text.value).mid(2).toInt());
            }
        EXPECT_EQ(2, blocks);

        RuleTable table;
        QFile file(rules);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        ASSERT_TRUE(table.read(file.readAll(), 1.0, &error)) << error.toStdString();
        EXPECT_EQ((std::vector<std::string>{"36", "38", "40"}), table.getSizeList());
        EXPECT_EQ("38", table.baseSizeName());
        EXPECT_EQ(RuleTable::Metric, table.units());
        // An empty set would let the loop below pass without checking anything. Equal counts,
        // together with each used number being found, mean the table has no missing and no surplus
        // rules.
        ASSERT_FALSE(used.empty());
        EXPECT_EQ(used.size(), table.rules().size());
        for (int number : used)
            EXPECT_TRUE(table.hasRule(number)) << number;
        // The first rule is the first contour point's: its offsets come back in centimetres.
        std::vector<GeoPoint2D> const first = table.deltas(1);
        // One offset per size, base size included; the size is asserted first because the loop
        // indexes up to 2.
        ASSERT_EQ(3u, first.size());
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(deltaOf(0, 0, s, 1), first[size_t(s)]) << s;
    }
}
