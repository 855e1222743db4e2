/*
 * Turns a left click on the pattern into a shirring command, in one of two modes that follow the
 * Alt key. A press picks what lies under the cursor, has DevelopShirringCommand validate it and
 * fill in the starting values, shows those in a modal dialog, and builds the command from the
 * answers. A refused click or a cancelled dialog gives a null command instead. Two static
 * initialisers register the tool and a viewer that edits an existing ShirringInfo through the
 * plain mode's dialog.
 */
#include "ToolShirring.h"

#include "Dialog/ShirringDialog.h"
#include "Dialog/ShirringDigitizedDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapebase/ShirringInfo.h>
#include <Shapeview/DevelopShirringCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>

namespace QorSystem {

namespace {

// A one-sided shirring gets the dialog's empty side B. A locked record is never written,
// even when code accepts the dialog past its disabled OK.
bool G_ShowShirringInfo(ShirringInfo& info, QWidget* parent)
{
    std::unique_ptr<ShirringDialog> dialog(info.oneSide ? new ShirringDialog(info.paramA, info.locked, parent)
                                                        : new ShirringDialog(info.paramA, info.paramB, info.locked, parent));
    if (dialog->exec() != QDialog::Accepted || info.locked)
        return false;
    std::pair<ShirringInfo::Param, ShirringInfo::Param> const params = dialog->parameters();
    info.paramA = params.first;
    info.paramB = params.second;
    return true;
}

void runOnceCode_50()
{
    ShapeInfoViewer::instance()->registerViewer<ShirringInfo>(
        boost::function<bool(ShirringInfo&, QWidget*)>(&G_ShowShirringInfo));
}

// Gives an empty pointer, not an exception, when the view's document is not a DocumentPat.
DocumentPatPtr patternDocument(DocumentView* view)
{
    return boost::dynamic_pointer_cast<DocumentPat>(view->document());
}

// Nothing reads these two constants; they exist so that their initialisers run the registrations
// during static initialisation.
[[maybe_unused]] const bool viewers = Registration::runOnce(&runOnceCode_50);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolShirring>("shirring", QStringLiteral(":/images/tool_shirring.png"));
} // namespace

ToolShirring::ToolShirring(QString const& iconPath) : ToolBase(iconPath), m_digitized(false) {}

QString ToolShirring::toolTip() const
{
    return QCoreApplication::translate("ToolShirring", "Shirring");
}

void ToolShirring::stop()
{
    // The key release may never reach a tool that was stopped with Alt held, so the mode is
    // cleared here.
    m_digitized = false;
    ToolBase::stop();
}

void ToolShirring::activeCursor(QCursor& cursor) const
{
    cursor = m_digitized ? QorCursor::option() : QorCursor::ufo();
}

bool ToolShirring::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    // Press and release both land here, so the mode lasts exactly as long as the key events say
    // Alt is down.
    m_digitized = pressed;
    return true;
}

void ToolShirring::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolShirring::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectionPtr const selection = view->pick(event->pos());
    // The mode is read once, at the press; the dialog then runs to its end inside this call,
    // before the event is accepted.
    pushToUndoStack(view, m_digitized ? developDigitized(view, selection) : developShirring(view, selection));
    event->accept();
}

QUndoCommand* ToolShirring::developShirring(DocumentView* view, SelectionPtr const& selection)
{
    ShirringInfo::Param paramA, paramB;
    // The first flag says whether the click is accepted, the second whether the shirring has one
    // side. paramB goes to the dialog only when there are two.
    std::pair<bool, bool> const click = DevelopShirringCommand::validateClick(selection, &paramA, &paramB);
    if (!click.first)
        return nullptr;
    bool const oneSide = click.second;
    std::unique_ptr<ShirringDialog> dialog(oneSide ? new ShirringDialog(paramA, false, view)
                                                   : new ShirringDialog(paramA, paramB, false, view));
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    std::pair<ShirringInfo::Param, ShirringInfo::Param> const params = dialog->parameters();
    // The pointers refer to the local pair, which outlives this call. A null second pointer marks
    // a one-sided shirring.
    return DevelopShirringCommand::create(patternDocument(view), selection, &params.first,
                                          oneSide ? nullptr : &params.second);
}

QUndoCommand* ToolShirring::developDigitized(DocumentView* view, SelectionPtr const& selection)
{
    double sideLengthA = 0.0, sideLengthB = 0.0;
    // The double pointers select the overload that yields side lengths instead of parameters. For
    // example, a one-sided click giving 120 opens the dialog on 120; if the user adds 30, create
    // receives a pointer to 30 and a null side B.
    std::pair<bool, bool> const click = DevelopShirringCommand::validateClick(selection, &sideLengthA, &sideLengthB);
    if (!click.first)
        return nullptr;
    bool const oneSide = click.second;
    std::unique_ptr<ShirringDigitizedDialog> dialog(oneSide ? new ShirringDigitizedDialog(sideLengthA, view)
                                                            : new ShirringDigitizedDialog(sideLengthA, sideLengthB, view));
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    std::pair<double, double> const added = dialog->addedValues();
    return DevelopShirringCommand::create(patternDocument(view), selection, &added.first,
                                          oneSide ? nullptr : &added.second);
}

} // namespace QorSystem
