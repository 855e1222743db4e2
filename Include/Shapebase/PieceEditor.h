#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorText.h>

#include <list>
#include <vector>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// Builds a piece through its database group. Points get the grading of their QorPoint,
// padded with (0, 0) or cut to the size count of the nest given with setGradingNest (or
// of the document's nest when the piece was made).
class PieceEditor
{
public:
    enum SymmetryType { NoSymmetry = 0, SymmetryAboutX = 1, SymmetryAboutY = 2 };

    explicit PieceEditor(PiecePatPtr piece);

    PiecePatPtr piece() const { return m_piece; }

    // Fixes the piece's size count.
    void setGradingNest(GradingNest const& nest);

    // Adds a contour (the first one is the main contour): each point becomes a turn
    // point, the points between a curve's ends become its inner points (type 3; a curve
    // without such points gets computed ones), notches set the feature code, values and
    // direction. A last point repeating the first closes the ring and is dropped.
    void addContour(QorContourPtr const& contour);
    // The same; when no one else holds the contour, each point is let go once it is built
    // (the contour keeps null in its place).
    void addContour(QorContourPtr&& contour);
    // Adds the chain as internal lines, one per stretch between turn points, carrying the
    // stretch's curve and the chain's notches (but for one a contour has at the same place).
    // With `closed`, a last point repeating the first, or a curve from the last point to the
    // first, the last point joins the first.
    void addInternalSegment(QorContourPtr const& contour, bool closed);
    void addInternalSegment(QorPoint const& start, QorPoint const& end);
    // The main contour, then each sew contour as sew lines (kind 11) along it, each line one
    // of the contour's seam lines (its sewings). `sewn` tells
    // whether a sew line was added, `closedSewing` whether a sew contour was closed.
    void addContourAndSewing(QorContourPtr const& contour, std::list<QorContourPtr> const& sewing, bool& sewn,
                             bool& closedSewing);
    // A template point: a temporary free point without type (so neither an internal point
    // nor a punch hole); `single` marks one that stands for a single point of the file.
    void addTemPoint(QorPointPtr const& point, bool single);
    // A punch hole: a free point of feature code 5.
    void addPunchHole(QorPoint const& point);
    // An internal point: a free turn point.
    void addInternalPoint(QorPointPtr const& point);
    // Texts after the reserved first text.
    void addPieceText(QListEx<QorText> const& texts);
    // "KEY: VALUE" texts: PIECE NAME, CATEGORY, DESCRIPTION, FABRIC, QUANTITY ("n" or
    // "n,m", m > 0 meaning paired) and ANNOTATION; other keys are ignored.
    void addPieceInfo(QListEx<QorText> const& texts);
    // The mirror line.
    void addMinitor(QorPoint const& start, QorPoint const& end);
    void addSymmetry(SymmetryType type);

    // Moves the piece by the vector of `offset`.
    void layoutPiece(QorPoint const& offset);
    // Turns positions and offsets by −angle (radians) about the centre of the piece, so
    // that a grain line drawn at that angle becomes horizontal; the grain line is then the
    // horizontal one of the turned piece.
    void rotationGroupe(double angle);
    // Re-derives the point types: inner points of curves 3, other contour and line points 1.
    void changePointType();

private:
    void buildContour(QorContour& source, bool releasePoints);
    CDbPointQOR* newPoint(QorPoint const& point, int type);
    // The chain as lines of a kind, one per stretch between turn points; whether the chain
    // was closed.
    bool addLines(QorContourPtr const& contour, bool closed, short kind);
    // The deltas at the nest's size count, cut or filled with zero offsets: the deltas
    // themselves when they have that count, else `scratch` made from them.
    std::vector<GeoPoint2D> const& sized(std::vector<GeoPoint2D> const& deltas,
                                         std::vector<GeoPoint2D>& scratch) const;
    // The source's notch on the point; `normal` is the direction of a notch given none.
    void setNotch(CDbPointQOR* point, QorPoint const& source, GeoPoint2D const& normal) const;
    // Whether a contour of the piece has a notch at the position.
    bool contourHasNotchAt(GeoPoint2D const& position) const;

    PiecePatPtr m_piece;
    int m_sizeCount;
};

} // namespace QorSystem
