// The grade number dialog: what it offers and what it answers.
#include "ChooseGradeNum.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

using namespace QorSystem;

namespace {

// The exec hook is set through a static call and outlives the dialog it was set for. Clearing it
// after each test, even one that an ASSERT ended early, keeps a hook from running in a later test,
// when the locals it captured by reference are gone.
class ChooseGradeNumTest : public testing::Test
{
protected:
    void TearDown() override { QorDialog::setExecHook(QorDialog::ExecHook()); }
};

// The texts of the widgets between the label and the button box, top to bottom.
QStringList offered(ChooseGradeNumDlg& dialog)
{
    QVBoxLayout* layout = dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QStringList texts;
    // Item 0 is the label and the last item the button box, so both ends are left out. A checked
    // button gets a trailing star and a list shows its current text, e.g. "7*" or "list:30"; an
    // item that is neither adds nothing.
    for (int i = 1; layout && i + 1 < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (QRadioButton* button = qobject_cast<QRadioButton*>(widget))
            texts << button->text() + (button->isChecked() ? QStringLiteral("*") : QString());
        else if (QComboBox* list = qobject_cast<QComboBox*>(widget))
            texts << QStringLiteral("list:") + list->currentText();
    }
    return texts;
}

std::set<short> numbersUpTo(short count)
{
    // Multiples of three keep a number apart from its position: for a count of 10 the set is 3 to
    // 30, and index 2 holds 9.
    std::set<short> numbers;
    for (short n = 1; n <= count; ++n)
        numbers.insert(static_cast<short>(n * 3));
    return numbers;
}

TEST_F(ChooseGradeNumTest, FormAndTexts)
{
    ChooseGradeNumDlg dialog({2, 5, 7}, nullptr);
    EXPECT_EQ(QStringLiteral("ChooseGradeNum"), dialog.objectName());
    EXPECT_EQ(QSize(275, 83), dialog.size());
    EXPECT_EQ(QStringLiteral("Dialog"), dialog.windowTitle());
    QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    // Ends the test here when the label is missing, since the next lines dereference it.
    ASSERT_TRUE(label);
    EXPECT_EQ(QStringLiteral("There are more than one grading number as follows, please choose one: "), label->text());
    EXPECT_TRUE(label->wordWrap());
    QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons);
    EXPECT_EQ(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, buttons->standardButtons());
}

TEST_F(ChooseGradeNumTest, OffersTheNumbersLargestFirstAndPreselected)
{
    // `shown` is written the way offered() writes it, and `answer` is what the dialog gives before
    // it is run or touched. Nine numbers still come as buttons, ten as a list; an empty set offers
    // nothing and answers 0.
    struct Case
    {
        char const* name;
        std::set<short> numbers;
        QStringList shown;
        short answer;
    } const cases[] = {
        {"three numbers", {2, 5, 7}, {"7*", "5", "2"}, 7},
        {"negative numbers", {-4, -12, 3}, {"3*", "-4", "-12"}, 3},
        {"only negative", {-4, -12}, {"-4*", "-12"}, -4},
        {"nine numbers", numbersUpTo(9), {"27*", "24", "21", "18", "15", "12", "9", "6", "3"}, 27},
        {"ten numbers", numbersUpTo(10), {"list:30"}, 30},
        {"nothing to choose", {}, {}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseGradeNumDlg dialog(c.numbers, nullptr);
        EXPECT_EQ(c.shown, offered(dialog));
        EXPECT_EQ(c.answer, dialog.numChoosed());
    }
    // Unlike the buttons, which stand largest first, the list runs upwards: 3 is at index 0 and
    // the preselected 30 at index 9.
    ChooseGradeNumDlg listed(numbersUpTo(10), nullptr);
    QComboBox* list = listed.findChild<QComboBox*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(10, list->count());
    EXPECT_EQ(QStringLiteral("3"), list->itemText(0));
    EXPECT_EQ(9, list->currentIndex());
}

TEST_F(ChooseGradeNumTest, AnswersThePickUnderTheExecHook)
{
    // The hook plays the user while exec() runs: it picks, accepts and hands back the result.
    // Checking -5 also unchecks the preselected 7, because radio buttons of one parent exclude
    // each other by default.
    QorDialog::setExecHook([](QDialog& shown) {
        for (QRadioButton* button : shown.findChildren<QRadioButton*>())
            if (button->text() == QStringLiteral("-5"))
                button->setChecked(true);
        shown.accept();
        return shown.result();
    });
    ChooseGradeNumDlg dialog({-5, 2, 7}, nullptr);
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ(-5, dialog.numChoosed());

    // Replaces the first hook. The list holds 3, 6, 9 and so on, so index 2 is the number 9.
    QorDialog::setExecHook([](QDialog& shown) {
        QComboBox* list = shown.findChild<QComboBox*>();
        if (list)
            list->setCurrentIndex(2);
        shown.accept();
        return shown.result();
    });
    ChooseGradeNumDlg listed(numbersUpTo(12), nullptr);
    EXPECT_EQ(QDialog::Accepted, listed.exec());
    EXPECT_EQ(9, listed.numChoosed());
}

TEST_F(ChooseGradeNumTest, NoCheckedButtonAnswersZero)
{
    ChooseGradeNumDlg dialog({2, 5}, nullptr);
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        // Must come before the uncheck: Qt ignores setChecked(false) on the checked button of an
        // exclusive group, and the preselected 5 would stay checked.
        button->setAutoExclusive(false);
        button->setChecked(false);
    }
    EXPECT_EQ(0, dialog.numChoosed());
}

