// Hostile and damaged foreign files through the host: each is refused, or converted with a
// warning, in words that name the file and the cause; none hangs, and no write leaves its
// folder or the old file. The files come from Tests/Morphkit/data/write_hostile_files.py.
#include <QorGeo/GeoConstants.h>
#include <TestSupport/HostRunner.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QorSystem;
using Testing::HostRun;

namespace {

// The hostile files in a fresh folder, with a FIFO, a folder and links beside them.
class HostileFiles
{
public:
    // A constructor cannot use ASSERT, so the outcome of the script is kept in written and its
    // output in log. Each test asserts written first; otherwise missing files would look like
    // refusals by the host.
    HostileFiles()
    {
        Testing::ToolRun const python = Testing::runPython(QStringLiteral(MORPHKIT_DATA_DIR "/write_hostile_files.py"), { m_dir.path() });
        written = python.ran;
        log = python.out + python.err;
        // fifo.iba and FIFO.IBA are two files, which needs a file system that tells case apart.
        // The upper case one is what beside.vet leads the reader to.
        for (char const* name : { "fifo.iba", "fifo.vet", "fifo.zip", "FIFO.IBA" })
            ::mkfifo(QFile::encodeName(path(name)).constData(), 0600);
        QDir(m_dir.path()).mkdir(QStringLiteral("folder.zip"));
        // QFile::link takes the target first and the link's name second: text.zip leads to a piece
        // file, link.iba to the folder made above. The suffix of each link thus promises something
        // its target is not.
        QFile::link(path("AB.IBA"), path("text.zip"));
        QFile::link(path("folder.zip"), path("link.iba"));
    }

