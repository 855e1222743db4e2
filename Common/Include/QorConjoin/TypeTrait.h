#pragma once

namespace QorSystem {

// How a line of the older database is drawn. Writers name each value; any other int is kept
// and has no name.
enum e_Type_Trait : int {
    e_Solid = 0,
    e_LineArrow = 1,
    e_LineArrowLine = 2,
    e_LineArrowCenter = 3,
    e_LineArrowTriangle = 4,
    e_Dashed = 5,
    e_DoubleDashed = 6,
    e_DashedPaired = 7,
    e_Zigzag = 8,
    e_Sinus = 9,
    e_LineArrowWave = 10,
    e_LineArrowWaveUp = 11
};

} // namespace QorSystem
