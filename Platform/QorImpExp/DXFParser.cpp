/*
 * Turns the group pairs of a DXF file into calls on an AbstractDXFProcessor. Reading::run passes
 * each pair to a handler chosen by the current mode; in the BLOCKS and ENTITIES sections the
 * groups gather in m_state until the next code 0 arrives, and only then is the finished record
 * delivered. A callback therefore sees a whole entity, while the reader already stands at the next
 * one. Light-weight polylines differ: their vertices go out while their record is still being
 * read. Blocks and polylines that the file leaves open are closed before their section ends.
 */
#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/DXFGroupReader.h>
#include <QorImpExp/DXFParser.h>

#include <QorGeo/GeoConstants.h>

#include <QCoreApplication>

#include <charconv>
#include <cmath>

#include <string_view>

namespace QorSystem {
namespace Import {

namespace {

QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::Import::DXFParser", text);
}

QString latin1(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), int(text.size()));
}

void assign(std::string& target, std::string_view text)
{
    // Copying into the existing string reuses its room where that suffices, which saves an
    // allocation for many groups.
    target.assign(text.data(), text.size());
}

// Strips blanks and tabs without copying: the result points into text and must not outlive it.
// Text made of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string_view();
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The entity kinds the reader knows; the others reach onNewEntity.
enum class Kind { None, Block, EndBlock, Polyline, Vertex, SeqEnd, LwPolyline, Point, Line, Text, Arc, Circle,
                  Insert, AttDef, Other };

// Names are matched exactly, case included: "Line" gives Kind::Other, which still reaches the
// processor through onNewEntity.
Kind kindOf(std::string_view type)
{
    static const std::pair<std::string_view, Kind> kinds[] = {
        {"VERTEX", Kind::Vertex}, {"POINT", Kind::Point},     {"LINE", Kind::Line},
        {"TEXT", Kind::Text},     {"POLYLINE", Kind::Polyline}, {"SEQEND", Kind::SeqEnd},
        {"LWPOLYLINE", Kind::LwPolyline}, {"ARC", Kind::Arc},  {"CIRCLE", Kind::Circle},
        {"INSERT", Kind::Insert}, {"ATTDEF", Kind::AttDef},   {"BLOCK", Kind::Block},
        {"ENDBLK", Kind::EndBlock},
    };
    for (auto const& kind : kinds)
        if (kind.first == type)
            return kind.second;
    return Kind::Other;
}

// What the reader does with the groups of a section.
enum class Mode { TopLevel, Header, Entities, Skipped };

// One reading of one file: the structure (sections, blocks, polylines) over the group pairs.
class Reading
{
public:
    Reading(AbstractDXFProcessor& processor, DXFGroupReader& reader) : m_processor(processor), m_reader(reader) {}

    void run();

private:
    void topLevelGroup();
    void headerGroup();
    void entityGroup();
    void beginSection();
    void endSection();
    bool isSectionEnd(std::string_view type);

    void startRecord(std::string_view type);
    void finishRecord();
    void applyGroup(int code);
    void applyLwPolylineGroup(int code);
    void deliverEntity(void (AbstractDXFProcessor::*callback)(ParseState const&));
    void endPolyline();
    void beginLwPolyline();
    void addHeaderEntryOfText();
    double number() const;
    double finiteNumber() const;
    bool optionalNumber(double& value) const;

    AbstractDXFProcessor& m_processor;
    DXFGroupReader& m_reader;
    Mode m_mode = Mode::TopLevel;
    std::string m_sectionName;
    int m_sectionLine = 0;
    // Set when a BLOCK record is delivered and cleared by ENDBLK or the section's end. It decides
    // whether a TEXT is also a header entry.
    bool m_inBlock = false;
    // True from the delivery of a POLYLINE record until SEQEND, an entity that is no VERTEX, or
    // the section's end. LWPOLYLINE does not use it.
    bool m_polylineOpen = false;
    // Set by EOF between sections; run() then stops, so nothing behind EOF is read.
    bool m_done = false;

    // The record being read: its kind and its groups so far.
    Kind m_kind = Kind::None;
    ParseState m_state;
    // Set by the record's first group 1000; later ones are ignored.
    bool m_hasCode = false;
    // A light-weight polyline's vertex being read, and whether the polyline was begun.
    ParseState m_vertex;
    bool m_vertexPending = false;
    bool m_lwBegun = false;

    // A HEADER variable waiting for its value.
    std::string m_variable;
    bool m_variablePending = false;
};

