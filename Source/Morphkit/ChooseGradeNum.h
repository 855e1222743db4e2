#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

#include <set>

namespace QorSystem {

// Offers a set of grading numbers and lets the user pick one: radio buttons for up to nine
// numbers, a drop-down list for more, the largest number preselected.
class ChooseGradeNumDlg : public QorDialog
{
    Q_OBJECT
public:
    ChooseGradeNumDlg(std::set<short> const& numbers, QWidget* parent);
    ~ChooseGradeNumDlg() override;

    // The picked number; 0 when none is picked or there is nothing to pick from.
    short numChoosed();

private:
    class ChooseGradeNumUi;
    boost::scoped_ptr<ChooseGradeNumUi> m_form;
};

} // namespace QorSystem
