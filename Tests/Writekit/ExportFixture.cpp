/*
 * Builds documents with a known size nest and pieces whose points all grade by one formula, and
 * reads DXF text back into records that tests can query. Adding a piece reads the document's nest,
 * opens an editor, fills it with graded points and hands the result back to the document. The
 * offsets are worked out at that moment, so the nest must be in place before the first piece. On
 * the reading side, parse sorts pairs of code and value into sections, blocks and entities, which
 * the query methods search in file order.
 */
#include "ExportFixture.h"

#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

#include <QFile>
#include <QRegularExpression>

using namespace QorSystem;

namespace ExportFixture {

namespace {

struct Grading
{
    int sizeCount;
    int baseIndex;
};

Grading gradingOf(DocumentPat const& document)
{
    GradingNest const nest = document.gradingNest();
    return Grading{nest.sizeCount(), nest.indexOf(nest.mediumSize())};
}

// Adds one offset per size, in nest order. In threeSizes() the point (10, 0) gets (-0.4, -0.1),
// (0, 0) and (0.4, 0.1). For a nest without sizes the loop does not run and no offset is added.
QorPointPtr gradedPoint(Grading const& grading, double x, double y, int category = QorPoint::PlainPoint)
{
    QorPointPtr point(new QorPoint(x, y, category));
    for (int i = 0; i < grading.sizeCount; ++i)
        point->grading.push_back(deltaOf(x, y, i, grading.baseIndex));
    return point;
}

boost::shared_ptr<PieceEditor> startPiece(DocumentPat& document, QString const& name)
{
    PiecePatPtr piece = PiecePat::create(document, name, true);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    editor->setGradingNest(document.gradingNest());
    return editor;
}

} // namespace

DocumentPatPtr document(std::vector<std::pair<int, QString>> const& sizes, int base, QString const& name)
{
    DocumentPatPtr created(new DocumentPat);
    created->setName(name);
    GradingNest nest(base);
    for (auto const& size : sizes)
        nest.insertSize(GradingSize(size.first, SizeBreak::small, size.second), false);
    nest.setMediumSize(base);
    created->setGradingNest(nest);
    return created;
}

DocumentPatPtr threeSizes()
{
    return document({{36, QStringLiteral("S")}, {38, QStringLiteral("M")}, {40, QStringLiteral("L")}}, 38);
}

// The step is negative below the base size and zero at it, so the base keeps its drawn position.
// One size up, (104, 4) moves by (0.2 + 2.08, 0.1 + 0.2) = (2.28, 0.3). Tests hold results of this
// formula as plain numbers, so new factors need new expectations there.
GeoPoint2D deltaOf(double x, double y, int sizeIndex, int baseIndex)
{
    double const step = sizeIndex - baseIndex;
    return GeoPoint2D(step * (0.2 + x / 50.0), step * (0.1 + y / 20.0));
}

PiecePatPtr addPiece(DocumentPat& document, QString const& name, double x, double w, double h)
{
    Grading const grading = gradingOf(document);
    boost::shared_ptr<PieceEditor> editor = startPiece(document, name);

    QorContourPtr outline(new QorContour);
    QorPointPtr notch = gradedPoint(grading, x + w / 2, 0);
    notch->setNotch(0.0, 1.0, 2);
    QorPointPtr vNotch = gradedPoint(grading, x + w, h / 2);
    vNotch->setNotch(1.0, 0.0, 4);
    // Kept in variables because the curve below takes as its ends the same point objects that the
    // outline holds.
    QorPointPtr topRight = gradedPoint(grading, x + w, h);
    QorPointPtr topLeft = gradedPoint(grading, x, h);
    // Counterclockwise from the lower left corner. The first point is not repeated at the end, so
    // the left edge is implied between the last point and the first.
    outline->addPoint(gradedPoint(grading, x, 0));
    outline->addPoint(notch);
    outline->addPoint(gradedPoint(grading, x + w, 0));
    outline->addPoint(vNotch);
    outline->addPoint(topRight);
    outline->addPoint(gradedPoint(grading, x + 3 * w / 4, h + 0.75, QorPoint::CurvePoint));
    outline->addPoint(gradedPoint(grading, x + w / 2, h + 1.0, QorPoint::CurvePoint));
    outline->addPoint(gradedPoint(grading, x + w / 4, h + 0.75, QorPoint::CurvePoint));
    outline->addPoint(topLeft);
    QorCurvePtr top(new QorCurve(topRight, topLeft));
    outline->addCurve(top);
    editor->addContour(outline);

    editor->addInternalSegment(*gradedPoint(grading, x + 1, 1), *gradedPoint(grading, x + w - 1, 1));
    QorContourPtr curved(new QorContour);
    QorPointPtr start = gradedPoint(grading, x + 1, 2);
    QorPointPtr end = gradedPoint(grading, x + w - 1, 2);
    curved->addPoint(start);
    curved->addPoint(gradedPoint(grading, x + w / 2, 2.5, QorPoint::CurvePoint));
    curved->addPoint(end);
    curved->addCurve(QorCurvePtr(new QorCurve(start, end)));
    editor->addInternalSegment(curved, false);
    editor->addPunchHole(*gradedPoint(grading, x + w / 2, h / 2));

    QorText label;
    label.x = x + 1;
    label.y = 3.5;
    label.height = 0.35;
    label.text = QStringLiteral("Label\n\nSecond");
    editor->addPieceText({label});
    document.updatePiece(editor->piece(), true);
    return editor->piece();
}

// Same start and direction as addPiece, which makes index 0 the lower left corner and index 2 the
// upper right; tests pick corners by these indexes.
PiecePatPtr addRectangle(DocumentPat& document, QString const& name, double x, double w, double h)
{
    Grading const grading = gradingOf(document);
    boost::shared_ptr<PieceEditor> editor = startPiece(document, name);
    QorContourPtr outline(new QorContour);
    outline->addPoint(gradedPoint(grading, x, 0));
    outline->addPoint(gradedPoint(grading, x + w, 0));
    outline->addPoint(gradedPoint(grading, x + w, h));
    outline->addPoint(gradedPoint(grading, x, h));
    editor->addContour(outline);
    document.updatePiece(editor->piece(), true);
    return editor->piece();
}

// The first group wins when a code repeats. An empty result can mean an absent group or an empty
// value; has() tells them apart.
QString Entity::value(int code) const
{
    for (auto const& group : groups)
        if (group.first == code)
            return group.second;
    return QString();
}

double Entity::number(int code) const
{
    return value(code).toDouble();
}

bool Entity::has(int code) const
{
    for (auto const& group : groups)
        if (group.first == code)
            return true;
    return false;
}

int Block::count(QString const& type, int layer) const
{
    return int(of(type, layer).size());
}

// An entity without a layer group reads as layer 0 and is found there. The results are copies, in
// file order.
std::vector<Entity> Block::of(QString const& type, int layer) const
{
    std::vector<Entity> found;
    for (Entity const& entity : entities)
        if (entity.type == type && entity.layer() == layer)
            found.push_back(entity);
    return found;
}

QStringList Block::texts(int layer) const
{
    QStringList found;
    for (Entity const& entity : of(QStringLiteral("TEXT"), layer))
        found << entity.value(1);
    return found;
}

Drawing Drawing::parse(QString const& text)
{
    Drawing drawing;
    QStringList lines = text.split(QLatin1Char('\n'));
    QString section;
    Block* block = nullptr;
    Entity* entity = nullptr;
    // Lines come in pairs, a code and its value; the empty string after the last line break has no
    // partner and is left out. Only the code is trimmed, so a value keeps its spaces.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        int const code = lines[i].trimmed().toInt();
        QString const value = lines[i + 1];
        if (code != 0) {
            // An open entity takes every group first, so the code 2 of an INSERT never names the
            // block around it. With no entity open, the first 2 names the block or else the
            // section, and later ones are dropped.
            if (entity)
                entity->groups.emplace_back(code, value);
            else if (code == 2 && block && block->name.isEmpty())
                block->name = value;
            else if (code == 2 && section.isEmpty())
                drawing.sections << (section = value);
            continue;
        }
        // Each code 0 ends the entity before it. The old pointer has to go as well, because
        // growing the lists below can move their elements.
        entity = nullptr;
        if (value == QLatin1String("SECTION")) {
            section.clear();
        } else if (value == QLatin1String("ENDSEC")) {
            block = nullptr;
        } else if (value == QLatin1String("EOF")) {
            drawing.complete = true;
        } else if (value == QLatin1String("BLOCK")) {
            drawing.blocks.emplace_back();
            block = &drawing.blocks.back();
        } else if (value == QLatin1String("ENDBLK")) {
            block = nullptr;
        } else {
            std::vector<Entity>& list = block ? block->entities : drawing.entities;
            list.push_back(Entity{value, {}});
            entity = &list.back();
        }
    }
    return drawing;
}

