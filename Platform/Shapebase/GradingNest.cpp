/*
 * Holds a list of grading sizes, a lookup from size number to list position, and the number of the
 * medium size, and converts them to and from GradationData. Lookups by number go through the
 * position map, so whatever changes the order of the list has to rebuild that map. The medium is
 * kept as a number rather than an index, so it survives insertions, and it is resolved when it is
 * asked for.
 */
#include <QorConjoin/GradationData.h>
#include <Shapebase/GradingNest.h>

#include <algorithm>

namespace QorSystem {

void GradingNest::insertSize(GradingSize const& size, bool sorted)
{
    int existing = indexOf(size.number);
    if (existing >= 0) {
        m_sizes[existing] = size;
    } else if (!sorted || m_sizes.isEmpty() || m_sizes.last().number < size.number) {
        // The list length before the append is the index the new entry is about to get, so this
        // line has to come first.
        m_positions.insert(size.number, m_sizes.size());
        m_sizes.append(size);
    } else {
        // An equal number was replaced above, so this finds the first larger one. Inserting 38
        // into 36, 40 lands at index 1 and moves 40 to index 2, which makes the stored positions
        // stale.
        auto at = std::find_if(m_sizes.begin(), m_sizes.end(),
                               [&size](GradingSize const& entry) { return !(entry.number < size.number); });
        m_sizes.insert(at, size);
        reindex();
    }
    if (size.sizeBreak == SizeBreak::medium)
        m_medium = size.number;
}

QListEx<SizeNumber> GradingNest::sizeNumberList() const
{
    QListEx<SizeNumber> numbers;
    for (GradingSize const& size : m_sizes)
        numbers.append(size.number);
    return numbers;
}

SizeNumber GradingNest::mediumSize() const
{
    if (m_sizes.isEmpty() || indexOf(m_medium) >= 0)
        return m_medium;
    // The stored number is not in the list, so the lower middle entry stands in: index 1 of four
    // sizes, index 2 of five.
    return m_sizes[(m_sizes.size() - 1) / 2].number;
}

int GradingNest::indexOf(SizeNumber number) const
{
    return m_positions.value(number, -1);
}

void GradingNest::reindex()
{
    m_positions.clear();
    m_positions.reserve(m_sizes.size());
    // When a number occurs twice, the first entry keeps the position.
    for (int i = 0; i < m_sizes.size(); ++i)
        if (!m_positions.contains(m_sizes[i].number))
            m_positions.insert(m_sizes[i].number, i);
}

GradingSize GradingNest::getSize(SizeNumber number) const
{
    int index = indexOf(number);
    return index >= 0 ? m_sizes[index] : GradingSize();
}

GradationData GradingNest::toGradationData() const
{
    std::vector<GradationData::Size> sizes;
    for (GradingSize const& size : m_sizes) {
        GradationData::Size entry;
        entry.number = static_cast<short>(size.number);
        entry.name = size.name();
        entry.sizeBreak = size.sizeBreak.category();
        entry.color = size.color;
        sizes.push_back(entry);
    }
    return GradationData(sizes, t_1_Based(indexOf(mediumSize()) + 1));
}

GradingNest GradingNest::convertFrom(GradationData const* grading)
{
    GradingNest nest;
    if (!grading)
        return nest;
    for (GradationData::Size const& size : grading->sizes()) {
        // A name that merely spells the number is stored as empty specials.
        QString specials = size.name == QString::number(size.number) ? QString() : size.name;
        nest.m_sizes.append(GradingSize(size.number, SizeBreak(size.sizeBreak), specials, size.color));
    }
    nest.reindex();
    t_1_Based sample = grading->sampleSize();
    nest.m_medium = sample.ValidIndex() ? grading->getGradationNum(sample.zeroBased()) : 0;
    return nest;
}

bool GradingNest::operator==(GradingNest const& other) const
{
    if (mediumSize() != other.mediumSize() || m_sizes.size() != other.m_sizes.size())
        return false;
    for (int i = 0; i < m_sizes.size(); ++i) {
        GradingSize const& a = m_sizes[i];
        GradingSize const& b = other.m_sizes[i];
        if (a.number != b.number || a.sizeBreak != b.sizeBreak || a.specials != b.specials || a.color != b.color)
            return false;
    }
    return true;
}

} // namespace QorSystem
