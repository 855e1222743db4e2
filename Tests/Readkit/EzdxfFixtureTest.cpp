// Drawings written by ezdxf, an independent DXF library, read by our reader: what ezdxf
// reads back from them is what our base processor must collect.
#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/DXFParser.h>
#include <QorImpExp/ImpExpMaths.h>

#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

// Collects through the base and counts what the base does not keep.
class Collector : public AbstractDXFProcessor
{
public:
    // An entry appears with the block's first ATTDEF; a block that has none is read back as 0
    // through operator[].
    std::map<std::string, int> attdefs; // per block name
    int inserts = 0;
    int linesOutsideBlocks = 0;

    // Succeeds without building anything: the test reads the collected sections, not a document.
    bool buildDocument(Document*) override { return true; }
    void onBeginBlock(ParseState const& state) override
    {
        // onNewATTDEF ignores its own state, so the block it counts for has to be remembered here.
        // Nothing clears the name when the block ends.
        m_block = state.name;
        AbstractDXFProcessor::onBeginBlock(state);
    }
    void onNewATTDEF(ParseState const&) override { ++attdefs[m_block]; }
    void onNewInsert(ParseState const&) override { ++inserts; }
    void onNewLine(ParseState const& state) override
    {
        // An unset m_lines is taken to mean that no block is open to receive the line. It is read
        // before the base handler runs, so the count rests on the state in which the line arrived.
        linesOutsideBlocks += m_lines ? 0 : 1;
        AbstractDXFProcessor::onNewLine(state);
    }

private:
    std::string m_block;
};

// Fixes the constructor argument, so that a temporary Maths() is enough for each call of
// extractVariable.
struct Maths : ImpExpMaths
{
    Maths() : ImpExpMaths(ImpExpDxf) {}
};

// The JSON holds layer names, the collected entities hold numbers. "1" becomes 1; a name that is
// no whole number, such as "CUT", becomes 0, and the reader is expected to give 0 for it too.
int layerNumber(QJsonValue const& name)
{
    bool ok = false;
    int number = name.toString().toInt(&ok);
    return ok ? number : 0;
}

// Keeps the order and the duplicates, so that comparing two such vectors checks both.
std::vector<std::string> texts(QJsonArray const& values)
{
    std::vector<std::string> result;
    for (QJsonValue const& value : values)
        result.push_back(value.toString().toStdString());
    return result;
}

// Takes the value alone: where a text stands and its other properties are not compared.
std::vector<std::string> texts(std::list<Text> const& list)
{
    std::vector<std::string> result;
    for (Text const& text : list)
        result.push_back(text.value);
    return result;
}

// Walks the expected and the collected entities in step, so their order has to agree as well. A
// failed ASSERT leaves this function only; the caller still goes on to its ATTDEF check.
void compareBlock(Block const& block, QJsonObject const& expected)
{
    QJsonArray polylines = expected.value(QStringLiteral("polylines")).toArray();
    // The iterator advances once for each expected polyline, so unequal counts must stop here or
    // it would run past the end.
    ASSERT_EQ(std::size_t(polylines.size()), block.polylines.size());
    auto polyline = block.polylines.begin();
    for (QJsonValue const& value : polylines) {
        QJsonObject wanted = value.toObject();
        EXPECT_EQ(layerNumber(wanted.value(QStringLiteral("layer"))), polyline->layer);
        EXPECT_EQ(wanted.value(QStringLiteral("vertices")).toInt(), int(polyline->vertices.size()));
        // Bit 0 of the flags marks a closed polyline. The others are masked out: 129, which is 128
        // + 1, still counts as closed.
        EXPECT_EQ(wanted.value(QStringLiteral("closed")).toBool(), (polyline->flags & 1) == 1);
        QJsonArray first = wanted.value(QStringLiteral("first")).toArray();
        // Position is checked at the first vertex only; the later ones are covered by the count
        // above.
        EXPECT_DOUBLE_EQ(first.at(0).toDouble(), polyline->vertices.front().x);
        EXPECT_DOUBLE_EQ(first.at(1).toDouble(), polyline->vertices.front().y);
        ++polyline;
    }
    EXPECT_EQ(expected.value(QStringLiteral("lines")).toInt(), int(block.lines.size()));
    QJsonArray points = expected.value(QStringLiteral("points")).toArray();
    ASSERT_EQ(std::size_t(points.size()), block.points.size());
    auto point = block.points.begin();
    for (QJsonValue const& value : points) {
        QJsonObject wanted = value.toObject();
        EXPECT_EQ(layerNumber(wanted.value(QStringLiteral("layer"))), point->layer);
        QJsonValue angle = wanted.value(QStringLiteral("angle"));
        // A point without an angle has null in the JSON and must carry 720 here, a value outside
        // one full turn and so distinct from an angle of 0.
        EXPECT_EQ(angle.isNull() ? 720.0 : angle.toDouble(), point->notchAngle);
        ++point;
    }
    EXPECT_EQ(texts(expected.value(QStringLiteral("texts")).toArray()), texts(block.texts));
    EXPECT_EQ(expected.value(QStringLiteral("arcs")).toInt(), int(block.arcs.size()));
}

} // namespace

