/*
 * Hand-built DXF texts go through DXFParser, either directly or by way of DXFImporter, into a
 * processor that logs the callbacks it gets and passes them on to its base class. The tests then
 * read two results of the same run: the log, with a copy of the parse state at each callback, and
 * the sections the base class collected. Malformed input is checked by the thrown error's message
 * and line, or for the importer by its return value, error string and message box. One sample
 * drawing serves most tests, so a change to it shifts the expected callbacks, counts and entity
 * numbers in several of them.
 */
#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/DXFParseError.h>
#include <QorImpExp/DXFParser.h>
#include <QorImpExp/ImpExpMaths.h>

#include <QorCore/MessageBoxCloser.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

// Records every callback as "callback name-or-layer", and collects through the base.
class Recorder : public AbstractDXFProcessor
{
public:
    std::vector<std::string> calls;
    // Copies, because the tests look at the states after parsing has ended. An index here matches
    // the same index in calls as long as no init or build has been logged, since those two add a
    // call without a state; state() relies on that, so use it after a direct parse() and not after
    // an import.
    std::vector<ParseState> states;
    // What initProcessing answers; a test sets it to false before the import to act out a
    // processor that declines the file.
    bool initResult = true;

    bool initProcessing(QIODevice&, QString const&) override
    {
        calls.push_back("init");
        return initResult;
    }
    // The document is never touched, which lets the importer tests pass a null one.
    bool buildDocument(Document*) override
    {
        calls.push_back("build");
        return true;
    }

// The entry takes the state's name if there is one and its layer name otherwise, so "onBeginBlock
// FRONT" shows a name but "onNewPoint 4" a layer. With both empty the entry ends in a space, as in
// "onEndPolyline ". The base class call has to stay: without it sections() would have nothing for
// the tests to check.
#define RECORD(callback)                                                                                     \
    void callback(ParseState const& state) override                                                          \
    {                                                                                                        \
        calls.push_back(std::string(#callback) + " " + (state.name.empty() ? state.layerName : state.name)); \
        states.push_back(state);                                                                             \
        AbstractDXFProcessor::callback(state);                                                               \
    }
    RECORD(onNewATTDEF)
    RECORD(onNewVertex)
    RECORD(onNewPoint)
    RECORD(onNewText)
    RECORD(onNewLine)
    RECORD(onNewCircle)
    RECORD(onNewArc)
    RECORD(onNewEntity)
    RECORD(onBeginPolyline)
    RECORD(onEndPolyline)
    RECORD(onBeginBlock)
    RECORD(onEndBlock)
    RECORD(onNewInsert)
    RECORD(onBeginSection)
    RECORD(onEndSection)
#undef RECORD

    ParseState const& state(std::string const& call) const
    {
        // The first match wins. "onNewVertex 14" is logged twice for the sample, and the state
        // returned is that of the vertex at (1, 1).
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call)
                return states[i];
        // Static, so that the returned reference stays valid. ADD_FAILURE marks the test as failed
        // without ending it, and the caller goes on with a default state.
        static ParseState none;
        ADD_FAILURE() << "no call " << call;
        return none;
    }
};

struct Maths : ImpExpMaths
{
    Maths() : ImpExpMaths(ImpExpDxf) {}
};

// A DXF text of group pairs, the codes right-aligned as writers do.
QByteArray dxf(std::initializer_list<std::pair<int, char const*>> groups)
{
    QByteArray text;
    for (auto const& group : groups)
        text += QByteArray::number(group.first).rightJustified(3, ' ') + '\n' + group.second + '\n';
    return text;
}

// The sample holds the cases the tests count on: the layer " 14 " with blanks around it, the layer
// "Boundary" that is no number, a SPLINE whose coordinate is text, a section with odd content and
// a group behind EOF. None of these may raise an error. The two LINEs stand on either side of the
// LWPOLYLINE so that numbering across entity kinds can be checked.
QByteArray drawing()
{
    return dxf({
        {999, "written by hand"},
        {0, "SECTION"}, {2, "HEADER"},
        {9, "$ACADVER"}, {1, "AC1009"},
        {9, "$EXTMIN"}, {10, "0.0"}, {20, "0.0"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "TABLES"},
        {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "1"}, {70, "0"}, {0, "ENDTAB"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {8, "0"}, {2, "FRONT"}, {70, "0"}, {10, "0.0"}, {20, "0.0"},
        {999, "the outline"},
        {0, "POLYLINE"}, {8, "1"}, {66, "1"}, {70, "1"},
        {0, "VERTEX"}, {8, "1"}, {10, "0.0"}, {20, "0.0"},
        {0, "VERTEX"}, {8, "1"}, {10, "10.0"}, {20, "0.0"}, {42, "0.5"},
        {0, "VERTEX"}, {8, "1"}, {10, "10.0"}, {20, "5.0"},
        {0, "SEQEND"}, {8, "1"},
        {0, "POINT"}, {8, "4"}, {10, "10.0"}, {20, "0.0"}, {30, "0.6"}, {39, "0.2"}, {50, "45"},
        {0, "POINT"}, {8, "2"}, {10, "0.0"}, {20, "0.0"},
        {0, "LINE"}, {8, "7"}, {10, "1.0"}, {20, "1.0"}, {11, "9.0"}, {21, "1.0"},
        {0, "TEXT"}, {8, "1"}, {10, "1.0"}, {20, "2.0"}, {40, "0.3"}, {50, "90"}, {1, "SIZE: M"}, {7, "STANDARD"},
        {0, "LWPOLYLINE"}, {8, " 14 "}, {90, "2"}, {70, "0"}, {10, "1.0"}, {20, "1.0"}, {42, "0.25"},
        {10, "2.0"}, {20, "2.0"},
        {0, "ARC"}, {8, "8"}, {10, "5.0"}, {20, "5.0"}, {40, "2.0"}, {50, "0.0"}, {51, "90.0"},
        {0, "CIRCLE"}, {8, "Boundary"}, {10, "3.0"}, {20, "3.0"}, {40, "1.0"},
        {0, "ATTDEF"}, {8, "1"}, {10, "1.0"}, {20, "1.0"}, {11, "2.0"}, {21, "2.0"}, {40, "0.1"}, {1, "Link:81"},
        {2, "LINK"},
        {0, "SPLINE"}, {8, "1"}, {10, "garbage is not read"},
        {0, "LINE"}, {8, "1"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "0.0"}, {1001, "TIIP"}, {1000, "1,2"},
        {0, "ENDBLK"}, {8, "0"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "TEXT"}, {8, "1"}, {1, "SAMPLE SIZE: M"},
        {0, "TEXT"}, {8, "1"}, {1, "Grade Rule Table: coat.spring"},
        {0, "INSERT"}, {8, "1"}, {2, "FRONT"}, {10, "5.0"}, {20, "0.0"},
        {0, "TEXT"}, {8, "1"}, {1, "plain text"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {0, "WHATEVER"}, {90, "x"},
        {0, "ENDSEC"},
        {0, "EOF"},
        {0, "ignored behind EOF"},
    });
}

void parse(QByteArray const& text, AbstractDXFProcessor& processor, qint64 maxFileSize = 256 * 1024 * 1024)
{
    QBuffer buffer;
    // The data must be set before the buffer is opened, as QBuffer ignores setData while open. A
    // DXFParseError passes through to the caller.
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    DXFParser(processor).parse(buffer, maxFileSize);
}

Section const& section(AbstractDXFProcessor const& processor, std::string const& name)
{
    for (Section const& s : processor.sections())
        if (s.name == name)
            return s;
    // Stands in for a missing section so that a reference can be returned; the failure is already
    // recorded by then.
    static Section none;
    ADD_FAILURE() << "no section " << name;
    return none;
}

} // namespace

TEST(DXFReader, CallbacksComeInFileOrder)
{
    Recorder recorder;
    parse(drawing(), recorder);
    // What stands inside HEADER, TABLES and THUMBNAILIMAGE brings no callbacks of its own. The
    // LWPOLYLINE arrives as a begin, its vertices and an end, just like a POLYLINE with SEQEND,
    // and the CIRCLE is reported as a circle and then as an arc. The end of the block reads
    // "onEndBlock 0" because ENDBLK carries a layer and no name.
    std::vector<std::string> expected = {
        "onBeginSection HEADER", "onEndSection HEADER", "onBeginSection TABLES", "onEndSection TABLES",
        "onBeginSection BLOCKS", "onBeginBlock FRONT", "onBeginPolyline 1", "onNewVertex 1", "onNewVertex 1",
        "onNewVertex 1", "onEndPolyline 1", "onNewPoint 4", "onNewPoint 2", "onNewLine 7", "onNewText 1",
        "onBeginPolyline 14", "onNewVertex 14", "onNewVertex 14", "onEndPolyline 14", "onNewArc 8",
        "onNewCircle Boundary", "onNewArc Boundary", "onNewATTDEF LINK", "onNewEntity SPLINE", "onNewLine 1",
        "onEndBlock 0", "onEndSection BLOCKS", "onBeginSection ENTITIES", "onNewText 1", "onNewText 1",
        "onNewInsert FRONT", "onNewText 1", "onEndSection ENTITIES", "onBeginSection THUMBNAILIMAGE",
        "onEndSection THUMBNAILIMAGE"};
    EXPECT_EQ(expected, recorder.calls);

    ParseState const& point = recorder.state("onNewPoint 4");
    EXPECT_EQ(4, point.layer);
    EXPECT_EQ(0.6, point.pointZ);
    EXPECT_EQ(0.2, point.pointWidth);
    EXPECT_EQ(45.0, point.pointAngle);
    // A POINT without group code 50 gets 720, which lies beyond a full turn and so differs from a
    // given angle of 0. This point follows one with an angle of 45, so the check also shows that
    // the earlier value is not carried over.
    EXPECT_EQ(720.0, recorder.state("onNewPoint 2").pointAngle);
    ParseState const& arc = recorder.state("onNewArc 8");
    EXPECT_EQ(2.0, arc.radius);
    EXPECT_EQ(90.0, arc.endAngle);
    ParseState const& attribute = recorder.state("onNewATTDEF LINK");
    EXPECT_EQ("Link:81", attribute.text);
    EXPECT_EQ(2.0, attribute.x2);
    EXPECT_EQ(2.0, attribute.y2);
    // The string of group code 1000, which follows the application name in group code 1001.
    EXPECT_EQ("1,2", recorder.state("onNewLine 1").code);
    EXPECT_EQ(1, recorder.state("onBeginPolyline 1").flags);
    EXPECT_EQ(14, recorder.state("onBeginPolyline 14").layer);
    EXPECT_EQ(5.0, recorder.state("onNewInsert FRONT").x);
}

TEST(DXFReader, BaseCollectsBlocksSectionTextsAndHeaders)
{
    Recorder recorder;
    parse(drawing(), recorder);
    ASSERT_EQ(5u, recorder.sections().size());

    Section const& blocks = section(recorder, "BLOCKS");
    ASSERT_EQ(1u, blocks.blocks.size());
    Block const& block = blocks.blocks.front();
    EXPECT_EQ("FRONT", block.name);
    // The POLYLINE and the LWPOLYLINE end up in the same list, in file order.
    ASSERT_EQ(2u, block.polylines.size());
    Polyline const& outline = block.polylines.front();
    EXPECT_EQ(1, outline.layer);
    EXPECT_EQ(1, outline.flags);
    std::vector<std::pair<double, double>> vertices;
    for (Point const& vertex : outline.vertices)
        vertices.push_back(std::make_pair(vertex.x, vertex.y));
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 5}}), vertices);
    Polyline const& light = block.polylines.back();
    EXPECT_EQ(14, light.layer);
    EXPECT_EQ(0, light.flags);
    ASSERT_EQ(2u, light.vertices.size());
    EXPECT_EQ(2.0, light.vertices.back().y);
    // The bulge, group code 42, is checked on the recorded state of the first of the two vertices,
    // the one that has it.
    EXPECT_EQ(0.25, recorder.state("onNewVertex 14").vertexExtra);

    ASSERT_EQ(2u, block.points.size());
    // The values pass through the parse state under other names: group code 30 is pointZ there and
    // attr1 here, 50 is pointAngle and then notchAngle, 39 is pointWidth and then attr3.
    EXPECT_EQ(0.6, block.points.front().attr1);
    EXPECT_EQ(45.0, block.points.front().notchAngle);
    EXPECT_EQ(0.2, block.points.front().attr3);
    ASSERT_EQ(2u, block.lines.size());
    EXPECT_EQ(9.0, block.lines.front().end.x);
    ASSERT_EQ(1u, block.texts.size());
    EXPECT_EQ("SIZE: M", block.texts.front().value);
    EXPECT_EQ(0.3, block.texts.front().height);
    EXPECT_EQ(90.0, block.texts.front().rotation);
    EXPECT_EQ("STANDARD", block.texts.front().style);
    // One ARC and one CIRCLE, the latter kept as an arc from 0 to 360 degrees.
    ASSERT_EQ(2u, block.arcs.size());
    EXPECT_EQ(90.0, block.arcs.front().endAngle);
    EXPECT_EQ(0.0, block.arcs.back().startAngle); // the circle
    EXPECT_EQ(360.0, block.arcs.back().endAngle);
    EXPECT_EQ(1.0, block.arcs.back().radius);

    Section const& entities = section(recorder, "ENTITIES");
    // The INSERT among these texts refers to FRONT but adds no block to this section.
    EXPECT_EQ(3u, entities.texts.size());
    EXPECT_TRUE(entities.blocks.empty());

    Maths maths;
    std::list<Section> sections = recorder.sections();
    std::string value;
    // A header variable is found with or without its dollar sign, and a section text of the form
    // "name: value" is found whatever the case of its name.
    EXPECT_TRUE(maths.extractVariable("ACADVER", sections, value));
    EXPECT_EQ("AC1009", value);
    EXPECT_TRUE(maths.extractVariable("$EXTMIN", sections, value));
    EXPECT_EQ("0.0", value);
    EXPECT_TRUE(maths.extractVariable("GRADE RULE TABLE", sections, value));
    EXPECT_EQ("coat.spring", value);
    EXPECT_TRUE(maths.extractVariable("Sample Size", sections, value));
    EXPECT_EQ("M", value);
    // SIZE is also the end of "SAMPLE SIZE", so this fails too if a part of a name is taken for
    // the whole.
    EXPECT_FALSE(maths.extractVariable("SIZE", sections, value)) << "a text inside a block is no header";
    // A failed search empties the value; it still held "M" from the search before.
    EXPECT_EQ("", value);
}

