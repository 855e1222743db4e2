#include "AAMA/AAMAProcessor.h"
#include "ASTM/ASTMProcessor.h"
#include "ProcessorCallbacks.h"
#include "TIIP/TIIPProcessor.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// A block of one polyline whose middle vertex a notch point marks, ended: its vertices wait
// packed, marked as the block's end left them, and come back whole.
template <typename Processor>
void checkBlockWaitsPacked(char const* reader)
{
    SCOPED_TRACE(reader);
    ProcessorCallbacks<Processor> callbacks;
    callbacks.polyline(1, {{0, 0}, {10, 0}, {10, 10}});
    callbacks.point(4, 10, 0);
    callbacks.processor.onEndBlock(ParseState());

    Block& block = const_cast<Block&>(callbacks.block());
    ASSERT_EQ(1u, block.polylines.size());
    EXPECT_TRUE(block.polylines.front().vertices.empty());
    EXPECT_EQ(3u, block.packedVertexCount);

    unpackVertices(block);
    std::list<Point> const& vertices = block.polylines.front().vertices;
    ASSERT_EQ(3u, vertices.size());
    EXPECT_EQ(10.0, std::next(vertices.begin())->x);
    EXPECT_EQ(Point::Notch, std::next(vertices.begin())->type);
    EXPECT_EQ(10.0, vertices.back().y);
}

} // namespace

TEST(GradedDXFProcessor, AnEndedBlockWaitsPacked)
{
    checkBlockWaitsPacked<AAMAProcessor>("AAMA");
    checkBlockWaitsPacked<ASTMProcessor>("ASTM");
    checkBlockWaitsPacked<TIIPProcessor>("TIIP");
}
