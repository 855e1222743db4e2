#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace QorSystem {

class CDbPointQOR;

// The copies of a group's points, found by their originals: one flat table, sorted once it
// is filled, so that a group's copy costs no allocation per point.
class CopiedPoints
{
public:
    void reserve(std::size_t count) { m_pairs.reserve(count); }
    void add(CDbPointQOR const* original, CDbPointQOR* copy) { m_pairs.emplace_back(original, copy); }
    // Orders the table for find(); call it once all points are added.
    void seal();
    // The copy of original, or null when it was not copied.
    CDbPointQOR* find(CDbPointQOR const* original) const;

private:
    std::vector<std::pair<CDbPointQOR const*, CDbPointQOR*>> m_pairs;
};

} // namespace QorSystem
