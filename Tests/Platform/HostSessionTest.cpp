#include "HostSession.h"

#include <Shapebase/DocumentReport.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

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
    QFile(faulty).open(QIODevice::WriteOnly);
    QString const sample = Testing::samplePattern();

    QString printed;
    QTextStream out(&printed);
    HostSession session(out);
    ASSERT_TRUE(session.loadPlugins(plugins.path()));
    ASSERT_EQ(0, session.run({QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample}));
    EXPECT_EQ(sample, session.document()->filePath()) << "the imported document knows its file";
    QString const before = DocumentReport::dump(*session.document());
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
    file.close();
    ASSERT_EQ(0, session.run({QStringLiteral("tool"), QStringLiteral("line"), script}));
    EXPECT_EQ(QStringLiteral("Windows: 1\n  window \"Frame Values\" QWidget: editMeasure=\"12.5\"\n").toStdString(),
              printed.toStdString());
}

} // namespace
