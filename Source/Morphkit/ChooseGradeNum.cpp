/*
 * Builds a dialog for picking one number out of a sorted set and reads the answer back from its
 * widgets. No selection is stored: numChoosed searches the dialog's child widgets and parses the
 * text shown, so that text has to stay a bare decimal number.
 */
#include "ChooseGradeNum.h"

#include "ui_ChooseGradeNum.h"

#include <QComboBox>
#include <QRadioButton>

namespace QorSystem {

class ChooseGradeNumDlg::ChooseGradeNumUi : public Ui_ChooseGradeNum
{
};

namespace {
// Up to this many numbers are offered as radio buttons.
int const kMostRadioButtons = 9;

// Text that is not a base-10 short gives 0, the same answer as no pick.
short shortOf(QString const& text)
{
    bool ok = false;
    short const value = text.toShort(&ok, 10);
    return ok ? value : 0;
}
} // namespace

ChooseGradeNumDlg::ChooseGradeNumDlg(std::set<short> const& numbers, QWidget* parent)
    : QorDialog(parent), m_form(new ChooseGradeNumUi)
{
    m_form->setupUi(this);
    if (numbers.size() <= static_cast<std::size_t>(kMostRadioButtons)) {
        // Each goes in just below the label, so the largest ends on top.
        for (short number : numbers) {
            QRadioButton* button = new QRadioButton(QString::number(number, 10), this);
            // The set is sorted, so rbegin() is the largest number; it exists because the loop
            // body runs only for a non-empty set.
            button->setChecked(number == *numbers.rbegin());
            m_form->verticalLayout->insertWidget(1, button);
        }
        return;
    }
    QComboBox* list = new QComboBox(this);
    m_form->verticalLayout->insertWidget(1, list);
    for (short number : numbers)
        list->addItem(QString::number(number, 10));
    list->setCurrentIndex(list->count() - 1);
}

// Defined here, where ChooseGradeNumUi is complete: scoped_ptr has to delete it.
ChooseGradeNumDlg::~ChooseGradeNumDlg() {}

short ChooseGradeNumDlg::numChoosed()
{
    QList<QRadioButton*> const buttons = findChildren<QRadioButton*>();
    if (!buttons.isEmpty()) {
        for (QRadioButton const* button : buttons)
            if (button->isChecked())
                return shortOf(button->text());
        return 0;
    }
    QComboBox const* list = findChild<QComboBox*>();
    return list ? shortOf(list->currentText()) : 0;
}

} // namespace QorSystem
