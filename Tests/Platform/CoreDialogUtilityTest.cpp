// Three-state boxes of the dialogs that show several features at once.
#include <QorCore/DialogUtility.h>

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// The third argument says whether the box may show a partial state. When it is false, a partial
// request falls back to fully checked.
TEST(DialogUtilityTest, APartialStateMakesTheBoxThreeState)
{
    QCheckBox box;
    DialogUtility::setState(&box, Qt::PartiallyChecked, true);
    EXPECT_TRUE(box.isTristate());
    EXPECT_EQ(Qt::PartiallyChecked, box.checkState());
    QCheckBox plain;
    DialogUtility::setState(&plain, Qt::PartiallyChecked, false);
    EXPECT_EQ(Qt::Checked, plain.checkState());
    // Permission alone does not make a box three-state. Unchecked with true still gives a plain
    // two-state box, so a later click cannot land on partial.
    DialogUtility::setState(&plain, Qt::Unchecked, true);
    EXPECT_FALSE(plain.isTristate());
    EXPECT_EQ(Qt::Unchecked, plain.checkState());
}

TEST(DialogUtilityTest, ABoxThatBecomesFullyCheckedClearsTheOthersOfItsList)
{
    QCheckBox a, b, c, outside;
    QListEx<QCheckBox*> const group{&a, &b, &c};
    for (QCheckBox* box : {&a, &b, &outside})
        DialogUtility::setState(box, Qt::PartiallyChecked, true);
    // A partial change leaves the group as it is.
    DialogUtility::handleExclusiveCheck(&c, Qt::PartiallyChecked, group);
    EXPECT_EQ(Qt::PartiallyChecked, a.checkState());
    c.setCheckState(Qt::Checked);
    // No signal is connected here, so the handler is called by hand after the state is set. The
    // changed box is itself in the list and has to keep its check.
    DialogUtility::handleExclusiveCheck(&c, Qt::Checked, group);
    EXPECT_EQ(Qt::Unchecked, a.checkState());
    EXPECT_EQ(Qt::Unchecked, b.checkState());
    EXPECT_EQ(Qt::Checked, c.checkState());
    EXPECT_FALSE(a.isTristate());
    EXPECT_EQ(Qt::PartiallyChecked, outside.checkState());
}

} // namespace
