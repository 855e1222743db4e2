// The ruler's two modeless windows: the point-to-point distance and the selection's lengths.
#include "Dialog/AddSegmentPointGradedDialog.h"
#include "Dialog/GradedSizeTable.h"
#include "Dialog/SelectionLengthsDialog.h"
#include "Dialog/ToolRulerDialogs.h"

#include <QorCore/Length.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/GradingNest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace QorSystem;

namespace {

// A missing label gives a marker text instead of a null pointer access, so the comparison in the
// test fails and shows what was absent.
QString labelText(QWidget const& window, char const* name)
{
    QLabel const* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label>");
}

// A line and a triangle in a group, as the ruler hands them over.
QGraphicsItemGroup* drawingIn(QGraphicsScene& scene)
{
    // The order of the two addToGroup calls is fixed: lineColour reads child 0 as the line and
    // arrowColour reads child 1 as the polygon. The scene owns the group from addItem on, until a
    // window that is given it removes it.
    QGraphicsItemGroup* group = new QGraphicsItemGroup;
    group->addToGroup(new QGraphicsLineItem(0, 0, 10, 0));
    group->addToGroup(new QGraphicsPolygonItem(QPolygonF() << QPointF(0, 0) << QPointF(1, 1) << QPointF(1, -1)));
    scene.addItem(group);
    return group;
}

// qgraphicsitem_cast gives null for another item type, so child 0 has to be the line that
// drawingIn added first.
QColor lineColour(QGraphicsItem const* group)
{
    return qgraphicsitem_cast<QGraphicsLineItem*>(group->childItems()[0])->pen().color();
}

QColor arrowColour(QGraphicsItem const* group)
{
    return qgraphicsitem_cast<QGraphicsPolygonItem*>(group->childItems()[1])->brush().color();
}

// Reads the clipboard that QorApplication hands out, which is where the windows' Copy buttons put
// their text.
QString clipboardText()
{
    return QorApplication::instance()->clipboard()->text();
}

} // namespace

// The second case swaps the points of the first. The distance stays 5.00 because it has no sign,
// while both differences change theirs. The angle runs from -180° to 180°: (3, 4) gives 53.13°,
// and (-3, -4) gives 53.13° - 180° = -126.87°.
TEST(P2PDistanceWindow, ShowsTheVectorFromTheFirstPointToTheSecond)
{
    struct Case
    {
        GeoPoint2D p1, p2;
        char const *distance, *dx, *dy, *angle, *opening;
    } const cases[] = {
        // The opening: the chord from (distance, 0) to the vector, signed like y: sqrt(20), -sqrt(80).
        {GeoPoint2D(0, 0), GeoPoint2D(3, 4), "5.00 cm", "3.00 cm", "4.00 cm", "53.13°", "4.47 cm"},
        {GeoPoint2D(3, 4), GeoPoint2D(0, 0), "5.00 cm", "-3.00 cm", "-4.00 cm", "-126.87°", "-8.94 cm"},
    };
    for (Case const& c : cases) {
        P2PDistanceDialog window(c.p1, c.p2, nullptr);
        EXPECT_EQ(QStringLiteral("Point to Point Distance"), window.windowTitle());
        EXPECT_EQ(QString::fromUtf8(c.distance), labelText(window, "labelDistance"));
        EXPECT_EQ(QString::fromUtf8(c.dx), labelText(window, "labelDistanceX"));
        EXPECT_EQ(QString::fromUtf8(c.dy), labelText(window, "labelDistanceY"));
        EXPECT_EQ(QString::fromUtf8(c.angle), labelText(window, "labelAngle"));
        EXPECT_EQ(QString::fromUtf8(c.opening), labelText(window, "labelOpening"));
    }
}

TEST(P2PDistanceWindow, CopiesTheCheckedValuesSeparatedByTabs)
{
    P2PDistanceDialog window(GeoPoint2D(0, 0), GeoPoint2D(3, 4), nullptr);
    QPushButton* copy = window.findChild<QPushButton*>(QStringLiteral("buttonCopy"));
    copy->click();
    // The opening of (3, 4): the chord from (5, 0) to it, sqrt(20).
    EXPECT_EQ(QStringLiteral("5.00 cm\t3.00 cm\t4.00 cm\t53.13°\t4.47 cm"), clipboardText());
    // An unchecked value drops out together with its tab, so distance and angle end up side by
    // side with a single tab between them.
    for (char const* box : {"checkDistanceX", "checkDistanceY", "checkOpening"})
        window.findChild<QCheckBox*>(QString::fromLatin1(box))->setChecked(false);
    copy->click();
    EXPECT_EQ(QStringLiteral("5.00 cm\t53.13°"), clipboardText());
    for (char const* box : {"checkDistance", "checkAngle"})
        window.findChild<QCheckBox*>(QString::fromLatin1(box))->setChecked(false);
    // With no box checked the click still acts: it replaces the earlier text with an empty one, so
    // the old values do not linger on the clipboard.
    copy->click();
    EXPECT_EQ(QString(), clipboardText());
}

