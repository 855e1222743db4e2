/*
 * Checks that the drafting tools' dialogs, when filled with long sample data, fit a 1366 by 768
 * screen. The test pairs a name with a factory for each window and passes the whole table to
 * expectEveryWindowFitsSmallScreen. Dialog classes get their factory from dialogOf, which stores
 * the constructor arguments. Forms without a class of their own are laid out by form on a plain
 * QorDialog. A factory builds its window only when called and gives the caller ownership. The size
 * names and the lengths come from two helpers that count to the same kSizes, so the lists match
 * entry by entry.
 */
#include "Dialog/AddSegmentPointGradedDialog.h"
#include "Dialog/ContourDartDialog.h"
#include "Dialog/CopyGradingDialog.h"
#include "Dialog/CopyShapeDialog.h"
#include "Dialog/CreateCircleDialog.h"
#include "Dialog/CreateEllipseDialog.h"
#include "Dialog/CreateRectDialog.h"
#include "Dialog/CurveInfoDialog.h"
#include "Dialog/DistributeGradingDialog.h"
#include "Dialog/ExternalDartDialog.h"
#include "Dialog/FrameCenterSegmentDialog.h"
#include "Dialog/FrameFoldedDialog.h"
#include "Dialog/FrameOpenedDialog.h"
#include "Dialog/FrameSegmentDialog.h"
#include "Dialog/GetAxisDialog.h"
#include "Dialog/GetOffsetDialog.h"
#include "Dialog/InternalDartDialog.h"
#include "Dialog/IrregularScaleDialog.h"
#include "Dialog/ParallelGradingDialog.h"
#include "Dialog/ParallelLinesDialog.h"
#include "Dialog/PieceWalkingDialog.h"
#include "Dialog/PleatDialog.h"
#include "Dialog/SeamAllowanceDialog.h"
#include "Dialog/SeamCornerDialog.h"
#include "Dialog/SeamEndCornerDialog.h"
#include "Dialog/SegmentLengthDialog.h"
#include "Dialog/SegmentLengthGradedDialog.h"
#include "Dialog/SelectionLengthsDialog.h"
#include "Dialog/SewingInfoDialog.h"
#include "Dialog/ShirringDialog.h"
#include "Dialog/ShirringDigitizedDialog.h"
#include "Dialog/SmoothGradingDialog.h"
#include "Dialog/SymmetryDialog.h"
#include "Dialog/TextDialog.h"
#include "Dialog/ToolRulerDialogs.h"

// The forms of the dialogs the tools define in their own sources.
#include "Dialog/ui_AddIntersectionPoints.h"
#include "Dialog/ui_AddPointToSegment.h"
#include "Dialog/ui_CreatePoint.h"
#include "Dialog/ui_DartPivot.h"
#include "Dialog/ui_DartTransfer.h"
#include "Dialog/ui_DivideSegment.h"
#include "Dialog/ui_Mirror.h"
#include "Dialog/ui_RotateGrading.h"
#include "Dialog/ui_Rotation.h"
#include "Dialog/ui_SegmentAngle.h"
#include "Dialog/ui_SlashSpread.h"
#include "Dialog/ui_Translation.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/CurveInfo.h>
#include <Shapebase/Frames.h>
#include <Shapebase/GradingNest.h>
#include <TestSupport/ScreenFit.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Thirty sizes, the most a graded style here is tried with: the size tables must scroll.
int const kSizes = 30;

// Makes kSizes sizes named by even numbers, from "Size 20" at i = 0 to "Size 78" at i = 29. With
// 30 sizes, 15 are small, one is medium (i = 15, "Size 50") and 14 are large.
GradingNest manySizes()
{
    // The argument comes to 50, the number of the medium size built below (20 + 2 * 15). The two
    // agree only while kSizes is even: with 31 this would be 51, while the medium size would still
    // be 50.
    GradingNest nest(20 + kSizes);
    for (int i = 0; i < kSizes; ++i) {
        SizeBreak sizeBreak = i < kSizes / 2 ? SizeBreak::small : i == kSizes / 2 ? SizeBreak::medium : SizeBreak::large;
        nest.insertSize(GradingSize(20 + 2 * i, sizeBreak, QStringLiteral("Size %1").arg(20 + 2 * i)), false);
    }
    return nest;
}

