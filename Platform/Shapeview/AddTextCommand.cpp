/*
 * Adds text to pieces or changes text already there. A click first goes through validateClick,
 * which reports a text to edit, a segment to align with, or else the selected pieces. One create
 * overload then places text along the segment found, the other at a free position on one or more
 * pieces. Both pack their input into TextValues and end in placeText, which changes the text under
 * the position or adds a new one.
 */
#include <Shapeview/AddTextCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PickedSegment.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const QString kValidate = QStringLiteral("AddTextCommand::validateClick");
const QString kCreate = QStringLiteral("AddTextCommand::create");
const int kDefaultLetterSize = 8;
const Qt::Alignment kDefaultAlignment = Qt::AlignHCenter | Qt::AlignBottom;
const Qt::Alignment kHorizontal = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight;
const Qt::Alignment kVertical = Qt::AlignTop | Qt::AlignVCenter | Qt::AlignBottom;

// The values to set on a text; absent ones keep a text's own (or give a new one defaults).
struct TextValues
{
    QString content;
    int letterSize = 0;
    // The two flags stand for "no value given" on each axis, so an untouched TextValues keeps a
    // text's alignment.
    int alignment = TextInfo::kHorizontalDiffers | TextInfo::kVerticalDiffers;
    double angle = TextInfo::kNoAngle;
};

// The index among the group's texts (0 is the piece's information) of the text whose box
// holds the position; -1 for none.
int textAt(CDbGroupObject const& group, GeoPoint2D const& position)
{
    QList<TextQOR*> texts = group.texts();
    // The search starts at 1 to skip the piece's information, which must not be edited as an
    // ordinary text. Where boxes overlap, the lowest index wins.
    for (int i = 1; i < texts.size(); ++i) {
        if (texts[i]->boundingRect().contains(position))
            return i;
    }
    return -1;
}

// Content is always replaced; size, alignment and angle change only when given. A new text has
// nothing to keep, so it takes the defaults instead.
void apply(TextQOR& text, TextValues const& values, bool isNew)
{
    text.setContent(values.content);
    if (values.letterSize > 0)
        text.setLetterSize(short(values.letterSize));
    else if (isNew)
        text.setLetterSize(kDefaultLetterSize);
    Qt::Alignment old = isNew ? kDefaultAlignment : text.alignment();
    // Each axis is settled on its own. If the old alignment is left and top, and the values hold
    // right plus kVerticalDiffers, the text becomes right and top.
    Qt::Alignment horizontal = (values.alignment & TextInfo::kHorizontalDiffers) ? (old & kHorizontal)
                                                                                 : (Qt::Alignment(values.alignment) & kHorizontal);
    Qt::Alignment vertical = (values.alignment & TextInfo::kVerticalDiffers) ? (old & kVertical)
                                                                             : (Qt::Alignment(values.alignment) & kVertical);
    text.setAlignment(horizontal | vertical);
    // kNoAngle is a marker compared exactly, so an angle of 0 is a real value and turns the text
    // back to 0.
    if (values.angle != TextInfo::kNoAngle)
        text.setRotation(values.angle);
    else if (isNew)
        text.setRotation(0.0);
}

// Changes the text under the position in the copy, or adds one there.
bool placeText(PiecePat& copy, GeoPoint2D const& position, TextValues const& values)
{
    CDbGroupObject& group = *copy.group();
    // The lookup is done in the copy, so the text that changes is the copy's and the original
    // piece keeps its own.
    int index = textAt(group, position);
    if (index >= 0) {
        apply(*group.texts()[index], values, false);
        return true;
    }
    TextQOR* text = new TextQOR(values.content, position);
    apply(*text, values, true);
    group.addText(text);
    return true;
}

// Text of blanks alone is rejected. The angle must be the marker or a finite number from -360 to
// 360.
bool usable(TextValues const& values)
{
    return !values.content.trimmed().isEmpty()
           && (values.angle == TextInfo::kNoAngle || (std::isfinite(values.angle) && std::fabs(values.angle) <= 360.0));
}

PiecePatPtr pieceOf(boost::shared_ptr<AbstractPiece> const& piece)
{
    return boost::dynamic_pointer_cast<PiecePat>(piece);
}

// A null selection gives an empty list, and pieces that aren't a PiecePat are left out.
QListEx<PiecePatPtr> piecesOf(SelectionPtr const& selection)
{
    QListEx<PiecePatPtr> pieces;
    if (!selection)
        return pieces;
    for (boost::shared_ptr<AbstractPiece> const& piece : selection->pieces()) {
        if (PiecePatPtr pat = pieceOf(piece))
            pieces.append(pat);
    }
    return pieces;
}

