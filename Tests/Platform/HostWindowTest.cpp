/*
 * Drives the host's main window as a person would: actions are triggered, the mouse and wheel are
 * played through a ViewDriver, and the outcome is read from the document, the widgets or the drawn
 * pixels. One fixture opens the window with the tools and an empty document, the other adds import
 * and export and starts without a tab. Dialogs and questions are answered by hooks set before the
 * action that opens them; these are shared by the whole process, so they must be taken back before
 * what they capture is gone. Several tests run the command line on the same input and demand the
 * same result as the window's.
 */
#include "HostDocumentWindow.h"
#include "HostFileDialog.h"
#include "HostPreferences.h"
#include "HostSession.h"
#include "HostSizeList.h"
#include "HostTransfer.h"
#include "HostWindow.h"

#include "../Sketchkit/ToolRegistrationTable.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/AbstractTool.h>
#include <QorCore/DialogScript.h>
#include <QorCore/Logger.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorApplication.h>
#include <QorCore/ToolFactory.h>
#include <QorImpExp/ExporterFactory.h>
#include <QorImpExp/ImporterFactory.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/DocumentReport.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/PieceFeatureItem.h>
#include <Shapeview/PieceItem.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/PluginLoader.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <memory>

using namespace QorSystem;

namespace {

// Adds a closed square piece whose points run from `corner` to the right, then up, then back left.
// CreatePieceCutsTheSelectedOutlineAsOneCommand picks points by their place in this order.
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

// Gives each test a shown window with one empty document, "Test", in its first tab. While the test
// runs, the window is also the application's main window.
class HostWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        factory = Testing::pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        // A fatal failure in SetUp keeps the test's body from running, so the tests need not check
        // the factory again.
        ASSERT_NE(nullptr, factory);
        window.reset(new HostWindow({ factory }));
        // The former main window is kept so that TearDown can put it back.
        previousWindow = QorApplication::instance()->mainWindow();
        QorApplication::instance()->setMainWindow(window.get());
        doc = boost::make_shared<DocumentPat>();
        documentWindow = window->openDocument(doc, QStringLiteral("Test"));
        // A fixed size gives the view a known room for the tests that count pixels. The events are
        // run so that showing and layout are done before a test maps a position.
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The application must let go of the window before it is destroyed; the other way round it
        // would hold a pointer to a deleted window for a moment.
        QorApplication::instance()->setMainWindow(previousWindow);
        window.reset();
    }

    // The view of the first document, not of the active one: it stays the same when a test opens
    // further tabs.
    DocumentView& view() const { return *documentWindow->view(); }

    ToolFactory* factory = nullptr;
    std::unique_ptr<HostWindow> window;
    MainWindow* previousWindow = nullptr;
    DocumentPatPtr doc;
    // A plain pointer to the window's tab; the fixture does not delete it.
    HostDocumentWindow* documentWindow = nullptr;
};

} // namespace

