#include "CollarDialog.h"
#include "Tools/ToolCreateRuffledCollar.h"

#include "Dialog/DialogTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorLocale.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QMouseEvent>
#include <QUndoStack>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

QCheckBox* box(QDialog& dialog, char const* name)
{
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

class RuffleToolTest : public ExecHookTest
{
protected:
    void SetUp() override
    {
        QorLocale::setUserUnit(LengthUnit::centimeter());
        QorApplication::instance()->clearMessages();
        view.resize(400, 400);
        view.fixFrame(40.0, GeoPoint2D(0.0, 0.0));
    }

    // Answers the next dialog with the texts, pressing OK (or Cancel), and counts its runs.
    void answer(QString const& length, QString const& height, QString const& gap, bool ok = true,
                bool internal = false)
    {
        QorDialog::setExecHook([=](QDialog& d) {
            ++dialogs;
            typeInto(d, "editLength", length);
            typeInto(d, "editHeight", height);
            typeInto(d, "editGap", gap);
            if (internal)
                box(static_cast<QDialog&>(d), "checkInternal")->click();
            if (ok)
                d.accept();
            else
                d.reject();
            return d.result();
        });
    }

    void press(Qt::MouseButton button = Qt::LeftButton, QPointF const& at = QPointF(200, 200))
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        tool.mousePressEvent(&view, &event);
    }

    DocumentPatPtr document = boost::make_shared<DocumentPat>();
    DocumentView view{document};
    ToolCreateRuffledCollar tool{QStringLiteral(":/images/tool_ruffled_collar.png")};
    int dialogs = 0;
};

TEST_F(RuffleToolTest, DialogFormAndCheckBoxInterplay)
{
    CollarDialog dialog(nullptr);
    for (char const* name : {"editLength", "editHeight", "editGap"})
        EXPECT_EQ(QStringLiteral("0.00 cm"), dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text()) << name;
    EXPECT_FALSE(box(dialog, "checkInternal")->isChecked());
    EXPECT_FALSE(box(dialog, "checkPieces")->isChecked());
    EXPECT_TRUE(box(dialog, "checkPieces")->isEnabled());
    EXPECT_EQ(QStringLiteral("0.00 cm"), dialog.findChild<QLineEdit*>(QStringLiteral("editLength"))->selectedText());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editLength")), dialog.focusWidget());
    EXPECT_EQ(QStringLiteral("Draw Ruffle"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("Collar"), dialog.objectName());
    box(dialog, "checkPieces")->click();
    box(dialog, "checkInternal")->click();
    CollarData data;
    dialog.getInputData(&data);
    EXPECT_TRUE(data.internalSegments);
    EXPECT_FALSE(data.drawInPiecesView);
    EXPECT_FALSE(box(dialog, "checkPieces")->isEnabled());
    box(dialog, "checkInternal")->click();
    EXPECT_TRUE(box(dialog, "checkPieces")->isEnabled());
    EXPECT_FALSE(box(dialog, "checkPieces")->isChecked());
}

TEST_F(RuffleToolTest, DialogRefusesValuesOutsideTheirRanges)
{
    struct Case { char const* length; char const* height; char const* gap; bool accepted; };
    Case const cases[] = {
        {"10", "2", "0", true}, {"0", "2", "0", false}, {"10", "0", "0", false},
        {"10", "2", "-0.1", false}, {"10", "2", "0.5", true},
        // Each bound a hair inside and outside: length and height from 1e-6, gap from 0,
        // all three up to 2147483647.
        {"0.000002", "0.000002", "0", true}, {"0.0000005", "2", "0", false}, {"10", "0.0000005", "0", false},
        {"10", "2", "-0.000001", false},
        {"2147483647", "2147483647", "2147483647", true}, {"2147483648", "2", "0", false},
        {"10", "2147483648", "0", false}, {"10", "2", "2147483648", false},
        // A hair: 1e-6 itself passes, 1e-11 under it does not; a gap 1e-9 under 0 is refused;
        // 0.001 over the top is refused in each field.
        {"0.000001", "0.000001", "0", true}, {"0.00000099999", "2", "0", false},
        {"10", "0.00000099999", "0", false}, {"10", "2", "-0.000000001", false},
        {"2147483647.001", "2", "0", false}, {"10", "2147483647.001", "0", false},
        {"10", "2", "2147483647.001", false},
    };
    for (Case const& c : cases) {
        CollarDialog dialog(nullptr);
        typeInto(dialog, "editLength", QString::fromLatin1(c.length));
        typeInto(dialog, "editHeight", QString::fromLatin1(c.height));
        typeInto(dialog, "editGap", QString::fromLatin1(c.gap));
        dialog.accept();
        EXPECT_EQ(c.accepted, dialog.result() == QDialog::Accepted) << c.length << " " << c.height << " " << c.gap;
    }
}

// OK and Cancel of the button box: OK closes only on values in range, Cancel always.
TEST_F(RuffleToolTest, TheDialogsOkAndCancelButtons)
{
    for (char const* length : {"10", "0"}) {
        SCOPED_TRACE(length);
        CollarDialog dialog(nullptr);
        typeInto(dialog, "editLength", QString::fromLatin1(length));
        typeInto(dialog, "editHeight", QStringLiteral("2"));
        QDialogButtonBox* buttons = child<QDialogButtonBox>(dialog, "buttonBox");
        ASSERT_NE(nullptr, buttons);
        EXPECT_EQ(Qt::Vertical, buttons->orientation());
        bool const valid = std::string(length) == "10";
        int accepted = 0, rejected = 0;
        QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });
        QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejected; });
        buttons->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(valid ? 1 : 0, accepted);
        if (!valid)
            buttons->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(valid ? 0 : 1, rejected) << "Cancel closes a dialog still open";
    }
}

