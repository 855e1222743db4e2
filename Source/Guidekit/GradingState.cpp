/*
 * Tests a piece in each size due for drawing: every contour's points are moved to their graded
 * positions and the resulting polygon is checked for crossing itself. One crossing in one size is
 * enough to fail the piece.
 */
#include "GradingState.h"
#include "ContourRing.h"
#include "StateFactory.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/GradationData.h>
#include <QorGeo/Polygon2D.h>

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <vector>

QOR_REGISTER_STATE(QorSystem::CGradingState, "Grading")

namespace QorSystem {

bool CGradingState::isValid(CDbGroupObject* piece) const
{
    GradationData const* grading = piece->getGradingData();
    // Without grading data there are no sizes to test, so the piece passes.
    if (grading == nullptr)
        return true;
    bool valid = true;
    for (short size : grading->copyGradationNest()->getSizeIndicesForDrawing()) {
        NumberBreakIndex const index = grading->getNumberBreakIndex(size);
        for (GabaritObject* contour = piece->getFirstGabarit(); contour != nullptr; contour = contour->nextGabarit()) {
            std::vector<GeoPoint2D> graded;
            walkContourRing(contour, [&](CDbPointQOR* point) {
                GeoPoint2D position(0.0, 0.0);
                point->transferGradationInAbsoluteSpeed(index, &position);
                graded.push_back(position);
            });
            // Drops only equal neighbours: A, B, B, C, A becomes A, B, C, A, so the first point
            // taken again at the ring's end stays.
            graded.erase(std::unique(graded.begin(), graded.end()), graded.end());
            GeoPolygon2D<GeoPoint2D> polygon(graded, false);
            if (polygon.selfIntersection()) {
                qDebug() << "self intersention";
                setReport(QStringLiteral("Grading//") + QCoreApplication::translate("CGradingState", "Grading Error")
                          + QStringLiteral("//"));
                // The loops run on after a crossing; a later one sets the same report text again.
                valid = false;
            }
        }
    }
    return valid;
}

} // namespace QorSystem
