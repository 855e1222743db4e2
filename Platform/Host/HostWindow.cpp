/*
 * Runs the main window: one tab per open document around one shared set of tools, undo actions,
 * size list and status labels. onSubWindowActivated is the hub; it records the active window,
 * moves the current tool to its view and points the undo group, the size list and the
 * application's current document at it. buildTools turns the factories' tools into toolbar
 * actions, and onToolTriggered hands the chosen one to the active view. importFile and exportFile
 * go through runTransfer, which gathers what plug-ins reported for reportTransfer's single box.
 * closeEvent asks mayClose about each document before the window goes.
 */
#include "HostWindow.h"

#include "HostDocumentWindow.h"
#include "HostFileDialog.h"
#include "HostPreferences.h"
#include "HostSession.h"
#include "HostSizeList.h"
#include "HostTransfer.h"

#include <QorCore/AbstractTool.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>
#include <QorCore/ToolFactory.h>
#include <QorImpExp/Exporter.h>
#include <QorImpExp/Importer.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

#include <cmath>
#include <iostream>
#include <set>

namespace QorSystem {

namespace {
// The tool's shortcut keys as one key sequence (empty without keys).
QKeySequence shortcutOf(AbstractTool const& tool)
{
    std::vector<Qt::Key> keys = tool.shortcut();
    // A QKeySequence holds at most four key codes, and 0 means no key. A tool with one key fills
    // codes[0] and leaves three zeros; keys past the fourth are dropped.
    int codes[4] = { 0, 0, 0, 0 };
    for (size_t i = 0; i < keys.size() && i < 4; ++i)
        codes[i] = int(keys[i]);
    return QKeySequence(codes[0], codes[1], codes[2], codes[3]);
}

// The tool's picture; none when its path is null or names no picture.
QIcon iconOf(AbstractTool const& tool)
{
    QString path = tool.iconPath();
    return !path.isEmpty() && QFile::exists(path) ? QIcon(path) : QIcon();
}

// One hook for the whole process, made on first use. While it is empty, mayClose shows its real
// message box.
HostWindow::QuestionHook& questionHook()
{
    static HostWindow::QuestionHook hook;
    return hook;
}

// The size a window opens with, before it is fitted to the screen.
QSize const kWantedWindowSize(1200, 800);

// The files of a folder with their time and size, to see what a run wrote there.
typedef std::map<QString, std::pair<qint64, qint64> > FolderState;
// Looks at the files directly in the folder, not in its subfolders. exportFile takes this state
// before and after a run; a path that is new, or whose time and size pair differs, counts as
// written.
FolderState folderState(QString const& folder)
{
    FolderState state;
    for (QFileInfo const& file : QDir(folder).entryInfoList(QDir::Files))
        state[file.absoluteFilePath()] = std::make_pair(file.lastModified().toMSecsSinceEpoch(), file.size());
    return state;
}
} // namespace

namespace {
// While it lives: takes the plug-ins' plain notices (message boxes with only an OK button) off
// the screen, keeping their texts for the window's one box, and counts the other boxes (those
// that ask the person something, left to them).
class PluginBoxes : public QObject
{
public:
    // A filter on the application object sees the events of the objects in its thread, so boxes
    // that plug-ins make themselves are caught without their help. It works only between
    // construction and destruction, so keep the object's scope tight.
    PluginBoxes() : m_asked(0) { qApp->installEventFilter(this); }
    ~PluginBoxes() override { qApp->removeEventFilter(this); }
    int asked() const { return m_asked; }
    QStringList const& notices() const { return m_notices; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QMessageBox* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::ShowToParent)
            return false;
        // Both tests are needed: a box with OK and a button of its own has OK as its only standard
        // button, yet two buttons, so it counts as a question and is left to the person.
        if (box->buttons().size() != 1 || box->standardButtons() != QMessageBox::Ok) {
            ++m_asked;
            return false;
        }
        // The two texts of a box become one notice, joined by a space, so that reportTransfer can
        // compare and list it as a single line of its own.
        QString text = box->text().trimmed();
        if (!box->informativeText().isEmpty())
            text += QLatin1Char(' ') + box->informativeText().trimmed();
        m_notices << text;
        // Not on screen, and answered as soon as its own loop runs.
        box->setAttribute(Qt::WA_DontShowOnScreen);
        QMetaObject::invokeMethod(box, "done", Qt::QueuedConnection, Q_ARG(int, QMessageBox::Ok));
        return false;
    }

private:
    int m_asked;
    QStringList m_notices;
};
} // namespace

