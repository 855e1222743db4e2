#pragma once

#include "ShapeToolTesting.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <Shapebase/DocumentReport.h>
#include <Shapebase/PieceEditor.h>

namespace QorSystem {
namespace Testing {

inline void expectPoint(GeoPoint2D const& expected, GeoPoint2D const& actual, double tolerance = kPixel)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
}

// The graded "Front" (a 10 × 5 cm rectangle, internal line (2, 2)-(8, 2), punch hole at
// (5, 2.5)) in the tool fixture's view. Its right edge, from (10, 0) to (10, 5), is ring
// edge 2.
class DartToolTest : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        document = gradedDocument();
        front = addFront(*document);
        view.reset(new DocumentView(document));
        view->resize(800, 600);
        view->setScale(10.0);
        view->centerOn(5.0, 2.5);
        driver.reset(new ViewDriver(*view));
    }

    GabaritObject* ring() const { return document->pieces().first()->group()->getFirstGabarit(); }
    PiecePatPtr piece() const { return document->pieces().first(); }
    DartContour* dart(int index = 0) const
    {
        std::vector<DartContour*> darts = ring()->darts();
        return index < int(darts.size()) ? darts[size_t(index)] : nullptr;
    }
    QString dump() const { return DocumentReport::dump(*document); }

    // Clicks 1 and 2 on the right edge 2 cm apart, the apex 3 cm inside.
    void clickContourDart(QString const& answer)
    {
        driver->click(GeoPoint2D(10, 1.5));
        driver->click(GeoPoint2D(10, 3.5));
        answerDialog(answer);
        driver->click(GeoPoint2D(7, 2.5));
    }

    // Between the clicks of a dart or pleat under way only the left button counts: after a
    // first click at `first`, a right or middle click at `second` and at `apex` asks the
    // command's `check` nothing and keeps the cursor of its step; nothing is pushed.
    void expectOnlyTheLeftButtonBetweenClicks(GeoPoint2D const& first, GeoPoint2D const& second,
                                              GeoPoint2D const& apex, char const* check)
    {
        auto const checks = [check] { return CommandRecorder::instance()->count(QLatin1String(check)); };
        const struct
        {
            Qt::CursorShape state;
            GeoPoint2D next;
        } steps[] = {{QorCursor::cross().shape(), second}, {QorCursor::target().shape(), apex}};
        driver->click(first);
        for (auto const& step : steps) {
            QCursor now;
            tool->activeCursor(now);
            ASSERT_EQ(step.state, now.shape());
            int const before = checks();
            for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
                SCOPED_TRACE(testing::Message() << "cursor " << step.state << " button " << button);
                driver->click(step.next, button);
                EXPECT_EQ(before, checks());
                tool->activeCursor(now);
                EXPECT_EQ(step.state, now.shape());
            }
            if (step.state == QorCursor::cross().shape())
                driver->click(step.next);
        }
        EXPECT_EQ(0, stack()->count());
    }

    // A line from the right edge's (10, 2.5) to (7, 2.5), for an external dart.
    void addExternalLine()
    {
        PiecePatPtr copy = front;
        PieceEditor(copy).addInternalSegment(QorPoint(10, 2.5, QorPoint::PlainPoint), QorPoint(7, 2.5, QorPoint::PlainPoint));
    }

    // A move asks for every snap kind, for the hint alone: near the corner (10, 5) the point's
    // caption at the corner, near the right edge the segment's caption at its nearest point
    // (off the grid's points), over empty space no caption, with the grid off and on; the
    // tool's cursor stays and nothing is pushed.
    void expectAMoveHintsEverySnapKind()
    {
        std::vector<QString> const captions = DocumentView::snapInfoTexts();
        ASSERT_EQ(2u, captions.size());
        const struct
        {
            GeoPoint2D at;
            bool shown;
            QString caption;
            GeoPoint2D snapped;
        } places[] = {
            {GeoPoint2D(10.2, 4.8), true, captions[0], GeoPoint2D(10, 5)},
            {GeoPoint2D(10.2, 2.3), true, captions[1], GeoPoint2D(10, 2.3)},
            {GeoPoint2D(20, 2.5), false, QString(), GeoPoint2D()},
        };
        Qt::CursorShape const before = cursorOf(*tool);
        int const pushed = stack()->count();
        for (bool grid : {false, true}) {
            DocumentView::setSnapToGrid(grid);
            for (auto const& place : places) {
                SCOPED_TRACE(testing::Message() << (grid ? "grid on" : "grid off") << ", move to " << place.at.x() << ", "
                                                << place.at.y());
                int const calls = view->instantInfoCalls().size();
                driver->move(place.at);
                ASSERT_EQ(calls + 1, view->instantInfoCalls().size());
                DocumentView::InstantInfoCall const& hint = view->instantInfoCalls().last();
                EXPECT_EQ(place.shown, hint.shown);
                EXPECT_EQ(place.caption, hint.text);
                if (place.shown)
                    expectPoint(place.snapped, hint.at, 1e-9);
            }
        }
        DocumentView::setSnapToGrid(false);
        EXPECT_EQ(before, cursorOf(*tool));
        EXPECT_EQ(pushed, stack()->count());
    }

    PiecePatPtr front;
};

} // namespace Testing
} // namespace QorSystem
