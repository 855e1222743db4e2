/*
 * Maps original points to their copies through a table sorted by the original's address. Once the
 * table is filled, seal must run before find, whose binary search relies on that order.
 */
#include <QorConjoin/CopiedPoints.h>

#include <algorithm>
#include <functional>

namespace QorSystem {

namespace {
bool byOriginal(std::pair<CDbPointQOR const*, CDbPointQOR*> const& a, std::pair<CDbPointQOR const*, CDbPointQOR*> const& b)
{
    // std::less gives a total order even for pointers into unrelated allocations, which the
    // built-in comparison does not promise.
    return std::less<CDbPointQOR const*>()(a.first, b.first);
}
} // namespace

void CopiedPoints::seal()
{
    // Points are mostly allocated in order, so the table often is sorted already.
    if (!std::is_sorted(m_pairs.begin(), m_pairs.end(), byOriginal))
        std::sort(m_pairs.begin(), m_pairs.end(), byOriginal);
}

CDbPointQOR* CopiedPoints::find(CDbPointQOR const* original) const
{
    auto const key = std::make_pair(original, static_cast<CDbPointQOR*>(nullptr));
    auto const it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key, byOriginal);
    return it != m_pairs.end() && it->first == original ? it->second : nullptr;
}

} // namespace QorSystem
