#pragma once

#include "ToolTesting.h"

#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/DialogScript.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>

#include <QLineEdit>
#include <QStringList>

#include <vector>

namespace QorSystem {
namespace Testing {

// A shape tool on the tool fixture's view, with the command recorder cleared and dialogs
// answered by the dialog script.
class DrawingToolTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        DocumentView::setSnapZoneSize(5);
        DocumentView::setAngleStep(15.0);
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        DialogScript::instance()->install();
    }

    void TearDown() override
    {
        ToolFixture::TearDown();
        QorDialog::setExecHook(QorDialog::ExecHook());
        DialogScript::instance()->clear();
    }

    void use(char const* id)
    {
        tool = ToolFixture::use(id);
        ASSERT_TRUE(tool) << id;
    }

    // Answers the next dialog: "accept FIELD=VALUE ..." or "reject".
    void answerDialog(QString const& words)
    {
        DialogScript::Answer answer;
        ASSERT_TRUE(DialogScript::parse(words.split(QLatin1Char(' ')), answer)) << words.toStdString();
        DialogScript::instance()->enqueue(answer);
    }

    // Rejects the next dialog, adding to `shown` the texts its line edits `fields` opened with.
    static void rejectShowing(QStringList const& fields, QStringList& shown)
    {
        QorDialog::setExecHook([fields, &shown](QDialog& dialog) {
            for (QString const& field : fields)
                shown << dialog.findChild<QLineEdit*>(field)->text();
            dialog.reject();
            return dialog.result();
        });
    }

    // The scene point the view hands the tool for a scene point (positions go by pixels).
    GeoPoint2D onPixel(GeoPoint2D const& p) const
    {
        return GeoPoint2D(view->mapToScene(view->mapFromScene(p.toQPointF())));
    }

    PiecePatPtr lastPiece() const
    {
        return document->pieces().isEmpty() ? PiecePatPtr() : document->pieces().last();
    }

    static std::vector<GeoPoint2D> outline(PiecePatPtr const& piece)
    {
        std::vector<GeoPoint2D> points;
        if (GabaritObject const* contour = piece ? piece->group()->getFirstGabarit() : nullptr)
            points = contour->polygon();
        return points;
    }

    static GeoRectangle outlineBounds(PiecePatPtr const& piece)
    {
        GeoRectangle bounds;
        for (GeoPoint2D const& p : outline(piece))
            bounds.include(p);
        return bounds;
    }

    boost::shared_ptr<AbstractTool> tool;
};

// Scene coordinates compared to half a pixel of the test view.
const double kPixel = 0.051;

inline Qt::CursorShape cursorOf(AbstractTool const& tool)
{
    QCursor cursor;
    tool.activeCursor(cursor);
    return cursor.shape();
}

inline void expectBounds(GeoRectangle const& bounds, double minX, double minY, double maxX, double maxY,
                         double tolerance = kPixel)
{
    EXPECT_NEAR(minX, bounds.minX(), tolerance);
    EXPECT_NEAR(minY, bounds.minY(), tolerance);
    EXPECT_NEAR(maxX, bounds.maxX(), tolerance);
    EXPECT_NEAR(maxY, bounds.maxY(), tolerance);
}

} // namespace Testing
} // namespace QorSystem
