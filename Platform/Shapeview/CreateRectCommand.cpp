/*
 * Builds undoable commands that draw a rectangle. create() makes a new piece from a given
 * rectangle, while createAsInternalLines() places one of a given size at a picked point inside
 * existing pieces. Both record the call before checking it, return null when nothing can be drawn,
 * and get their outline from corners().
 */
#include <Shapeview/CreateRectCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <Shapebase/PatternSelection.h>
#include <Shapebase/PieceEditor.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const double kMinimumSize = 1e-6;
const QString kCreate = QStringLiteral("CreateRectCommand::create");
const QString kCreateAsInternalLines = QStringLiteral("CreateRectCommand::createAsInternalLines");

// Accepts negative sizes, which createAsInternalLines() uses for a rectangle drawn to the other
// side of the corner; zero, tiny, infinite and NaN sizes fail.
bool isUsableSize(double size)
{
    return std::isfinite(size) && std::fabs(size) > kMinimumSize;
}

// The four corners, as a closed chain.
QorContourPtr corners(GeoRectangle const& rect)
{
    // The corners go round in order, starting along the side of minimum y. The first one is not
    // repeated at the end, as the contour closes itself.
    QorContourPtr contour = boost::make_shared<QorContour>();
    contour->addPoint(boost::make_shared<QorPoint>(rect.minX(), rect.minY(), QorPoint::PlainPoint));
    contour->addPoint(boost::make_shared<QorPoint>(rect.maxX(), rect.minY(), QorPoint::PlainPoint));
    contour->addPoint(boost::make_shared<QorPoint>(rect.maxX(), rect.maxY(), QorPoint::PlainPoint));
    contour->addPoint(boost::make_shared<QorPoint>(rect.minX(), rect.maxY(), QorPoint::PlainPoint));
    return contour;
}

QString describe(GeoRectangle const& rect)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(rect.minX()).arg(rect.minY()).arg(rect.maxX()).arg(rect.maxY());
}
} // namespace

CreateRectCommand::CreateRectCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("CreateRectCommand", "Draw Rectangle"))
{
}

CreateRectCommand* CreateRectCommand::create(DocumentPatPtr doc, GeoRectangle const& rect, bool inPiecesView)
{
    CommandRecorder::instance()->record(kCreate, describe(rect) + QStringLiteral(" pieces view %1").arg(inPiecesView));
    // takeRefusal() is evaluated first, so it runs whether or not the other arguments are valid.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || rect.empty() || !isUsableSize(rect.width())
        || !isUsableSize(rect.height()))
        return nullptr;

    PiecePatPtr piece = PieceGeometry::newPiece(*doc);
    piece->setStyleKind(inPiecesView ? PiecePat::kPatternStyle : PiecePat::kPlanStyle);
    PieceEditor(piece).addContour(corners(rect));
    CreateRectCommand* command = new CreateRectCommand(doc);
    // The empty original tells the command that this piece is new.
    command->addChange(PiecePatPtr(), piece);
    return command;
}

CreateRectCommand* CreateRectCommand::createAsInternalLines(DocumentPatPtr doc, QListEx<PiecePatPtr> const& pieces,
                                                            boost::shared_ptr<Selection> pick, double width,
                                                            double height, bool inPiecesView)
{
    CommandRecorder::instance()->record(kCreateAsInternalLines, QStringLiteral("%1 pieces size %2 x %3 pieces view %4")
                                                                    .arg(pieces.size())
                                                                    .arg(width)
                                                                    .arg(height)
                                                                    .arg(inPiecesView));
    // A selection of another type gives null here and is refused below, so picked can be used
    // freely after that check.
    PatternSelectionPtr picked = boost::dynamic_pointer_cast<PatternSelection>(pick);
    if (CommandRecorder::instance()->takeRefusal(kCreateAsInternalLines) || !doc || !picked || !isUsableSize(width)
        || !isUsableSize(height))
        return nullptr;

    // The pieces handed in come first. The picked piece is used just when none of them belongs to
    // the document.
    QListEx<PiecePatPtr> targets = PieceGeometry::documentPieces(*doc, pieces);
    if (targets.isEmpty())
        targets = PieceGeometry::documentPieces(*doc, QListEx<PiecePatPtr>{picked->piece()});
    if (targets.isEmpty())
        return nullptr;

    // The exact picked point is preferred to the position of the click, so that the rectangle
    // starts on an existing point when one was hit.
    GeoPoint2D corner = picked->pickedPoint() ? *picked->pickedPoint() : picked->position();
    // The size is added with its sign: from (10, 10), width -4 and height 3 put the opposite
    // corner at (6, 13).
    QorContourPtr lines = corners(GeoRectangle(corner, corner + GeoPoint2D(width, height)));
    CreateRectCommand* command = new CreateRectCommand(doc);
    // The same lines go into a working copy of each target, at the same coordinates, and a single
    // command holds all the changes so that they are undone together.
    for (PiecePatPtr const& original : targets) {
        PiecePatPtr modified = original->workingCopy();
        PieceEditor(modified).addInternalSegment(lines, true);
        command->addChange(original, modified);
    }
    return command;
}

} // namespace QorSystem
