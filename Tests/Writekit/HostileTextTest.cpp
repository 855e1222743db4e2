// Names and texts that hold field separators, line ends, PostScript and XML delimiters and
// non-ASCII letters, through every text-based writer; the files are read back by independent
// readers (python's csv, xmllint, ghostscript, ezdxf).
#include "ExportFixture.h"

#include <DXFAAMAExporter.h>
#include <DXFASTMExporter.h>
#include <Exporter/Frame/FrameExporter.h>
#include <Exporter/Illustrator/IllustratorExporter.h>
#include <Exporter/Specs/MeasurementChartsExporter.h>
#include <Exporter/Specs/SpecsExporter.h>
#include <Exporter/Text/ManagerTextExporter.h>
#include <Exporter/Text/TextExporter.h>
#include <Exporter/XML/VemXExporter.h>
#include <Exporter/XML/XMLExporterImpl.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameMeasurementChart.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/FrameSpec.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/TextQOR.h>
#include <QorImpExp/DXFOptions.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/DocumentBuilders.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// Puts one string full of delimiters into a document, writes it with each text-based exporter to a
// file of its own, and has a python script parse the files. The string mixes a tab, CR and LF for
// the column formats, parentheses and a backslash for PostScript, "]]>", which ends a CDATA
// section in XML, and a euro sign, which Latin-1 lacks. All the writers share one document, and
// the script runs once, after the last file is closed.
QString const kHostile = QString::fromUtf8("A\tB\rC\nD (E) \\F ]]> G\xC3\xA9\xE2\x82\xAC");

// The text is appended and not put in place of the name, so elements that had different names keep
// them different.
void rename(BaseFrame* element)
{
    element->setName(element->name() + QLatin1Char(' ') + kHostile);
}

// The framed document with the name, description and texts of its pieces "Front", and every
// element name of the set "Body", holding the hostile text; the set gets a spec of that name
// too. A plain square piece goes with them.
DocumentPatPtr hostileDocument()
{
    DocumentPatPtr document = Testing::framedDocument();
    // A plain piece beside the hostile one: their rows must have the same columns.
    Testing::addSquare(*document, 20, 0, 5);
    for (PiecePatPtr const& piece : document->stylePieces(255)) {
        // The name is tested before the lines below overwrite it. Pieces with other names, such as
        // the square, stay plain, so the output has both kinds of row.
        if (piece->group()->pieceInfo()->name != QStringLiteral("Front"))
            continue;
        CDbPieceInfo* info = piece->group()->pieceInfo();
        info->name = kHostile;
        info->description = kHostile;
        info->fabric = kHostile;
        info->pieceCode = kHostile;
        piece->group()->addText(new TextQOR(kHostile, GeoPoint2D(1, 1)));
    }
    // A local copy is edited, so the changes count only once setSummaryInfo hands it back.
    SummaryInfo summary = document->summaryInfo();
    summary.comments = kHostile;
    summary.keywords = kHostile;
    document->setSummaryInfo(summary);
    FrameSet* body = document->database()->gestFrames()->findSet(QStringLiteral("Body"));
    for (FrameCenter* center : body->centers()) {
        // Centres, their frames, links, charts and specs are all renamed, as each of the three
        // frame-set writers puts out a different part of the set.
        for (FrameFrame* frame : center->frames())
            rename(frame);
        rename(center);
    }
    for (FrameLink* link : body->links())
        rename(link);
    for (FrameMeasurementChart* chart : body->measurementCharts())
        rename(chart);
    for (FrameSpec* spec : body->specs())
        rename(spec);
    // Unlike the renamed elements, this one has no ordinary text in front. It is inserted after
    // the loops, so rename does not add the string a second time.
    BaseFramePtr spec(new FrameSpec(kHostile));
    // Three values, one for each size of the framed document.
    spec->setValues({1, 2, 3}, {});
    body->insertElement(spec);
    return document;
}

typedef std::function<void(DocumentPat const&, QIODevice*)> Write;

// The column text writer as its adapters hold it.
struct ColumnText : TextExporter
{
};

