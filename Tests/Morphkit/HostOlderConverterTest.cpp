// The host's verbs over the older converter: IBA files written as drawings, read back and printed.
#include "Iba2Dxf.h"
#include "IbaData.h"

#include <TestSupport/HostRunner.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace QorSystem;

// The expected lines are computed from the IBA model, loaded here a second time in the test's own
// process, so nothing has to be edited when the sleeve fixture changes, except the fixed piece
// name, quantity and fabric.
TEST(HostOlderConverter, WritesIbaPiecesAndPrintsTheDrawingLoadedBack)
{
    QTemporaryDir dir;
    QString const sleeve = QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba");
    // One host run takes both verbs in order: iba2dxf writes SET.dxf into the folder, and dxfload
    // then reads that same path. Swapping them would load a drawing that does not exist yet.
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
        // Deltas are whole tenths of a millimetre, while the host prints millimetres with four
        // decimals: a dx of -30 must appear as -3.0000.
        int dx = 0, dy = 0;
        IBADataGetPointDelta(model, 0, 0, 0, s, &dx, &dy);
        grading += QStringLiteral(" (%1, %2)").arg(dx / 10.0, 0, 'f', 4).arg(dy / 10.0, 0, 'f', 4);
    }
    // From here on only the numbers and strings copied out above are used, so the model can go
    // before the checks.
    IBADataReleaseFile(model);

    // The model counts sizes from 0 and the host prints the base counted from 1, so a base index
    // of 2 is expected as "base 3".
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
    // Nothing creates this path. The second case uses it too, with flags 0xA, which is 0x8 and 0x2
    // together: its message must be about the refused conversion and not about the file that
    // cannot be loaded.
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

namespace {

// The arguments of one sleeve conversion that should leave MODEL.dxf and MODEL.RUL in dir. Only
// the folder and the model name vary between the tests below.
QStringList iba2dxf(QString const& dir, QString const& model)
{
    return {QStringLiteral("iba2dxf"), QStringLiteral("0x1"), QStringLiteral("0"), QStringLiteral("1"), dir, model,
            QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba")};
}

// A file that cannot be opened reads as empty, the same as an empty file, so a caller that needs
// real content has to check the size or search in it.
QByteArray contentOf(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the host under a file size limit of `bytes`.
Testing::HostRun underSizeLimit(QStringList const& arguments, rlim_t bytes)
{
    // The limit belongs to the process and is inherited by the host started from it, so it is set
    // here, around the run. While the host runs, the test process is held to it as well.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again afterwards.
    rlimit limited = before;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    Testing::HostRun const run = Testing::host(arguments);
    setrlimit(RLIMIT_FSIZE, &before);
    return run;
}

} // namespace

// The drawings go into DIR under MODEL's name only: a link at the name is replaced, not
// followed; a FIFO there is replaced, not waited on; a MODEL with a folder is refused; a write
// cut short by a full disk or a size limit leaves the old files.
TEST(HostOlderConverter, WritesOnlyIntoItsFolderAndLeavesTheOldFilesOnFailure)
{
    QTemporaryDir dir, outside;
    // The links' target lies in a second temporary folder and holds a known text. Were a link
    // followed on writing, that text would be replaced by a drawing or by rules.
    QString const kept = Testing::writeFile(outside, QStringLiteral("kept.txt"), "outside");
    QFile::link(kept, dir.filePath(QStringLiteral("LINKED.dxf")));
    QFile::link(kept, dir.filePath(QStringLiteral("LINKED.RUL")));
    ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("PIPED.RUL"))).constData(), 0600);

    Testing::HostRun run = Testing::host(iba2dxf(dir.path(), QStringLiteral("LINKED")));
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(QByteArray("outside"), contentOf(kept));
    for (char const* name : {"LINKED.dxf", "LINKED.RUL"}) {
        QFileInfo const written(dir.filePath(QString::fromLatin1(name)));
        EXPECT_FALSE(written.isSymLink()) << name;
        EXPECT_TRUE(written.isFile()) << name;
    }

    run = Testing::host(iba2dxf(dir.path(), QStringLiteral("PIPED")));
    // Opening a FIFO to write blocks until someone reads from it, and nobody does here. A host
    // that opened it would never end by itself, so finishing is checked before the exit code.
    ASSERT_TRUE(run.finished) << "a FIFO at the rule file's name was waited on";
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("PIPED.RUL"))).isFile());

    // The names step up out of the folder, go into a subfolder, or are no file name at all. Each
    // must be refused with the same message.
    for (QString const& model : {QStringLiteral("../escaped"), QStringLiteral("sub/x"), QStringLiteral("..")}) {
        run = Testing::host(iba2dxf(dir.path(), model));
        EXPECT_EQ(1, run.exitCode) << model.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("must name a file in DIR"))) << run.err.toStdString();
    }
    // "../escaped" would land in the parent of the temporary folder, which is what dir() of the
    // folder's own path gives.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).dir().filePath(QStringLiteral("escaped.dxf"))));

    // A good pair, then a write that runs into the size limit: both old files stay whole.
    run = Testing::host(iba2dxf(dir.path(), QStringLiteral("SET")));
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QByteArray const drawing = contentOf(dir.filePath(QStringLiteral("SET.dxf")));
    QByteArray const rules = contentOf(dir.filePath(QStringLiteral("SET.RUL")));
    // The drawing has to be larger than the 1024 bytes allowed further down, or the limited run
    // would succeed and prove nothing.
    ASSERT_GT(drawing.size(), 1024);
    QFile::resize(dir.filePath(QStringLiteral("SET.dxf")), drawing.size() - 1); // old differs from new
    QByteArray const old = contentOf(dir.filePath(QStringLiteral("SET.dxf")));
    // The host must outlive the size limit and report it: exit code 1 and a message, not an end by
    // signal. Both the shortened drawing and the rule file are then compared byte by byte.
    run = underSizeLimit(iba2dxf(dir.path(), QStringLiteral("SET")), 1024);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(run.err.contains(QStringLiteral("was not written"))) << run.err.toStdString();
    EXPECT_EQ(old, contentOf(dir.filePath(QStringLiteral("SET.dxf"))));
    EXPECT_EQ(rules, contentOf(dir.filePath(QStringLiteral("SET.RUL"))));
    // Hidden and System bring dot files and special files such as a leftover FIFO into the list,
    // so a temporary file under such a name would show up. Sorting by name is case sensitive,
    // which puts RUL before dxf.
    EXPECT_EQ(QStringList() << QStringLiteral("LINKED.RUL") << QStringLiteral("LINKED.dxf")
                            << QStringLiteral("PIPED.RUL") << QStringLiteral("PIPED.dxf")
                            << QStringLiteral("SET.RUL") << QStringLiteral("SET.dxf"),
              QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        << "no partial file is left beside them";
}