// The script writes each drawing beside a JSON file of the same base name. Each drawing is parsed
// into a Collector of its own, then compared in turn by blocks, by entities outside blocks and by
// variables.
TEST(EzdxfDrawings, ReadAsEzdxfReadsThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString script = Testing::sourceDir() + QStringLiteral("/Tests/Readkit/data/write_ezdxf_fixtures.py");
    if (!Testing::systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    Testing::ToolRun const python = Testing::runPython(script, {folder.path()});
    ASSERT_TRUE(python.ran) << python.err.toStdString();

    for (char const* name : {"r12", "r2000"}) {
        SCOPED_TRACE(name);
        QFile json(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".json")));
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        QJsonObject expected = QJsonDocument::fromJson(json.readAll()).object();
        QFile drawing(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".dxf")));
        ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
        Collector collector;
        // The parser is a temporary; what it read stays in the collector.
        DXFParser(collector).parse(drawing);

        std::map<std::string, Block const*> blocks;
        // The map points at the blocks instead of copying them, so the collected lists must stay
        // untouched until the comparison is done. Of two blocks with one name the later is kept.
        for (Section const& section : collector.sections())
            for (Block const& block : section.blocks)
                blocks[block.name] = &block;
        QJsonObject expectedBlocks = expected.value(QStringLiteral("blocks")).toObject();
        ASSERT_FALSE(expectedBlocks.isEmpty());
        for (QString const& blockName : expectedBlocks.keys()) {
            SCOPED_TRACE(blockName.toStdString());
            // Needed before the lookup below: operator[] would insert a null pointer for an
            // unknown name, and that would be dereferenced.
            ASSERT_TRUE(blocks.count(blockName.toStdString()));
            QJsonObject wanted = expectedBlocks.value(blockName).toObject();
            compareBlock(*blocks[blockName.toStdString()], wanted);
            EXPECT_EQ(wanted.value(QStringLiteral("attdefs")).toInt(), collector.attdefs[blockName.toStdString()]);
        }

        QJsonObject entities = expected.value(QStringLiteral("entities")).toObject();
        std::list<Text> outside;
        // Texts are joined in section order, which the expected list must follow.
        for (Section const& section : collector.sections())
            outside.insert(outside.end(), section.texts.begin(), section.texts.end());
        EXPECT_EQ(texts(entities.value(QStringLiteral("texts")).toArray()), texts(outside));
        EXPECT_EQ(entities.value(QStringLiteral("inserts")).toInt(), collector.inserts);
        EXPECT_EQ(entities.value(QStringLiteral("lines")).toInt(), collector.linesOutsideBlocks);

        std::list<Section> sections = collector.sections();
        std::string value;
        EXPECT_TRUE(Maths().extractVariable("$ACADVER", sections, value));
        EXPECT_EQ(expected.value(QStringLiteral("acadver")).toString().toStdString(), value);
        // value still holds the version from the call above, so finding "M" shows that this call
        // wrote it. "M" is fixed here, not taken from the JSON: the script must give both drawings
        // that sample size.
        EXPECT_TRUE(Maths().extractVariable("SAMPLE SIZE", sections, value));
        EXPECT_EQ("M", value);
    }
}
