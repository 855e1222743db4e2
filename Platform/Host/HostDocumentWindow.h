#pragma once

#include <QorCore/MainWindow.h>
#include <Shapebase/DocumentPat.h>

#include <boost/function.hpp>

namespace QorSystem {

class DocumentView;

// A document window of the host's window: one document shown in one document view.
class HostDocumentWindow : public DocumentWindow
{
    Q_OBJECT
public:
    explicit HostDocumentWindow(DocumentPatPtr const& document, QWidget* parent = nullptr);
    ~HostDocumentWindow() override;

    DocumentPatPtr document() const { return m_document; }
    DocumentView* view() const { return m_view; }
    // Until the user works in the view, each new size of the window fits the whole pattern
    // in it (the window takes its size in steps while it opens).
    bool fitsOnResize() const { return m_fitOnResize; }
    // Whether the document changed since it was opened or last exported: its undo stack is
    // not at its clean index.
    bool hasUnexportedChanges() const;
    // Asked as the window closes: whether it may close (the person's answer about its changes).
    typedef boost::function<bool(HostDocumentWindow&)> CloseQuestion;
    void setCloseQuestion(CloseQuestion const& question) { m_closeQuestion = question; }

public Q_SLOTS:
    // Makes a new piece from the points of one contour that are selected (the pointer's
    // cutting lasso selects them), in ring order, as one undoable command. With fewer than
    // three such points nothing is made and the hint line says why.
    void createPiece() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DocumentPatPtr m_document;
    DocumentView* m_view;
    bool m_fitOnResize;
    CloseQuestion m_closeQuestion;
};

} // namespace QorSystem
