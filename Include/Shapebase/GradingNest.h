#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/GradingSize.h>

#include <QHash>

namespace QorSystem {

class GradationData;

// The size set of a graded document, in nest order, with its medium (base) size.
class GradingNest
{
public:
    explicit GradingNest(SizeNumber medium = 0) : m_medium(medium) {}

    // Inserts a size; a size of the same number is replaced in place. With `sorted` the
    // sizes stay in ascending number order, otherwise new sizes go to the end. A size of
    // the Medium break becomes the medium size.
    void insertSize(GradingSize const& size, bool sorted);
    QListEx<GradingSize> sizeList() const { return m_sizes; }
    QListEx<SizeNumber> sizeNumberList() const;
    int sizeCount() const { return m_sizes.size(); }
    bool isEmpty() const { return m_sizes.isEmpty(); }
    // The number of the medium size: the one set, or the middle size when that is not in
    // the nest.
    SizeNumber mediumSize() const;
    void setMediumSize(SizeNumber medium) { m_medium = medium; }
    // The 0-based position of a size number, -1 when absent; constant time.
    int indexOf(SizeNumber number) const;
    // The size of that number (a default size when absent).
    GradingSize getSize(SizeNumber number) const;

    // The grading table of the older database for this nest, and back.
    GradationData toGradationData() const;
    static GradingNest convertFrom(GradationData const* grading);

    bool operator==(GradingNest const& other) const;

private:
    void reindex();

    QListEx<GradingSize> m_sizes;
    QHash<SizeNumber, int> m_positions; // size number to its position in m_sizes
    SizeNumber m_medium;
};

} // namespace QorSystem
