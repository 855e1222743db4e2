/*
 * Runs qorhost as a child process and checks its output, exit code and the files it leaves. Script
 * tests go through drawAndDump, which adds a dump after the tool, and dumpedPoints turns that text
 * back into coordinates to compare. Panel tests start the host several times over one options
 * folder, so what one run stores is there for the next. The FaultyPlugins tests use a folder that
 * also holds failing plug-ins, and a panel verb must choose the fault before the export or import
 * on the same command line.
 */
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QorImpExp/DXFOptions.h>

#include <QDir>
#include <QFileInfo>
#include <QPointF>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The base positions of a dump's points, in dump order.
QList<QPointF> dumpedPoints(QString const& dump)
{
    QList<QPointF> points;
    // Matches lines such as "    #2 (3.7000, 0.0000)", with exactly four leading spaces. The
    // multiline option lets ^ match at the start of each line; without it only the first line of
    // the dump could match.
    QRegularExpression point(QStringLiteral("^    #\\d+ \\((-?[\\d.]+), (-?[\\d.]+)\\)"), QRegularExpression::MultilineOption);
    for (QRegularExpressionMatchIterator it = point.globalMatch(dump); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        points << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return points;
}

// Runs one tool on a script, then dumps the document from the same process. Whatever the script
// itself prints therefore stands before the dump in the output.
HostRun drawAndDump(QString const& tool, char const* script)
{
    // Must outlive the run, since the host reads the script from here. host() waits for the
    // process, and the folder goes only after the result is made.
    QTemporaryDir dir;
    return host({QStringLiteral("tool"), tool, writeFile(dir, QStringLiteral("script.txt"), script), QStringLiteral("dump")});
}

// The two scripts differ only in a move to (300, 200) before the button goes down. The whole dumps
// are compared, so that far point may change neither the drawn positions nor anything else
// printed.
TEST(HostScripts, WhatAScriptDrawsDoesNotDependOnHowFarItsPointsSpread)
{
    HostRun near = drawAndDump(QStringLiteral("line"), "press 0 0\nmove 2 0\nmove 3.7 0\nrelease 3.7 0\n");
    HostRun far = drawAndDump(QStringLiteral("line"), "move 300 200\npress 0 0\nmove 2 0\nmove 3.7 0\nrelease 3.7 0\n");
    ASSERT_EQ(0, near.exitCode) << near.err.toStdString();
    ASSERT_EQ(0, far.exitCode) << far.err.toStdString();
    EXPECT_EQ(near.out.toStdString(), far.out.toStdString());
    EXPECT_TRUE(near.out.contains(QStringLiteral("line 1 kind 0 #1-#2 straight"))) << near.out.toStdString();
    // At 40 pixels per centimetre 3.7 cm is 148 whole pixels, so no rounding shows in the expected
    // end point.
    EXPECT_EQ((QList<QPointF>{QPointF(0.0, 0.0), QPointF(3.7, 0.0)}), dumpedPoints(near.out));
}

TEST(HostScripts, DragsAreDrawnAtFortyPixelsPerCentimetre)
{
    struct Case
    {
        char const* name;
        char const* script;
        QList<QPointF> expected; // empty: nothing drawn
    };
    // At 40 pixels per centimetre 0.05 cm is 2 pixels, which counts as a click, while 0.5 cm is 20
    // pixels and draws a line. With a grid of 0.5 the press at (0.2, 0.1) goes to (0, 0), and the
    // release at (2.2, 0.1) goes to (2, 0), since 2.2 / 0.5 = 4.4 rounds to 4 steps.
    Case const cases[] = {
        {"a drag of two pixels is a click", "press 0 0\nmove 0.05 0\nrelease 0.05 0\n", {}},
        {"a 0.5 cm drag", "press 0 0\nmove 0.25 0\nmove 0.5 0\nrelease 0.5 0\n", {QPointF(0, 0), QPointF(0.5, 0)}},
        {"off the origin after view centre", "view centre 100 50\npress 100 50\nmove 101 50\nmove 102 50\nrelease 102 50\n",
         {QPointF(100, 50), QPointF(102, 50)}},
        {"grid snapping", "grid 0.5\npress 0.2 0.1\nmove 1 0\nmove 2.2 0.1\nrelease 2.2 0.1\ngrid off\n", {QPointF(0, 0), QPointF(2, 0)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = drawAndDump(QStringLiteral("line"), c.script);
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        QList<QPointF> points = dumpedPoints(run.out);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // number of dumped points.
        ASSERT_EQ(c.expected.size(), points.size()) << run.out.toStdString();
        for (int i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(c.expected[i].x(), points[i].x(), 1e-4);
            EXPECT_NEAR(c.expected[i].y(), points[i].y(), 1e-4);
        }
    }
}

TEST(HostScripts, PositionsRoundToUnderAFortiethOfACentimetre)
{
    HostRun run = drawAndDump(QStringLiteral("line"), "press 0.33 0.71\nmove 2 1\nmove 4.01 1.37\nrelease 4.01 1.37\n");
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QList<QPointF> points = dumpedPoints(run.out);
    ASSERT_EQ(2, points.size()) << run.out.toStdString();
    EXPECT_LT(std::hypot(points[0].x() - 0.33, points[0].y() - 0.71), 0.025);
    EXPECT_LT(std::hypot(points[1].x() - 4.01, points[1].y() - 1.37), 0.025);
    // The view shows 2.5 cm by 2 cm at 400 px/cm: centred on the drawing.
    run = drawAndDump(QStringLiteral("line"),
                      "view scale 400\nview centre 2 1\npress 1.33 0.71\nmove 2 1\nmove 3.01 1.37\nrelease 3.01 1.37\n");
    points = dumpedPoints(run.out);
    ASSERT_EQ(2, points.size()) << run.out.toStdString();
    // One pixel is now 1 / 400 = 0.0025 cm. The result at the normal scale, about 0.011 cm off,
    // would fail this bound, so the check shows that the script's view scale took effect.
    EXPECT_LT(std::hypot(points[0].x() - 1.33, points[0].y() - 0.71), 0.0025) << "ten times finer at 400 px/cm";
    EXPECT_LT(std::hypot(points[1].x() - 3.01, points[1].y() - 1.37), 0.0025);
}

// Each press and release at one place is a click. The first two scripts put their last click 4 and
// 2 pixels from the first one, inside the snap zone, and must leave no piece. The third ends 24
// pixels away and must still draw.
TEST(HostScripts, ALineNeverEndsOnItsOwnStart)
{
    // Both ends within the snap zone (5 pixels, 0.125 cm) of each other: no line from a
    // point to itself, no closed loop from three clicks.
    HostRun segment = drawAndDump(QStringLiteral("line"), "press 0 0\nrelease 0 0\nmove 0.1 0\npress 0.1 0\nrelease 0.1 0\n");
    ASSERT_EQ(0, segment.exitCode) << segment.err.toStdString();
    EXPECT_TRUE(segment.out.contains(QStringLiteral("Pieces: 0"))) << segment.out.toStdString();
    HostRun curve = drawAndDump(QStringLiteral("curve"),
                                "press 0 0\nrelease 0 0\npress 0.6 0.6\nrelease 0.6 0.6\npress 0.05 0\nrelease 0.05 0\n");
    ASSERT_EQ(0, curve.exitCode) << curve.err.toStdString();
    EXPECT_TRUE(curve.out.contains(QStringLiteral("Pieces: 0"))) << curve.out.toStdString();
    HostRun small = drawAndDump(QStringLiteral("curve"),
                                "press 0 0\nrelease 0 0\npress 0.3 0.3\nrelease 0.3 0.3\npress 0.6 0\nrelease 0.6 0\n");
    ASSERT_EQ(0, small.exitCode) << small.err.toStdString();
    // The lookahead refuses a second number equal to the first, as in #1-#1, while the word
    // boundary still lets #1-#12 pass. The line break straight after the number also rules out the
    // word "straight" that a segment carries.
    EXPECT_TRUE(small.out.contains(QRegularExpression(QStringLiteral("line 1 kind 0 #(\\d+)-#(?!\\1\\b)\\d+\\n"))))
        << small.out.toStdString();
}

TEST(HostScripts, DialogFailuresNameTheDialogAndListItsFields)
{
    struct Case
    {
        char const* name;
        char const* script;
        char const* message;
    };
    Case const cases[] = {
        {"unknown field", "dialog accept editNope=1\nkey Alt down\npress 1 1\n",
         "script line 3: dialog \"Draw Segment\": no field \"editNope\"; fields: "},
        {"no answer queued", "key Alt down\npress 1 1\n",
         "script line 2: dialog \"Draw Segment\" opened with no answer queued; fields: "},
        {"unclosed quote", "dialog accept editLength=\"2\n", "script line 1: cannot read"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = drawAndDump(QStringLiteral("line"), c.script);
        EXPECT_EQ(1, run.exitCode);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("qorhost: ") + QString::fromUtf8(c.message))) << run.err.toStdString();
        // A single line break means the message and its whole field list stay on one line, and
        // nothing else is written to standard error.
        EXPECT_EQ(1, run.err.count(QLatin1Char('\n'))) << "one line";
    }
    HostRun listed = drawAndDump(QStringLiteral("line"), "key Alt down\npress 1 1\n");
    // The pattern accepts any value between the quotes, so the test holds whatever length the
    // dialog starts with.
    EXPECT_TRUE(listed.err.contains(QRegularExpression(QStringLiteral("editLength=\"[^\"]*\""))))
        << listed.err.toStdString();
}

// A refused answer or a gesture without result leaves the exit code at 0 and shows only as notes,
// so a caller that looks at the exit code alone would miss them. Each case lists its notes in
// order, and an empty list means that none may appear.
TEST(HostScripts, RefusedAnswersAndGesturesWithoutACommandAreNotedButDoNotFail)
{
    struct Case
    {
        char const* name;
        char const* tool;
        char const* script;
        QStringList notes; // the lines on standard error, each after "qorhost: note: tool "ID": "
    };
    QString const refused = QStringLiteral("script line 2: dialog \"Draw Ruffle\" refused the answer; fields: ");
    QString const nothing = QStringLiteral("the script made no command");
    // The note about no command needs a gesture that led to nothing. The undone segment gets none,
    // since a command was made before the undo, and the last case gets none, since it only moves
    // the pointer and never presses.
    Case const cases[] = {
        {"length 0 refused", "Ruffle", "dialog accept editLength=0 editHeight=2 editGap=0\npress 1 1\nrelease 1 1\n",
         {refused, nothing}},
        {"negative gap refused", "Ruffle", "dialog accept editLength=30 editHeight=2 editGap=-0.1\npress 1 1\n",
         {refused, nothing}},
        {"accepted ruffle", "Ruffle", "dialog accept editLength=30 editHeight=2 editGap=0\npress 1 1\n", {}},
        {"two-pixel drag is a click", "line", "press 0 0\nmove 0.05 0\nrelease 0.05 0\n", {nothing}},
        {"segment drawn", "line", "press 0 0\nmove 2 0\nrelease 2 0\n", {}},
        {"segment drawn and undone", "line", "press 0 0\nmove 2 0\nrelease 2 0\nundo\n", {}},
        {"no gesture", "line", "view scale 20\nmove 1 1\n", {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = drawAndDump(QString::fromLatin1(c.tool), c.script);
        EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
        // The dialog's own warning of a refused value comes first; the notes are the host's.
        QStringList lines = run.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^qorhost: ")));
        // Comparing the counts first catches an extra note as well as a missing one, and keeps the
        // loop from indexing past the expected notes.
        ASSERT_EQ(c.notes.size(), lines.size()) << run.err.toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("qorhost: note: tool \"%1\": %2")
                                                .arg(QString::fromLatin1(c.tool), c.notes[i])))
                << lines[i].toStdString();
    }
}

TEST(HostScripts, WaitAndWindowsLines)
{
    HostRun run = drawAndDump(QStringLiteral("line"), "wait 0.02\nwindows\npress 0 0\nwait 0.01\nmove 1 0\nrelease 1 0\n");
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The windows line prints while the script runs, so its text comes ahead of the dump. No
    // window is open at that moment, hence the count of 0.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Windows: 0\n"))) << run.out.toStdString();
    for (char const* bad : {"wait -1\n", "wait soon\n", "view scale 0\n", "grid -2\n", "windows now\n"}) {
        SCOPED_TRACE(bad);
        HostRun refused = drawAndDump(QStringLiteral("line"), bad);
        EXPECT_EQ(1, refused.exitCode);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("script line 1: cannot read"))) << refused.err.toStdString();
    }
}

