/*
 * Registers a tool that accepts presses and otherwise leaves the document and the view alone.
 */
#include "ToolDigitize.h"

#include "QorToolFactory.h"

#include <QorCore/QorCursor.h>

#include <QMouseEvent>

namespace QorSystem {

namespace {
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolDigitize>("digitize", QStringLiteral(":/images/tool_digitize.png"));
} // namespace

ToolDigitize::ToolDigitize(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolDigitize::toolTip() const
{
    return QStringLiteral("Digitize");
}

void ToolDigitize::stop()
{
    ToolBase::stop();
}

void ToolDigitize::mousePressEvent(DocumentView*, QMouseEvent* event)
{
    // Accepts the press of any button, whereas the dart tools accept only the left one.
    event->accept();
}

// Releases and moves are overridden with empty bodies, so the base class handling does not run for
// them.
void ToolDigitize::mouseReleaseEvent(DocumentView*, QMouseEvent*) {}

void ToolDigitize::mouseMoveEvent(DocumentView*, QMouseEvent*) {}

void ToolDigitize::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

} // namespace QorSystem
