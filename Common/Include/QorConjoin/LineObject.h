#pragma once

#include <QorConjoin/TypeTrait.h>
#include <QorGeo/GeoPoint2D.h>

#include <cstddef>
#include <vector>

namespace QorSystem {

class CDbPointQOR;
class CurveObject;

// A line of the older database between two points of the group; a curved line carries a
// curve whose inner points lie between the two ends.
class LineObject
{
public:
    // Line kinds.
    enum Kind { InternalLine = 0, SewingLine = 11, InternalCutLine = 20 };

    LineObject(CDbPointQOR* v1, CDbPointQOR* v2, short kind = InternalLine, CurveObject* curve = nullptr);
    virtual ~LineObject();
    LineObject(LineObject const&) = delete;
    LineObject& operator=(LineObject const&) = delete;
    // Lines come from a pool of their own: no allocator's header per line.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    CDbPointQOR* getV1() const { return m_v1; }
    CDbPointQOR* getV2() const { return m_v2; }
    void setEnds(CDbPointQOR* v1, CDbPointQOR* v2);
    short kind() const { return m_kind; }
    void setKind(short kind) { m_kind = kind; }
    // The line's curve, null for a straight line.
    CurveObject* getCurve() const { return m_curve; }
    void setCurve(CurveObject* curve) { m_curve = curve; }
    // How the line is drawn: solid unless set. Any int is kept as it is given.
    e_Type_Trait lineStyle() const { return m_style; }
    void setLineStyle(e_Type_Trait style) { m_style = style; }
    // The next line of the group's chain.
    LineObject* nextLine() const { return m_next; }

    bool isInternal() const { return m_kind == InternalLine || m_kind == InternalCutLine; }
    // Whether the point is an end or a curve point of the line.
    bool isInThisLine(CDbPointQOR const* point) const;
    // The line's points in order: V1, the curve's inner points, V2.
    std::vector<CDbPointQOR*> points() const;
    // Appends what points() gives to `into`.
    void appendPoints(std::vector<CDbPointQOR*>& into) const;
    std::vector<GeoPoint2D> positions() const;
    double length() const;
    double distance(GeoPoint2D const& point) const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    // Empties a line that belongs to no group (no ends, no curve), deletes it and sets the
    // pointer to null; the points and the curve are left to their owners.
    static void destoryLine(LineObject** line);

private:
    friend class CDbGroupObject;

    CDbPointQOR* m_v1;
    CDbPointQOR* m_v2;
    CurveObject* m_curve;
    LineObject* m_next;
    // The small fields side by side.
    short m_kind;
    bool m_selected;
    e_Type_Trait m_style;
};

} // namespace QorSystem