TEST_F(HostWindowTest, ToolBarsOfferEveryToolWithItsIconTipAndShortcut)
{
    for (Testing::ToolRow const& row : Testing::toolRegistrationTable()) {
        // Tools without a tip are left to ToolsWithoutATipOrWithASharedOneHaveReadableNames.
        if (!row.toolTip)
            continue;
        SCOPED_TRACE(row.id);
        QAction* action = window->toolAction(row.id);
        ASSERT_NE(nullptr, action);
        // The start is compared because the window may add the key behind the tip, as in "Segment
        // (S)".
        EXPECT_TRUE(action->toolTip().startsWith(QLatin1String(row.toolTip))) << action->toolTip().toStdString();
        // The picture is the one under the table's icon path; a path without a file shows none.
        bool hasPicture = row.iconPath && QFile::exists(QLatin1String(row.iconPath));
        // Checked both ways: a missing file must give no icon, and a present one must give one.
        // Stopping here also keeps the pixel comparison from running on an empty icon.
        ASSERT_EQ(hasPicture, !action->icon().isNull());
        if (hasPicture) {
            // Compared as the pixmap holds them, premultiplied by their opacity.
            QImage expected =
                QImage(QLatin1String(row.iconPath)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // The icon is asked for at the file's own size, so that no scaling comes between the
            // two pictures.
            QImage shown =
                action->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(expected, shown);
        }
    }
    EXPECT_EQ(QKeySequence(Qt::Key_S), window->toolAction("line")->shortcut());
    EXPECT_EQ(QStringLiteral("Segment (S)"), window->toolAction("line")->toolTip());
    // A new window starts with the pointer tool, and the open document's view has it already.
    EXPECT_EQ(window->tool("select"), window->currentTool());
    EXPECT_EQ(window->currentTool(), view().currentTool());
    EXPECT_EQ(documentWindow, window->activeMdiChild());
}

TEST_F(HostWindowTest, TheCurrentToolDrawsAndUndoFollowsTheActiveDocument)
{
    window->toolAction("line")->trigger();
    EXPECT_EQ(window->tool("line"), view().currentTool());
    ViewDriver(view()).drag(GeoPoint2D(0.0, 0.0), GeoPoint2D(10.0, 5.0));
    // The drag makes one command, so a single undo below removes the piece with its segment.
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
    // A tool works in one view at a time: when the second tab takes it, the first view is left
    // with none.
    EXPECT_FALSE(view().currentTool());
    // The undo action now belongs to the second document, whose history is empty, although the
    // first one still has a step to undo.
    EXPECT_FALSE(window->undoAction()->isEnabled());
}

TEST_F(HostWindowTest, CreatePieceCutsTheSelectedOutlineAsOneCommand)
{
    PiecePatPtr square = addSquare(doc, GeoPoint2D(0.0, 0.0), 10.0);
    QList<CDbPointQOR*> points = square->group()->vectors();
    points[0]->setSelected(true);
    points[1]->setSelected(true);
    // createPiece is called by its name through Qt's meta-object system, so it must stay invokable
    // there under that name. A wrong name would not stop the build; the counts that follow would
    // fail instead.
    QMetaObject::invokeMethod(window->activeMdiChild(), "createPiece");
    EXPECT_EQ(1, doc->pieces().size());
    // Two points enclose no area: no piece is made, and one hint line says so.
    EXPECT_EQ(1u, Sinks::hintLines(2).size());

    // The first two points are still selected, so this makes three: (0, 0), (10, 0) and (10, 10),
    // and the new piece has three points.
    points[2]->setSelected(true);
    QMetaObject::invokeMethod(window->activeMdiChild(), "createPiece");
    ASSERT_EQ(2, doc->pieces().size());
    EXPECT_EQ(3, doc->pieces()[1]->group()->vectors().size());
    // The refused call counts too.
    EXPECT_EQ(2, documentWindow->createPieceCalls());
    // One undo takes the new piece away whole; the square stays.
    window->undoAction()->trigger();
    EXPECT_EQ(1, doc->pieces().size());
}

TEST_F(HostWindowTest, ScreenshotOfADrawnSegmentAndASelection)
{
    // With its corner at (-15, -10) and a side of 12, the square's upper right corner is (-3, 2),
    // the point clicked with Shift below.
    addSquare(doc, GeoPoint2D(-15.0, -10.0), 12.0);
    view().setScale(20.0);
    view().centerOn(QPointF(0.0, 0.0));
    ViewDriver driver(view());
    window->selectTool("line");
    // From (2, -6) to (14, 6) the middle is (8, 0), which the first click hits.
    driver.drag(GeoPoint2D(2.0, -6.0), GeoPoint2D(14.0, 6.0));
    window->selectTool("select");
    // The segment's middle, and with Shift a corner of the square.
    driver.click(GeoPoint2D(8.0, 0.0));
    driver.click(GeoPoint2D(-3.0, 2.0), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(2, doc->pieces().size());
    // The segment is in a piece of its own, the second; it must still be selected after the Shift
    // click has added the corner.
    EXPECT_TRUE(doc->pieces()[1]->group()->lines()[0]->isSelected());
    // Lets the pending repaints happen, so that the picture shows the selection.
    QApplication::processEvents();

    QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The folder comes from the build as a string literal. Saving does not create it, so it has to
    // exist before the test runs.
    QString file = QDir(QStringLiteral(QOR_SCREENSHOT_DIR)).absoluteFilePath(QStringLiteral("host-window.png"));
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

TEST(HostSessionWindow, GuiWithoutADisplayFailsAtOnce)
{
    QString text;
    QTextStream out(&text);
    // The session writes to a string, so its output does not mix with the test's own.
    HostSession session(out);
    // The tests run offscreen: the window must not wait for a person who cannot see it.
    EXPECT_EQ(1, session.run({ QStringLiteral("gui") }));
    // A format without its file is a usage error.
    EXPECT_EQ(2, session.run({ QStringLiteral("gui"), QStringLiteral("DXF-AAMA") }));
    // A verb after it is no argument of it.
    EXPECT_EQ(1, session.run({ QStringLiteral("gui"), QStringLiteral("summary") }));
}

namespace {

// The build gives the folder as a string literal, which the compiler joins with the file name; a
// macro of another kind would not compile here.
QString const kShirt = QStringLiteral(QOR_SAMPLES_DIR "/shirt.dxf");

// The window with every built plug-in: tools, import and export.
class HostWindowTransferTest : public testing::Test
{
protected:
    // Unlike HostWindowTest this opens no document, so the tab counts start at 0. The factories
    // are checked together before the transfer is built from them.
    void SetUp() override
    {
        tools = Testing::pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        importers.push_back(Testing::pluginFactory<ImporterFactory>(QStringLiteral("Readkit")));
        exporters.push_back(Testing::pluginFactory<ExporterFactory>(QStringLiteral("Writekit")));
        ASSERT_TRUE(tools && importers[0] && exporters[0]);
        transfer.reset(new HostTransfer(importers, exporters));
        // The window is given a plain pointer to the transfer, so the transfer must live longer;
        // TearDown destroys the window first and leaves the transfer to the fixture's end.
        window.reset(new HostWindow({ tools }, transfer.get()));
        previousWindow = QorApplication::instance()->mainWindow();
        QorApplication::instance()->setMainWindow(window.get());
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        // The hook captures the fixture itself. Left in place, it would write into a destroyed
        // object when the next test opens a file dialog.
        HostFileDialog::setExecHook(HostFileDialog::ExecHook());
        QorApplication::instance()->setMainWindow(previousWindow);
        window.reset();
    }

    // The next file dialog chooses the format, fills its panel and the file, and accepts.
    void answerFileDialog(QString const& format, QStringList const& panelFields, QString const& file)
    {
        // Format, fields and file are captured by value because the dialog opens after this
        // function has returned. The hook stays until another replaces it, so it would answer a
        // second dialog in the same way.
        HostFileDialog::setExecHook([=](HostFileDialog& dialog) {
            ++dialogsShown;
            // It opens on a format that is built.
            EXPECT_TRUE(dialog.importer() || dialog.exporter()) << dialog.formatName().toStdString();
            // Cleared first, so that the list describes the latest dialog alone.
            shownFormats.clear();
            for (FileFormat const& f : dialog.formats())
                shownFormats << f.name;
            // Another format first: its panel makes way for the chosen one's.
            QWidget* otherPanel = nullptr;
            // Takes the first other format that has a panel; one without a panel is chosen and
            // passed over. The order of the conditions matters: the panel is read after the format
            // has been changed.
            for (QString const& other : shownFormats) {
                if (other != format && dialog.chooseFormat(other) && (otherPanel = dialog.optionsPanel()))
                    break;
            }
            EXPECT_NE(nullptr, otherPanel);
            // An unknown format counts as a cancelled dialog, so the test's import or export then
            // reports failure.
            if (!dialog.chooseFormat(format))
                return int(QDialog::Rejected);
            // True when the chosen format's panel is inside the dialog and the former one is not.
            // Two formats may share one panel, and then there is nothing that had to leave.
            panelInDialog = dialog.optionsPanel() && dialog.isAncestorOf(dialog.optionsPanel()) &&
                            (!otherPanel || otherPanel == dialog.optionsPanel() || !dialog.isAncestorOf(otherPanel));
            nameFilters = dialog.nameFilters();
            QList<DialogScript::Field> fields;
            QString error;
            if (!panelFields.isEmpty()) {
                // Each field is a "name=value" text, such as selectUnit=Millimeter; the name is
                // looked up in the panel when it is filled.
                EXPECT_TRUE(DialogScript::parseFields(panelFields, fields, &error)) << error.toStdString();
                EXPECT_TRUE(dialog.optionsPanel() && DialogScript::fill(*dialog.optionsPanel(), fields, &error))
                    << error.toStdString();
            }
            // The format chosen above need not be the final one: accepting a file can switch to a
            // format that takes its ending.
            dialog.acceptFile(file);
            return dialog.result();
        });
    }

    // Counts the open documents, one subwindow of the MDI area for each.
    int tabs() const { return window->findChild<QMdiArea*>()->subWindowList().size(); }

    ToolFactory* tools = nullptr;
    std::vector<ImporterFactory*> importers;
    std::vector<ExporterFactory*> exporters;
    std::unique_ptr<HostTransfer> transfer;
    std::unique_ptr<HostWindow> window;
    MainWindow* previousWindow = nullptr;
    QTemporaryDir dir;
    // This and the following members are written by the dialog hook and read by the test once the
    // dialog has closed.
    int dialogsShown = 0;
    QStringList shownFormats;
    QStringList nameFilters;
    bool panelInDialog = false;
};

// Keeps the order, so that comparing with the dialog's list also checks the order in which the
// formats are offered.
QStringList formatNames(QList<FileFormat> const& formats)
{
    QStringList names;
    for (FileFormat const& format : formats)
        names << format.name;
    return names;
}

// An unreadable file gives an empty array, the same as an empty file. A comparison of two files
// therefore needs one of them checked for content first.
QByteArray fileBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(HostWindowTransferTest, ImportThroughTheMenuGivesTheCommandLinesDocumentInANewTab)
{
    // Millimetres, chosen in the panel, make a different document than the default inches.
    QStringList const panel = { QStringLiteral("selectUnit=Millimeter") };
    answerFileDialog(QStringLiteral("DXF-AAMA"), panel, kShirt);
    ASSERT_TRUE(window->importFile());
    EXPECT_EQ(1, dialogsShown);
    // The dialog must offer what the transfer can import, in the same order and with nothing left
    // out.
    EXPECT_EQ(formatNames(transfer->importFormats()), shownFormats);
    EXPECT_TRUE(shownFormats.contains(QStringLiteral("DXF-ASTM")));
    EXPECT_TRUE(panelInDialog);
    // The joined filter comes first and one filter for each ending after it, so a person sees both
    // kinds of file at once.
    EXPECT_EQ(QStringList({ QStringLiteral("DXF AAMA File (*.dxf *.aam)"), QStringLiteral("DXF File (*.dxf)"),
                            QStringLiteral("DXF AAMA File (*.aam)") }),
              nameFilters);
    ASSERT_EQ(1, tabs());
    HostDocumentWindow* tab = window->activeDocumentWindow();
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(QStringLiteral("shirt.dxf"), tab->windowTitle());

    // Before the panel's run, in a settings folder of its own: the panel stores its choice
    // for the runs after it.
    QString const settings = dir.filePath(QStringLiteral("settings"));
    // Run first, in a fresh settings folder, this gives the document in the default unit.
    Testing::HostRun plain = Testing::runHost({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), kShirt,
                                                QStringLiteral("dump") }, settings);
    // The panel verb stands before the import it is meant for and takes the same field text as the
    // dialog did.
    Testing::HostRun line = Testing::runHost(QStringList({ QStringLiteral("panel"), QStringLiteral("import"),
                                                        QStringLiteral("DXF-AAMA") })
                                          << panel << QStringLiteral("import") << QStringLiteral("DXF-AAMA") << kShirt
                                          << QStringLiteral("dump"), settings);
    ASSERT_EQ(0, line.exitCode) << line.err.toStdString();
    // The window's document and the command line's are compared as whole dumps, so a difference in
    // a single point would show.
    EXPECT_EQ(line.out, DocumentReport::dump(*tab->document()));
    // Guards the test itself: if the unit had no effect, the equality above would prove nothing
    // about the panel.
    EXPECT_NE(plain.out, line.out);
}

TEST_F(HostWindowTransferTest, AFailingImportShowsOneMessageBoxAndOpensNoTab)
{
    // The file ends inside an open block, without the end of the section or of the file, so
    // reading it must fail.
    QString broken = Testing::writeFile(dir, QStringLiteral("broken.dxf"), QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n"));
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), broken);
    // The closer is shared by the process and keeps the boxes it has closed; without clearing,
    // those of earlier tests would be counted.
    MessageBoxCloser::instance()->clear();
    EXPECT_FALSE(window->importFile());
    // Gives a box that is still waiting in the event queue the chance to appear before they are
    // counted.
    QApplication::processEvents();
    EXPECT_EQ(0, tabs());
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_TRUE(MessageBoxCloser::instance()->boxes()[0].text.contains(QStringLiteral("broken.dxf")))
        << MessageBoxCloser::instance()->boxes()[0].text.toStdString();

    // A cancelled dialog opens nothing and says nothing.
    HostFileDialog::setExecHook([](HostFileDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(window->importFile());
    EXPECT_EQ(0, tabs());
    // Still the one box of the failed import: cancelling adds none.
    EXPECT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
}

TEST_F(HostWindowTransferTest, ExportThroughTheMenuWritesWhatTheCommandLineWrites)
{
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), kShirt);
    ASSERT_TRUE(window->importFile());
    // Both files have the same name in folders of their own, so a name that finds its way into the
    // content is the same in both. The folders are made before the export.
    QString const fromWindow = dir.filePath(QStringLiteral("window/shirt.dxf"));
    QString const fromLine = dir.filePath(QStringLiteral("line/shirt.dxf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fromWindow).path()) && QDir().mkpath(QFileInfo(fromLine).path()));
    // Replaces the hook that answered the import; the same window now exports what it has read.
    answerFileDialog(QStringLiteral("DXF-ASTM"), QStringList(), fromWindow);
    // The exporter asks for its grade-rule file's name; the person takes the name proposed.
    QStringList asked;
    // The script writes to the local `asked`, so it is taken back right after the export, while
    // that list still exists.
    QorApplication::instance()->setSaveFileScript(
        [&asked](QString const&, QString const& caption, QString const& proposed, int*) {
            asked << caption;
            return proposed;
        });
    ASSERT_TRUE(window->exportFile());
    QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
    // One question for one export: the rule file's name is asked for once.
    EXPECT_EQ(1, asked.size());
    EXPECT_EQ(formatNames(transfer->exportFormats()), shownFormats);
    EXPECT_TRUE(panelInDialog);

    Testing::HostRun line = Testing::host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), kShirt,
                                            QStringLiteral("export"), QStringLiteral("DXF-ASTM"), fromLine });
    ASSERT_EQ(0, line.exitCode) << line.err.toStdString();
    QByteArray written = fileBytes(fromWindow);
    // Without this, two files that could not be read would compare as equal.
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(fileBytes(fromLine), written);
    // The grade-rule file beside it, as the exporter names it.
    QStringList rules = QDir(QFileInfo(fromLine).path()).entryList({ QStringLiteral("*.rul") });
    ASSERT_EQ(1, rules.size());
    EXPECT_EQ(fileBytes(QFileInfo(fromLine).dir().filePath(rules[0])),
              fileBytes(QFileInfo(fromWindow).dir().filePath(rules[0])));
}

TEST_F(HostWindowTransferTest, OpeningAPatternFitsItAndFitBringsItBack)
{
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), kShirt);
    ASSERT_TRUE(window->importFile());
    // The view has to be laid out before its visible part says anything about the fit.
    QApplication::processEvents();
    DocumentView* view = window->activeView();
    ASSERT_NE(nullptr, view);
    auto everyPieceShown = [view]() {
        // The viewport's corners are mapped to the scene and their bounding box taken, giving the
        // part of the pattern on screen in document units.
        QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
        // Starting from "is not empty" keeps the answer false for a document without pieces, where
        // the loop would find nothing to object to.
        bool all = !doc->pieces(255).isEmpty();
        for (PiecePatPtr const& piece : doc->pieces(255))
            all = all && shown.contains(piece->boundingRect().toQRectF());
        return all;
    };
    EXPECT_TRUE(everyPieceShown());
    // A large scale and a centre far from the pattern push the pieces out of sight; the check
    // below confirms it, so that Fit has something to bring back.
    view->setScale(200.0);
    view->centerOn(QPointF(-500.0, -500.0));
    EXPECT_FALSE(everyPieceShown());
    window->fitAction()->trigger();
    EXPECT_TRUE(everyPieceShown());
    EXPECT_FALSE(window->fitAction()->shortcut().isEmpty());

    // Show Sizes hides and shows the size nests of every open document.
    window->showSizesAction()->trigger();
    EXPECT_FALSE(view->scene()->sizesShown());
    window->showSizesAction()->trigger();
    EXPECT_TRUE(view->scene()->sizesShown());
}