// The order here is the order of the toolbars and of the buttons in them. An id that no factory
// offers is passed over by buildTools, and an offered id missing here ends up under "More Tools".
// The table is built once, on the first call, so its titles stay in the language of that moment.
std::vector<HostWindow::ToolFamily> const& HostWindow::toolFamilies()
{
    static std::vector<ToolFamily> const families = {
        { tr("Pointer and View"), { "digitize", "select", "handgrip", "zoom" } },
        { tr("Drawing"), { "curve", "ellipse", "circle", "image", "nurbs", "point", "polygon", "rect", "line" } },
        { tr("Frames"), { "frame", "frameseg" } },
        { tr("Points and Segments"),
          { "ipoint", "spoint", "alignx", "aligny", "align", "attach", "divide", "pline", "ruler", "sangle",
            "slength" } },
        { tr("Transform"), { "scopy", "join", "orientx", "orienty", "pwalking", "rotate", "split", "symmetry" } },
        { tr("Pattern Engineering"),
          { "dart", "dpivot", "dtranfert", "miror", "pleat", "scorner", "seam", "shirring", "text" } },
        { tr("Grading"),
          { "gralign", "grcopy", "grcopypath", "grdistribute", "grmanip", "grparallel", "grrotate", "grsmooth",
            "grsymmetry", "iscale" } },
    };
    return families;
}

