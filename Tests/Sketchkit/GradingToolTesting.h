#pragma once

#include "ToolTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorCore/DialogScript.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QDialog>
#include <QLineEdit>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace QorSystem {
namespace Testing {

// Front graded in S, M (base), L and XL, shown at 10 px/cm about the origin, with the tools'
// clock standing still. The point at (10, 5) grades by S (-1, -1), L (1, 1) and XL (0, 0).
class GradingToolFixture : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        GradingNest nest = document->gradingNest();
        nest.insertSize(GradingSize(36, SizeBreak::small, QStringLiteral("S")), false);
        nest.insertSize(GradingSize(38, SizeBreak::medium, QStringLiteral("M")), false);
        nest.insertSize(GradingSize(40, SizeBreak::large, QStringLiteral("L")), false);
        nest.insertSize(GradingSize(42, SizeBreak::large, QStringLiteral("XL")), false);
        nest.setMediumSize(38);
        document->setGradingNest(nest);
        addFront(*document);
        view->scene()->refreshPieces();
        DocumentView::setSnapZoneSize(5);
        DocumentView::setAngleStep(15.0);
        Sinks::clearAll();
        GetInfoBox()->clear();
        MonotonicClock::freeze();
    }

    void TearDown() override
    {
        QorDialog::setExecHook(QorDialog::ExecHook());
        MonotonicClock::release();
        ToolFixture::TearDown();
    }

    CDbPointQOR const* pointAt(GeoPoint2D const& at) const
    {
        return PatternSelection::pickAt(document, at, 0.01)->pickedVector();
    }

    void expectDeltas(GeoPoint2D const& at, std::vector<GeoPoint2D> const& expected, double tolerance = 1e-9) const
    {
        CDbPointQOR const* point = pointAt(at);
        ASSERT_NE(nullptr, point);
        for (size_t i = 0; i < expected.size(); ++i) {
            GeoPoint2D d = point->delta(t_0_Based(int(i)));
            EXPECT_NEAR(expected[i].x(), d.x(), tolerance) << "size " << i;
            EXPECT_NEAR(expected[i].y(), d.y(), tolerance) << "size " << i;
        }
    }

    // The offsets of the point at (10, 5) as the front starts with them.
    void expectFirstDeltas() const
    {
        expectDeltas(kPoint, { GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(0, 0) });
    }

    Qt::CursorShape cursor(AbstractTool const& tool) const
    {
        QCursor now;
        tool.activeCursor(now);
        return now.shape();
    }

    // Answers the next dialogs by filling fields ("check90=on"), then accepting or rejecting;
    // counts them, keeps the title and the first text of editAngle, and lets `look` see each
    // dialog before it is filled.
    void answerDialog(bool accept, QStringList const& fields = QStringList(),
                      std::function<void(QDialog&)> const& look = std::function<void(QDialog&)>())
    {
        QorDialog::setExecHook([this, accept, fields, look](QDialog& dialog) {
            ++dialogs;
            if (look)
                look(dialog);
            dialogTitle = dialog.windowTitle();
            if (QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("editAngle")))
                firstText = edit->text();
            QList<DialogScript::Field> parsed;
            QString error;
            EXPECT_TRUE(DialogScript::parseFields(fields, parsed, &error)) << error.toStdString();
            EXPECT_TRUE(DialogScript::fill(dialog, parsed, &error)) << error.toStdString();
            if (accept)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
    }

    static std::vector<std::wstring> hints(int level) { return Sinks::hintLines(level); }

    // An Alt press at the point in a second view of another document, on which the tool is
    // current too; answers whether a dialog opened. Neither document gets a command.
    bool altPressInAnotherView(boost::shared_ptr<AbstractTool> const& tool)
    {
        DocumentPatPtr other(new DocumentPat);
        DocumentView otherView(other);
        otherView.resize(800, 600);
        otherView.fixFrame(10.0, GeoPoint2D(0, 0));
        otherView.setCurrentTool(tool);
        ViewDriver otherDriver(otherView);
        bool opened = false;
        QorDialog::setExecHook([&opened](QDialog& dialog) {
            opened = true;
            dialog.accept();
            return dialog.result();
        });
        otherDriver.key(Qt::Key_Alt, true);
        otherDriver.press(kPoint, Qt::LeftButton, Qt::AltModifier);
        otherDriver.key(Qt::Key_Alt, false);
        EXPECT_EQ(0, other->undoStack()->count());
        EXPECT_EQ(0, stack()->count());
        otherView.setCurrentTool(boost::shared_ptr<AbstractTool>());
        return opened;
    }

    const GeoPoint2D kPoint = GeoPoint2D(10, 5);
    QString dialogTitle;
    QString firstText;
    int dialogs = 0;
};

} // namespace Testing
} // namespace QorSystem
