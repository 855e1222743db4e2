#pragma once

#include "ToolTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QGraphicsPathItem>
#include <QLineEdit>

#include <string>
#include <vector>

namespace QorSystem {
namespace Testing {

// A 10 cm square from the origin, selected as a whole, for the tools that turn or mirror
// the scene's selection.
class TransformToolFixture : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        DocumentView::setSnapZoneSize(5);
        DocumentView::setAngleStep(15.0);
        Sinks::clearAll();
        GetInfoBox()->clear();
        square = addSquare(*document, 0.0, 0.0, 10.0);
        PatternSelection::setGroupSelection(square, true, true);
    }

    void TearDown() override
    {
        QorDialog::setExecHook(QorDialog::ExecHook());
        ToolFixture::TearDown();
    }

    // The square's corners now, in ring order from the one that started at the origin.
    std::vector<GeoPoint2D> corners() const { return document->pieces()[0]->group()->getFirstGabarit()->polygon(); }

    void expectCorners(std::vector<GeoPoint2D> const& expected, double tolerance = 1e-9) const
    {
        std::vector<GeoPoint2D> now = corners();
        ASSERT_EQ(expected.size(), now.size());
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(expected[i].x(), now[i].x(), tolerance) << "corner " << i;
            EXPECT_NEAR(expected[i].y(), now[i].y(), tolerance) << "corner " << i;
        }
    }

    // The dashed previews of a live transformation on the scene.
    int previews() const
    {
        int count = 0;
        for (QGraphicsItem* item : view->scene()->items()) {
            QGraphicsPathItem* path = dynamic_cast<QGraphicsPathItem*>(item);
            count += path && path->pen().style() == Qt::DashLine ? 1 : 0;
        }
        return count;
    }

    Qt::CursorShape cursor() const
    {
        QCursor now;
        tool->activeCursor(now);
        return now.shape();
    }

    static std::vector<std::wstring> hints(int level) { return Sinks::hintLines(level); }

    // Answers the next dialog with a typed field, or rejects it; keeps its title and the
    // field's first text.
    void answerDialog(bool accept, char const* field = "", QString const& text = QString())
    {
        QString fieldName = QString::fromLatin1(field);
        QorDialog::setExecHook([this, accept, fieldName, text](QDialog& dialog) {
            dialogTitle = dialog.windowTitle();
            if (QLineEdit* edit = dialog.findChild<QLineEdit*>(fieldName)) {
                firstText = edit->text();
                edit->setText(text);
                emit edit->textEdited(text);
            }
            if (accept)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
    }

    boost::shared_ptr<AbstractTool> tool;
    PiecePatPtr square;
    QString dialogTitle;
    QString firstText;
};

} // namespace Testing
} // namespace QorSystem