// The texts are lengths in the user's unit: in millimetres the fields start at 0 mm, the
// bounds stay 1e-6 cm (1e-5 mm), and the record holds centimetres.
TEST_F(RuffleToolTest, TheDialogWorksInTheUsersUnit)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    {
        CollarDialog dialog(nullptr);
        for (char const* name : {"editLength", "editHeight", "editGap"})
            EXPECT_EQ(QStringLiteral("0.00 mm"), textOf(dialog, name)) << name;
        typeInto(dialog, "editLength", QStringLiteral("300"));
        typeInto(dialog, "editHeight", QStringLiteral("20"));
        typeInto(dialog, "editGap", QStringLiteral("5"));
        CollarData data;
        dialog.getInputData(&data);
        EXPECT_DOUBLE_EQ(30.0, data.length);
        EXPECT_DOUBLE_EQ(2.0, data.height);
        EXPECT_DOUBLE_EQ(0.5, data.gap);
    }
    for (char const* length : {"0.00001", "0.0000099"}) {
        CollarDialog dialog(nullptr);
        typeInto(dialog, "editLength", QString::fromLatin1(length));
        typeInto(dialog, "editHeight", QStringLiteral("20"));
        dialog.accept();
        EXPECT_EQ(std::string(length) == "0.00001", dialog.result() == QDialog::Accepted) << length << " mm";
    }
    QorLocale::setUserUnit(LengthUnit::centimeter());
}

