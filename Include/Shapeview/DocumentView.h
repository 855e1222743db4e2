#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/ViewFilter.h>

#include <QCursor>
#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

class QLabel;

namespace QorSystem {

class AbstractTool;
class DocumentScene;
class Selection;

// The document view: shows a pattern document's scene and hands its mouse, wheel and key
// events to the current tool. Scene coordinates are the document's, in centimetres; the view
// transform scales them by getScale() pixels per centimetre and turns y upwards, so the
// pattern shows as its file draws it (y up, left on the left). A wheel turn with Ctrl held
// that the tool does not take zooms about the cursor.
class DocumentView : public QGraphicsView
{
    Q_OBJECT
public:
    // One call of showInstantInfo (shown) or hideInstantInfo (not shown), for tests.
    struct InstantInfoCall
    {
        bool shown;
        GeoPoint2D at;
        QString text;
        bool flag;
    };

    // One call of scale(sx, sy, about), for tests.
    struct ScaleCall
    {
        double sx;
        double sy;
        QPoint about;
    };

    static constexpr double kDefaultScale = 10.0;
    static constexpr double kMinimumScale = 0.01;
    static constexpr double kMaximumScale = 10000.0;

    explicit DocumentView(DocumentPatPtr doc, QWidget* parent = nullptr);
    ~DocumentView() override;

    DocumentPtr document() const;
    ViewFilter const& filter() const { return m_filter; }
    void setFilter(ViewFilter const& filter) { m_filter = filter; }
    DocumentScene* scene() const { return m_scene; }

    // What lies under a view position, within the snap zone; never null (an empty selection
    // when nothing is there).
    boost::shared_ptr<Selection> pick(QPoint const& pos) const;

    // Pixels per centimetre, always positive.
    double getScale() const { return m_scale; }
    // Sets the scale, clamped to [kMinimumScale, kMaximumScale], keeping the scene point at
    // the centre of the viewport in place.
    void setScale(double pixelsPerCm);
    // Sets the scale as given, unclamped and without moving the view: for tests of what a
    // caller does when the scale breaks its promise.
    void breakScaleForTest(double pixelsPerCm) { m_scale = pixelsPerCm; }

    // Zooms by a factor about a view position (the scene point there stays under it), or about
    // the viewport's centre; not recorded as a tool's scale call.
    void zoomAbout(double factor, QPoint const& about);
    void zoomIn();
    void zoomOut();
    // The factor of one step of zoomIn, zoomOut and of a wheel notch with Ctrl held.
    static constexpr double kZoomStep = 1.25;
    // The scale that shows lengths at their true size on this view's screen (100 %).
    double trueSizeScale() const;
    // The scale as a share of the true size (1.0 = 100 %).
    double zoomFactor() const { return m_scale / trueSizeScale(); }

    // Snap radius in pixels (default 5).
    static int snapZoneSize();
    static void setSnapZoneSize(int pixels);
    // Whether points that snap to nothing go onto the grid (default false).
    static bool snapToGrid();
    static void setSnapToGrid(bool on);
    // Grid step in the user's length unit (default 1.0).
    static double gridSize();
    static void setGridSize(double step);
    // The angle rounded to the nearest multiple of the angle step (default 15 degrees).
    static double roundAngle(double degrees);
    static double angleStep();
    static void setAngleStep(double degrees);
    // One caption per snap-kind bit, lowest bit first.
    static std::vector<QString> snapInfoTexts();
    static void setSnapInfoTexts(std::vector<QString> const& texts);

    // A caption near a scene point, such as the kind of the current snap; recorded.
    virtual void showInstantInfo(GeoPoint2D const& at, QString const& text, bool flag);
    virtual void hideInstantInfo();
    bool instantInfoVisible() const;
    QString instantInfoText() const;
    QList<InstantInfoCall> const& instantInfoCalls() const { return m_instantInfoCalls; }

    // Asks the tool for its cursor and shows it on the viewport.
    void updateCursor(AbstractTool const& tool);
    QCursor lastCursor() const { return m_lastCursor; }
    int cursorUpdates() const { return m_cursorUpdates; }

    // Multiplies the scale by sx (the view keeps one scale for both axes; sy is recorded),
    // keeping the scene point under the view position `about` in place; recorded.
    virtual void scale(double sx, double sy, QPoint const& about);
    QList<ScaleCall> const& scaleCalls() const { return m_scaleCalls; }
    // Fits the viewport to a scene rectangle (centimetres); an empty rectangle does nothing.
    virtual void zoomTo(GeoRectangle const& rect);
    // Fits the whole drawing of the document in the viewport, with a small margin; nothing
    // happens without pieces.
    void fitAll();
    // The margin fitAll leaves on each side, as a share of the drawing's size.
    static constexpr double kFitMargin = 0.05;
    // Fixes where scene points land in the viewport, whatever the pieces (ours, for scripted
    // input): the scale, a scrolling area far larger than any pattern, and the scene point at
    // the viewport's centre.
    void fixFrame(double pixelsPerCm, GeoPoint2D const& centre);

    bool decorationEnabled() const { return m_decorationEnabled; }
    void setDecorationEnabled(bool enabled);

    // The tool that receives the events. Setting another tool stops the previous one, starts
    // the new one and refreshes the cursor.
    void setCurrentTool(boost::shared_ptr<AbstractTool> const& tool);
    boost::shared_ptr<AbstractTool> currentTool() const { return m_tool; }

    // Forgets the recorded calls.
    void clearRecords();

Q_SIGNALS:
    // The mouse moved over the viewport, to this scene point (centimetres).
    void cursorMoved(QPointF const& scenePosition);
    // The scale changed (pixels per centimetre).
    void scaleChanged(double pixelsPerCm);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // White, with the grid while grid snapping is on and decorations are shown.
    void drawBackground(QPainter* painter, QRectF const& rect) override;

private:
    void applyScale(double pixelsPerCm);
    void keyChanged(QKeyEvent* event, bool pressed);
    // What is left of Ctrl+wheel turns smaller than a notch.
    int m_wheelRemainder = 0;

    DocumentPatPtr m_document;
    DocumentScene* m_scene;
    ViewFilter m_filter;
    double m_scale;
    bool m_decorationEnabled;
    boost::shared_ptr<AbstractTool> m_tool;
    QLabel* m_instantInfo;
    QCursor m_lastCursor;
    int m_cursorUpdates;
    QList<InstantInfoCall> m_instantInfoCalls;
    QList<ScaleCall> m_scaleCalls;
};

} // namespace QorSystem