TextExportOptions separatedBy(QString const& separator)
{
    TextExportOptions options;
    options.fieldSeparator = separator;
    // The repeat separator must differ from the field separator, or repeated values could not be
    // told from fields: tab goes with the group separator, and a semicolon with a comma.
    options.repeatSeparator = separator == TextExportOptions::tab() ? TextExportOptions::groupSeparator() : QStringLiteral(",");
    options.oneLinePerSize = true;
    return options;
}

} // namespace

TEST(HostileTexts, EveryTextWriterWritesAFileItsReaderParses)
{
    QTemporaryDir folder;
    DocumentPatPtr document = hostileDocument();
    QString const body = QStringLiteral("Body");
    DXFOptions dxf;
    struct Case
    {
        // The script receives only the folder, so it has to know the files by these names; a new
        // or renamed one needs a change there too.
        char const* file;
        Write write;
    } const cases[] = {
        {"text.tab.txt",
         [](DocumentPat const& d, QIODevice* out) {
             ColumnText().exportDocument(d, out, QString(), separatedBy(TextExportOptions::tab()), TextIndexList());
         }},
        {"text.semicolon.txt",
         [](DocumentPat const& d, QIODevice* out) {
             ColumnText().exportDocument(d, out, QString(), separatedBy(QStringLiteral(";")), TextIndexList());
         }},
        {"manager.tab.txt",
         [](DocumentPat const& d, QIODevice* out) {
             ManagerTextExporter writer;
             // The call goes through the base class, to reach the three-argument exportDocument of
             // the general exporter interface.
             static_cast<Exporter<DocumentPat>&>(writer).exportDocument(d, out, QString());
         }},
        {"frame.frame.txt",
         [&](DocumentPat const& d, QIODevice* out) { FrameExporter().exportDocument(d, out, QString(), body); }},
        {"specs.frame.txt",
         [&](DocumentPat const& d, QIODevice* out) { SpecsExporter().exportDocument(d, out, QString(), body); }},
        {"charts.frame.txt",
         [&](DocumentPat const& d, QIODevice* out) {
             MeasurementChartsExporter().exportDocument(d, out, QString(), body);
         }},
        {"manager.xml", [](DocumentPat const& d, QIODevice* out) { XMLExporterImpl().exportDocument(d, out, QString()); }},
        {"vemx.xml", [](DocumentPat const& d, QIODevice* out) { VemXExporter().exportDocument(d, out, QString()); }},
        {"pieces.ai",
         [](DocumentPat const& d, QIODevice* out) {
             // The scale is static and stays set after the call, so it is given here and not left
             // to whatever ran before.
             IllustratorExporter::setScale(1.0);
             // The hostile name is passed as the document's file name only; the real file is
             // pieces.ai, so the disk never sees these characters.
             IllustratorExporter().exportDocument(d, out, kHostile + QStringLiteral(".ai"),
                                                  IllustratorExporter::Pieces | IllustratorExporter::PieceInfo);
         }},
        {"aama.dxf",
         [&](DocumentPat const& d, QIODevice* out) { DXFAAMAExporter().exportDocument(d, out, QString(), dxf, QString()); }},
        {"astm.dxf",
         [&](DocumentPat const& d, QIODevice* out) { DXFASTMExporter().exportDocument(d, out, QString(), dxf, QString()); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(folder.filePath(QLatin1String(c.file)));
        // A file that cannot be opened ends the test here, before the script could run on an
        // incomplete folder.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        c.write(*document, &file);
        // Closing flushes the buffer, so the size below and the script see the complete file.
        file.close();
        EXPECT_GT(file.size(), 0);
    }
    Testing::ToolRun const python =
        Testing::runPython(Testing::sourceDir() + QStringLiteral("/Tests/Writekit/data/check_hostile_texts.py"), {folder.path()});
    // One exit code covers all the files; the script's own output, added to the message, tells
    // which one failed.
    EXPECT_EQ(0, python.exitCode) << python.out.toStdString() << python.err.toStdString();
}
