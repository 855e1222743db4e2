#pragma once

namespace QorSystem {

class CDbTraitParams;
class LineObject;

// Draws a line of the older database in its style, cut into straight segments that it hands
// to the receiver's drawingSingleLine. Lengths in centimetres:
// - solid, and any style without a name: the segments between the line's points;
// - dashed: 0.4 drawn, 0.2 left out; double dashed: 0.6, 0.15, 0.15, 0.15; dashed paired:
//   0.25, 0.1, 0.25, 0.4;
// - zigzag and sinus: 0.15 to each side of the line, periods of 0.4 and 0.8;
// - arrows, heads 0.4 long and 0.3 wide: an open head at the end (line arrow); the same with a
//   bar across the start (arrow line); an open head halfway (arrow centre); a closed head at
//   the end (arrow triangle); a sinus with a head (arrow wave); a wave on the left side only
//   with a head (arrow wave up).
class GraphicDevice
{
public:
    // `phase`: how far into its dash or wave pattern the line starts.
    void drawTrait(LineObject* line, CDbTraitParams* params, double phase) const;
};

} // namespace QorSystem
