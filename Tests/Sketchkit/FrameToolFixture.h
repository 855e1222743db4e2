#pragma once

#include "Dialog/DialogTesting.h"

#include <QorConjoin/BaseFrame.h>
#include <QorCore/AbstractTool.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ItemHighlighter.h>
#include <Shapeview/ViewDriver.h>

#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

namespace QorSystem {

class FrameCenter;
class FrameSet;

namespace Testing {

// A document graded in three sizes with the piece "Front": the outline A (0, 0), B (20, 0),
// C (20, 30), D (0, 30), the internal line E (10, 5) to F (10, 25) and the internal point
// G (15, 15); shown in a view at 10 pixels per centimetre. Dialogs are answered by code.
class FrameToolTest : public ExecHookTest
{
public:
    typedef boost::function<void(QDialog&)> Fill;

protected:
    // One dialog the tool or viewer ran: its class, title and the points numbered meanwhile.
    struct Shown
    {
        QString className;
        QString title;
        QList<ItemHighlighter::Mark> marks;
    };

    static const GeoPoint2D A, B, C, D, E, F, G;
    // Inside the piece, away from its points and lines.
    static const GeoPoint2D kInside;

    void SetUp() override;
    void TearDown() override;

    boost::shared_ptr<AbstractTool> useTool(char const* id);
    // Answers the next dialogs: fills them, then accepts (or rejects); each is recorded.
    void answerDialogs(bool accept, Fill const& fill = Fill());
    int pushedCommands() const;
    // The pivot markers on the scene.
    int pivotMarkers() const;
    bool cursorIs(QCursor const& cursor) const;

    // The model's point at a base position of the piece.
    FramePoint pointAt(GeoPoint2D const& position) const;
    FrameSet* set(QString const& name = QStringLiteral("Set 1")) const;
    // Puts a centre segment on the line E-F into "Set 1" (made when missing), directly.
    boost::shared_ptr<FrameCenter> addCenter(QString const& name, int characteristic);

    DocumentPatPtr doc;
    PiecePatPtr front;
    std::unique_ptr<DocumentView> view;
    std::unique_ptr<ViewDriver> driver;
    std::vector<Shown> shown;
};

// Sets the edit text of a combo box of a dialog, or its current entry by text.
void setBoxText(QDialog& dialog, char const* box, QString const& text);

} // namespace Testing
} // namespace QorSystem
