#pragma once

#include <QorCore/MainWindow.h>
#include <Shapebase/DocumentPat.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QUndoGroup;

namespace QorSystem {

class AbstractTool;
class DocumentView;
class HostDocumentWindow;
class ToolFactory;

// The host's main window: a document window per open document in an MDI area, tool bars
// with one action per tool of the loaded tool factories (icon, tool tip, shortcut), and undo
// and redo for the active document. The active document's view hands its mouse, wheel and
// key events to the current tool.
class HostWindow : public MainWindow
{
    Q_OBJECT
public:
    // Tools per tool bar row.
    static const int kToolsPerBar = 20;

    explicit HostWindow(std::vector<ToolFactory*> const& factories, QWidget* parent = nullptr);
    ~HostWindow() override;

    // Shows the document in a new document window, which becomes the active one.
    HostDocumentWindow* openDocument(DocumentPatPtr const& document, QString const& title);

    // The active document window, or null when no document is open.
    QWidget* activeMdiChild() const override;
    HostDocumentWindow* activeDocumentWindow() const;
    DocumentView* activeView() const;

    // The tool of an id and its action (null when no factory offers the id).
    boost::shared_ptr<AbstractTool> tool(std::string const& id) const;
    QAction* toolAction(std::string const& id) const;
    QList<QToolBar*> const& toolBars() const { return m_toolBars; }
    // Makes the tool of the id current; false for an unknown id.
    bool selectTool(std::string const& id);
    boost::shared_ptr<AbstractTool> currentTool() const { return m_currentTool; }

    // Gives a tool its "ShortCut" property, the text of its shortcut keys, as its action has it.
    static void setShortcutProperty(AbstractTool& tool);

    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }

private Q_SLOTS:
    void newDocument();
    void onToolTriggered(QAction* action);
    void onSubWindowActivated(QMdiSubWindow* window);

private:
    void buildTools(std::vector<ToolFactory*> const& factories);
    void buildMenus();
    QList<HostDocumentWindow*> documentWindows() const;

    QMdiArea* m_area;
    QUndoGroup* m_undoGroup;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QActionGroup* m_toolGroup;
    QList<QToolBar*> m_toolBars;
    std::map<std::string, boost::shared_ptr<AbstractTool> > m_tools;
    std::map<std::string, QAction*> m_toolActions;
    boost::shared_ptr<AbstractTool> m_currentTool;
    QPointer<HostDocumentWindow> m_activeWindow;
    int m_untitled;
};

} // namespace QorSystem