QStringList Drawing::texts() const
{
    QStringList found;
    for (Entity const& entity : entities)
        if (entity.type == QLatin1String("TEXT"))
            found << entity.value(1);
    return found;
}

std::vector<Entity> Drawing::inserts() const
{
    std::vector<Entity> found;
    for (Entity const& entity : entities)
        if (entity.type == QLatin1String("INSERT"))
            found.push_back(entity);
    return found;
}

QString readFile(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

QString maskDates(QString text)
{
    // The captured label is put back in the case it was found: "Creation Time: 09:15" becomes
    // "Creation Time: TIME". The date in parentheses does not match here and has its own pattern
    // below.
    text.replace(QRegularExpression(QStringLiteral("(CREATION DATE|Creation Date): \\d{4}-\\d\\d-\\d\\d")),
                 QStringLiteral("\\1: DATE"));
    text.replace(QRegularExpression(QStringLiteral("(CREATION TIME|Creation Time): \\d\\d:\\d\\d")),
                 QStringLiteral("\\1: TIME"));
    text.replace(QRegularExpression(QStringLiteral("%%Creation Date: \\(\\d{4}-\\d\\d-\\d\\d\\) \\(\\d\\d:\\d\\d:\\d\\d\\)")),
                 QStringLiteral("%%Creation Date: (DATE) (TIME)"));
    return text;
}

} // namespace ExportFixture
