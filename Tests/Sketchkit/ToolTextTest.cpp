/*
 * Clicks in an offscreen view with a text tool current and checks the text that results, its undo
 * step and the commands recorded. A click opens a dialog, which the set-up's hook answers from a
 * script, so a test lays down the answer before it clicks. What the click hits decides the
 * outcome: a free point, an edge of the piece or a text already there. The last test bypasses the
 * tool and lets the viewer fill a TextInfo directly.
 */
#include "DartToolTesting.h"
#include "ToolBase.h"

#include <Shapebase/ShapeInfoViewer.h>
#include <Shapebase/TextInfo.h>

#include <QorConjoin/TextQOR.h>

#include <QPlainTextEdit>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ToolTextTest : public DartToolTest
{
protected:
    void SetUp() override
    {
        DartToolTest::SetUp();
        use("text");
        // Notes the text the dialog opens with before the script can overwrite it. The lambda
        // holds this fixture's address, so it must not be run once the fixture is gone.
        QorDialog::setExecHook([this](QDialog& dialog) {
            if (QPlainTextEdit* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("editText")))
                shownTexts.append(edit->toPlainText());
            return DialogScript::instance()->answer(dialog);
        });
    }

    QList<TextQOR*> texts() const { return piece()->group()->texts(); }

    // One entry for each dialog that has the edit field, in the order they were opened; index 1 is
    // the second.
    QStringList shownTexts;
};

TEST_F(ToolTextTest, AFreeClickAddsTheTextAtThePressWithTheTypedAngleAndUndoRemovesIt)
{
    int const before = texts().size();
    answerDialog(QStringLiteral("accept editText=HELLO editAngle=30 selectLetterSize=10"));
    driver->click(GeoPoint2D(4, 1));
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(before + 1, texts().size());
    TextQOR const* text = texts().last();
    EXPECT_EQ(QStringLiteral("HELLO"), text->content());
    // The mouse event carries whole pixels, so the expected place is the pixel's own scene point
    // and not exactly (4, 1).
    expectPoint(onPixel(GeoPoint2D(4, 1)), text->position());
    EXPECT_DOUBLE_EQ(30.0, text->rotation());
    EXPECT_EQ(10, text->letterSize());
    // No alignment is answered, so this is the one a text gets without a choice.
    EXPECT_EQ(Qt::AlignHCenter | Qt::AlignBottom, text->alignment());
    EXPECT_EQ(1, int(document->pieces().size()));
    ASSERT_EQ(1, view->scene()->activateCalls().size()) << "the changed piece is shown";
    EXPECT_EQ(piece(), view->scene()->activateCalls().last().piece);
    EXPECT_TRUE(view->scene()->activateCalls().last().flag);
    stack()->undo();
    EXPECT_EQ(before, texts().size());
}

// Both cases click the same edge at x = 10. Along it the text stands at 90 degrees; reversing
// gives 90 - 180 = -90. The comparison is of plain numbers, so 270 would fail although it is the
// same direction.
TEST_F(ToolTextTest, AlongTheRightEdgeTheTextTurnsToTheEdgeAndReverseTurnsItAHalfTurnMore)
{
    struct Case
    {
        char const* answer;
        double rotation;
        int letterSize;
        Qt::Alignment alignment;
    } const cases[] = {
        {"accept editText=FOLD checkSegAlign=on selectLetterSize=18 selectAlignment=Left selectVAlign=Below", 90.0, 18,
         Qt::AlignLeft | Qt::AlignTop},
        {"accept editText=FOLD checkSegAlign=on checkReverse=on selectLetterSize=24 selectAlignment=Right "
         "selectVAlign=Middle",
         -90.0, 24, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (Case const& c : cases) {
        answerDialog(QString::fromLatin1(c.answer));
        driver->click(GeoPoint2D(10, 2.5));
        TextQOR const* text = texts().last();
        EXPECT_EQ(QStringLiteral("FOLD"), text->content());
        // Only the height follows the mouse pixel; x must be the edge's own 10.
        expectPoint(GeoPoint2D(10, onPixel(GeoPoint2D(10, 2.5)).y()), text->position());
        EXPECT_DOUBLE_EQ(c.rotation, text->rotation()) << c.answer;
        EXPECT_EQ(c.letterSize, text->letterSize()) << c.answer;
        EXPECT_EQ(c.alignment, text->alignment()) << c.answer;
        // The info handed over says the box is fully checked.
        EXPECT_EQ(QStringLiteral("along segment (box 2) FOLD"), CommandRecorder::instance()->calls().last().arguments);
        // Without the undo the next click could land on this text and edit it instead of adding
        // one.
        stack()->undo();
    }
}

// On an edge with "Align Text Along Segment" left unchecked the text is a free one: at the
// press, with the typed angle.
TEST_F(ToolTextTest, OnAnEdgeWithTheBoxUncheckedTheTextIsFreeAtThePress)
{
    answerDialog(QStringLiteral("accept editText=EDGE editAngle=30"));
    driver->click(GeoPoint2D(10, 2.5));
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringLiteral("free EDGE"), CommandRecorder::instance()->calls().last().arguments);
    TextQOR const* text = texts().last();
    EXPECT_EQ(QStringLiteral("EDGE"), text->content());
    expectPoint(onPixel(GeoPoint2D(10, 2.5)), text->position());
    EXPECT_DOUBLE_EQ(30.0, text->rotation());
}

// While the dialog is open, a click on an edge shows the pivot marker at the edge point; a
// free click shows none.
TEST_F(ToolTextTest, ThePivotMarksTheEdgePointOnlyWhileAnEdgeTextIsAsked)
{
    struct Case
    {
        GeoPoint2D click;
        bool marked;
    } const cases[] = {{GeoPoint2D(10, 2.5), true}, {GeoPoint2D(30, 30), false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.click.x() << ", " << c.click.y());
        bool shown = false;
        QPointF shownAt;
        // Replaces the set-up's hook: the marker exists only while the dialog is open, so it has
        // to be looked for from inside.
        QorDialog::setExecHook([&](QDialog&) {
            ToolBase const* base = dynamic_cast<ToolBase const*>(tool.get());
            shown = base && base->hasPivot();
            for (QGraphicsItem* item : view->scene()->items())
                if (item->type() == QGraphicsRectItem::Type)
                    shownAt = item->pos();
            // Cancelling adds no text, so the second case meets the same document.
            return int(QDialog::Rejected);
        });
        driver->click(c.click);
        EXPECT_EQ(c.marked, shown);
        if (c.marked) {
            EXPECT_EQ(QPointF(10, onPixel(c.click).y()), shownAt) << "on the edge, level with the press";
        }
        EXPECT_FALSE(dynamic_cast<ToolBase const*>(tool.get())->hasPivot()) << "gone once the dialog is closed";
    }
}

TEST_F(ToolTextTest, EveryLeftPressIsAccepted)
{
    answerDialog(QStringLiteral("reject"));
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), GeoPoint2D(4, 1)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Qt creates a mouse event accepted, so the flag is cleared to show that the tool itself
        // sets it.
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted()) << "a cancelled dialog too";
    }
}

