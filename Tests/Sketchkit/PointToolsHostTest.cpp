// The point, intersection and orient tools as a user runs them: through the host.
#include <TestSupport/HostRunner.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// Returns the path even when the file could not be opened. The file is closed, and with that
// flushed, on leaving the function, so the text is complete before a caller starts the host. The
// directory has to outlive the run, because QTemporaryDir deletes its content when it is
// destroyed.
QString writeScript(QTemporaryDir const& dir, QString const& name, QByteArray const& text)
{
    QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// A 10 cm square drawn and selected by a click on its bottom edge, then the tool's script.
QStringList onSelectedSquare(QTemporaryDir const& dir, QString const& tool, QByteArray const& script)
{
    // The last script is named after the tool, so a call with "rect" or "select" as the tool would
    // overwrite one of the first two scripts before the host reads it.
    return QStringList{ QStringLiteral("tool"), QStringLiteral("rect"),
                        writeScript(dir, QStringLiteral("rect.txt"), "press 0 0\nmove 10 10\nrelease 10 10\n"),
                        QStringLiteral("tool"), QStringLiteral("select"),
                        writeScript(dir, QStringLiteral("select.txt"), "press 5 0\nrelease 5 0\n"),
                        QStringLiteral("tool"), tool, writeScript(dir, tool + QStringLiteral(".txt"), script) };
}

} // namespace

TEST(PointToolsHost, LineAcrossTheSquareAddsItsCrossingsAndUndoRemovesThem)
{
    QTemporaryDir dir;
    // The line runs at y = 4 from x = -2 to x = 12, beyond the square on both sides, so it crosses
    // the sides x = 10 and x = 0.
    QStringList verbs = onSelectedSquare(dir, QStringLiteral("ipoint"),
                                         "press -2 4\nmove 12 4\nrelease 12 4\npress 12 4\nrelease 12 4\n");
    Testing::HostRun run = Testing::runHost(verbs + QStringList{ QStringLiteral("dump"), QStringLiteral("undo"),
                                                                 QStringLiteral("dump") },
                                            dir.path());
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // Searching from index 1 passes over a heading at index 0 and finds the one of the second
    // dump, made after the undo.
    int undone = run.out.indexOf(QStringLiteral("Document"), 1);
    // Must stop the test when there is no second dump: left() with -1 would return the whole
    // output.
    ASSERT_GT(undone, 0);
    QString before = run.out.left(undone);
    EXPECT_TRUE(before.contains(QStringLiteral("#5 (10.0000, 4.0000)"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("#6 (0.0000, 4.0000)")));
    // Each crossing has to sit between the corners of the side it cuts: #5 between #2 and #3, #6
    // between #4 and #1.
    EXPECT_TRUE(before.contains(QStringLiteral("ring #1 #2 #5 #3 #4 #6")));
    // The line break belongs to the check, since without it a ring that goes on after #4 would
    // match as well.
    EXPECT_TRUE(run.out.mid(undone).contains(QStringLiteral("ring #1 #2 #3 #4\n")));
}

TEST(PointToolsHost, OrientLaysTheClickedDiagonalHorizontal)
{
    QTemporaryDir dir;
    QStringList verbs = onSelectedSquare(dir, QStringLiteral("orientx"),
                                         "press 0 0\nrelease 0 0\npress 10 10\nrelease 10 10\n");
    Testing::HostRun run = Testing::runHost(verbs << QStringLiteral("dump"), dir.path());
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The diagonal from (0, 0) to (10, 10) is 10 * sqrt(2) = 14.1421 long, so once it is turned
    // about the first point its far corner lies at that x with y = 0.
    EXPECT_TRUE(run.out.contains(QStringLiteral("#3 (14.1421, 0.0000)"))) << run.out.toStdString();
}

TEST(PointToolsHost, PointOnEmptySpaceMakesAPieceHoldingIt)
{
    QTemporaryDir dir;
    QString script = writeScript(dir, QStringLiteral("point.txt"), "press 3 3\nmove 4 3\nrelease 4 3\n");
    Testing::HostRun run = Testing::runHost(
        QStringList{ QStringLiteral("tool"), QStringLiteral("point"), script, QStringLiteral("dump") }, dir.path());
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Pieces: 1")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Internal points: 1 #1"))) << run.out.toStdString();
}