// Every press opens a new dialog with its defaults, whatever the last one was answered with,
// parented to the view pressed.
TEST_F(RuffleToolTest, EachPressOpensTheDialogWithItsDefaults)
{
    struct Seen { QString length, height, gap; bool internal, pieces, piecesEnabled; QWidget* parent; QString focus; };
    std::vector<Seen> seen;
    QorDialog::setExecHook([&](QDialog& d) {
        seen.push_back({textOf(d, "editLength"), textOf(d, "editHeight"), textOf(d, "editGap"),
                        box(d, "checkInternal")->isChecked(), box(d, "checkPieces")->isChecked(),
                        box(d, "checkPieces")->isEnabled(), d.parentWidget(),
                        d.focusWidget() ? d.focusWidget()->objectName() : QString()});
        typeInto(d, "editLength", QStringLiteral("30"));
        typeInto(d, "editHeight", QStringLiteral("2"));
        typeInto(d, "editGap", QStringLiteral("0.5"));
        box(d, "checkInternal")->click();
        d.accept();
        return d.result();
    });
    press();
    press();
    ASSERT_EQ(2u, seen.size());
    for (Seen const& s : seen) {
        EXPECT_EQ(QStringLiteral("0.00 cm"), s.length);
        EXPECT_EQ(QStringLiteral("0.00 cm"), s.height);
        EXPECT_EQ(QStringLiteral("0.00 cm"), s.gap);
        EXPECT_FALSE(s.internal);
        EXPECT_FALSE(s.pieces);
        EXPECT_TRUE(s.piecesEnabled);
        EXPECT_EQ(&view, s.parent);
        EXPECT_EQ(QStringLiteral("editLength"), s.focus);
    }
    EXPECT_EQ(2, document->undoStack()->count());
}

// A held band (cancelled dialog) gives no command when the next press is accepted, and an
// accepted press gives one command, not another at the next stop.
TEST_F(RuffleToolTest, AnAcceptedPressGivesOneCommandWhateverCameBefore)
{
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"), false);
    press();
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"));
    press();
    EXPECT_EQ(1, document->undoStack()->count());
    tool.stop();
    tool.stop();
    EXPECT_EQ(1, document->undoStack()->count());
    EXPECT_EQ(1, document->pieces().size());
}