TEST_F(HostWindowTransferTest, ToolBarsGroupTheToolsByFamilyAndTheStatusBarNamesToolAndPosition)
{
    std::vector<HostWindow::ToolFamily> const& families = HostWindow::toolFamilies();
    // The bars are read before a document is open, so the tools are on them from the start.
    QList<QToolBar*> bars = window->toolBars();
    // Every table tool is on one bar; the bars follow the families, in registration order.
    std::vector<std::string> onBars;
    for (QToolBar* bar : bars)
        for (QAction* action : bar->actions())
            onBars.push_back(action->data().toString().toStdString());
    // Family by family, ids for which no action exists are passed over, so a family may name a
    // tool that is not built. The rest must be on the bars in this order and once each.
    std::vector<std::string> expected;
    for (HostWindow::ToolFamily const& family : families)
        for (std::string const& id : family.ids)
            if (window->toolAction(id))
                expected.push_back(id);
    EXPECT_EQ(expected, onBars);
    std::vector<std::string> tableOrder;
    for (Testing::ToolRow const& row : Testing::toolRegistrationTable())
        tableOrder.push_back(row.id);
    for (HostWindow::ToolFamily const& family : families) {
        SCOPED_TRACE(family.title.toStdString());
        // `last` is the table position of the id before. Positions 2, 5, 9 pass; 2, 9, 5 fails at
        // the 5.
        size_t last = 0;
        for (std::string const& id : family.ids) {
            // An id that is not in the table gives the table's size as its position, which the
            // next line reports.
            size_t at = std::find(tableOrder.begin(), tableOrder.end(), id) - tableOrder.begin();
            ASSERT_LT(at, tableOrder.size()) << id;
            EXPECT_LE(last, at) << id;
            last = at;
        }
    }
    // A tool with a tip that was added to the table but to no family would be out of a person's
    // reach; it fails here under its id.
    for (Testing::ToolRow const& row : Testing::toolRegistrationTable())
        if (row.toolTip) {
            EXPECT_TRUE(std::find(onBars.begin(), onBars.end(), std::string(row.id)) != onBars.end()) << row.id;
        }

    window->selectTool("line");
    // The status bar names the tool although no document is open yet.
    EXPECT_EQ(QStringLiteral("Segment"), window->toolText());
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), kShirt);
    ASSERT_TRUE(window->importFile());
    DocumentView* view = window->activeView();
    view->setScale(10.0);
    view->centerOn(QPointF(0.0, 0.0));
    // The pointer's position is shown in the document's centimetres with two decimals, independent
    // of the scale.
    ViewDriver(*view).move(GeoPoint2D(12.5, -3.0));
    EXPECT_EQ(QStringLiteral("x 12.50 cm  y -3.00 cm"), window->positionText());
}

