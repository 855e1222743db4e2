/*
 * Builds the grade choice dialog twice, once with three grades and once with 1 to 99, and hands
 * both as factories to a shared check that each window fits a small screen.
 */
#include "ChooseGradeNum.h"

#include <TestSupport/ScreenFit.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST(DialogsFitScreen, TheGradeChoiceFitsA1366By768ScreenWithManyGrades)
{
    std::set<short> grades;
    for (short grade = 1; grade <= 99; ++grade)
        grades.insert(grade);
    expectEveryWindowFitsSmallScreen({
        {"ChooseGradeNum, three grades", []() { return std::unique_ptr<QWidget>(new ChooseGradeNumDlg({2, 5, 7}, nullptr)); }},
        {"ChooseGradeNum, 99 grades", [grades]() { return std::unique_ptr<QWidget>(new ChooseGradeNumDlg(grades, nullptr)); }},
    });
}
