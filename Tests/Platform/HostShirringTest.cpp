// Shirring on the imported sample through the host: a one-sided shirring on an edge, replaced
// by a digitized two-sided one at a turn point, in the summary and the dump, undone and redone.
#include "HostSampleTesting.h"

using namespace QorSystem;

namespace {
using Testing::HostRun;

// The sleeve's right edge runs from #5 (30.4762, 79.5979) to the turn point #6 (30.4762,
// 99.9153), 8 in long; the hem from #6 to #7 (0, 99.9153), 12 in.
const char* const kShirrings = "dialog accept editValue=25 checkBestFit=on\n"
                               "press 30.4762 90\n"
                               "key alt down\n"
                               "dialog accept editPercent=50 editValue_2=1.5\n"
                               "press 30.4762 99.9153\n";

class HostShirringTest : public Testing::HostSampleTest
{
};

TEST_F(HostShirringTest, NormalAndDigitizedShirringsAreDumpedAndUndone)
{
    QString const shirrings = script("shirring.txt", kShirrings);
    HostRun plain = host({QStringLiteral("dump")});
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("shirring"), shirrings, QStringLiteral("summary"),
                        QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("dump"), QStringLiteral("undo"),
                        QStringLiteral("dump"), QStringLiteral("redo"), QStringLiteral("redo"), QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(1, sleeve(run.out.section(QLatin1Char('\n'), 0, 0)).value(QStringLiteral("shirrings")).toInt());
    QStringList dumps = run.out.section(QLatin1Char('\n'), 1).split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(4, dumps.size());
    // Half the displayed 20.32 cm added to side A, 1.5 cm to side B; the digitized shirring
    // takes the place of the first one, whose smoothing it keeps for side A.
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("    shirring 1 side 1 #5 #6 side 2 #6 #7\n"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral(
        "feature 1 shirring side A length 20.3175 added 10.1600 smoothing 1 side B length 30.4762 added 1.5000 "
        "smoothing 0 one side no locked no points #5 #6 #6 #7")))
        << dumps[0].toStdString();
    // 25 cm less the edge's 20.3175.
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("    shirring 1 side 1 #5 #6 side 2 none\n"))) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral(
        "feature 1 shirring side A length 20.3175 added 4.6825 smoothing 1 side B length 0.0000 added 0.0000 "
        "smoothing 0 one side yes locked no points #5 #6\n")))
        << dumps[1].toStdString();
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
              dumps[2].toStdString());
    EXPECT_EQ(dumps[0].toStdString(), dumps[3].toStdString());
}

} // namespace
