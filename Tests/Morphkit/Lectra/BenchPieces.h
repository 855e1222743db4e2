#pragma once

// The generated IBA piece files of the Lectra benchmarks: 1000 point records in ten lines,
// 12 sizes in mode 5, ten further coordinates per corner, every fourth record a mode-1 record
// whose coordinates are five half circles.
#include "IbaFixture.h"

#include <string>

namespace BenchPieces {

int const Files = 60;
int const Records = 1000;
int const LineRecords = 100;
int const Spacing = 600;

inline IbaFixture::Pairs curveAfter(int x, int y, bool arcs)
{
    IbaFixture::Pairs coords;
    for (int c = 0; c < 10; ++c) {
        if (arcs) // middle and end of a half circle of radius 60
            coords.emplace_back(c % 2 == 0 ? x + 60 * (c / 2) + 60 : x + 60 * (c / 2) + 120, c % 2 == 0 ? y + 60 : y);
        else
            coords.emplace_back(x + 54 * (c + 1), y + (c % 3) * 7);
    }
    return coords;
}

inline std::string generatedPiece(int seed)
{
    IbaFixture::File f;
    f.nameWords[0] = 1641;
    f.sizes.first = 34, f.sizes.stepBelow = 2, f.sizes.base = 44, f.sizes.stepAbove = 2, f.sizes.brk = 56;
    f.sizes.last = 56;
    for (int i = 0; i < Records; ++i) {
        int const k = i % LineRecords;
        IbaFixture::Point p;
        p.kind = k == 0 ? 7 : (k == LineRecords - 1 ? 3 : 1);
        bool const arcs = i % 4 == 1;
        p.mode = arcs ? 1 : 5;
        for (int s = 0; arcs == false && s < 11; ++s)
            p.deltas.emplace_back((s - 5) * (i % 13 + seed), (s - 5) * (i % 11));
        f.points.push_back(p);
        int const x = k * Spacing - 30000;
        int const y = (i / LineRecords) * 6000 - 30000;
        IbaFixture::Pairs coords{{x, y}};
        for (auto const& c : curveAfter(x, y, arcs))
            coords.push_back(c);
        f.coordinates.push_back(coords);
    }
    return IbaFixture::write(f);
}

} // namespace BenchPieces
