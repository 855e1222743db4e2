/*
 * Tests the registry that maps a shape record's type id to a handler with its view and edit
 * functions. A call finds the handler by the record's id, and the handler runs the function for
 * that type or logs that it is missing. The registry is one shared instance, so the fixture clears
 * it before and after each test.
 */
#include <QorCore/Logger.h>
#include <Shapebase/CurveInfo.h>
#include <Shapebase/MirrorInfo.h>
#include <Shapebase/SeamCornerInfo.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapebase/TextInfo.h>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

int firstCalls = 0;
int secondCalls = 0;

// The two viewers return different values, so the result as well as the counters shows which one
// ran.
bool firstViewer(CurveInfo&, QWidget*)
{
    ++firstCalls;
    return false;
}

bool secondViewer(CurveInfo&, QWidget*)
{
    ++secondCalls;
    return true;
}

class ViewerRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        ShapeInfoViewer::instance()->clear();
        firstCalls = secondCalls = 0;
    }
    void TearDown() override { ShapeInfoViewer::instance()->clear(); }
};

TEST_F(ViewerRegistry, TypeIdsComeFromTheHelper)
{
    EXPECT_EQ(144, CurveInfo().typeId());
    EXPECT_EQ(144, CurveInfo::kTypeId);
    EXPECT_EQ(60, MirrorInfo().typeId());
    EXPECT_EQ(120, TextInfo().typeId());
    EXPECT_EQ(229, SeamCornerInfo().typeId());
}

TEST_F(ViewerRegistry, RegisteringTwiceKeepsOneHandlerWithTheLastViewer)
{
    ShapeInfoViewer* registry = ShapeInfoViewer::instance();
    registry->registerViewer<CurveInfo>(&firstViewer);
    // Holding the first handler keeps it alive, so equal pointers below prove that it was reused
    // and not replaced at the same address.
    boost::shared_ptr<ShapeInfoViewer::HandlerBase> handler = registry->handler(144);
    registry->registerViewer<CurveInfo>(&secondViewer);
    EXPECT_EQ(handler, registry->handler(144));

    CurveInfo curve;
    EXPECT_TRUE(registry->view(curve, nullptr));
    EXPECT_EQ(0, firstCalls);
    EXPECT_EQ(1, secondCalls);
}

TEST_F(ViewerRegistry, RecordOfAnotherTypeAnswersFalseAndLogsNothing)
{
    ShapeInfoViewer::instance()->registerViewer<CurveInfo>(&secondViewer);
    TextInfo text;
    EXPECT_FALSE(ShapeInfoViewer::instance()->handler(144)->view(text, nullptr));
    EXPECT_EQ(0, secondCalls);
    EXPECT_TRUE(Sinks::logLines(3).empty());
}

TEST_F(ViewerRegistry, MissingFunctionsLogTheTypeName)
{
    ShapeInfoViewer::instance()->registerViewer<CurveInfo>(&secondViewer);
    CurveInfo curve;
    EXPECT_EQ(nullptr, ShapeInfoViewer::instance()->edit(DocumentPatPtr(new DocumentPat), curve));

    // An empty boost::function throws when called, so the handler has to test for it first.
    ShapeInfoViewer::instance()->registerViewer<MirrorInfo>(boost::function<bool(MirrorInfo&, QWidget*)>());
    MirrorInfo mirror;
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(mirror, nullptr));

    std::vector<std::string> lines = Sinks::logLines(3);
    ASSERT_EQ(2u, lines.size());
    // These are type names as GCC and Clang mangle them: each number is the length of the name
    // after it, 9 for CurveInfo and 10 for MirrorInfo.
    EXPECT_EQ("No editor registered for N9QorSystem9CurveInfoE", lines[0]);
    EXPECT_EQ("No viewer registered for N9QorSystem10MirrorInfoE", lines[1]);
    // A record without handler is not dispatched.
    TextInfo text;
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(text, nullptr));
}

} // namespace
