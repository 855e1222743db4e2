/*
 * Creates an importer for each format the factory supports and checks that its options panel, if
 * it has one, fits a small screen.
 */
#include <FileImporterFactory.h>

#include <QorImpExp/Importer.h>
#include <TestSupport/ScreenFit.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST(DialogsFitScreen, EveryImportPanelFitsA1366By768Screen)
{
    FileImporterFactory factory;
    int panels = 0;
    for (QString const& name : factory.supportedFormats()) {
        SCOPED_TRACE(name.toStdString());
        boost::shared_ptr<Importer> importer = factory.createImporter(name);
        ASSERT_TRUE(importer);
        if (QWidget* panel = importer->optionsPanel()) {
            ++panels;
            expectFitsSmallScreen(*panel);
        }
    }
    // Without this the test would pass with no panel checked.
    EXPECT_GT(panels, 0);
}