namespace {

// A graded style: one piece "Panel", a 20 × 30 cm rectangle whose corners move by ±(i, 2i) cm
// per size step from the base, with a drill hole, a notch on its bottom edge and a text.
DocumentPatPtr gradedStyle(QStringList const& names, int baseIndex)
{
    DocumentPatPtr doc = boost::make_shared<DocumentPat>();
    GradingNest nest;
    for (int i = 0; i < names.size(); ++i) {
        // Steps are counted from the base: with three sizes and base 1 they are -1, 0 and 1.
        int const steps = i - baseIndex;
        // By distance from the base: below -2 is xsmall, -2 and -1 small, 0 medium, 1 and 2 large,
        // above 2 xlarge. With twelve sizes and base 5, index 0 is -5 and so xsmall, and index 8
        // is 3 and so xlarge.
        SizeBreak const category = steps == 0 ? SizeBreak::medium
                                   : steps < -2 ? SizeBreak::xsmall
                                   : steps < 0  ? SizeBreak::small
                                   : steps > 2  ? SizeBreak::xlarge
                                                : SizeBreak::large;
        // Size numbers rise by 2 from 30, so they differ between sizes and can serve as keys in
        // the size list's test.
        nest.insertSize(GradingSize(SizeNumber(30 + 2 * i), category, names[i]), false);
    }
    doc->setGradingNest(nest);
    PiecePatPtr piece = PiecePat::create(*doc, QStringLiteral("Panel"), true);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    // The piece is given the same nest as the document, so that the gradings added below, one for
    // each size, have sizes to belong to.
    editor->setGradingNest(nest);
    QorContourPtr outline = boost::make_shared<QorContour>();
    // The second point, (10, 0), is no corner: it lies halfway along the bottom edge and carries
    // the notch.
    for (QPointF const& corner : { QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(20, 30), QPointF(0, 30) }) {
        QorPointPtr point = boost::make_shared<QorPoint>(corner.x(), corner.y(), QorPoint::PlainPoint);
        if (corner == QPointF(10, 0))
            point->setNotch(0.0, 1.0, 2);
        for (int i = 0; i < names.size(); ++i) {
            double const steps = i - baseIndex;
            // One offset for each size, in the nest's order. One step up moves (20, 30) by (1, 2),
            // (10, 0) by (1, -1) and (0, 0) by (-1, -1); at the base the offset is zero, so the
            // base outline is the one drawn here.
            point->grading.push_back(GeoPoint2D(corner.x() > 0 ? steps : -steps, corner.y() > 0 ? 2 * steps : -steps));
        }
        outline->addPoint(point);
    }
    editor->addContour(outline);
    editor->addPunchHole(QorPoint(10.0, 20.0, QorPoint::PlainPoint));
    QorText label;
    label.x = 3.0;
    label.y = 8.0;
    label.height = 0.4;
    label.text = QStringLiteral("CUT 2");
    editor->addPieceText({ label });
    // The piece is finished before the document is told of it, so outline, hole and text arrive
    // together.
    doc->updatePiece(piece, true);
    return doc;
}

// The viewport as drawn, in viewport pixels.
QImage viewPicture(DocumentView& view)
{
    // The viewport alone is grabbed, so a point from mapFromScene can be used as a pixel position
    // without an offset. In RGB32 the pixels are opaque and compare directly with QColor::rgb().
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows and columns where a colour is drawn within a box of the picture.
QRect colourExtent(QImage const& picture, QColor const& colour, QRect const& box)
{
    // Starts empty and grows by each matching pixel. If the colour is not found, width and height
    // stay 0 and the size checks fail.
    QRect found;
    // Cut to the picture, since asking an image for a pixel outside it is not valid.
    QRect const inside = box.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) == colour.rgb())
                found |= QRect(x, y, 1, 1);
    return found;
}

QRect around(QPoint const& centre, int half)
{
    // A rectangle made from two corners includes both, so the side is 2 * half + 1 pixels: 41 for
    // a half of 20.
    return QRect(centre - QPoint(half, half), centre + QPoint(half, half));
}

} // namespace

TEST_F(HostWindowTest, TheViewShowsYUpLeftOnTheLeftAndTheStatusBarCountsTheDocumentsCoordinates)
{
    // At 10 pixels per centimetre the 10 cm tried below are 100 pixels; asking for more than 90
    // leaves room for rounding.
    view().setScale(10.0);
    view().centerOn(QPointF(0.0, 0.0));
    QPoint const origin = view().mapFromScene(QPointF(0.0, 0.0));
    // Up in the document is up on screen; right stays right.
    EXPECT_LT(view().mapFromScene(QPointF(0.0, 10.0)).y(), origin.y() - 90);
    EXPECT_GT(view().mapFromScene(QPointF(10.0, 0.0)).x(), origin.x() + 90);

    // A piece's top edge by its pixels: the square (0, 0)-(10, 10) drawn above the origin.
    addSquare(doc, GeoPoint2D(0.0, 0.0), 10.0);
    // What the view draws besides the pieces is turned off, so that an empty place is plain white.
    view().setDecorationEnabled(false);
    QImage picture = viewPicture(view());
    // 50 pixels down is y = -5, outside the square and white; 50 pixels up is y = 5, inside it and
    // painted. A view drawn upside down would swap the two.
    EXPECT_EQ(QColor(Qt::white).rgb(), picture.pixel(origin + QPoint(50, 50)));
    EXPECT_NE(QColor(Qt::white).rgb(), picture.pixel(origin + QPoint(50, -50)));

    // The pointer moved up on screen counts y upwards.
    ViewDriver driver(view());
    // Widget pixels count y downwards, so -30 is upwards: 125 / 10 = 12.5 and 30 / 10 = 3.
    driver.moveAt(origin + QPoint(125, -30), Qt::NoModifier);
    EXPECT_EQ(QStringLiteral("x 12.50 cm  y 3.00 cm"), window->positionText());
}

