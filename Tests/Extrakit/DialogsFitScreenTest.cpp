/*
 * Hands the shared screen check a maker of parentless CollarDialog windows, each owned by the
 * returned pointer.
 */
#include "CollarDialog.h"

#include <TestSupport/ScreenFit.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST(DialogsFitScreen, TheRuffleDialogFitsA1366By768Screen)
{
    expectEveryWindowFitsSmallScreen({
        {"Collar", []() { return std::unique_ptr<QWidget>(new CollarDialog(nullptr)); }},
    });
}