// One length for each size of manySizes, in the same order, from 30.0 to 59.0. Both loops run to
// kSizes, so a change of that constant keeps the lists equally long.
QListEx<double> lengths()
{
    QListEx<double> list;
    for (int i = 0; i < kSizes; ++i)
        list << 30.0 + i;
    return list;
}

// Lays out a generated form on a bare QorDialog, so only the form's own layout is measured,
// without what a tool adds at run time. Form may be a class in the Ui namespace or one with the
// Ui_ prefix, since only setupUi is needed.
template <typename Form>
std::unique_ptr<QWidget> form()
{
    std::unique_ptr<QorDialog> dialog(new QorDialog);
    // The form object may die at the end of this function: it holds only pointers, while the
    // widgets belong to the dialog.
    Form ui;
    ui.setupUi(dialog.get());
    return std::unique_ptr<QWidget>(dialog.release());
}

// Returns a factory that makes a new Dialog from the same arguments at each call. Args are deduced
// by value, so a braced list or an untyped null needs its type spelled out by the caller, as with
// QListEx<Corner> and the cast to QGraphicsItem*.
template <typename Dialog, typename... Args>
std::function<std::unique_ptr<QWidget>()> dialogOf(Args... args)
{
    // The capture has to be by value: temporaries such as manySizes() are gone by the time the
    // factory runs, and references to them would dangle.
    return [=]() { return std::unique_ptr<QWidget>(new Dialog(args...)); };
}

} // namespace

