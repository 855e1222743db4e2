// "Text File" and "QOR System Manager (txt)" exported through the host, with no dialog waiting.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem::Testing;

namespace {

QString sample()
{
    return samplePattern();
}

QByteArray contents(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each run with settings of its own, kept from one run to the next as a restart keeps them.
struct Host
{
    HostRun operator()(QStringList const& arguments) const { return runHost(arguments, config.path()); }
    QTemporaryDir config;
};

} // namespace

TEST(TextExportHost, ChosenColumnsComeFromTheSavedChoiceAndTheDialogIsTakenAsItStands)
{
    QTemporaryDir work;
    Host host;
    QString const chosen = work.filePath(QStringLiteral("chosen.txt"));
    HostRun run = host({QStringLiteral("option"), QStringLiteral("text_export_columns"), QStringLiteral("12,7"),
                        QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample(), QStringLiteral("export"),
                        QStringLiteral("Text File"), chosen});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(QByteArray("SLEEVE\t4\t\nBACK\t4\t\nFRONT\t4\t\n"), contents(chosen));

    // The separator set through the panel in one run is the next run's.
    run = host({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("Text File"),
                QStringLiteral("radioFiledOther=true"), QStringLiteral("editFiledOther=;")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    run = host({QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample(), QStringLiteral("export"),
                QStringLiteral("Text File"), chosen});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(QByteArray("SLEEVE;4;\nBACK;4;\nFRONT;4;\n"), contents(chosen));
}

// Saved columns of which none is in the table leave the dialog without a column: OK cannot
// be pressed, the export is cancelled with one line and no file.
TEST(TextExportHost, ADialogWhoseOkIsDisabledCancelsTheExport)
{
    QTemporaryDir work;
    Host host;
    QString const target = work.filePath(QStringLiteral("none.txt"));
    HostRun run = host({QStringLiteral("option"), QStringLiteral("text_export_columns"), QStringLiteral("99"),
                        QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample(), QStringLiteral("export"),
                        QStringLiteral("Text File"), target});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral(
        "qorhost: the export as Text File was cancelled: dialog \"Export Format\": OK is disabled; fields: ")))
        << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}