TEST(DXFReader, EntitiesAreNumberedInFileOrderAndLayersByName)
{
    Recorder recorder;
    parse(drawing(), recorder);
    // Each entity takes the next number; a light-weight polyline's vertices carry the polyline's.
    int previous = 0;
    for (ParseState const& state : recorder.states) {
        if (state.number == 0)
            continue; // sections, blocks and ends are not numbered
        // Equal numbers are allowed here because a light-weight polyline and its vertices share
        // one.
        EXPECT_LE(previous, state.number);
        previous = state.number;
    }
    EXPECT_LT(recorder.state("onNewPoint 4").number, recorder.state("onNewPoint 2").number);
    // In the file the order is POLYLINE, LINE, LWPOLYLINE, LINE. Taking the numbers alternately
    // from the two lists shows that both kinds draw on one count, which is what keeps their order
    // in the file known once they are stored apart.
    Block const& block = section(recorder, "BLOCKS").blocks.front();
    // Lines and polylines of any layer take distinct numbers that rise in file order.
    std::vector<int> numbers = {block.polylines.front().number, block.lines.front().number,
                                block.polylines.back().number, block.lines.back().number};
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_LT(numbers[i - 1], numbers[i]);
    // A layer name that is not a number gives layer 0, so the name is needed to tell it from a
    // real layer 0.
    EXPECT_EQ(0, recorder.state("onNewCircle Boundary").layer);
    EXPECT_EQ("Boundary", recorder.state("onNewCircle Boundary").layerName);
}