// Only the press of the left button counts, whatever else is held; a right press while the
// left is held, the release and the double click open nothing.
TEST_F(RuffleToolTest, OnlyTheLeftPressOpensTheDialogWhateverIsHeld)
{
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"), false);
    QPointF const at(200, 200);
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, other, Qt::LeftButton | other, Qt::NoModifier);
        tool.mousePressEvent(&view, &press);
    }
    EXPECT_EQ(0, dialogs) << "another button while the left is held";
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    tool.mouseReleaseEvent(&view, &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    tool.mouseDoubleClickEvent(&view, &twice);
    EXPECT_EQ(0, dialogs) << "release and double click";
    QMouseEvent left(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    tool.mousePressEvent(&view, &left);
    EXPECT_EQ(1, dialogs) << "the left press with the right held";
}

// A move shows the snap hint with its kind's caption over what snaps, at the snapped point,
// and hides it over nothing; the document stays as it was.
TEST_F(RuffleToolTest, AMoveShowsTheSnapHintOnlyOverWhatSnaps)
{
    answer(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), true, true);
    press();
    ASSERT_EQ(1, document->undoStack()->count());
    GeoPoint2D const first = GeoPoint2D(view.mapToScene(QPoint(200, 200))) + GeoPoint2D(0, -1);
    struct Case { QPoint at; bool shown; };
    Case const cases[] = {{view.mapFromScene(first.toQPointF()), true}, {QPoint(20, 20), false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.shown ? "over the band's first point" : "over nothing");
        int const before = view.instantInfoCalls().size();
        QMouseEvent move(QEvent::MouseMove, QPointF(c.at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tool.mouseMoveEvent(&view, &move);
        ASSERT_EQ(before + 1, view.instantInfoCalls().size());
        EXPECT_EQ(c.shown, view.instantInfoCalls().last().shown);
        if (c.shown) {
            EXPECT_EQ(QStringLiteral("Point"), view.instantInfoCalls().last().text);
            EXPECT_LT(view.instantInfoCalls().last().at.distance(first), 1e-6);
        }
    }
    EXPECT_EQ(1, document->undoStack()->count());
}

TEST_F(RuffleToolTest, AcceptedPressAddsOneUndoableRuffle)
{
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"));
    press();
    EXPECT_EQ(1, dialogs);
    ASSERT_EQ(1, document->undoStack()->count());
    EXPECT_EQ(QStringLiteral("Add Ruffle"), document->undoStack()->text(0));
    ASSERT_EQ(1, document->pieces().size());
    // A mend: the tool also shows the new piece after the push, so that the user sees the
    // ruffle just drawn.
    EXPECT_EQ(document->pieces().front(), view.scene()->activePiece()) << "the new piece is shown";
    document->undoStack()->undo();
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(RuffleToolTest, BandIsBuiltWithHalfTheHeightAsItsUnit)
{
    // With a gap the closing lines join the edges straight across: one band height, so the
    // builder got a = height / 2.
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0.5"), true, true);
    press();
    ASSERT_EQ(1, document->pieces().size());
    int straight = 0;
    for (LineObject const* line : document->pieces().front()->group()->lines()) {
        if (line->getCurve())
            continue;
        ++straight;
        EXPECT_NEAR(2.0, line->getV1()->position().distance(line->getV2()->position()), 1e-9);
    }
    EXPECT_EQ(2, straight);
}

TEST_F(RuffleToolTest, TheBandCarriesItsLengthAndHeightToTheDropRules)
{
    // Height 2, no gap: T = 3 * 2 * 3.1415926 / 2 = 9.4247778. At 9.42 each edge runs two rings
    // (17 points, 8 curves) and nothing is dropped; at 9.43 a third ring starts (19 points,
    // 9 curves) and, the band being longer than T, its one first-edge curve is dropped.
    struct Case
    {
        char const* length;
        int curves;
    } const cases[] = {{"9.42", 16}, {"9.43", 17}};
    for (Case const& c : cases) {
        answer(QString::fromLatin1(c.length), QStringLiteral("2"), QStringLiteral("0"), true, true);
        press();
        ASSERT_EQ(1, document->pieces().size()) << c.length;
        EXPECT_EQ(c.curves, document->pieces().front()->group()->curves().size()) << c.length;
        document->undoStack()->undo();
    }
}

TEST_F(RuffleToolTest, TheBandsEndJoinsAPointOfThePieceWithin007)
{
    // Height 2, no gap: the third ring (radius 3 about the click, on the second edge's first
    // turn) starts after 16 steps, 3 pi long; the length then lays d degrees of its first step
    // (pi * 3 / 8 long). The first edge's end lies 2 * 3 * sin(d / 2) from the second edge's
    // first point. At 0.06, within the join tolerance 0.07, the closing line from the second
    // edge's end goes to the piece's point there (the start of the third ring); at 0.08 it
    // ends where the first edge ends, on a point the core finds or makes within 0.07 of it.
    double const pi = 3.141592653589793;
    // 0.0699 and 0.0701: the tolerance a hair on each side.
    for (double chord : {0.06, 0.0699, 0.0701, 0.08}) {
        SCOPED_TRACE(chord);
        double const d = 2.0 * std::asin(chord / 6.0) * 180.0 / pi;
        double const length = 3.0 * pi + pi * 3.0 / 8.0 * d / 22.0;
        answer(QString::number(length, 'f', 9), QStringLiteral("2"), QStringLiteral("0"), true, true);
        press();
        ASSERT_EQ(1, document->pieces().size());
        GeoPoint2D const origin(view.mapToScene(QPoint(200, 200)));
        double const t = d * pi / 180.0;
        GeoPoint2D const lastB(-5.0 * std::sin(t), -5.0 * std::cos(t));
        GeoPoint2D const thirdRing(0, -3), lastA(-3.0 * std::sin(t), -3.0 * std::cos(t));
        int closing = 0;
        for (LineObject const* line : document->pieces().front()->group()->lines()) {
            if (line->getCurve() || line->getV1()->position().distance(origin + lastB) > 1e-6)
                continue;
            ++closing;
            GeoPoint2D const to = line->getV2()->position() - origin;
            if (chord < 0.07) {
                EXPECT_LT(to.distance(thirdRing), 1e-6) << to.x() << ", " << to.y();
            } else {
                EXPECT_LT(to.distance(lastA), 0.07) << to.x() << ", " << to.y();
                EXPECT_GT(to.distance(thirdRing), 0.07) << to.x() << ", " << to.y();
            }
        }
        EXPECT_EQ(1, closing);
        document->undoStack()->undo();
    }
}

TEST_F(RuffleToolTest, CancelRightButtonAndMovesLeaveTheDocument)
{
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"), false);
    press();
    tool.stop();
    // Every button but the left one is ignored.
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
        press(other);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    tool.mouseMoveEvent(&view, &move);
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(0, document->undoStack()->count());
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(RuffleToolTest, SmallGapWarnsAndHugeBandIsRefused)
{
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0.01"));
    press();
    answer(QStringLiteral("2147483647"), QStringLiteral("0.001"), QStringLiteral("0"));
    press();
    EXPECT_EQ(0, document->undoStack()->count());
    ASSERT_EQ(2u, QorApplication::instance()->messages().size());
    EXPECT_EQ(QStringLiteral("Gap must be 0 or more than 0.015."), QorApplication::instance()->messages()[0].text);
}

TEST_F(RuffleToolTest, ShowsTheUfoCursorInEveryState)
{
    // Idle, then held after a cancelled dialog; the view's cursor before never shows through.
    answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"), false);
    for (int held = 0; held < 2; ++held) {
        for (Qt::CursorShape before : {Qt::CrossCursor, Qt::WaitCursor}) {
            QCursor cursor(before);
            tool.activeCursor(cursor);
            EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape()) << "held " << held << " before " << before;
        }
        press();
    }
    view.viewport()->setCursor(Qt::CrossCursor);
    view.setCurrentTool(boost::shared_ptr<AbstractTool>(new ToolCreateRuffledCollar(QString())));
    EXPECT_EQ(QorCursor::ufo().shape(), view.viewport()->cursor().shape()) << "the view shows it";
}

TEST_F(RuffleToolTest, ScaleMustBePositiveInEveryBuild)
{
    struct Case { double scale; bool refused; };
    for (Case const c : {Case{0.0, true}, Case{-1.0, true}, Case{1e-9, false}}) {
        answer(QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"), false);
        press();
        view.breakScaleForTest(c.scale);
        try {
            tool.stop();
            EXPECT_FALSE(c.refused) << c.scale;
        } catch (AssertionError const& error) {
            EXPECT_TRUE(c.refused) << c.scale;
            EXPECT_STREQ("s > 0.0", error.what());
        }
        view.breakScaleForTest(DocumentView::kDefaultScale);
        tool.stop();
    }
    EXPECT_EQ(0, document->undoStack()->count());
}

TEST_F(RuffleToolTest, BandItemCoversNothingAndPaintsBothEdgesInTheSelectionColour)
{
    // A band drawn on white with a black pen: the edges in the selection colour when it is
    // valid, else in the painter's own pen; nothing else is touched.
    struct Case { QColor selection; bool secondEdge; QRgb expected; };
    Case const cases[] = {
        {QColor(Qt::red), true, qRgb(255, 0, 0)},
        {QColor(Qt::red), false, qRgb(255, 0, 0)},
        {QColor(), true, qRgb(0, 0, 0)},
    };
    QColor const before = DocumentScene::selectionColor();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.selection.name().toStdString() + (c.secondEdge ? " two edges" : " one edge"));
        DocumentScene::setSelectionColor(c.selection);
        ToolCreateRuffledCollar::RuffledCollarItem item;
        item.band().firstEdge = {GeoPoint2D(2, 2), GeoPoint2D(18, 2)};
        if (c.secondEdge)
            item.band().secondEdge = {GeoPoint2D(2, 10), GeoPoint2D(18, 10)};
        EXPECT_EQ(QRectF(0, 0, 0, 0), item.boundingRect()) << "covers nothing, whatever the edges";
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        item.paint(&painter, nullptr, nullptr);
        painter.end();
        EXPECT_EQ(c.expected, image.pixel(10, 2)) << "first edge";
        EXPECT_EQ(c.secondEdge ? c.expected : qRgb(255, 255, 255), image.pixel(10, 10)) << "second edge";
        EXPECT_EQ(qRgb(255, 255, 255), image.pixel(1, 1)) << "each edge starts at its first point";
        EXPECT_EQ(qRgb(255, 255, 255), image.pixel(10, 6)) << "no line joins the edges";
    }
    DocumentScene::setSelectionColor(before);
}

TEST_F(RuffleToolTest, BandStartsAtTheClickWithNothingLaidYet)
{
    // The worked band about the click: a = 1, no gap, length 1. It starts on the first ring at
    // 0 degrees and ends at 45 + d degrees, d = 22 * (pi / 8 - (3 pi / 8 - 1)) / (pi / 8);
    // P(t, r) = (-r sin t, -r cos t); the second edge runs at r + 2a.
    answer(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), true, true); // as lines
    press();
    ASSERT_EQ(1, document->pieces().size());
    GeoPoint2D const origin(view.mapToScene(QPoint(200, 200)));
    double const pi = 3.141592653589793;
    double const end = (45.0 + 22.0 * (pi / 8 - (3 * pi / 8 - 1)) / (pi / 8)) * pi / 180.0;
    std::vector<GeoPoint2D> const expected = {
        GeoPoint2D(0, -1), GeoPoint2D(0, -3),
        GeoPoint2D(-std::sin(end), -std::cos(end)), GeoPoint2D(-3 * std::sin(end), -3 * std::cos(end)),
    };
    std::vector<GeoPoint2D> points;
    for (LineObject const* line : document->pieces().front()->group()->lines())
        for (CDbPointQOR const* point : line->points())
            points.push_back(point->position() - origin);
    for (GeoPoint2D const& wanted : expected)
        EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                [&](GeoPoint2D const& p) { return p.distance(wanted) < 1e-6; }))
            << wanted.x() << ", " << wanted.y();
}

