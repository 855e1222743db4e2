/*
 * Checks the factory that hands out pattern exporters by format name, from the table of formats
 * down to the adapters it builds. Format names are the keys throughout: a listed name yields a
 * filled FileFormat record or an exporter, an unlisted one yields false or an empty pointer. The
 * exporters arrive as ExporterBridge objects, so the tests look through the bridge to learn which
 * implementation sits behind it. The last test reaches the same factory through the loaded
 * Writekit library and its entry point.
 */
#include <AAMAExportImpl.h>
#include <ASTMExportImpl.h>
#include <Exporter/Illustrator/IllustratorExportImpl.h>
#include <Exporter/Text/ManagerTextExporter.h>
#include <Exporter/Text/TextExportImpl.h>
#include <Exporter/XML/XMLExporterImpl.h>
#include <PatternExporterFactory.h>

#include <QorImpExp/ExporterBridge.h>
#include <Shapebase/DocumentPat.h>
#include <TestSupport/PluginLoader.h>

#include <gtest/gtest.h>

using namespace QorSystem;

TEST(PatternExporterFactory, ListsTheNineFormatsInTableOrder)
{
    // Whole vectors are compared, so a format that is added, renamed or moved in the factory's
    // table fails here.
    std::vector<QString> const expected = {
        "QOR System Manager (txt)", "QOR System Manager (xml)", "Specs", "Measurement Charts", "Text File",
        "Illustrator(TM)", "Frame", "DXF-ASTM", "DXF-AAMA"};
    EXPECT_EQ(expected, PatternExporterFactory::instance()->supportedFormats());
}

TEST(PatternExporterFactory, DescribesEveryFormat)
{
    struct Row
    {
        char const* name;
        char const* filter;
        char const* key;
        // The id is not the row's position: the first row has 1 and the second 0. The nine rows
        // use 0 to 8 once each, so reordering the table must leave the ids with their names.
        int id;
    } const rows[] = {
        {"QOR System Manager (txt)", "Text File (*.txt)", "qor_txt", 1},
        {"QOR System Manager (xml)", "XML File (*.xml)", "qor_xml", 0},
        {"Specs", "Text File (*.txt)", "qor_spec", 4},
        {"Measurement Charts", "Text File (*.txt)", "qor_measurementchart", 8},
        {"Text File", "Text File (*.txt)", "txt", 2},
        {"Illustrator(TM)", "Text File (*.txt)", "ill_88", 5},
        {"Frame", "Text File (*.txt)", "qor_frame", 3},
        {"DXF-ASTM", "DXF File (*.dxf)", "dxf_astm", 7},
        {"DXF-AAMA", "DXF File (*.dxf)", "dxf_aama", 6},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new record for each row, so a field the factory leaves unset cannot pass with the
        // value of the row before.
        FileFormat format;
        ASSERT_TRUE(PatternExporterFactory::instance()->describeFormat(QString::fromLatin1(row.name), format));
        EXPECT_EQ(QString::fromLatin1(row.name), format.name);
        EXPECT_EQ(QString::fromLatin1(row.filter), format.filter);
        EXPECT_EQ(QString::fromLatin1(row.key), format.key);
        EXPECT_EQ(row.id, format.id);
    }
}

TEST(PatternExporterFactory, UnknownNameSetsOnlyTheRecordsNameAndCreatesNothing)
{
    // The record is filled beforehand to show which fields a failed lookup touches. "specs"
    // differs from the listed "Specs" only in case, so this also pins the lookup as
    // case-sensitive.
    FileFormat format;
    format.filter = QStringLiteral("kept");
    format.key = QStringLiteral("kept");
    format.id = 42;
    EXPECT_FALSE(PatternExporterFactory::instance()->describeFormat(QStringLiteral("specs"), format));
    EXPECT_EQ(QStringLiteral("specs"), format.name);
    EXPECT_EQ(QStringLiteral("kept"), format.filter);
    EXPECT_EQ(QStringLiteral("kept"), format.key);
    EXPECT_EQ(42, format.id);

    EXPECT_FALSE(PatternExporterFactory::instance()->createExporter(QString()));
    EXPECT_FALSE(PatternExporterFactory::instance()->createExporter(QStringLiteral("specs")));
}