// A number of an entity, refused when it is out of range once the processor scales it.
double Reading::number() const
{
    // The factor serves the range test only: the value returned is the unscaled one.
    double const value = m_reader.toDouble();
    if (!isWithinCoordinateBound(value * m_processor.coordinateScale()))
        m_reader.fail(tr("the number %1 for group code %2 at line %3 is out of range once scaled")
                          .arg(QString::fromLatin1(m_reader.trimmedValue().data(), int(m_reader.trimmedValue().size())))
                          .arg(m_reader.code())
                          .arg(m_reader.line()));
    return value;
}

// A number that is no coordinate nor length (an angle, a bulge, a scale): refused when it is
// not finite.
double Reading::finiteNumber() const
{
    double const value = m_reader.toDouble();
    if (!std::isfinite(value))
        m_reader.fail(tr("the number %1 for group code %2 at line %3 is not finite")
                          .arg(QString::fromLatin1(m_reader.trimmedValue().data(), int(m_reader.trimmedValue().size())))
                          .arg(m_reader.code())
                          .arg(m_reader.line()));
    return value;
}

// A number of an entity kind the reader does not know: false, and nothing read, for a value
// that is no number; refused as number() does when out of range.
bool Reading::optionalNumber(double& value) const
{
    std::string_view const text = m_reader.trimmedValue();
    // from_chars has to use up the whole text, so "12abc" is no number.
    std::from_chars_result const read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size())
        return false;
    // Called for codes 10 to 59, this holds codes 10 to 39 to the coordinate bound and asks of
    // codes 40 to 59 only that they be finite, since those may be angles or factors.
    value = m_reader.code() < 40 ? number() : finiteNumber();
    return true;
}

void Reading::run()
{
    while (!m_done && m_reader.next()) {
        // Code 999 marks a DXF comment, which may stand between any two groups, so it is dropped
        // before a mode handler can take it for data.
        if (m_reader.code() == 999)
            continue;
        switch (m_mode) {
        case Mode::TopLevel:
            topLevelGroup();
            break;
        case Mode::Header:
            headerGroup();
            break;
        case Mode::Entities:
            entityGroup();
            break;
        case Mode::Skipped:
            if (m_reader.code() == 0 && isSectionEnd(trimmed(m_reader.value())))
                endSection();
            break;
        }
    }
    // A missing EOF is accepted between sections, but a file that ends inside a section is refused
    // as cut short.
    if (!m_done && m_mode != Mode::TopLevel)
        m_reader.fail(tr("the file ends inside the section %1 begun at line %2; ENDSEC expected after line %3")
                          .arg(QString::fromLatin1(m_sectionName.c_str()))
                          .arg(m_sectionLine)
                          .arg(m_reader.line()));
}

void Reading::topLevelGroup()
{
    std::string_view value = trimmed(m_reader.value());
    if (m_reader.code() == 0 && value == "EOF") {
        m_done = true;
        return;
    }
    if (m_reader.code() == 0 && value == "SECTION") {
        beginSection();
        return;
    }
    if (m_reader.code() == 0)
        m_reader.fail(tr("SECTION expected at line %1, found %2").arg(m_reader.line()).arg(latin1(value)));
    m_reader.fail(tr("SECTION expected at line %1, found group code %2").arg(m_reader.line()).arg(m_reader.code()));
}

// The section name follows SECTION at once; the section's content starts behind it.
void Reading::beginSection()
{
    // Taken before the loop below reads on, so that it stays the line of SECTION and not that of
    // the name.
    m_sectionLine = m_reader.line() - 1;
    bool named = false;
    while (m_reader.next()) {
        // This loop reads the groups itself instead of through run(), so it has to drop comments
        // too.
        if (m_reader.code() == 999)
            continue;
        named = m_reader.code() == 2;
        break;
    }
    // Also reached when the file ends right after SECTION, because named is still false then.
    if (!named)
        m_reader.fail(tr("section name (group code 2) expected at line %1").arg(m_reader.line()));
    m_sectionName = std::string(trimmed(m_reader.value()));
    // The record state is borrowed for the section callback. m_kind is None here, so groups ahead
    // of the section's first entity are ignored, and startRecord blanks the state before an entity
    // uses it.
    m_state = ParseState();
    m_state.line = m_sectionLine;
    m_state.name = m_sectionName;
    m_processor.onBeginSection(m_state);
    // Other sections, such as TABLES, have their content skipped, yet the processor is still told
    // of their beginning and end.
    if (m_sectionName == "HEADER")
        m_mode = Mode::Header;
    else if (m_sectionName == "BLOCKS" || m_sectionName == "ENTITIES")
        m_mode = Mode::Entities;
    else
        m_mode = Mode::Skipped;
}

