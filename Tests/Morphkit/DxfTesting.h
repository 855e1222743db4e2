#pragma once

// A drawing built through the exported DXF functions, released at the end of the test.
#include <DxfData.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace QorSystem {
namespace Testing {

struct Drawing
{
    void* h = nullptr;

    Drawing() { DXFCreateNewFile(&h); }
    ~Drawing() { DXFReleaseFile(&h); }
    Drawing(Drawing const&) = delete;
    Drawing& operator=(Drawing const&) = delete;

    dxf_file* file() const { return static_cast<dxf_file*>(h); }

    // One size set per list of names.
    void sizes(std::vector<std::vector<char const*>> const& sets)
    {
        for (auto const& names : sets) {
            int set = -1;
            DXFAddSizeSet(h, &set);
            for (char const* name : names)
                DXFAddSize(h, set, name);
        }
    }

    // A merged rule from one list of (dx, dy) pairs per size set.
    int rule(std::vector<std::vector<std::pair<double, double>>> const& pairs)
    {
        int number = -1;
        DXFCreateGradeRule(h, &number);
        for (int s = 0; s < static_cast<int>(pairs.size()); ++s)
            for (int k = 0; k < static_cast<int>(pairs[s].size()); ++k)
                DXFSetDelta(h, number, s, k, pairs[s][k].first, pairs[s][k].second);
        int merged = number;
        DXFFixupGradeRule(h, number, &merged);
        return merged;
    }

    int ruleCount() const
    {
        int n = 0;
        for (auto* r = file()->rules; r; r = r->next)
            ++n;
        return n;
    }

    int piece(char const* name)
    {
        int index = -1;
        DXFAddPiece(h, name, &index);
        return index;
    }

    int element(int piece, int type, int closed)
    {
        int index = -1;
        DXFCreateElement(h, piece, type, closed, &index);
        return index;
    }

    int point(int piece, int element, double x, double y, int rule, int layer = 1, int curve = 0,
              int notch = 0, double depth = 0, double angle = 0, double notch39 = 0)
    {
        int index = -1;
        DXFAddPoint(h, piece, element, layer, curve, x, y, notch, depth, angle, notch39, rule, &index);
        return index;
    }
};

} // namespace Testing
} // namespace QorSystem