TEST_F(HostWindowTest, ViewMenuAndCtrlWheelZoomAboutTheirPointAndTheStatusBarShowsTheScale)
{
    // A square of 100 cm round the origin gives the view room to scroll, which it needs to hold a
    // point off the centre under the cursor.
    addSquare(doc, GeoPoint2D(-50.0, -50.0), 100.0);
    view().setScale(10.0);
    view().centerOn(QPointF(0.0, 0.0));
    ViewDriver driver(view());

    // Ctrl+wheel about a point off the centre: it stays under the cursor.
    GeoPoint2D const cursor(12.0, 7.0);
    // The cursor's pixel is noted before the zoom; mapping the same pixel back afterwards tells
    // which point has come under it.
    QPoint const at = view().mapFromScene(cursor.toQPointF());
    // A turn of 120 is one wheel notch and so one zoom step.
    driver.wheel(120, cursor, Qt::ControlModifier);
    EXPECT_NEAR(10.0 * DocumentView::kZoomStep, view().getScale(), 1e-9);
    QPointF under = view().mapToScene(at);
    // One divided by the scale is the width of a pixel in document units: the point may be off by
    // a pixel, because scrolling goes in whole pixels.
    EXPECT_NEAR(cursor.x(), under.x(), 1.0 / view().getScale());
    EXPECT_NEAR(cursor.y(), under.y(), 1.0 / view().getScale());
    // Two notches back after one forward leave the scale one step below where it began: 10 * step
    // / step / step.
    driver.wheel(-240, cursor, Qt::ControlModifier);
    EXPECT_NEAR(10.0 / DocumentView::kZoomStep, view().getScale(), 1e-9);
    under = view().mapToScene(at);
    EXPECT_NEAR(cursor.x(), under.x(), 1.0 / view().getScale());
    EXPECT_NEAR(cursor.y(), under.y(), 1.0 / view().getScale());
    // Without Ctrl the wheel scrolls.
    driver.wheel(-120, cursor);
    EXPECT_NEAR(10.0 / DocumentView::kZoomStep, view().getScale(), 1e-9);
    // The view's own zoom leaves no entry among the recorded scale calls; those belong to the
    // tools, as the pan tool shows at the end.
    EXPECT_TRUE(view().scaleCalls().isEmpty());

    // The menu's steps, the true size and Fit, with the scale in the status bar.
    view().setScale(10.0);
    window->zoomInAction()->trigger();
    EXPECT_NEAR(10.0 * DocumentView::kZoomStep, view().getScale(), 1e-9);
    // Out twice after in once ends one step below 10, so each press is one step and the two
    // directions undo each other.
    window->zoomOutAction()->trigger();
    window->zoomOutAction()->trigger();
    EXPECT_NEAR(10.0 / DocumentView::kZoomStep, view().getScale(), 1e-9);
    window->trueSizeAction()->trigger();
    EXPECT_NEAR(view().trueSizeScale(), view().getScale(), 1e-9);
    // The percentage is measured against the true size, not against a scale of 1.
    EXPECT_EQ(QStringLiteral("Zoom 100 %"), window->scaleText());
    window->zoomInAction()->trigger();
    // One step up from 100 % reads 125 %, so the text depends on the view's zoom step as well.
    EXPECT_EQ(QStringLiteral("Zoom 125 %"), window->scaleText());
    // Zoom In may have more than one shortcut, so the standard key is looked for among them; the
    // other actions are compared by their first.
    EXPECT_TRUE(window->zoomInAction()->shortcuts().contains(QKeySequence(QKeySequence::ZoomIn)));
    EXPECT_EQ(QKeySequence(QKeySequence::ZoomOut), window->zoomOutAction()->shortcut());
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_1), window->trueSizeAction()->shortcut());
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_0), window->fitAction()->shortcut());

    // The pan tool's wheel is its own: its zoom, recorded as the tool's.
    window->selectTool("handgrip");
    // Forgets what was recorded before, so that the count below is that of this one wheel turn.
    view().clearRecords();
    driver.wheel(120, cursor, Qt::ControlModifier);
    EXPECT_EQ(1, view().scaleCalls().size());
}

TEST_F(HostWindowTest, ToolsWithoutATipOrWithASharedOneHaveReadableNames)
{
    // The registration gives handgrip and nurbs no tip, and ellipse and circle the same one,
    // "Ellipse/Circle". The window supplies names of its own, so that no button is blank and no
    // two of these look alike.
    EXPECT_EQ(QStringLiteral("Pan"), window->toolAction("handgrip")->text());
    EXPECT_EQ(QStringLiteral("NURBS Curve"), window->toolAction("nurbs")->text());
    EXPECT_EQ(QStringLiteral("Ellipse"), window->toolAction("ellipse")->text());
    EXPECT_EQ(QStringLiteral("Circle"), window->toolAction("circle")->text());
    EXPECT_NE(window->toolAction("ellipse")->toolTip(), window->toolAction("circle")->toolTip());
    window->selectTool("handgrip");
    EXPECT_EQ(QStringLiteral("Pan"), window->toolText());
    // A tool with its own tip keeps it as its name.
    EXPECT_EQ(QStringLiteral("Segment"), window->toolAction("line")->text());
}

TEST_F(HostWindowTest, ClosingAChangedTabOrTheWindowAsksAndCancelKeepsTheWork)
{
    QStringList asked;
    int answer = QMessageBox::Cancel;
    // The hook answers in the person's place. It refers to the locals, so changing `answer` later
    // changes the next reply, and it has to be removed before the test ends.
    HostWindow::setQuestionHook([&](QMessageBox& box) {
        asked << box.text();
        return answer;
    });
    QMdiArea* area = window->findChild<QMdiArea*>();
    // A new, unchanged document closes without a word.
    window->openDocument(boost::make_shared<DocumentPat>(), QStringLiteral("Blank"));
    // The fixture's "Test" and the new "Blank", which is the active one and so the one closed
    // next.
    ASSERT_EQ(2, area->subWindowList().size());
    window->closeAction()->trigger();
    // A closed tab may leave the area only once the events are run, so the tabs are counted after
    // that.
    QApplication::processEvents();
    EXPECT_EQ(1, area->subWindowList().size());
    EXPECT_TRUE(asked.isEmpty());

    window->selectTool("line");
    ViewDriver(view()).drag(GeoPoint2D(0.0, 0.0), GeoPoint2D(10.0, 5.0));
    ASSERT_TRUE(documentWindow->hasUnexportedChanges());
    window->closeAction()->trigger();
    QApplication::processEvents();
    ASSERT_EQ(1, asked.size());
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Test"))) << asked[0].toStdString();
    EXPECT_EQ(1, area->subWindowList().size());
    // Quitting asks too, and Cancel keeps the window.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(2, asked.size());
    EXPECT_TRUE(window->isVisible());
    // Undone to where it opened, nothing is left to lose.
    window->undoAction()->trigger();
    EXPECT_FALSE(documentWindow->hasUnexportedChanges());
    window->redoAction()->trigger();
    answer = QMessageBox::Discard;
    window->closeAction()->trigger();
    QApplication::processEvents();
    // Discard is asked for like the rest but lets the tab go: three questions in all and no tab
    // left.
    EXPECT_EQ(3, asked.size());
    EXPECT_EQ(0, area->subWindowList().size());
    HostWindow::setQuestionHook(HostWindow::QuestionHook());
}