// The order of the body matters. The undo actions must exist before buildMenus adds them to the
// menu and the toolbar. The tool group is connected before buildTools fills it, and selectTool
// comes last of these because it needs both the actions and the status labels.
HostWindow::HostWindow(std::vector<ToolFactory*> const& factories, HostTransfer const* transfer, QWidget* parent)
    : MainWindow(parent)
    , m_area(new QMdiArea(this))
    , m_undoGroup(new QUndoGroup(this))
    , m_undoAction(nullptr)
    , m_redoAction(nullptr)
    , m_importAction(nullptr)
    , m_exportAction(nullptr)
    , m_closeAction(nullptr)
    , m_fitAction(nullptr)
    , m_showSizesAction(nullptr)
    , m_zoomInAction(nullptr)
    , m_zoomOutAction(nullptr)
    , m_trueSizeAction(nullptr)
    , m_preferencesAction(nullptr)
    , m_toolLabel(new QLabel(this))
    , m_positionLabel(new QLabel(this))
    , m_scaleLabel(new QLabel(this))
    , m_sizeList(new HostSizeList(this))
    , m_sizeDock(new QDockWidget(tr("Sizes"), this))
    , m_transfer(transfer)
    , m_toolGroup(new QActionGroup(this))
    , m_untitled(0)
{
    setWindowTitle(tr("Pattern Host"));
    setCentralWidget(m_area);
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(true);
    // The stored preferences take effect before tools and document views are made.
    HostPreferences::load().apply();
    connect(m_area, &QMdiArea::subWindowActivated, this, &HostWindow::onSubWindowActivated);

    // The group's two actions follow whichever stack is active, so one pair serves all the
    // documents; onSubWindowActivated switches the stack.
    m_undoAction = m_undoGroup->createUndoAction(this, tr("&Undo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_undoGroup->createRedoAction(this, tr("&Redo"));
    m_redoAction->setShortcut(QKeySequence::Redo);
    m_undoAction->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_redoAction->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    buildMenus();
    m_toolLabel->setObjectName(QStringLiteral("toolLabel"));
    m_positionLabel->setObjectName(QStringLiteral("positionLabel"));
    m_positionLabel->setMinimumWidth(220);
    m_scaleLabel->setObjectName(QStringLiteral("scaleLabel"));
    statusBar()->addPermanentWidget(m_toolLabel);
    statusBar()->addPermanentWidget(m_positionLabel);
    statusBar()->addPermanentWidget(m_scaleLabel);
    connect(statusBar(), &QStatusBar::messageChanged, this, &HostWindow::logStatus);
    m_sizeDock->setObjectName(QStringLiteral("sizesDock"));
    m_sizeDock->setWidget(m_sizeList);
    // Without the closable feature the dock has no close button: whether it shows depends on the
    // size count alone.
    m_sizeDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_sizeList->setMaximumWidth(160);
    addDockWidget(Qt::RightDockWidgetArea, m_sizeDock);
    // The list shows while the active document has sizes.
    m_sizeDock->hide();
    connect(m_sizeList, &HostSizeList::sizesListed, m_sizeDock, [this](int count) { m_sizeDock->setVisible(count > 0); });

    m_toolGroup->setExclusive(true);
    connect(m_toolGroup, &QActionGroup::triggered, this, &HostWindow::onToolTriggered);
    buildTools(factories);
    // Without a "select" tool the first entry of m_tools is taken, so that a tool is current
    // whenever at least one was built.
    if (!selectTool("select") && !m_tools.empty())
        selectTool(m_tools.begin()->first);
    fitToScreen(kWantedWindowSize);
}

// Without a screen to measure, the wanted size is used as it is.
void HostWindow::fitToScreen(QSize const& wanted)
{
    QScreen* shownOn = screen();
    if (!shownOn) {
        resize(wanted);
        return;
    }
    // The frame and title bar take some room beyond the window's own size.
    QSize const room = shownOn->availableGeometry().size() - QSize(16, 48);
    // boundedTo takes the smaller value of each side on its own. On an available area of 1366 by
    // 768 the room is 1350 by 720, so a wanted 1200 by 800 becomes 1200 by 720.
    resize(wanted.boundedTo(room));
}

// This body runs before the members, m_tools among them, are released and before the base class
// deletes the area with its windows. Both steps count on that: the views can still be reached, and
// after the disconnect no activation signal calls into a half-destroyed window.
HostWindow::~HostWindow()
{
    // The views stop their tools while the tools' scenes still exist.
    for (HostDocumentWindow* window : documentWindows())
        window->view()->setCurrentTool(boost::shared_ptr<AbstractTool>());
    // Closing the area's windows activates others; this window is no longer there to follow.
    disconnect(m_area, nullptr, this, nullptr);
}

void HostWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newAction = file->addAction(tr("&New"), this, &HostWindow::newDocument);
    newAction->setShortcut(QKeySequence::New);
    m_importAction = file->addAction(tr("&Import..."), this, &HostWindow::importFile);
    m_importAction->setShortcut(QKeySequence::Open);
    m_exportAction = file->addAction(tr("&Export..."), this, &HostWindow::exportFile);
    m_exportAction->setShortcut(QKeySequence::SaveAs);
    // Decided once, while the menu is built: without a transfer, or with no described format in
    // that direction, the action stays disabled.
    m_importAction->setEnabled(m_transfer && !m_transfer->importFormats().isEmpty());
    m_exportAction->setEnabled(m_transfer && !m_transfer->exportFormats().isEmpty());
    m_closeAction = file->addAction(tr("&Close"), this, &HostWindow::closeDocument);
    // Ctrl+W wherever the platform's Close key is another.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    // Put in front, Ctrl+W becomes the first shortcut, the one the menu shows; the platform's own
    // keys go on working behind it.
    if (!closeKeys.contains(QKeySequence(Qt::CTRL + Qt::Key_W)))
        closeKeys.prepend(QKeySequence(Qt::CTRL + Qt::Key_W));
    m_closeAction->setShortcuts(closeKeys);
    file->addSeparator();
    // Quit closes the window instead of ending the application directly, so closeEvent gets to ask
    // about unexported changes.
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(m_undoAction);
    edit->addAction(m_redoAction);
    edit->addSeparator();
    m_preferencesAction = edit->addAction(tr("&Preferences..."), this, &HostWindow::editPreferences);
    m_preferencesAction->setShortcut(QKeySequence::Preferences);

    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    m_zoomInAction = viewMenu->addAction(tr("Zoom &In"), this, &HostWindow::zoomIn);
    // Ctrl with + or with = (the + key's own, unshifted), as drawing programs take both.
    m_zoomInAction->setShortcuts({ QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL + Qt::Key_Equal) });
    m_zoomOutAction = viewMenu->addAction(tr("Zoom &Out"), this, &HostWindow::zoomOut);
    m_zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    m_trueSizeAction = viewMenu->addAction(tr("&100 %"), this, &HostWindow::showTrueSize);
    m_trueSizeAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_1));
    m_fitAction = viewMenu->addAction(tr("&Fit"), this, &HostWindow::fitAll);
    m_fitAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_0));
    viewMenu->addSeparator();
    m_showSizesAction = viewMenu->addAction(tr("Show &Sizes"));
    m_showSizesAction->setCheckable(true);
    // Checked before the signal is connected, so that this first setting does not call
    // setSizesShown while the window is still being built.
    m_showSizesAction->setChecked(true);
    connect(m_showSizesAction, &QAction::toggled, this, &HostWindow::setSizesShown);

    QToolBar* editBar = addToolBar(tr("Edit"));
    editBar->setObjectName(QStringLiteral("editToolBar"));
    editBar->addAction(m_undoAction);
    editBar->addAction(m_redoAction);
}

