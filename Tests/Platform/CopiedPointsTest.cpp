/*
 * Checks the table that leads from an original point to its copy: pairs are added, the table is
 * sealed, and only then is it searched.
 */
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CopiedPoints.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace QorSystem;

namespace {

// Originals added in any order are found, each with its own copy; anything else gives null.
TEST(CopiedPoints, FindsEachOriginalsCopyInAnyOrderAndNullForOthers)
{
    std::vector<std::unique_ptr<CDbPointQOR>> originals, copies;
    for (int i = 0; i < 50; ++i) {
        originals.emplace_back(new CDbPointQOR(i, 0));
        copies.emplace_back(new CDbPointQOR(i, 1));
    }
    // The rounds cover an empty table, a single pair, seven pairs out of order, and, by way of the
    // empty fourth entry, all fifty in reverse.
    std::vector<int> const orders[] = {{}, {0}, {49, 3, 17, 0, 25, 8, 42}, {}};
    for (int round = 0; round < 4; ++round) {
        std::vector<int> order = orders[round];
        if (round == 3) // all of them, last to first
            for (int i = 49; i >= 0; --i)
                order.push_back(i);
        CopiedPoints table;
        for (int i : order)
            table.add(originals[i].get(), copies[i].get());
        // Sealing comes after the last add and before the first find.
        table.seal();
        for (int i = 0; i < 50; ++i) {
            bool const added = std::find(order.begin(), order.end(), i) != order.end();
            EXPECT_EQ(table.find(originals[i].get()), added ? copies[i].get() : nullptr) << round << " " << i;
        }
        EXPECT_EQ(table.find(nullptr), nullptr);
    }
}

} // namespace
