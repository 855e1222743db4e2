/*
 * Tests the ground the sketching tools share: the registry that creates them by id, the defaults
 * and helper services of their base class, and rounding to a grid. The registry and default tests
 * need no view, while the marker, scrolling and snapping tests work on the fixture's view and
 * scene. Snapping goes from a view pixel to a nearby point of the piece first, and to the grid
 * only where nothing was caught. Grid and caption settings are static in DocumentView, so a test
 * that depends on them has to set them itself.
 */
#include "ToolTesting.h"

#include <QorToolFactory.h>
#include <GridStep.h>
#include <ToolBase.h>

#include <QorCore/InfoBox.h>
#include <QorCore/KeyboardMonitor.h>
#include <QorCore/Logger.h>
#include <QorCore/QorInit.h>
#include <QorCore/QorLocale.h>
#include <TestSupport/DocumentBuilders.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/ItemHighlighter.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

using namespace QorSystem;
using QorSystem::Testing::ToolFixture;

namespace {
// A tool with every default of the base.
class PlainTool : public ToolBase
{
public:
    explicit PlainTool(QString const& icon) : ToolBase(icon) {}
};

// A tool taking one constructor argument first.
class ArgumentTool : public ToolBase
{
public:
    ArgumentTool(int argument, QString const& icon) : ToolBase(icon), argument(argument) {}
    int argument;
};

// A selection that is not a pattern selection.
class ForeignSelection : public Selection
{
public:
    bool isEmpty() const override { return true; }
    QListEx<boost::shared_ptr<AbstractPiece>> pieces() const override { return {}; }
};

// A dialog whose exec throws, as a failing dialog would.
class ThrowingDialog : public QDialog
{
public:
    // Notes how many highlight marks exist before throwing, so the test can prove they were there
    // while the dialog was open; -1 means exec never ran.
    int exec() override
    {
        marksWhileOpen = ItemHighlighter::liveMarks().size();
        throw std::runtime_error("dialog failed");
    }
    int marksWhileOpen = -1;
};
} // namespace

TEST(ToolRegistry, ThePluginEntryAnswersTheOneRegistry)
{
    ToolFactory* first = ToolFixture::tools();
    ASSERT_NE(nullptr, first);
    typedef ToolFactory* (*Entry)();
    // The entry is looked up by name in the loaded plugin, so its type is only claimed by this
    // cast and must match the exported function.
    Entry entry = reinterpret_cast<Entry>(Testing::pluginSymbol(QStringLiteral("Sketchkit"), "patternplugin"));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(first, entry());
}

TEST(ToolRegistry, UnknownOrDifferentlyCasedIdIsLogged)
{
    for (std::string id : {"Line", "no-such-tool"}) {
        SCOPED_TRACE(id);
        Sinks::clearAll();
        EXPECT_FALSE(ToolFixture::tools()->createTool(id));
        ASSERT_EQ(1u, Sinks::logLines(2).size());
        EXPECT_EQ("No such tool id " + id, Sinks::logLines(2)[0]);
    }
}

TEST(ToolRegistry, ConstructorsSetIdAndPassArgumentFirst)
{
    boost::shared_ptr<AbstractTool> plain =
        QorToolFactory::Constructor0<PlainTool>(QStringLiteral(":/images/x.png"))("plain");
    EXPECT_EQ("plain", plain->id());
    EXPECT_EQ(QStringLiteral(":/images/x.png"), plain->iconPath());

    boost::shared_ptr<AbstractTool> withArgument =
        QorToolFactory::Constructor1<ArgumentTool, int>(QString(), 7)("arg");
    EXPECT_EQ("arg", withArgument->id());
    EXPECT_TRUE(withArgument->iconPath().isNull());
    EXPECT_EQ(7, boost::dynamic_pointer_cast<ArgumentTool>(withArgument)->argument);
}

TEST(ToolBaseDefaults, AnswerTheInterfaceDefaults)
{
    // Braces are needed: with parentheses the compiler would read this as the declaration of a
    // function named tool.
    PlainTool tool{QString()};
    EXPECT_EQ("", tool.id());
    EXPECT_TRUE(tool.toolTip().isNull());
    EXPECT_TRUE(tool.hotkey().empty());
    EXPECT_TRUE(tool.shortcut().empty());
    EXPECT_FALSE(tool.running());
    EXPECT_TRUE(tool.checkable());
    EXPECT_FALSE(tool.onKeyChanged(true, Qt::Key_Alt));
    EXPECT_EQ(nullptr, tool.getData());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    // Accepted beforehand, so the false below proves that the base ignores a double click rather
    // than leaving the event alone.
    doubleClick.accept();
    tool.mouseDoubleClickEvent(nullptr, &doubleClick);
    EXPECT_FALSE(doubleClick.isAccepted());
}