TEST_F(ToolTextTest, AClickOnATextShowsItAndChangesItInPlaceKeepingMarkedValues)
{
    answerDialog(QStringLiteral("accept editText=ONE editAngle=15"));
    driver->click(GeoPoint2D(4, 1));
    int const count = texts().size();
    TextQOR const* text = texts().last();
    // The middle of the text's box, so that the second click hits the text and not the bare piece.
    GeoPoint2D inside = text->boundingRect().center();
    // An empty angle, unlike the empty text refused in the next test, is a valid answer.
    answerDialog(QStringLiteral("accept editText=TWO editAngle="));
    driver->click(inside);
    ASSERT_EQ(2, shownTexts.size());
    EXPECT_EQ(QStringLiteral("ONE"), shownTexts[1]);
    EXPECT_EQ(count, texts().size());
    EXPECT_EQ(QStringLiteral("TWO"), texts().last()->content());
    EXPECT_DOUBLE_EQ(15.0, texts().last()->rotation()) << "no angle keeps the text's own";
}

// Three ways to end without a text: the command is refused, the text is empty, the dialog is
// cancelled. The counts are checked once at the end, as a push by any of them would still show.
TEST_F(ToolTextTest, ARefusedOrEmptyTextPushesNothing)
{
    int const before = texts().size();
    CommandRecorder::instance()->refuseNext(QStringLiteral("AddTextCommand::create"));
    answerDialog(QStringLiteral("accept editText=HELLO"));
    driver->click(GeoPoint2D(4, 1));
    answerDialog(QStringLiteral("accept editText="));
    driver->click(GeoPoint2D(4, 1));
    answerDialog(QStringLiteral("reject"));
    driver->click(GeoPoint2D(4, 1));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(before, texts().size());
    EXPECT_TRUE(view->scene()->activateCalls().isEmpty());
}

TEST_F(ToolTextTest, TheViewerWritesTheSixFieldsBackAndNotALockedOne)
{
    TextInfo info;
    info.segmentAlignPossible = true;
    answerDialog(QStringLiteral(
        "accept editText=NEW selectLetterSize=18 checkSegAlign=on checkReverse=on selectAlignment=Right selectVAlign=Middle"));
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, nullptr));
    EXPECT_EQ(QStringLiteral("NEW"), info.text);
    EXPECT_EQ(18, info.letterSize);
    // The answer has no angle, which comes back as kNoAngle.
    EXPECT_EQ(TextInfo::kNoAngle, info.angle);
    // 2 is Qt::Checked: the field holds a check state, not a yes or no.
    EXPECT_EQ(2, info.segmentAlign);
    EXPECT_TRUE(info.reverse);
    EXPECT_EQ(int(Qt::AlignRight | Qt::AlignVCenter), info.alignment);

    // The same info is used again, so NEW must outlive an accepting answer of OTHER.
    info.locked = true;
    answerDialog(QStringLiteral("accept editText=OTHER"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(info, nullptr));
    EXPECT_EQ(QStringLiteral("NEW"), info.text);
}

} // namespace
