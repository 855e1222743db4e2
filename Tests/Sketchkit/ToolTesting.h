#pragma once

#include <QorCore/AbstractTool.h>
#include <QorCore/ToolFactory.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/PluginLoader.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace QorSystem {
namespace Testing {

// A document shown in an offscreen view, a tool of the loaded drafting plug-in made
// current on it, and a driver for gestures at scene points.
class ToolFixture : public ::testing::Test
{
public:
    // The loaded drafting plug-in's registry.
    static ToolFactory* tools() { return pluginFactory<ToolFactory>(QStringLiteral("Sketchkit")); }

protected:
    void SetUp() override
    {
        show(DocumentPatPtr(new DocumentPat));
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
    }

    // A new view of 10 px/cm about the origin, with its driver, on the document.
    void show(DocumentPatPtr const& shown)
    {
        document = shown;
        view.reset(new DocumentView(document));
        view->resize(800, 600);
        view->setScale(10.0);
        view->centerOn(0.0, 0.0);
        driver.reset(new ViewDriver(*view));
    }

    void TearDown() override
    {
        view->setCurrentTool(boost::shared_ptr<AbstractTool>());
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
    }

    boost::shared_ptr<AbstractTool> use(std::string const& id)
    {
        boost::shared_ptr<AbstractTool> tool = tools()->createTool(id);
        view->setCurrentTool(tool);
        return tool;
    }

    QUndoStack* stack() const { return document->undoStack(); }

    DocumentPatPtr document;
    std::unique_ptr<DocumentView> view;
    std::unique_ptr<ViewDriver> driver;
};

} // namespace Testing
} // namespace QorSystem