TEST(DialogsFitScreen, EveryDialogOfTheDraftingToolsFitsA1366By768Screen)
{
    typedef SeamCornerDialog::Type Corner;
    DocumentPatPtr document(new DocumentPat);
    Frames const frames(document);
    CurveInfo curve;
    curve.length = 12.5;
    ShirringInfo::Param side;
    side.length = 5.0;
    // The piece walking entry uses a lambda of its own, so this array reaches the constructor as
    // an array. Through dialogOf it would decay to a bool pointer.
    static bool unlocked[2] = {false, false};
    // Reports success and leaves the list of lengths untouched. It is wrapped in ModifyLengthFunc
    // in the table, so dialogOf stores that type and not the lambda's.
    auto const modify = [](SegmentLengthCommand::Param const&, int, QListEx<double>&) { return true; };

    // The dialogs that show sizes get the full thirty, their widest and tallest case here. The
    // entries made with form need no arguments, so the function itself serves as the factory.
    std::vector<WindowCase> const cases = {
        {"AddSegmentPointGraded", dialogOf<AddSegmentPointGradedDialog>(manySizes(), lengths(), nullptr)},
        {"ContourDart", dialogOf<ContourDartDialog>(ContourDartInfo(), false, nullptr)},
        {"CopyGrading", dialogOf<CopyGradingDialog>(nullptr)},
        {"CopyShape", dialogOf<CopyShapeDialog>(nullptr)},
        {"CreateCircle", dialogOf<CreateCircleDialog>(2.5, nullptr)},
        {"CreateEllipse", dialogOf<CreateEllipseDialog>(GeoSize2D(6.0, 4.0), nullptr)},
        {"CreateRect", dialogOf<CreateRectDialog>(GeoSize2D(3.0, 2.5), nullptr)},
        {"CurveInfo", dialogOf<CurveInfoDialog>(curve, nullptr)},
        {"DistributeGrading", dialogOf<DistributeGradingDialog>(nullptr)},
        {"ExternalDart", dialogOf<ExternalDartDialog>(ContourDartInfo(), false, nullptr)},
        {"FrameCenterSegment",
         dialogOf<FrameCenterSegmentDialog>(frames, FramesCreateFrameCommand::FrameElementInfo(), false, nullptr)},
        {"FrameFolded", dialogOf<FrameFoldedDialog>(frames, FramesCreateFrameCommand::FrameElementInfo(), nullptr)},
        {"FrameOpened", dialogOf<FrameOpenedDialog>(frames, FramesCreateFrameCommand::FrameElementInfo(), nullptr)},
        {"FrameSegment", dialogOf<FrameSegmentDialog>(frames, FramesCreateSegmentCommand::FrameSegmentInfo(), nullptr)},
        {"GetAxis", dialogOf<GetAxisDialog>(GeoPoint2D(1.0, 2.0), 45.0, QStringLiteral("Mirror"), nullptr)},
        {"GetOffset", dialogOf<GetOffsetDialog>(QStringLiteral("Draw Segment"), GeoPoint2D(3.0, 4.0), nullptr)},
        {"InternalDart", dialogOf<InternalDartDialog>(InternalDartInfo(), false, nullptr)},
        {"IrregularScale", dialogOf<IrregularScaleDialog>(kSizes, nullptr)},
        {"ParallelGrading", dialogOf<ParallelGradingDialog>(manySizes(), nullptr)},
        {"ParallelLines", dialogOf<ParallelLinesDialog>(true, true, true, true, nullptr)},
        {"PieceWalking",
         [&]() { return std::unique_ptr<QWidget>(new PieceWalkingDialog(manySizes(), lengths(), lengths(), unlocked)); }},
        {"Pleat", dialogOf<PleatDialog>(PleatInfo(), false, nullptr)},
        {"SeamAllowance", dialogOf<SeamAllowanceDialog>(SeamAllowanceInfo(), nullptr)},
        {"SeamCorner", dialogOf<SeamCornerDialog>(Corner(SeamCornerInfo::CornerType::CutDistance), 2.5, nullptr)},
        {"SeamEndCorner",
         dialogOf<SeamEndCornerDialog>(QListEx<Corner>{SeamCornerInfo::CornerType::EndPerpendicular,
                                                       SeamCornerInfo::CornerType::EndExtension},
                                       false, nullptr)},
        {"SegmentLength", dialogOf<SegmentLengthDialog>(false, 12.0, nullptr)},
        {"SegmentLengthGraded",
         dialogOf<SegmentLengthGradedDialog>(manySizes(), lengths(),
                                             SegmentLengthGradedDialog::ModifyLengthFunc(modify), nullptr)},
        {"SelectionLengths", dialogOf<SelectionLengthsDialog>(manySizes(), lengths(), nullptr)},
        {"SewingInfo", dialogOf<SewingInfoDialog>(SewingInfo(), nullptr)},
        {"Shirring", dialogOf<ShirringDialog>(side, side, false, nullptr)},
        {"ShirringDigitized", dialogOf<ShirringDigitizedDialog>(5.0, 6.0, nullptr)},
        {"SmoothGrading", dialogOf<SmoothGradingDialog>(true, nullptr)},
        {"Symmetry", dialogOf<SymmetryDialog>(GeoPoint2D(0.0, 0.0), GeoPoint2D(3.0, 4.0), nullptr)},
        {"Text", dialogOf<TextDialog>(TextInfo(), nullptr)},
        {"P2PDistance",
         dialogOf<P2PDistanceDialog>(GeoPoint2D(0.0, 0.0), GeoPoint2D(3.0, 4.0), (QGraphicsItem*)nullptr, nullptr)},
        {"AddIntersectionPoints", form<Ui::AddIntersectionPoints>},
        {"AddPointToSegment", form<Ui::AddPointToSegment>},
        {"CreatePoint", form<Ui::CreatePoint>},
        {"DartPivot", form<Ui_DartPivot>},
        {"DartTransfer", form<Ui_DartTransfer>},
        {"DivideSegment", form<Ui::divideSegment>},
        {"Mirror", form<Ui::Mirror>},
        {"RotateGrading", form<Ui::RotateGrading>},
        {"Rotation", form<Ui::Rotation>},
        {"SegmentAngle", form<Ui_SegmentAngle>},
        {"SlashSpread", form<Ui_SlashSpread>},
        {"Translation", form<Ui::Translation>},
    };
    expectEveryWindowFitsSmallScreen(cases);
}
