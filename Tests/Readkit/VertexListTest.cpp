// The readers' vertex lists take their nodes from a pool: what is checked here is what a
// list must keep doing whatever its allocator (every value back as stored, splices between
// lists), and that the pool's memory goes back once its nodes are gone.
#include <QorImpExp/Point.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <thread>
#include <vector>

using namespace QorSystem;

namespace {

Point numbered(int i)
{
    Point point;
    point.x = i;
    point.y = -i;
    point.tag = i;
    point.grading.assign(std::size_t(i % 3), PointOffset(i, i + 1));
    return point;
}

// Heap bytes in use.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Whether `list` holds the points numbered `first`, `first + step`, ... `count` of them.
::testing::AssertionResult holdsNumbered(VertexList const& list, int first, int step, int count)
{
    if (int(list.size()) != count)
        return ::testing::AssertionFailure() << list.size() << " points, not " << count;
    int i = first;
    for (Point const& point : list) {
        if (point.x != i || point.y != -i || point.tag != i || point.grading.size() != std::size_t(i % 3) ||
            (!point.grading.empty() && point.grading.back() != PointOffset(i, i + 1)))
            return ::testing::AssertionFailure() << "point " << i << " changed";
        i += step;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Lists filled in turn, far beyond one block of nodes, keep every value; splices move the
// nodes between them, and a list's nodes lie in the order they were made.
TEST(VertexList, InterleavedListsKeepEveryPointAndSpliceBetweenThem)
{
    int const count = 20000;
    VertexList even, odd;
    for (int i = 0; i < 2 * count; ++i)
        (i % 2 ? odd : even).push_back(numbered(i));
    EXPECT_TRUE(holdsNumbered(even, 0, 2, count));
    EXPECT_TRUE(holdsNumbered(odd, 1, 2, count));

    VertexList alone;
    for (int i = 0; i < 1000; ++i)
        alone.push_back(numbered(i));
    std::uintptr_t previous = 0;
    int rising = 0;
    for (Point const& point : alone) {
        rising += reinterpret_cast<std::uintptr_t>(&point) > previous;
        previous = reinterpret_cast<std::uintptr_t>(&point);
    }
    EXPECT_GE(rising, 990); // a jump back at most where a new block begins

    even.splice(even.end(), odd);
    EXPECT_TRUE(odd.empty());
    EXPECT_TRUE(holdsNumbered(VertexList(std::next(even.begin(), count), even.end()), 1, 2, count));
    even.erase(even.begin(), std::next(even.begin(), count));
    EXPECT_TRUE(holdsNumbered(even, 1, 2, count));
    odd = even;
    even.clear();
    EXPECT_TRUE(holdsNumbered(odd, 1, 2, count));
}

// The pool's memory goes back once the nodes are gone: after a long list, after a list's
// nodes were made on one thread and let go on another, and through a long run of lists made
// and let go one after the other.
TEST(VertexList, MemoryGoesBackWhenTheNodesAreGone)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no glibc heap counts";
#endif
    std::size_t const node = sizeof(Point) + 2 * sizeof(void*);
    std::size_t const slack = 256 * 1024; // a few blocks of nodes and the heap's own
    int const count = 100000;

    std::size_t const start = heapInUse();
    {
        VertexList list;
        for (int i = 0; i < count; ++i)
            list.push_back(numbered(3 * i)); // no grading: the nodes alone
        EXPECT_GE(heapInUse() - start, count * node);
    }
    EXPECT_LT(heapInUse(), start + slack);

    // One heap for every thread, so that what another thread takes is seen here.
    mallopt(M_ARENA_MAX, 1);
    std::size_t const beforeThread = heapInUse();
    VertexList made;
    std::thread([&made] {
        for (int i = 0; i < count; ++i)
            made.push_back(numbered(3 * i));
    }).join();
    EXPECT_TRUE(holdsNumbered(made, 0, 3, count));
    made.clear();
    EXPECT_LT(heapInUse(), beforeThread + 16 * 1024); // less than a block of nodes

    for (int i = 0; i < count; ++i) {
        VertexList shortLived(10, numbered(3 * i));
        EXPECT_EQ(shortLived.back().tag, 3 * i);
    }
    EXPECT_LT(heapInUse(), start + slack);
}
