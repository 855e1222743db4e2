/*
 * Checks the text form by filling a TextInfo, building the form from it, working its widgets and
 * reading the results through the form's getters. Alignment, letter size, segment alignment and
 * angle are compared with tables of cases, including values the combo boxes do not offer. The list
 * of ready texts comes from the "text_list" setting, so a test must write it before building the
 * form, and the fixture removes it afterwards. The last test also swaps the application's main
 * window to count the calls that open the list editor.
 */
#include "DialogTesting.h"

#include "Dialog/TextDialog.h"

#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextOption>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <utility>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class TextDialogTest : public testing::Test
{
protected:
    // QSettings persists beyond a test. A list left behind would change the entry counts that
    // other tests expect.
    void TearDown() override { QSettings().remove(QStringLiteral("text_list")); }
};

TEST_F(TextDialogTest, DifferingValuesShowNoChoiceAndComeBackMarked)
{
    struct Case
    {
        int alignment;
        int letterSize;
        int horizontalIndex;
        int verticalIndex;
        int expectedAlignment;
        int expectedSize;
    } const cases[] = {
        {8 | 16, 24, -1, -1, 24, 24},
        {Qt::AlignRight | 16, 0, 2, -1, Qt::AlignRight | 16, 0},
        {Qt::AlignLeft | Qt::AlignTop, 13, 0, 2, Qt::AlignLeft | Qt::AlignTop, 8},
    };
    for (Case const& c : cases) {
        TextInfo info;
        info.alignment = c.alignment;
        info.letterSize = c.letterSize;
        TextDialog dialog(info);
        EXPECT_EQ(c.horizontalIndex, child<QComboBox>(dialog, "selectAlignment")->currentIndex()) << c.alignment;
        EXPECT_EQ(c.verticalIndex, child<QComboBox>(dialog, "selectVAlign")->currentIndex()) << c.alignment;
        EXPECT_EQ(c.expectedAlignment, int(dialog.alignment()));
        EXPECT_EQ(c.expectedSize, dialog.letterSize());
    }
}

TEST_F(TextDialogTest, SegmentAlignAndAngleByCase)
{
    // (possible, info's segmentAlign, typed angle, box clicks) -> (segmentAlign(), angle or marker)
    struct Case
    {
        bool possible;
        int infoAlign;
        char const* angle;
        int clicks;
        int expectedAlign;
        double expectedAngle;
    } const cases[] = {
        {false, 0, "30", 0, 1, 30.0},                  // disabled box, typed angle
        {false, 1, "30", 0, 1, TextInfo::kNoAngle},    // disabled box and field
        {true, 0, "", 0, 0, TextInfo::kNoAngle},       // unchecked, empty angle
        {true, 0, "45", 0, 0, 45.0},                   // unchecked, typed angle
        {true, 0, "45", 1, 2, TextInfo::kNoAngle},     // checked while possible
        {false, 2, "45", 0, 1, TextInfo::kNoAngle},    // partly checked after an info of 2
        {false, 2, "45", 1, 0, 45.0},                  // one click: unchecked
        {false, 2, "45", 2, 1, TextInfo::kNoAngle},    // never stays fully checked
    };
    for (Case const& c : cases) {
        TextInfo info;
        info.segmentAlignPossible = c.possible;
        info.segmentAlign = c.infoAlign;
        TextDialog dialog(info);
        // setText() also works on a disabled field, so each case can place its text whatever state
        // the form opened in.
        child<QLineEdit>(dialog, "editAngle")->setText(QString::fromLatin1(c.angle));
        QCheckBox* box = child<QCheckBox>(dialog, "checkSegAlign");
        // From partly checked, a Qt three-state box would go to fully checked on a click. This
        // form ends up unchecked instead, and the second click brings back partly checked, giving
        // 0 and then 1.
        for (int i = 0; i < c.clicks; ++i)
            box->click();
        EXPECT_EQ(c.expectedAlign, dialog.segmentAlign()) << c.possible << c.infoAlign << c.clicks;
        EXPECT_EQ(c.expectedAngle, dialog.angle()) << c.possible << c.infoAlign << c.clicks;
        // Partly checked belongs to forms where segment alignment is not possible, fully checked
        // to those where it is; neither may appear in the other.
        EXPECT_NE(box->checkState(), c.possible ? Qt::PartiallyChecked : Qt::Checked);
    }
}

