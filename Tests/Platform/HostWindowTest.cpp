#include "HostDocumentWindow.h"
#include "HostSession.h"
#include "HostWindow.h"

#include "../Sketchkit/ToolRegistrationTable.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/AbstractTool.h>
#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <QorCore/ToolFactory.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/PluginLoader.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QTextStream>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <memory>

using namespace QorSystem;

namespace {

PiecePatPtr addSquare(DocumentPatPtr const& doc, GeoPoint2D const& corner, double side)
{
    PiecePatPtr piece = PiecePat::create(*doc, QStringLiteral("Square"), false);
    QorContourPtr contour = boost::make_shared<QorContour>();
    for (GeoPoint2D const& p : { corner, corner + GeoPoint2D(side, 0.0), corner + GeoPoint2D(side, side),
                                 corner + GeoPoint2D(0.0, side) })
        contour->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
    PieceEditor(piece).addContour(contour);
    doc->updatePiece(piece, true);
    return piece;
}

class HostWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        factory = Testing::pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        ASSERT_NE(nullptr, factory);
        window.reset(new HostWindow({ factory }));
        previousWindow = QorApplication::instance()->mainWindow();
        QorApplication::instance()->setMainWindow(window.get());
        doc = boost::make_shared<DocumentPat>();
        documentWindow = window->openDocument(doc, QStringLiteral("Test"));
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        QorApplication::instance()->setMainWindow(previousWindow);
        window.reset();
    }

    DocumentView& view() const { return *documentWindow->view(); }

    ToolFactory* factory = nullptr;
    std::unique_ptr<HostWindow> window;
    MainWindow* previousWindow = nullptr;
    DocumentPatPtr doc;
    HostDocumentWindow* documentWindow = nullptr;
};

} // namespace

TEST_F(HostWindowTest, ToolBarsOfferEveryToolWithItsIconTipAndShortcut)
{
    for (Testing::ToolRow const& row : Testing::toolRegistrationTable()) {
        if (!row.toolTip)
            continue;
        SCOPED_TRACE(row.id);
        QAction* action = window->toolAction(row.id);
        ASSERT_NE(nullptr, action);
        EXPECT_TRUE(action->toolTip().startsWith(QLatin1String(row.toolTip))) << action->toolTip().toStdString();
        // The picture is the one under the table's icon path; a path without a file shows none.
        bool hasPicture = row.iconPath && QFile::exists(QLatin1String(row.iconPath));
        ASSERT_EQ(hasPicture, !action->icon().isNull());
        if (hasPicture) {
            QImage expected = QImage(QLatin1String(row.iconPath)).convertToFormat(QImage::Format_ARGB32);
            QImage shown = action->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(expected, shown);
        }
    }
    EXPECT_EQ(QKeySequence(Qt::Key_S), window->toolAction("line")->shortcut());
    EXPECT_EQ(QStringLiteral("Segment (S)"), window->toolAction("line")->toolTip());
    EXPECT_EQ(window->tool("select"), window->currentTool());
    EXPECT_EQ(window->currentTool(), view().currentTool());
    EXPECT_EQ(documentWindow, window->activeMdiChild());
}

TEST_F(HostWindowTest, TheCurrentToolDrawsAndUndoFollowsTheActiveDocument)
{
    window->toolAction("line")->trigger();
    EXPECT_EQ(window->tool("line"), view().currentTool());
    ViewDriver(view()).drag(GeoPoint2D(0.0, 0.0), GeoPoint2D(10.0, 5.0));
    ASSERT_EQ(1, doc->undoStack()->count());
    ASSERT_EQ(1, doc->pieces().size());
    ASSERT_TRUE(window->undoAction()->isEnabled());
    window->undoAction()->trigger();
    EXPECT_EQ(0, doc->pieces().size());
    window->redoAction()->trigger();
    EXPECT_EQ(1, doc->pieces().size());

    // A second document takes the tool and the undo actions.
    DocumentPatPtr second = boost::make_shared<DocumentPat>();
    HostDocumentWindow* secondWindow = window->openDocument(second, QString());
    EXPECT_EQ(secondWindow, window->activeMdiChild());
    EXPECT_EQ(window->tool("line"), secondWindow->view()->currentTool());
    EXPECT_FALSE(view().currentTool());
    EXPECT_FALSE(window->undoAction()->isEnabled());
}

TEST_F(HostWindowTest, CreatePieceCutsTheSelectedOutlineAsOneCommand)
{
    PiecePatPtr square = addSquare(doc, GeoPoint2D(0.0, 0.0), 10.0);
    QList<CDbPointQOR*> points = square->group()->vectors();
    points[0]->setSelected(true);
    points[1]->setSelected(true);
    QMetaObject::invokeMethod(window->activeMdiChild(), "createPiece");
    EXPECT_EQ(1, doc->pieces().size());
    EXPECT_EQ(1u, Sinks::hintLines(2).size());

    points[2]->setSelected(true);
    QMetaObject::invokeMethod(window->activeMdiChild(), "createPiece");
    ASSERT_EQ(2, doc->pieces().size());
    EXPECT_EQ(3, doc->pieces()[1]->group()->vectors().size());
    EXPECT_EQ(2, documentWindow->createPieceCalls());
    window->undoAction()->trigger();
    EXPECT_EQ(1, doc->pieces().size());
}

TEST_F(HostWindowTest, ScreenshotOfADrawnSegmentAndASelection)
{
    addSquare(doc, GeoPoint2D(-15.0, -10.0), 12.0);
    view().setScale(20.0);
    view().centerOn(QPointF(0.0, 0.0));
    ViewDriver driver(view());
    window->selectTool("line");
    driver.drag(GeoPoint2D(2.0, -6.0), GeoPoint2D(14.0, 6.0));
    window->selectTool("select");
    // The segment's middle, and with Shift a corner of the square.
    driver.click(GeoPoint2D(8.0, 0.0));
    driver.click(GeoPoint2D(-3.0, 2.0), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(2, doc->pieces().size());
    EXPECT_TRUE(doc->pieces()[1]->group()->lines()[0]->isSelected());
    QApplication::processEvents();

    QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QString file = QDir(QStringLiteral(QOR_SCREENSHOT_DIR)).absoluteFilePath(QStringLiteral("host-window.png"));
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

TEST(HostSessionWindow, GuiWithoutADisplayFailsAtOnce)
{
    QString text;
    QTextStream out(&text);
    HostSession session(out);
    // The tests run offscreen: the window must not wait for a person who cannot see it.
    EXPECT_EQ(1, session.run({ QStringLiteral("gui") }));
    EXPECT_EQ(1, session.run({ QStringLiteral("gui"), QStringLiteral("DXF-AAMA") }));
}