void HostWindow::setShortcutProperty(AbstractTool& tool)
{
    tool.setProperty("ShortCut", shortcutOf(tool).toString());
}

// The break comes before the fifth bar that is really made; the Edit bar is not in m_toolBars and
// does not count. With tools in each family, "Transform" therefore opens the second row. The
// number in the object name is taken before the bar is appended, so names begin at "toolBar1".
QToolBar* HostWindow::addToolsBar(QString const& title)
{
    // Two rows of bars: the first ends after the drawing and frame tools.
    if (m_toolBars.size() == 4)
        addToolBarBreak();
    QToolBar* bar = addToolBar(title);
    bar->setObjectName(QStringLiteral("toolBar%1").arg(m_toolBars.size() + 1));
    m_toolBars.append(bar);
    return bar;
}

// Works in two passes. The first gathers the tools in the order the factories offer them; the
// second places them by family and puts the rest in a bar of their own. The families thus fix the
// layout without limiting which tools can appear.
void HostWindow::buildTools(std::vector<ToolFactory*> const& factories)
{
    // Every tool the factories offer, the first factory's when two offer one id.
    std::map<std::string, boost::shared_ptr<AbstractTool> > offered;
    std::vector<std::string> order;
    for (ToolFactory* factory : factories) {
        for (std::string const& id : factory->availableTools()) {
            // Tested before createTool, so a second tool of the same id is not even made. When a
            // factory returns null the id stays free, and a later factory may still supply it.
            if (offered.count(id))
                continue;
            if (boost::shared_ptr<AbstractTool> tool = factory->createTool(id)) {
                offered[id] = tool;
                order.push_back(id);
            }
        }
    }
    std::set<std::string> placed;
    for (ToolFamily const& family : toolFamilies()) {
        QToolBar* bar = nullptr;
        for (std::string const& id : family.ids) {
            auto found = offered.find(id);
            if (found == offered.end())
                continue;
            // The bar is made with its first tool, so a family of which nothing was offered leaves
            // no empty bar behind.
            if (!bar)
                bar = addToolsBar(family.title);
            addToolAction(found->second, id, bar);
            placed.insert(id);
        }
    }
    // Tools outside the families keep the order they were offered in, which the map, sorted by id,
    // has lost.
    QToolBar* others = nullptr;
    for (std::string const& id : order) {
        if (placed.count(id))
            continue;
        if (!others)
            others = addToolsBar(tr("More Tools"));
        addToolAction(offered[id], id, others);
    }
}

// The table wins over the tool's own tip: "handgrip" becomes "Pan" whatever tip it has. Other
// tools are named by their tip, or by their id when the tip is empty. QT_TR_NOOP only marks the
// texts for translation; tr looks them up at each call.
QString HostWindow::toolName(std::string const& id, QString const& toolTip)
{
    // Tools without a tip, and the two that share one.
    static std::map<std::string, char const*> const names = {
        { "handgrip", QT_TR_NOOP("Pan") },
        { "nurbs", QT_TR_NOOP("NURBS Curve") },
        { "ellipse", QT_TR_NOOP("Ellipse") },
        { "circle", QT_TR_NOOP("Circle") },
    };
    auto found = names.find(id);
    if (found != names.end())
        return tr(found->second);
    return toolTip.isEmpty() ? QString::fromStdString(id) : toolTip;
}

// Builds the button of a tool and enters both in the maps under the same id. The shared pointer in
// m_tools keeps the tool alive for the window's life, whichever view uses it at the time.
QAction* HostWindow::addToolAction(boost::shared_ptr<AbstractTool> const& tool, std::string const& id, QToolBar* bar)
{
    QString const key = QString::fromStdString(id);
    QString const name = toolName(id, tool->toolTip());
    // The tip as the tool gives it, with the button's name where that says more.
    QString tip = tool->toolTip().isEmpty() ? name : tool->toolTip();
    // A tip "Arc" with the name "Circle" becomes "Arc: Circle"; with the key C the button then
    // shows "Arc: Circle (C)". Where tip and name are equal the text stands once.
    if (tip != name)
        tip = QStringLiteral("%1: %2").arg(tip, name);
    QKeySequence shortcut = shortcutOf(*tool);
    // A tool without a picture shows its name as the button's text.
    QAction* action = new QAction(iconOf(*tool), name, this);
    action->setObjectName(key);
    // onToolTriggered reads the id from here to find the tool again.
    action->setData(key);
    action->setToolTip(shortcut.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, shortcut.toString()));
    action->setStatusTip(name);
    action->setShortcut(shortcut);
    action->setCheckable(tool->checkable());
    setShortcutProperty(*tool);
    m_toolGroup->addAction(action);
    bar->addAction(action);
    m_tools[id] = tool;
    m_toolActions[id] = action;
    return action;
}

