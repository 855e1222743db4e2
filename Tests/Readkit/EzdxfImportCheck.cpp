// Imports the drawings an ezdxf script writes and compares them with what ezdxf reads back.
#include "EzdxfImportCheck.h"

#include "AAMATesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorImpExp/ImporterFactory.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/PluginLoader.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

QJsonObject readJson(QString const& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool importThroughPlugin(QString const& format, QString const& path, DocumentPat& document)
{
    ImporterFactory* factory = pluginFactory<ImporterFactory>(QStringLiteral("Readkit"));
    EXPECT_TRUE(factory);
    boost::shared_ptr<Importer> importer = factory ? factory->createImporter(format)
                                                   : boost::shared_ptr<Importer>();
    EXPECT_TRUE(importer);
    QFile file(path);
    if (!importer || !file.open(QIODevice::ReadOnly) || !importer->importFile(file, path, &document))
        return false;
    // As the host records it.
    document.setFilePath(path);
    return true;
}

bool runDrawingScript(QString const& script, QString const& folder, QString* error)
{
    QString scriptPath = sourceDir() + QStringLiteral("/Tests/Readkit/data/") + script;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList() << scriptPath << folder);
    bool const ran = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
                     python.exitCode() == 0;
    if (!ran && error)
        *error = QString::fromLocal8Bit(python.readAllStandardError());
    return ran;
}

QByteArray hostOutput(QStringList const& arguments, QString const& configFolder)
{
    HostRun const run = runHost(arguments, configFolder);
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    return run.out.toUtf8();
}

namespace {

PiecePatPtr pieceNamed(DocumentPat const& document, QString const& name)
{
    for (PiecePatPtr const& piece : document.pieces())
        if (piece->name() == name)
            return piece;
    return PiecePatPtr();
}

} // namespace

void checkEzdxfImport(QString const& format, QString const& script, char const* optionsKey, int drawingCount)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!runDrawingScript(script, folder.path(), &error))
        GTEST_SKIP() << "ezdxf unavailable: " << error.toStdString();
    QJsonObject expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    ASSERT_EQ(drawingCount, expected.size());

    for (QString const& drawing : expected.keys()) {
        SCOPED_TRACE(drawing.toStdString());
        // Inches, as the drawings are written.
        QSettings().setValue(QString::fromLatin1(optionsKey),
                             QStringList() << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("0")
                                           << QStringLiteral("0"));
        QJsonObject wanted = expected.value(drawing).toObject();
        DocumentPat document;
        ASSERT_TRUE(importThroughPlugin(format, folder.filePath(drawing), document));
        QJsonObject report = summary(document);
        EXPECT_EQ(wanted.value(QStringLiteral("sizes")), report.value(QStringLiteral("sizes")));
        EXPECT_EQ(wanted.value(QStringLiteral("baseSize")), report.value(QStringLiteral("baseSize")));

        QJsonArray wantedPieces = wanted.value(QStringLiteral("pieces")).toArray();
        QJsonObject built = piecesByName(report);
        ASSERT_EQ(wantedPieces.size(), built.size());
        for (QJsonValue const& value : wantedPieces) {
            QJsonObject piece = value.toObject();
            QString name = piece.value(QStringLiteral("name")).toString();
            SCOPED_TRACE(name.toStdString());
            QJsonObject got = built.value(name).toObject();
            for (char const* count :
                 {"points", "turnPoints", "curvePoints", "notches", "drillHoles", "internalLines", "texts"})
                EXPECT_EQ(piece.value(QLatin1String(count)).toInt(), got.value(QLatin1String(count)).toInt())
                    << count;

            // The grading of the outline's first point, per size.
            PiecePatPtr imported = pieceNamed(document, name);
            ASSERT_TRUE(imported);
            if (piece.contains(QLatin1String("singlePoints"))) {
                EXPECT_EQ(piece.value(QLatin1String("singlePoints")).toInt(), imported->group()->internalPoints().size());
            }
            if (piece.contains(QLatin1String("mirrorLine"))) {
                EXPECT_EQ(piece.value(QLatin1String("mirrorLine")).toBool(), imported->group()->hasMirrorLine());
            }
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
        QString const config = folder.filePath(QStringLiteral("config"));
        EXPECT_EQ(report, QJsonDocument::fromJson(hostOutput(QStringList(import) << QStringLiteral("summary"), config)).object());
        EXPECT_EQ(DocumentReport::dump(document).toStdString(),
                  QString::fromUtf8(hostOutput(QStringList(import) << QStringLiteral("dump"), config)).toStdString());
    }
}

} // namespace Testing
} // namespace QorSystem
