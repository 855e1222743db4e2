#pragma once

#include "ToolTesting.h"

#include <TestSupport/PluginLoader.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/AbstractTool.h>
#include <QorCore/DialogScript.h>
#include <QorCore/QorDialog.h>
#include <QorCore/ToolFactory.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>

#include <QApplication>
#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QorSystem {
namespace Testing {

// A document shown in an offscreen view at 10 px/cm, with a driver for gestures.
struct ViewUnderTest
{
    ViewUnderTest() : doc(boost::make_shared<DocumentPat>()), view(new DocumentView(doc))
    {
        view->resize(400, 300);
        view->show();
        QApplication::processEvents();
        view->setScale(10.0);
        view->centerOn(QPointF(0.0, 0.0));
        driver.reset(new ViewDriver(*view));
    }

    // The scene point the tools see for a click at a scene point (its pixel's point).
    GeoPoint2D seen(GeoPoint2D const& at) const { return GeoPoint2D(view->mapToScene(driver->viewPoint(at))); }

    DocumentPatPtr doc;
    std::unique_ptr<DocumentView> view;
    std::unique_ptr<ViewDriver> driver;
};

// A preview paints with the painter's own pen recoloured in the selection colour, and with
// that pen as it is while no selection colour is set.
inline void expectPaintsInTheSelectionColour(QGraphicsItem& item)
{
    QColor const before = DocumentScene::selectionColor();
    for (QColor const& colour : {QColor(Qt::red), QColor()}) {
        SCOPED_TRACE(colour.isValid() ? "red" : "none");
        DocumentScene::setSelectionColor(colour);
        QImage image(40, 40, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::blue, 3.0));
        QStyleOptionGraphicsItem option;
        item.paint(&painter, &option, nullptr);
        EXPECT_EQ(colour.isValid() ? colour : QColor(Qt::blue), painter.pen().color());
        EXPECT_EQ(3.0, painter.pen().widthF()) << "the painter's own pen, recoloured";
    }
    DocumentScene::setSelectionColor(before);
}

// A drawing tool of the loaded plug-in, current in one view.
class CurveToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        DocumentView::setSnapZoneSize(5);
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
        factory = pluginFactory<ToolFactory>(QStringLiteral("Sketchkit"));
        ASSERT_NE(nullptr, factory);
        panelFlags.start();
    }

    void TearDown() override
    {
        QorDialog::setExecHook(QorDialog::ExecHook());
        DialogScript::instance()->clear();
        DocumentView::setSnapToGrid(false);
        panelFlags.check();
    }

    void use(std::string const& id)
    {
        tool = factory->createTool(id);
        ASSERT_TRUE(tool);
        main.view->setCurrentTool(tool);
    }

    int state() const { return *static_cast<int*>(tool->getData()); }
    QUndoStack* stack() const { return main.doc->undoStack(); }

    ToolFactory* factory = nullptr;
    ViewUnderTest main;
    boost::shared_ptr<AbstractTool> tool;

private:
    PanelFlagCheck panelFlags;
};

// The curved lines of a document's pieces.
inline std::vector<LineObject*> curvedLines(DocumentPat const& doc)
{
    std::vector<LineObject*> lines;
    for (PiecePatPtr const& piece : doc.pieces()) {
        for (LineObject* line : piece->group()->lines()) {
            if (line->getCurve())
                lines.push_back(line);
        }
    }
    return lines;
}

// The distance from a point to the nearest computed point of a line.
inline double distanceToPoints(LineObject const& line, GeoPoint2D const& point)
{
    double best = kInfinity;
    for (GeoPoint2D const& p : line.positions())
        best = std::min(best, p.distance(point));
    return best;
}

} // namespace Testing
} // namespace QorSystem
