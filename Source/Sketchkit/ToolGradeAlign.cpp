/*
 * Supplies the texts, cursor and command for aligning grading, while ToolGradeAxis handles the
 * mouse, the axis line and the undo stack.
 */
#include "ToolGradeAlign.h"

#include "QorToolFactory.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/GradeAlignCommand.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeAlign>("gralign", QStringLiteral(":/images/tool_gralign.png"));
} // namespace

// The second argument is the translation context for the base class's messages, the same one that
// toolTip() uses.
ToolGradeAlign::ToolGradeAlign(QString const& iconPath) : ToolGradeAxis(iconPath, "ToolGradeAlign") {}

QString ToolGradeAlign::toolTip() const
{
    return QCoreApplication::translate("ToolGradeAlign", "Align Grading");
}

void ToolGradeAlign::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

QUndoCommand* ToolGradeAlign::createCommand(DocumentPatPtr const& document,
                                            boost::shared_ptr<GradingManipulator> const& manipulator,
                                            double angle) const
{
    // A null result is allowed: applyAxis then pushes nothing.
    return GradeAlignCommand::create(document, manipulator, angle);
}

} // namespace QorSystem