TEST(DXFReader, CrLfReadsAsLf)
{
    Recorder lf;
    parse(drawing(), lf);
    Recorder crlf;
    QByteArray text = drawing();
    parse(text.replace("\n", "\r\n"), crlf);
    EXPECT_EQ(lf.calls, crlf.calls);
    EXPECT_EQ("SIZE: M", section(crlf, "BLOCKS").blocks.front().texts.front().value);
    // A CR LF pair counts as one line end, or the line numbers in error messages would differ
    // between the two forms.
    EXPECT_EQ(lf.states.back().line, crlf.states.back().line);
}

TEST(DXFReader, ToleratedDepartures)
{
    // A byte order mark, comments before the first section, no EOF, a polyline without
    // SEQEND and a BLOCK without ENDBLK.
    QByteArray text = "\xEF\xBB\xBF" + dxf({{999, "comment"}, {0, "SECTION"}, {2, "BLOCKS"},
                                                {0, "BLOCK"}, {2, "A"}, {0, "POLYLINE"}, {8, "1"},
                                                {0, "VERTEX"}, {10, "1"}, {20, "2"}, {0, "LINE"}, {8, "5"},
                                                {0, "ENDSEC"}});
    Recorder recorder;
    parse(text, recorder);
    // The LINE closes the open polyline before it is reported itself, and ENDSEC closes the open
    // block before the section. The vertex has no group code 8 and does not take over the
    // polyline's layer, hence the entry that ends in a space.
    std::vector<std::string> expected = {"onBeginSection BLOCKS", "onBeginBlock A", "onBeginPolyline 1",
                                         "onNewVertex ", "onEndPolyline ", "onNewLine 5", "onEndBlock ",
                                         "onEndSection BLOCKS"};
    EXPECT_EQ(expected, recorder.calls);
    EXPECT_EQ(1u, section(recorder, "BLOCKS").blocks.front().polylines.front().vertices.size());
}

