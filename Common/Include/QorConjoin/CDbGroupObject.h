#pragma once

#include <QorConjoin/CDbPieceInfo.h>
#include <QorConjoin/DbTypes.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>

#include <QColor>
#include <QList>
#include <QStringList>

#include <boost/scoped_ptr.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QorSystem {

class CDbImage;
class CDbInternalDart;
class CDbPointQOR;
class CDbQORDocument;
class CurveObject;
class GabaritObject;
class GradationData;
class LineObject;
class TextQOR;

// A piece of the older database. The group owns its points, curves, lines, contours and
// texts; the chains are raw pointers into those pools, so addresses stay stable for the
// group's life and a copy remaps them.
//
// The point chain holds every point (contour vertices, line points, free points, punch
// holes). The first contour is the main one. The first text is reserved for the piece
// information and always exists.
class CDbGroupObject
{
public:
    explicit CDbGroupObject(bool flag = false);
    // A deep copy of `source`: every object is copied and every link remapped.
    CDbGroupObject(CDbGroupObject const* source, bool, DbCopy mode);
    virtual ~CDbGroupObject();
    CDbGroupObject(CDbGroupObject const&) = delete;
    CDbGroupObject& operator=(CDbGroupObject const&) = delete;

    // Identity and owner.
    long identifier() const { return m_identifier; }
    void setIdentifier(long identifier) { m_identifier = identifier; }
    CDbQORDocument* document() const { return m_document; }
    void setDocument(CDbQORDocument* document) { m_document = document; }
    // The document's grading table, or null outside a document.
    GradationData const* getGradingData() const;
    // The group's own flag, handed on to copies.
    bool flag() const { return m_flag; }
    QColor color() const { return m_color; }
    void setColor(QColor const& color) { m_color = color; }
    // Number of sizes the group's points are graded in.
    short sizeCount() const { return m_sizeCount; }
    void setSizeCount(short count) { m_sizeCount = count; }

    // Adding objects: the group takes ownership. Points get the next free number.
    CDbPointQOR* groupAddVector(CDbPointQOR* point);
    CurveObject* addCurve(CurveObject* curve);
    LineObject* addLine(LineObject* line);
    GabaritObject* addGabarit(GabaritObject* contour);
    TextQOR* addText(TextQOR* text);
    // Room for that many more points, curves and lines: exact while the group is empty (a
    // piece built in one go keeps no slack), then growing by a sixteenth at least.
    void reserveMore(std::size_t points, std::size_t curves, std::size_t lines);
    bool isGroupVector(CDbPointQOR const* point) const;

    // The point chain: the group's points in the order they came, walked without a copy.
    class PointChain
    {
    public:
        using Owned = std::vector<std::unique_ptr<CDbPointQOR>>;
        class Iterator
        {
        public:
            explicit Iterator(Owned::const_iterator at) : m_at(at) {}
            CDbPointQOR* operator*() const { return m_at->get(); }
            Iterator& operator++()
            {
                ++m_at;
                return *this;
            }
            bool operator!=(Iterator const& other) const { return m_at != other.m_at; }

        private:
            Owned::const_iterator m_at;
        };
        explicit PointChain(Owned const& points) : m_points(points) {}
        Iterator begin() const { return Iterator(m_points.begin()); }
        Iterator end() const { return Iterator(m_points.end()); }
        std::size_t size() const { return m_points.size(); }
        CDbPointQOR* operator[](std::size_t i) const { return m_points[i].get(); }

    private:
        Owned const& m_points;
    };
    PointChain chain() const { return PointChain(m_points); }

    // Chains.
    CDbPointQOR* firstVector() const;
    QList<CDbPointQOR*> vectors() const;
    CDbPointQOR* vectorByNumber(int number) const;
    LineObject* firstLine() const;
    QList<LineObject*> lines() const;
    QList<CurveObject*> curves() const;
    GabaritObject* getFirstGabarit() const;
    // The first contour, null when the group has none.
    GabaritObject* getGabarits() const { return getFirstGabarit(); }
    QList<GabaritObject*> gabarits() const;
    QList<TextQOR*> texts() const;
    TextQOR* pieceInfoText() const;
    CDbPieceInfo* pieceInfo() const { return &m_pieceInfo; }
    QList<CDbImage*> getImages() const { return QList<CDbImage*>(); }

    // The clones of the piece (with `all`, every one); nothing makes clones yet.
    QList<CDbGroupObject*> cloneObjects(bool all) const;
    // Whether the group has a main contour: measures and the grain line need one.
    bool hasMainContour() const { return getFirstGabarit() != nullptr; }

