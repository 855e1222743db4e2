// Drawings exported as the host exports them, checked by an independent DXF reader (ezdxf,
// through /usr/bin/python3) against the document's dump.
#include "ExportFixture.h"

#include <PatternExporterFactory.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorCore/QorApplication.h>
#include <QorImpExp/DXFOptions.h>
#include <Shapebase/DocumentReport.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// Opening is tried first, and a failed write returns -1, so either failure gives false. Empty text
// writes 0 bytes and still counts as success.
bool writeText(QString const& path, QString const& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Exports the document as the host does: prepare, then the drawing into the file it opened.
void exportAs(QString const& format, DocumentPat const& document, QString const& path)
{
    boost::shared_ptr<Exporter<Document>> exporter = PatternExporterFactory::instance()->createExporter(format);
    // A failed ASSERT leaves this function alone; the calling loop carries on with its next
    // statement.
    ASSERT_TRUE(exporter);
    ASSERT_TRUE(exporter->canExport(document));
    ASSERT_TRUE(exporter->prepare(document));
    ASSERT_FALSE(exporter->prompt());
    // Answers a request for a save name with the proposed one, so the export can run unattended.
    // The test later looks for the rule table beside the drawing under the same base name.
    QorApplication::instance()->setSaveFileScript(
        [](QString const&, QString const&, QString const& proposed, int*) { return proposed; });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    exporter->exportDocument(document, &file, path);
    file.close();
    // The application object is shared, so an empty script is put back to keep this answer from
    // reaching later tests.
    QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
}

// The script receives the word "check" followed by the jobs, and reports the outcome through its
// exit code. Both of its output streams go into the failure message, because the details of a
// mismatch are known to the script alone.
void check(QStringList const& arguments)
{
    QString const script = Testing::sourceDir() + QStringLiteral("/Tests/Writekit/data/check_dxf_export.py");
    Testing::ToolRun const python = Testing::runPython(script, QStringList{QStringLiteral("check")} + arguments);
    EXPECT_EQ(0, python.exitCode) << python.out.toStdString() << python.err.toStdString();
}

// Two graded pieces with curves, notches, lines, a punch hole and a seam, a plain one without a
// name and a repeated name.
DocumentPatPtr pattern()
{
    DocumentPatPtr document = ExportFixture::document(
        {{34, QStringLiteral("XS")}, {36, QStringLiteral("S")}, {38, QStringLiteral("M")}, {40, QStringLiteral("L")}},
        36);
    PiecePatPtr front = addPiece(*document, QStringLiteral("Front"), -30.0);
    CDbGroupObject* group = front->group();
    CDbPointQOR* a = group->groupAddVector(new CDbPointPAT(-29, 0.5));
    CDbPointQOR* b = group->groupAddVector(new CDbPointPAT(-21, 0.5));
    group->getFirstGabarit()->addSewing(new Sewing(group->addLine(new LineObject(a, b, LineObject::SewingLine))));
    group->setSeam(true);
    addPiece(*document, QStringLiteral("Front"), 0.0, 14.0, 8.0);
    addRectangle(*document, QString(), 20.0, 6.0, 12.0);
    return document;
}

} // namespace

TEST(EzdxfExportCheck, GradedDrawingsAndRuleTablesMatchTheDocument)
{
    // Tested before any document is built. A system without the reader skips the test, since the
    // drawings can't be judged there.
    if (!Testing::systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    QTemporaryDir folder;
    DocumentPatPtr document = pattern();
    QString const dump = folder.filePath(QStringLiteral("pattern.dump"));
    // The dump is written once, before the exports, and serves as the common reference for the
    // four jobs.
    ASSERT_TRUE(writeText(dump, DocumentReport::dump(*document)));

    // The first two rows ask for a grade rule table, so they are checked together with a .rul
    // file. The last two leave that flag out and are checked with --per-size instead. The sewing
    // line flag is set in the third row alone.
    struct Case
    {
        char const* format;
        char const* key;
        int flags;
        char const* file;
        bool perSize;
    } const cases[] = {
        {"DXF-AAMA", "aama_export_options", DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers,
         "coat.aama.dxf", false},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers,
         "coat.astm.dxf", false},
        {"DXF-AAMA", "aama_export_options", DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::SewingLines,
         "sizes.aama.dxf", true},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Grading | DXFOptions::SizeNumbers, "sizes.astm.dxf", true},
    };
    QStringList jobs;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        // Messages from the previous row are dropped, so those examined after the export belong to
        // this drawing.
        QorApplication::instance()->clearMessages();
        DXFOptions options;
        options.flags = c.flags;
        // The options travel through the application settings under the format's key and are not
        // passed to exportAs, so they have to be stored before it runs.
        QSettings().setValue(QLatin1String(c.key), QVariant::fromValue(options));
        QString const path = folder.filePath(QLatin1String(c.file));
        exportAs(QLatin1String(c.format), *document, path);
        // Warnings are tolerated, but a message of another kind fails the row.
        for (QorApplication::Message const& message : QorApplication::instance()->messages())
            EXPECT_EQ(QorApplication::Message::Warning, message.kind) << message.text.toStdString();

        QStringList arguments = {dump, path};
        // completeBaseName removes just the last suffix: "coat.aama.dxf" becomes "coat.aama", and
        // the rule table is sought as "coat.aama.rul" in the same folder. baseName would cut it
        // down to "coat" and make both formats share one name.
        if (c.perSize)
            arguments << QStringLiteral("--per-size");
        else
            arguments << QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                             QStringLiteral(".rul");
        if (QLatin1String(c.format) == QLatin1String("DXF-ASTM"))
            arguments << QStringLiteral("--astm");
        if (c.flags & DXFOptions::SewingLines)
            arguments << QStringLiteral("--sewing-lines");
        // A "+" separates one job from the next. Adding it only when a job is already present
        // avoids a leading separator, so four jobs get three of them.
        if (!jobs.isEmpty())
            jobs << QStringLiteral("+");
        jobs << arguments;
    }
    // The jobs are checked in a single Python run after the loop, so the interpreter and ezdxf are
    // loaded once. The SCOPED_TRACE of a row has ended by now, so the script's output has to tell
    // which drawing failed.
    check(jobs);
}
