#include "CheckTesting.h"

#include "GradingState.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>

#include <vector>

#include <gtest/gtest.h>

using namespace QorSystem;

// A piece outside any document has no grading data: there is no size to grade it into.
TEST(GradingState, APieceWithoutGradingDataPassesAndKeepsTheReport)
{
    Testing::CheckPiece piece;
    piece.point(0, 0);
    piece.point(10, 0);
    ASSERT_EQ(nullptr, piece.group()->getGradingData());
    CGradingState check;
    EXPECT_TRUE(check.isValid(piece.group()));
    EXPECT_TRUE(check.report().isEmpty());
}

namespace {
// A piece of a document with the sizes S, M (base) and L, whose contours are rings of points
// graded by their offsets in S, M and L.
class GradedPiece
{
public:
    explicit GradedPiece(int sizeCount = 3)
    {
        std::vector<GradationData::Size> sizes;
        for (int i = 0; i < sizeCount; ++i) {
            GradationData::Size size;
            size.number = short(i + 1);
            size.name = QString::number(i + 1);
            sizes.push_back(size);
        }
        m_document.setGradingData(GradationData(sizes, t_1_Based(sizeCount > 1 ? 2 : 1)));
        m_piece.setDocument(&m_document);
    }
    ~GradedPiece() { m_piece.setDocument(nullptr); }

    struct Corner
    {
        double x, y;
        std::vector<GeoPoint2D> offsets;
    };
    void contour(std::vector<Corner> const& corners)
    {
        std::vector<CDbPointQOR*> ring;
        for (Corner const& corner : corners) {
            CDbPointQOR* point = m_piece.groupAddVector(new CDbPointPAT(corner.x, corner.y, CDbPointQOR::TurnPoint));
            point->setGrading(corner.offsets);
            ring.push_back(point);
        }
        m_piece.addGabarit(new GabaritObject)->setRing(ring);
    }
    CDbGroupObject* group() { return &m_piece; }

private:
    CDbQORDocument m_document;
    CDbGroupObjectPAT m_piece;
};

typedef std::vector<GeoPoint2D> Offsets;
Offsets const kStill = {GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 0)};
QString const kGradingRecord = QStringLiteral("Grading//Grading Error//");

// The 10 x 5 rectangle; its corner (10, 5) takes the given offsets.
void rectangle(GradedPiece& piece, Offsets const& topRight, double dx = 0)
{
    piece.contour({{dx + 0, 0, kStill}, {dx + 10, 0, kStill}, {dx + 10, 5, topRight}, {dx + 0, 5, kStill}});
}

// (10, 5) moved to (-10, 5) in L: the right side crosses the left one.
Offsets const kCrossInL = {GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(-20, 0)};

std::vector<QString> debugLines;
void keepDebugLine(QtMsgType type, QMessageLogContext const&, QString const& text)
{
    if (type == QtDebugMsg)
        debugLines.push_back(text);
}
} // namespace

TEST(GradingState, ACrossingInTheFirstOrTheLastSizeIsOneRecord)
{
    struct Case
    {
        char const* name;
        Offsets topRight;
        bool valid;
    } const cases[] = {
        {"the first size", {GeoPoint2D(-20, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 0)}, false},
        {"the last size", kCrossInL, false},
        {"every size", {GeoPoint2D(-20, 0), GeoPoint2D(-20, 0), GeoPoint2D(-20, 0)}, false},
        // Short of the left side: the right side leans over but crosses nothing.
        {"graded but sound", {GeoPoint2D(-9.5, 0), GeoPoint2D(0, 0), GeoPoint2D(5, 5)}, true},
        // In L the corner lands on (0, 5): the repeated point goes, a triangle is left.
        {"a point repeated", {GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(-10, 0)}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GradedPiece piece;
        rectangle(piece, c.topRight);
        CGradingState check;
        EXPECT_EQ(c.valid, check.isValid(piece.group()));
        EXPECT_EQ(c.valid ? QString() : kGradingRecord, check.report());
    }
}

TEST(GradingState, EveryContourIsGradedAndASoundPieceKeepsTheReport)
{
    GradedPiece crossing;
    rectangle(crossing, kStill);
    rectangle(crossing, kCrossInL, 30);
    GradedPiece sound;
    rectangle(sound, kStill);
    rectangle(sound, kStill, 30);
    CGradingState check;
    EXPECT_FALSE(check.isValid(crossing.group()));
    EXPECT_EQ(kGradingRecord, check.report());
    EXPECT_TRUE(check.isValid(sound.group()));
    EXPECT_EQ(kGradingRecord, check.report());
}

TEST(GradingState, ACrossingOfTheClosingEdgeCounts)
{
    // In L the last corner (0, 5) moves to (20, 2.5): the edge back to (0, 0) crosses the
    // right side.
    GradedPiece piece;
    piece.contour({{0, 0, kStill},
                   {10, 0, kStill},
                   {10, 5, kStill},
                   {0, 5, {GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(20, -2.5)}}});
    CGradingState check;
    EXPECT_FALSE(check.isValid(piece.group()));
}

TEST(GradingState, NoSizeOrNoContourPasses)
{
    GradedPiece noSizes(0);
    rectangle(noSizes, kCrossInL);
    GradedPiece noContour;
    CGradingState check;
    EXPECT_TRUE(check.isValid(noSizes.group()));
    EXPECT_TRUE(check.isValid(noContour.group()));
    EXPECT_TRUE(check.report().isEmpty());
}

TEST(GradingState, AHitIsTranslatedInItsContextAndWrittenToTheDebugOutput)
{
    GradedPiece piece;
    rectangle(piece, kCrossInL);
    Testing::BracketTranslator translator("CGradingState");
    debugLines.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    CGradingState check;
    bool valid = check.isValid(piece.group());
    qInstallMessageHandler(previous);
    EXPECT_FALSE(valid);
    EXPECT_EQ(QStringLiteral("Grading//[Grading Error]//"), check.report());
    EXPECT_EQ(std::vector<QString>({QStringLiteral("self intersention")}), debugLines);
}
