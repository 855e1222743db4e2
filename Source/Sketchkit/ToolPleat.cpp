/*
 * Turns clicks on a view into one undoable pleat command, and at load time registers the tool and
 * a dialog for stored pleat records. A press takes one of two paths: with Alt on in state 0 a
 * single pick can be enough; otherwise each pick goes to DevelopPleatCommand, which returns the
 * new m_state and keeps what it gathers in m_pleatData. Both paths ask for the pleat's details in
 * a dialog, push the command if that is accepted, and then stop.
 */
#include "ToolPleat.h"

#include "Dialog/PleatDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <Shapebase/PleatInfoEx.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

// A locked record is never written, even when code accepts the dialog past its disabled OK.
bool G_ShowPleatInfo(PleatInfoEx& info, QWidget* parent)
{
    PleatDialog dialog(info.info, info.locked, parent);
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    info.info = dialog.pleatInfo();
    info.remove = dialog.toBeClosed();
    return true;
}

void runOnceCode_44()
{
    ShapeInfoViewer::instance()->registerViewer<PleatInfoEx>(
        boost::function<bool(PleatInfoEx&, QWidget*)>(&G_ShowPleatInfo));
}

DocumentPatPtr patternDocument(DocumentView* view)
{
    return boost::dynamic_pointer_cast<DocumentPat>(view->document());
}

[[maybe_unused]] const bool viewers = Registration::runOnce(&runOnceCode_44);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolPleat>("pleat", QStringLiteral(":/images/tool_pleat.png"));
} // namespace

ToolPleat::ToolPleat(QString const& iconPath) : ToolBase(iconPath), m_state(0), m_optionMode(false) {}

ToolPleat::~ToolPleat()
{
    m_pleatData.reset();
}

QString ToolPleat::toolTip() const
{
    return QCoreApplication::translate("ToolPleat", "Pleat");
}

void ToolPleat::activeCursor(QCursor& cursor) const
{
    cursor = clickCursor(m_state, m_optionMode);
}

bool ToolPleat::onKeyChanged(bool pressed, unsigned key)
{
    // Alt counts only in state 0, so a pleat begun by clicks cannot switch to express mode half
    // way.
    if (key != unsigned(Qt::Key_Alt) || m_state != 0)
        return false;
    m_optionMode = pressed;
    return true;
}

void ToolPleat::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolPleat::stop()
{
    // State and data are cleared together: state 0 with old m_pleatData would hand validateClick
    // the picks of an abandoned pleat.
    m_state = 0;
    m_pleatData.reset();
    m_optionMode = false;
    ToolBase::stop();
}

void ToolPleat::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    if (m_state == 0 && m_optionMode)
        expressPleat(view, event);
    else
        pleatClick(view, event);
}

// A refused click changes nothing; after the dialog the tool stops without refreshing the
// cursor.
void ToolPleat::expressPleat(DocumentView* view, QMouseEvent* event)
{
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    double widthA = 0.0, widthB = 0.0;
    // A refused pick returns before stop(), so Alt mode stays on and the next click can try again.
    if (!DevelopPleatCommand::isValidForExpressMode(pick, &widthA, &widthB))
        return;
    PleatDialog dialog(widthA, widthB, view);
    if (dialog.exec() == QDialog::Accepted)
        pushToUndoStack(view, DevelopPleatCommand::create(patternDocument(view), pick, dialog.pleatInfo()));
    stop();
}

void ToolPleat::pleatClick(DocumentView* view, QMouseEvent* event)
{
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    m_state = DevelopPleatCommand::validateClick(pick, m_pleatData);
    if (m_state == 3) {
        PleatDialog dialog(view);
        // The push has to come before stop(), which drops the m_pleatData that create() takes.
        if (dialog.exec() == QDialog::Accepted)
            pushToUndoStack(view, DevelopPleatCommand::create(patternDocument(view), m_pleatData, dialog.pleatInfo()));
        stop();
    }
    // After stop() the state is 0 again, so this shows the cursor for a first click.
    view->updateCursor(*this);
}

} // namespace QorSystem
