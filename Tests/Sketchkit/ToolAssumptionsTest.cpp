/*
 * Checks that broken preconditions in the tool code surface as an AssertionError with a known
 * text. Each test runs a call through failure(), which turns the outcome into a string, and
 * compares it with the expected condition. One test covers the scale behind the pick tolerance,
 * the other the line items that live transforms work on.
 */
#include "ToolTesting.h"

#include "../../Source/Sketchkit/ToolBase.h"
#include "ToolGradeRotate.h"
#include "ToolRotate.h"
#include "ToolSymmetry.h"

#include <QorCore/AssertionError.h>

#include <QMouseEvent>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The broken assumptions the tools check hold in every build, with their texts: an
// AssertionError, never a check that vanishes with NDEBUG.
class ToolAssumptionsTest : public ToolFixture
{
protected:
    // The text of the AssertionError a call throws, or "" when it throws none.
    template <typename Call>
    static std::string failure(Call const& call)
    {
        try {
            call();
        } catch (AssertionError const& error) {
            return error.what();
        }
        // The empty string stands for "did not throw", which lets one table hold passing and
        // failing cases. Other exception types are not caught here.
        return std::string();
    }
};

TEST_F(ToolAssumptionsTest, PickToleranceNeedsAPositiveScale)
{
    struct Case { double scale; char const* failure; };
    for (Case const c : { Case{ 0.0, "s > 0" }, Case{ -1.0, "s > 0" }, Case{ 1e-9, "" }, Case{ 10.0, "" } }) {
        // Sets the scale on the view directly, so that zero and negative values reach
        // pickTolerance().
        view->breakScaleForTest(c.scale);
        double tolerance = 0.0;
        EXPECT_EQ(c.failure, failure([&]() { tolerance = ToolBase::pickTolerance(view.get()); })) << c.scale;
        if (!*c.failure) {
            // A larger scale gives a smaller tolerance: at scale 10 it is a tenth of the snap zone
            // size.
            EXPECT_DOUBLE_EQ(DocumentView::snapZoneSize() / c.scale, tolerance) << c.scale;
        }
    }
}

TEST_F(ToolAssumptionsTest, LiveTransformsNeedTheirLines)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    struct Case { std::string id; char const* failure; };
    // The text is the checked condition after macro expansion: GCC and Clang expand NULL to
    // __null, so it depends on the compiler.
    char const* const bothLines = "m_line_base != __null && m_line_rotate != __null";
    for (Case const& c : { Case{ "rotate", bothLines }, Case{ "grrotate", bothLines },
                           Case{ "symmetry", "m_line != __null" } }) {
        // The tool is selected but gets no click first, so its line items do not exist when
        // doInteractive() is called.
        boost::shared_ptr<AbstractTool> tool = use(c.id);
        std::string thrown = failure([&]() {
            if (ToolRotate* rotate = dynamic_cast<ToolRotate*>(tool.get()))
                rotate->doInteractive(view.get(), &move);
            else if (ToolGradeRotate* gradeRotate = dynamic_cast<ToolGradeRotate*>(tool.get()))
                gradeRotate->doInteractive(view.get(), &move);
            else if (ToolSymmetry* symmetry = dynamic_cast<ToolSymmetry*>(tool.get()))
                symmetry->doInteractive(view.get(), &move);
            else
                ADD_FAILURE() << "no live transform: " << c.id;
        });
        EXPECT_EQ(c.failure, thrown) << c.id;
    }
    EXPECT_EQ(0, stack()->count());
}

} // namespace