// Help goes to standard output with exit code 0 in all three forms, even though host() puts the
// --plugins option in front. An unknown verb prints the usage to standard error and gives 2, apart
// from the 1 of a failed script.
TEST(Host, HelpPrintsEveryVerbAndScriptLine)
{
    for (char const* form : {"--help", "-h", "help"}) {
        SCOPED_TRACE(form);
        HostRun run = host({QString::fromLatin1(form)});
        EXPECT_EQ(0, run.exitCode);
        // The texts are searched for literally, so changing the wording of the help means changing
        // this list too.
        for (char const* verb : {"tools", "tool ID SCRIPT", "import FORMAT FILE", "export FORMAT FILE", "option KEY VALUE",
                                 "panel import|export FORMAT FIELD=VALUE", "undo", "redo", "summary", "dump", "gui",
                                 "view scale PX_PER_CM", "view centre X Y", "wait SECONDS", "windows", "grid STEP",
                                 "dialog accept FIELD=VALUE", "TABLE[ROW,COLUMN]=VALUE", "TABLE.select", "TABLE.double"})
            EXPECT_TRUE(run.out.contains(QLatin1String(verb))) << verb;
    }
    HostRun unknown = host({QStringLiteral("frobnicate")});
    EXPECT_EQ(2, unknown.exitCode);
    EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("qorhost: unknown verb \"frobnicate\"\nusage: qorhost")))
        << unknown.err.toStdString();
}