TEST(P2PDistanceWindow, OwnsTheDrawingRedWhileFocused)
{
    QGraphicsScene scene;
    QGraphicsItemGroup* drawing = drawingIn(scene);
    // The window takes over the drawing and colours it in its constructor, before any focus event
    // has arrived.
    std::unique_ptr<P2PDistanceDialog> window(new P2PDistanceDialog(GeoPoint2D(0, 0), GeoPoint2D(10, 0), drawing, nullptr));
    EXPECT_EQ(QColor(Qt::red), lineColour(drawing));
    EXPECT_EQ(QColor(Qt::red), arrowColour(drawing));
    QPen const pen = qgraphicsitem_cast<QGraphicsLineItem*>(drawing->childItems()[0])->pen();
    // A cosmetic pen ignores the view's scaling, so the line does not grow thicker when the user
    // zooms in.
    EXPECT_TRUE(pen.isCosmetic());
    EXPECT_EQ(0, pen.width()) << "the thinnest line at every zoom";
    // The focus events are sent by hand, so the window need not be shown or active. sendEvent does
    // not take ownership, which lets the event live on the stack.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(window.get(), &out);
    EXPECT_EQ(QColor(Qt::lightGray), lineColour(drawing));
    EXPECT_EQ(QColor(Qt::lightGray), arrowColour(drawing));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(window.get(), &in);
    EXPECT_EQ(QColor(Qt::red), lineColour(drawing));
    // Deleting the window also deletes the group, so the raw pointer drawing must not be used
    // after this line.
    window.reset();
    EXPECT_TRUE(scene.items().isEmpty()) << "closing the window removes its drawing";
}

TEST(P2PDistanceWindow, OutlivesItsScene)
{
    std::unique_ptr<QGraphicsScene> scene(new QGraphicsScene);
    P2PDistanceDialog window(GeoPoint2D(0, 0), GeoPoint2D(10, 0), drawingIn(*scene), nullptr);
    // The scene deletes its items with it. The window has to notice that, since it would otherwise
    // colour the dead group on the next focus change and delete it a second time in its own
    // destructor.
    scene.reset();
    EXPECT_EQ(nullptr, window.drawing());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&window, &out); // no drawing to colour
}

// Only the drawing's own lines and shapes take the colour: a line its pen, a shape a solid
// brush with its pen kept; an item of a nested group is left alone.
TEST(P2PDistanceWindow, ColoursOnlyTheLinesPensAndTheShapesBrushes)
{
    QGraphicsScene scene;
    QGraphicsItemGroup* drawing = drawingIn(scene);
    QGraphicsPolygonItem* arrow = qgraphicsitem_cast<QGraphicsPolygonItem*>(drawing->childItems()[1]);
    // The blue and green pens are set before the window opens, because its constructor already
    // colours the drawing; finding them unchanged below shows that the colouring passed them by.
    arrow->setPen(QPen(Qt::blue));
    QGraphicsItemGroup* nested = new QGraphicsItemGroup;
    QGraphicsLineItem* deeper = new QGraphicsLineItem(0, 0, 0, 5);
    deeper->setPen(QPen(Qt::green));
    nested->addToGroup(deeper);
    // The nested group becomes child 2, which leaves the line at 0 and the polygon at 1 for the
    // helpers above.
    drawing->addToGroup(nested);
    std::unique_ptr<P2PDistanceDialog> window(new P2PDistanceDialog(GeoPoint2D(0, 0), GeoPoint2D(10, 0), drawing, nullptr));
    EXPECT_EQ(Qt::StrongFocus, window->focusPolicy());
    EXPECT_EQ(QColor(Qt::red), lineColour(drawing));
    EXPECT_EQ(Qt::SolidLine, qgraphicsitem_cast<QGraphicsLineItem*>(drawing->childItems()[0])->pen().style());
    EXPECT_EQ(QColor(Qt::red), arrow->brush().color());
    EXPECT_EQ(Qt::SolidPattern, arrow->brush().style());
    EXPECT_EQ(QColor(Qt::blue), arrow->pen().color());
    EXPECT_EQ(QColor(Qt::green), deeper->pen().color());
}