    QString path(char const* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString dir() const { return m_dir.path(); }

    bool written = false;
    QByteArray log;

private:
    // The folder is deleted with the object, so a HostileFiles must live until the last host run
    // that uses its paths is over.
    QTemporaryDir m_dir;
};

// An empty err matches whatever the host prints, so such a case checks the exit code only and does
// not demand silence.
struct Case {
    char const* name;
    QStringList arguments;
    int exitCode;
    QString err; // a part of the standard error
};

void runCases(std::vector<Case> const& cases)
{
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun const run = Testing::host(c.arguments);
        // A hang ends runCases at once and skips the remaining cases, so the time is not waited
        // out again for each. A wrong exit code or message lets the loop go on.
        ASSERT_TRUE(run.finished) << "the host hung";
        EXPECT_EQ(c.exitCode, run.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
    }
}

QStringList convert(QString const& path) { return { QStringLiteral("convert"), path, QStringLiteral("summary") }; }

TEST(HostileFiles, EveryReaderRefusesOrWarnsInWords)
{
    HostileFiles files;
    ASSERT_TRUE(files.written) << files.log.toStdString();
    auto path = [&](char const* name) { return files.path(name); };
    // Bounds are tried from both sides where the data allows it: with 1000 sizes, 1000 points give
    // exactly 1000000 graded values and must still convert. Exit code 1 means the whole file was
    // refused. Exit code 0 with a message means that only part was lost: big.tmp holds 17825792
    // bytes, 17 MiB against the 16 MiB limit, and is skipped while the archive still converts.
    runCases({
        { "sizes times points past the bound", convert(path("amplify.iba")), 1,
            QStringLiteral("failed to open %1: more than 1000000 graded values (65538 sizes").arg(path("amplify.iba")) },
        { "graded values one past the bound", convert(path("graded_1001.iba")), 1,
            QStringLiteral("more than 1000000 graded values (1000 sizes") },
        { "graded values at the bound", convert(path("graded_1000.iba")), 0, QString() },
        { "a record expanding past its bound", convert(path("arcs_400.iba")), 1,
            QStringLiteral("failed to open %1: a record expands to more than 20000 points").arg(path("arcs_400.iba")) },
        { "a record of arcs within it", convert(path("arcs_100.iba")), 0, QString() },
        { "a FIFO piece file", convert(path("fifo.iba")), 1,
            QStringLiteral("failed to open %1: not a regular file").arg(path("fifo.iba")) },
        { "a FIFO variant", convert(path("fifo.vet")), 1,
            QStringLiteral("failed to open %1: not a regular file").arg(path("fifo.vet")) },
        { "a FIFO piece file beside a variant", convert(path("beside.vet")), 1,
            QStringLiteral("failed to open %1: not a regular file").arg(path("FIFO.IBA")) },
        { "a link to a folder", convert(path("link.iba")), 1,
            QStringLiteral("failed to open %1: not a regular file").arg(path("link.iba")) },
        { "a FIFO archive", convert(path("fifo.zip")), 1,
            QStringLiteral("failed to open %1: not a regular file").arg(path("fifo.zip")) },
        { "a folder named as an archive", convert(path("folder.zip")), 1,
            QStringLiteral("failed to open %1: not a regular file").arg(path("folder.zip")) },
        { "a link to a file that is no archive", convert(path("text.zip")), 1,
            QStringLiteral("failed to open %1: not a zip archive").arg(path("text.zip")) },
        { "an entry larger than a piece record is read to", convert(path("bomb.zip")), 0,
            QStringLiteral("entry big.tmp skipped: a body of 17825792 bytes, more than the 16777216") },
        { "a variant cut inside its last article's text", convert(path("cut_texts.vet")), 0,
            QStringLiteral("warning: %1 is cut short at byte 130").arg(path("cut_texts.vet")) },
        { "a variant cut inside its last article's name", convert(path("cut_name.vet")), 0,
            QStringLiteral("warning: %1 is cut short at byte 130").arg(path("cut_name.vet")) },
        { "a FIFO handed to the older converter",
            { QStringLiteral("iba2dxf"), QStringLiteral("0x1"), QStringLiteral("0"), QStringLiteral("1"), files.dir(),
                QStringLiteral("SET"), path("fifo.iba") },
            1, QStringLiteral("cannot load %1 (result 2): not a regular file").arg(path("fifo.iba")) },
        { "a FIFO drawing for the older loader", { QStringLiteral("dxfload"), path("fifo.iba") }, 1,
            QStringLiteral("status 3: %1: not a regular file").arg(path("fifo.iba")) },
    });
}

// The pieces a summary of the variant lists.
int piecesOf(QString const& path)
{
    HostRun const run = Testing::host(convert(path));
    // Pieces are counted by their "name" keys in the JSON text, so such a key added elsewhere in
    // the summary would be counted too.
    return run.out.count(QStringLiteral("\"name\":"));
}

TEST(HostileFiles, AVariantCutShortKeepsTheArticlesThatAreWhole)
{
    HostileFiles files;
    ASSERT_TRUE(files.written) << files.log.toStdString();
    // The uncut variant sets the measure of three pieces. A cut in the last article's texts still
    // leaves three, while a cut in its name loses that article and leaves two.
    EXPECT_EQ(3, piecesOf(files.path("whole.vet")));
    EXPECT_EQ(3, piecesOf(files.path("cut_texts.vet"))) << "its name and quantities are whole";
    EXPECT_EQ(2, piecesOf(files.path("cut_name.vet")));
    HostRun const whole = Testing::host(convert(files.path("whole.vet")));
    EXPECT_FALSE(whole.err.contains(QStringLiteral("cut short"))) << whole.err.toStdString();
}

// Gerber coordinates near 2e9 file units: grading sums of 8e9 and a reference line 4e9 long
// stay exact, or the piece is refused past the coordinate bound.
TEST(HostileFiles, GerberGradingNearTheIntegerRangeIsExactOrRefused)
{
    HostileFiles files;
    ASSERT_TRUE(files.written) << files.log.toStdString();
    HostRun const run = Testing::host({ QStringLiteral("convert"), files.path("far.zip"), QStringLiteral("dump") });
    // Converts file units to centimetres, at about 3937.5 units each: 2e9 units are about
    // 507936.51 cm. The coordinate itself fits a 32-bit int, but the graded sum of 8e9 does not.
    double const far = 2e9 / 3937.5000000000614;
    // Either result is right, depending on the project's bound: if 3 * far, about 1523809.52 cm,
    // lies past kMaxCoordinate, the piece must be refused in words, and otherwise its grading must
    // be exact.
    if (3 * far > kMaxCoordinate) {
        EXPECT_EQ(1, run.exitCode);
        EXPECT_TRUE(run.err.contains(QStringLiteral("piece FAR skipped: a point lies more than"))) << run.err.toStdString();
        return;
    }
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // Size XL is four steps of (2e9, 0) above the base, along the line's unit vector (1, 0).
    QString const xl = QStringLiteral("(%1, 0.0000)\n").arg(4 * far, 0, 'f', 4);
    // The line break in the searched text ties the match to the last size on a grading line. Four
    // steps come to 2031746.0317 cm, and a sum that had wrapped around would print something else.
    EXPECT_EQ(3, run.out.count(xl)) << run.out.toStdString();
}

} // namespace
