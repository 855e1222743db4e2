#pragma once

#include <QorCore/AbstractTool.h>
#include <QorCore/InfoBox.h>
#include <QorCore/ToolFactory.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/DocumentBuilders.h>
#include <TestSupport/PluginLoader.h>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QorSystem {
namespace Testing {

// Remembers how many calls the live value panel has had; check() then expects every value
// shown since to go with the flag 0 for the fields 32 and 64 and 1 for the others.
class PanelFlagCheck
{
public:
    void start()
    {
        m_panel = GetInfoBox();
        m_callsBefore = m_panel->calls().size();
    }

    void check() const
    {
        InfoBox const* panel = GetInfoBox();
        std::vector<InfoBox::Call> const& calls = panel->calls();
        std::size_t const first = panel == m_panel && m_callsBefore <= calls.size() ? m_callsBefore : 0;
        for (std::size_t i = first; i < calls.size(); ++i) {
            if (calls[i].kind != InfoBox::Call::Show)
                continue;
            int const wanted = calls[i].field == 32 || calls[i].field == 64 ? 0 : 1;
            EXPECT_EQ(wanted, calls[i].flag) << "panel field " << calls[i].field;
        }
    }

private:
    InfoBox const* m_panel = nullptr;
    std::size_t m_callsBefore = 0;
};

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
        panelFlags.start();
    }

    // A view of 10 px/cm about the origin on a document.
    static std::unique_ptr<DocumentView> newView(DocumentPatPtr const& shown)
    {
        std::unique_ptr<DocumentView> made(new DocumentView(shown));
        made->resize(800, 600);
        made->setScale(10.0);
        made->centerOn(0.0, 0.0);
        return made;
    }

    // A new view of the document, with its driver.
    void show(DocumentPatPtr const& shown)
    {
        document = shown;
        view = newView(document);
        driver.reset(new ViewDriver(*view));
    }

    void TearDown() override
    {
        view->setCurrentTool(boost::shared_ptr<AbstractTool>());
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
        panelFlags.check();
    }

    boost::shared_ptr<AbstractTool> use(std::string const& id)
    {
        boost::shared_ptr<AbstractTool> tool = tools()->createTool(id);
        view->setCurrentTool(tool);
        return tool;
    }

    QUndoStack* stack() const { return document->undoStack(); }

    // A left press at a scene point handed to the tool itself is taken and updates the
    // view's cursor once.
    void expectPressTakenWithCursorUpdate(AbstractTool& tool, GeoPoint2D const& at)
    {
        int const updates = view->cursorUpdates();
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setAccepted(false);
        tool.mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(updates + 1, view->cursorUpdates());
    }

    // Whether the tool takes a press or a release of the button at a scene point, handed to
    // the tool itself.
    bool takes(AbstractTool& tool, QEvent::Type type, GeoPoint2D const& at, Qt::MouseButton button)
    {
        QMouseEvent mouse(type, driver->viewPoint(at), button, button, Qt::NoModifier);
        mouse.setAccepted(false);
        if (type == QEvent::MouseButtonPress)
            tool.mousePressEvent(view.get(), &mouse);
        else
            tool.mouseReleaseEvent(view.get(), &mouse);
        return mouse.isAccepted();
    }

    // The first scene item of a type, or null.
    template <typename Item>
    Item* sceneItem() const
    {
        for (QGraphicsItem* item : view->scene()->items()) {
            if (Item* found = dynamic_cast<Item*>(item))
                return found;
        }
        return nullptr;
    }

    // An end's offset from the start a hair each side of a ten-thousandth of a centimetre, in
    // x and in y, and whether the two ends then count as two points.
    struct EndOffset
    {
        GeoPoint2D offset;
        bool apart;
    };
    static std::vector<EndOffset> tenThousandthOffsets()
    {
        return {{GeoPoint2D(0.99e-4, 0), false}, {GeoPoint2D(1.01e-4, 0), true},
                {GeoPoint2D(0, -0.99e-4), false}, {GeoPoint2D(0, -1.01e-4), true}};
    }

    // A piece of three points, two of them `start` and `end`, shown about `start` at the
    // highest zoom (a pixel is 0.0001 cm): the snap hands both ends over exactly.
    PiecePatPtr showTinyPiece(GeoPoint2D const& start, GeoPoint2D const& end)
    {
        view->setScale(DocumentView::kMaximumScale);
        PiecePatPtr tiny = addRing(*document, QStringLiteral("Tiny"), {start, end, start + GeoPoint2D(-1, 2)});
        view->centerOn(start.toQPointF());
        return tiny;
    }

    DocumentPatPtr document;
    std::unique_ptr<DocumentView> view;
    std::unique_ptr<ViewDriver> driver;

private:
    PanelFlagCheck panelFlags;
};

} // namespace Testing
} // namespace QorSystem
