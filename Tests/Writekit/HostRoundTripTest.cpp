// Our own DXF-AAMA and DXF-ASTM drawings, imported again with the panels as they come, give
// the documents they were written from: the sample, styles that ezdxf writes, a converted
// Lectra and a converted Gerber pattern, and the sample with a dart, seams, a text and a
// pleat made with the tools.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using Testing::HostRun;

namespace {

// Positions and gradings as the dumps print them (4 decimals).
const char kTolerance[] = "1e-4";

QString morphkitData(char const* name)
{
    return Testing::sourceDir() + QStringLiteral("/Tests/Morphkit/data/") + QLatin1String(name);
}

// Puts the same view line ahead of every script, so the presses of all the tools start from one
// view.
QString scriptFile(QTemporaryDir const& dir, char const* name, char const* text)
{
    return Testing::writeFile(dir, QLatin1String(name), QByteArray("view centre 15 90\n") + text);
}

} // namespace

// Nine sources go through both formats, eighteen rounds in all. In each round one host run dumps
// the document and exports it, a second run imports the drawing and dumps it again, and a script
// compares the two dumps.
TEST(HostRoundTrip, OwnDrawingsComeBackAsTheyLeftWithThePanelsAsTheyCome)
{
    if (!Testing::systemHasEzdxf()) // the same Debian python runs the comparison
        GTEST_SKIP() << "the system's python has no ezdxf";
    QTemporaryDir work;
    QString const sample = Testing::samplePattern();
    // One chain of verbs: the tools work in turn on the same document, so a later script's
    // coordinates must fit the pattern as the earlier tools left it.
    QStringList const tools = {
        QStringLiteral("tool"), QStringLiteral("dart"),
        scriptFile(work, "dart.txt", "dialog accept editWidth=1.5 buttonPunchCenter2=on\npress 12 89.7566\n"),
        QStringLiteral("tool"), QStringLiteral("seam"),
        scriptFile(work, "seam.txt",
                   "dialog accept checkVariable=on editValue1=1 editValue2=2\npress 30.4762 89\n"
                   "dialog accept editValue1=1\npress 15 99.9153\n"),
        QStringLiteral("tool"), QStringLiteral("text"),
        scriptFile(work, "text.txt", "dialog accept editText=\"CUT 2\" selectLetterSize=24\npress 15 89\n"),
        QStringLiteral("tool"), QStringLiteral("pleat"),
        scriptFile(work, "pleat.txt",
                   "press 30.4762 84\npress 30.4762 94\n"
                   "dialog accept buttonPunch01=on buttonPunch04=on buttonPunch08=on buttonPunch12=on\n"
                   "press 25 89\n"),
    };
    // Styles that ezdxf writes in each graded flavour, with a rule file or every size drawn.
    for (char const* writer : {"write_aama_drawing.py", "write_astm_drawing.py", "write_tiip_drawing.py"}) {
        // The scripts write into the work folder, and the names passed to generated() below have
        // to match the files they leave there.
        Testing::ToolRun const python =
            Testing::runPython(Testing::sourceDir() + QStringLiteral("/Tests/Readkit/data/") + QLatin1String(writer), {work.path()});
        ASSERT_TRUE(python.ran) << writer << python.err.toStdString();
    }
    auto generated = [&work](char const* format, char const* file) {
        return QStringList{QStringLiteral("import"), QLatin1String(format), work.filePath(QLatin1String(file))};
    };
    struct Case
    {
        char const* name;
        // The verbs that bring the document into the host, by import or by convert; everything
        // after them is the same for all the cases.
        QStringList source;
        bool seams; // sew lines travel with "Sewing Lines" and "Import Sewing Lines" on
    } const cases[] = {
        {"every size drawn", generated("DXF-AAMA", "shirt-sizes.dxf"), false},
        {"ASTM style", generated("DXF-ASTM", "skirt.dxf"), false},
        {"ASTM sizes", generated("DXF-ASTM", "skirt-sizes.dxf"), false},
        {"TIIP style", generated("DXF-TIIP", "vest.dxf"), false},
        {"TIIP sizes", generated("DXF-TIIP", "vest-sizes.dxf"), false},
        {"sample", {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample}, false},
        {"Lectra", {QStringLiteral("convert"), morphkitData("vet/MODEL.VET")}, false},
        {"Gerber", {QStringLiteral("convert"), morphkitData("gerber_jacket.zip")}, true},
        {"tools", QStringList{QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample} + tools, true},
    };
    for (Case const& c : cases) {
        for (QString const& format : {QStringLiteral("DXF-AAMA"), QStringLiteral("DXF-ASTM")}) {
            SCOPED_TRACE(std::string(c.name) + " " + format.toStdString());
            // Each round starts with an empty configuration folder that both of its host runs
            // share, so a setting kept by one round cannot reach the next.
            QTemporaryDir config;
            // Case and format are both in the name, as in sample-DXF-ASTM.dxf, so no round reads
            // the drawing of another.
            QString const base = work.filePath(QLatin1String(c.name) + QLatin1Char('-') + format);
            QStringList exportVerbs = c.source;
            // The dump stands before the export and so shows the document the drawing was written
            // from.
            exportVerbs << QStringLiteral("dump");
            // The panel verb has to come before the export it applies to. The import below needs
            // its own switch; with only one of the two on, the sew lines would be missing from the
            // second dump.
            if (c.seams)
                exportVerbs << QStringLiteral("panel") << QStringLiteral("export") << format
                            << QStringLiteral("checkSewing=on");
            exportVerbs << QStringLiteral("export") << format << base + QStringLiteral(".dxf");
            HostRun const written = Testing::runHost(exportVerbs, config.path());
            // An ASSERT ends the whole test, the remaining rounds included, while a mismatch at
            // the end of a round lets the others go on.
            ASSERT_EQ(0, written.exitCode) << written.err.toStdString();
            QStringList importVerbs;
            if (c.seams)
                importVerbs << QStringLiteral("panel") << QStringLiteral("import") << format
                            << QStringLiteral("checkSewing=on");
            importVerbs << QStringLiteral("import") << format << base + QStringLiteral(".dxf") << QStringLiteral("dump");
            HostRun const read = Testing::runHost(importVerbs, config.path());
            ASSERT_EQ(0, read.exitCode) << read.err.toStdString();
            EXPECT_FALSE(read.err.contains(QStringLiteral("The file states its unit"))) << read.err.toStdString();

            // Both dump files are overwritten in every round, so after a failure they hold the
            // last round that got this far.
            Testing::writeFile(work, QStringLiteral("before.dump"), written.out.toUtf8());
            Testing::writeFile(work, QStringLiteral("after.dump"), read.out.toUtf8());
            // The tolerance lets numbers differ by the rounding of the fourth decimal; the script
            // answers with exit code 0 when the dumps agree.
            Testing::ToolRun const compare =
                Testing::runPython(Testing::sourceDir() + QStringLiteral("/Tests/Writekit/data/compare_dumps.py"),
                                   {work.filePath(QStringLiteral("before.dump")), work.filePath(QStringLiteral("after.dump")),
                                    QLatin1String(kTolerance)});
            EXPECT_EQ(0, compare.exitCode) << compare.out.toStdString() << compare.err.toStdString();
        }
    }
}