GeoPoint2D nearestOnSegment(GeoPoint2D const& start, GeoPoint2D const& end, GeoPoint2D const& at)
{
    GeoPoint2D along = end - start;
    double squared = along.x() * along.x() + along.y() * along.y();
    if (squared <= 0.0)
        return start;
    // Projection as a share of the segment. From (0, 0) to (10, 0), the position (4, 3) gives 40 /
    // 100 = 0.4 and so (4, 0); (12, 3) gives 1.2, which is cut to 1 and yields the end (10, 0).
    double t = ((at.x() - start.x()) * along.x() + (at.y() - start.y()) * along.y()) / squared;
    t = std::max(0.0, std::min(1.0, t));
    return start + along * t;
}

void fillFromText(TextInfo& info, TextQOR const& text)
{
    info.text = text.content();
    info.letterSize = text.letterSize();
    info.alignment = int(text.alignment());
    info.angle = text.rotation();
    info.textEditable = true;
}
} // namespace

AddTextCommand::AddTextCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("AddTextCommand", "Add Text"))
{
}

// The order sets the priority: a text under the click wins over a segment, and a segment over the
// scene selection. The caller's point is written only in the segment case, and there it may be
// null.
TextInfo AddTextCommand::validateClick(SelectionPtr sceneSelection, SelectionPtr picked, GeoPoint2D* point)
{
    CommandRecorder::instance()->record(kValidate);
    TextInfo info;
    boost::shared_ptr<PatternSelection> pattern = boost::dynamic_pointer_cast<PatternSelection>(picked);
    if (pattern && pattern->piece()) {
        PiecePatPtr piece = pattern->piece();
        int index = textAt(*piece->group(), pattern->position());
        if (index >= 0) {
            fillFromText(info, *piece->group()->texts()[index]);
            info.pieces.append(piece);
            return info;
        }
        PickedSegment segment;
        CDbPointQOR const* start = nullptr;
        CDbPointQOR const* end = nullptr;
        // The ends are assigned inside the condition, so they are looked up only after the pick
        // proved to be a segment, and the block runs only with both found.
        if (PickedSegment::fromSelection(picked, segment) && (start = segment.start(*piece->group()))
            && (end = segment.end(*piece->group()))) {
            info.segmentAlignPossible = true;
            info.pieces.append(segment.piece);
            info.anchor = nearestOnSegment(start->position(), end->position(), pattern->position());
            GeoPoint2D along = end->position() - start->position();
            // The angle follows the direction from start to end, in degrees: a segment from (0, 0)
            // to (0, 5) gives 90, and the same one drawn the other way gives -90.
            info.segmentAngle = std::atan2(along.y(), along.x()) * 180.0 / M_PI;
            if (point)
                *point = info.anchor;
            return info;
        }
    }
    info.pieces = piecesOf(sceneSelection);
    return info;
}

AddTextCommand* AddTextCommand::create(DocumentPatPtr document, TextInfo const& info)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("along segment (box %1) %2").arg(info.segmentAlign).arg(info.text));
    TextValues values;
    values.content = info.text;
    values.letterSize = info.letterSize;
    values.alignment = info.alignment;
    // The text follows the segment's angle; info.angle is not read here. Reversing adds half a
    // turn, and a result above 180 is brought back: 90 becomes 270 and then -90.
    double angle = info.segmentAngle + (info.reverse ? 180.0 : 0.0);
    values.angle = angle > 180.0 ? angle - 360.0 : angle;
    // Needs a result of validateClick's segment case, which sets the flag, the piece, the anchor
    // and the angle together.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !info.segmentAlignPossible || info.pieces.isEmpty()
        || !usable(values))
        return nullptr;
    // A copy of the point alone, so the function below captures just this and the values instead
    // of the whole info.
    GeoPoint2D const anchor = info.anchor;
    return build<AddTextCommand>(document, info.pieces.first(),
                                 [=](PiecePat& copy) { return placeText(copy, anchor, values); });
}

AddTextCommand* AddTextCommand::create(DocumentPatPtr document, SelectionPtr selection, GeoPoint2D const& position,
                                       QString const& text, int letterSize, Qt::Alignment alignment, double angle)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("free %1").arg(text));
    TextValues values;
    values.content = text;
    values.letterSize = letterSize;
    values.alignment = int(alignment);
    values.angle = angle;
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !document || !usable(values)
        || !std::isfinite(position.x()) || !std::isfinite(position.y()))
        return nullptr;
    // Selected pieces take precedence. The piece under the position is used only when none is
    // selected, and with no piece at all there is no command.
    QListEx<PiecePatPtr> pieces = piecesOf(selection);
    if (pieces.isEmpty()) {
        if (PiecePatPtr under = PatternSelection::pickAt(document, position, 0.0)->piece())
            pieces.append(under);
    }
    if (pieces.isEmpty())
        return nullptr;
    AddTextCommand* command = new AddTextCommand(document);
    // Every piece gets the text at the same position, and placeText decides for each one: a piece
    // with a text there has it changed, the others gain a new one.
    for (PiecePatPtr const& piece : pieces) {
        if (!command->prepare(piece, [=](PiecePat& copy) { return placeText(copy, position, values); })) {
            // One failed piece drops the whole command, so the text is never added to just some of
            // the pieces.
            delete command;
            return nullptr;
        }
    }
    return command;
}

} // namespace QorSystem
