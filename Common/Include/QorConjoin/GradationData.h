#pragma once

#include <QorConjoin/DbTypes.h>
#include <QorGeo/GeoPoint2D.h>

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace QorSystem {

// The grading table of the older database: the document's sizes in nest order and the
// sample (base) size, held 1-based. Mirrors the document's GradingNest.
class GradationData
{
public:
    struct Size
    {
        short number = 0;
        QString name;
        int sizeBreak = 0;
        QColor color;
    };

    GradationData() {}
    GradationData(std::vector<Size> const& sizes, t_1_Based sample);
    GradationData(GradationData const& other);
    GradationData& operator=(GradationData const& other);
    ~GradationData();

    void setSizes(std::vector<Size> const& sizes, t_1_Based sample);
    std::vector<Size> const& sizes() const { return m_sizes; }

    // Number of sizes.
    short gradationNum() const { return static_cast<short>(m_sizes.size()); }
    bool isGradationNestDefined() const { return !m_sizes.empty(); }
    // The base size, 1-based; not valid when there are no sizes.
    t_1_Based sampleSize() const { return m_sample; }

    // Size number, name, break and colour of a 0-based index (0, "", 0, invalid outside).
    short getGradationNum(t_0_Based index) const;
    QString getName(t_0_Based index) const;
    int getBreak(t_0_Based index) const;
    QColor getColor(t_0_Based index) const;
    // The 1-based index of the size with that number; not valid when none has it.
    t_1_Based getIndexAccordingGradation(short sizeNumber) const;
    // The handle of a 1-based size index.
    NumberBreakIndex getNumberBreakIndex(short index1Based) const;

    // Size numbers in nest order.
    QList<short> sizeList() const;
    // 1-based indices of the sizes that are drawn: every size.
    QList<short> getSizeIndicesForDrawing() const;
    // A copy of the table, owned by this table (callers never release it).
    GradationData* copyGradationNest() const;

private:
    bool validIndex(t_0_Based index) const { return index.ValidIndex() && index.value < gradationNum(); }

    std::vector<Size> m_sizes;
    t_1_Based m_sample;
    mutable std::unique_ptr<GradationData> m_copy;
};

// A table of per-size offsets of one point, in centimetres.
class IrregularGradationData
{
public:
    explicit IrregularGradationData(short sizeCount = 0) : m_offsets(sizeCount > 0 ? sizeCount : 0) {}

    short count() const { return static_cast<short>(m_offsets.size()); }
    // The offset of a 0-based size; (0, 0) outside the table.
    GeoPoint2D getGradation(t_0_Based index) const;
    void setGradation(t_0_Based index, GeoPoint2D const& offset);

private:
    std::vector<GeoPoint2D> m_offsets;
};

} // namespace QorSystem
