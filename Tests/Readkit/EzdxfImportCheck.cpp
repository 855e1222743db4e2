// Imports the drawings an ezdxf script writes and compares them with what ezdxf reads back.
#include "EzdxfImportCheck.h"

#include "AAMATesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/Logger.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorImpExp/ImporterFactory.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/PluginLoader.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace QorSystem {
namespace Testing {

// A function that returns a value cannot use ASSERT, so a file that does not open is reported and
// then read as an empty object. Malformed JSON gives an empty object as well, without a report;
// callers notice either by asserting the number of entries.
QJsonObject readJson(QString const& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Asks the Readkit plug-in's factory for the importer of the format and lets it fill the caller's
// document. A missing factory or importer is reported by the EXPECTs, which do not stop the
// function, so the null checks after them are needed too.
bool importThroughPlugin(QString const& format, QString const& path, DocumentPat& document)
{
    ImporterFactory* factory = pluginFactory<ImporterFactory>(QStringLiteral("Readkit"));
    EXPECT_TRUE(factory);
    boost::shared_ptr<Importer> importer = factory ? factory->createImporter(format)
                                                   : boost::shared_ptr<Importer>();
    EXPECT_TRUE(importer);
    QFile file(path);
    // The order matters: the importer is tested before it is used, and the file is open before
    // importFile reads it. Any of the three failing returns false, with the document's path left
    // unset.
    if (!importer || !file.open(QIODevice::ReadOnly) || !importer->importFile(file, path, &document))
        return false;
    // As the host records it.
    document.setFilePath(path);
    return true;
}

// The script gets the output folder as its only argument. The error text is written only on
// failure, and a caller that does not want it may pass null.
bool runDrawingScript(QString const& script, QString const& folder, QString* error)
{
    ToolRun const python = runPython(sourceDir() + QStringLiteral("/Tests/Readkit/data/") + script, {folder});
    if (!python.ran && error)
        *error = QString::fromLocal8Bit(python.err);
    return python.ran;
}

// Runs the host with its settings in configFolder and returns its standard output as UTF-8. A bad
// exit code is reported but does not stop the function, so the caller still receives whatever was
// printed. errors may be null; its bytes are in the local 8-bit encoding and must be decoded as
// such.
QByteArray hostOutput(QStringList const& arguments, QString const& configFolder, QByteArray* errors)
{
    // Log lines go to standard error, for `errors`.
    HostRun const run = runHost(arguments, configFolder, QString(), QStringList(QStringLiteral("QOR_ECHO_LOG=1")));
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    if (errors)
        *errors = run.err.toLocal8Bit();
    return run.out.toUtf8();
}

namespace {

// Gives the first piece of that name, or an empty pointer, which callers must test before use.
PiecePatPtr pieceNamed(DocumentPat const& document, QString const& name)
{
    for (PiecePatPtr const& piece : document.pieces())
        if (piece->name() == name)
            return piece;
    return PiecePatPtr();
}

// The piece's notches from the lower left corner of its outline.
std::vector<CDbPointQOR const*> notchesOf(PiecePat const& piece, GeoPoint2D* corner)
{
    // The corner is the least x and the least y over the outline's points and need not be a point
    // itself: (0, 2) and (3, 0) give (0, 0).
    GeoRectangle outline;
    for (CDbPointQOR const* point : piece.group()->getFirstGabarit()->points())
        outline.include(point->basePosition());
    *corner = GeoPoint2D(outline.minX(), outline.minY());
    // The pointers belong to the piece and are valid only as long as it keeps its points.
    std::vector<CDbPointQOR const*> notches;
    for (CDbPointQOR const* point : piece.group()->vectors())
        if (point->isNotch())
            notches.push_back(point);
    return notches;
}

// One piece against what ezdxf read: each notch drawn is one notch of the piece, at its
// place (within 0.05 mm), with the angle drawn and the grading per size.
void checkNotches(PiecePat const& piece, QJsonObject const& wanted)
{
    GeoPoint2D corner;
    std::vector<CDbPointQOR const*> notches = notchesOf(piece, &corner);
    // Each entry is x, y and an angle in degrees, the angle being null where none is to be
    // checked.
    QJsonArray drawn = wanted.value(QStringLiteral("notches")).toArray();
    // The search below goes from drawn to imported notches only, so this count is what reveals an
    // imported notch that was never drawn.
    EXPECT_EQ(std::size_t(drawn.size()), notches.size());
    // Parallel to the drawn notches: entry i holds one x, y offset per size for notch i, so both
    // arrays need the same length.
    QJsonArray grading = wanted.value(QStringLiteral("notchGrading")).toArray();
    for (int i = 0; i < drawn.size(); ++i) {
        QJsonArray notch = drawn[i].toArray();
        GeoPoint2D position(notch[0].toDouble(), notch[1].toDouble());
        SCOPED_TRACE("notch drawn at " + std::to_string(position.x()) + ", " + std::to_string(position.y()));
        // Drawn positions are relative to the corner, so it is taken off first: with the corner at
        // (10, 20), a notch at (12, 25) is compared as (2, 5).
        auto found = std::find_if(notches.begin(), notches.end(), [&](CDbPointQOR const* point) {
            return (point->basePosition() - corner).distance(position) <= 0.005;
        });
        // found is dereferenced below, so a missing notch ends the check of this piece.
        ASSERT_TRUE(found != notches.end());
        if (!notch[2].isNull()) {
            // Comparing cosine and sine instead of angles needs no wrapping: 0 and 360 degrees
            // give the same direction, and 90 gives (0, 1).
            double radians = notch[2].toDouble() * M_PI / 180.0;
            EXPECT_NEAR(std::cos(radians), (*found)->notchDirectionX(), 1e-6);
            EXPECT_NEAR(std::sin(radians), (*found)->notchDirectionY(), 1e-6);
        }
        QJsonArray sizes = grading[i].toArray();
        for (int size = 0; size < sizes.size(); ++size) {
            QJsonArray delta = sizes[size].toArray();
            EXPECT_NEAR(delta[0].toDouble(), (*found)->delta(t_0_Based(size)).x(), 1e-4) << "size " << size;
            EXPECT_NEAR(delta[1].toDouble(), (*found)->delta(t_0_Based(size)).y(), 1e-4) << "size " << size;
        }
    }
}

} // namespace

// Imports each drawing twice over: in this process through the plug-in, compared with the script's
// JSON, and then in the host, compared with the plug-in's result. A failed ASSERT ends the whole
// check, so the drawings after it are not tried.
void checkEzdxfImport(QString const& format, QString const& script, char const* optionsKey, int drawingCount)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(script, folder.path(), &error)) << error.toStdString();
    QJsonObject expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    // Without this, an empty expected.json would leave the loop nothing to do and the test would
    // pass unchecked.
    ASSERT_EQ(drawingCount, expected.size());