    // A point of a line or of a contour.
    bool isInALine(CDbPointQOR const* point) const;
    // The group's points that lie on no line and no contour, in the group's order; one pass
    // over the lines' points, not a search of the lines a point.
    QList<CDbPointQOR*> pointsOffLines() const;
    bool grInImage(CDbPointQOR const*) const { return false; }
    // Whether the line is a link of an internal dart (drawn as the dart, not as a line).
    bool grInDartInternalLink(LineObject const* line) const;
    // Punch holes: points with feature code 5 or 6.
    QList<CDbPointQOR*> punchHoles() const;
    // Internal points: type-1 points that are on no line and no contour and no punch hole.
    QList<CDbPointQOR*> internalPoints() const;

    // Internal darts: the group takes the dart and appends it to its chain.
    CDbInternalDart* addInternalDart(CDbInternalDart* dart);
    CDbInternalDart* grPremiereDart() const;
    CDbInternalDart* grHaveDartNext(CDbInternalDart const* dart) const;
    QList<CDbInternalDart*> internalDarts() const;
    CDbInternalDart* internalDartById(long identifier) const;
    // A new identifier for a dart or another feature object of the group.
    long newFeatureIdentifier() { return m_nextFeatureId++; }

    // Grain line. Without one of its own the group's grain line is horizontal through the
    // middle of its current shape, over half its width.
    bool getGrainLine() const;
    bool hasOwnGrainLine() const { return m_hasGrainLine; }
    void setGrainLine(GeoPoint2D const& start, GeoPoint2D const& end);
    void clearGrainLine() { m_hasGrainLine = false; }
    // The grain line's start x, end x and common y; with `graded` and a grading, the line
    // derived from the shape of the size at the 1-based position `size`.
    void getGrainLineEndPoint(bool graded, GradationData const* grading, short size, double* x1, double* x2,
                              double* y) const;
    void getGrainLineFeature(bool* startArrow, bool* endArrow, double* extra) const;

    // Mirror line.
    bool hasMirrorLine() const { return m_hasMirror; }
    void setMirrorLine(GeoPoint2D const& start, GeoPoint2D const& end);
    GeoPoint2D const& mirrorStart() const { return lineEnds().mirrorStart; }
    GeoPoint2D const& mirrorEnd() const { return lineEnds().mirrorEnd; }
    int symmetryType() const { return m_symmetry; }
    void setSymmetryType(int type) { m_symmetry = type; }

    // Bounds of the current shape: every point, and the piece texts when asked.
    GeoRectangle getGroupBoundRect(bool withTexts = false) const;
    // Bounds over the base size and every size of the grading.
    GeoRectangle getGroupBoundRectInGrading(GradationData const* grading) const;
    // Bounds in the size with that number.
    GeoRectangle getGroupBoundRectInSize(GradationData const* grading, short sizeNumber) const;

    // Moves everything by a vector (base positions too).
    void translationTotal(GeoPoint2D const* offset, bool, int);
    // Translation, rotation or symmetry of every position and offset (see TransformType).
    void applyTransform(bool, TransformType type, GeoPoint2D const& a, GeoPoint2D const& b, int, GeoPoint2D*, int*,
                        double);
    // Turns positions and offsets about a centre, in degrees.
    void rotate(double degrees, GeoPoint2D const& centre);
    // Recomputes the derived objects (generated curves).
    void againObjects(bool, GradationData const* grading, bool);

    // Every point takes base + offset of the 1-based size and curves follow; an index
    // outside the grading puts the group back at its base size.
    virtual void generatesDesizing(short size1Based, GradationData const* grading, bool);
    // Per-size clean-up after a de-sized pass: every point is back at its base position.
    virtual void cleanDesizing(GradationData const* grading, bool);
    // The 1-based size the group is de-sized to; 0 at the base size.
    short desizedSize() const { return m_desizedSize; }

    // Makes a closed path of the group's lines its contour: `path` is the ring of points in
    // order (each step along a line, inner curve points included). The curves of the lines
    // the ring runs along whole become the contour's spans, and those lines leave the line
    // chain; lines it runs along in part stay. `points`, when given, receives the ring.
    // Null for a path of fewer than three points.
    GabaritObject* createContourFromThePath(std::vector<CDbPointQOR*> const& path, std::vector<CDbPointQOR*>* points);

