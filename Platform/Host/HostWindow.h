#pragma once

#include <QorCore/MainWindow.h>
#include <Shapebase/DocumentPat.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMessageBox;
class QMdiSubWindow;
class QToolBar;
class QUndoGroup;

namespace QorSystem {

class AbstractTool;
class DocumentView;
class HostDocumentWindow;
class HostFileDialog;
class HostSizeList;
class HostTransfer;
class ToolFactory;

// The host's main window: a document window per open document in an MDI area (tabs), tool
// bars with one action per tool of the loaded tool factories (icon, tool tip, shortcut), one
// bar per family of tools, and undo and redo for the active document. The active document's
// view hands its mouse, wheel and key events to the current tool. File > Import... and
// Export... run the formats of the loaded import and export factories on the command line's
// road, with each format's options panel in the file dialog; an export names the files it
// wrote in the status bar and makes the document clean. Closing a tab or the window with
// changes not exported since asks whether to export, discard or cancel. View zooms in and out,
// to the true size (100 %) and to Fit, and shows or hides the size nests of graded pieces; the
// size list names the active document's sizes and shows or hides each. Edit > Preferences...
// sets the user's length unit and the grid, kept in the settings. The status bar names the
// current tool and shows the cursor's position in the user's unit and the view's scale.
class HostWindow : public MainWindow
{
    Q_OBJECT
public:
    // A family of tools: its tool bar's title and its tools' ids, in registration order.
    struct ToolFamily
    {
        QString title;
        std::vector<std::string> ids;
    };
    // The families, in tool bar order; tools of no family go on a last bar of their own.
    static std::vector<ToolFamily> const& toolFamilies();

    // Without `transfer` the window offers no import or export.
    explicit HostWindow(std::vector<ToolFactory*> const& factories, HostTransfer const* transfer = nullptr,
                        QWidget* parent = nullptr);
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
    // The name a tool's button and the status bar show: its tool tip, or a readable name where
    // it has none or shares its tip with another tool.
    static QString toolName(std::string const& id, QString const& toolTip);

    // Answers the question about unexported changes instead of a person (tests): gets the box
    // and returns the button chosen (QMessageBox::Save exports, Discard, Cancel).
    typedef boost::function<int(QMessageBox&)> QuestionHook;
    static void setQuestionHook(QuestionHook const& hook);
    // Asks about the window's unexported changes, if it has any; answers whether it may close.
    bool mayClose(HostDocumentWindow& window);

    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QAction* importAction() const { return m_importAction; }
    QAction* exportAction() const { return m_exportAction; }
    QAction* closeAction() const { return m_closeAction; }
    QAction* fitAction() const { return m_fitAction; }
    QAction* showSizesAction() const { return m_showSizesAction; }
    QAction* zoomInAction() const { return m_zoomInAction; }
    QAction* zoomOutAction() const { return m_zoomOutAction; }
    QAction* trueSizeAction() const { return m_trueSizeAction; }
    QAction* preferencesAction() const { return m_preferencesAction; }
    HostSizeList* sizeList() const { return m_sizeList; }
    QList<HostDocumentWindow*> documentWindows() const;
    // A PNG file the window saves its picture to as it closes (for checks); none when empty.
    void setPictureFile(QString const& path) { m_pictureFile = path; }
    // A text file the window adds each status bar message to, a line each (for checks); none
    // when empty.
    void setStatusLogFile(QString const& path) { m_statusLogFile = path; }
    // The status bar's texts: the current tool's name and the cursor's position.
    QString toolText() const;
    QString positionText() const;
    QString scaleText() const;

public Q_SLOTS:
    // File > Import...: the chosen file, read by the chosen format, in a new tab named after
    // it; a failure shows one message box and opens nothing. Answers whether a tab opened.
    bool importFile();
    // File > Export...: the active document written in the chosen format; answers success.
    bool exportFile();
    // File > Close: closes the active document's tab (after the question about its changes);
    // answers whether it closed.
    bool closeDocument();
    void fitAll();
    void zoomIn();
    void zoomOut();
    // Shows the active document at its true size on the screen.
    void showTrueSize();
    void setSizesShown(bool shown);
    // Edit > Preferences...: the dialog, then the chosen preferences in force and saved.
    bool editPreferences();

protected:
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void newDocument();
    void onToolTriggered(QAction* action);
    void onSubWindowActivated(QMdiSubWindow* window);
    void showPosition(QPointF const& scenePosition);
    void showScale();
    void logStatus(QString const& message);

private:
    void buildTools(std::vector<ToolFactory*> const& factories);
    QAction* addToolAction(boost::shared_ptr<AbstractTool> const& tool, std::string const& id, QToolBar* bar);
    QToolBar* addToolsBar(QString const& title);
    void buildMenus();
    // The largest size within the screen's free area, at most the size wanted.
    void fitToScreen(QSize const& wanted);
    // Runs an import or export (`made`: the dialog's format gave an importer or exporter)
    // through the plug-in guard and reports it; answers whether it succeeded.
    bool runTransfer(QString const& title, HostFileDialog const& dialog, bool made,
                     boost::function<bool(QString*)> const& transfer);
    // One message box for what a transfer reported: its failure, or the plug-ins' notices
    // (their OK-only boxes, kept off the screen) and the warnings and errors recorded since
    // `messagesBefore`. Nothing when it succeeded silently, or when it failed with nothing to
    // add and a plug-in asked the person itself (`boxesAsked`).
    void reportTransfer(QString const& title, bool succeeded, QString const& failure, size_t messagesBefore,
                        QStringList const& notices, int boxesAsked);

    QMdiArea* m_area;
    QUndoGroup* m_undoGroup;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QAction* m_importAction;
    QAction* m_exportAction;
    QAction* m_closeAction;
    QAction* m_fitAction;
    QAction* m_showSizesAction;
    QAction* m_zoomInAction;
    QAction* m_zoomOutAction;
    QAction* m_trueSizeAction;
    QAction* m_preferencesAction;
    QLabel* m_toolLabel;
    QLabel* m_positionLabel;
    QLabel* m_scaleLabel;
    HostSizeList* m_sizeList;
    QDockWidget* m_sizeDock;
    HostTransfer const* m_transfer;
    QString m_pictureFile;
    QString m_statusLogFile;
    QActionGroup* m_toolGroup;
    QList<QToolBar*> m_toolBars;
    std::map<std::string, boost::shared_ptr<AbstractTool> > m_tools;
    std::map<std::string, QAction*> m_toolActions;
    boost::shared_ptr<AbstractTool> m_currentTool;
    QPointer<HostDocumentWindow> m_activeWindow;
    int m_untitled;
};

} // namespace QorSystem
