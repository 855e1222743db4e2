/*
 * Replays the rotate, symmetry and image tools on a 10 cm square and reads the moved points back
 * from the text dump. The tests start from an argument list that draws the square and go on adding
 * verbs, since the host carries them out in order on one document. Undo and redo are checked by
 * running the whole list again with the extra verbs at its end, not by continuing an earlier run.
 */
#include <TestSupport/HostRunner.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {
using Testing::host;
using Testing::HostRun;

// The caller names the file, so that several scripts can lie side by side in one directory for one
// run.
QString writeScript(QTemporaryDir const& dir, char const* name, char const* text)
{
    return Testing::writeFile(dir, QString::fromLatin1(name), text);
}

// A 10 cm square from the origin, its bottom edge selected.
QStringList squareWithSelection(QTemporaryDir const& dir)
{
    // The press at (5, 0) hits the middle of the bottom edge, away from the corners, so an edge is
    // picked and not a point. The list holds paths into `dir`, which must outlive the run.
    return {QStringLiteral("tool"), QStringLiteral("rect"), writeScript(dir, "r.txt", "press 0 0\nmove 10 10\nrelease 10 10\n"),
            QStringLiteral("tool"), QStringLiteral("select"), writeScript(dir, "s.txt", "press 5 0\nrelease 5 0\n")};
}
} // namespace

TEST(HostTransformTools, RotateTurnsTheSelectionAndUndoRestoresIt)
{
    QTemporaryDir dir;
    QStringList arguments = squareWithSelection(dir);
    // The first click sets the centre (0, 0); the drag from (10, 0) to (0, 10) is then a quarter
    // turn, taking (x, y) to (-y, x). So (10, 0) goes to (0, 10) and (10, 10) to (-10, 10). The
    // selected edge carries the whole square with it.
    arguments << QStringLiteral("tool") << QStringLiteral("rotate")
              << writeScript(dir, "rot.txt", "press 0 0\nrelease 0 0\npress 10 0\nmove 0 10\nrelease 0 10\n");
    HostRun turned = host(QStringList(arguments) << QStringLiteral("dump"));
    ASSERT_EQ(0, turned.exitCode) << turned.err.toStdString();
    EXPECT_TRUE(turned.out.contains(QStringLiteral("#2 (0.0000, 10.0000)"))) << turned.out.toStdString();
    EXPECT_TRUE(turned.out.contains(QStringLiteral("#3 (-10.0000, 10.0000)"))) << turned.out.toStdString();

    HostRun undone = host(QStringList(arguments) << QStringLiteral("undo") << QStringLiteral("dump"));
    ASSERT_EQ(0, undone.exitCode) << undone.err.toStdString();
    EXPECT_TRUE(undone.out.contains(QStringLiteral("#3 (10.0000, 10.0000)"))) << undone.out.toStdString();
}

TEST(HostTransformTools, SymmetryMirrorsAboutATypedAxis)
{
    QTemporaryDir dir;
    QStringList arguments = squareWithSelection(dir);
    // The dialog's answer stands before the press it serves. The axis is upright through x = -5,
    // so the corner at x = 10 lands at 2 * -5 - 10 = -20 and its y stays 10.
    arguments << QStringLiteral("tool") << QStringLiteral("symmetry")
              << writeScript(dir, "sym.txt", "key alt down\ndialog accept radioVertical=true\npress -5 0\nkey alt up\n")
              << QStringLiteral("dump");
    HostRun run = host(arguments);
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("#3 (-20.0000, 10.0000)"))) << run.out.toStdString();
}

TEST(HostTransformTools, ImageToolBuildsAnImagePiece)
{
    QTemporaryDir dir;
    QStringList arguments = squareWithSelection(dir);
    // The click on the edge chooses the square, and the right press at (30, 30) places its image:
    // two pieces, one of them in the image state.
    arguments << QStringLiteral("tool") << QStringLiteral("image")
              << writeScript(dir, "img.txt", "press 5 0\nrelease 5 0\npress 30 30 right\n") << QStringLiteral("dump");
    HostRun run = host(arguments);
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Pieces: 2"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("  State: image\n"))) << run.out.toStdString();
}

TEST(HostTransformTools, AnImageEditedAtOnceKeepsTheHistoryWhole)
{
    QTemporaryDir dir;
    // The image piece of a square, moved off the square with the pointer, then a point of
    // it dragged; undoing the move and the creation leaves no image, redoing brings one.
    QStringList arguments = {
        QStringLiteral("tool"), QStringLiteral("rect"), writeScript(dir, "r.txt", "press 0 0\nmove 10 10\nrelease 10 10\n"),
        QStringLiteral("tool"), QStringLiteral("image"), writeScript(dir, "img.txt", "press 5 0\nrelease 5 0\npress 30 30 right\n"),
        QStringLiteral("tool"), QStringLiteral("select"),
        writeScript(dir, "mv.txt", "view scale 20\nview centre 5 -10\npress 5 0\nmove 5 -10\nmove 5 -20\nrelease 5 -20\n"),
        QStringLiteral("tool"), QStringLiteral("image"),
        writeScript(dir, "drag.txt", "view centre 10 -20\npress 10 -20\nmove 11 -21\nmove 12 -22\nrelease 12 -22\n")};
    // Three edits follow the square (image made, moved, dragged), yet two undos are enough to be
    // rid of the image.
    HostRun undone = host(QStringList(arguments) << QStringLiteral("undo") << QStringLiteral("undo") << QStringLiteral("dump"));
    ASSERT_EQ(0, undone.exitCode) << undone.err.toStdString();
    EXPECT_TRUE(undone.out.contains(QStringLiteral("Pieces: 1\n"))) << undone.out.toStdString();
    // The text with its line end matches the end of a dumped state line, as in "State: image".
    EXPECT_FALSE(undone.out.contains(QStringLiteral(" image\n"))) << undone.out.toStdString();

    HostRun redone = host(QStringList(arguments) << QStringLiteral("undo") << QStringLiteral("undo")
                                                 << QStringLiteral("redo") << QStringLiteral("redo") << QStringLiteral("dump"));
    ASSERT_EQ(0, redone.exitCode) << redone.err.toStdString();
    EXPECT_TRUE(redone.out.contains(QStringLiteral("Pieces: 2\n"))) << redone.out.toStdString();
    // Exactly one: a redo that made the image twice would show here.
    EXPECT_EQ(1, redone.out.count(QStringLiteral(" image\n"))) << redone.out.toStdString();
    // The move by -20 in y puts the image's corner at (10, -20), and the drag takes it to (12,
    // -22). The text matched covers the start of x alone.
    EXPECT_TRUE(redone.out.contains(QStringLiteral("#2 (12.0"))) << "the drag is kept" << redone.out.toStdString();
}