TEST(ToolBaseDefaults, KeyPressedAsksTheKeyboardMonitor)
{
    KeyboardMonitor::instance()->setKeyState(Qt::Key_Shift, true);
    EXPECT_TRUE(ToolBase::keyPressed(Qt::Key_Shift));
    EXPECT_FALSE(ToolBase::keyPressed(Qt::Key_Alt));
}

class ToolBaseServices : public ToolFixture
{
};

TEST_F(ToolBaseServices, PivotMarkerMovesOnItsSceneAndMovesToAnother)
{
    PlainTool tool{QString()};
    EXPECT_EQ(GeoPoint2D(0.0, 0.0), tool.pivotPos());
    // Deleting with no marker present must be harmless, as must asking its position, which is then
    // the origin.
    tool.deletePivot();

    tool.createPivot(view->scene(), GeoPoint2D(1.0, 2.0));
    tool.createPivot(view->scene(), GeoPoint2D(3.0, 4.0));
    EXPECT_EQ(GeoPoint2D(3.0, 4.0), tool.pivotPos());
    int markers = 0;
    for (QGraphicsItem* item : view->scene()->items())
        markers += dynamic_cast<ToolBase::PointPivotItem*>(item) ? 1 : 0;
    EXPECT_EQ(1, markers);

    DocumentScene other(document);
    // A graphics item belongs to one scene, so a marker on a new scene has to leave the old one;
    // the loop below looks for a leftover.
    tool.createPivot(&other, GeoPoint2D(5.0, 6.0));
    for (QGraphicsItem* item : view->scene()->items())
        EXPECT_EQ(nullptr, dynamic_cast<ToolBase::PointPivotItem*>(item));
    EXPECT_EQ(GeoPoint2D(5.0, 6.0), tool.pivotPos());
    // The marker goes while the other scene still exists. Locals are destroyed in reverse order,
    // so that scene dies before the tool, and a scene deletes the items it still holds.
    tool.stop();
    EXPECT_EQ(GeoPoint2D(0.0, 0.0), tool.pivotPos());
}

// The marker paints without antialiasing, with its own dark red pen, filled in that colour,
// on top of every other item of the scene.
TEST_F(ToolBaseServices, PivotMarkerPaintsASolidDarkRedSquare)
{
    PlainTool tool{QString()};
    tool.createPivot(view->scene(), GeoPoint2D(1.0, 2.0));
    ToolBase::PointPivotItem* marker = nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (ToolBase::PointPivotItem* found = dynamic_cast<ToolBase::PointPivotItem*>(item))
            marker = found;
    ASSERT_NE(nullptr, marker);
    EXPECT_EQ(DocumentScene::kTopMostZValue, marker->zValue());
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Antialiasing and a blue pen are the opposite of what the marker uses, so the checks after
    // paint show that it sets both itself.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::blue));
    painter.translate(10.0, 10.0);
    QStyleOptionGraphicsItem option;
    marker->paint(&painter, &option, nullptr);
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(QColor(Qt::darkRed), painter.pen().color());
    painter.end();
    // The centre and two opposite points 2 pixels away are sampled; a mere outline would leave the
    // centre white.
    for (QPoint const& at : {QPoint(10, 10), QPoint(8, 8), QPoint(12, 12)})
        EXPECT_EQ(QColor(Qt::darkRed).rgb(), image.pixel(at)) << at.x() << "," << at.y();
    tool.stop();
}

