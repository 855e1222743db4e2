/*
 * Measures export windows against a small screen in three steps: the options panel of each
 * supported format that has one, the frame set dialog with a long list, and the column chooser.
 * The last is caught by an exec hook while the text export prepares, so it is measured as that
 * export fills it.
 */
#include "ExportFixture.h"

#include <Dialogs/FrameExportDialog.h>
#include <Exporter/Text/TextExportImpl.h>
#include <PatternExporterFactory.h>

#include <QorCore/QorDialog.h>
#include <TestSupport/ScopedExecHook.h>
#include <TestSupport/ScreenFit.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Forty frame sets, more than the list shows at once.
QStringList manySets()
{
    QStringList sets;
    for (int i = 1; i <= 40; ++i)
        sets << QStringLiteral("Frame set %1").arg(i);
    return sets;
}

} // namespace

TEST(DialogsFitScreen, EveryExportPanelAndDialogFitsA1366By768Screen)
{
    PatternExporterFactory factory;
    for (QString const& name : factory.supportedFormats()) {
        SCOPED_TRACE(name.toStdString());
        boost::shared_ptr<Exporter<Document>> exporter = factory.createExporter(name);
        // A format without an exporter or a panel is skipped.
        if (exporter && exporter->optionsPanel())
            expectFitsSmallScreen(*exporter->optionsPanel());
    }

    expectEveryWindowFitsSmallScreen({
        {"FrameExport", []() { return std::unique_ptr<QWidget>(new FrameExportDialog(manySets(), nullptr)); }},
    });

    // The column chooser as the text export opens it, with every column of every format.
    int opened = 0;
    // The hook takes the place of the modal loop. Answering Rejected cancels the chooser, which is
    // why prepare returns false below.
    Testing::ScopedExecHook measure([&opened](QDialog& dialog) {
        SCOPED_TRACE("TextExportFormat");
        ++opened;
        expectFitsSmallScreen(dialog);
        return int(QDialog::Rejected);
    });
    TextExportImpl text;
    EXPECT_FALSE(text.prepare(*ExportFixture::threeSizes()));
    // Without this count the test would pass even if no dialog had opened.
    EXPECT_EQ(1, opened);
}
