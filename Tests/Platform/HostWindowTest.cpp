#include "HostDocumentWindow.h"
#include "HostFileDialog.h"
#include "HostSession.h"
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
#include <Shapebase/DocumentReport.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/PluginLoader.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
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
            // Compared as the pixmap holds them, premultiplied by their opacity.
            QImage expected =
                QImage(QLatin1String(row.iconPath)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage shown =
                action->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
    // A format without its file is a usage error.
    EXPECT_EQ(2, session.run({ QStringLiteral("gui"), QStringLiteral("DXF-AAMA") }));
    // A verb after it is no argument of it.
    EXPECT_EQ(1, session.run({ QStringLiteral("gui"), QStringLiteral("summary") }));
}

namespace {

QString const kShirt = QStringLiteral(QOR_SAMPLES_DIR "/shirt.dxf");

// The window with every built plug-in: tools, import and export.
class HostWindowTransferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tools = Testing::pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        importers.push_back(Testing::pluginFactory<ImporterFactory>(QStringLiteral("Readkit")));
        exporters.push_back(Testing::pluginFactory<ExporterFactory>(QStringLiteral("Writekit")));
        ASSERT_TRUE(tools && importers[0] && exporters[0]);
        transfer.reset(new HostTransfer(importers, exporters));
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
        HostFileDialog::setExecHook(HostFileDialog::ExecHook());
        QorApplication::instance()->setMainWindow(previousWindow);
        window.reset();
    }

    // The next file dialog chooses the format, fills its panel and the file, and accepts.
    void answerFileDialog(QString const& format, QStringList const& panelFields, QString const& file)
    {
        HostFileDialog::setExecHook([=](HostFileDialog& dialog) {
            ++dialogsShown;
            // It opens on a format that is built.
            EXPECT_TRUE(dialog.importer() || dialog.exporter()) << dialog.formatName().toStdString();
            shownFormats.clear();
            for (FileFormat const& f : dialog.formats())
                shownFormats << f.name;
            // Another format first: its panel makes way for the chosen one's.
            QWidget* otherPanel = nullptr;
            for (QString const& other : shownFormats) {
                if (other != format && dialog.chooseFormat(other) && (otherPanel = dialog.optionsPanel()))
                    break;
            }
            EXPECT_NE(nullptr, otherPanel);
            if (!dialog.chooseFormat(format))
                return int(QDialog::Rejected);
            panelInDialog = dialog.optionsPanel() && dialog.isAncestorOf(dialog.optionsPanel()) &&
                            (!otherPanel || otherPanel == dialog.optionsPanel() || !dialog.isAncestorOf(otherPanel));
            nameFilters = dialog.nameFilters();
            QList<DialogScript::Field> fields;
            QString error;
            if (!panelFields.isEmpty()) {
                EXPECT_TRUE(DialogScript::parseFields(panelFields, fields, &error)) << error.toStdString();
                EXPECT_TRUE(dialog.optionsPanel() && DialogScript::fill(*dialog.optionsPanel(), fields, &error))
                    << error.toStdString();
            }
            dialog.acceptFile(file);
            return dialog.result();
        });
    }

    int tabs() const { return window->findChild<QMdiArea*>()->subWindowList().size(); }

    ToolFactory* tools = nullptr;
    std::vector<ImporterFactory*> importers;
    std::vector<ExporterFactory*> exporters;
    std::unique_ptr<HostTransfer> transfer;
    std::unique_ptr<HostWindow> window;
    MainWindow* previousWindow = nullptr;
    QTemporaryDir dir;
    int dialogsShown = 0;
    QStringList shownFormats;
    QStringList nameFilters;
    bool panelInDialog = false;
};

