#include "ExtrakitFactory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace QorSystem;

extern "C" ToolFactory* patternplugin();

namespace {

TEST(ExtrakitFactory, KnowsExactlyTheRuffleTool)
{
    EXPECT_EQ(std::vector<std::string>{"Ruffle"}, ExtrakitFactory::instance()->availableTools());
    EXPECT_EQ(ExtrakitFactory::instance(), patternplugin());
    EXPECT_EQ(patternplugin(), patternplugin());
}

TEST(ExtrakitFactory, IdsAreCaseSensitive)
{
    EXPECT_FALSE(ExtrakitFactory::instance()->createTool("ruffle"));
    EXPECT_FALSE(ExtrakitFactory::instance()->createTool(""));
}

TEST(ExtrakitFactory, EachCreateGivesANewTool)
{
    boost::shared_ptr<AbstractTool> first = ExtrakitFactory::instance()->createTool("Ruffle");
    boost::shared_ptr<AbstractTool> second = ExtrakitFactory::instance()->createTool("Ruffle");
    ASSERT_TRUE(first && second);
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
    EXPECT_EQ(here + QStringLiteral("/conf/custom.xml"), ExtrakitFactory::configurationPath(here));
    ASSERT_TRUE(QDir(here).mkdir(QStringLiteral("tools")));
    EXPECT_EQ(here + QStringLiteral("/tools/conf/custom.xml"), ExtrakitFactory::configurationPath(here));
}

} // namespace
