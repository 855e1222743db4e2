#pragma once

#include <QorConjoin/CDbTraitParams.h>

class QTextStream;

namespace QorSystem {

// Receives the straight segments of a line drawing and writes each as its own Illustrator
// group.
class t_Trait_Params_IllustratorPat : public CDbTraitParams
{
public:
    explicit t_Trait_Params_IllustratorPat(QTextStream& out) : m_out(out) {}

    void drawingSingleLine(GeoPoint2D const& a, GeoPoint2D const& b) override;

private:
    QTextStream& m_out;
};

} // namespace QorSystem