// True for ENDSEC; a section or the file's end inside a section means a broken file.
bool Reading::isSectionEnd(std::string_view type)
{
    if (type == "ENDSEC")
        return true;
    if (type == "SECTION" || type == "EOF")
        m_reader.fail(tr("ENDSEC of the section %1 expected at line %2, found %3")
                          .arg(QString::fromLatin1(m_sectionName.c_str()))
                          .arg(m_reader.line())
                          .arg(latin1(type)));
    return false;
}

void Reading::endSection()
{
    // What the file left open is closed from the inside out: the polyline, then the block, then
    // the section.
    if (m_polylineOpen)
        endPolyline();
    if (m_inBlock) {
        m_inBlock = false;
        ParseState end;
        end.line = m_reader.line();
        m_processor.onEndBlock(end);
    }
    m_state = ParseState();
    m_state.line = m_reader.line() - 1;
    m_state.name = m_sectionName;
    m_processor.onEndSection(m_state);
    m_mode = Mode::TopLevel;
    m_kind = Kind::None;
}

// A variable takes only the first group after its name as its value: for $EXTMIN with codes 10, 20
// and 30, the value of code 10 is stored and the other two are ignored. A name followed directly
// by another name or by ENDSEC is stored with an empty value.
void Reading::headerGroup()
{
    int code = m_reader.code();
    if (code == 0) {
        if (isSectionEnd(trimmed(m_reader.value()))) {
            if (m_variablePending)
                DXFParser::addHeaderEntry(m_processor, m_variable, std::string());
            m_variablePending = false;
            endSection();
        }
        return;
    }
    if (code == 9) {
        if (m_variablePending)
            DXFParser::addHeaderEntry(m_processor, m_variable, std::string());
        m_variable = std::string(trimmed(m_reader.value()));
        m_variablePending = true;
        return;
    }
    if (m_variablePending) {
        DXFParser::addHeaderEntry(m_processor, m_variable, std::string(trimmed(m_reader.value())));
        m_variablePending = false;
    }
}

void Reading::entityGroup()
{
    if (m_reader.code() != 0) {
        applyGroup(m_reader.code());
        return;
    }
    // Delivery has to come before startRecord, which blanks m_state, and before endSection, so
    // that the last entity reaches the processor inside its section. It does not advance the
    // reader, so value() below is still the new type.
    finishRecord();
    std::string_view type = trimmed(m_reader.value());
    if (isSectionEnd(type))
        endSection();
    else
        startRecord(type);
}

void Reading::startRecord(std::string_view type)
{
    // Assigned from a blank state, the strings keep their room for the next entity.
    static ParseState const blank;
    m_kind = kindOf(type);
    // Only VERTEX and SEQEND belong to an open POLYLINE. finishRecord has just run, so a POLYLINE
    // without vertices is already marked open and is closed here too.
    if (m_polylineOpen && m_kind != Kind::Vertex && m_kind != Kind::SeqEnd)
        endPolyline();
    m_state = blank;
    m_state.line = m_reader.line() - 1;
    // Only an unknown kind keeps its type as the name; for known kinds the field is left to group
    // code 2, as with INSERT.
    if (m_kind == Kind::Other)
        m_state.name = std::string(type);
    m_hasCode = false;
    m_vertexPending = false;
    m_lwBegun = false;
}

