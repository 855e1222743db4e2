#include "HostWindow.h"

#include "HostDocumentWindow.h"

#include <QorCore/AbstractTool.h>
#include <QorCore/ToolFactory.h>
#include <Shapeview/DocumentView.h>

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

namespace QorSystem {

namespace {
// The tool's shortcut keys as one key sequence (empty without keys).
QKeySequence shortcutOf(AbstractTool const& tool)
{
    std::vector<Qt::Key> keys = tool.shortcut();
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
} // namespace

HostWindow::HostWindow(std::vector<ToolFactory*> const& factories, QWidget* parent)
    : MainWindow(parent)
    , m_area(new QMdiArea(this))
    , m_undoGroup(new QUndoGroup(this))
    , m_undoAction(nullptr)
    , m_redoAction(nullptr)
    , m_toolGroup(new QActionGroup(this))
    , m_untitled(0)
{
    setWindowTitle(tr("Pattern Host"));
    setCentralWidget(m_area);
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(false);
    connect(m_area, &QMdiArea::subWindowActivated, this, &HostWindow::onSubWindowActivated);

    m_undoAction = m_undoGroup->createUndoAction(this, tr("&Undo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_undoGroup->createRedoAction(this, tr("&Redo"));
    m_redoAction->setShortcut(QKeySequence::Redo);
    buildMenus();

    m_toolGroup->setExclusive(true);
    connect(m_toolGroup, &QActionGroup::triggered, this, &HostWindow::onToolTriggered);
    buildTools(factories);
    if (!selectTool("select") && !m_tools.empty())
        selectTool(m_tools.begin()->first);
    resize(1200, 800);
}

HostWindow::~HostWindow()
{
    // The views stop their tools while the tools' scenes still exist.
    for (HostDocumentWindow* window : documentWindows())
        window->view()->setCurrentTool(boost::shared_ptr<AbstractTool>());
}

void HostWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newAction = file->addAction(tr("&New"), this, &HostWindow::newDocument);
    newAction->setShortcut(QKeySequence::New);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(m_undoAction);
    edit->addAction(m_redoAction);

    QToolBar* editBar = addToolBar(tr("Edit"));
    editBar->setObjectName(QStringLiteral("editToolBar"));
    editBar->addAction(m_undoAction);
    editBar->addAction(m_redoAction);
}

void HostWindow::setShortcutProperty(AbstractTool& tool)
{
    tool.setProperty("ShortCut", shortcutOf(tool).toString());
}

void HostWindow::buildTools(std::vector<ToolFactory*> const& factories)
{
    QToolBar* bar = nullptr;
    int onBar = 0;
    for (ToolFactory* factory : factories) {
        for (std::string const& id : factory->availableTools()) {
            if (m_tools.count(id))
                continue;
            boost::shared_ptr<AbstractTool> tool = factory->createTool(id);
            if (!tool)
                continue;
            if (!bar || onBar == kToolsPerBar) {
                if (bar)
                    addToolBarBreak();
                bar = addToolBar(tr("Tools"));
                bar->setObjectName(QStringLiteral("toolBar%1").arg(m_toolBars.size() + 1));
                m_toolBars.append(bar);
                onBar = 0;
            }
            QString name = QString::fromStdString(id);
            QString tip = tool->toolTip().isEmpty() ? name : tool->toolTip();
            QKeySequence shortcut = shortcutOf(*tool);
            QAction* action = new QAction(iconOf(*tool), tip, this);
            action->setObjectName(name);
            action->setData(name);
            action->setToolTip(shortcut.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, shortcut.toString()));
            action->setShortcut(shortcut);
            action->setCheckable(tool->checkable());
            setShortcutProperty(*tool);
            m_toolGroup->addAction(action);
            bar->addAction(action);
            ++onBar;
            m_tools[id] = tool;
            m_toolActions[id] = action;
        }
    }
}

HostDocumentWindow* HostWindow::openDocument(DocumentPatPtr const& document, QString const& title)
{
    HostDocumentWindow* window = new HostDocumentWindow(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title.isEmpty() ? tr("Document %1").arg(++m_untitled) : title);
    QPointer<QUndoStack> stack(document->undoStack());
    m_undoGroup->addStack(stack);
    connect(window, &QObject::destroyed, this, [this, stack]() {
        if (stack)
            m_undoGroup->removeStack(stack);
    });
    QMdiSubWindow* sub = m_area->addSubWindow(window);
    sub->showMaximized();
    m_area->setActiveSubWindow(sub);
    // Activation may wait for the window system; the new window is current from here on.
    onSubWindowActivated(sub);
    return window;
}

void HostWindow::newDocument()
{
    openDocument(DocumentPatPtr(new DocumentPat), QString());
}

QWidget* HostWindow::activeMdiChild() const
{
    return activeDocumentWindow();
}

HostDocumentWindow* HostWindow::activeDocumentWindow() const
{
    return m_activeWindow;
}

DocumentView* HostWindow::activeView() const
{
    HostDocumentWindow* window = activeDocumentWindow();
    return window ? window->view() : nullptr;
}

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

bool HostWindow::selectTool(std::string const& id)
{
    QAction* action = toolAction(id);
    if (!action)
        return false;
    action->setChecked(true);
    onToolTriggered(action);
    return true;
}

void HostWindow::onToolTriggered(QAction* action)
{
    m_currentTool = tool(action->data().toString().toStdString());
    if (DocumentView* view = activeView())
        view->setCurrentTool(m_currentTool);
    statusBar()->showMessage(action->text());
}

void HostWindow::onSubWindowActivated(QMdiSubWindow* active)
{
    // The area reports no sub-window while the main window itself is inactive; the last
    // active document stays the active one.
    if (!active)
        return;
    // Only the active document's view holds the tool; the others stop it.
    for (HostDocumentWindow* window : documentWindows()) {
        if (window->parentWidget() != active)
            window->view()->setCurrentTool(boost::shared_ptr<AbstractTool>());
    }
    if (HostDocumentWindow* window = qobject_cast<HostDocumentWindow*>(active->widget())) {
        m_activeWindow = window;
        m_undoGroup->setActiveStack(window->document()->undoStack());
        window->view()->setCurrentTool(m_currentTool);
        window->view()->setFocus();
    }
}

} // namespace QorSystem