// The click is snapped with every snap kind: with the grid on it goes to the nearest grid
// point (a grid of 1 cm), with the grid off it stays where it was. The band's first point lies
// one unit radius below the origin.
TEST_F(RuffleToolTest, TheClickGoesToTheGridOnlyWithTheGridOn)
{
    bool const snapBefore = DocumentView::snapToGrid();
    double const sizeBefore = DocumentView::gridSize();
    DocumentView::setGridSize(1.0);
    QPoint const pixel(213, 191);
    GeoPoint2D const raw(view.mapToScene(pixel));
    ASSERT_GT(std::fabs(raw.x() - std::round(raw.x())), 0.1) << raw.x() << ", " << raw.y();
    ASSERT_GT(std::fabs(raw.y() - std::round(raw.y())), 0.1) << raw.x() << ", " << raw.y();
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        answer(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), true, true);
        press(Qt::LeftButton, QPointF(pixel));
        ASSERT_EQ(1, document->pieces().size());
        GeoPoint2D const origin = grid ? GeoPoint2D(std::round(raw.x()), std::round(raw.y())) : raw;
        GeoPoint2D const first = origin + GeoPoint2D(0, -1);
        bool found = false;
        for (LineObject const* line : document->pieces().front()->group()->lines())
            for (CDbPointQOR const* point : line->points())
                found = found || point->position().distance(first) < 1e-6;
        EXPECT_TRUE(found) << first.x() << ", " << first.y();
        document->undoStack()->undo();
    }
    DocumentView::setSnapToGrid(snapBefore);
    DocumentView::setGridSize(sizeBefore);
}

} // namespace