TEST_F(HostWindowTest, EachPieceNameIsDrawnAtItsCentreReadableAtFitAndMarksKeepAMinimumSize)
{
    // Three sizes with M as the base, so the outline drawn is the 20 by 30 cm rectangle itself.
    DocumentPatPtr style = gradedStyle({ QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") }, 1);
    HostDocumentWindow* tab = window->openDocument(style, QStringLiteral("Style"));
    DocumentView& shown = *tab->view();
    shown.setDecorationEnabled(false);
    // The outlines of the other sizes would cross the places where pixels are counted.
    window->setSizesShown(false);
    auto* item = dynamic_cast<PieceItem*>(shown.scene()->pieceItem(style->pieces()[0]));
    ASSERT_NE(nullptr, item);
    ASSERT_EQ(1, item->features(PieceFeatureItem::PieceName).size());
    // The middle of a rectangle from (0, 0) to (20, 30) is (10, 15).
    QRectF name = item->features(PieceFeatureItem::PieceName)[0]->path().boundingRect();
    EXPECT_NEAR(10.0, name.center().x(), 1e-6);
    EXPECT_NEAR(15.0, name.center().y(), 1e-6);

    // Far out, a whole metre of pattern in a few hundred pixels: the name, the text and the
    // drill hole keep their minimum sizes on screen.
    shown.setScale(2.0);
    shown.centerOn(QPointF(10.0, 15.0));
    QImage picture = viewPicture(shown);
    // Each kind of mark has a colour of its own, which keeps the name, the hole and the outline
    // apart in the picture. The pixel taken off the minimum allows for blended edges.
    QRect nameDrawn = colourExtent(picture, QColor(40, 40, 110), around(shown.mapFromScene(QPointF(10.0, 15.0)), 60));
    EXPECT_GE(nameDrawn.height(), int(PieceItem::kMinimumNamePixels) - 1);
    QRect hole = colourExtent(picture, QColor(170, 30, 30), around(shown.mapFromScene(QPointF(10.0, 20.0)), 20));
    EXPECT_GE(hole.width(), int(PieceItem::kMinimumDrillHolePixels) - 1);
    EXPECT_GE(hole.height(), int(PieceItem::kMinimumDrillHolePixels) - 1);
    // The text's letters, right of its base point and clear of the piece's edges; upright,
    // standing on the base point as the file's y says.
    QPoint const base = shown.mapFromScene(QPointF(3.0, 8.0));
    // The box stays inside the piece: at this scale the right edge is 34 pixels from the base
    // point, the left edge 6 and the bottom edge 16, while the box reaches 30, 2 and 6. Black
    // found in it therefore belongs to the letters.
    QRect text = colourExtent(picture, Qt::black, QRect(base + QPoint(-2, -20), base + QPoint(30, 6)));
    EXPECT_GE(text.height(), int(PieceItem::kMinimumLetterPixels) - 1);
    // Letters drawn upside down would hang below the base point and fail here.
    EXPECT_LE(text.bottom(), base.y() + 1);

    // The notch's tick crosses the bottom edge, longer than the edge's line is wide.
    QPoint const notch = shown.mapFromScene(QPointF(10.0, 0.0));
    // Half the tick's least length, drawn back by a pixel so that the sample does not fall on its
    // blended end.
    int const half = int(PieceItem::kMinimumNotchPixels / 2) - 1;
    EXPECT_EQ(QColor(Qt::black).rgb(), picture.pixel(notch + QPoint(0, -half)));
    EXPECT_EQ(QColor(Qt::black).rgb(), picture.pixel(notch + QPoint(0, half)));
    // The same heights 10 pixels further along the edge must not be black; otherwise a thick edge
    // line could pass for the tick.
    EXPECT_NE(QColor(Qt::black).rgb(), picture.pixel(notch + QPoint(10, -half)));
    EXPECT_NE(QColor(Qt::black).rgb(), picture.pixel(notch + QPoint(10, half)));

    // Close in, the marks are their own size.
    shown.setScale(100.0);
    shown.centerOn(QPointF(10.0, 20.0));
    picture = viewPicture(shown);
    hole = colourExtent(picture, QColor(170, 30, 30), around(shown.mapFromScene(QPointF(10.0, 20.0)), 60));
    EXPECT_NEAR(2 * PieceItem::kDrillHoleRadius * 100.0, hole.width(), 2.0);
}

TEST_F(HostWindowTest, TheSizeListNamesEverySizeMarksTheBaseMatchesTheNestAndShowsSizesOneByOne)
{
    QStringList const five = { QStringLiteral("XS"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"),
                               QStringLiteral("XL") };
    QStringList twelve;
    // 34 to 56 in steps of 2 makes twelve names; the base at index 5 is "44".
    for (int number = 34; number <= 56; number += 2)
        twelve << QString::number(number);
    // The size names and the index of the base among them. The short and the long list go through
    // the same checks.
    struct Style
    {
        QStringList names;
        int base;
    } const styles[] = { { five, 2 }, { twelve, 5 } };
    for (Style const& style : styles) {
        SCOPED_TRACE(style.names.size());
        DocumentPatPtr graded = gradedStyle(style.names, style.base);
        HostDocumentWindow* tab = window->openDocument(graded, QStringLiteral("Style"));
        HostSizeList* list = window->sizeList();
        ASSERT_EQ(style.names.size(), list->count());
        EXPECT_TRUE(list->isVisibleTo(window.get()));
        auto* item = dynamic_cast<PieceItem*>(tab->view()->scene()->pieceItem(graded->pieces()[0]));
        ASSERT_NE(nullptr, item);
        // Colours are gathered from the drawn outlines by size number, so the list can be held
        // against what the view really shows.
        std::map<int, QColor> outlineColours;
        for (PieceFeatureItem* outline : item->features(PieceFeatureItem::SizeOutline))
            outlineColours[outline->sizeNumber()] = outline->pen().color();
        // One entry for each size: a size without an outline, or two outlines with the same
        // number, would make the map smaller.
        ASSERT_EQ(size_t(style.names.size()), outlineColours.size());
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem& entry = *list->item(row);
            bool const base = row == style.base;
            EXPECT_TRUE(entry.text().startsWith(style.names[row])) << entry.text().toStdString();
            // The word must be on the base's row and on no other; none of the size names contains
            // it.
            EXPECT_EQ(base, entry.text().contains(QStringLiteral("base")));
            EXPECT_EQ(base, HostSizeList::isBase(entry));
            EXPECT_EQ(base, entry.font().bold());
            // The list serves as the drawing's legend, so the colour of a row has to be the one
            // its outline is drawn in.
            EXPECT_EQ(outlineColours[HostSizeList::sizeNumber(entry)], list->colorOf(entry));
            EXPECT_EQ(Qt::Checked, entry.checkState());
        }
        // One size off and on again.
        QListWidgetItem& first = *list->item(0);
        int const number = HostSizeList::sizeNumber(first);
        first.setCheckState(Qt::Unchecked);
        QList<int> drawn;
        // The features are asked for again after the change, because switching a size alters the
        // set of outlines; pointers from before should not be used.
        for (PieceFeatureItem* outline : item->features(PieceFeatureItem::SizeOutline))
            drawn << outline->sizeNumber();
        EXPECT_EQ(style.names.size() - 1, drawn.size());
        EXPECT_FALSE(drawn.contains(number));
        first.setCheckState(Qt::Checked);
        EXPECT_EQ(style.names.size(), item->features(PieceFeatureItem::SizeOutline).size());
    }
    // An ungraded document lists no sizes.
    window->openDocument(boost::make_shared<DocumentPat>(), QString());
    // Opening another document refills the list, and without sizes it is hidden as well as empty.
    EXPECT_EQ(0, window->sizeList()->count());
    EXPECT_FALSE(window->sizeList()->isVisibleTo(window.get()));
}

TEST_F(HostWindowTest, PreferencesSetTheUnitAndTheGridAndAreKeptInTheSettings)
{
    // Unit and grid belong to the whole process, not to the window. The destructor puts them back
    // even when a failed ASSERT leaves the test early.
    struct Restore
    {
        ~Restore()
        {
            DocumentView::setGridSize(1.0);
            DocumentView::setSnapToGrid(false);
            QorLocale::setUserUnit(LengthUnit::centimeter());
        }
    } restore;
    // One entry for each time the dialog opens, taken from the front; a third opening would find
    // none left.
    QList<QStringList> answers = {
        // Inches first: the grid of 1 cm is shown as 0.394 inch.
        { QStringLiteral("lengthUnit=inch") },
        { QStringLiteral("lengthUnit=mm"), QStringLiteral("gridSize=5"), QStringLiteral("gridSnap=on") },
    };
    QList<double> shownGrids;
    HostPreferencesDialog::setExecHook([&](HostPreferencesDialog& dialog) {
        QList<DialogScript::Field> fields;
        QString error;
        EXPECT_TRUE(DialogScript::parseFields(answers.takeFirst(), fields, &error)) << error.toStdString();
        EXPECT_TRUE(DialogScript::fill(dialog, fields, &error)) << error.toStdString();
        // Read after the fields are filled, so the first value is the grid already shown in the
        // unit just chosen: 1 / 2.54 = 0.394.
        shownGrids << dialog.findChild<QDoubleSpinBox*>(QStringLiteral("gridSize"))->value();
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(window->editPreferences());
    EXPECT_EQ(LengthUnit::inch(), QorLocale::userUnit());
    EXPECT_NEAR(1.0 / 2.54, shownGrids[0], 1e-3);
    ASSERT_TRUE(window->editPreferences());
    // Removed while the lists it refers to still exist.
    HostPreferencesDialog::setExecHook(HostPreferencesDialog::ExecHook());
    EXPECT_EQ(LengthUnit::millimeter(), QorLocale::userUnit());
    // The grid is kept as the number typed in the user's unit: 5 with millimetres, not 0.5
    // centimetres.
    EXPECT_DOUBLE_EQ(5.0, DocumentView::gridSize());
    EXPECT_TRUE(DocumentView::snapToGrid());
    QSettings settings;
    EXPECT_EQ(QStringLiteral("mm"), settings.value(QStringLiteral("preferences/lengthUnit")).toString());
    EXPECT_DOUBLE_EQ(5.0, settings.value(QStringLiteral("preferences/gridSize")).toDouble());
    EXPECT_TRUE(settings.value(QStringLiteral("preferences/gridSnap")).toBool());
    // The status bar follows the unit.
    view().setScale(10.0);
    view().centerOn(QPointF(0.0, 0.0));
    // The same pointer position as in the centimetre tests, 12.5 cm, must now read 125 mm.
    ViewDriver(view()).move(GeoPoint2D(12.5, -3.0));
    EXPECT_TRUE(window->positionText().contains(QStringLiteral("125")) &&
                window->positionText().contains(QStringLiteral("mm")))
        << window->positionText().toStdString();

    // The next run's window takes them from the settings; values it cannot read stay as they are.
    DocumentView::setGridSize(1.0);
    DocumentView::setSnapToGrid(false);
    QorLocale::setUserUnit(LengthUnit::centimeter());
    { HostWindow next({ factory }); }
    EXPECT_EQ(LengthUnit::millimeter(), QorLocale::userUnit());
    EXPECT_DOUBLE_EQ(5.0, DocumentView::gridSize());
    EXPECT_TRUE(DocumentView::snapToGrid());
    // An unknown unit and a negative grid are neither of them usable.
    settings.setValue(QStringLiteral("preferences/lengthUnit"), QStringLiteral("furlong"));
    settings.setValue(QStringLiteral("preferences/gridSize"), -3);
    // Inch and 2 differ from the values saved before and from the defaults, so finding them
    // unchanged shows that the window neither took the bad entries nor fell back on something
    // else.
    QorLocale::setUserUnit(LengthUnit::inch());
    DocumentView::setGridSize(2.0);
    { HostWindow next({ factory }); }
    EXPECT_EQ(LengthUnit::inch(), QorLocale::userUnit());
    EXPECT_DOUBLE_EQ(2.0, DocumentView::gridSize());
}

TEST_F(HostWindowTransferTest, AnExportNamesTheFilesItWroteAndQuittingWithChangesCanExportThem)
{
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), kShirt);
    ASSERT_TRUE(window->importFile());
    HostDocumentWindow* tab = window->activeDocumentWindow();
    ASSERT_NE(nullptr, tab);
    // An imported file is as it was read: nothing to ask about.
    EXPECT_FALSE(tab->hasUnexportedChanges());
    window->selectTool("line");
    // A known scale and centre put both ends of the drag inside the view, whatever the fit after
    // the import had chosen.
    tab->view()->setScale(10.0);
    tab->view()->centerOn(QPointF(0.0, 0.0));
    ViewDriver(*tab->view()).drag(GeoPoint2D(0.0, 0.0), GeoPoint2D(10.0, 5.0));
    ASSERT_TRUE(tab->hasUnexportedChanges());

    // Quitting asks; Export runs the export dialog, and once written the window closes.
    QString const file = dir.filePath(QStringLiteral("quit/shirt.dxf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    int questions = 0;
    // Save is the standard button behind the Export choice; the count shows that quitting asks
    // once for the one changed tab.
    HostWindow::setQuestionHook([&](QMessageBox&) {
        ++questions;
        return int(QMessageBox::Save);
    });
    // Set before the close, because the export dialog opens inside it. A script is needed as well
    // for the name of the second file.
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), file);
    QorApplication::instance()->setSaveFileScript(
        [](QString const&, QString const&, QString const& proposed, int*) { return proposed; });
    // The result is kept and both hooks are removed before it is judged, so they cannot answer for
    // a later step.
    bool const closed = window->close();
    QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
    HostWindow::setQuestionHook(HostWindow::QuestionHook());
    EXPECT_TRUE(closed);
    EXPECT_EQ(1, questions);
    // The tab is still read after the window has closed, so closing has to hide the window and not
    // destroy it; the fixture owns it until TearDown.
    EXPECT_FALSE(tab->hasUnexportedChanges());
    // The status bar names every file the export wrote, and nothing else.
    QStringList written = QDir(QFileInfo(file).path()).entryList(QDir::Files);
    ASSERT_EQ(2, written.size()) << written.join(QLatin1Char(' ')).toStdString();
    QString const said = window->statusBar()->currentMessage();
    for (QString const& name : written)
        EXPECT_TRUE(said.contains(name)) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Exported"))) << said.toStdString();

    // A failed export keeps the question's answer from closing anything.
    tab->view()->setFocus();
    // A new change after the export, so that closing asks once more.
    ViewDriver(*tab->view()).drag(GeoPoint2D(0.0, 0.0), GeoPoint2D(5.0, 5.0));
    HostWindow::setQuestionHook([](QMessageBox&) { return int(QMessageBox::Save); });
    HostFileDialog::setExecHook([](HostFileDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // The person answers Save but then cancels the file dialog. As nothing was written, closing
    // must be given up and the change mark must stay.
    EXPECT_FALSE(window->closeDocument());
    HostWindow::setQuestionHook(HostWindow::QuestionHook());
    EXPECT_TRUE(tab->hasUnexportedChanges());
}

TEST_F(HostWindowTransferTest, TheFileDialogFollowsTheFilesEndingAndOpensOnTheLastFormatAndFolder)
{
    {
        // The block ends this dialog before the next one is made, so what the next one knows must
        // have been stored outside it.
        HostFileDialog first(*transfer, HostFileDialog::Import, window.get());
        // Never used before: the DXF import, whose filter shows .dxf files.
        EXPECT_EQ(QStringLiteral("DXF-AAMA"), first.formatName());
        ASSERT_TRUE(first.chooseFormat(QStringLiteral("DXF-ASTM")));
        first.selectFile(QStringLiteral("b.dxf"));
        // Called by its name, as if the file name had been typed; the rename of that slot would
        // show up in the formats expected below.
        QMetaObject::invokeMethod(&first, "followEnding", Q_ARG(QString, QStringLiteral("b.dxf")));
        EXPECT_EQ(QStringLiteral("DXF-ASTM"), first.formatName()) << "a format that takes the ending stays";
        // The ending is given in capitals, so matching must not depend on case.
        QMetaObject::invokeMethod(&first, "followEnding", Q_ARG(QString, QStringLiteral("a.PLT")));
        EXPECT_EQ(QStringLiteral("Plot File HPGL"), first.formatName());
        QMetaObject::invokeMethod(&first, "followEnding", Q_ARG(QString, QStringLiteral("c.dxf")));
        // Several formats take .dxf. Coming from a plot format, which does not, the dialog changes
        // to the first of them.
        EXPECT_EQ(first.formatsTaking(QStringLiteral("c.dxf")).value(0), first.formatName());
        EXPECT_TRUE(first.formatsTaking(QStringLiteral("c.dxf")).contains(QStringLiteral("DXF-AAMA")));

        // A plot file accepted while DXF-AAMA is chosen is read as a plot file.
        ASSERT_TRUE(first.chooseFormat(QStringLiteral("DXF-AAMA")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("plots"))));
        QString const plot = Testing::writeFile(dir, QStringLiteral("plots/a.plt"), QByteArray("IN;SP1;PU0,0;PD100,0;"));
        // The ending wins over the chosen format here, so that a plot file is not handed to the
        // DXF reader.
        first.acceptFile(plot);
        EXPECT_EQ(QDialog::Accepted, first.result());
        EXPECT_EQ(QStringLiteral("Plot File HPGL"), first.formatName());
    }
    HostFileDialog next(*transfer, HostFileDialog::Import, window.get());
    // Accepting stores the format finally used and the file's folder, not the format chosen before
    // the file was.
    EXPECT_EQ(QStringLiteral("Plot File HPGL"), next.formatName());
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("plots"))).absolutePath(), next.directory().absolutePath());
    // Each direction remembers its own.
    HostFileDialog exporting(*transfer, HostFileDialog::Export, window.get());
    // The import above does not change what an export dialog opens with.
    EXPECT_EQ(QStringLiteral("DXF-AAMA"), exporting.formatName());
}

