/*
 * Writes a whole document as indented XML: file facts, summary, sizes, pieces and, when there is a
 * database, the frame sets of its plan. exportDocument fixes that order and passes one stream
 * writer to a helper for each section, and each helper closes the elements it opens. A piece's
 * section combines its stored settings, point counts taken from its group object, its frame
 * skeleton, its grading drawing and references to its clones.
 */
#include "XMLExporterImpl.h"
#include "XMLFigures.h"
#include "XMLFrameSets.h"
#include "XMLPieceDrawing.h"
#include "../PointCodeCount.h"
#include "../ExportBounds.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/ControlSkeleton.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/IteratorVector.h>
#include <QorCore/AssertionError.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamWriter>

namespace QorSystem {

using namespace ManagerXml;

namespace {
// Selector passed to stylePieces(), the same for the check and for the writing, so that the pieces
// written are the ones checked.
const int kAllPieces = 255;

// An invalid date gives an empty text, so its element is still written, but empty.
QString dateText(QDateTime const& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// The frame skeleton at the stored positions: the centre, then each frame, two points a
// figure.
void exportImageFrame(QXmlStreamWriter& xml, CDbGroupObject const& group)
{
    // Only the skeleton of the first contour is drawn.
    GabaritObject const* contour = group.getFirstGabarit();
    boost::shared_ptr<ControlSkeleton> const skeleton = contour ? contour->controlSkeleton() : nullptr;
    // A group without grading data gets no image_frame, although the positions used below are the
    // stored ones.
    if (!skeleton || !group.getGradingData())
        return;
    xml.writeStartElement(QStringLiteral("image_frame"));
    if (ControlCenter const* center = skeleton->center()) {
        GeoPoint2D first, second;
        center->calculatePositionEnd(&first, &second);
        constructFigure(xml, first, second, e_Solid, SizeBreak::xsmall.color(), true);
    }
    // Each frame takes its ends from its contour points 1 and 2. A missing first point leaves a
    // default position, while a missing second one is replaced by the result of
    // calculateIntersectionOfCenter().
    for (ControlFrame const& frame : skeleton->frames()) {
        CDbPointQOR const* one = frame.getVectorContour(1);
        CDbPointQOR const* two = frame.getVectorContour(2);
        GeoPoint2D const first = one ? one->basePosition() : GeoPoint2D();
        GeoPoint2D second = two ? two->basePosition() : GeoPoint2D();
        if (!two)
            frame.calculateIntersectionOfCenter(&second);
        // The size break colours only tell the kinds of line apart here: xsmall for the centre,
        // large for a linked frame, xlarge for any other.
        QColor const color = frame.isInFrameLink() ? SizeBreak::large.color() : SizeBreak::xlarge.color();
        constructFigure(xml, first, second, e_Solid, color, true);
    }
    xml.writeEndElement();
}

void writeFile(QXmlStreamWriter& xml, DocumentPat const& document)
{
    QFileInfo const file(document.filePath());
    // A document with no path, or whose file no longer exists, gets no file element at all.
    if (document.filePath().isEmpty() || !file.exists())
        return;
    xml.writeStartElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("file_name"), file.fileName());
    // The folder without the file name: /work/a.pat gives file_name "a.pat" and location "/work".
    xml.writeTextElement(QStringLiteral("location"), file.absolutePath());
    // What QFileInfo::created() gave: the birth time where the file system keeps one.
    QDateTime const born = file.birthTime().isValid() ? file.birthTime() : file.metadataChangeTime();
    xml.writeTextElement(QStringLiteral("date_created"), dateText(born));
    xml.writeTextElement(QStringLiteral("date_modified"), dateText(file.lastModified()));
    xml.writeEndElement();
}

void writeSummary(QXmlStreamWriter& xml, SummaryInfo const& summary)
{
    // The three child elements are written even when their texts are empty, unlike the file
    // element, which can be missing.
    xml.writeStartElement(QStringLiteral("summary"));
    xml.writeTextElement(QStringLiteral("comments"), summary.comments);
    xml.writeTextElement(QStringLiteral("keywords"), summary.keywords);
    xml.writeTextElement(QStringLiteral("date_stamped"), dateText(summary.date));
    xml.writeEndElement();
}

void writeSizes(QXmlStreamWriter& xml, GradingNest const& nest)
{
    QListEx<GradingSize> const sizes = nest.sizeList();
    // Each size becomes its own grading_nest directly under the root, with no element around the
    // list; an empty list writes nothing.
    for (GradingSize const& size : sizes) {
        xml.writeStartElement(QStringLiteral("grading_nest"));
        xml.writeTextElement(QStringLiteral("size"), integer(size.number));
        xml.writeTextElement(QStringLiteral("breaks"), size.sizeBreak.toString());
        xml.writeTextElement(QStringLiteral("specials"), size.specials);
        // QColor::name() gives the form #rrggbb, so pure red is written as #ff0000.
        xml.writeTextElement(QStringLiteral("color"), size.color.name());
        xml.writeEndElement();
    }
}

// Takes a step code, not an angle: 2 gives "90". A code outside 1 to 3, 0 included, gives "none"
// in the installed translation, so that word can change with the program's language while the
// angles do not.
QString rotationText(int step)
{
    switch (step) {
    case 1:
        return QStringLiteral("45");
    case 2:
        return QStringLiteral("90");
    case 3:
        return QStringLiteral("180");
    default:
        return QCoreApplication::translate("QCoreApplication", "none");
    }
}

void writePiece(QXmlStreamWriter& xml, PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    // Stands before the group is first used and before the piece element is opened.
    QOR_CHECK(group);
    PieceInfo const info = piece.info();
    auto text = [&xml](char const* name, QString const& value) { xml.writeTextElement(QLatin1String(name), value); };
    xml.writeStartElement(QStringLiteral("piece"));
    // Must come before the first child, since attributes can only be added while the start tag is
    // open. The clone elements below refer to pieces by the same kind of identifier.
    xml.writeAttribute(QStringLiteral("id"), integer(group->identifier()));
    text("name", info.name);
    text("description", info.description);
    text("plan_production", piece.isProduction() ? QStringLiteral("production") : QStringLiteral("plan"));
    text("pattern_number", info.patternNumber);
    text("code", info.code);
    text("reference_code", info.referenceCode);
    text("qty_to_cut", integer(info.quantity));
    text("sigle_paired", info.paired ? QStringLiteral("paired") : QStringLiteral("sigle"));
    text("fabric", info.fabric);
    text("marker_id", info.markerId);
    text("rotation", rotationText(info.rotationStep()));
    text("rotation_fine", yesNo(info.has(PieceInfo::FineRotation)));
    text("symmetry_x", yesNo(info.has(PieceInfo::SymmetryX)));
    text("symmetry_y", yesNo(info.has(PieceInfo::SymmetryY)));
    text("paired_piece_follow_up", yesNo(info.has(PieceInfo::PairedFollowUp)));
    text("paired_piece_symmetry_x", yesNo(info.has(PieceInfo::PairedSymmetryX)));
    // The opposite of the line above, from the same flag: exactly one of the two axes says yes,
    // even for a piece that is not paired.
    text("paired_piece_symmetry_y", yesNo(!info.has(PieceInfo::PairedSymmetryX)));
    // Each quantity is a separate count of the group's points with one feature code, so system and
    // user notches are not added together.
    text("qty_system_notch_1", integer(countPointsOfCode(group, PointFeature::SingleNotch)));
    text("qty_system_notch_2", integer(countPointsOfCode(group, PointFeature::DoubleNotch)));
    text("qty_system_notch_v", integer(countPointsOfCode(group, PointFeature::VNotch)));
    text("qty_user_notch", integer(countPointsOfCode(group, PointFeature::UserNotch)));
    text("qty_system_punch_hole", integer(countPointsOfCode(group, PointFeature::PunchHole)));
    text("qty_user_punch_hole", integer(countPointsOfCode(group, PointFeature::UserPunchHole)));
    exportImageFrame(xml, *group);
    exportPieceGradingInfo(xml, *group);
    // Clones come last and carry only their identifier; a group without clones adds nothing.
    for (CDbGroupObject const* clone : group->cloneObjects(true)) {
        xml.writeEmptyElement(QStringLiteral("clone"));
        xml.writeAttribute(QStringLiteral("id_piece"), integer(clone->identifier()));
    }
    xml.writeEndElement();
}
} // namespace

XMLExporterImpl::XMLExporterImpl() {}

XMLExporterImpl::~XMLExporterImpl() {}

QWidget* XMLExporterImpl::optionsPanel()
{
    return nullptr;
}

void XMLExporterImpl::exportDocument(DocumentPat const& document, QIODevice* device, QString const&)
{
    // Runs before anything is written, so a refused document leaves the device as it was.
    if (!ExportBounds::checkPieces(document.stylePieces(kAllPieces)))
        return;
    device->setTextModeEnabled(true);
    QXmlStreamWriter xml(device);
    // Has to match the encoding named in the declaration, which is written by hand below.
    xml.setCodec("UTF-8");
    // The declaration first: turned on before it, auto-formatting puts a line feed ahead of it.
    xml.writeProcessingInstruction(QStringLiteral("xml"),
                                   QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\""));
    xml.writeCharacters(QStringLiteral("\n"));
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(QStringLiteral("pattern"));
    writeFile(xml, document);
    writeSummary(xml, document.summaryInfo());
    writeSizes(xml, document.gradingNest());
    for (PiecePatPtr const& piece : document.stylePieces(kAllPieces))
        writePiece(xml, *piece);
    // Frame sets belong to the document's plan and not to a piece, so they follow the pieces under
    // the root; without a database they are left out.
    if (CDbQORDocument const* database = document.database())
        exportFrameSets(xml, database->plan());
    // Closes the root; the device stays open for the caller.
    xml.writeEndElement();
}

} // namespace QorSystem