// Three runs share the folder of hostConfigDir(): the first stores one setting on and one off, the
// second shows them in its field list, and the third swaps both. Because each flag is seen in both
// states, a default value alone cannot make the test pass.
TEST(HostPanels, TheDXFExportPanelStoresItsRecordForTheNextRun)
{
    // host() sets XDG_CONFIG_HOME to this folder for the child process, and the test opens the
    // same settings file by its path.
    QString const ini = QDir(hostConfigDir()).filePath(QStringLiteral("QorSystem/qorhost.conf"));
    // Opens the settings anew on each call, since another process writes them between calls. The
    // type has to be registered before QSettings can turn the stored value back into DXFOptions.
    auto storedFlags = [&ini]() {
        DXFOptions::registerMetaType();
        return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("aama_export_options")).value<DXFOptions>();
    };
    HostRun on = host({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"), QStringLiteral("checkSewing=on"),
                       QStringLiteral("checkGrading=off")});
    ASSERT_EQ(0, on.exitCode) << on.err.toStdString();
    EXPECT_TRUE(storedFlags().has(DXFOptions::SewingLines));
    EXPECT_FALSE(storedFlags().has(DXFOptions::Grading));
    // The next run's panel comes up with the stored record; a wrong field lists it.
    HostRun listed = host({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"), QStringLiteral("checkNope=on")});
    EXPECT_EQ(1, listed.exitCode);
    EXPECT_TRUE(listed.err.startsWith(QStringLiteral("qorhost: the export panel of DXF-AAMA: no field \"checkNope\"; fields: ")))
        << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains(QStringLiteral("checkSewing=on"))) << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains(QStringLiteral("checkGrading=off"))) << listed.err.toStdString();
    HostRun off = host({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"), QStringLiteral("checkSewing=off"),
                        QStringLiteral("checkGrading=on")});
    ASSERT_EQ(0, off.exitCode) << off.err.toStdString();
    EXPECT_FALSE(storedFlags().has(DXFOptions::SewingLines));
    EXPECT_TRUE(storedFlags().has(DXFOptions::Grading));
}

