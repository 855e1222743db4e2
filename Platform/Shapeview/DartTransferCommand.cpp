/*
 * Takes width out of a picked contour dart without opening another one in this command. Both the
 * click check and create go through transferable, which finds the dart and its recorded width, so
 * they accept the same picks. create then limits the amount and builds an undo command that
 * narrows the dart in a copy of the piece.
 */
#include <Shapeview/DartTransferCommand.h>

#include "DartGeometry.h"

#include <QorConjoin/DartContour.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const double kTiny = 1e-6;
const QString kValid = QStringLiteral("DartTransferCommand::isValidClick");
const QString kCreate = QStringLiteral("DartTransferCommand::create");

// The picked dart and its record's width; null when the pick holds none.
DartContour const* transferable(boost::shared_ptr<Selection> const& selection, PiecePatPtr* piece, double* width)
{
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    DartContour const* dart = object ? DartGeometry::pickedDart(*object) : nullptr;
    if (!dart)
        return nullptr;
    *piece = object->piece;
    *width = DartGeometry::recordWidth(*object->piece, dart->identifier());
    // The outputs are already filled at this point, even when the width is too small and null is
    // returned; callers must test the result first.
    return *width > kTiny ? dart : nullptr;
}
} // namespace

DartTransferCommand::DartTransferCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DartTransferCommand", "Dart Transfer"))
{
}

bool DartTransferCommand::isValidClick(boost::shared_ptr<Selection> selection, double* width)
{
    CommandRecorder::instance()->record(kValid);
    PiecePatPtr piece;
    double found = 0.0;
    if (!transferable(selection, &piece, &found))
        return false;
    // The caller's width is written only for a valid click and may be null.
    if (width)
        *width = found;
    return true;
}

QUndoCommand* DartTransferCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                          bool byPercent, double value)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("by percent %1 value %2").arg(byPercent).arg(value));
    PiecePatPtr piece;
    double width = 0.0;
    DartContour const* dart = transferable(selection, &piece, &width);
    // Without a usable dart this amount means nothing, and the !dart test below refuses it. With
    // width 10, a plain value of 4 leaves a mouth of 6, while a value of 12 is cut to 10.
    double const amount = DartGeometry::amountOf(byPercent, value, width);
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !dart || !std::isfinite(amount) || amount <= kTiny)
        return nullptr;
    // The identifier is captured instead of the pointer because the function must find the dart
    // again in the copy.
    long const identifier = dart->identifier();
    return build<DartTransferCommand>(document, piece, [=](PiecePat& copy) {
        return DartGeometry::narrowDart(copy, identifier, amount);
    });
}

} // namespace QorSystem
