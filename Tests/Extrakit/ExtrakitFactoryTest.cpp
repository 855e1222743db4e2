/*
 * Tests the factory that maps tool ids to functors: which ids it lists, what it builds for them,
 * and where it looks for the custom tool configuration. The factory's registrations and the log
 * sinks are shared by the tests of a process. A test that changes a registration must therefore
 * put it back, and one that counts log lines must clear them first. The path tests work in
 * temporary folders of their own.
 */
#include "ExtrakitFactory.h"
#include "Tools/ToolCreateRuffledCollar.h"

#include <QorCore/Logger.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace QorSystem;

// C linkage leaves the name unmangled. The declaration must match the definition by hand, since
// the linker does not check the return type.
extern "C" ToolFactory* patternplugin();

namespace {

TEST(ExtrakitFactory, KnowsExactlyTheRuffleTool)
{
    EXPECT_EQ(std::vector<std::string>{"Ruffle"}, ExtrakitFactory::instance()->availableTools());
    // These compare pointers: the exported entry point hands out the one shared factory, also on a
    // repeated call.
    EXPECT_EQ(ExtrakitFactory::instance(), patternplugin());
    EXPECT_EQ(patternplugin(), patternplugin());
}

TEST(ExtrakitFactory, IdsAreCaseSensitive)
{
    EXPECT_FALSE(ExtrakitFactory::instance()->createTool("ruffle"));
    EXPECT_FALSE(ExtrakitFactory::instance()->createTool(""));
}

// Only the exact id builds the tool; every other one, however near, is logged at level 2.
TEST(ExtrakitFactory, AnIdNotRegisteredIsLoggedAndGivesNoTool)
{
    for (std::string id : {"ruffle", "RUFFLE", "Ruffl", "Ruffle ", " Ruffle", "Ruffles"}) {
        SCOPED_TRACE("'" + id + "'");
        // Lines logged for the previous id would otherwise add up and break the count of one
        // below.
        Sinks::clearAll();
        EXPECT_FALSE(ExtrakitFactory::instance()->createTool(id));
        ASSERT_EQ(1u, Sinks::logLines(2).size());
        EXPECT_EQ("No such tool id " + id, Sinks::logLines(2)[0]);
    }
    Sinks::clearAll();
    EXPECT_TRUE(ExtrakitFactory::instance()->createTool("Ruffle"));
    EXPECT_TRUE(Sinks::logLines(2).empty()) << "the known id logs nothing";
}

// Registering an id again replaces its functor; the registry keeps one entry.
TEST(ExtrakitFactory, RegisteringAnIdAgainReplacesItsTool)
{
    QString const icon = QStringLiteral(":/images/tool_ruffled_collar.png");
    ExtrakitFactory::registerTool<ToolCreateRuffledCollar>("Ruffle", QStringLiteral(":/images/other.png"));
    boost::shared_ptr<AbstractTool> replaced = ExtrakitFactory::instance()->createTool("Ruffle");
    // The registry outlives this test, so the real icon is registered again before the first
    // assertion; a failing ASSERT_TRUE then cannot leave other.png to later tests. The tool made
    // in between keeps the path it was built with.
    ExtrakitFactory::registerTool<ToolCreateRuffledCollar>("Ruffle", icon);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(QStringLiteral(":/images/other.png"), replaced->iconPath());
    EXPECT_EQ(std::vector<std::string>{"Ruffle"}, ExtrakitFactory::instance()->availableTools());
    EXPECT_EQ(icon, ExtrakitFactory::instance()->createTool("Ruffle")->iconPath());
}

// The factory's lookup on a known id whose functor is empty: the call throws to the host.
TEST(ExtrakitFactory, AnEmptyFunctorUnderAKnownIdThrows)
{
    // A local map keeps the empty functor out of the shared registry.
    ExtrakitFactory::ToolMap tools;
    tools["Ruffle"] = ExtrakitFactory::Functor();
    try {
        ToolRegistry::create(tools, "Ruffle");
        ADD_FAILURE() << "nothing thrown";
    } catch (boost::bad_function_call const& error) {
        EXPECT_STREQ("call to empty boost::function", error.what());
    }
}

TEST(ExtrakitFactory, EachCreateGivesANewTool)
{
    boost::shared_ptr<AbstractTool> first = ExtrakitFactory::instance()->createTool("Ruffle");
    boost::shared_ptr<AbstractTool> second = ExtrakitFactory::instance()->createTool("Ruffle");
    ASSERT_TRUE(first && second);
    // Both tools are still held here, so differing addresses really mean two objects.
    EXPECT_NE(first, second);
    for (boost::shared_ptr<AbstractTool> const& tool : {first, second}) {
        EXPECT_EQ("Ruffle", tool->id());
        EXPECT_EQ(QStringLiteral(":/images/tool_ruffled_collar.png"), tool->iconPath());
        EXPECT_EQ(QStringLiteral("Ruffle"), tool->toolTip());
    }
}

TEST(ExtrakitFactory, IconsAreBundled)
{
    for (char const* suffix : {"", "_hover", "_down"}) {
        QString path = QStringLiteral(":/images/tool_ruffled_collar%1.png").arg(QLatin1String(suffix));
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(QSize(22, 22), image.size());
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

TEST(ExtrakitFactory, ConfigurationIsLookedForBelowToolsElseBelowThePlugins)
{
    QTemporaryDir plugins;
    QString here = QDir(plugins.path()).absolutePath();
    // No custom.xml exists in either place: the folder alone decides the path, and it is looked at
    // on each call, so creating tools changes the next answer.
    EXPECT_EQ(here + QStringLiteral("/conf/custom.xml"), ExtrakitFactory::configurationPath(here));
    ASSERT_TRUE(QDir(here).mkdir(QStringLiteral("tools")));
    EXPECT_EQ(here + QStringLiteral("/tools/conf/custom.xml"), ExtrakitFactory::configurationPath(here));
}

// A "tools" that is a file, not a folder, cannot be entered: the plug-ins folder stays.
TEST(ExtrakitFactory, AToolsFileIsNoToolsFolder)
{
    QTemporaryDir plugins;
    QString here = QDir(plugins.path()).absolutePath();
    QFile tools(here + QStringLiteral("/tools"));
    ASSERT_TRUE(tools.open(QIODevice::WriteOnly));
    tools.close();
    EXPECT_EQ(here + QStringLiteral("/conf/custom.xml"), ExtrakitFactory::configurationPath(here));
}

} // namespace
