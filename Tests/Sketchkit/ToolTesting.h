#pragma once

#include <QorCore/AbstractTool.h>
#include <QorCore/ToolFactory.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/PluginLoader.h>

#include <QApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>

namespace QorSystem {
namespace Testing {

// A closed contour through the corners, as a new piece of the document.
inline PiecePatPtr addPolygonPiece(DocumentPatPtr const& doc, QString const& name, QList<GeoPoint2D> const& corners)
{
    PiecePatPtr piece = PiecePat::create(*doc, name, false);
    QorContourPtr contour = boost::make_shared<QorContour>();
    for (GeoPoint2D const& p : corners)
        contour->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
    PieceEditor(piece).addContour(contour);
    doc->updatePiece(piece, true);
    return piece;
}

// A square piece with its lower corner at `corner`.
inline PiecePatPtr addSquarePiece(DocumentPatPtr const& doc, QString const& name, GeoPoint2D const& corner,
                                  double side)
{
    return addPolygonPiece(doc, name,
                           { corner, corner + GeoPoint2D(side, 0.0), corner + GeoPoint2D(side, side),
                             corner + GeoPoint2D(0.0, side) });
}

// A shown view of 400 x 300 pixels at 10 pixels per centimetre, centred on the origin, whose
// current tool is made by the loaded drafting plug-in from an id.
class ToolViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DocumentView::setSnapZoneSize(5);
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
        DocumentView::setAngleStep(15.0);
        doc = boost::make_shared<DocumentPat>();
        view.reset(new DocumentView(doc));
        view->resize(400, 300);
        view->show();
        QApplication::processEvents();
        view->setScale(10.0);
        view->centerOn(QPointF(0.0, 0.0));
        driver.reset(new ViewDriver(*view));
    }

    void TearDown() override
    {
        view->setCurrentTool(boost::shared_ptr<AbstractTool>());
        DocumentView::setSnapToGrid(false);
    }

    boost::shared_ptr<AbstractTool> useTool(std::string const& id)
    {
        ToolFactory* factory = pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        EXPECT_NE(nullptr, factory);
        tool = factory ? factory->createTool(id) : boost::shared_ptr<AbstractTool>();
        EXPECT_TRUE(tool) << id;
        view->setCurrentTool(tool);
        view->clearRecords();
        return tool;
    }

    DocumentScene& scene() const { return *view->scene(); }
    QUndoStack* undoStack() const { return doc->undoStack(); }

    DocumentPatPtr doc;
    std::unique_ptr<DocumentView> view;
    std::unique_ptr<ViewDriver> driver;
    boost::shared_ptr<AbstractTool> tool;
};

} // namespace Testing
} // namespace QorSystem
