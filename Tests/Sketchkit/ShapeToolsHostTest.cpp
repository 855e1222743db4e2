// The shape, parallel lines and segment angle tools through the host, each undone.
#include <TestSupport/HostRunner.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem::Testing;

namespace {
// A 10 cm square from (0, 0).
const char* const kSquare = "press 0 0\nmove 5 5\nmove 10 10\nrelease 10 10\n";

// Cuts the host's output at each document header and drops the empty part before the first one, so
// entry 0 is the first dump asked for. Text printed ahead of the first header would count as an
// entry of its own, which is why the tests check the number of dumps before they index.
QStringList dumpsOf(QString const& out)
{
    QStringList dumps = out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    return dumps;
}
} // namespace

// The square's bottom edge runs from #1 (0, 0) to #2 (10, 0). Four parts need three new points, at
// x = 2.5, 5 and 7.5, which take the next free numbers #5 to #7 and stand between #1 and #2 in the
// ring.
TEST(ShapeToolsHost, DivideAddsThreePointsToTheEdgeAndUndoRemovesThem)
{
    // The directory is deleted with this object, so it has to live until the host has read the
    // scripts.
    QTemporaryDir dir;
    QString square = writeFile(dir, QStringLiteral("r.txt"), kSquare);
    // The answer stands before the press, as it must be waiting when the click opens the dialog.
    QString divide = writeFile(dir, QStringLiteral("d.txt"), "dialog accept editDivision=4\npress 5 0\nrelease 5 0\n");
    // The arguments are worked through in order, each tool followed by its script. A dump on
    // either side of the undo gives the edited and the restored state from one run.
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("rect"), square, QStringLiteral("tool"),
                        QStringLiteral("divide"), divide, QStringLiteral("dump"), QStringLiteral("undo"),
                        QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = dumpsOf(run.out);
    ASSERT_EQ(2, dumps.size()) << run.out.toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("ring #1 #5 #6 #7 #2 #3 #4"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("#6 (5.0000, 0.0000)"))) << dumps[0].toStdString();
    // The line break in the pattern pins the end of the ring, so a point left over after #4 would
    // fail the check.
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("ring #1 #2 #3 #4\n"))) << dumps[1].toStdString();
}

TEST(ShapeToolsHost, TheLoggedEditsAreShownAndUndone)
{
    QTemporaryDir dir;
    QString square = writeFile(dir, QStringLiteral("r.txt"), kSquare);
    QString click = writeFile(dir, QStringLiteral("c.txt"), "press 5 0\nrelease 5 0\n");
    // Both tools get the same click in the middle of the bottom edge, so their entries name the
    // same edge. The single undo takes back the split alone and leaves the attach entry.
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("rect"), square, QStringLiteral("tool"),
                        QStringLiteral("attach"), click, QStringLiteral("tool"), QStringLiteral("split"), click,
                        QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = dumpsOf(run.out);
    ASSERT_EQ(2, dumps.size()) << run.out.toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("Edit log: 2\n    \"attach segments at edge #1-#2\"\n"
                                                 "    \"split shape at edge #1-#2\"")))
        << dumps[0].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("Edit log: 1\n    \"attach segments at edge #1-#2\"\n")))
        << dumps[1].toStdString();
}

