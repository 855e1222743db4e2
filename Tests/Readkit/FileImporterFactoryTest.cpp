/*
 * Loads the import plug-in's shared library at run time and checks what its factory answers: its
 * identity, the formats it lists, how it describes a known name and what it does with an unknown
 * one. Every test gets the factory from loadFactory and asserts the pointer before using it. The
 * expected names, filters, keys and ids are written out here, so changing one in the plug-in means
 * changing it here too.
 */
#include <QorImpExp/ImporterFactory.h>

#include <TestSupport/TestEnvironment.h>

#include <QLibrary>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// The factory as the host finds it: through the library's entry point.
ImporterFactory* loadFactory()
{
    // Static, so repeated calls share one library object and the path is worked out on the first
    // call only.
    static QLibrary library(Testing::pluginDir() + QStringLiteral("/libReadkit.so"));
    typedef ImporterFactory* (*Entry)();
    // Resolving loads the library if needed and gives null on failure. The symbol is looked up by
    // its plain, unmangled name, and the compiler cannot check the cast against its real
    // signature.
    auto entry = reinterpret_cast<Entry>(library.resolve("patternplugin"));
    // EXPECT, since ASSERT cannot be used in a function that returns a value; callers assert the
    // null result.
    EXPECT_TRUE(entry) << library.errorString().toStdString();
    return entry ? entry() : nullptr;
}

} // namespace

TEST(FileImporterFactory, EntryPointAnswersTheOneFactory)
{
    ImporterFactory* factory = loadFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, loadFactory());
    EXPECT_STREQ("QorSystem::FileImporterFactory", factory->metaObject()->className());
    EXPECT_EQ(nullptr, factory->parent());
    std::vector<QString> expected = {"Frame",    "Plot File HPGL", "Cut File ANSI", "DXF-AAMA",
                                     "DXF-ASTM", "DXF-TIIP",       "DXF-Basic",     "Measurement Charts"};
    // Compares order as well as content.
    EXPECT_EQ(expected, factory->supportedFormats());
}

TEST(FileImporterFactory, DescribesTheNineFormats)
{
    struct Case
    {
        char const* name;
        char const* filter;
        char const* key;
        int id;
    };
    Case const cases[] = {
        {"DXF-AAMA", "DXF AAMA File (*.dxf *.aam)\nDXF File (*.dxf)\nDXF AAMA File (*.aam)\n", "dxf_aama", 50},
        {"DXF-ASTM", "DXF-ASTM (*.dxf)", "dxf_astm", 51},
        {"DXF-TIIP", "DXF-TIIP (*.dxf)", "dxf_tiip", 52},
        {"DXF-Basic", "DXF-Basic (*.dxf)", "dxf_basic", 53},
        {"Plot File HPGL", "HPGL2 Plot File (*.plt)", "plt_hpgl", 54},
        {"Plot File STD", "STD Plot File (*.std)", "plt_std", 55}, // known, though not listed
        {"Cut File ANSI", "Text File (*.txt)", "cut_ansi", 56},
        {"Measurement Charts", "Measurement Charts File (*.txt)", "qor_measurementchart", 57},
        {"Frame", "Frame File (*.txt)", "qor_frame", 0},
    };
    ImporterFactory* factory = loadFactory();
    ASSERT_TRUE(factory);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so no value carries over from the one before.
        FileFormat format;
        EXPECT_TRUE(factory->describeFormat(QString::fromLatin1(c.name), format));
        EXPECT_EQ(QString::fromLatin1(c.name), format.name);
        EXPECT_EQ(QString::fromLatin1(c.filter), format.filter);
        EXPECT_EQ(QString::fromLatin1(c.key), format.key);
        EXPECT_EQ(c.id, format.id);
    }
}

TEST(FileImporterFactory, UnknownNamesAreOnlyWrittenIntoTheFormat)
{
    ImporterFactory* factory = loadFactory();
    ASSERT_TRUE(factory);
    // Names must match exactly: wrong case, an empty name and a trailing blank all fail.
    for (char const* name : {"dxf-aama", "", "DXF-AAMA "}) {
        SCOPED_TRACE(name);
        // Filled beforehand to tell untouched fields from cleared ones: "old" gives way to the
        // requested name, while the id stays 7.
        FileFormat format{QStringLiteral("old"), QStringLiteral("filter"), QStringLiteral("key"), 7};
        EXPECT_FALSE(factory->describeFormat(QString::fromLatin1(name), format));
        EXPECT_EQ(QString::fromLatin1(name), format.name);
        EXPECT_EQ(QStringLiteral("filter"), format.filter);
        EXPECT_EQ(QStringLiteral("key"), format.key);
        EXPECT_EQ(7, format.id);
        EXPECT_FALSE(factory->createImporter(QString::fromLatin1(name)));
    }
}