HostDocumentWindow* HostWindow::openDocument(DocumentPatPtr const& document, QString const& title)
{
    HostDocumentWindow* window = new HostDocumentWindow(document);
    // Deletion on closing is what brings about the destroyed signal below, and with it the removal
    // of the undo stack from the group.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The counter moves only for documents without a title, so an imported file between two new
    // ones does not leave a gap: "Document 1", then "Document 2".
    window->setWindowTitle(title.isEmpty() ? tr("Document %1").arg(++m_untitled) : title);
    // The destroyed signal comes from the QObject destructor, when the window's own members are
    // gone and the document may be too. The QPointer turns null with the stack, so the lambda can
    // tell whether there is still something to remove.
    QPointer<QUndoStack> stack(document->undoStack());
    m_undoGroup->addStack(stack);
    // The group is the context: the host window may be half gone when its documents go.
    QUndoGroup* group = m_undoGroup;
    connect(window, &QObject::destroyed, group, [group, stack]() {
        if (stack)
            group->removeStack(stack);
    });
    connect(window->view(), &DocumentView::cursorMoved, this, &HostWindow::showPosition);
    connect(window->view(), &DocumentView::scaleChanged, this, &HostWindow::showScale);
    // A new view takes over the present state of Show Sizes, since toggled reaches only the
    // documents open at the time.
    window->view()->scene()->setSizesShown(!m_showSizesAction || m_showSizesAction->isChecked());
    window->setCloseQuestion([this](HostDocumentWindow& closing) { return mayClose(closing); });
    // The sub-window made here becomes the parent of the document window; closeDocument, mayClose
    // and onSubWindowActivated rely on that parent to find the tab.
    QMdiSubWindow* sub = m_area->addSubWindow(window);
    // Its menu's Close would share File > Close's key; the tab's own button stays.
    sub->setSystemMenu(nullptr);
    sub->showMaximized();
    m_area->setActiveSubWindow(sub);
    // Activation may wait for the window system; the new window is current from here on.
    onSubWindowActivated(sub);
    return window;
}

void HostWindow::setQuestionHook(QuestionHook const& hook)
{
    questionHook() = hook;
}