TEST_F(ToolBaseServices, EnsureVisibleScrollsByTheOvershoot)
{
    view->show();
    PlainTool tool{QString()};
    struct Case
    {
        char const* name;
        QPoint position;
        bool scrolls;
        QPoint steps;
    };
    int width = view->width();
    // Pixels run from 0 to width − 1, so a position equal to the width is already outside and
    // answers true, but its overshoot, position minus width, is 0. Below the view, height + 12
    // gives 12 steps; to the left the negative coordinate itself is the step.
    Case const cases[] = {
        {"inside", QPoint(10, 10), false, QPoint(0, 0)},
        {"the first pixel", QPoint(0, 0), false, QPoint(0, 0)},
        {"the last pixel", QPoint(width - 1, view->height() - 1), false, QPoint(0, 0)},
        {"left of the view", QPoint(-30, 10), true, QPoint(-30, 0)},
        {"a pixel above the view", QPoint(10, -1), true, QPoint(0, -1)},
        {"exactly at the width", QPoint(width, 10), true, QPoint(0, 0)},
        {"exactly at the height", QPoint(10, view->height()), true, QPoint(0, 0)},
        {"below the view", QPoint(10, view->height() + 12), true, QPoint(0, 12)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        view->horizontalScrollBar()->setValue(0);
        view->verticalScrollBar()->setValue(0);
        int h = view->horizontalScrollBar()->value();
        int v = view->verticalScrollBar()->value();
        QMouseEvent move(QEvent::MouseMove, QPointF(c.position), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // A value no case produces: it shows that steps stays unwritten when nothing has to
        // scroll.
        QPoint steps(99, 99);
        EXPECT_EQ(c.scrolls, tool.ensureVisible(view.get(), &move, &steps));
        if (c.scrolls) {
            EXPECT_EQ(c.steps, steps);
            EXPECT_EQ(h + c.steps.x(), view->horizontalScrollBar()->value());
            EXPECT_EQ(v + c.steps.y(), view->verticalScrollBar()->value());
        } else {
            EXPECT_EQ(QPoint(99, 99), steps);
        }
    }
}

TEST_F(ToolBaseServices, NumbersAreRemovedWhenTheDialogThrows)
{
    ThrowingDialog dialog;
    QListEx<GeoPoint2D> points;
    points << GeoPoint2D(1, 1) << GeoPoint2D(2, 2);
    // Two points give two marks, and the exception has to pass through to the caller with the
    // marks gone, though the normal way out is skipped.
    EXPECT_THROW(ToolBase::numberAndExec(view.get(), points, false, dialog), std::runtime_error);
    EXPECT_EQ(2, dialog.marksWhileOpen);
    EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());
}

// A square piece from (0, 0) to (10, 10), to snap on.
class SnappingTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        Testing::addSquare(*document, 0.0, 0.0, 10.0);
    }

    // The point is first turned into a view pixel, so an unsnapped result comes back only to about
    // a pixel. The pair holds the point and the snap kinds that were caught.
    ToolBase::SnapResult snap(GeoPoint2D const& at, unsigned mask)
    {
        return ToolBase::snappedPoint(view.get(), driver->viewPoint(at), mask);
    }
};

TEST_F(SnappingTest, SnapsToPointsAndShowsTheCaption)
{
    ToolBase::SnapResult result = snap(GeoPoint2D(10.2, 0.1), 0xFFFFFFFF);
    EXPECT_EQ(GeoPoint2D(10.0, 0.0), result.first);
    EXPECT_EQ(1u, result.second);
    ASSERT_FALSE(view->instantInfoCalls().isEmpty());
    EXPECT_TRUE(view->instantInfoCalls().last().shown);
    EXPECT_EQ(DocumentView::snapInfoTexts()[0], view->instantInfoCalls().last().text);
}

TEST_F(SnappingTest, ASnapKindBeyondTheCaptionsShowsAnEmptyCaption)
{
    DocumentView::setSnapInfoTexts(std::vector<QString>());
    snap(GeoPoint2D(10.2, 0.1), 0xFFFFFFFF);
    // The captions are shared with later tests, so they are put back before the asserts, which
    // could leave the test early.
    DocumentView::setSnapInfoTexts({QStringLiteral("Point"), QStringLiteral("Segment")});
    ASSERT_FALSE(view->instantInfoCalls().isEmpty());
    EXPECT_TRUE(view->instantInfoCalls().last().shown);
    EXPECT_TRUE(view->instantInfoCalls().last().text.isEmpty());
}

