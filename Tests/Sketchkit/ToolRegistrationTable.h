/*
 * Holds the expected registration of the drafting tools as plain data, so that a test can walk the
 * rows and compare each with what the plug-in registered. A single accessor hands out one shared,
 * constant table whose row order is part of the expectation. Absence is written in several ways,
 * and a reader of the table must keep them apart: an empty argument, a null icon path, an empty or
 * null tool tip, and a zero key kind with an empty key list.
 */
#pragma once

#include <Qt>

#include <vector>

namespace QorSystem {
namespace Testing {

// One row of the drafting plug-in's registration, as the library registers it: the id, the
// class the functor builds, the argument stored with it, the icon path, the tool tip and the
// keys the tool names.
struct ToolRow
{
    // Identifies the row, and no two rows share one. ToolPleatTest passes the same kind of id to
    // use(), as in use("pleat").
    char const* id;
    // Not unique: ToolAlignPoints, ToolCreateEllipse and ToolOrient each fill two rows, so a
    // lookup by class alone is ambiguous. The name carries its namespace, and a comparison has to
    // include it.
    char const* className;
    // Kept as text whatever the constructor's real type, so a flag reads "true" or "false". It is
    // what tells rows of one class apart: "ellipse" has "false" and "circle" has "true".
    char const* argument; // "" when the constructor takes none
    // The ":/" prefix addresses Qt's compiled-in resources, not the file system. Check for null
    // before building a QString comparison or printing it; the "handgrip" row has no path.
    char const* iconPath; // null: the tool has a null icon path
    // The tool tip; empty (kNoTip) for a tool that answers a null text, null for a row whose
    // tool is not built yet (such a tool must not be registered).
    char const* toolTip;
    // The zero is the null character, not the digit '0', so the field can be tested as a
    // condition. Rows with zero have no keys, and rows with 'S' or 'H' have at least one.
    char keyKind; // 'S' for shortcut(), 'H' for hotkey(), 0 for neither
    // Compare the whole list, not just its first entry: "select" names Control alone, while "zoom"
    // names Control and Space, and "handgrip" names Space alone.
    std::vector<Qt::Key> keys;
};

// Compare a tip by its text and not by this pointer, because equal literals need not share an
// address. Test for null first, since null and empty mean different things here.
constexpr char const* kNoTip = "";

// In registration order.
inline std::vector<ToolRow> const& toolRegistrationTable()
{
    // Built once, on the first call, and the function being inline gives all files that include
    // the header the same table. The rows are filled by position, and the first five fields share
    // one type, so swapping two strings still compiles and shows up only as a failed comparison. A
    // new field belongs at the end of ToolRow, or every row needs changing with it. A new tool
    // goes where its registration falls, not simply at the end.
    static const std::vector<ToolRow> rows = {
        {"ipoint", "QorSystem::ToolAddPoints", "", ":/images/tool_addpoints.png", "Intersection Points", 0, {}},
        {"spoint", "QorSystem::ToolAddSegmentPoint", "", ":/images/tool_addpointsegment.png", "Add Point to Segment", 'S', {Qt::Key_D}},
        {"alignx", "QorSystem::ToolAlignPoints", "x axis", ":/images/tool_alignpointsx.png", "Align Two Points in X", 0, {}},
        {"aligny", "QorSystem::ToolAlignPoints", "y axis", ":/images/tool_alignpointsy.png", "Align Two Points in Y", 0, {}},
        {"align", "QorSystem::ToolAlignSegmentPoints", "", ":/images/tool_alignpoints.png", "Align Points", 0, {}},
        {"attach", "QorSystem::ToolAttachSegments", "", ":/images/tool_attachsegments.png", "Attach Segments", 0, {}},
        {"scopy", "QorSystem::ToolCopyShape", "", ":/images/tool_copyshape.png", "Copy/Paste Shape/Measure", 0, {}},
        {"curve", "QorSystem::ToolCreateCurve", "", ":/images/tool_curve.png", "Curve", 'S', {Qt::Key_C}},
        {"ellipse", "QorSystem::ToolCreateEllipse", "false", ":/images/tool_ellipse.png", "Ellipse/Circle", 0, {}},
        {"circle", "QorSystem::ToolCreateEllipse", "true", ":/images/tool_circle.png", "Ellipse/Circle", 0, {}},
        {"frame", "QorSystem::ToolCreateFrame", "", ":/images/tool_frame.png", "Create Frame", 0, {}},
        {"frameseg", "QorSystem::ToolCreateFrameSegment", "", ":/images/tool_framesegment.png", "Make Frame Segment", 0, {}},
        {"image", "QorSystem::ToolCreateImage", "true", ":/images/tool_image.png", "Segment Sync", 0, {}},
        {"nurbs", "QorSystem::ToolCreateNurbs", "", ":/images/tool_nurbs_curve.png", kNoTip, 0, {}},
        {"point", "QorSystem::ToolCreatePoint", "", ":/images/tool_point.png", "Point", 'S', {Qt::Key_Q}},
        {"polygon", "QorSystem::ToolCreatePolygon", "", ":/images/tool_polygon.png", "Polygon", 0, {}},
        {"rect", "QorSystem::ToolCreateRectangle", "", ":/images/tool_rectangle.png", "Rectangle", 'S', {Qt::Key_T}},
        {"line", "QorSystem::ToolCreateSegment", "", ":/images/tool_segment.png", "Segment", 'S', {Qt::Key_S}},
        {"dart", "QorSystem::ToolDart", "", ":/images/tool_dart.png", "Dart", 0, {}},
        {"dpivot", "QorSystem::ToolDartPivot", "", ":/images/tool_dartpivot.png", "Dart Pivot", 0, {}},
        {"dtranfert", "QorSystem::ToolDartTransfer", "", ":/images/tool_darttransfer.png", "Dart Transfer", 0, {}},
        {"digitize", "QorSystem::ToolDigitize", "", ":/images/tool_digitize.png", "Digitize", 0, {}},
        {"divide", "QorSystem::ToolDivideSegment", "", ":/images/tool_dividesegment.png", "Divide Segment", 0, {}},
        {"gralign", "QorSystem::ToolGradeAlign", "", ":/images/tool_gralign.png", "Align Grading", 0, {}},
        {"grcopy", "QorSystem::ToolGradeCopy", "", ":/images/tool_grcopy.png", "Copy/Paste Grading", 0, {}},
        {"grcopypath", "QorSystem::ToolGradeCopyPath", "", ":/images/tool_grcopypath.png", "Copy/Paste Path Grading", 0, {}},
        {"grdistribute", "QorSystem::ToolGradeDistribute", "", ":/images/tool_grdistribute.png", "Distribute Grading", 0, {}},
        {"grmanip", "QorSystem::ToolGradeManip", "", ":/images/tool_grmanip.png", "Manipulate Grading", 0, {}},
        {"grparallel", "QorSystem::ToolGradeParallel", "", ":/images/tool_grparallel.png", "Parallel Grading", 0, {}},
        {"grrotate", "QorSystem::ToolGradeRotate", "", ":/images/tool_grrotate.png", "Rotate Grading", 0, {}},
        {"grsmooth", "QorSystem::ToolGradeSmooth", "", ":/images/tool_grsmooth.png", "Smooth Path Grading", 0, {}},
        {"grsymmetry", "QorSystem::ToolGradeSymmetry", "", ":/images/tool_grsymmetry.png", "Symmetry Grading", 0, {}},
        {"iscale", "QorSystem::ToolIrregularScale", "", ":/images/tool_irregscale.png", "Irregular Scale", 0, {}},
        {"join", "QorSystem::ToolJoinShapes", "", ":/images/tool_joinshapes.png", "Join/Split Shapes", 0, {}},
        {"miror", "QorSystem::ToolMirror", "", ":/images/tool_mirror.png", "Mirror", 0, {}},
        {"orientx", "QorSystem::ToolOrient", "x axis", ":/images/tool_orientx.png", "Orient in X", 0, {}},
        {"orienty", "QorSystem::ToolOrient", "y axis", ":/images/tool_orienty.png", "Orient in Y", 0, {}},
        {"pline", "QorSystem::ToolParallelLines", "", ":/images/tool_parallellines.png", "Parallel Line", 'S', {Qt::Key_Y}},
        {"pwalking", "QorSystem::ToolPieceWalking", "", ":/images/tool_piecewalking.png", "Walking Piece", 'S', {Qt::Key_W}},
        {"pleat", "QorSystem::ToolPleat", "", ":/images/tool_pleat.png", "Pleat", 0, {}},
        {"rotate", "QorSystem::ToolRotate", "", ":/images/tool_rotate.png", "Rotation", 0, {}},
        {"ruler", "QorSystem::ToolRuler", "", ":/images/tool_ruler.png", "Ruler", 'S', {Qt::Key_R}},
        {"scorner", "QorSystem::ToolSeamCorner", "", ":/images/tool_seamcorner.png", "Seam Corner", 0, {}},
        {"seam", "QorSystem::ToolSeam", "", ":/images/tool_seam.png", "Seam Allowance", 'S', {Qt::Key_A}},
        {"sangle", "QorSystem::ToolSegmentAngle", "", ":/images/tool_segmentangle.png", "Segment Angle", 0, {}},
        {"slength", "QorSystem::ToolSegmentLength", "", ":/images/tool_segmentlength.png", "Segment Length", 'S', {Qt::Key_E}},
        {"select", "QorSystem::ToolSelect", "", ":/images/tool_arrow.png", "Pointer", 'H', {Qt::Key_Control}},
        {"shirring", "QorSystem::ToolShirring", "", ":/images/tool_shirring.png", "Shirring", 0, {}},
        {"split", "QorSystem::ToolSplitShapes", "", ":/images/tool_splitshapes.png", "Split Shapes", 0, {}},
        {"symmetry", "QorSystem::ToolSymmetry", "", ":/images/tool_symmetry.png", "Symmetry", 0, {}},
        {"text", "QorSystem::ToolText", "", ":/images/tool_text.png", "Text", 0, {}},
        {"handgrip", "QorSystem::ToolViewTranslation", "", nullptr, kNoTip, 'H', {Qt::Key_Space}},
        {"zoom", "QorSystem::ToolZoom", "", ":/images/tool_zoom.png", "Zoom In/Out", 'H', {Qt::Key_Control, Qt::Key_Space}},
    };
    // The reference stays valid for the rest of the program, so callers may keep it or pointers to
    // its rows without copying.
    return rows;
}

} // namespace Testing
} // namespace QorSystem
