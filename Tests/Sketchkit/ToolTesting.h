#pragma once

#include <TestSupport/PluginLoader.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/AbstractTool.h>
#include <QorCore/DialogScript.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorCore/ToolFactory.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PieceEditor.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>

#include <QApplication>
#include <QUndoStack>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QorSystem {
namespace Testing {

// A drawing tool of the loaded plug-in on an offscreen view of an empty document, at 10
// pixels per centimetre with the scene origin in the middle; dialogs are answered by the
// dialog script.
class DrawingToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DocumentView::setSnapZoneSize(5);
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
        DocumentView::setAngleStep(15.0);
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        DialogScript::instance()->install();
        factory = pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        ASSERT_NE(nullptr, factory);
        doc = boost::make_shared<DocumentPat>();
        view.reset(new DocumentView(doc));
        view->resize(800, 600);
        view->show();
        QApplication::processEvents();
        view->setScale(10.0);
        view->centerOn(QPointF(0.0, 0.0));
        driver.reset(new ViewDriver(*view));
    }

    void TearDown() override
    {
        if (view)
            view->setCurrentTool(boost::shared_ptr<AbstractTool>());
        QorDialog::setExecHook(QorDialog::ExecHook());
        DialogScript::instance()->clear();
    }

    void use(char const* id)
    {
        tool = factory->createTool(id);
        ASSERT_TRUE(tool) << id;
        view->setCurrentTool(tool);
    }

    // Answers the next dialog: "accept FIELD=VALUE ..." or "reject".
    void answerDialog(QString const& words)
    {
        DialogScript::Answer answer;
        ASSERT_TRUE(DialogScript::parse(words.split(QLatin1Char(' ')), answer)) << words.toStdString();
        DialogScript::instance()->enqueue(answer);
    }

    // The scene point the view hands the tool for a scene point (positions go by pixels).
    GeoPoint2D onPixel(GeoPoint2D const& p) const
    {
        return GeoPoint2D(view->mapToScene(view->mapFromScene(p.toQPointF())));
    }

    QUndoStack* stack() const { return doc->undoStack(); }
    PiecePatPtr lastPiece() const { return doc->pieces().isEmpty() ? PiecePatPtr() : doc->pieces().last(); }

    // A square pattern piece with its first corner at `corner`.
    PiecePatPtr addSquare(GeoPoint2D const& corner, double side)
    {
        PiecePatPtr piece = PiecePat::create(*doc, QStringLiteral("Square"), false);
        QorContourPtr contour = boost::make_shared<QorContour>();
        for (GeoPoint2D const& offset : {GeoPoint2D(0, 0), GeoPoint2D(side, 0), GeoPoint2D(side, side),
                                         GeoPoint2D(0, side)}) {
            GeoPoint2D p = corner + offset;
            contour->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
        }
        PieceEditor(piece).addContour(contour);
        doc->updatePiece(piece, true);
        return piece;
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

    ToolFactory* factory = nullptr;
    DocumentPatPtr doc;
    std::unique_ptr<DocumentView> view;
    std::unique_ptr<ViewDriver> driver;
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
