/*
 * Provides the source and the command for copying grading from one pattern selection to another.
 * takeSource checks the pick, asks for the options and stores both; paste then combines them with
 * a target, so it needs a source taken beforehand.
 */
#include "ToolGradeCopy.h"

#include "Dialog/CopyGradingDialog.h"
#include "QorToolFactory.h"

#include <Shapeview/DocumentView.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeCopy>("grcopy", QStringLiteral(":/images/tool_grcopy.png"));
} // namespace

ToolGradeCopy::ToolGradeCopy(QString const& iconPath) : ToolGradePaste(iconPath), m_sourceChosen(false) {}

ToolGradeCopy::~ToolGradeCopy()
{
    m_source.reset();
}

QString ToolGradeCopy::toolTip() const
{
    return QCoreApplication::translate("ToolGradeCopy", "Copy/Paste Grading");
}

// A pick of another kind than a pattern selection is no source.
bool ToolGradeCopy::takeSource(DocumentView* view, SelectionPtr const& picked)
{
    boost::shared_ptr<PatternSelection> source = boost::dynamic_pointer_cast<PatternSelection>(picked);
    if (!source || !GradeCopyCommand::isValidSource(source))
        return false;
    // Opened only for a valid source. The members are set after acceptance, so a cancel leaves an
    // earlier source and its options in place.
    CopyGradingDialog dialog(view);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_source = source;
    m_param = dialog.param();
    m_sourceChosen = true;
    return true;
}

QUndoCommand* ToolGradeCopy::paste(DocumentPatPtr const& document, SelectionPtr const& target) const
{
    return GradeCopyCommand::create(document, m_source, target, m_param);
}

void ToolGradeCopy::releaseSource()
{
    // m_param is left as it is, since the next accepted source overwrites it.
    m_sourceChosen = false;
    m_source.reset();
}

} // namespace QorSystem