namespace {
// Three sizes with 38 as the base, in the middle row, so that one row lies on either side of it.
// The tests pass one length for each size, in the same order.
GradingNest nest364038()
{
    GradingNest nest(38);
    nest.insertSize(GradingSize(36, SizeBreak(SizeBreak::Small), QStringLiteral("a")), false);
    nest.insertSize(GradingSize(38, SizeBreak(SizeBreak::Medium), QStringLiteral("b")), false);
    nest.insertSize(GradingSize(40, SizeBreak(SizeBreak::Small), QStringLiteral("c")), false);
    return nest;
}

// Replaces the selection by exactly these cells, each a pair of row and column. Going through the
// selection model picks single cells whatever selection behaviour the view is set to.
void selectCells(QTableWidget* table, QList<QPair<int, int>> const& cells)
{
    table->clearSelection();
    for (auto const& cell : cells)
        table->selectionModel()->select(table->model()->index(cell.first, cell.second), QItemSelectionModel::Select);
}
} // namespace

TEST(SelectionLengthsWindow, ListsLengthsDifferencesAndStepsReadOnly)
{
    SelectionLengthsDialog window(nest364038(), QListEx<double>() << 50 << 52 << 55, nullptr);
    EXPECT_EQ(QStringLiteral("Graded Selection's Lengths"), window.windowTitle());
    QTableWidget* table = window.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
    ASSERT_EQ(3, table->rowCount());
    // The columns are length, difference and step. The base 38 measures 52, so size 36 gives 50 -
    // 52 = -2 and size 40 gives 55 - 52 = 3. With one neighbour on each side, step and difference
    // are the same here.
    double const expected[3][3] = {{50, -2, -2}, {52, 0, 0}, {55, 3, 3}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 3; column < 6; ++column) {
            QVariant data = table->item(row, column)->data(Qt::DisplayRole);
            // The cells hold Length values, not text. This is asserted first because value() would
            // quietly give a default Length if the conversion were not possible.
            ASSERT_TRUE(data.canConvert<Length>());
            EXPECT_NEAR(expected[row][column - 3], data.value<Length>().value(), 1e-9) << row << "," << column;
        }
    }
    EXPECT_EQ(QStringLiteral("36"), table->item(0, 0)->text());
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, table->editTriggers()) << "read-only";
}

TEST(SelectionLengthsWindow, CopiesOneColumnOneValueALine)
{
    SelectionLengthsDialog window(nest364038(), QListEx<double>() << 50 << 52 << 55, nullptr);
    QTableWidget* table = window.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
    QPushButton* copy = window.findChild<QPushButton*>(QStringLiteral("buttonCopy"));
    EXPECT_FALSE(copy->isEnabled()) << "nothing selected";
    selectCells(table, {{0, 3}, {1, 3}, {2, 3}});
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    // The line break stands between the values only; a trailing one would add an empty line to
    // what is pasted.
    EXPECT_EQ(QStringLiteral("50.00 cm\r\n52.00 cm\r\n55.00 cm"), clipboardText());
    selectCells(table, {{0, 3}, {0, 4}});
    EXPECT_FALSE(copy->isEnabled()) << "two columns";
    selectCells(table, {{1, 0}});
    EXPECT_FALSE(copy->isEnabled()) << "a size cell";
    // The selected rows need not be adjacent: rows 0 and 2 are copied and the unselected base row
    // between them leaves no gap.
    selectCells(table, {{0, 4}, {2, 4}});
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    EXPECT_EQ(QStringLiteral("-2.00 cm\r\n3.00 cm"), clipboardText());
}

TEST(SelectionLengthsWindow, CtrlCInTheWindowCopiesOnlyWhileCopyIsEnabled)
{
    SelectionLengthsDialog window(nest364038(), QListEx<double>() << 50 << 52 << 55, nullptr);
    QList<QShortcut*> shortcuts = window.findChildren<QShortcut*>();
    // Exactly one shortcut must exist, as the test goes on to use the first in the list.
    ASSERT_EQ(1, shortcuts.size());
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+C")), shortcuts[0]->key());
    EXPECT_EQ(Qt::WindowShortcut, shortcuts[0]->context());
    // A known text on the clipboard makes visible whether the shortcut copied: it must survive the
    // first activation and be replaced by the second.
    QorApplication::instance()->clipboard()->setText(QStringLiteral("before"));
    // Emitting the signal skips the key handling, so the check for a disabled Copy has to sit
    // behind the signal.
    emit shortcuts[0]->activated();
    EXPECT_EQ(QStringLiteral("before"), clipboardText()) << "Copy is disabled";
    selectCells(window.findChild<QTableWidget*>(QStringLiteral("tableLengths")), {{1, 3}});
    emit shortcuts[0]->activated();
    EXPECT_EQ(QStringLiteral("52.00 cm"), clipboardText());
}