TEST(ShapeToolsHost, AMeasureCopiedFromOneEdgeLengthensAnother)
{
    QTemporaryDir dir;
    QString square = writeFile(dir, QStringLiteral("r.txt"), kSquare);
    // A second square, 4 cm wide, from (20, 0).
    QString small = writeFile(dir, QStringLiteral("s.txt"), "press 20 0\nmove 22 2\nmove 24 4\nrelease 24 4\n");
    // The first click, on the 10 cm bottom edge of the first square, gives the measure. The second
    // lands on the 4 cm bottom edge of the other square, from (20, 0) to (24, 0), and applies it.
    QString copy = writeFile(dir, QStringLiteral("c.txt"),
                             "dialog accept checkShape=off\npress 5 0\nrelease 5 0\npress 22 0\nrelease 22 0\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("rect"), square, QStringLiteral("tool"),
                        QStringLiteral("rect"), small, QStringLiteral("dump"), QStringLiteral("tool"),
                        QStringLiteral("scopy"), copy, QStringLiteral("dump"), QStringLiteral("undo"),
                        QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = dumpsOf(run.out);
    ASSERT_EQ(3, dumps.size()) << run.out.toStdString();
    // The second square's bottom edge from #1 becomes 10 cm long: #2 moves 10 cm right of #1.
    QString drawn = dumps[0].mid(dumps[0].indexOf(QStringLiteral("Piece 2")));
    QString pasted = dumps[1].mid(dumps[1].indexOf(QStringLiteral("Piece 2")));
    QString undone = dumps[2].mid(dumps[2].indexOf(QStringLiteral("Piece 2")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("#1 (20.0000, 0.0000)"))) << drawn.toStdString();
    EXPECT_TRUE(pasted.contains(QStringLiteral("#2 (30.0000, 0.0000)"))) << pasted.toStdString();
    // Point numbers start again in each piece, so the comparison is limited to the text from the
    // second piece on. Comparing all of it also catches a change to any other point listed there.
    EXPECT_EQ(drawn.toStdString(), undone.toStdString());
}

TEST(ShapeToolsHost, AParallelOfTheSelectedLineIsDraggedAndUndone)
{
    QTemporaryDir dir;
    QString line = writeFile(dir, QStringLiteral("l.txt"), "press 2 2\nmove 5 2\nmove 8 2\nrelease 8 2\n");
    QString select = writeFile(dir, QStringLiteral("s.txt"), "press 5 2\nrelease 5 2\n");
    // The first click is on the line at y = 2, the last at y = 4.1. The copy therefore lies 2.1 cm
    // above it with the same x range, and its ends follow #1 and #2 as #3 and #4.
    QString parallel = writeFile(dir, QStringLiteral("p.txt"),
                                 "press 5 2\nrelease 5 2\nmove 5 3\nmove 5 4.1\npress 5 4.1\nrelease 5 4.1\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("line"), line, QStringLiteral("tool"),
                        QStringLiteral("select"), select, QStringLiteral("tool"), QStringLiteral("pline"), parallel,
                        QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = dumpsOf(run.out);
    ASSERT_EQ(2, dumps.size()) << run.out.toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("#3 (2.0000, 4.1000)"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("#4 (8.0000, 4.1000)"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("Lines: 2\n"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("Lines: 1\n"))) << dumps[1].toStdString();
}

// Length and opening are both 0.3 cm, so the old end, the new end and the centre form an
// equilateral triangle, hence 60 degrees: 2 * 0.3 * sin 30 = 0.3.
TEST(ShapeToolsHost, AShortSegmentOpensBySixtyDegreesWithAnOpeningOfItsLength)
{
    QTemporaryDir dir;
    // At this scale the 0.3 cm segment spans 30 pixels, enough to click its middle apart from its
    // ends.
    const char* const close = "view scale 100\nview centre 2 2\n";
    // The QByteArray makes the joining possible, since two character pointers can't be added.
    QString line = writeFile(dir, QStringLiteral("l.txt"),
                             QByteArray(close) + "press 2 2\nmove 2.15 2\nmove 2.3 2\nrelease 2.3 2\n");
    QString angle = writeFile(dir, QStringLiteral("a.txt"),
                              QByteArray(close) + "dialog accept editOpening=0.3\npress 2.15 2.003\nrelease 2.15 2.003\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("line"), line, QStringLiteral("tool"),
                        QStringLiteral("sangle"), angle, QStringLiteral("dump"), QStringLiteral("undo"),
                        QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = dumpsOf(run.out);
    ASSERT_EQ(2, dumps.size()) << run.out.toStdString();
    // 0.3 cm turned by 60 degrees about (2, 2): (2 + 0.15, 2 + 0.3 sin 60).
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("#2 (2.1500, 2.2598)"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("#2 (2.3000, 2.0000)"))) << dumps[1].toStdString();
}