TEST_F(HostWindowTransferTest, WithTheLargestPanelTheFileListKeepsEightRowsAndEveryWindowFits1366By768)
{
    QRect const screen(0, 0, 1366, 768);
    HostFileDialog dialog(*transfer, HostFileDialog::Export, window.get());
    ASSERT_TRUE(dialog.chooseFormat(QStringLiteral("DXF-AAMA")));
    ASSERT_NE(nullptr, dialog.optionsPanel());
    dialog.show();
    // The screen is passed in as a rectangle, so the result does not depend on the display the
    // tests run on.
    dialog.fitInto(screen);
    QApplication::processEvents();
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    EXPECT_GE(dialog.visibleFileRows(), HostFileDialog::kMinimumFileRows);
    // All of the panel can be reached, scrolling where it does not fit.
    QScrollArea* area = dialog.findChild<QScrollArea*>(QStringLiteral("optionsPanelScroll"));
    ASSERT_NE(nullptr, area);
    EXPECT_TRUE(area->isAncestorOf(dialog.optionsPanel()));
    // A scroll bar's maximum plus the visible height is the height of the content: 300 visible
    // with a maximum of 200 reach 500. If that were less than the panel wants, part of it would be
    // out of reach.
    EXPECT_GE(area->verticalScrollBar()->maximum() + area->viewport()->height(),
              dialog.optionsPanel()->sizeHint().height());
    // A shorter screen leaves the list its rows too; the panel scrolls in what is left.
    QRect const small(0, 0, 1024, 600);
    // Fitting is repeated on the open dialog, so it has to shrink one that was laid out for the
    // larger screen.
    dialog.fitInto(small);
    QApplication::processEvents();
    EXPECT_LE(dialog.frameGeometry().height(), small.height());
    EXPECT_GE(dialog.visibleFileRows(), HostFileDialog::kMinimumFileRows);
    EXPECT_GE(area->verticalScrollBar()->maximum() + area->viewport()->height(),
              dialog.optionsPanel()->sizeHint().height());
    // Made as short as it goes, the list keeps its rows still.
    dialog.resize(dialog.width(), 200);
    QApplication::processEvents();
    EXPECT_GE(dialog.visibleFileRows(), HostFileDialog::kMinimumFileRows);
    dialog.hide();

    // The window's least size fits the screen (the frame and title bar take a little more).
    EXPECT_LE(window->minimumSizeHint().width(), screen.width() - 16);
    EXPECT_LE(window->minimumSizeHint().height(), screen.height() - 48);
}

