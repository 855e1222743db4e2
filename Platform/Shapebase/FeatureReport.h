#pragma once

class QString;
class QTextStream;

namespace QorSystem {

class PiecePat;

// The features of a piece in the document reports.
namespace FeatureReport {
// Nothing for a piece without features; else "  Features: N", then one line per feature: its kind, its record's fields and the numbers
// of the points its database object holds.
void dump(QTextStream& out, PiecePat const& piece);
// " cut D same value yes|no" of the piece's mirror line record; empty without one.
QString mirrorFields(PiecePat const& piece);
// The number of darts of the piece (contour, internal and external).
int dartCount(PiecePat const& piece);
int pleatCount(PiecePat const& piece);
// The shirrings of the piece's contours.
int shirringCount(PiecePat const& piece);
} // namespace FeatureReport

} // namespace QorSystem
