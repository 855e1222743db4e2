#pragma once

#include <QorGeo/GeoPoint2D.h>

namespace QorSystem {

class CDbPointQOR;

// What a line drawing asks of its receiver: the straight segments it is cut into arrive
// through drawingSingleLine, in centimetres.
class CDbTraitParams
{
public:
    virtual ~CDbTraitParams();

    // Added to every point of the line; none by default.
    virtual GeoPoint2D getTranslation() const;
    // Whether the drawing goes to an output device rather than the screen.
    virtual bool preferenceOutput() const;
    virtual void drawingSingleLine(GeoPoint2D const& a, GeoPoint2D const& b) = 0;
    // The position a point of the line is drawn at: its own by default.
    virtual GeoPoint2D gradedCoordinate(CDbPointQOR const& point) const;
};

} // namespace QorSystem
