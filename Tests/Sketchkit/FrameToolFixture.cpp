/*
 * Builds a small graded piece in a fresh document, shows it in a real view and gives tool tests
 * the means to act on it and look at the outcome. SetUp resets the settings shared by the whole
 * process, fills the piece and only then creates the view and its driver. Tests put elements
 * straight into the model with pointAt and addCenter, while dialogs run through a hook that
 * records each one before it is filled and closed. Whether the code under test changed anything is
 * then read from the document's undo stack.
 */
#include "FrameToolFixture.h"

#include "ToolBase.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/ToolFactory.h>
#include <Shapebase/Frames.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/PluginLoader.h>

#include <QApplication>
#include <QComboBox>
#include <QUndoStack>

#include <boost/make_shared.hpp>

namespace QorSystem {
namespace Testing {

const GeoPoint2D FrameToolTest::A(0, 0);
const GeoPoint2D FrameToolTest::B(20, 0);
const GeoPoint2D FrameToolTest::C(20, 30);
const GeoPoint2D FrameToolTest::D(0, 30);
const GeoPoint2D FrameToolTest::E(10, 5);
const GeoPoint2D FrameToolTest::F(10, 25);
const GeoPoint2D FrameToolTest::G(15, 15);
const GeoPoint2D FrameToolTest::kInside(4, 20);

namespace {
// Grows by a tenth of the position per size step away from the base size M.
QorPointPtr gradedPoint(GeoPoint2D const& at)
{
    // The loop gives -0.1, 0 and 0.1 times the position, in the order S, M, L in which SetUp
    // inserts the sizes. B (20, 0) thus gets (-2, 0), (0, 0) and (2, 0), and A at the origin does
    // not grade at all.
    QorPointPtr point = boost::make_shared<QorPoint>(at.x(), at.y(), QorPoint::PlainPoint);
    for (int i = 0; i < 3; ++i)
        point->grading.push_back(at * ((i - 1) / 10.0));
    return point;
}
} // namespace

void FrameToolTest::SetUp()
{
    ASSERT_NE(nullptr, pluginFactory<ToolFactory>(QStringLiteral("Sketchkit")));
    CommandRecorder::instance()->clear();
    // The refusal switch is static and would carry over from one test to the next, so it is
    // cleared here and again in TearDown.
    Frames::setCommandsRefused(false);
    DocumentView::setSnapZoneSize(5);
    DocumentView::setSnapToGrid(false);

    doc = boost::make_shared<DocumentPat>();
    GradingNest nest(38);
    nest.insertSize(GradingSize(36, SizeBreak::small, QStringLiteral("S")), false);
    nest.insertSize(GradingSize(38, SizeBreak::medium, QStringLiteral("M")), false);
    nest.insertSize(GradingSize(40, SizeBreak::large, QStringLiteral("L")), false);
    doc->setGradingNest(nest);
    front = PiecePat::create(*doc, QStringLiteral("Front"), false);
    PieceEditor editor(front);
    editor.setGradingNest(nest);
    QorContourPtr outline = boost::make_shared<QorContour>();
    for (GeoPoint2D const& corner : {A, B, C, D})
        outline->addPoint(gradedPoint(corner));
    editor.addContour(outline);
    QorContourPtr line = boost::make_shared<QorContour>();
    line->addPoint(gradedPoint(E));
    line->addPoint(gradedPoint(F));
    editor.addInternalSegment(line, false);
    editor.addInternalPoint(gradedPoint(G));
    doc->updatePiece(front, true);

    view.reset(new DocumentView(doc));
    view->resize(400, 400);
    view->show();
    // Pending show and resize events are handled before scale and centre are set, so they cannot
    // disturb them later. At 10 pixels per centimetre the 400 pixels span about 40 cm, enough for
    // the whole 20 by 30 piece around its middle (10, 15).
    QApplication::processEvents();
    view->setScale(10.0);
    view->centerOn(QPointF(10.0, 15.0));
    driver.reset(new ViewDriver(*view));
}

void FrameToolTest::TearDown()
{
    Frames::setCommandsRefused(false);
    ExecHookTest::TearDown();
}

boost::shared_ptr<AbstractTool> FrameToolTest::useTool(char const* id)
{
    boost::shared_ptr<AbstractTool> tool = pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"))->createTool(id);
    EXPECT_TRUE(tool) << id;
    view->setCurrentTool(tool);
    return tool;
}

void FrameToolTest::answerDialogs(bool accept, Fill const& fill)
{
    // The hook keeps a pointer to the fixture but copies of accept and fill, so a caller may pass
    // a temporary fill. The marks are taken while the dialog is still open, since they may be gone
    // once it closes.
    QorDialog::setExecHook([this, accept, fill](QDialog& dialog) {
        shown.push_back(Shown {QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(),
                               ItemHighlighter::liveMarks()});
        if (fill)
            fill(dialog);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
        return dialog.result();
    });
}

int FrameToolTest::pushedCommands() const
{
    // The count includes commands that have been undone but not yet dropped, so an undo does not
    // lower it.
    return doc->undoStack()->count();
}

int FrameToolTest::pivotMarkers() const
{
    int count = 0;
    for (QGraphicsItem* item : view->scene()->items())
        count += dynamic_cast<ToolBase::PointPivotItem*>(item) ? 1 : 0;
    return count;
}

bool FrameToolTest::cursorIs(QCursor const& cursor) const
{
    // Only shapes are compared: two different bitmap cursors both report the bitmap shape and
    // count as equal.
    return view->lastCursor().shape() == cursor.shape();
}

FramePoint FrameToolTest::pointAt(GeoPoint2D const& position) const
{
    FramePoint point;
    for (CDbPointQOR* p : front->group()->vectors()) {
        if (p->basePosition() == position) {
            point.group = front->group()->identifier();
            point.number = p->number();
            point.position = position;
        }
    }
    // A position without a point fails the test here but does not end it, and the caller receives
    // the unset point.
    EXPECT_TRUE(point.isSet()) << position;
    return point;
}

FrameSet* FrameToolTest::set(QString const& name) const
{
    return doc->database()->gestFrames()->findSet(name);
}

boost::shared_ptr<FrameCenter> FrameToolTest::addCenter(QString const& name, int characteristic)
{
    GestFrames* frames = doc->database()->gestFrames();
    if (!set())
        frames->insertSet(boost::make_shared<FrameSet>(QStringLiteral("Set 1")));
    boost::shared_ptr<FrameCenter> center =
        boost::make_shared<FrameCenter>(name, characteristic, pointAt(E), pointAt(F));
    set()->insertElement(center);
    return center;
}

void setBoxText(QDialog& dialog, char const* box, QString const& text)
{
    QComboBox* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(box));
    // The assertion leaves this function only, so a dialog without the box is still accepted or
    // rejected afterwards.
    ASSERT_NE(nullptr, combo) << box;
    int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    // A listed text is selected by its index first, and an editable box then takes the text as
    // well, listed or not. A fixed box keeps its entry when the text is not in its list.
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace Testing
} // namespace QorSystem
