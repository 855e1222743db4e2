/*
 * Drives a HostSession inside the test process, which lets the tests look at the document and the
 * widgets directly and not only at printed text. Each test loads the plug-ins first, then passes
 * verb lists to run() and checks the code it returns. The session keeps its document and panel
 * settings between calls, so the order of the calls matters. What the session prints goes through
 * a text stream into a string.
 */
#include "HostSession.h"

#include <Shapebase/DocumentReport.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>
#include <TestSupport/WidgetCount.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

TEST(HostSession, AnImportThatFailsLeavesTheDocumentAsItWas)
{
    QTemporaryDir plugins;
    for (QString const& folder : {Testing::pluginDir(), QStringLiteral(QOR_FAULTY_PLUGIN_DIR)})
        for (QFileInfo const& file : QDir(folder).entryInfoList({QStringLiteral("lib*.so")}, QDir::Files))
            QFile::link(file.absoluteFilePath(), plugins.filePath(file.fileName()));
    QTemporaryDir work;
    QString const faulty = work.filePath(QStringLiteral("half.fault"));
    // Creates an empty file, which the temporary QFile closes again at once. The importer thus
    // gets a path that exists.
    QFile(faulty).open(QIODevice::WriteOnly);
    QString const sample = Testing::samplePattern();

    // The string and the stream are declared before the session that writes to them, so they are
    // destroyed after it.
    QString printed;
    QTextStream out(&printed);
    HostSession session(out);
    ASSERT_TRUE(session.loadPlugins(plugins.path()));
    ASSERT_EQ(0, session.run({QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample}));
    EXPECT_EQ(sample, session.document()->filePath()) << "the imported document knows its file";
    // Taken once, after the sample is in, and used for every fault. Anything a failed import left
    // behind would also show in the rounds that follow.
    QString const before = DocumentReport::dump(*session.document());
    // "none" has to come last: its import succeeds and changes the document, so a later comparison
    // with the first dump would fail.
    for (char const* fault : {"assertion", "std", "other", "none"}) {
        SCOPED_TRACE(fault);
        // With no fault the import goes through and its piece stays.
        int code = session.run({QStringLiteral("panel"), QStringLiteral("import"), QStringLiteral("Fault-Import"),
                                QStringLiteral("selectFault=") + QLatin1String(fault), QStringLiteral("import"),
                                QStringLiteral("Fault-Import"), faulty});
        if (QLatin1String(fault) == QLatin1String("none")) {
            EXPECT_EQ(0, code);
            EXPECT_NE(before, DocumentReport::dump(*session.document()));
            EXPECT_EQ(faulty, session.document()->filePath());
        } else {
            EXPECT_EQ(1, code);
            EXPECT_EQ(before.toStdString(), DocumentReport::dump(*session.document()).toStdString());
            // The path is checked apart from the dump, since a failed import must not make the
            // document take the faulty file as its own.
            EXPECT_EQ(sample, session.document()->filePath());
        }
    }
}

} // namespace

namespace {

TEST(HostSession, AWindowsLineListsTheOpenWindowsWithTheirFields)
{
    QString printed;
    QTextStream out(&printed);
    HostSession session(out);
    ASSERT_TRUE(session.loadPlugins(Testing::pluginDir()));
    // The window lives in the test's own process, where the session can find it. It is shown so
    // that it counts as open, and it owns the line edit, whose object name becomes the field name
    // in the listing.
    QWidget palette;
    palette.setWindowTitle(QStringLiteral("Frame Values"));
    QLineEdit* measure = new QLineEdit(QStringLiteral("12.5"), &palette);
    measure->setObjectName(QStringLiteral("editMeasure"));
    palette.show();
    QTemporaryDir work;
    QString const script = work.filePath(QStringLiteral("windows.txt"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("windows\n");
    // Closing writes the text to disk before the session opens the script by its path.
    file.close();
    ASSERT_EQ(0, session.run({QStringLiteral("tool"), QStringLiteral("line"), script}));
    EXPECT_EQ(QStringLiteral("Windows: 1\n  window \"Frame Values\" QWidget: editMeasure=\"12.5\"\n").toStdString(),
              printed.toStdString());
}

} // namespace

namespace {

// On the command line an import makes no widget: the readers keep their options as values
// and make their panels only when the panel verb (or a dialog) asks for one.
TEST(HostSession, ImportsMakeNoWidgetUntilAPanelIsAskedFor)
{
    QTemporaryDir work;
    // Writes a small input file and gives back its path. The file is closed when the lambda
    // returns, so its content is complete before an import reads it.
    auto written = [&](char const* name, QByteArray const& content) {
        QString const path = work.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    QString const sample = Testing::samplePattern();
    struct Case
    {
        char const* format;
        QString file;
    } const cases[] = {
        {"DXF-AAMA", sample},
        {"DXF-ASTM", sample},
        {"DXF-TIIP", sample},
        {"DXF-Basic", sample},
        {"Plot File HPGL", written("square.plt", "IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;")},
        {"Plot File STD", written("square.std", "M 0,0\nD 100,0\nD 100,100\nD 0,100\nD 0,0\n")},
        {"Cut File ANSI", written("square.txt", "P 1\nM 0,0\nD 1000,0\nD 1000,1000\nD 0,1000\nD 0,0\n")},
    };
    QString printed;
    QTextStream out(&printed);
    HostSession session(out);
    ASSERT_TRUE(session.loadPlugins(Testing::pluginDir()));
    // All formats share one session. Each is imported before its own panel is asked for, while the
    // panels of earlier formats may already exist, so using one format's panel must not make the
    // next import create widgets.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        QString const format = QLatin1String(c.format);
        {
            // The inner block limits this count to the import and the summary. The panel below
            // gets a counter of its own.
            Testing::WidgetCount count;
            ASSERT_EQ(0, session.run({QStringLiteral("import"), format, c.file, QStringLiteral("summary")}));
            EXPECT_EQ(0, count.made());
        }
        // The panel verb makes the format's panel, and the import after it reads what it shows.
        Testing::WidgetCount count;
        ASSERT_EQ(0, session.run({QStringLiteral("panel"), QStringLiteral("import"), format,
                                  QStringLiteral("editScale=100 %")}));
        // Shows that the counter does notice widgets, without which the zero above would prove
        // little.
        EXPECT_GT(count.made(), 0);
        EXPECT_EQ(0, session.run({QStringLiteral("import"), format, c.file}));
    }
}

} // namespace
