// Pleats on the imported sample through the host: dump, summary, undo and redo, the DXF-AAMA
// drawing read by ezdxf, express mode, and a saved pleat default that outlives the host run.
#include "HostSampleTesting.h"

using namespace QorSystem;

namespace {
using Testing::HostRun;

// The sleeve's right edge runs along x = 30.4762 from y 79.60 to 99.92: outer ends at 84 and
// 94, 5.4762 deep.
const char* const kPleat = "press 30.4762 84\n"
                           "press 30.4762 94\n"
                           "dialog accept buttonPunch01=on buttonPunch04=on buttonPunch08=on buttonPunch12=on\n"
                           "press 25 89\n";

class HostPleatTest : public Testing::HostSampleTest
{
};

TEST_F(HostPleatTest, APleatShowsItsNotchesAndPunchHolesInTheDrawing)
{
    QString const pleat = script("pleat.txt", kPleat);
    HostRun plain = host({QStringLiteral("summary")});
    QString const base = work.filePath(QStringLiteral("pleat"));
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("pleat"), pleat, QStringLiteral("summary"),
                        QStringLiteral("dump"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"),
                        base + QStringLiteral(".dxf")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QJsonObject before = sleeve(plain.out.trimmed());
    QJsonObject after = sleeve(run.out.section(QLatin1Char('\n'), 0, 0));
    EXPECT_EQ(before.value(QStringLiteral("points")).toInt() + 4, after.value(QStringLiteral("points")).toInt());
    // 01 and 12 (not clockwise: 0x4 and 0x100) notch the outer ends, 08 fold B; 04 (0x40)
    // punches at the depth below fold A.
    EXPECT_EQ(before.value(QStringLiteral("notches")).toInt() + 3, after.value(QStringLiteral("notches")).toInt());
    EXPECT_EQ(before.value(QStringLiteral("drillHoles")).toInt() + 1, after.value(QStringLiteral("drillHoles")).toInt());
    EXPECT_EQ(1, after.value(QStringLiteral("pleats")).toInt());
    QString const dump = run.out.section(QLatin1Char('\n'), 1);
    EXPECT_TRUE(dump.contains(QStringLiteral("feature 1 pleat type 0 width A 2.0000"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("bits 0x2144 locked no"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("(25.0000, 85.5000) type 0 code 5"))) << dump.toStdString();

    checkDrawing(dump, base);
}

TEST_F(HostPleatTest, ExpressAndClickedPleatsUndoAndRedo)
{
    QString const clicked = script("pleat.txt", kPleat);
    // The sleeve's left edge, x = 0 from y 79.60 to 99.92, in express mode.
    QString const express = script("express.txt", "key alt down\ndialog accept\npress 0 89.76\n");
    HostRun plain = host({QStringLiteral("dump")});
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("pleat"), clicked, QStringLiteral("tool"),
                        QStringLiteral("pleat"), express, QStringLiteral("dump"), QStringLiteral("undo"),
                        QStringLiteral("undo"), QStringLiteral("dump"), QStringLiteral("redo"), QStringLiteral("redo"),
                        QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(3, dumps.size());
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("feature 1 pleat type 0 width A 2.0000"))) << dumps[0].toStdString();
    // An eighth of the 20.32 cm edge, as the dialog shows it.
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("feature 2 pleat type 0 width A 2.5400 punch distance A 1.0000 width B 2.5400")))
        << dumps[0].toStdString();
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
              dumps[1].toStdString());
    EXPECT_EQ(dumps[0].toStdString(), dumps[2].toStdString());
}

TEST_F(HostPleatTest, ASavedDefaultOpensTheNextRunsDialog)
{
    QString const saving = script("save.txt", "press 30.4762 84\npress 30.4762 94\n"
                                              "dialog accept editPunchDistB=1.75 checkBoxPleat=on checkSetDefault=on\n"
                                              "press 25 89\n");
    ASSERT_EQ(0, host({QStringLiteral("tool"), QStringLiteral("pleat"), saving}).exitCode);
    QString const using_ = script("use.txt", "press 30.4762 84\npress 30.4762 94\ndialog accept\npress 25 89\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("pleat"), using_, QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("pleat type 1 width A 2.0000 punch distance A 1.0000 width B 2.0000 "
                                                "punch distance B 1.7500")))
        << run.out.toStdString();
}

} // namespace
