// A rule file that the drawing names and that is missing, a folder or a link leaves the
// drawing's own sizes, with a warning that names it.
#include <TestSupport/HostRunner.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem::Testing;

// Imports a copy of the sample drawing through the host program, each time with something else in
// the rule file's place. A missing rule file is no failure: the exit code stays 0 and the three
// pieces still come in.
TEST(NamedRuleFile, MissingFolderOrLinkWarnsAndKeepsTheDrawingsSizes)
{
    // Cuts a four-character extension such as ".dxf" and puts ".rul" in its place.
    QString const rules = samplePattern().left(samplePattern().size() - 4) + QStringLiteral(".rul");
    struct Case
    {
        char const* name;
        // A plain function pointer takes lambdas without captures only, so both paths are handed
        // over as arguments.
        void (*make)(QString const& path, QString const& rules);
        int sizes;
        bool warned;
    } const cases[] = {
        {"the rule file beside the drawing", [](QString const& path, QString const& rules) { QFile::copy(rules, path); }, 4,
         false},
        {"missing", [](QString const&, QString const&) {}, 0, true},
        {"a folder", [](QString const& path, QString const&) { QDir().mkpath(path); }, 0, true},
        {"a link to the rule file", [](QString const& path, QString const& rules) { QFile::link(rules, path); }, 0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QString const drawing = folder.filePath(QStringLiteral("shirt.dxf"));
        ASSERT_TRUE(QFile::copy(samplePattern(), drawing));
        c.make(folder.filePath(QStringLiteral("shirt.rul")), rules);
        // The drawing and the config path lie in the case's own temporary folder, so no case sees
        // what another left.
        HostRun const run = runHost({QStringLiteral("import"), QStringLiteral("DXF-AAMA"), drawing, QStringLiteral("dump")},
                                    folder.filePath(QStringLiteral("config")));
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\nSizes: %1").arg(c.sizes))) << run.out.left(300).toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\nPieces: 3\n")));
        // Counted rather than searched for, so a warning given twice fails as well.
        EXPECT_EQ(c.warned ? 1 : 0, run.err.count(QStringLiteral("The grade rule file \"shirt\""))) << run.err.toStdString();
    }
}
