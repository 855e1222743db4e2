#pragma once

#include "ToolGradePaste.h"

#include <Shapebase/PatternSelection.h>
#include <Shapeview/GradeCopyCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Copies the grading of a picked point to each picked target point, as the dialog asked once
// for the source.
class ToolGradeCopy : public ToolGradePaste
{
public:
    explicit ToolGradeCopy(QString const& iconPath);
    ~ToolGradeCopy() override;

    QString toolTip() const override;
    GradeCopyCommand::Param const& copyParameters() const { return m_param; }

protected:
    bool armed() const override { return m_sourceChosen; }
    bool takeSource(DocumentView* view, SelectionPtr const& picked) override;
    QUndoCommand* paste(DocumentPatPtr const& document, SelectionPtr const& target) const override;
    void releaseSource() override;

private:
    bool m_sourceChosen;
    GradeCopyCommand::Param m_param;
    boost::shared_ptr<PatternSelection> m_source;
};

} // namespace QorSystem
