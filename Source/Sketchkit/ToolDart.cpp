/*
 * Turns left clicks in a view into dart commands. An idle press goes to the express contour dart
 * if the Alt mode is on, else to an internal or external dart if the pick suits one, else to a
 * contour dart. Only the contour dart spans several clicks, so its progress is held in m_state and
 * m_dartData until stop() clears both. The same dialog classes also serve as viewers for dart info
 * records, registered with ShapeInfoViewer during static initialisation.
 */
#include "ToolDart.h"

#include "Dialog/ContourDartDialog.h"
#include "Dialog/ExternalDartDialog.h"
#include "Dialog/InternalDartDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <Shapebase/ContourDartInfoEx.h>
#include <Shapebase/ExternalDartInfoEx.h>
#include <Shapebase/InternalDartInfoEx.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapeview/DevelopExternalDartCommand.h>
#include <Shapeview/DevelopInternalDartCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

// The viewers write an accepted dialog back; a locked record is never written, even when
// code accepts the dialog past its disabled OK.
bool G_ShowContourDartInfo(ContourDartInfoEx& info, QWidget* parent)
{
    ContourDartDialog dialog(info.info, info.locked, parent);
    // A false result means the record was left untouched; it is written only below this check.
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    info.info = dialog.dartInfo();
    info.remove = dialog.toBeClosed();
    return true;
}

bool G_ShowInternalDartInfo(InternalDartInfoEx& info, QWidget* parent)
{
    InternalDartDialog dialog(info.info, info.locked, parent);
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    // Unlike the other two viewers, this one has no remove flag to write back.
    info.info = dialog.dartInfo();
    return true;
}

bool G_ShowExternalDartInfo(ExternalDartInfoEx& info, QWidget* parent)
{
    ExternalDartDialog dialog(info.info, info.locked, parent);
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    info.info = dialog.dartInfo();
    info.remove = dialog.toBeClosed();
    return true;
}

void runOnceCode_48()
{
    ShapeInfoViewer::instance()->registerViewer<ContourDartInfoEx>(
        boost::function<bool(ContourDartInfoEx&, QWidget*)>(&G_ShowContourDartInfo));
}

void runOnceCode_59()
{
    ShapeInfoViewer::instance()->registerViewer<InternalDartInfoEx>(
        boost::function<bool(InternalDartInfoEx&, QWidget*)>(&G_ShowInternalDartInfo));
}

void runOnceCode_72()
{
    ShapeInfoViewer::instance()->registerViewer<ExternalDartInfoEx>(
        boost::function<bool(ExternalDartInfoEx&, QWidget*)>(&G_ShowExternalDartInfo));
}

DocumentPatPtr patternDocument(DocumentView* view)
{
    // The cast gives a null pointer if the view's document is not a DocumentPat.
    return boost::dynamic_pointer_cast<DocumentPat>(view->document());
}

// The constant exists for the side effect of its initialiser. The && chain registers the viewers
// in this order, and each later one only if the earlier call returned true.
[[maybe_unused]] const bool viewers = Registration::runOnce(&runOnceCode_48) && Registration::runOnce(&runOnceCode_59)
                                      && Registration::runOnce(&runOnceCode_72);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolDart>("dart", QStringLiteral(":/images/tool_dart.png"));
} // namespace

ToolDart::ToolDart(QString const& iconPath) : ToolBase(iconPath), m_state(0), m_optionMode(false) {}

ToolDart::~ToolDart() {}

QString ToolDart::toolTip() const
{
    return QCoreApplication::translate("ToolDart", "Dart");
}

void ToolDart::activeCursor(QCursor& cursor) const
{
    cursor = clickCursor(m_state, m_optionMode);
}

bool ToolDart::onKeyChanged(bool pressed, unsigned key)
{
    // Alt counts only while idle, so the mode cannot change in the middle of a contour dart.
    if (key != unsigned(Qt::Key_Alt) || m_state != 0)
        return false;
    m_optionMode = pressed;
    return true;
}

void ToolDart::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    // The returned point is dropped, because a dart is developed from the pick at the press and
    // not from the hover position.
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolDart::stop()
{
    m_state = 0;
    m_dartData.reset();
    // Express mode ends here even if Alt is still down; it returns only when onKeyChanged reports
    // Alt as pressed again.
    m_optionMode = false;
    ToolBase::stop();
}

void ToolDart::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    // Both shortcuts need state 0. Once a contour dart has begun, further clicks go to it, even on
    // a place that would suit an internal dart.
    if (m_state == 0 && m_optionMode) {
        expressDart(view, event);
        return;
    }
    if (m_state == 0 && internalOrExternalDart(view, event))
        return;
    contourDartClick(view, event);
}

void ToolDart::expressDart(DocumentView* view, QMouseEvent* event)
{
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    double width = 0.0, length = 0.0;
    if (DevelopContourDartCommand::isValidForExpressMode(pick, &width, &length)) {
        ContourDartDialog dialog(width, length, view);
        if (dialog.exec() == QDialog::Accepted)
            pushToUndoStack(view, DevelopContourDartCommand::create(patternDocument(view), pick, dialog.dartInfo()));
    }
    stop();
    view->updateCursor(*this);
}

// True means the click is used up, even if the dialog was cancelled, so the same click does not
// also begin a contour dart.
bool ToolDart::internalOrExternalDart(DocumentView* view, QMouseEvent* event)
{
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    double lengthA = 0.0, lengthB = 0.0;
    if (DevelopInternalDartCommand::isValidClick(pick, &lengthA, &lengthB)) {
        InternalDartDialog dialog(lengthA, lengthB, view);
        if (dialog.exec() == QDialog::Accepted)
            pushToUndoStack(view, DevelopInternalDartCommand::create(patternDocument(view), pick, dialog.dartInfo()));
    } else {
        double length = 0.0;
        // The external dart is tried only after the internal one refused. If both refuse, the
        // state is left alone and the press falls through to contourDartClick.
        if (!DevelopExternalDartCommand::isValidClick(pick, length))
            return false;
        ExternalDartDialog dialog(length, view);
        if (dialog.exec() == QDialog::Accepted)
            pushToUndoStack(view, DevelopExternalDartCommand::create(patternDocument(view), pick, dialog.dartInfo()));
    }
    stop();
    view->updateCursor(*this);
    return true;
}

void ToolDart::contourDartClick(DocumentView* view, QMouseEvent* event)
{
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    double width = 0.0, length = 0.0;
    // The result becomes the next state: 1, for example, leaves the tool waiting for another
    // click, while 3 opens the dialog, after which stop() sets 0.
    m_state = DevelopContourDartCommand::validateClick(pick, m_dartData, width, length);
    if (m_state == 3) {
        ContourDartDialog dialog(width, length, view);
        if (dialog.exec() == QDialog::Accepted)
            pushToUndoStack(view, DevelopContourDartCommand::create(patternDocument(view), m_dartData, dialog.dartInfo()));
        // Must follow the creation of the command, since stop() resets m_dartData.
        stop();
    }
    // The cursor is chosen from m_state, so it is refreshed after the state has settled.
    view->updateCursor(*this);
}

} // namespace QorSystem
