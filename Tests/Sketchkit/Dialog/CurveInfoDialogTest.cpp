/*
 * Checks the curve dialog by itself and through the viewer registry that the plug-in fills when it
 * is loaded. Directly built dialogs show how a record maps to fields, radio buttons and the OK
 * button. The registry tests pass a record to view(), where a hook acts as the user, and then look
 * at whether the record changed. The registration test empties the viewer's slot and runs the
 * plug-in's start-up function again to see it refilled.
 */
#include "Dialog/CurveInfoDialog.h"
#include "Dialog/DialogTesting.h"

#include <TestSupport/PluginLoader.h>

#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorInit.h>
#include <Shapebase/CurveInfo.h>
#include <Shapebase/ShapeInfoViewer.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Fills a record in one call; modifyLength picks which radio button opens checked, and locked
// disables OK.
CurveInfo curveInfo(double length, double depth, bool modifyLength, bool locked)
{
    CurveInfo info;
    info.length = length;
    info.depth = depth;
    info.modifyLength = modifyLength;
    info.locked = locked;
    return info;
}

bool checked(QDialog& dialog, char const* name)
{
    return dialog.findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked();
}

QPushButton* okButton(QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

// Loads the plug-in before each test, since view() finds its dialog through the registry. A failed
// assertion in SetUp() makes the test framework skip the test body.
class CurveInfoDialogTest : public ExecHookTest
{
protected:
    void SetUp() override { ASSERT_NE(nullptr, loadPlugin(QStringLiteral("Sketchkit"))); }

    // Shows the record through the viewer registry, as the host does, typing the fields
    // and accepting (or rejecting when `accept` is false).
    bool view(CurveInfo& info, std::vector<std::pair<char const*, char const*>> const& typing, bool accept = true)
    {
        // The viewer creates the dialog itself, so the hook is where the test can reach it. The
        // references it holds stay valid because it runs during the view() call below.
        QorDialog::setExecHook([&](QDialog& dialog) {
            EXPECT_EQ(QStringLiteral("Curve Characteristics"), dialog.windowTitle());
            for (auto const& field : typing)
                typeInto(dialog, field.first, QString::fromUtf8(field.second));
            if (accept)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        return ShapeInfoViewer::instance()->view(info, nullptr);
    }
};

TEST_F(CurveInfoDialogTest, ShowsTheRecord)
{
    CurveInfoDialog dialog(curveInfo(12.5, 1.2, false, false), nullptr);
    EXPECT_EQ(QStringLiteral("12.50 cm"), textOf(dialog, "editLength"));
    EXPECT_EQ(QStringLiteral("1.20 cm"), textOf(dialog, "editDepth"));
    EXPECT_FALSE(checked(dialog, "checkLength"));
    EXPECT_TRUE(checked(dialog, "checkDepth"));
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    QLineEdit* length = dialog.findChild<QLineEdit*>(QStringLiteral("editLength"));
    // focusWidget() gives the child that last asked for focus, even in a dialog that was never
    // shown.
    EXPECT_EQ(length, dialog.focusWidget());
    EXPECT_EQ(length->text(), length->selectedText());

    CurveInfoDialog locked(curveInfo(12.5, 1.2, true, true), nullptr);
    EXPECT_TRUE(checked(locked, "checkLength"));
    EXPECT_FALSE(okButton(locked)->isEnabled());
}

// Starts on length, so typing a depth has to switch the choice, and typing a length has to switch
// it back.
TEST_F(CurveInfoDialogTest, TypingSelectsTheChoice)
{
    CurveInfoDialog dialog(curveInfo(12.5, 1.2, true, false), nullptr);
    typeInto(dialog, "editDepth", QStringLiteral("2"));
    EXPECT_TRUE(checked(dialog, "checkDepth"));
    EXPECT_FALSE(dialog.modifyLength());
    typeInto(dialog, "editLength", QStringLiteral("13"));
    EXPECT_TRUE(checked(dialog, "checkLength"));
    EXPECT_TRUE(dialog.modifyLength());
}

// Typing a depth changes two members, the depth and modifyLength, while the length keeps its 12.5.
// A refused dialog must leave all three as they were.
TEST_F(CurveInfoDialogTest, TheViewerWritesBackWhatWasAccepted)
{
    CurveInfo info = curveInfo(12.5, 1.2, true, false);
    EXPECT_TRUE(view(info, {{"editDepth", "2.5"}}));
    EXPECT_DOUBLE_EQ(12.5, info.length);
    EXPECT_DOUBLE_EQ(2.5, info.depth);
    EXPECT_FALSE(info.modifyLength);

    struct Refusal
    {
        char const* name;
        CurveInfo info;
        std::vector<std::pair<char const*, char const*>> typing;
        bool accept;
    };
    // The last row calls accept() directly, which a disabled OK button does not prevent, so the
    // lock has to hold there too.
    const Refusal refusals[] = {
        {"cancel", curveInfo(12.5, 1.2, true, false), {{"editLength", "20"}}, false},
        {"a negative length", curveInfo(12.5, 1.2, true, false), {{"editLength", "-1"}}, true},
        {"no length at all", curveInfo(12.5, 1.2, true, false), {{"editDepth", "abc"}}, true},
        {"a locked record accepted by code", curveInfo(12.5, 1.2, true, true), {{"editDepth", "3"}}, true},
    };
    for (Refusal const& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // The table is const and view() takes a record it may change, so each case works on a
        // copy.
        CurveInfo record = refusal.info;
        EXPECT_FALSE(view(record, refusal.typing, refusal.accept));
        EXPECT_DOUBLE_EQ(12.5, record.length);
        EXPECT_DOUBLE_EQ(1.2, record.depth);
        EXPECT_TRUE(record.modifyLength);
    }
    // Cancelling and the locked record add no message; the negative length and the unreadable
    // depth add one each.
    EXPECT_EQ(2u, QorApplication::instance()->messages().size()) << "the two bad values were warned about";
}

TEST_F(CurveInfoDialogTest, TheFirstRunOnceFunctionRegistersTheViewerAndNoEditor)
{
    typedef ShapeInfoViewer::Handler<CurveInfo> CurveHandler;
    // This shared pointer keeps the handler alive while the raw pointer from the cast is in use.
    boost::shared_ptr<ShapeInfoViewer::HandlerBase> handler = ShapeInfoViewer::instance()->handler(144);
    CurveHandler* curves = dynamic_cast<CurveHandler*>(handler.get());
    ASSERT_NE(nullptr, curves);

    std::vector<QorInit::Entry> const& entries = QorInit::instance()->entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(RunStage2, entries.front().stage);
    EXPECT_EQ(0, entries.front().priority);
    // Empties the slot that loading may already have filled, so a filled one afterwards proves
    // that the function did it. The handler must still be the same object, and the viewer is
    // registered again for later tests.
    curves->m_view.clear();
    entries.front().function();
    EXPECT_FALSE(curves->m_view.empty());
    EXPECT_EQ(handler, ShapeInfoViewer::instance()->handler(144));

    CurveInfo info;
    // With no editor registered, edit() returns null and logs one line.
    EXPECT_EQ(nullptr, ShapeInfoViewer::instance()->edit(DocumentPatPtr(new DocumentPat), info));
    std::vector<std::string> lines = Sinks::logLines(3);
    ASSERT_EQ(1u, lines.size());
    // The type appears under its mangled name in the Itanium C++ ABI, where each 9 is the length
    // of the name after it. A compiler with another scheme would log different text.
    EXPECT_EQ("No editor registered for N9QorSystem9CurveInfoE", lines[0]);
}

// Needs neither the plug-in nor a hook, so it is a plain TEST. It has its own suite name because
// one suite cannot mix TEST and TEST_F.
TEST(CurveInfoDialogBounds, EachFieldKeepsItsBoundsAHairEachSide)
{
    CurveInfoDialog dialog(curveInfo(12.5, 1.2, false, false), nullptr);
    for (char const* field : {"editLength", "editDepth"}) {
        SCOPED_TRACE(field);
        expectBound(dialog, field, "0", "-0.000001");
        expectBound(dialog, field, "2147483647", "2147483647.01");
        EXPECT_FALSE(validatorAccepts(dialog, field, QString())) << "empty text";
    }
}

} // namespace