// Codes 8, 1000, 67 and 210 to 230 are read alike for all kinds and are taken first. The rest
// depends on the kind, and a code that its kind does not list is ignored. Nothing is delivered
// from here except through a light-weight polyline.
void Reading::applyGroup(int code)
{
    if (m_kind == Kind::None)
        return;
    ParseState& s = m_state;
    if (code == 8) {
        assign(s.layerName, m_reader.trimmedValue());
        s.layer = m_reader.toIntOr(0);
        return;
    }
    if (code == 1000) {
        // A flag is tested and not the text, so that an empty first group also counts as the
        // first.
        if (!m_hasCode)
            assign(s.code, m_reader.value());
        m_hasCode = true;
        return;
    }
    if (code == 67) {
        s.paperSpace = m_reader.toIntOr(0) == 1;
        return;
    }
    if (code >= 210 && code <= 230 && code % 10 == 0) {
        // Codes 210, 220 and 230 fill x, y and z: code 220 gives (220 - 210) / 10 = 1, the y part.
        s.extrusion[(code - 210) / 10] = finiteNumber();
        return;
    }
    switch (m_kind) {
    case Kind::Point:
        switch (code) {
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        case 30: s.pointZ = number(); break;
        case 39: s.pointWidth = number(); break;
        case 50: s.pointAngle = finiteNumber(); break;
        }
        break;
    case Kind::Line:
        switch (code) {
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        case 11: s.x2 = number(); break;
        case 21: s.y2 = number(); break;
        }
        break;
    case Kind::Text:
    case Kind::AttDef:
        switch (code) {
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        case 11: s.x2 = number(); break;
        case 21: s.y2 = number(); break;
        case 40: s.height = number(); break;
        case 50: s.rotation = finiteNumber(); break;
        case 1: assign(s.text, m_reader.value()); break;
        case 7: assign(s.style, m_reader.trimmedValue()); break;
        case 2: assign(s.name, m_reader.trimmedValue()); break;
        }
        break;
    case Kind::Arc:
    case Kind::Circle:
        switch (code) {
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        case 40: s.radius = number(); break;
        case 50: s.startAngle = finiteNumber(); break;
        case 51: s.endAngle = finiteNumber(); break;
        }
        break;
    case Kind::Insert:
        switch (code) {
        case 2: assign(s.name, m_reader.trimmedValue()); break;
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        case 41: s.scaleX = finiteNumber(); break;
        case 42: s.scaleY = finiteNumber(); break;
        case 50: s.rotation = finiteNumber(); break;
        }
        break;
    // The groups are kept as pairs of code and value in file order, repeated codes included, so
    // that the processor can interpret them. A code from 10 to 59 whose value is no number fails
    // the later tests as well and is dropped.
    case Kind::Other: {
        double value = 0.0;
        if (code >= 10 && code <= 59 && optionalNumber(value))
            s.numbers.emplace_back(code, value);
        else if (code >= 70 && code <= 79)
            s.numbers.emplace_back(code, double(m_reader.toIntOr(0)));
        else if (code == 1 || code == 3)
            s.texts.emplace_back(code, std::string(m_reader.value()));
        break;
    }
    case Kind::Block:
        switch (code) {
        case 2: assign(s.name, m_reader.trimmedValue()); break;
        case 70: s.flags = m_reader.toInt(); break;
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        }
        break;
    case Kind::Polyline:
        if (code == 70)
            s.flags = m_reader.toInt();
        break;
    case Kind::Vertex:
        switch (code) {
        case 10: s.x = number(); break;
        case 20: s.y = number(); break;
        case 40: s.curveValues[0] = number(); break;
        case 41: s.curveValues[1] = number(); break;
        case 50: s.curveValues[2] = number(); break;
        case 42: s.vertexExtra = finiteNumber(); break;
        case 70: s.flags = m_reader.toInt(); break;
        }
        break;
    case Kind::LwPolyline:
        applyLwPolylineGroup(code);
        break;
    default:
        break;
    }
}

// A light-weight polyline carries its vertices as repeated groups: each code 10 starts one.
void Reading::applyLwPolylineGroup(int code)
{
    // The flags count only ahead of the first vertex, because onBeginPolyline has received m_state
    // once the polyline is begun.
    if (code == 70 && !m_lwBegun) {
        m_state.flags = m_reader.toInt();
        return;
    }
    if (code == 10) {
        // The first code 10 begins the polyline, and each later one delivers the vertex before it.
        // With three vertices, the second and third code 10 deliver the first two, and
        // finishRecord delivers the last.
        if (!m_lwBegun)
            beginLwPolyline();
        else if (m_vertexPending)
            m_processor.onNewVertex(m_vertex);
        // The vertex has no layer, number or code of its own and copies the polyline's, after
        // startEntity has had the chance to change them. startEntity runs once for the polyline
        // and not for its vertices.
        m_vertex = ParseState();
        m_vertex.layer = m_state.layer;
        m_vertex.layerName = m_state.layerName;
        m_vertex.number = m_state.number;
        m_vertex.code = m_state.code;
        m_vertex.line = m_reader.line() - 1;
        m_vertex.x = number();
        m_vertexPending = true;
        return;
    }
    // Groups ahead of the first code 10 have no vertex to go to and are dropped.
    if (!m_vertexPending)
        return;
    switch (code) {
    case 20: m_vertex.y = number(); break;
    case 40: m_vertex.curveValues[0] = number(); break;
    case 41: m_vertex.curveValues[1] = number(); break;
    case 42: m_vertex.vertexExtra = finiteNumber(); break;
    }
}

void Reading::beginLwPolyline()
{
    DXFParser::startEntity(m_processor, m_state);
    m_processor.onBeginPolyline(m_state);
    m_lwBegun = true;
}