TEST(HostPanels, UnknownFormatsAndValuesFailWithOneLine)
{
    struct Case
    {
        QStringList arguments;
        char const* message;
    };
    // The four cases stop at different points: the format's name, a choice that is not in its
    // list, a check box given neither on nor off, and a direction other than import or export.
    Case const cases[] = {
        {{QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("Nope"), QStringLiteral("a=1")},
         "qorhost: unknown export format \"Nope\"; formats: "},
        {{QStringLiteral("panel"), QStringLiteral("import"), QStringLiteral("DXF-AAMA"), QStringLiteral("selectUnit=Furlong")},
         "qorhost: the import panel of DXF-AAMA: no choice \"Furlong\" in selectUnit [Inch|Centimeter|Millimeter|1/32 Inch]"},
        {{QStringLiteral("panel"), QStringLiteral("import"), QStringLiteral("DXF-AAMA"), QStringLiteral("checkSewing=maybe")},
         "qorhost: the import panel of DXF-AAMA: checkSewing takes on or off"},
        {{QStringLiteral("panel"), QStringLiteral("sideways"), QStringLiteral("DXF-AAMA")}, "qorhost: usage: panel import|export"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        HostRun run = host(c.arguments);
        EXPECT_NE(0, run.exitCode);
        // Only the beginning is compared, because the list of formats that follows depends on the
        // plug-ins loaded.
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

// A plug-in folder with the built plug-ins and the two that fail on purpose.
class FaultyPlugins : public ::testing::Test
{
protected:
    // The host takes one plug-in folder, so both sets are linked into a single one. The fixture is
    // made anew for each test, and removing the folder deletes the links, not the libraries they
    // point to.
    void SetUp() override
    {
        for (QString const& folder : {pluginDir(), QStringLiteral(QOR_FAULTY_PLUGIN_DIR)})
            for (QFileInfo const& file : QDir(folder).entryInfoList({QStringLiteral("lib*.so")}, QDir::Files))
                QFile::link(file.absoluteFilePath(), plugins.filePath(file.fileName()));
    }
    // Tests that use the Fault formats must call this and not host() with its default folder,
    // which holds only the built plug-ins.
    HostRun run(QStringList const& arguments) { return host(arguments, plugins.path()); }

    QTemporaryDir plugins;
    QTemporaryDir work;
};

TEST_F(FaultyPlugins, AWriterThatThrowsLeavesNoFileAndSaysWhy)
{
    struct Case
    {
        char const* fault;
        char const* message;
    };
    Case const cases[] = {
        {"assertion", "Invalid Operation"},
        {"std", "the writer ran out of paper"},
        {"other", "an unknown error"},
    };
    // One target exists beforehand and one does not, so a failed export is checked both for
    // keeping old content and for creating nothing.
    QString const kept = writeFile(work, QStringLiteral("kept.fault"), "what was there\n");
    QString const fresh = work.filePath(QStringLiteral("fresh.fault"));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.fault);
        for (QString const& target : {kept, fresh}) {
            // The verbs run in order in one process: the panel sets the fault, the export meets
            // it, and the summary would print to standard output if the host carried on.
            HostRun failed = run({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("Fault-Export"),
                                  QStringLiteral("selectFault=") + QLatin1String(c.fault), QStringLiteral("export"),
                                  QStringLiteral("Fault-Export"), target, QStringLiteral("summary")});
            EXPECT_EQ(1, failed.exitCode);
            EXPECT_EQ(QStringLiteral("qorhost: export Fault-Export %1 failed: %2\n").arg(target, QLatin1String(c.message)),
                      failed.err);
            EXPECT_TRUE(failed.out.isEmpty()) << "the verbs after the failure do not run";
        }
        EXPECT_FALSE(QFileInfo::exists(fresh));
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("what was there\n"), file.readAll());
        // Hidden files are listed too, so a temporary file with a leading dot would also be found.
        // The single expected name shows as well that the fresh target was not made.
        EXPECT_EQ(QStringList{QStringLiteral("kept.fault")}, QDir(work.path()).entryList(QDir::Files | QDir::Hidden))
            << "no partial file beside";
    }
    // The same export with no fault must succeed, which ties the failures above to the chosen
    // fault and not to the plug-in folder or the arguments.
    HostRun written = run({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("Fault-Export"),
                           QStringLiteral("selectFault=none"), QStringLiteral("export"), QStringLiteral("Fault-Export"), fresh});
    ASSERT_EQ(0, written.exitCode) << written.err.toStdString();
    QFile file(fresh);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("first line\nlast line\n"), file.readAll());
}

