// The shape tools through the host: a square drawn, then edited and undone in the script.
#include <TestSupport/HostRunner.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem::Testing;

namespace {
// A 10 cm square from (0, 0).
const char* const kSquare = "press 0 0\nmove 5 5\nmove 10 10\nrelease 10 10\n";

QStringList dumpsOf(QString const& out)
{
    QStringList dumps = out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    return dumps;
}
} // namespace

TEST(ShapeToolsHost, DivideAddsThreePointsToTheEdgeAndUndoRemovesThem)
{
    QTemporaryDir dir;
    QString square = writeFile(dir, QStringLiteral("r.txt"), kSquare);
    QString divide = writeFile(dir, QStringLiteral("d.txt"), "dialog accept editDivision=4\npress 5 0\nrelease 5 0\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("rect"), square, QStringLiteral("tool"),
                        QStringLiteral("divide"), divide, QStringLiteral("dump"), QStringLiteral("undo"),
                        QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = dumpsOf(run.out);
    ASSERT_EQ(2, dumps.size()) << run.out.toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("ring #1 #5 #6 #7 #2 #3 #4"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("#6 (5.0000, 0.0000)"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("ring #1 #2 #3 #4\n"))) << dumps[1].toStdString();
}

TEST(ShapeToolsHost, TheLoggedEditsAreShownAndUndone)
{
    QTemporaryDir dir;
    QString square = writeFile(dir, QStringLiteral("r.txt"), kSquare);
    QString click = writeFile(dir, QStringLiteral("c.txt"), "press 5 0\nrelease 5 0\n");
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
