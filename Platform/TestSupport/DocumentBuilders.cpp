#include <TestSupport/DocumentBuilders.h>

#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

using namespace QorSystem;

namespace QorSystem {
namespace Testing {

GeoPoint2D deltaOf(double x, double y, int sizeIndex)
{
    double factor = sizeIndex - 1;
    return GeoPoint2D(factor * x / 10.0, factor * y / 5.0);
}

namespace {

QorPointPtr gradedPoint(double x, double y, int category = QorPoint::PlainPoint)
{
    QorPointPtr point(new QorPoint(x, y, category));
    for (int i = 0; i < 3; ++i)
        point->grading.push_back(deltaOf(x, y, i));
    return point;
}

} // namespace

DocumentPatPtr gradedDocument()
{
    DocumentPatPtr document(new DocumentPat);
    document->setName(QStringLiteral("Coat"));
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
    top->control()->grading = { deltaOf(5, 7, 0), deltaOf(5, 7, 1), deltaOf(5, 7, 2) };
    outline->addCurve(top);
    editor->addContour(outline);

    QorContourPtr line(new QorContour);
    line->addPoint(gradedPoint(2, 2));
    line->addPoint(gradedPoint(8, 2));
    editor->addInternalSegment(line, false);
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

PiecePatPtr addSquare(DocumentPat& document, double x, double y, double side)
{
    PiecePatPtr piece = PiecePat::create(document, QStringLiteral("Square"), false);
    QorContourPtr outline(new QorContour);
    outline->addPoint(QorPointPtr(new QorPoint(x, y, QorPoint::PlainPoint)));
    outline->addPoint(QorPointPtr(new QorPoint(x + side, y, QorPoint::PlainPoint)));
    outline->addPoint(QorPointPtr(new QorPoint(x + side, y + side, QorPoint::PlainPoint)));
    outline->addPoint(QorPointPtr(new QorPoint(x, y + side, QorPoint::PlainPoint)));
    PiecePat::startEdition(piece)->addContour(outline);
    document.updatePiece(piece, true);
    return piece;
}

} // namespace Testing
} // namespace QorSystem
