// Archives written by a second writer (the Python script beside the data), converted by the
// host program as a user runs it.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

QString fixture(char const* name)
{
    return QStringLiteral(MORPHKIT_DATA_DIR "/") + QLatin1String(name);
}

// The dump lines that start with the prefix.
QStringList linesStarting(QString const& dump, QString const& prefix)
{
    QStringList lines;
    for (QString const& line : dump.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(prefix))
            lines << line.trimmed();
    return lines;
}

TEST(GerberHost, AJacketArchiveBecomesGradedPiecesWithQuantitiesAndFabric)
{
    Testing::HostRun const run = Testing::host(
        {QStringLiteral("convert"), fixture("gerber_jacket.zip"), QStringLiteral("dump")}, Testing::pluginDir());
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QString const& dump = run.out;
    EXPECT_EQ(QStringList({"Summary: comments \"jacket\" keywords \"\" date \"2023-11-02T08:30:00\" version \"1.0\""}),
              linesStarting(dump, QStringLiteral("Summary:")));
    EXPECT_EQ(QStringList({"Sizes: 3, base \"M\""}), linesStarting(dump, QStringLiteral("Sizes:")));
    // The front's quantity (2, 1, 0, 0) puts a copy of one pair before the front, which keeps
    // the fabric; the back's short entry gives one piece.
    QStringList const pieces = linesStarting(dump, QStringLiteral("Piece "));
    ASSERT_EQ(3, pieces.size()) << dump.toStdString();
    EXPECT_TRUE(pieces[0].startsWith(QStringLiteral("Piece 1 \"FRONT\"")));
    EXPECT_TRUE(pieces[1].startsWith(QStringLiteral("Piece 2 \"FRONT\"")));
    EXPECT_TRUE(pieces[2].startsWith(QStringLiteral("Piece 3 \"BACK\"")));
    QStringList const infos = linesStarting(dump, QStringLiteral("Info:"));
    ASSERT_EQ(3, infos.size());
    EXPECT_TRUE(infos[0].contains(QStringLiteral("description \"front panel\" fabric \"\"")));
    EXPECT_TRUE(infos[0].contains(QStringLiteral("quantity 1 paired yes")));
    EXPECT_TRUE(infos[1].contains(QStringLiteral("fabric \"AB\"")));
    EXPECT_TRUE(infos[1].contains(QStringLiteral("quantity 1 paired no")));
    EXPECT_TRUE(infos[2].contains(QStringLiteral("category \"JACKET\" description \"back panel\"")));
    // The right side is graded by 40 units (0.0102 cm) a size, the top right corner in y too.
    QStringList const points = linesStarting(dump, QStringLiteral("#3 "));
    ASSERT_FALSE(points.isEmpty());
    EXPECT_TRUE(points[0].endsWith(QStringLiteral("grading (-0.0102, -0.0102) (0.0000, 0.0000) (0.0102, 0.0102)")))
        << points[0].toStdString();
    // The two sewing halves continue each other: one sewing line of three segments on each
    // front; the drill line gives two punch holes.
    EXPECT_EQ(6, linesStarting(dump, QStringLiteral("sewing line")).size());
    EXPECT_EQ(QStringList({"Punch holes: 2 #9 #10", "Punch holes: 2 #9 #10", "Punch holes: 0"}),
              linesStarting(dump, QStringLiteral("Punch holes:")));
}

TEST(GerberHost, HostileEntriesAreLostAloneWithAWarningEach)
{
    Testing::HostRun const run = Testing::host(
        {QStringLiteral("convert"), fixture("gerber_hostile.zip"), QStringLiteral("dump")}, Testing::pluginDir());
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList const pieces = linesStarting(run.out, QStringLiteral("Piece "));
    ASSERT_EQ(1, pieces.size());
    EXPECT_TRUE(pieces[0].startsWith(QStringLiteral("Piece 1 \"BACK\"")));
    for (char const* entry : {"negative.tmp", "huge.tmp", "many.tmp"})
        EXPECT_TRUE(run.err.contains(QStringLiteral("entry %1 skipped").arg(QLatin1String(entry))))
            << entry << run.err.toStdString();
}

} // namespace