    // Whether the group is a piece of the pieces view (else a drawing of the plan); `name`,
    // when given, names the piece.
    void setPiece(bool piece, QString const* name);
    bool isPiece() const { return m_isPiece; }
    // Fills the piece information: the document's name becomes the pattern number and a
    // non-empty text the description (recorded in the edit log).
    void setPieceInformation(GradationData const* grading, bool, QList<int> const& sizes, int,
                             QString const& documentName, QString const& text, int);
    // Lays the grain line horizontally through the middle of the piece, over half its width,
    // and puts the piece information text at the middle (recorded in the edit log).
    void centerGrainLineAndTextPieceInfo();

    // Selection and lock.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // Selects or clears the group and all its objects; answers whether anything changed.
    bool selectionAllGroup(bool selected);
    // Selects or clears the group's points, lines and contours; answers whether any changed.
    bool selectChildren(bool selected);
    bool isLocked() const { return m_locked; }
    void setLockGroup(bool locked) { m_locked = locked; }
    // Seam state: the seam flag and the sewing states (0 until seams are built).
    bool hasSeam() const { return m_seam; }
    void setSeam(bool seam) { m_seam = seam; }
    int getSewingState() const { return m_sewingState; }
    int getGroupSewingStatus() const { return m_sewingState; }
    void setSewingState(int state) { m_sewingState = state; }

    // Master and clone relation (ours: set by tests and the clone tools). A clone names its
    // master; a master counts its clones. The relation is the group's identity, not its
    // contents: copies and swaps leave it.
    bool isMaster() const { return m_rare && m_rare->cloneCount > 0; }
    bool isClone() const { return m_rare && m_rare->master; }
    CDbGroupObject* master() const { return m_rare ? m_rare->master : nullptr; }
    void setCloneOf(CDbGroupObject* master);

    // Exchanges the whole contents of two groups (the owning document stays).
    void swapGroup(CDbGroupObject& other);

    // Edit log (ours): edits a command records without changing the geometry.
    QStringList const& editLog() const;
    void appendEditLog(QString const& entry) { rare().editLog.append(entry); }

protected:
    void copyFrom(CDbGroupObject const& source);

private:
    // Enters the last point of m_points in the number index.
    void indexLastPoint();
    // Before the points and curves go: they let go of each other.
    void letModelGo();
    void relinkLines();
    void relinkContours();
    void forEachPosition(std::vector<GeoPoint2D>& positions) const;

    long m_identifier;
    CDbQORDocument* m_document;
    QColor m_color;

    // The points go last: contours and curves let go of them first.
    std::vector<std::unique_ptr<CDbPointQOR>> m_points;
    // The points of m_points by their number, but for those numbered after their place in it
    // (the point at place i numbered i + 1), which vectorByNumber finds there; made for the
    // first point numbered otherwise.
    std::unique_ptr<std::unordered_map<int, CDbPointQOR*>> m_pointsByNumber;
    std::vector<std::unique_ptr<CurveObject>> m_curves;
    std::vector<std::unique_ptr<LineObject>> m_lines;
    std::vector<std::unique_ptr<GabaritObject>> m_contours;
    std::vector<std::unique_ptr<TextQOR>> m_texts;
    // The grain and mirror lines' ends, all four at the origin until set, moved with the
    // group either way (beside the points and texts that move with them).
    struct LineEnds
    {
        GeoPoint2D grainStart;
        GeoPoint2D grainEnd;
        GeoPoint2D mirrorStart;
        GeoPoint2D mirrorEnd;
    };
    LineEnds const& lineEnds() const { return m_lineEnds; }
    // Each end moved by `move`.
    template <typename Move>
    void moveLineEnds(Move const& move);
    LineEnds m_lineEnds;

    // What few groups carry: internal darts, an edit log, a master or clones. Made when first
    // needed.
    struct Rare
    {
        std::vector<std::unique_ptr<CDbInternalDart>> internalDarts;
        QStringList editLog;
        CDbGroupObject* master = nullptr;
        int cloneCount = 0;
    };
    Rare& rare();
    // The internal darts (none without the block).
    std::vector<std::unique_ptr<CDbInternalDart>> const& darts() const;
    std::unique_ptr<Rare> m_rare;
    long m_nextFeatureId;

    // The small fields side by side.
    int m_nextNumber;
    int m_symmetry;
    int m_sewingState;
    short m_sizeCount;
    short m_desizedSize;
    bool m_flag;
    bool m_hasGrainLine;
    bool m_hasMirror;
    bool m_selected;
    bool m_isPiece = false;
    bool m_locked;
    bool m_seam;

    // Held in the group (every piece has one), apart from what moves; handed out writable.
    mutable CDbPieceInfo m_pieceInfo;
};

} // namespace QorSystem
