#pragma once

// The generated IBA piece files of the Lectra benchmarks: `records` point records of 12 sizes
// each (a closing record every seventh) and `extraCoordinates` further coordinates per record.
#include "IbaFixture.h"

#include <string>
#include <vector>

namespace BenchPieces {

inline std::string generatedPiece(int seed, int extraCoordinates = 10, int records = 1000)
{
    IbaFixture::File f;
    f.nameWords[0] = 1641;
    f.sizes.first = 34, f.sizes.stepBelow = 2, f.sizes.base = 44, f.sizes.stepAbove = 2, f.sizes.brk = 56;
    f.sizes.last = 56;
    for (int i = 0; i < records; ++i) {
        IbaFixture::Point p;
        p.kind = i == 0 ? 7 : (i % 7 == 0 ? 3 : 1);
        p.mode = 5;
        for (int s = 0; s < 12; ++s)
            p.deltas.emplace_back((s - 5) * (i % 13 + seed), (s - 5) * (i % 11));
        f.points.push_back(p);
        IbaFixture::Pairs coords;
        for (int c = 0; c <= extraCoordinates; ++c)
            coords.emplace_back((i * 37 + c) % 30000, (i * 53 + c * 7) % 30000);
        f.coordinates.push_back(coords);
    }
    return IbaFixture::write(f);
}

// The point-record chain is addressed by 16-bit offsets: at most 991 records of 12 sizes fit.
inline std::vector<std::string> generatedPieces(int count, int extraCoordinates = 10, int records = 1000)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(generatedPiece(i, extraCoordinates, records));
    return out;
}

} // namespace BenchPieces
