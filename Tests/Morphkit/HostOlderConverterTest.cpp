// The host's verbs over the older converter: IBA files written as drawings, read back and printed.
#include "Iba2Dxf.h"
#include "IbaData.h"

#include <TestSupport/HostRunner.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace QorSystem;

TEST(HostOlderConverter, WritesIbaPiecesAndPrintsTheDrawingLoadedBack)
{
    QTemporaryDir dir;
    QString const sleeve = QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba");
    Testing::HostRun const run = Testing::host({QStringLiteral("iba2dxf"), QStringLiteral("0x1"), QStringLiteral("0"),
                                                QStringLiteral("1"), dir.path(), QStringLiteral("SET"), sleeve,
                                                QStringLiteral("dxfload"), dir.filePath(QStringLiteral("SET.dxf"))});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList const lines = run.out.split(QLatin1Char('\n'));
    EXPECT_EQ(QStringLiteral("wrote %1").arg(dir.filePath(QStringLiteral("SET.dxf"))), lines.value(0));

    // Expected from the IBA model itself.
    std::vector<iba_file_data*> models;
    void* model = nullptr;
    ASSERT_EQ(IbaLoaded, IBADataLoadFile(sleeve, &model, 1.0, 0.025, models));
    unsigned sizes = 0, base = 0, outline = 0;
    IBADataGetNumSizes(model, 0, &sizes);
    IBADataGetBaseSizeIndex(model, 0, &base);
    IBADataGetNumPoints(model, 0, &outline);
    QStringList labels;
    for (unsigned s = 0; s < sizes; ++s)
        labels << QStringLiteral("\"%1\"").arg(QString::fromStdString(iba2dxf_size_label(model, 0, s)));
    QString grading = QStringLiteral("grading");
    for (unsigned s = 0; s < sizes; ++s) {
        int dx = 0, dy = 0;
        IBADataGetPointDelta(model, 0, 0, 0, s, &dx, &dy);
        grading += QStringLiteral(" (%1, %2)").arg(dx / 10.0, 0, 'f', 4).arg(dy / 10.0, 0, 'f', 4);
    }
    IBADataReleaseFile(model);

    EXPECT_TRUE(lines.contains(QStringLiteral("  1: sizes %1 base %2").arg(labels.join(QLatin1Char(' '))).arg(base + 1)))
        << run.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Piece 1 \"iba_sleeve\" quantity 1,0 fabric \"\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Element 1: type 1 closed, %1 points").arg(outline)));
    EXPECT_TRUE(run.out.contains(grading)) << "the first corner graded from the rule file";
}

TEST(HostOlderConverter, FailuresNameTheirCause)
{
    QTemporaryDir dir;
    struct Case
    {
        char const* name;
        QStringList arguments;
        QString message;
    };
    QString const missing = dir.filePath(QStringLiteral("none.iba"));
    std::vector<Case> const cases = {
        {"unreadable IBA file",
         {QStringLiteral("iba2dxf"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), dir.path(),
          QStringLiteral("SET"), missing},
         QStringLiteral("qorhost: iba2dxf failed: cannot load %1 (result 2)").arg(missing)},
        {"flags 0x2 with 0x8",
         {QStringLiteral("iba2dxf"), QStringLiteral("0xA"), QStringLiteral("0"), QStringLiteral("1"), dir.path(),
          QStringLiteral("SET"), missing},
         QStringLiteral("qorhost: iba2dxf failed: the conversion was refused (status 2)")},
        {"no drawing there",
         {QStringLiteral("dxfload"), dir.filePath(QStringLiteral("none.dxf"))},
         QStringLiteral("qorhost: dxfload %1 failed: status 3").arg(dir.filePath(QStringLiteral("none.dxf")))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::HostRun const run = Testing::host(c.arguments);
        EXPECT_EQ(1, run.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}