TEST_F(TextDialogTest, TextListInsertsAtTheCursorAndShowsItsHeadAgain)
{
    {
        // The braces matter: with parentheses this line would declare a function instead of a
        // form.
        TextDialog dialog{TextInfo()};
        QComboBox* list = child<QComboBox>(dialog, "selectText");
        // The list holds the ready texts plus three more entries: its head, one entry after the
        // texts, and "Edit..." at the end. With no texts that makes 3, and choosing index 1
        // inserts nothing.
        ASSERT_EQ(3, list->count());
        EXPECT_EQ(QStringLiteral("<Text List>"), list->itemText(0));
        EXPECT_EQ(QStringLiteral("Edit..."), list->itemText(2));
        list->setCurrentIndex(1);
        list->setCurrentIndex(2);
        EXPECT_EQ(QString(), dialog.text());
        EXPECT_EQ(0, list->currentIndex());
    }
    QSettings().setValue(QStringLiteral("text_list"), QStringList{QStringLiteral("FRONT"), QStringLiteral("BACK")});
    TextInfo info;
    info.text = QStringLiteral("CUT ");
    TextDialog dialog(info);
    QComboBox* list = child<QComboBox>(dialog, "selectText");
    ASSERT_EQ(5, list->count());
    // An editable text opens fully selected, so without this move the first insertion could
    // replace "CUT " instead of following it.
    child<QPlainTextEdit>(dialog, "editText")->moveCursor(QTextCursor::End);
    list->setCurrentIndex(2);
    // Choosing the same entry twice inserts twice because the list goes back to its head after
    // each choice; otherwise the index would not change and nothing would be signalled.
    list->setCurrentIndex(2);
    list->setCurrentIndex(1);
    EXPECT_EQ(QStringLiteral("CUT BACKBACKFRONT"), dialog.text()) << "the first text of the list too";
    EXPECT_EQ(0, list->currentIndex());
}

TEST_F(TextDialogTest, LockedInfoDisablesOkAndTextNotEditableDisablesTheText)
{
    TextInfo info;
    info.locked = true;
    info.textEditable = false;
    TextDialog dialog(info);
    EXPECT_FALSE(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(child<QPlainTextEdit>(dialog, "editText")->isEnabled());
    // The list is disabled along with the text because its entries are inserted there.
    EXPECT_FALSE(child<QComboBox>(dialog, "selectText")->isEnabled());
}

TEST_F(TextDialogTest, SizesAndAlignmentsFollowTheirTables)
{
    {
        TextDialog dialog{TextInfo()};
        QComboBox* sizes = child<QComboBox>(dialog, "selectLetterSize");
        int const expected[] = {6, 8, 10, 18, 24, 27, 30, 36};
        ASSERT_EQ(8, sizes->count());
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(QString::number(expected[i]), sizes->itemText(i));
            // The size is held as item data as well as text, and both must agree.
            EXPECT_EQ(expected[i], sizes->itemData(i, Qt::UserRole).toInt());
        }
    }
    // (info's alignment) -> (horizontal index, vertical index, text alignment); "Above" stands
    // on its anchor with its bottom edge.
    struct Case
    {
        int alignment;
        int horizontal;
        int vertical;
        Qt::Alignment shown;
    } const cases[] = {
        {Qt::AlignHCenter | Qt::AlignBottom, 1, 0, Qt::AlignHCenter},
        {Qt::AlignLeft | Qt::AlignVCenter, 0, 1, Qt::AlignLeft},
        {Qt::AlignRight | Qt::AlignTop, 2, 2, Qt::AlignRight},
        {Qt::AlignHCenter | Qt::AlignVCenter, 1, 1, Qt::AlignHCenter},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.alignment);
        TextInfo info;
        info.alignment = c.alignment;
        TextDialog dialog(info);
        EXPECT_EQ(c.horizontal, child<QComboBox>(dialog, "selectAlignment")->currentIndex());
        EXPECT_EQ(c.vertical, child<QComboBox>(dialog, "selectVAlign")->currentIndex());
        EXPECT_EQ(c.alignment, int(dialog.alignment()));
        QPlainTextEdit* edit = child<QPlainTextEdit>(dialog, "editText");
        // The edit field takes over the horizontal part alone; the vertical part shows up in its
        // combo box and in alignment().
        EXPECT_EQ(c.shown, edit->document()->defaultTextOption().alignment());
    }
    // Choosing a horizontal alignment shows the text so.
    TextDialog dialog{TextInfo()};
    QComboBox* horizontal = child<QComboBox>(dialog, "selectAlignment");
    QPlainTextEdit* edit = child<QPlainTextEdit>(dialog, "editText");
    // The order 0, 2, 1 makes the second and third steps real changes across the list, so each
    // must update the document.
    for (auto const& choice : {std::make_pair(0, Qt::AlignLeft), std::make_pair(2, Qt::AlignRight),
                               std::make_pair(1, Qt::AlignHCenter)}) {
        horizontal->setCurrentIndex(choice.first);
        EXPECT_EQ(Qt::Alignment(choice.second), edit->document()->defaultTextOption().alignment()) << choice.first;
    }
}