    for (QString const& drawing : expected.keys()) {
        SCOPED_TRACE(drawing.toStdString());
        // Inches, as the drawings are written.
        QSettings().setValue(QString::fromLatin1(optionsKey),
                             QStringList() << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("0")
                                           << QStringLiteral("0"));
        QJsonObject wanted = expected.value(drawing).toObject();
        // A new document for each drawing, so that no piece is left over from the one before.
        DocumentPat document;
        ASSERT_TRUE(importThroughPlugin(format, folder.filePath(drawing), document));
        QJsonObject report = summary(document);
        EXPECT_EQ(wanted.value(QStringLiteral("sizes")), report.value(QStringLiteral("sizes")));
        EXPECT_EQ(wanted.value(QStringLiteral("baseSize")), report.value(QStringLiteral("baseSize")));

        QJsonArray wantedPieces = wanted.value(QStringLiteral("pieces")).toArray();
        QJsonObject built = piecesByName(report);
        // built is keyed by name and an object holds a key once, so imported pieces that share a
        // name also show up here as a wrong count.
        ASSERT_EQ(wantedPieces.size(), built.size());
        for (QJsonValue const& value : wantedPieces) {
            QJsonObject piece = value.toObject();
            QString name = piece.value(QStringLiteral("name")).toString();
            SCOPED_TRACE(name.toStdString());
            QJsonObject got = built.value(name).toObject();
            // The same key is read on both sides. A count the script leaves out reads as 0, which
            // means that none is expected.
            for (char const* count :
                 {"points", "turnPoints", "curvePoints", "notches", "drillHoles", "internalLines", "texts"})
                EXPECT_EQ(piece.value(QLatin1String(count)).toInt(), got.value(QLatin1String(count)).toInt())
                    << count;

            // The grading of the outline's first point, per size.
            PiecePatPtr imported = pieceNamed(document, name);
            ASSERT_TRUE(imported);
            // Unlike the counts above, this key and the mirror line are checked only where the
            // script states them; absence does not mean 0 or false.
            if (piece.contains(QLatin1String("singlePoints"))) {
                EXPECT_EQ(piece.value(QLatin1String("singlePoints")).toInt(), imported->group()->internalPoints().size());
            }
            if (piece.contains(QLatin1String("mirrorLine"))) {
                EXPECT_EQ(piece.value(QLatin1String("mirrorLine")).toBool(), imported->group()->hasMirrorLine());
            }
            // One point stands for the outline's grading. Entry 0 of the array belongs to size
            // index 0, and an absent array checks nothing.
            CDbPointQOR const* first = imported->group()->getFirstGabarit()->points().front();
            QJsonArray grading = piece.value(QStringLiteral("firstPointGrading")).toArray();
            for (int size = 0; size < grading.size(); ++size) {
                QJsonArray delta = grading[size].toArray();
                EXPECT_NEAR(delta[0].toDouble(), first->delta(t_0_Based(size)).x(), 1e-4) << "size " << size;
                EXPECT_NEAR(delta[1].toDouble(), first->delta(t_0_Based(size)).y(), 1e-4) << "size " << size;
            }
        }

        // The host program builds the same document; settings of its own: the default
        // options (inches).
        QStringList const import = QStringList() << QStringLiteral("import") << format << folder.filePath(drawing);
        // Lies inside the temporary folder, so it goes away with it; the options stored through
        // QSettings above are not passed to the host.
        QString const config = folder.filePath(QStringLiteral("config"));
        // Parsed before comparing, so spacing and key order do not matter. The dump below comes
        // from a second run and has to match character by character.
        EXPECT_EQ(report, QJsonDocument::fromJson(hostOutput(QStringList(import) << QStringLiteral("summary"), config)).object());
        EXPECT_EQ(DocumentReport::dump(document).toStdString(),
                  QString::fromUtf8(hostOutput(QStringList(import) << QStringLiteral("dump"), config)).toStdString());
    }
}

