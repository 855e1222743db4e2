#pragma once

// The large graded drawing of the benchmarks: `pieces` pieces of one closed boundary of
// `points` points, each with its rule over one size set of `sizes` sizes.
#include <DxfData.h>

#include <cmath>
#include <string>

namespace QorSystem {
namespace Testing {

inline void* buildDrawing(int pieces, int sizes, int points)
{
    void* h = nullptr;
    DXFCreateNewFile(&h);
    int set = -1;
    DXFAddSizeSet(h, &set);
    for (int s = 0; s < sizes; ++s)
        DXFAddSize(h, set, std::to_string(34 + 2 * s).c_str());
    DXFSetBaseSize(h, set, sizes / 2);
    for (int p = 0; p < pieces; ++p) {
        int piece = -1;
        DXFAddPiece(h, ("PIECE" + std::to_string(p)).c_str(), &piece);
        int element = -1;
        DXFCreateElement(h, piece, kDxfBoundaryType, 1, &element);
        for (int i = 0; i < points; ++i) {
            double const a = 2.0 * kDxfPi * i / points;
            int rule = -1;
            DXFCreateGradeRule(h, &rule);
            for (int s = 0; s < sizes; ++s)
                DXFSetDelta(h, rule, 0, s, (s - sizes / 2) * std::cos(a) * (1 + p % 7),
                            (s - sizes / 2) * std::sin(a) * (1 + i % 5));
            int merged = rule;
            DXFFixupGradeRule(h, rule, &merged);
            int point = -1;
            DXFAddPoint(h, piece, element, 1, i % 3, 300 * std::cos(a), 400 * std::sin(a), i % 50 == 0, 5, 90, 0,
                        merged, &point);
        }
    }
    return h;
}

} // namespace Testing
} // namespace QorSystem
