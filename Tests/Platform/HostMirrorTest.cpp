// A mirror line on the imported sample through the host: the Alt road's dialog, dump, undo
// and redo.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

TEST(HostMirrorTest, AnAltClickSetsTheMirrorLineAndUndoRestoresTheDump)
{
    QTemporaryDir work;
    QTemporaryDir config;
    // The sleeve's right edge runs along x = 30.4762 from y 79.60 to 99.92.
    QString const script = Testing::writeFile(work, QStringLiteral("mirror.txt"),
                                              "view centre 15 90\n"
                                              "key alt down\n"
                                              "dialog accept editCutDistance=1.5 checkSameValue=on\n"
                                              "press 30.4762 86\n");
    QStringList const import{QStringLiteral("import"), QStringLiteral("DXF-AAMA"),
                             Testing::sourceDir() + QStringLiteral("/Docs/samples/shirt.dxf")};
    Testing::HostRun plain = Testing::runHost(import + QStringList{QStringLiteral("dump")}, config.path());
    Testing::HostRun run = Testing::runHost(
        import
            + QStringList{QStringLiteral("tool"), QStringLiteral("miror"), script, QStringLiteral("dump"),
                          QStringLiteral("undo"), QStringLiteral("dump"), QStringLiteral("redo"), QStringLiteral("dump")},
        config.path());
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList const dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(3, dumps.size());
    QString const sleeve = dumps[0].section(QStringLiteral("Piece "), 1, 1);
    EXPECT_TRUE(sleeve.contains(QStringLiteral("Mirror line: (30.4762, 79.")))
        << sleeve.toStdString();
    EXPECT_TRUE(sleeve.contains(QStringLiteral(" cut 1.5000 same value yes\n"))) << sleeve.toStdString();
    EXPECT_TRUE(sleeve.contains(QStringLiteral("feature 1 mirror line cut 1.5000 same value yes"))) << sleeve.toStdString();
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
              dumps[1].toStdString());
    EXPECT_EQ(dumps[0].toStdString(), dumps[2].toStdString());
}

} // namespace
