// STD and cut files written by a script from a plain description of pieces, imported through
// the plug-in and the host program, against the pieces the script works out.
#include "AAMATesting.h"
#include "EzdxfImportCheck.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <TestSupport/HostRunner.h>

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The script writes a point as two numbers and a line as four in one flat array, so the offset
// picks the point: 0 reads items 0 and 1, 2 reads items 2 and 3.
void expectAt(QJsonArray const& xy, GeoPoint2D const& got, int offset = 0)
{
    EXPECT_NEAR(xy[offset].toDouble(), got.x(), 1e-9);
    EXPECT_NEAR(xy[offset + 1].toDouble(), got.y(), 1e-9);
}

// Parts are compared index by index, so the right points, lines, texts or holes in another order
// fail as well. A failed ASSERT leaves only this function; the caller goes on with its next piece.
void checkPiece(QJsonObject const& wanted, CDbGroupObject const* group)
{
    QJsonArray const outline = wanted.value(QStringLiteral("outline")).toArray();
    // The count is settled before the outline is taken by index; a piece without an outline stops
    // here.
    ASSERT_EQ(1, group->gabarits().size());
    std::vector<CDbPointQOR*> const ring = group->gabarits()[0]->points();
    ASSERT_EQ(std::size_t(outline.size()), ring.size());
    for (int i = 0; i < outline.size(); ++i)
        expectAt(outline[i].toArray(), ring[std::size_t(i)]->basePosition());

    QJsonArray const lines = wanted.value(QStringLiteral("lines")).toArray();
    ASSERT_EQ(lines.size(), group->lines().size());
    for (int i = 0; i < lines.size(); ++i) {
        expectAt(lines[i].toArray(), group->lines()[i]->getV1()->basePosition());
        expectAt(lines[i].toArray(), group->lines()[i]->getV2()->basePosition(), 2);
    }
    QJsonArray const texts = wanted.value(QStringLiteral("texts")).toArray();
    // The group holds one text ahead of those the script describes, so the script's text i is
    // compared with the group's text i + 1, and a piece described without texts still has one.
    ASSERT_EQ(texts.size() + 1, group->texts().size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].toString(), group->texts()[i + 1]->content());
    QJsonArray const holes = wanted.value(QStringLiteral("holes")).toArray();
    int hole = 0;
    // Holes are found among the group's vectors by their punch hole mark, so the index into the
    // script's list moves on only at a marked point.
    for (CDbPointQOR const* point : group->vectors()) {
        if (!point->isPunchHole())
            continue;
        // A surplus hole stops here, before it would index past the script's list; too few are
        // caught by the count after the loop.
        ASSERT_LT(hole, holes.size());
        expectAt(holes[hole++].toArray(), point->basePosition());
    }
    EXPECT_EQ(holes.size(), hole);
}

} // namespace

// Each file is imported twice, in this process through the plug-in and by a run of the host
// program. The first import is held against the script's pieces, then the host's summary against
// the first import, and last the host's boxes against the script again.
TEST(CutFileScriptImport, PiecesAreWhatTheScriptDescribes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_cut_files.py"), folder.path(), &error)) << error.toStdString();
    QJsonObject const expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    // Without the fixed number of files an empty description would run the loop zero times and
    // pass.
    ASSERT_EQ(3, expected.size());
    for (QString const& name : expected.keys()) {
        SCOPED_TRACE(name.toStdString());
        QJsonObject const file = expected.value(name).toObject();
        QString const format = file.value(QStringLiteral("format")).toString();
        QString const path = folder.filePath(name);
        // STD in millimetres.
        QSettings().setValue(QStringLiteral("file_import_options"), QStringList() << QStringLiteral("2")
                                                                                   << QStringLiteral("1"));
        DocumentPat document;
        ASSERT_TRUE(importThroughPlugin(format, path, document));
        QJsonArray const pieces = file.value(QStringLiteral("pieces")).toArray();
        ASSERT_EQ(pieces.size(), document.pieces().size());
        for (int i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "piece " << i);
            checkPiece(pieces[i].toObject(), document.pieces()[i]->group());
        }

        QString const config = folder.filePath(QStringLiteral("config"));
        // The host gets the same two option values on its command line, joined by a comma, as were
        // stored in the settings for the import above; with others the two summaries could not be
        // expected to agree.
        QStringList const import = QStringList() << QStringLiteral("option") << QStringLiteral("file_import_options")
                                                 << QStringLiteral("2,1") << QStringLiteral("import") << format << path;
        // The argument list is copied because appending with << changes the list it is applied to,
        // and `import` is const.
        QJsonObject const host =
            QJsonDocument::fromJson(hostOutput(QStringList(import) << QStringLiteral("summary"), config)).object();
        EXPECT_EQ(summary(document), host);
        QJsonArray const hostPieces = host.value(QStringLiteral("pieces")).toArray();
        ASSERT_EQ(pieces.size(), hostPieces.size());
        for (int i = 0; i < pieces.size(); ++i) {
            QJsonArray const bbox = pieces[i].toObject().value(QStringLiteral("bbox")).toArray();
            QJsonArray const got = hostPieces[i].toObject().value(QStringLiteral("bbox")).toArray();
            ASSERT_EQ(4, got.size());
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(bbox[k].toDouble(), got[k].toDouble(), 1e-4);
            // Pieces of these files carry no name.
            EXPECT_EQ(QString(), hostPieces[i].toObject().value(QStringLiteral("name")).toString());
        }
    }
}

// Each case is one host run that imports a good file first, then the bad one, then asks for a
// summary. The run must end with an error although a document had been read before.
TEST(CutFileScriptImport, EmptyAndMalformedFilesFailInTheHost)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_cut_files.py"), folder.path(), &error)) << error.toStdString();
    struct Case
    {
        char const* format;
        char const* name;
        // Held as a byte array because the label case is put together at run time: 5000 characters
        // between the LB command and the 0x03 that ends a label.
        QByteArray bytes;
        char const* message;
    } const cases[] = {
        {"Cut File ANSI", "empty.txt", "", "no valid piece"},
        {"Plot File STD", "empty.std", "\r\n\r\n", "no valid piece"},
        {"Plot File HPGL", "empty.plt", "IN;SP1;", "no valid piece"},
        {"Plot File HPGL", "label.plt", "PU0,0;PD100,0;PU;LB" + QByteArray(5000, 'x') + "\x03", "longer than"},
    };
    QString const good = folder.filePath(QStringLiteral("numbered.txt"));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QString const path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closed before the host starts, so that the buffered bytes are on disk when the other
        // process opens the file.
        file.close();
        HostRun const run = runHost(QStringList() << QStringLiteral("import") << QStringLiteral("Cut File ANSI") << good
                                                  << QStringLiteral("import") << QString::fromLatin1(c.format) << path
                                                  << QStringLiteral("summary"),
                                    folder.filePath(QStringLiteral("config")));
        EXPECT_NE(0, run.exitCode);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        // The verb stops the run: nothing after it is printed.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}
