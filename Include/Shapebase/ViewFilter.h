#pragma once

namespace QorSystem {

// Which kinds of objects a view shows, as bits. Every bit is visible by default except
// 32, the "objects stay in place" mode bit.
class ViewFilter
{
public:
    ViewFilter() : m_mask(~0u & ~kFixedObjects) {}
    explicit ViewFilter(unsigned mask) : m_mask(mask) {}
    virtual ~ViewFilter() {}

    bool isVisible(int flag) const { return (m_mask & unsigned(flag)) != 0; }
    void setVisible(int flag, bool visible);
    unsigned mask() const { return m_mask; }
    void setMask(unsigned mask) { m_mask = mask; }

    static constexpr unsigned kFixedObjects = 32;

private:
    unsigned m_mask;
};

// A view filter over the pieces of some style kinds (bits 1 plan, 2 pattern).
class PatternFilter : public ViewFilter
{
public:
    explicit PatternFilter(int pieceKinds) : m_pieceKinds(pieceKinds) {}

    int pieceKinds() const { return m_pieceKinds; }
    bool isPieceVisible(int styleKind) const { return (m_pieceKinds & styleKind) != 0; }

    // The filter of the default screen view: every piece.
    static PatternFilter defaultScreenView() { return PatternFilter(3); }

private:
    int m_pieceKinds;
};

inline void ViewFilter::setVisible(int flag, bool visible)
{
    if (visible)
        m_mask |= unsigned(flag);
    else
        m_mask &= ~unsigned(flag);
}

} // namespace QorSystem