// Ok accepts and Cancel rejects, each through its own button of the box.
TEST_F(ChooseGradeNumTest, OkAcceptsCancelRejects)
{
    // `accepted` and `rejected` are the number of times each signal must fire for one press;
    // `accepted` also decides the result expected from exec().
    struct Case
    {
        QDialogButtonBox::StandardButton pressed;
        int accepted, rejected;
    } const cases[] = {{QDialogButtonBox::Ok, 1, 0}, {QDialogButtonBox::Cancel, 0, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.pressed);
        // Capturing the case by reference is fine here, as exec() calls the hook within the same
        // pass of the loop.
        QorDialog::setExecHook([&c](QDialog& shown) {
            QDialogButtonBox* box = shown.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (box && box->button(c.pressed))
                box->button(c.pressed)->click();
            return shown.result();
        });
        ChooseGradeNumDlg dialog({2, 5}, nullptr);
        // A new dialog's result already equals Rejected, so for Cancel the result alone would not
        // prove that the button works; the signal count does.
        int accepted = 0, rejected = 0;
        QObject::connect(&dialog, &QDialog::accepted, [&accepted] { ++accepted; });
        QObject::connect(&dialog, &QDialog::rejected, [&rejected] { ++rejected; });
        EXPECT_EQ(c.accepted ? int(QDialog::Accepted) : int(QDialog::Rejected), dialog.exec());
        EXPECT_EQ(c.accepted, accepted);
        EXPECT_EQ(c.rejected, rejected);
    }
}

// The first checked button in child order (the smallest number first) answers; a text that is
// no number answers 0, on a button and in the list alike.
TEST_F(ChooseGradeNumTest, AnswersTheFirstCheckedTextOrZeroForNoNumber)
{
    ChooseGradeNumDlg dialog({2, 5, 7}, nullptr);
    QList<QRadioButton*> const buttons = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(3, buttons.size());
    // With exclusion off several buttons can be checked at once, which the dialog itself would not
    // allow.
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(false);
    // Now 5 and the preselected 7 are both checked, and 5 answers because it comes first among the
    // children.
    buttons[1]->setChecked(true);
    EXPECT_EQ(5, dialog.numChoosed());
    // The 7 is still checked, yet the answer is 0: the search stops at the first checked button
    // even when its text does not convert.
    buttons[1]->setText(QStringLiteral("5a"));
    EXPECT_EQ(0, dialog.numChoosed());

    ChooseGradeNumDlg listed(numbersUpTo(10), nullptr);
    QComboBox* list = listed.findChild<QComboBox*>();
    ASSERT_TRUE(list);
    // Renames the preselected entry in place, so the current index stays while its text stops
    // being a number.
    list->setItemText(list->currentIndex(), QStringLiteral("x30"));
    EXPECT_EQ(0, listed.numChoosed());
}

} // namespace
