/*
 * Holds the tool registry and the icon bundle to one table of expected rows. A row counts as built
 * once its tool tip pointer is set; the registry must list the built rows and nothing else, and
 * each built id must create a tool that agrees with its row. The picture tests go by a row's icon
 * path instead, so they also cover rows that are not built yet. The fixed counts, 53 rows and 51
 * pictures, have to be changed along with the table.
 */
#include "ToolRegistrationTable.h"
#include "ToolTesting.h"

#include <QFile>
#include <QImage>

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
    // Given no buffer, the demangler allocates the name itself, so it is freed here after the copy
    // into result. On failure status is not 0 and the mangled name is used; freeing the null
    // pointer then does nothing.
    char* name = abi::__cxa_demangle(typeid(tool).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid(tool).name();
    std::free(name);
    return result;
}

bool built(ToolRow const& row)
{
    // Null and empty differ: null means not built, while an empty string is a built tool that must
    // return a null tool tip.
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
    // The set drops repeats, so two rows sharing an id would leave 52 here while the table still
    // counts 53.
    EXPECT_EQ(53u, tableIds.size()) << "an id is written twice";
    // std::string sorts by byte value, so capitals come before small letters. The comparison below
    // therefore checks the registry's order as well as its contents.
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
        // The checks below dereference the tool, so a null one has to end the test here.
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
        // The row has one key list, and keyKind says where it belongs: 'S' for shortcut, 'H' for
        // hotkey. The other list must be empty, and with any other kind both must be.
        EXPECT_EQ(row.keyKind == 'S' ? row.keys : none, tool->shortcut());
        EXPECT_EQ(row.keyKind == 'H' ? row.keys : none, tool->hotkey());
    }
}

TEST(ToolRegistration, EachCreateGivesANewTool)
{
    boost::shared_ptr<AbstractTool> a = ToolFixture::tools()->createTool("line");
    boost::shared_ptr<AbstractTool> b = ToolFixture::tools()->createTool("line");
    ASSERT_TRUE(a && b);
    // Both tools are still held, so equal addresses could only mean one shared object, not memory
    // used again.
    EXPECT_NE(a.get(), b.get());
}

// Every icon of the table is in the bundle with its hover and down pictures, but the circle's.
// A user tells the tools apart by their pictures: each is a drawing of its own, on a clear
// background, and the hover and down pictures show the same drawing on a tinted square.
TEST(ToolRegistration, EveryToolPictureIsADrawingOfItsOwn)
{
    ToolFixture::tools();
    // Pixels where two pictures differ clearly, out of 24 x 24.
    auto differing = [](QImage const& a, QImage const& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                int change = std::abs(p.alpha() - q.alpha());
                // Colour counts only where both pixels are mostly opaque. Alphas of 200 and 150
                // differ by just 50, so there the colour decides; 255 against 0 counts by alpha
                // alone.
                if (p.alpha() > 128 && q.alpha() > 128)
                    change = std::max({ change, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                        std::abs(p.blue() - q.blue()) });
                count += change > 96;
            }
        return count;
    };
    std::vector<std::pair<std::string, QImage>> pictures;
    for (ToolRow const& row : toolRegistrationTable()) {
        // A missing icon is passed over here; the count of 51 after the loop catches one too many.
        if (!row.iconPath || !QFile::exists(QLatin1String(row.iconPath)))
            continue;
        SCOPED_TRACE(row.id);
        QImage picture = QImage(QLatin1String(row.iconPath)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(QSize(24, 24), picture.size());
        // Ink on a clear background: some of the picture drawn, most of it clear.
        int inked = 0, clear = 0;
        QPoint clearPixel;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                inked += qAlpha(picture.pixel(x, y)) > 128;
                // The right side runs only for clear pixels, so the post-increment is 0 just once
                // and clearPixel keeps the first of them.
                if (qAlpha(picture.pixel(x, y)) == 0 && clear++ == 0)
                    clearPixel = QPoint(x, y);
            }
        EXPECT_GE(inked, 24);
        EXPECT_GT(clear, 24 * 24 / 3);
        QString stem = QLatin1String(row.iconPath).chopped(4);
        for (char const* variant : { "_hover.png", "_down.png" }) {
            QImage tinted = QImage(stem + QLatin1String(variant)).convertToFormat(QImage::Format_ARGB32);
            // The tint must be opaque exactly where the plain picture shows nothing.
            EXPECT_EQ(255, qAlpha(tinted.pixel(clearPixel))) << variant;
            // The same drawing: where the plain picture is wholly inked, the tinted one is too.
            int sameInk = 0, wholeInk = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    if (qAlpha(picture.pixel(x, y)) == 255) {
                        ++wholeInk;
                        sameInk += picture.pixel(x, y) == tinted.pixel(x, y);
                    }
            EXPECT_EQ(wholeInk, sameInk) << variant;
        }
        pictures.emplace_back(row.id, picture);
    }
    // With 51 pictures the loops below compare 51 * 50 / 2 = 1275 pairs, each once.
    ASSERT_EQ(51u, pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_GT(differing(pictures[i].second, pictures[j].second), 24)
                << pictures[i].first << " and " << pictures[j].first;
        }
}

TEST(ToolRegistration, TheBundleHoldsEachIconWithItsVariants)
{
    ToolFixture::tools();
    for (ToolRow const& row : toolRegistrationTable()) {
        if (!row.iconPath)
            continue;
        SCOPED_TRACE(row.id);
        QString icon = QLatin1String(row.iconPath);
        QString stem = icon.left(icon.size() - int(qstrlen(".png")));
        // For the circle the check is turned round: its three files must be absent, so adding them
        // fails here until this line changes.
        bool present = std::string(row.id) != "circle";
        for (QString const& path : {icon, stem + QStringLiteral("_hover.png"), stem + QStringLiteral("_down.png")})
            EXPECT_EQ(present, QFile::exists(path)) << path.toStdString();
    }
    for (char const* picture : {"punch_place_holder", "tool_extension", "dart_external_wpleat_inv", "box_pleat"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/%1.png").arg(QLatin1String(picture)))) << picture;
}
