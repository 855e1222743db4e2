/*
 * Supplies the path-specific steps for the click sequence in ToolGradePaste. The object that
 * GradeCopyPathCommand::isValidSource returns for a pick is both the source and the armed state,
 * and the same m_source goes into each paste until releaseSource() drops it.
 */
#include "ToolGradeCopyPath.h"

#include "QorToolFactory.h"

#include <QCoreApplication>

namespace QorSystem {

namespace {
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeCopyPath>("grcopypath", QStringLiteral(":/images/tool_grcopypath.png"));
} // namespace

ToolGradeCopyPath::ToolGradeCopyPath(QString const& iconPath) : ToolGradePaste(iconPath) {}

ToolGradeCopyPath::~ToolGradeCopyPath()
{
    m_source.reset();
}

QString ToolGradeCopyPath::toolTip() const
{
    return QCoreApplication::translate("ToolGradeCopyPath", "Copy/Paste Path Grading");
}

bool ToolGradeCopyPath::takeSource(DocumentView*, SelectionPtr const& picked)
{
    // A rejected pick gives null, so the tool stays unarmed and the next left click tries again.
    m_source = GradeCopyPathCommand::isValidSource(picked);
    return m_source != nullptr;
}

QUndoCommand* ToolGradeCopyPath::paste(DocumentPatPtr const& document, SelectionPtr const& target) const
{
    return GradeCopyPathCommand::create(document, m_source, target);
}

void ToolGradeCopyPath::releaseSource()
{
    m_source.reset();
}

} // namespace QorSystem
