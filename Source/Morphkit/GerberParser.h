#pragma once

#include "ConverterMaths.h"
#include "GerberRecords.h"

#include <Shapebase/GradingNest.h>

#include <quazip/quazip.h>

#include <QFile>
#include <QString>

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class QuaZipFile;

namespace QorSystem {

class DocumentPat;

namespace Gerber {

// The keys a map holds, as runs of consecutive keys, for the free key add2PolylineMap gives
// (the number itself, or the first free key below it) in logarithmic time.
class KeyRuns
{
public:
    int freeAtOrBelow(int number) const;
    void occupy(int key);
    void release(int key);

private:
    std::map<int, int> m_runs; // lowest key of a run to its highest
};

// The lines of one map filed as connectTo and then, when it did not join them, as
// add2PolylineMap do, with the same map as the result: the map's line ends are kept in a grid
// and the lines that changed since every pair was last found apart are marked, so each line
// costs the lines whose ends meet its own, not every pair of the map.
class LineJoiner
{
public:
    explicit LineJoiner(Converter::PolylineMap& map);
    // Joins the line to the map (true) or adds it under its number, or the first free key
    // below it (false).
    bool add(Polyline& line);

private:
    struct Cell
    {
        long long x;
        long long y;
        int number; // the lines of that number, or all untyped lines (kUntyped)
        bool operator==(Cell const& other) const { return x == other.x && y == other.y && number == other.number; }
    };
    struct CellHash
    {
        std::size_t operator()(Cell const& c) const
        {
            return std::hash<long long>()((c.x * 1000003LL ^ c.y) * 31 + c.number);
        }
    };

    bool join(Polyline& line);
    bool joinOnePair();
    void file(int key);
    // The keys of lines that may join the line: an end in a cell beside one of its ends, and
    // its number or, when both are untyped, any number.
    std::vector<int> near(Polyline const& line, bool untyped) const;
    void fileIn(Cell const& cell, int key);
    void unfile(int key);
    bool joinable(Polyline const& a, int typedA, Polyline const& b, int typedB) const;

    Converter::PolylineMap& m_map;
    std::unordered_map<int, int> m_typed; // key to its count of typed vertices
    std::unordered_map<Cell, std::vector<int>, CellHash> m_ends;
    std::unordered_map<int, std::vector<Cell>> m_filedAt; // key to the cells it is filed in
    std::set<int> m_changed;
    KeyRuns m_keys;
};

// The longest entry body read: far beyond any piece record; a longer one is skipped unread.
const int kMaxBodyLength = 16 * 1024 * 1024;
// The most graded values (points times sizes) one converted piece may carry.
const qint64 kMaxGradedValues = 1000000;

// Reads one Gerber zip archive for one conversion: its piece records (kind 20) and model
// records (kind 12) in ".tmp" entries, the size set chosen from the pieces' size counts,
// and the converted piece records with their quantity and fabric texts. Failures go to
// Qt's warning output; a malformed entry is skipped with a warning naming it.
class GerberParser
{
public:
    GerberParser();
    ~GerberParser();
    GerberParser(GerberParser const&) = delete;
    GerberParser& operator=(GerberParser const&) = delete;

    // Opens the archive; false (with a warning) when it cannot be opened. `failure` gets
    // the reason in words.
    bool open(QString const& path, QString* failure = nullptr);
    // Gives the document the summary of the first entry; false when there is none.
    bool parseSummary(DocumentPat& doc);
    // Reads every ".tmp" entry; false on an archive or entry error (what was read stays).
    bool readEntries();
    // The size set of the most frequent size count (the smaller count on a tie), made
    // from the first piece with that count; its base becomes the conversion's base.
    GradingNest chooseSizeSet();
    // Converts every parsed piece and releases it. `names` gets each record's name.
    void convertPieces(std::vector<Converter::ConverterPieces>& out, std::vector<QString>& names);
    // Quantity and fabric texts from the model list; may put copies before pieces.
    void addQuantityTexts(std::vector<Converter::ConverterPieces>& records, std::vector<QString>& names);

    // The size count and base of the document the pieces are converted for.
    void setSizeWindow(int sizeCount, int baseSize);
    // False (with a warning) for a piece with a point or graded point beyond the coordinate
    // bound; it then adds nothing.
    bool convertPiece(ggtpiece_piece& piece, std::vector<Converter::ConverterPieces>& out);

    // Merges continuing lines, finds corners and curve points, deletes close curve points
    // and marks the end dots of open lines.
    static void cleanUpLines(ggtpiece_piece& piece);
    // The angle between two vectors in degrees; 0 when one is null.
    static double Avoir_Angle(double x1, double y1, double x2, double y2);
    // Makes sure the attribute text holds a TAB.
    static void checkAttrEnd(std::string& attribute);

    std::vector<ggtpiece_piece> const& pieces() const { return m_pieces; }
    std::vector<GerberModelEntry> const& models() const { return m_models; }

private:
    struct GradeCount
    {
        int count = 0;
        GradingNest nest;
    };

    void readEntry(QuaZipFile& file, QString const& entryName);
    bool readBody(QuaZipFile& file, int length);
    bool parsePieceRecord(char const* header);
    void readSizes(int sizeCount);
    bool parseModelRecord();

    bool readPosData(void* dst, int pos, int n) const;
    bool readData(void* dst, int& pos, int n) const;
    bool readUnsigned16(int& pos, int& value) const;
    bool readText(QString& text, int pos) const;
    bool ggtpiece_read_size(int form, int pos, int& number, QString& name) const;
    bool ggtpiece_get_dot(int& pos, tag_ggtpiece_dot& dot) const;
    bool readLineDots(int& pos, int count, tag_ggtpiece_line& line) const;
    bool breakFlag(int index) const;

    // Conversion of one piece.
    void add2Interline(Converter::ConverterPieces& record, Polyline& line, LineJoiner& internal);
    // Files one converted line by its kind letter; the outline's keys, the sewing and the
    // internal lines are filed through the piece's own indexes.
    struct Filing
    {
        KeyRuns outlineKeys;
        LineJoiner sewing;
        LineJoiner internal;
    };
    void fileLine(ggtpiece_piece const& piece, tag_ggtpiece_line const& line, Polyline& polyline,
                  Converter::ConverterPieces& record, Filing& filing);

    QFile m_file; // the archive, checked to be a regular file
    QuaZip m_zip;
    std::vector<int> m_breaks;
    int m_baseSize = -1;
    std::map<int, GradeCount> m_tally;
    int m_chosenSizes = 0;
    std::vector<char> m_body;
    int m_bodyLength = 0;
    std::vector<GerberModelEntry> m_models;
    Converter::ConvertMath m_maths;
    std::vector<ggtpiece_piece> m_pieces;
    bool m_opened = false;
};

// Joining converted lines whose ends meet (within 0.001).
bool canBeConnected(Polyline const& a, Polyline const& b);
bool connectTo(Converter::PolylineMap& map, Polyline& line);
bool mergeLines(VertexList& a, VertexList& b);


// Appends an information text ("KEY:VALUE") to the record.
void appendInfo(Converter::ConverterPieces& record, QString const& text);
// Cuts the points into straight and curve runs and smooths (B-spline) or thins the curve
// runs.
void rebuildRuns(VertexList& points, bool bspline);

} // namespace Gerber
} // namespace QorSystem