TEST(SelectionLengthsWindow, WhatItCopiesPastesOneForOneIntoTheAddPointTable)
{
    SelectionLengthsDialog window(nest364038(), QListEx<double>() << 50 << 52 << 55, nullptr);
    selectCells(window.findChild<QTableWidget*>(QStringLiteral("tableLengths")), {{0, 3}, {1, 3}, {2, 3}});
    window.findChild<QPushButton*>(QStringLiteral("buttonCopy"))->click();

    // The lengths start at 60, a value not among those copied, so a row that the paste missed
    // would show up.
    AddSegmentPointGradedDialog addPoint(nest364038(), QListEx<double>() << 60 << 60 << 60, nullptr);
    QTableWidget* table = addPoint.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
    selectCells(table, {{0, 4}, {1, 4}, {2, 4}});
    QPushButton* paste = addPoint.findChild<QPushButton*>(QStringLiteral("buttonPaste"));
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    // The clipboard text has two decimals, and these lengths lose nothing by that, which is why
    // the tight tolerance holds.
    double const expected[] = {50, 52, 55};
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(expected[row], G_GetValue(table, row, 4), 1e-9) << row;
}

// Sizes 34 to 42 measuring 48, 50, 52, 54 and 57: each row's step goes to its neighbour on
// the base's side, with the base as the middle, the first or the last size.
TEST(SelectionLengthsWindow, DifferencesAndStepsWithTheBaseInTheMiddleFirstOrLast)
{
    struct Case
    {
        int base;
        double difference[5], step[5];
    } const cases[] = {
        {38, {-4, -2, 0, 2, 5}, {-2, -2, 0, 2, 3}},
        {34, {0, 2, 4, 6, 9}, {0, 2, 2, 2, 3}},
        {42, {-9, -7, -5, -3, 0}, {-2, -2, -2, -3, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.base);
        GradingNest nest(c.base);
        for (int size = 34; size <= 42; size += 2)
            nest.insertSize(GradingSize(size, SizeBreak(size == c.base ? SizeBreak::Medium : SizeBreak::Small),
                                        QStringLiteral("s%1").arg(size)),
                            false);
        SelectionLengthsDialog window(nest, QListEx<double>() << 48 << 50 << 52 << 54 << 57, nullptr);
        QTableWidget* table = window.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
        ASSERT_EQ(5, table->rowCount());
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(QString::number(34 + 2 * row), table->item(row, 0)->text());
            EXPECT_NEAR(c.difference[row], G_GetValue(table, row, 4), 1e-9);
            EXPECT_NEAR(c.step[row], G_GetValue(table, row, 5), 1e-9);
        }
    }
}

// Copy takes the three value columns, Length to Step, and none of Size, Break and Special.
TEST(SelectionLengthsWindow, CopyIsOfferedForTheValueColumnsOnly)
{
    SelectionLengthsDialog window(nest364038(), QListEx<double>() << 50 << 52 << 55, nullptr);
    QTableWidget* table = window.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
    QPushButton* copy = window.findChild<QPushButton*>(QStringLiteral("buttonCopy"));
    ASSERT_EQ(6, table->columnCount());
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        // Two rows of one column, so that only the choice of column can decide whether Copy is
        // enabled.
        selectCells(table, {{0, column}, {2, column}});
        EXPECT_EQ(column >= 3, copy->isEnabled());
    }
    // The selection left by the last pass of the loop is still there, namely column 5 in rows 0
    // and 2.
    copy->click();
    EXPECT_EQ(QStringLiteral("-2.00 cm\r\n3.00 cm"), clipboardText()) << "the steps of the first and last size";
}

// Size, Break and Special get 50, 100 and 100 pixels; Length, Difference and Step keep the
// form's default of 80.
TEST(SelectionLengthsWindow, TheHeaderGivesEachColumnItsWidth)
{
    SelectionLengthsDialog window(nest364038(), QListEx<double>() << 50 << 52 << 55, nullptr);
    QTableWidget* table = window.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
    QHeaderView const* header = table->horizontalHeader();
    QCheckBox* special = window.findChild<QCheckBox*>(QStringLiteral("checkSpecial"));
    // The box is clicked only when it is off, so the test reaches the same columns whichever way
    // the window opens.
    if (!special->isChecked())
        special->click(); // Special shown, Break hidden
    // A hidden section answers 0 for its size, whatever width it was given, hence the 0 for Break.
    int const widths[] = {50, 0, 100, 80, 80, 80};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(widths[c], header->sectionSize(c)) << "column " << c << (c == 1 ? " (hidden)" : "");
    EXPECT_EQ(80, header->defaultSectionSize());
    EXPECT_EQ(Qt::AlignLeft, header->defaultAlignment());
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_FALSE(header->sectionsClickable());
}