TEST(PatternExporterFactory, DxfFormatsGiveANewBridgedAdapterOnEveryCall)
{
    PatternExporterFactory* factory = PatternExporterFactory::instance();
    // Gives the implementation behind the bridge, or null when the exporter is empty or no bridge.
    // The casts below then yield null too, so a wrong wrapper fails the checks instead of crashing
    // them.
    auto target = [](boost::shared_ptr<Exporter<Document>> const& exporter) {
        ExporterBridge* bridge = dynamic_cast<ExporterBridge*>(exporter.get());
        return bridge ? bridge->target().get() : nullptr;
    };
    boost::shared_ptr<Exporter<Document>> aama = factory->createExporter(QStringLiteral("DXF-AAMA"));
    // Both DXF-AAMA exporters stay alive until the comparison; if the first were released, the
    // second could get its address and the check would mean nothing.
    boost::shared_ptr<Exporter<Document>> again = factory->createExporter(QStringLiteral("DXF-AAMA"));
    boost::shared_ptr<Exporter<Document>> astm = factory->createExporter(QStringLiteral("DXF-ASTM"));
    EXPECT_NE(nullptr, dynamic_cast<AAMAExportImpl*>(target(aama)));
    EXPECT_NE(nullptr, dynamic_cast<AAMAExportImpl*>(target(again)));
    EXPECT_NE(target(aama), target(again));
    EXPECT_NE(nullptr, dynamic_cast<ASTMExportImpl*>(target(astm)));
    EXPECT_NE(nullptr, aama->optionsPanel());
    EXPECT_FALSE(aama->canExport(DocumentPat()));

    boost::shared_ptr<Exporter<Document>> manager = factory->createExporter(QStringLiteral("QOR System Manager (txt)"));
    boost::shared_ptr<Exporter<Document>> text = factory->createExporter(QStringLiteral("Text File"));
    EXPECT_NE(nullptr, dynamic_cast<ManagerTextExporter*>(target(manager)));
    EXPECT_EQ(nullptr, manager->optionsPanel());
    EXPECT_NE(nullptr, dynamic_cast<TextExportImpl*>(target(text)));
    EXPECT_NE(nullptr, text->optionsPanel());

    boost::shared_ptr<Exporter<Document>> xml = factory->createExporter(QStringLiteral("QOR System Manager (xml)"));
    EXPECT_NE(nullptr, dynamic_cast<XMLExporterImpl*>(target(xml)));
    EXPECT_EQ(nullptr, xml->optionsPanel());

    boost::shared_ptr<Exporter<Document>> illustrator = factory->createExporter(QStringLiteral("Illustrator(TM)"));
    EXPECT_NE(nullptr, dynamic_cast<IllustratorExportImpl*>(target(illustrator)));
    EXPECT_NE(nullptr, illustrator->optionsPanel());
}

TEST(PatternExporterFactory, EntryPointAnswersTheOneFactoryOfTheLoadedLibrary)
{
    ExporterFactory* loaded = Testing::pluginFactory<ExporterFactory>(QStringLiteral("Writekit"));
    ASSERT_NE(nullptr, loaded);
    // The library loaded by name and the code linked into the test must share one instance, not
    // hold one each.
    EXPECT_EQ(PatternExporterFactory::instance(), loaded);
    EXPECT_STREQ("QorSystem::PatternExporterFactory", loaded->metaObject()->className());

    typedef ExporterFactory* (*Entry)();
    // The cast is unchecked by the compiler, so Entry has to match the signature of the exported
    // function.
    Entry entry = reinterpret_cast<Entry>(Testing::pluginSymbol(QStringLiteral("Writekit"), "patternplugin"));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(loaded, entry());
}