QStringList formatNames(QList<FileFormat> const& formats)
{
    QStringList names;
    for (FileFormat const& format : formats)
        names << format.name;
    return names;
}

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
    EXPECT_EQ(formatNames(transfer->importFormats()), shownFormats);
    EXPECT_TRUE(shownFormats.contains(QStringLiteral("DXF-ASTM")));
    EXPECT_TRUE(panelInDialog);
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
    Testing::HostRun plain = Testing::runHost({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), kShirt,
                                                QStringLiteral("dump") }, settings);
    Testing::HostRun line = Testing::runHost(QStringList({ QStringLiteral("panel"), QStringLiteral("import"),
                                                        QStringLiteral("DXF-AAMA") })
                                          << panel << QStringLiteral("import") << QStringLiteral("DXF-AAMA") << kShirt
                                          << QStringLiteral("dump"), settings);
    ASSERT_EQ(0, line.exitCode) << line.err.toStdString();
    EXPECT_EQ(line.out, DocumentReport::dump(*tab->document()));
    EXPECT_NE(plain.out, line.out);
}

TEST_F(HostWindowTransferTest, AFailingImportShowsOneMessageBoxAndOpensNoTab)
{
    QString broken = Testing::writeFile(dir, QStringLiteral("broken.dxf"), QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n"));
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), broken);
    MessageBoxCloser::instance()->clear();
    EXPECT_FALSE(window->importFile());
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
    EXPECT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
}

TEST_F(HostWindowTransferTest, ExportThroughTheMenuWritesWhatTheCommandLineWrites)
{
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), kShirt);
    ASSERT_TRUE(window->importFile());
    QString const fromWindow = dir.filePath(QStringLiteral("window/shirt.dxf"));
    QString const fromLine = dir.filePath(QStringLiteral("line/shirt.dxf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fromWindow).path()) && QDir().mkpath(QFileInfo(fromLine).path()));
    answerFileDialog(QStringLiteral("DXF-ASTM"), QStringList(), fromWindow);
    // The exporter asks for its grade-rule file's name; the person takes the name proposed.
    QStringList asked;
    QorApplication::instance()->setSaveFileScript(
        [&asked](QString const&, QString const& caption, QString const& proposed, int*) {
            asked << caption;
            return proposed;
        });
    ASSERT_TRUE(window->exportFile());
    QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
    EXPECT_EQ(1, asked.size());
    EXPECT_EQ(formatNames(transfer->exportFormats()), shownFormats);
    EXPECT_TRUE(panelInDialog);

    Testing::HostRun line = Testing::host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), kShirt,
                                            QStringLiteral("export"), QStringLiteral("DXF-ASTM"), fromLine });
    ASSERT_EQ(0, line.exitCode) << line.err.toStdString();
    QByteArray written = fileBytes(fromWindow);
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
    QApplication::processEvents();
    DocumentView* view = window->activeView();
    ASSERT_NE(nullptr, view);
    auto everyPieceShown = [view]() {
        QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
        bool all = !doc->pieces(255).isEmpty();
        for (PiecePatPtr const& piece : doc->pieces(255))
            all = all && shown.contains(piece->boundingRect().toQRectF());
        return all;
    };
    EXPECT_TRUE(everyPieceShown());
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
    QList<QToolBar*> bars = window->toolBars();
    // Every table tool is on one bar; the bars follow the families, in registration order.
    std::vector<std::string> onBars;
    for (QToolBar* bar : bars)
        for (QAction* action : bar->actions())
            onBars.push_back(action->data().toString().toStdString());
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
        size_t last = 0;
        for (std::string const& id : family.ids) {
            size_t at = std::find(tableOrder.begin(), tableOrder.end(), id) - tableOrder.begin();
            ASSERT_LT(at, tableOrder.size()) << id;
            EXPECT_LE(last, at) << id;
            last = at;
        }
    }
    for (Testing::ToolRow const& row : Testing::toolRegistrationTable())
        if (row.toolTip)
            EXPECT_TRUE(std::find(onBars.begin(), onBars.end(), std::string(row.id)) != onBars.end()) << row.id;

    window->selectTool("line");
    EXPECT_EQ(QStringLiteral("Segment"), window->toolText());
    answerFileDialog(QStringLiteral("DXF-AAMA"), QStringList(), kShirt);
    ASSERT_TRUE(window->importFile());
    DocumentView* view = window->activeView();
    view->setScale(10.0);
    view->centerOn(QPointF(0.0, 0.0));
    ViewDriver(*view).move(GeoPoint2D(12.5, -3.0));
    EXPECT_EQ(QStringLiteral("x 12.50 cm  y -3.00 cm"), window->positionText());
}