void Reading::finishRecord()
{
    Kind kind = m_kind;
    // Cleared before delivery, so that one record is delivered once and no later group is added to
    // it.
    m_kind = Kind::None;
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Block:
        // Blocks do not nest here: a BLOCK that follows an open one ends that one first.
        if (m_inBlock) {
            ParseState end;
            end.line = m_state.line;
            m_processor.onEndBlock(end);
        }
        m_inBlock = true;
        m_processor.onBeginBlock(m_state);
        break;
    case Kind::EndBlock:
        m_inBlock = false;
        m_processor.onEndBlock(m_state);
        break;
    case Kind::Polyline:
        deliverEntity(&AbstractDXFProcessor::onBeginPolyline);
        m_polylineOpen = true;
        break;
    case Kind::Vertex:
        deliverEntity(&AbstractDXFProcessor::onNewVertex);
        break;
    case Kind::SeqEnd:
        // Also ends the attributes of an INSERT, where no polyline is open.
        if (m_polylineOpen) {
            m_polylineOpen = false;
            m_processor.onEndPolyline(m_state);
        }
        break;
    case Kind::LwPolyline:
        // A polyline without any code 10 is still begun here, so that the end call below has its
        // begin call.
        if (!m_lwBegun)
            beginLwPolyline();
        if (m_vertexPending)
            m_processor.onNewVertex(m_vertex);
        m_vertexPending = false;
        m_processor.onEndPolyline(m_state);
        break;
    case Kind::Point:
        deliverEntity(&AbstractDXFProcessor::onNewPoint);
        break;
    case Kind::Line:
        deliverEntity(&AbstractDXFProcessor::onNewLine);
        break;
    case Kind::Text:
        // The header entry goes out ahead of the text itself, which is delivered in either case.
        if (!m_inBlock)
            addHeaderEntryOfText();
        deliverEntity(&AbstractDXFProcessor::onNewText);
        break;
    case Kind::Arc:
        deliverEntity(&AbstractDXFProcessor::onNewArc);
        break;
    case Kind::Circle:
        // A circle goes out as a full turn, whatever codes 50 and 51 may have set.
        m_state.startAngle = 0.0;
        m_state.endAngle = 360.0;
        deliverEntity(&AbstractDXFProcessor::onNewCircle);
        break;
    case Kind::Insert:
        deliverEntity(&AbstractDXFProcessor::onNewInsert);
        break;
    case Kind::AttDef:
        deliverEntity(&AbstractDXFProcessor::onNewATTDEF);
        break;
    case Kind::Other:
        deliverEntity(&AbstractDXFProcessor::onNewEntity);
        break;
    }
}

// startEntity gets the state first and may change it; the callback then receives that same object.
void Reading::deliverEntity(void (AbstractDXFProcessor::*callback)(ParseState const&))
{
    DXFParser::startEntity(m_processor, m_state);
    (m_processor.*callback)(m_state);
}

// A polyline that another entity follows without SEQEND ends there.
void Reading::endPolyline()
{
    m_polylineOpen = false;
    // m_state still holds the record delivered last, so a fresh state that carries only the line
    // is passed instead.
    ParseState end;
    end.line = m_reader.line() - 1;
    m_processor.onEndPolyline(end);
}

// A "KEY: VALUE" text outside any block is also a header variable of its section.
void Reading::addHeaderEntryOfText()
{
    // Only the first colon splits: "Piece Name: FRONT: A" gives the key "Piece Name" and the value
    // "FRONT: A". A text without a colon, or with only blanks before it, adds nothing.
    std::string_view text = m_state.text;
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return;
    std::string_view key = trimmed(text.substr(0, colon));
    if (key.empty())
        return;
    DXFParser::addHeaderEntry(m_processor, std::string(key), std::string(trimmed(text.substr(colon + 1))));
}

} // namespace

DXFParser::DXFParser(AbstractDXFProcessor& processor) : m_processor(processor) {}

void DXFParser::parse(QIODevice& device, qint64 maxFileSize)
{
    // The reader and the Reading last for this call only, so no parsing state passes from one file
    // to the next; results are kept by the processor.
    DXFGroupReader reader(device, maxFileSize);
    Reading(m_processor, reader).run();
}

void DXFParser::parse(QIODevice& device)
{
    parse(device, DXFGroupReader::kMaxFileSize);
}

void DXFParser::startEntity(AbstractDXFProcessor& processor, ParseState& state)
{
    processor.startEntity(state);
}

void DXFParser::addHeaderEntry(AbstractDXFProcessor& processor, std::string const& name, std::string const& value)
{
    processor.addHeaderEntry(name, value);
}

} // namespace Import
} // namespace QorSystem
