#include "ToolRegistrationTable.h"
#include "ToolTesting.h"

#include <QFile>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

std::string className(AbstractTool const& tool)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(tool).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid(tool).name();
    std::free(name);
    return result;
}

bool built(ToolRow const& row)
{
    return row.toolTip != nullptr;
}

} // namespace

TEST(ToolRegistration, TheRegistryHoldsTheBuiltRowsInByteOrder)
{
    std::vector<std::string> expected;
    std::set<std::string> tableIds;
    for (ToolRow const& row : toolRegistrationTable()) {
        tableIds.insert(row.id);
        if (built(row))
            expected.push_back(row.id);
    }
    EXPECT_EQ(53u, toolRegistrationTable().size());
    EXPECT_EQ(53u, tableIds.size()) << "an id is written twice";
    std::sort(expected.begin(), expected.end());
    // A tool registered before its row's tool tip is written fails here.
    EXPECT_EQ(expected, ToolFixture::tools()->availableTools());
}

TEST(ToolRegistration, EachBuiltIdMakesItsClassWithItsIconTipAndKeys)
{
    const std::vector<Qt::Key> none;
    for (ToolRow const& row : toolRegistrationTable()) {
        if (!built(row))
            continue;
        SCOPED_TRACE(row.id);
        boost::shared_ptr<AbstractTool> tool = ToolFixture::tools()->createTool(row.id);
        ASSERT_TRUE(tool);
        EXPECT_EQ(row.id, tool->id());
        EXPECT_EQ(row.className, className(*tool));
        if (row.iconPath)
            EXPECT_EQ(QLatin1String(row.iconPath), tool->iconPath());
        else
            EXPECT_TRUE(tool->iconPath().isNull()) << tool->iconPath().toStdString();
        if (!*row.toolTip)
            EXPECT_TRUE(tool->toolTip().isNull()) << tool->toolTip().toStdString();
        else
            EXPECT_EQ(QLatin1String(row.toolTip), tool->toolTip());
        EXPECT_EQ(row.keyKind == 'S' ? row.keys : none, tool->shortcut());
        EXPECT_EQ(row.keyKind == 'H' ? row.keys : none, tool->hotkey());
    }
}

TEST(ToolRegistration, EachCreateGivesANewTool)
{
    boost::shared_ptr<AbstractTool> a = ToolFixture::tools()->createTool("line");
    boost::shared_ptr<AbstractTool> b = ToolFixture::tools()->createTool("line");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}

// Every icon of the table is in the bundle with its hover and down pictures, but the circle's.
TEST(ToolRegistration, TheBundleHoldsEachIconWithItsVariants)
{
    ToolFixture::tools();
    for (ToolRow const& row : toolRegistrationTable()) {
        if (!row.iconPath)
            continue;
        SCOPED_TRACE(row.id);
        QString icon = QLatin1String(row.iconPath);
        QString stem = icon.left(icon.size() - int(qstrlen(".png")));
        bool present = std::string(row.id) != "circle";
        for (QString const& path : {icon, stem + QStringLiteral("_hover.png"), stem + QStringLiteral("_down.png")})
            EXPECT_EQ(present, QFile::exists(path)) << path.toStdString();
    }
    for (char const* picture : {"punch_place_holder", "tool_extension", "dart_external_wpleat_inv", "box_pleat"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/%1.png").arg(QLatin1String(picture)))) << picture;
}