// Drawings cut short are said; numbers that are not finite or lie past the bound are refused.
TEST(HostOlderConverter, DrawingsCutShortWarnAndNumbersOutOfBoundsAreRefused)
{
    QTemporaryDir dir;
    Testing::HostRun run = Testing::host(iba2dxf(dir.path(), QStringLiteral("SET")));
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QByteArray const drawing = contentOf(dir.filePath(QStringLiteral("SET.dxf")));
    QByteArray const rules = contentOf(dir.filePath(QStringLiteral("SET.RUL")));
    // The block's end marks where to cut. Ten bytes before it the only block is incomplete, no
    // piece is left and the host fails; eight bytes off the file's end the block is whole, and a
    // warning is enough.
    int const endOfBlock = drawing.indexOf("ENDBLK");
    ASSERT_GT(endOfBlock, 0);
    // The first vertex's x, in place.
    int const xAt = drawing.indexOf("\n 10\n", drawing.indexOf("VERTEX")) + 5;
    // The value begins after the five bytes of the searched text (line break, space, 1, 0, line
    // break) and runs up to the next line break.
    int const xEnd = drawing.indexOf('\n', xAt);
    // Works on a copy, so each case starts from the same good drawing with just this one number
    // changed.
    auto withX = [&](QByteArray const& x) { return QByteArray(drawing).replace(xAt, xEnd - xAt, x); };
    struct Case
    {
        char const* name;
        QByteArray dxf;
        QByteArray rul;
        int exitCode;
        QString err;
    } const cases[] = {
        {"whole", drawing, rules, 0, QString()},
        {"cut before the end of its only block", drawing.left(endOfBlock - 10), rules, 1,
         QStringLiteral("is cut short and was left out")},
        {"cut after its block", drawing.left(drawing.size() - 8), rules, 0,
         QStringLiteral("warning: the drawing ends before its EOF")},
        {"nan", withX("nan"), rules, 1, QStringLiteral("not finite or lie beyond")},
        {"inf", withX("-inf"), rules, 1, QStringLiteral("not finite or lie beyond")},
        {"past the bound", withX("1e300"), rules, 1, QStringLiteral("not finite or lie beyond")},
        {"at the bound of 100000 mm", withX("-100000"), rules, 0, QString()},
        {"a hair past the bound", withX("100000.001"), rules, 1,
         QStringLiteral("1 numbers are not finite or lie beyond 100000 mm")},
        {"a rule value nan", drawing, QByteArray(rules).replace("-3.0000", "nan"), 1,
         QStringLiteral("not finite or lie beyond")},
        {"rule file cut inside a rule", drawing, rules.left(rules.indexOf("RULE:") + 20), 0,
         QStringLiteral(", which was left out")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder holding the pair under one base name. The command names
        // only the drawing; the rule file is found beside it, as the cases with damaged rules
        // depend on.
        QTemporaryDir case_dir;
        QString const path = Testing::writeFile(case_dir, QStringLiteral("SET.dxf"), c.dxf);
        Testing::writeFile(case_dir, QStringLiteral("SET.RUL"), c.rul);
        run = Testing::host({QStringLiteral("dxfload"), path});
        EXPECT_EQ(c.exitCode, run.exitCode) << run.err.toStdString();
        // An empty expectation is strict here: the host must write nothing to standard error. This
        // is how the whole drawing and the value exactly at the bound are shown to pass without a
        // warning.
        EXPECT_TRUE(c.err.isEmpty() ? run.err.isEmpty() : run.err.contains(c.err)) << run.err.toStdString();
    }
}
