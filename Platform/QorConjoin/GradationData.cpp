/*
 * Keeps an ordered list of sizes with one of them marked as the sample, and answers lookups by
 * place in the list or by size number. Places arrive as 0-based or 1-based index types, and one
 * outside the list gives a zero, empty or default value instead of an error. A duplicate of the
 * whole object can be made on request; it stays held here and is dropped when the list is set or
 * assigned anew. The irregular variant guards its list of offsets by place in the same way.
 */
#include <QorConjoin/GradationData.h>

namespace QorSystem {

GradationData::GradationData(std::vector<Size> const& sizes, t_1_Based sample)
{
    setSizes(sizes, sample);
}

// The held duplicate is not carried over: the new object starts without one, which also keeps
// copyGradationNest() from copying copies.
GradationData::GradationData(GradationData const& other) : m_sizes(other.m_sizes), m_sample(other.m_sample) {}

GradationData& GradationData::operator=(GradationData const& other)
{
    m_sizes = other.m_sizes;
    m_sample = other.m_sample;
    m_copy.reset();
    return *this;
}

GradationData::~GradationData() {}

void GradationData::setSizes(std::vector<Size> const& sizes, t_1_Based sample)
{
    m_sizes = sizes;
    // A sample outside 1..gradationNum() falls back to the first size, or to 0 when the list is
    // empty: with three sizes, 5 becomes 1.
    m_sample = (sample.value >= 1 && sample.value <= gradationNum()) ? sample : t_1_Based(m_sizes.empty() ? 0 : 1);
    m_copy.reset();
}

short GradationData::getGradationNum(t_0_Based index) const
{
    return validIndex(index) ? m_sizes[size_t(index.value)].number : 0;
}

QString GradationData::getName(t_0_Based index) const
{
    return validIndex(index) ? m_sizes[size_t(index.value)].name : QString();
}

int GradationData::getBreak(t_0_Based index) const
{
    return validIndex(index) ? m_sizes[size_t(index.value)].sizeBreak : 0;
}

QColor GradationData::getColor(t_0_Based index) const
{
    return validIndex(index) ? m_sizes[size_t(index.value)].color : QColor();
}

// Searches from the front, so the first of several equal numbers wins. The result counts from 1,
// which leaves 0 free to mean not found.
t_1_Based GradationData::getIndexAccordingGradation(short sizeNumber) const
{
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        if (m_sizes[i].number == sizeNumber)
            return t_1_Based(int(i) + 1);
    }
    return t_1_Based(0);
}

// Takes a 1-based place but stores the 0-based one in the handle: 1 gives index 0. A place outside
// the list returns the handle as constructed.
NumberBreakIndex GradationData::getNumberBreakIndex(short index1Based) const
{
    NumberBreakIndex handle;
    t_0_Based index(index1Based - 1);
    if (!validIndex(index))
        return handle;
    handle.number = m_sizes[size_t(index.value)].number;
    handle.sizeBreak = m_sizes[size_t(index.value)].sizeBreak;
    handle.index = index;
    return handle;
}

QList<short> GradationData::sizeList() const
{
    QList<short> numbers;
    for (Size const& size : m_sizes)
        numbers.append(size.number);
    return numbers;
}

QList<short> GradationData::getSizeIndicesForDrawing() const
{
    QList<short> indices;
    for (short i = 1; i <= gradationNum(); ++i)
        indices.append(i);
    return indices;
}

// The duplicate stays owned by this object. The pointer is good until the next call, setSizes(),
// an assignment or the end of this object.
GradationData* GradationData::copyGradationNest() const
{
    m_copy.reset(new GradationData(*this));
    return m_copy.get();
}

GeoPoint2D IrregularGradationData::getGradation(t_0_Based index) const
{
    if (!index.ValidIndex() || index.value >= count())
        return GeoPoint2D();
    return m_offsets[size_t(index.value)];
}

void IrregularGradationData::setGradation(t_0_Based index, GeoPoint2D const& offset)
{
    if (index.ValidIndex() && index.value < count())
        m_offsets[size_t(index.value)] = offset;
}

} // namespace QorSystem
