/*
 * Runs the importer against a fake processor whose three steps only note their names, so the tests
 * see the order of the calls and not any parsing. The processor is shared with the importer, which
 * lets a test read the record once the import is over. One test takes the path where every step
 * succeeds, the other makes each step fail in turn.
 */
#include <QorImpExp/FileImporter.h>
#include <QorImpExp/FileProcessor.h>

#include <QorCore/AssertionError.h>
#include <QorCore/MessageBoxCloser.h>

#include <QApplication>
#include <QBuffer>
#include <QCursor>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

// Records the importer's calls; throws an assertion from the step named in `throwIn`.
class StepRecorder : public FileProcessor
{
public:
    std::vector<std::string> calls;
    std::string throwIn;
    // Stays true once one step has seen the wait cursor, so it does not show that every step ran
    // under it.
    bool cursorWasWaiting = false;

    bool initProcessing(QIODevice&, QString const&) override { return step("init"); }
    bool createFileContent(QIODevice&) override { return step("read"); }
    bool buildDocument(Document*) override { return step("build"); }

private:
    bool step(std::string const& name)
    {
        // Noted before the throw, so a failing step is still the last entry: failing in "read"
        // leaves "init", "read".
        calls.push_back(name);
        QCursor const* cursor = QApplication::overrideCursor();
        cursorWasWaiting = cursorWasWaiting || (cursor && cursor->shape() == Qt::WaitCursor);
        if (name == throwIn)
            QOR_CHECK(false);
        return true;
    }
};

bool importThrough(boost::shared_ptr<StepRecorder> const& processor)
{
    FileImporter importer(processor);
    QBuffer buffer;
    buffer.setData("IN;PU0,0;\n");
    buffer.open(QIODevice::ReadOnly);
    return importer.importFile(buffer, QStringLiteral("/tmp/sleeve.plt"), nullptr);
}

TEST(FileImporter, RunsTheStepsInOrderUnderAWaitCursor)
{
    boost::shared_ptr<StepRecorder> processor(new StepRecorder);
    EXPECT_TRUE(importThrough(processor));
    EXPECT_EQ((std::vector<std::string>{"init", "read", "build"}), processor->calls);
    EXPECT_TRUE(processor->cursorWasWaiting);
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

TEST(FileImporter, AnAssertionInAnyStepBecomesAWarningAndTheCursorIsRestored)
{
    for (char const* step : {"init", "read", "build"}) {
        SCOPED_TRACE(step);
        // The closer is shared by all turns of the loop; without clearing, the second step would
        // find two boxes.
        MessageBoxCloser::instance()->clear();
        boost::shared_ptr<StepRecorder> processor(new StepRecorder);
        processor->throwIn = step;
        FileImporter importer(processor);
        QBuffer buffer;
        buffer.setData("IN;\n");
        buffer.open(QIODevice::ReadOnly);
        // Starts as true so that the check below fails if the call throws before it assigns a
        // result.
        bool imported = true;
        EXPECT_NO_THROW(imported = importer.importFile(buffer, QStringLiteral("/tmp/sleeve.plt"), nullptr));
        EXPECT_FALSE(imported);
        EXPECT_EQ(step, processor->calls.back()) << "nothing runs after the failing step";
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
        // The message names the file without its directory, and the box shows the same text with a
        // line end added.
        EXPECT_EQ(QStringLiteral("Could not import \"sleeve.plt\": Invalid Operation."), importer.errorString());
        ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
        EXPECT_EQ(QStringLiteral("Could not import \"sleeve.plt\": Invalid Operation.\n"),
                  MessageBoxCloser::instance()->boxes().front().text);
    }
}

} // namespace