TEST_F(SnappingTest, GridRoundingOnlyWhereNothingSnaps)
{
    struct Case
    {
        char const* name;
        bool grid;
        double step;
        unsigned mask;
        GeoPoint2D at;
        GeoPoint2D expected;
    };
    // 30.3 / 0.5 = 60.6 and 30.7 / 0.5 = 61.4 both round to 61 steps, giving 30.5. Mask 0xFFFEFFFF
    // lacks just the grid bit, 0x10000. In the last row a step of 3 would turn 10 into 9, which
    // shows that a snapped point is left out of the rounding.
    Case const cases[] = {
        {"grid of 0.5 rounds", true, 0.5, 0xFFFFFFFF, GeoPoint2D(30.3, 30.7), GeoPoint2D(30.5, 30.5)},
        {"grid off keeps the point", false, 0.5, 0xFFFFFFFF, GeoPoint2D(30.3, 30.7), GeoPoint2D(30.3, 30.7)},
        {"mask without the grid bit", true, 0.5, 0xFFFEFFFF, GeoPoint2D(30.3, 30.7), GeoPoint2D(30.3, 30.7)},
        {"grid of 0 leaves the point", true, 0.0, 0xFFFFFFFF, GeoPoint2D(30.3, 30.7), GeoPoint2D(30.3, 30.7)},
        {"negative grid leaves the point", true, -1.0, 0xFFFFFFFF, GeoPoint2D(30.3, 30.7), GeoPoint2D(30.3, 30.7)},
        {"a snapped point is not moved", true, 3.0, 0xFFFFFFFF, GeoPoint2D(10.1, 10.1), GeoPoint2D(10.0, 10.0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentView::setSnapToGrid(c.grid);
        DocumentView::setGridSize(c.step);
        GeoPoint2D got = snap(c.at, c.mask).first;
        // The tolerance allows for the pixel the point passed through, yet stays well below the
        // 0.2 between a rounded and an unrounded result.
        EXPECT_NEAR(c.expected.x(), got.x(), 0.06);
        EXPECT_NEAR(c.expected.y(), got.y(), 0.06);
        EXPECT_TRUE(std::isfinite(got.x()) && std::isfinite(got.y()));
    }
}

TEST_F(SnappingTest, GridStepIsInTheUserUnit)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(5.0); // 5 mm
    // 5 mm is 0.5 cm, the unit of the points: 30.32 is 60.64 steps and goes to 61, giving 30.5;
    // 30.76 is 61.52 steps and goes to 62, giving 31.
    GeoPoint2D got = snap(GeoPoint2D(30.32, 30.76), 0xFFFFFFFF).first;
    EXPECT_NEAR(30.5, got.x(), 1e-9);
    EXPECT_NEAR(31.0, got.y(), 1e-9);
}

TEST_F(SnappingTest, NoPatternSelectionGivesOriginAndNoKinds)
{
    // The pick now answers a selection of another type, so there is nothing to snap on and no
    // caption may appear.
    view->scene()->setPickScript([](GeoPoint2D const&, double) { return boost::shared_ptr<Selection>(new ForeignSelection); });
    ToolBase::SnapResult result = snap(GeoPoint2D(10.0, 0.0), 0xFFFFFFFF);
    EXPECT_EQ(GeoPoint2D(0.0, 0.0), result.first);
    EXPECT_EQ(0u, result.second);
    EXPECT_TRUE(view->instantInfoCalls().isEmpty());
}

// A value goes to the nearer whole step, a hair either side of the half step, the same way
// below zero; a count of steps that does not fit an int leaves the value as it is.
TEST(GridStepTest, RoundsToTheNearerStepAHairEitherSideOfTheHalf)
{
    struct Case { double value, step, rounded; };
    // 0.2499 / 0.5 = 0.4998 steps goes to 0, and 0.2501 / 0.5 = 0.5002 steps goes to 1, which is
    // 0.5.
    const Case cases[] = {
        {0.2499, 0.5, 0.0},           {0.2501, 0.5, 0.5},
        {-0.2499, 0.5, 0.0},          {-0.2501, 0.5, -0.5},
        {2147483646.3, 1.0, 2147483646.0}, {2147483647.3, 1.0, 2147483647.3},
        {-2147483646.3, 1.0, -2147483646.0}, {-2147483647.3, 1.0, -2147483647.3},
    };
    for (Case const& c : cases)
        EXPECT_DOUBLE_EQ(c.rounded, GridStep::round(c.value, c.step)) << c.value << " by " << c.step;
}

// On the arm's circle the stepped point keeps the side of the arm the point lies on, also
// for a point half a degree either side of straight back along the arm. The arm runs from
// (0, 0) to (10, 0), radius 10; a chord of 19.99 steps of 3 cm to 21, past the diameter, and
// so 18: x = 10 - 18^2 / 20 = -6.2, y = ±sqrt(100 - 6.2^2). Square to the arm, a chord of
// 14.14 steps to 15.
TEST(GridStepTest, TheArmCircleKeepsThePointsSideNearStraightBack)
{
    QLineF const arm(0.0, 0.0, 10.0, 0.0);
    const struct
    {
        double degrees, chord;
    } cases[] = {{179.5, 18.0}, {180.5, 18.0}, {90.0, 15.0}, {270.0, 15.0}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.degrees);
        double const radians = c.degrees * M_PI / 180.0;
        GeoPoint2D const point(10.0 * std::cos(radians), 10.0 * std::sin(radians));
        GeoPoint2D const stepped = GridStep::onArmCircle(arm, point, 3.0);
        // On a circle of radius 10 around (0, 0) a chord c from (10, 0) ends where c² = 200 − 20x,
        // so x = 10 − c² / 20; for 15 that is −1.25, with y about ±9.92.
        double const x = 10.0 - c.chord * c.chord / 20.0;
        double const y = std::sqrt(100.0 - x * x);
        EXPECT_NEAR(x, stepped.x(), 1e-5);
        EXPECT_NEAR(point.y() > 0 ? y : -y, stepped.y(), 1e-5);
    }
}
