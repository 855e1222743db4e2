/*
 * Builds ready-made documents and pieces for tests. gradedDocument() sets up three sizes,
 * addFront() adds a detailed piece graded to match them, and framedDocument() puts a frame model
 * with two sets on top of both. Plain ungraded outlines come from addRing() and addSquare(), and
 * addMirroredCloneChain() links squares to a piece already present. The grading depends on
 * deltaOf() and the three sizes agreeing on their order, so a change to one needs the other to
 * follow.
 */
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

using namespace QorSystem;

namespace QorSystem {
namespace Testing {

// The middle size gets no offset and the outer two get opposite ones. The point (10, 5) moves by
// (-1, -1) in size 0, by nothing in size 1 and by (1, 1) in size 2.
GeoPoint2D deltaOf(double x, double y, int sizeIndex)
{
    double factor = sizeIndex - 1;
    return GeoPoint2D(factor * x / 10.0, factor * y / 5.0);
}

namespace {

QorPointPtr gradedPoint(double x, double y, int category = QorPoint::PlainPoint)
{
    QorPointPtr point(new QorPoint(x, y, category));
    // One offset for each of the three sizes of gradedDocument(), in the same order.
    for (int i = 0; i < 3; ++i)
        point->grading.push_back(deltaOf(x, y, i));
    return point;
}

// An element of the frame model with its values.
template <typename Element>
boost::shared_ptr<Element> valued(boost::shared_ptr<Element> element, QListEx<double> const& measures,
                                  QListEx<double> const& levels = QListEx<double>())
{
    // Returning the element lets a caller create it and set its values in one expression.
    element->setValues(measures, levels);
    return element;
}

FrameFramePtr frame(QString const& name, QListEx<double> const& measures, QListEx<double> const& levels)
{
    return valued(FrameFramePtr(new FrameFrame(name, FramePoint(), FramePoint())), measures, levels);
}

boost::shared_ptr<FrameCenter> center(FrameSet& set, QString const& name, int characteristic,
                                      QList<FrameFramePtr> const& frames)
{
    boost::shared_ptr<FrameCenter> made(new FrameCenter(name, characteristic, FramePoint(), FramePoint()));
    // The center joins the set here, before its frames are inserted; link() and named() leave that
    // step to their callers.
    set.insertElement(made);
    for (FrameFramePtr const& frame : frames)
        made->insertFrame(frame);
    return made;
}

BaseFramePtr link(QString const& name, QList<FrameFramePtr> const& frames, QListEx<double> const& measures,
                  QListEx<double> const& levels)
{
    boost::shared_ptr<FrameLink> made = valued(boost::shared_ptr<FrameLink>(new FrameLink(name)), measures, levels);
    for (FrameFramePtr const& frame : frames)
        made->addFrame(frame);
    return made;
}

template <typename Element>
BaseFramePtr named(QString const& name, QListEx<double> const& measures, bool selected = true)
{
    BaseFramePtr made = valued(boost::shared_ptr<Element>(new Element(name)), measures);
    made->setSelected(selected);
    return made;
}

} // namespace

// The values are chosen to cover different cases: formulas, deselected elements, links with two,
// one and no frames, and associated elements. Each list holds one value per size, in the order of
// gradedDocument().
DocumentPatPtr framedDocument()
{
    DocumentPatPtr document = gradedDocument();
    addFront(*document);
    GestFrames* manager = document->database()->gestFrames();

    boost::shared_ptr<FrameSet> body(new FrameSet(QStringLiteral("Body")));
    manager->insertSet(body);
    FrameFramePtr waist = frame(QStringLiteral("Waist"), {10, 12, 14}, {0, 0, 0});
    waist->setMeasureFormula(QStringLiteral("Hip - 8"));
    FrameFramePtr hip = frame(QStringLiteral("Hip"), {20.5, 21, 21.5}, {5, 6, 7});
    // Waist's measures 10, 12 and 14 halved are the 5, 6 and 7 given as Hip's levels. Waist's own
    // formula names Hip in turn, so the two frames refer to each other.
    hip->setLevelFormula(QStringLiteral("Waist / 2"));
    FrameFramePtr hidden = frame(QStringLiteral("Hidden"), {1, 2, 3}, {1, 1, 1});
    hidden->setSelected(false);
    center(*body, QStringLiteral("CF"), FrameCenter::Folded, {waist, hip, hidden});

    FrameFramePtr chest = frame(QStringLiteral("Chest"), {40, 42, 44}, {1, 2, 3});
    FrameFramePtr neck = frame(QStringLiteral("Neck"), {8, 9, 10}, {1, 2, 3});
    center(*body, QStringLiteral("Side"), FrameCenter::Opened, {chest, neck});
    FrameFramePtr cuff = frame(QStringLiteral("Cuff"), {8.25, 8.5, 8.75}, {0, 0, 0});
    center(*body, QStringLiteral("Sleeve"), FrameCenter::Half, {cuff});

    // This link joins frames from two different centers, CF and Side.
    body->insertElement(link(QStringLiteral("Waist Neck"), {waist, neck}, {30, 33, 36}, {2, 3, 4}));
    BaseFramePtr cuffLink = link(QStringLiteral("Cuff Link"), {cuff}, {8, 8, 8}, {0, 0, 0});
    cuffLink->setMeasureFormula(QStringLiteral("Cuff"));
    cuffLink->setLevelFormula(QStringLiteral("0"));
    body->insertElement(cuffLink);
    // A link without frames still carries values of its own.
    body->insertElement(link(QStringLiteral("Loose"), {}, {1, 1, 1}, {0, 0, 0}));

    BaseFramePtr chestSpec = named<FrameSpec>(QStringLiteral("Chest Spec"), {42, 44, 46});
    body->insertElement(chestSpec);
    chest->setAssociatedElement(chestSpec);
    body->insertElement(named<FrameSpec>(QStringLiteral("Unused"), {1, 2, 3}, false));
    body->insertElement(named<FrameSpec>(QStringLiteral("Across"), {30.25, 31, 31.75}));
    body->insertElement(named<FrameMeasurementChart>(QStringLiteral("Bust"), {80, 84, 88}));
    // Deselected, yet associated with the Neck frame below, while the deselected spec "Unused" has
    // no frame.
    BaseFramePtr old = named<FrameMeasurementChart>(QStringLiteral("Old"), {1, 2, 3}, false);
    body->insertElement(old);
    neck->setAssociatedElement(old);
    // Shares its name with the Waist frame, so a lookup by name alone would not tell them apart.
    body->insertElement(named<FrameMeasurementChart>(QStringLiteral("Waist"), {60.5, 64, 67.5}));

    boost::shared_ptr<FrameSet> skirt(new FrameSet(QStringLiteral("Skirt")));
    manager->insertSet(skirt);
    center(*skirt, QStringLiteral("SK"), FrameCenter::Folded, {frame(QStringLiteral("Length"), {60, 61, 62}, {0, 0, 0})});
    return document;
}

DocumentPatPtr gradedDocument()
{
    DocumentPatPtr document(new DocumentPat);
    document->setName(QStringLiteral("Coat"));
    // 38 is also the size inserted second, at index 1, where deltaOf() gives no offset.
    GradingNest nest(38);
    nest.insertSize(GradingSize(36, SizeBreak::small, QStringLiteral("S")), false);
    nest.insertSize(GradingSize(38, SizeBreak::medium, QStringLiteral("M")), false);
    nest.insertSize(GradingSize(40, SizeBreak::large, QStringLiteral("L")), false);
    document->setGradingNest(nest);
    return document;
}

PiecePatPtr addFront(DocumentPat& document)
{
    PiecePatPtr piece = PiecePat::create(document, QStringLiteral("Front"), true);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    editor->setGradingNest(document.gradingNest());

    // The outline runs from (0, 0) along the bottom, up the right side and back over the top. The
    // points used again below get variables, because the curve must refer to the same point
    // objects as the contour.
    QorContourPtr outline(new QorContour);
    QorPointPtr topRight = gradedPoint(10, 5);
    QorPointPtr topLeft = gradedPoint(0, 5);
    QorPointPtr notch = gradedPoint(5, 0);
    notch->setNotch(0.0, 1.0, 2);
    outline->addPoint(gradedPoint(0, 0));
    outline->addPoint(notch);
    outline->addPoint(gradedPoint(10, 0));
    outline->addPoint(topRight);
    outline->addPoint(gradedPoint(5, 6, QorPoint::CurvePoint));
    outline->addPoint(topLeft);
    QorCurvePtr top(new QorCurve(topRight, topLeft));
    top->control()->set(5, 7);
    // The control point is placed by hand rather than through gradedPoint(), so its offsets are
    // given here: (-0.5, -1.4), (0, 0) and (0.5, 1.4).
    top->control()->grading = { deltaOf(5, 7, 0), deltaOf(5, 7, 1), deltaOf(5, 7, 2) };
    outline->addCurve(top);
    editor->addContour(outline);

    QorContourPtr line(new QorContour);
    line->addPoint(gradedPoint(2, 2));
    line->addPoint(gradedPoint(8, 2));
    editor->addInternalSegment(line, false);
    // The temporary point lives until the end of this statement, long enough for the call.
    editor->addPunchHole(*gradedPoint(5, 2.5));

    QorText info;
    info.text = QStringLiteral("CATEGORY: SHELL");
    QorText quantity;
    quantity.text = QStringLiteral("QUANTITY: 2,2");
    editor->addPieceInfo({ info, quantity });
    QorText label;
    label.x = 1.0;
    label.y = 1.0;
    label.height = 0.35;
    label.text = QStringLiteral("Front\nCoat");
    editor->addPieceText({ label });
    document.updatePiece(piece, true);
    return piece;
}

// The points are taken in the order given, without grading; the first is not repeated at the end,
// as addSquare() shows by passing four corners.
PiecePatPtr addRing(DocumentPat& document, QString const& name, std::vector<GeoPoint2D> const& points)
{
    PiecePatPtr piece = PiecePat::create(document, name, false);
    QorContourPtr outline(new QorContour);
    for (GeoPoint2D const& p : points)
        outline->addPoint(QorPointPtr(new QorPoint(p.x(), p.y(), QorPoint::PlainPoint)));
    PiecePat::startEdition(piece)->addContour(outline);
    document.updatePiece(piece, true);
    return piece;
}

PiecePatPtr addSquare(DocumentPat& document, double x, double y, double side)
{
    return addRing(document, QStringLiteral("Square"),
                   {GeoPoint2D(x, y), GeoPoint2D(x + side, y), GeoPoint2D(x + side, y + side), GeoPoint2D(x, y + side)});
}

// The document must already hold a piece, since first() needs a non-empty list. The links run from
// third to clone to front, so resolving the third takes two steps.
std::vector<CDbGroupObject*> addMirroredCloneChain(DocumentPat& document)
{
    CDbGroupObject* front = document.pieces().first()->group();
    CDbGroupObject* clone = addSquare(document, 50, 0, 5)->group();
    CDbGroupObject* third = addSquare(document, 70, 0, 5)->group();
    clone->setCloneOf(front);
    third->setCloneOf(clone);
    // The line x = 0 from 0 to 5 matches the left edge of the piece that addFront() makes.
    front->setMirrorLine(GeoPoint2D(0, 0), GeoPoint2D(0, 5));
    return {front, clone, third};
}

} // namespace Testing
} // namespace QorSystem