TEST_F(TextDialogTest, AnEditableTextOpensWithTheFocusAndItsWholeTextSelected)
{
    TextInfo info;
    info.textEditable = true;
    info.text = QStringLiteral("FRONT");
    TextDialog dialog(info);
    QPlainTextEdit* edit = child<QPlainTextEdit>(dialog, "editText");
    EXPECT_EQ(edit, dialog.focusWidget());
    EXPECT_EQ(QStringLiteral("FRONT"), edit->textCursor().selectedText());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(child<QComboBox>(dialog, "selectText")->isEnabled());
}

TEST_F(TextDialogTest, OnlyTheLastEntryOfTheTextListOpensItsEditor)
{
    QSettings().setValue(QStringLiteral("text_list"), QStringList{QStringLiteral("FRONT"), QStringLiteral("BACK")});
    MainWindow window;
    // Kept so that it can be put back at the end: window lives on this test's stack, and the
    // application must not point to it afterwards.
    MainWindow* const previous = QorApplication::instance()->mainWindow();
    QorApplication::instance()->setMainWindow(&window);
    {
        TextDialog dialog{TextInfo()};
        QComboBox* list = child<QComboBox>(dialog, "selectText");
        ASSERT_EQ(5, list->count());
        ASSERT_EQ(QStringLiteral("Edit..."), list->itemText(4));
        // The two texts and the entry after them; none of these may open the editor.
        for (int index : {1, 2, 3}) {
            list->setCurrentIndex(index);
            EXPECT_EQ(0, window.textListCalls()) << index;
        }
        // The editor may change the list: it is read again afterwards.
        QSettings().setValue(QStringLiteral("text_list"),
                             QStringList{QStringLiteral("FRONT"), QStringLiteral("BACK"), QStringLiteral("SLEEVE")});
        // The longer list was stored beforehand, as an editor would leave it. The form has to read
        // the setting after the call, giving 3 texts + 3 = 6 entries, with "Edit..." moved from
        // index 4 to 5.
        list->setCurrentIndex(4);
        EXPECT_EQ(1, window.textListCalls());
        EXPECT_EQ(0, list->currentIndex());
        ASSERT_EQ(6, list->count());
        EXPECT_EQ(QStringLiteral("SLEEVE"), list->itemText(3));
    }
    QorApplication::instance()->setMainWindow(previous);
}

} // namespace