// Compares the notches of each drawing with the script's JSON, then checks that the host gives the
// same summary, shows as many notches in its dump and logs the same loose ones.
void checkEzdxfNotches(QString const& script, int drawingCount)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(script, folder.path(), &error)) << error.toStdString();
    QJsonObject expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    ASSERT_EQ(drawingCount, expected.size());
    QString const config = folder.filePath(QStringLiteral("config"));

    for (QString const& drawing : expected.keys()) {
        SCOPED_TRACE(drawing.toStdString());
        // The file name decides: "x.astm.dxf" is read as ASTM, everything else as AAMA. Format and
        // options key are chosen together so that the options reach the importer that runs.
        bool const astm = drawing.endsWith(QLatin1String(".astm.dxf"));
        QString const format = astm ? QStringLiteral("DXF-ASTM") : QStringLiteral("DXF-AAMA");
        QString const key = astm ? QStringLiteral("astm_import_options") : QStringLiteral("aama_import_options");
        // Centimetres, 100 %, sew lines.
        QStringList const options{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")};
        // The same list goes to the host further down, joined as "1,1,1,0", so that both imports
        // run with equal options.
        QSettings().setValue(key, options);
        QJsonObject wanted = expected.value(drawing).toObject();
        // Boxes and log lines left by the previous drawing would be counted for this one, so both
        // are cleared before the import.
        MessageBoxCloser::instance()->clear();
        Sinks::clearAll();
        DocumentPat document;
        ASSERT_TRUE(importThroughPlugin(format, folder.filePath(drawing), document));
        // Taken right after the import, before later steps can add lines of their own.
        std::vector<std::string> const logged = Sinks::logLines(2);
        EXPECT_TRUE(MessageBoxCloser::instance()->boxes().empty()) << "every piece graded";
        QJsonObject report = summary(document);
        if (wanted.contains(QStringLiteral("sizes"))) {
            EXPECT_EQ(wanted.value(QStringLiteral("sizes")), report.value(QStringLiteral("sizes")));
            EXPECT_EQ(wanted.value(QStringLiteral("baseSize")), report.value(QStringLiteral("baseSize")));
        }

        QJsonArray wantedPieces = wanted.value(QStringLiteral("pieces")).toArray();
        // Counts the document's own pieces, not an object keyed by name, so two pieces with one
        // name count as two.
        ASSERT_EQ(wantedPieces.size(), document.pieces().size());
        // Sums the drawn notches over all pieces, for comparison with the host's dump, which
        // covers the whole document.
        int notchCount = 0;
        QStringList loose; // the log line of each notch on no line of its piece
        for (QJsonValue const& value : wantedPieces) {
            QJsonObject piece = value.toObject();
            QString name = piece.value(QStringLiteral("name")).toString();
            SCOPED_TRACE(name.toStdString());
            PiecePatPtr imported = pieceNamed(document, name);
            ASSERT_TRUE(imported);
            checkNotches(*imported, piece);
            notchCount += piece.value(QStringLiteral("notches")).toArray().size();
            // Builds the exact line expected in the log: a notch at 12.5, 3 of piece FRONT gives
            // "Notch at 12.5 3 of piece FRONT lies on no line of the piece". The name is filled in
            // last, so a percent sign in it cannot be taken for a placeholder.
            for (QJsonValue const& notch : piece.value(QStringLiteral("loose")).toArray())
                loose << QStringLiteral("Notch at %1 %2 of piece %3 lies on no line of the piece")
                             .arg(notch.toArray()[0].toDouble())
                             .arg(notch.toArray()[1].toDouble())
                             .arg(name);
            EXPECT_EQ(piece.value(QStringLiteral("internalLines")).toInt(),
                      piecesByName(report).value(name).toObject().value(QStringLiteral("internalLines")).toInt());
        }

        // The host program builds the same document, and its dump shows every notch.
        QStringList const import{QStringLiteral("option"), key, options.join(QLatin1Char(',')),
                                 QStringLiteral("import"), format, folder.filePath(drawing)};
        EXPECT_EQ(report, QJsonDocument::fromJson(hostOutput(import + QStringList(QStringLiteral("summary")), config))
                              .object());
        QByteArray errors;
        // Only this run hands over its errors. The summary run imports the drawing too, and adding
        // its log would show each loose notch twice.
        QByteArray dump = hostOutput(import + QStringList(QStringLiteral("dump")), config, &errors);
        EXPECT_EQ(notchCount, dump.count(" notch direction "));

        // A notch on no line is logged once, by the plug-in and by the host.
        QStringList pluginLog;
        for (std::string const& line : logged)
            pluginLog << QString::fromStdString(line);
        QStringList hostLog = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Other log lines are dropped, but those kept are compared whole, so the host must print
        // the message without anything around it.
        hostLog = hostLog.filter(QStringLiteral("lies on no line"));
        pluginLog = pluginLog.filter(QStringLiteral("lies on no line"));
        // The log need not follow the order of the JSON, so all three lists are sorted. Sorting
        // keeps duplicates: a notch logged twice still makes the lists differ.
        for (QStringList* log : {&loose, &pluginLog, &hostLog})
            log->sort();
        EXPECT_EQ(loose, pluginLog);
        EXPECT_EQ(loose, hostLog);
    }
}

} // namespace Testing
} // namespace QorSystem
