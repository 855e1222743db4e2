// Frame and chart files through the host program: a set exported as "Frame" reads back with
// no change, edited values come in as edited, and charts are set or created.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem::Testing;

namespace {

// Arguments shared by the host runs that need the drawn frames: import the sample pattern, then
// let the frame tool draw the sets of drawn_frames.txt. The list comes back by value, so a caller
// appends its own steps to a fresh copy. Two runs then differ only in what was appended, which is
// what makes their dumps comparable.
QStringList drawnShirt()
{
    return {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(),
            QStringLiteral("tool"), QStringLiteral("frame"),
            sourceDir() + QStringLiteral("/Tests/Writekit/data/drawn_frames.txt")};
}

// Reads the bytes as they are. Without the Text flag no line end is translated, which matters
// because the tests match and cut at bare '\r'. A file that cannot be opened gives an empty array,
// so a caller's check for content fails.
QByteArray readAll(QString const& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(FrameScriptImport, ExportedSetReadsBackAndEditedValuesComeIn)
{
    QTemporaryDir dir;
    QString const exported = dir.filePath(QStringLiteral("f.txt"));
    // Export and dump share one run, so the dump shows the same document the files were written
    // from.
    HostRun const before = host(drawnShirt() << QStringLiteral("export") << QStringLiteral("Frame") << exported
                                             << QStringLiteral("dump"));
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    // The export writes one file per set and puts the set's name before the extension: f.txt
    // becomes f-Body.txt.
    QString const body = dir.filePath(QStringLiteral("f-Body.txt"));

    // The frames are drawn again before the import, so the values land on frames that already hold
    // them and the dump must not move.
    HostRun const back = host(drawnShirt() << QStringLiteral("import") << QStringLiteral("Frame") << body
                                           << QStringLiteral("dump"));
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    EXPECT_EQ(back.out, before.out);
    // A message could come with exit code 0 and an equal dump, so the error output is checked on
    // its own.
    EXPECT_FALSE(back.err.contains(QStringLiteral("message:")));

    // Chest's first measure, written as 36.8254, edited by hand.
    QByteArray edited = readAll(body);
    // replace() does nothing when the text is absent; this stops the test from going on with an
    // unedited file. The tabs on both sides pin the whole field.
    ASSERT_TRUE(edited.contains("\tChest\t36.8254\t"));
    edited.replace("\tChest\t36.8254\t", "\tChest\t37.12345\t");
    HostRun const changed = host(drawnShirt() << QStringLiteral("import") << QStringLiteral("Frame")
                                              << writeFile(dir, QStringLiteral("edited.txt"), edited)
                                              << QStringLiteral("dump"));
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    // The dump rounds to four decimals, so 37.12345 shows as 37.1235, and the other three measures
    // stay. The first less the second, 37.12345 - 38.0952, gives the -0.9718 of the grading below.
    EXPECT_TRUE(changed.out.contains(QStringLiteral("measures 37.1235 38.0952 39.3651 40.6349")));
    // Chest runs from FRONT #7 across the horizontal CF line at y 12.6984 (its points not
    // graded): in size S #7 moves to y 12.6984 + 37.12345 and x 5.0794 + level 19.6825.
    EXPECT_TRUE(changed.out.contains(QStringLiteral("values (0.0000, 0.0000) grading (-0.6350, -0.9718) (0.0000, 0.0000)")));

    // The Yoke set's levels go below 0, as the frame tool measures them: its file reads back
    // with no change too.
    QByteArray const yokeFile = readAll(dir.filePath(QStringLiteral("f-Yoke.txt")));
    // A tab followed by a minus is a field below 0. Without one, the round trip would prove
    // nothing about negative levels.
    ASSERT_TRUE(yokeFile.contains("\t-"));
    // The baseline chooses the Yoke set too, so only the import can make the two dumps differ.
    HostRun const yokeBefore = host(drawnShirt() << QStringLiteral("frameset") << QStringLiteral("Yoke")
                                                 << QStringLiteral("dump"));
    HostRun const yoke = host(drawnShirt() << QStringLiteral("frameset") << QStringLiteral("Yoke")
                                           << QStringLiteral("import") << QStringLiteral("Frame")
                                           << dir.filePath(QStringLiteral("f-Yoke.txt")) << QStringLiteral("dump"));
    ASSERT_EQ(yoke.exitCode, 0) << yoke.err.toStdString();
    EXPECT_EQ(yokeBefore.out, yoke.out);

    // Values that are not numbers of their range, and a file cut inside a record, are refused
    // and change nothing; a file cut inside its last line is read with a warning.
    struct Case
    {
        // The rows edit copies, since replace() works in place. The Yoke row searches back from
        // size - 2 to skip the final '\r', which drops the whole last line; the last row drops
        // just that '\r'.
        QByteArray bytes;
        char const* message;
        int exitCode;
        // Set when the bytes come from the Yoke file, which has to be imported with that set
        // chosen.
        bool intoYoke = false;
    } const cases[] = {
        {QByteArray(edited).replace("\tChest\t37.12345\t", "\tChest\tnan\t"), "Cannot import, invalid file format.", 1},
        {QByteArray(edited).replace("\tChest\t37.12345\t", "\tChest\tinf\t"), "Cannot import, invalid file format.", 1},
        {QByteArray(edited).replace("\tChest\t37.12345\t", "\tChest\t400.5\t"), "Cannot import, invalid file format.", 1},
        {yokeFile.left(yokeFile.lastIndexOf('\r', yokeFile.size() - 2) + 1), "the file ends inside a record", 1, true},
        {edited.left(edited.size() - 1), "ends without the line end of its last line", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        QStringList const start = c.intoYoke ? drawnShirt() << QStringLiteral("frameset") << QStringLiteral("Yoke")
                                           : drawnShirt();
        HostRun const run = host(QStringList(start) << QStringLiteral("import") << QStringLiteral("Frame")
                                                    << writeFile(dir, QStringLiteral("case.txt"), c.bytes)
                                                    << QStringLiteral("dump"));
        EXPECT_EQ(c.exitCode, run.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        // The file that only draws a warning must still bring in the edited Chest measures.
        if (c.exitCode != 0)
            EXPECT_FALSE(run.out.contains(QStringLiteral("measures 37.1235")));
        else
            EXPECT_TRUE(run.out.contains(QStringLiteral("measures 37.1235 38.0952 39.3651 40.6349")));
    }
}

TEST(FrameScriptImport, SetsWhoseFileNamesComeOutAlikeGoToTwoFiles)
{
    QTemporaryDir dir;
    QByteArray script = readAll(sourceDir() + QStringLiteral("/Tests/Writekit/data/drawn_frames.txt"));
    // The slash is left out of the file name, so the sets "A/B" and "AB" both ask for f-AB.txt.
    script.replace("selectSet=Body", "selectSet=A/B").replace("selectSet=Yoke", "selectSet=AB");
    QString const tool = writeFile(dir, QStringLiteral("frames.txt"), script);
    QStringList const drawn = {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(),
                               QStringLiteral("tool"), QStringLiteral("frame"), tool};
    // No set is chosen, and one export writes both, which is where their names can clash.
    HostRun const run = host(QStringList(drawn) << QStringLiteral("export") << QStringLiteral("Frame")
                                                << dir.filePath(QStringLiteral("f.txt")));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QByteArray const first = readAll(dir.filePath(QStringLiteral("f-AB.txt")));
    // The later set gets the number. Chest in the first file only and Top in the second show that
    // neither overwrote the other.
    QByteArray const second = readAll(dir.filePath(QStringLiteral("f-AB-2.txt")));
    EXPECT_TRUE(first.contains("\tChest\t")) << first.toStdString();
    EXPECT_TRUE(second.contains("\tTop\t")) << second.toStdString();
    EXPECT_FALSE(second.contains("\tChest\t"));
}

TEST(FrameScriptImport, ChartsAreCreatedInTheChosenSet)
{
    QTemporaryDir dir;
    // "Hip" comes twice: the later line wins, and its single value 91 fills all four sizes in
    // place of 90 to 102.
    QString const charts = writeFile(dir, QStringLiteral("c.txt"),
                                     "Style File:\t\r\rNumber of Sizes:\t4\r\tSmall\tMedium\tLarge\tLarge\r"
                                     "Name\t1\t2\t3\t4\rHip\t90\t94\t98\t102\rHip\t91\r");
    HostRun const run = host(drawnShirt() << QStringLiteral("frameset") << QStringLiteral("Yoke")
                                          << QStringLiteral("import") << QStringLiteral("Measurement Charts") << charts
                                          << QStringLiteral("dump"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // indexOf() gives the first match, or -1 for none. A chart found past the Yoke heading
    // therefore exists and has no namesake in the set before it.
    int const yoke = run.out.indexOf(QStringLiteral("Set 2 \"Yoke\""));
    int const chart = run.out.indexOf(QStringLiteral("Chart \"Hip\""));
    EXPECT_GT(yoke, 0);
    EXPECT_GT(chart, yoke);
    EXPECT_TRUE(run.out.contains(QStringLiteral("measures 91.0000 91.0000 91.0000 91.0000")));

    // The set's charts exported (the "Hip" line) and read back: no change.
    QString const exported = dir.filePath(QStringLiteral("m.txt"));
    // Both runs below start with the chart already made, so the second import sets an existing
    // chart.
    QStringList const charted = drawnShirt() << QStringLiteral("frameset") << QStringLiteral("Yoke")
                                             << QStringLiteral("import") << QStringLiteral("Measurement Charts")
                                             << charts;
    HostRun const written = host(QStringList(charted) << QStringLiteral("export") << QStringLiteral("Measurement Charts")
                                                      << exported << QStringLiteral("dump"));
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    // The export writes a value for each size, not the short line that was read. The leading '\r'
    // ties the match to a line start.
    EXPECT_TRUE(readAll(exported).endsWith("\rHip\t91\t91\t91\t91\r"));
    HostRun const back = host(QStringList(charted) << QStringLiteral("import") << QStringLiteral("Measurement Charts")
                                                   << exported << QStringLiteral("dump"));
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    EXPECT_EQ(back.out, written.out);
}

} // namespace
