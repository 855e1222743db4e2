// The main of every test executable: an offscreen QApplication and a settings sandbox
// reset before each test.
#include <TestSupport/TestEnvironment.h>

#include <QorCore/MonotonicClock.h>
#include <QorCore/RuntimeDir.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {
class ResetListener : public testing::EmptyTestEventListener
{
    void OnTestStart(testing::TestInfo const&) override { QorSystem::Testing::TestEnvironment::instance().reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QorSystem::ensureRuntimeDir();
    QApplication application(argc, argv);
    QorSystem::MonotonicClock::driveAnimations();
    QorSystem::Testing::TestEnvironment::instance();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}