// Answers whether the document may go; true at once when nothing is unexported. The same question
// serves a single tab, through the callback set in openDocument, and the whole window, through
// closeEvent.
bool HostWindow::mayClose(HostDocumentWindow& window)
{
    if (!window.hasUnexportedChanges())
        return true;
    // The question is about the tab the person sees.
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) {
        // Activation also matters for the Export answer: exportFile works on the active document,
        // so without these calls it could write another one than the question named.
        m_area->setActiveSubWindow(sub);
        onSubWindowActivated(sub);
    }
    QMessageBox box(QMessageBox::Warning, tr("Unexported Changes"),
                    tr("\"%1\" has changes that were not exported.").arg(window.windowTitle()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Export them before it closes?"));
    box.button(QMessageBox::Save)->setText(tr("&Export..."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // The hook gets the finished box and returns the chosen button's value in place of the person.
    int const answer = questionHook() ? questionHook()(box) : box.exec();
    switch (answer) {
    case QMessageBox::Save:
        // Closing goes on only if the export succeeded; a cancelled file dialog or a failed export
        // keeps the document open.
        return exportFile();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// All documents are asked before the base class handles the event. The first refusal ignores the
// event and stops the asking, so the window stays.
void HostWindow::closeEvent(QCloseEvent* event)
{
    for (HostDocumentWindow* window : documentWindows()) {
        if (!mayClose(*window)) {
            event->ignore();
            return;
        }
    }
    // The picture is taken after the last question, while the window still has its contents. A
    // failed save is only reported and does not hold up the closing.
    if (!m_pictureFile.isEmpty() && !grab().save(m_pictureFile, "PNG"))
        std::cerr << "qorhost: cannot save the window's picture to " << m_pictureFile.toStdString() << std::endl;
    MainWindow::closeEvent(event);
}

// Closes the sub-window around the document, not the document window itself. The result is false
// both without an active document and when the closing was refused.
bool HostWindow::closeDocument()
{
    // The tab of the active document (the area has none while the window is inactive).
    HostDocumentWindow* active = activeDocumentWindow();
    QWidget* tab = active ? active->parentWidget() : nullptr;
    return tab && tab->close();
}

void HostWindow::newDocument()
{
    openDocument(DocumentPatPtr(new DocumentPat), QString());
}

QWidget* HostWindow::activeMdiChild() const
{
    return activeDocumentWindow();
}

// The remembered window, set in onSubWindowActivated, rather than the area's own answer, which is
// null while the main window is inactive.
HostDocumentWindow* HostWindow::activeDocumentWindow() const
{
    return m_activeWindow;
}

DocumentView* HostWindow::activeView() const
{
    HostDocumentWindow* window = activeDocumentWindow();
    return window ? window->view() : nullptr;
}

// The area lists its windows in order of creation unless told otherwise, so closeEvent asks about
// the documents in the order they were opened. A sub-window with another kind of widget is passed
// over.
QList<HostDocumentWindow*> HostWindow::documentWindows() const
{
    QList<HostDocumentWindow*> windows;
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (HostDocumentWindow* window = qobject_cast<HostDocumentWindow*>(sub->widget()))
            windows.append(window);
    }
    return windows;
}

boost::shared_ptr<AbstractTool> HostWindow::tool(std::string const& id) const
{
    auto found = m_tools.find(id);
    return found == m_tools.end() ? boost::shared_ptr<AbstractTool>() : found->second;
}

QAction* HostWindow::toolAction(std::string const& id) const
{
    auto found = m_toolActions.find(id);
    return found == m_toolActions.end() ? nullptr : found->second;
}

// setChecked emits toggled but not triggered, and the group's triggered signal is what calls
// onToolTriggered for a click. A choice made in code must therefore call it by hand.
bool HostWindow::selectTool(std::string const& id)
{
    QAction* action = toolAction(id);
    if (!action)
        return false;
    action->setChecked(true);
    onToolTriggered(action);
    return true;
}

// The tool is remembered even when no document is open; onSubWindowActivated gives it to the next
// view that becomes active. The status message also reaches logStatus through messageChanged.
void HostWindow::onToolTriggered(QAction* action)
{
    m_currentTool = tool(action->data().toString().toStdString());
    if (DocumentView* view = activeView())
        view->setCurrentTool(m_currentTool);
    m_toolLabel->setText(action->text());
    statusBar()->showMessage(action->text());
}

// An empty message means that the status bar was cleared and is not logged. The file is opened and
// closed for each line, so what was shown so far can be read while the window runs.
void HostWindow::logStatus(QString const& message)
{
    if (m_statusLogFile.isEmpty() || message.isEmpty())
        return;
    QFile log(m_statusLogFile);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.write(message.toUtf8() + '\n');
}

QString HostWindow::scaleText() const
{
    return m_scaleLabel->text();
}

// A zoom factor of 1.25 shows as "Zoom 125 %", without decimals. Without an active view the label
// is emptied.
void HostWindow::showScale()
{
    DocumentView* view = activeView();
    m_scaleLabel->setText(view ? tr("Zoom %1 %").arg(QLocale().toString(100.0 * view->zoomFactor(), 'f', 0))
                               : QString());
}

QString HostWindow::toolText() const
{
    return m_toolLabel->text();
}

QString HostWindow::positionText() const
{
    return m_positionLabel->text();
}

void HostWindow::showPosition(QPointF const& at)
{
    QorLocale locale;
    m_positionLabel->setText(QStringLiteral("x %1  y %2").arg(locale.formatLength(at.x(), QorLocale::WithSymbol),
                                                              locale.formatLength(at.y(), QorLocale::WithSymbol)));
}

void HostWindow::fitAll()
{
    if (DocumentView* view = activeView())
        view->fitAll();
}

void HostWindow::zoomIn()
{
    if (DocumentView* view = activeView())
        view->zoomIn();
}

void HostWindow::zoomOut()
{
    if (DocumentView* view = activeView())
        view->zoomOut();
}

void HostWindow::showTrueSize()
{
    if (DocumentView* view = activeView())
        view->setScale(view->trueSizeScale());
}

// A cancelled dialog leaves before anything is applied or saved. Otherwise the preferences are
// applied before the views repaint, so that the repaint already uses them.
bool HostWindow::editPreferences()
{
    HostPreferencesDialog dialog(HostPreferences::current(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    HostPreferences chosen = dialog.preferences();
    chosen.apply();
    chosen.save();
    for (HostDocumentWindow* window : documentWindows())
        window->view()->viewport()->update();
    return true;
}

// Serves both as the slot of the menu action and as a call from code. From code with a differing
// state, setChecked emits toggled and enters this method a second time; that inner call finds the
// states equal, so the nesting ends there. The scenes then get the same value twice, which changes
// nothing.
void HostWindow::setSizesShown(bool shown)
{
    if (m_showSizesAction->isChecked() != shown)
        m_showSizesAction->setChecked(shown);
    for (HostDocumentWindow* window : documentWindows())
        window->view()->scene()->setSizesShown(shown);
}

// Reads into a fresh document that gets a tab only on success, so a failed import leaves the open
// documents as they are.
bool HostWindow::importFile()
{
    if (!m_transfer)
        return false;
    HostFileDialog dialog(*m_transfer, HostFileDialog::Import, this);
    if (dialog.exec() != QDialog::Accepted || dialog.fileName().isEmpty())
        return false;
    boost::shared_ptr<Importer> importer = dialog.importer();
    DocumentPatPtr document(new DocumentPat);
    // The lambda dereferences the importer, which may be null; runTransfer calls it only when told
    // that one was made.
    bool imported = runTransfer(tr("Import"), dialog, importer != nullptr, [&](QString* failure) {
        return HostTransfer::importFile(*importer, *document, dialog.formatName(), dialog.fileName(), failure);
    });
    if (imported)
        openDocument(document, QFileInfo(dialog.fileName()).fileName());
    return imported;
}

// Works on the active document and returns true only when the export succeeded, which mayClose
// relies on before it lets a document go.
bool HostWindow::exportFile()
{
    HostDocumentWindow* active = activeDocumentWindow();
    if (!m_transfer || !active)
        return false;
    HostFileDialog dialog(*m_transfer, HostFileDialog::Export, this);
    if (dialog.exec() != QDialog::Accepted || dialog.fileName().isEmpty())
        return false;
    boost::shared_ptr<Exporter<Document> > exporter = dialog.exporter();
    // What the export writes: the files new or changed in its folder, and those it asked for.
    QString const folder = QFileInfo(dialog.fileName()).absolutePath();
    FolderState const before = folderState(folder);
    QStringList asked;
    QorApplication* application = QorApplication::instance();
    QorApplication::SaveFileScript const ask = application->saveFileScript();
    if (ask) {
        // The wrapper notes each name the script answers and passes the answer through unchanged.
        // It refers to local variables, so the former script must be back before this method
        // returns. When HostTransfer puts in its own script for the run, that one replaces the
        // wrapper and hands it back afterwards.
        application->setSaveFileScript([&](QString const& filters, QString const& caption, QString const& proposed,
                                           int* chosenFilter) {
            QString answer = ask(filters, caption, proposed, chosenFilter);
            if (!answer.isEmpty())
                asked << QFileInfo(answer).absoluteFilePath();
            return answer;
        });
    }
    bool exported = runTransfer(tr("Export"), dialog, exporter != nullptr, [&](QString* failure) {
        return HostTransfer::exportFile(*exporter, *active->document(), dialog.formatName(), dialog.fileName(), failure);
    });
    if (ask)
        application->setSaveFileScript(ask);
    if (!exported)
        return false;
    // Only a successful export marks the present state as clean; the undo stack counts later
    // changes from here.
    active->document()->undoStack()->setClean();
    QStringList written;
    for (auto const& file : folderState(folder)) {
        auto was = before.find(file.first);
        // A file seen before with time 1000 and size 50 and now with time 2000 and size 50 is
        // listed; one with the same pair is not.
        if (was == before.end() || was->second != file.second)
            written << file.first;
    }
    // The script may have named files in other folders, which the comparison of this one folder
    // cannot show. A name that was answered but never written is left out.
    for (QString const& file : asked) {
        if (QFileInfo::exists(file) && !written.contains(file))
            written << file;
    }
    QString const main = QFileInfo(dialog.fileName()).absoluteFilePath();
    // A file rewritten with equal time and size looks unchanged above, so the chosen file is added
    // here if it exists, and put first.
    if (!written.contains(main) && QFileInfo::exists(main))
        written.prepend(main);
    QStringList names;
    // For the folder /out the files /out/a.x and /tmp/b.y read "a.x, /tmp/b.y": only files
    // elsewhere need their full path.
    for (QString const& file : written)
        names << (QFileInfo(file).absolutePath() == folder ? QFileInfo(file).fileName() : QDir::toNativeSeparators(file));
    statusBar()->showMessage(tr("Exported %1 to %2").arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder)));
    return true;
}

// Runs one transfer and reports it, for import and export alike. With made false the transfer is
// not called, and the failure text that the dialog already holds is what gets reported.
bool HostWindow::runTransfer(QString const& title, HostFileDialog const& dialog, bool made,
                             boost::function<bool(QString*)> const& transfer)
{
    // Taken before the run, so that reportTransfer can tell this transfer's messages from older
    // ones in the application's list.
    size_t messagesBefore = QorApplication::instance()->messages().size();
    QString failure = dialog.failure();
    bool done = false;
    QStringList notices;
    int asked = 0;
    {
        // The inner scope must end before reportTransfer is called. Its box has only an OK button
        // too, so a filter still in place would take it off the screen and answer it like a
        // plug-in's notice.
        PluginBoxes boxes;
        done = made && HostSession::runCaught([&]() { return transfer(&failure); }, &failure);
        notices = boxes.notices();
        asked = boxes.asked();
    }
    reportTransfer(title, done, failure, messagesBefore, notices, asked);
    return done;
}

// Gathers the caught notices and the application's new messages into one box. Nothing is shown
// after a success without messages, nor after a failure for which a plug-in's own question
// appeared and no notice was held back.
void HostWindow::reportTransfer(QString const& title, bool succeeded, QString const& failure, size_t messagesBefore,
                                QStringList const& notices, int boxesAsked)
{
    std::vector<QorApplication::Message> const& messages = QorApplication::instance()->messages();
    QStringList reported;
    bool anyError = false;
    // After the failure "cannot read a.x: bad header" a notice "bad header" is dropped, since the
    // person reads it already. After a success the failure text is not shown, so the notice is
    // kept.
    auto report = [&](QString const& text) {
        // Once each, and not again when the failure says it already.
        if (!text.isEmpty() && !reported.contains(text) && (succeeded || !failure.contains(text)))
            reported << text;
    };
    for (QString const& notice : notices)
        report(notice);
    for (size_t i = messagesBefore; i < messages.size(); ++i) {
        QorApplication::Message const& message = messages[i];
        // An error message makes the box critical even when the transfer itself succeeded.
        anyError = anyError || message.kind == QorApplication::Message::Error;
        report(message.detail.isEmpty() ? message.text : QStringLiteral("%1 (%2)").arg(message.text, message.detail));
    }
    // Nothing to say, or said already: a plug-in's own question told of the failure.
    if (reported.isEmpty() && (succeeded || (boxesAsked > 0 && notices.isEmpty())))
        return;
    // After a success the gathered texts are the main text. After a failure the reason takes that
    // place and the texts follow below it as further information.
    QMessageBox box(succeeded && !anyError ? QMessageBox::Warning : QMessageBox::Critical, title,
                    succeeded ? reported.join(QLatin1Char('\n')) : failure, QMessageBox::Ok, this);
    if (!succeeded && !reported.isEmpty())
        box.setInformativeText(reported.join(QLatin1Char('\n')));
    box.exec();
}

// May run twice for one tab, since openDocument calls it directly and the area's signal can
// follow. The steps below only set the same values again, and the size list is not refilled for a
// view it already has.
void HostWindow::onSubWindowActivated(QMdiSubWindow* active)
{
    // The area reports no sub-window while the main window itself is inactive; the last
    // active document stays the active one.
    if (!active) {
        // The last tab closed: nothing to list.
        if (m_area->subWindowList().isEmpty()) {
            // A null view empties the list, whose signal then reports 0 sizes and hides the dock.
            m_sizeList->setView(nullptr);
            showScale();
        }
        return;
    }
    // Only the active document's view holds the tool; the others stop it.
    for (HostDocumentWindow* window : documentWindows()) {
        // The views share one tool object, so the others let go of it before the active view
        // receives it further down.
        if (window->parentWidget() != active)
            window->view()->setCurrentTool(boost::shared_ptr<AbstractTool>());
    }
    if (HostDocumentWindow* window = qobject_cast<HostDocumentWindow*>(active->widget())) {
        m_activeWindow = window;
        // Document and undo stack are switched before the view gets its tool, so the tool starts
        // with the application already pointing at its document.
        QorApplication::instance()->setCurrentDocument(window->document());
        m_undoGroup->setActiveStack(window->document()->undoStack());
        window->view()->setCurrentTool(m_currentTool);
        window->view()->setFocus();
        if (m_sizeList->view() != window->view())
            m_sizeList->setView(window->view());
        showScale();
    }
}

} // namespace QorSystem
