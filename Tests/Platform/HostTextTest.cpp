// Piece texts on the imported sample through the host: a free text and one along an edge in
// the dump, the DXF-AAMA drawing read by ezdxf, undo and redo.
#include "HostSampleTesting.h"

#include <QRegularExpression>

using namespace QorSystem;

namespace {
using Testing::HostRun;

// Inside the sleeve, free; then on its right edge, x = 30.4762 from y 79.60 to 99.92.
const char* const kTexts = "dialog accept editText=\"CUT 2\" selectLetterSize=24\n"
                           "press 15 89\n"
                           "dialog accept editText=FOLD checkSegAlign=on\n"
                           "press 30.4762 89\n";

class HostTextTest : public Testing::HostSampleTest
{
};

TEST_F(HostTextTest, FreeAndAlongSegmentTextsAreDumpedAndDrawn)
{
    QString const texts = script("text.txt", kTexts);
    HostRun plain = host({QStringLiteral("summary")});
    QString const base = work.filePath(QStringLiteral("text"));
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("text"), texts, QStringLiteral("summary"),
                        QStringLiteral("dump"),
                        QStringLiteral("export"), QStringLiteral("DXF-AAMA"), base + QStringLiteral(".dxf")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QJsonObject before = sleeve(plain.out.trimmed());
    QJsonObject after = sleeve(run.out.section(QLatin1Char('\n'), 0, 0));
    EXPECT_EQ(before.value(QStringLiteral("texts")).toInt() + 2, after.value(QStringLiteral("texts")).toInt());
    QString const dump = run.out.section(QLatin1Char('\n'), 1);
    // Letter size 24 is 1.68 cm high; no angle typed gives 0; centred above by default.
    EXPECT_TRUE(dump.contains(QStringLiteral("\"CUT 2\" at (15.0000, 89.0000) height 1.6800 rotation 0.0000 letter 24")))
        << dump.toStdString();
    // Along the vertical edge: a quarter turn either way, at the click's foot on the edge.
    EXPECT_TRUE(dump.contains(QRegularExpression(QStringLiteral(
        "\"FOLD\" at \\(30.4762, 89.0000\\) height 0.5600 rotation -?90.0000 letter 8"))))
        << dump.toStdString();

    checkDrawing(dump, base);
}

TEST_F(HostTextTest, TextsUndoAndRedo)
{
    QString const texts = script("text.txt", kTexts);
    HostRun plain = host({QStringLiteral("dump")});
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("text"), texts, QStringLiteral("dump"),
                        QStringLiteral("undo"), QStringLiteral("undo"), QStringLiteral("dump"), QStringLiteral("redo"),
                        QStringLiteral("redo"), QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(3, dumps.size());
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("\"CUT 2\""))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("\"FOLD\""))) << dumps[0].toStdString();
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
              dumps[1].toStdString());
    EXPECT_EQ(dumps[0].toStdString(), dumps[2].toStdString());
}

} // namespace