// An export run has no script and so no queued answer. The dialog must then end the export at once
// with its name and fields in the message, where waiting for a user would hang the run.
TEST_F(FaultyPlugins, ADialogNobodyAnswersCancelsTheExportWithOneLine)
{
    QString const target = work.filePath(QStringLiteral("asked.fault"));
    HostRun asked = run({QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("Fault-Export"),
                         QStringLiteral("selectFault=dialog"), QStringLiteral("export"), QStringLiteral("Fault-Export"), target});
    EXPECT_EQ(1, asked.exitCode);
    EXPECT_EQ(QStringLiteral("qorhost: the export as Fault-Export was cancelled: dialog \"Fault Check\" opened with no "
                             "answer queued; fields: checkSure=off\n")
                  .toStdString(),
              asked.err.toStdString());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(FaultyPlugins, AnImportThatFailsSaysWhyOnOneLine)
{
    QString const file = writeFile(work, QStringLiteral("half.fault"), "half\n");
    struct Case
    {
        char const* fault;
        QString message;
    };
    // The three thrown faults name the file and the reason. A refusal by the document is a
    // different path with its own message, which names only the format.
    Case const cases[] = {
        {"assertion", QStringLiteral("qorhost: import Fault-Import %1 failed: Invalid Operation\n").arg(file)},
        {"std", QStringLiteral("qorhost: import Fault-Import %1 failed: the importer ran out of road\n").arg(file)},
        {"other", QStringLiteral("qorhost: import Fault-Import %1 failed: an unknown error\n").arg(file)},
        {"refuse", QStringLiteral("qorhost: the document cannot take an import as Fault-Import\n")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.fault);
        HostRun failed = run({QStringLiteral("panel"), QStringLiteral("import"), QStringLiteral("Fault-Import"),
                              QStringLiteral("selectFault=") + QLatin1String(c.fault), QStringLiteral("import"),
                              QStringLiteral("Fault-Import"), file});
        EXPECT_EQ(1, failed.exitCode);
        // The whole of standard error is compared, so a second line or a warning beside the
        // message would fail the case.
        EXPECT_EQ(c.message.toStdString(), failed.err.toStdString());
    }
}

} // namespace