TEST(DXFReader, MalformedFilesSayWhatAndWhere)
{
    struct Case
    {
        char const* name;
        QByteArray text;
        // The beginning of the expected message; anything may follow it.
        char const* message;
        // Counted from 1; 0 is for errors about the file as a whole.
        int line;
    };
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The bytes add up as 4 + 8 + 4 + 10 = 26.
    QByteArray binary("  0\nSECTION\n  2\nENT\0ITIES\n", 26);
    Case const cases[] = {
        {"empty file", "", "the file is empty", 0},
        {"cut inside a section", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nFRONT\n",
         "the file ends inside the section BLOCKS begun at line 1; ENDSEC expected after line 8", 8},
        {"cut after a group code", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n",
         "the file ends where the value of group code 10 belongs, at line 8", 8},
        {"text for a group code", "0\nSECTION\n2\nENTITIES\nLINE\n0\n", "group code expected at line 5, found \"LINE\"",
         5},
        {"odd group code", "0\nSECTION\n2\nENTITIES\n5000\nx\n", "unknown group code 5000 at line 5", 5},
        {"text where a number belongs", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n1\n10\n1,5\n",
         "number expected for group code 10 at line 10, found \"1,5\"", 10},
        {"fraction for an integer", "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n1.5\n",
         "integer expected for group code 70 at line 8", 8},
        {"binary data", binary, "binary data at line 4", 4},
        {"binary DXF", QByteArray("AutoCAD Binary DXF\r\n\x1a\0\x00\x01", 24), "binary DXF files cannot be read", 0},
        {"section in a section", "0\nSECTION\n2\nBLOCKS\n0\nSECTION\n2\nENTITIES\n",
         "ENDSEC of the section BLOCKS expected at line 6, found SECTION", 6},
        {"EOF in a section", "0\nSECTION\n2\nENTITIES\n0\nEOF\n",
         "ENDSEC of the section ENTITIES expected at line 6, found EOF", 6},
        {"entity outside sections", "0\nLINE\n", "SECTION expected at line 2, found LINE", 2},
        {"section without a name", "0\nSECTION\n8\n1\n", "section name (group code 2) expected at line 4", 4},
        {"endless line", "0\nSECTION\n2\n" + QByteArray(70000, 'A') + "\n", "line 4 is longer than 65536 characters",
         4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so nothing collected before one error reaches the next
        // case.
        Recorder recorder;
        try {
            parse(c.text, recorder);
            // Reached when parse() returns normally. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (DXFParseError const& error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromLatin1(c.message))) << error.what();
            EXPECT_EQ(c.line, error.line());
        }
    }
}

TEST(DXFReader, RefusesFilesAboveTheLimit)
{
    QByteArray text = dxf({{0, "SECTION"}, {2, "ENTITIES"}});
    // Grows the text to just over 1.5 MiB, between the limit of 1 MiB that must refuse it and the
    // one of 2 MiB that must accept it.
    while (text.size() < 3 * 1024 * 1024 / 2)
        text += dxf({{0, "POINT"}, {8, "1"}, {10, "1.0"}, {20, "2.0"}});
    text += dxf({{0, "ENDSEC"}, {0, "EOF"}});
    Recorder recorder;
    EXPECT_THROW(parse(text, recorder, 1024 * 1024), DXFParseError);
    // The size is checked before the first callback, so a refused file leaves the processor
    // untouched and the same recorder can be used again below.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_NO_THROW(parse(text, recorder, 2 * 1024 * 1024));
}

TEST(DXFImporter, DrivesTheProcessorAndStopsOnBadInput)
{
    {
        // The test keeps its own share of the recorder to read the log after the import.
        boost::shared_ptr<Recorder> recorder(new Recorder);
        DXFImporter importer(recorder);
        QBuffer buffer;
        buffer.setData(drawing());
        buffer.open(QIODevice::ReadOnly);
        EXPECT_TRUE(importer.importFile(buffer, QStringLiteral("front.dxf"), nullptr));
        EXPECT_EQ("init", recorder->calls.front());
        EXPECT_EQ("build", recorder->calls.back());
        EXPECT_EQ(1, std::count(recorder->calls.begin(), recorder->calls.end(), "build"));
        EXPECT_FALSE(importer.importFile(buffer, QStringLiteral("front.dxf"), nullptr)) << "one file per importer";
    }
    {
        boost::shared_ptr<Recorder> recorder(new Recorder);
        recorder->initResult = false;
        DXFImporter importer(recorder);
        QBuffer buffer;
        buffer.setData(drawing());
        buffer.open(QIODevice::ReadOnly);
        EXPECT_FALSE(importer.importFile(buffer, QStringLiteral("front.dxf"), nullptr));
        // A processor that declines in initProcessing sees neither parser callbacks nor
        // buildDocument.
        EXPECT_EQ(std::vector<std::string>{"init"}, recorder->calls);
    }
    {
        boost::shared_ptr<Recorder> recorder(new Recorder);
        DXFImporter importer(recorder);
        QBuffer buffer;
        // The first 400 bytes end inside the BLOCKS section, in the outline's third vertex, so the
        // import fails after parsing has begun and buildDocument must not follow.
        buffer.setData(drawing().left(400));
        buffer.open(QIODevice::ReadOnly);
        MessageBoxCloser& closer = *MessageBoxCloser::instance();
        EXPECT_FALSE(importer.importFile(buffer, QStringLiteral("/tmp/front.dxf"), nullptr));
        EXPECT_EQ(0, std::count(recorder->calls.begin(), recorder->calls.end(), "build"));
        // An assertion that ends the test, since front() below needs a box to be there. The count
        // of one also requires that the shared closer holds no box from before.
        ASSERT_EQ(1u, closer.boxes().size());
        EXPECT_TRUE(closer.boxes().front().title.isEmpty());
        // The box names the file without its folder, though the import was given the whole path.
        EXPECT_TRUE(closer.boxes().front().text.startsWith(QStringLiteral("Could not import \"front.dxf\": ")));
        EXPECT_TRUE(closer.boxes().front().text.endsWith(QStringLiteral(".\n")));
        EXPECT_TRUE(importer.errorString().contains(QStringLiteral("at line")));
    }
}