TEST_F(HostWindowTransferTest, AnImportsWarningsAndItsFailureShowInOneMessageBox)
{
    // A plot file with no piece: the reader's own notice, then the failure.
    QString const empty = Testing::writeFile(dir, QStringLiteral("empty.plt"), QByteArray("IN;SP1;"));
    answerFileDialog(QStringLiteral("Plot File HPGL"), QStringList(), empty);
    MessageBoxCloser::instance()->clear();
    EXPECT_FALSE(window->importFile());
    QApplication::processEvents();
    EXPECT_EQ(0, tabs());
    // The window's own box is told from others by its title.
    std::vector<MessageBoxCloser::Box> windowBoxes;
    for (MessageBoxCloser::Box const& box : MessageBoxCloser::instance()->boxes())
        if (box.title == QStringLiteral("Import"))
            windowBoxes.push_back(box);
    ASSERT_EQ(1u, windowBoxes.size());
    // The total is checked too: a notice shown by the reader in a box of its own would make it
    // two.
    EXPECT_EQ(1u, MessageBoxCloser::instance()->boxes().size()) << MessageBoxCloser::instance()->boxes()[0].text.toStdString();
    // The one box has to carry both the file's name and the reason, since no second box tells the
    // rest.
    EXPECT_TRUE(windowBoxes[0].text.contains(QStringLiteral("empty.plt"))) << windowBoxes[0].text.toStdString();
    EXPECT_TRUE(windowBoxes[0].text.contains(QStringLiteral("no valid piece"))) << windowBoxes[0].text.toStdString();
}
