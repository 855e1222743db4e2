/*
 * Turns a clicked segment by an angle, or slashes and spreads the piece there when Alt is held. A
 * press picks a point of the pattern, and the Alt flag kept by onKeyChanged decides which of two
 * static functions goes on with it. Each of these lets its command check the click and deliver the
 * segment's end points, asks for a value in a dialog, and pushes a command if one can be created.
 * The opening fields of both dialogs share one preparation and one range.
 */
#include "ToolSegmentAngle.h"

#include "QorToolFactory.h"

#include "Dialog/ui_SegmentAngle.h"
#include "Dialog/ui_SlashSpread.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/SegmentAngleCommand.h>
#include <Shapeview/SlashAndSpreadCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
// Only the snap kind of bit 0: onto a point of the pattern.
const QorLocale::Options kFormat(QorLocale::WithSymbol);
// 180 divided by pi; std::acos answers in radians, while the angles here are in degrees.
const double kDegreesPerRadian = 57.29577951308232;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSegmentAngle>("sangle", QStringLiteral(":/images/tool_segmentangle.png"));

// A length field for a chord of a circle of the segment's length: from -2L to 2L, so that
// the field's starting 0 is always allowed and every value has an angle.
void prepareChordField(QLineEdit* edit, double length, QObject* owner)
{
    edit->setText(QorLocale().formatLength(0.0, kFormat));
    // Two points on a circle of radius L are at most its diameter 2L apart, hence the limits; the
    // sign carries the direction of the turn. QLineEdit does not take ownership of a validator, so
    // it is given an owner of its own.
    LengthValidator* validator = new LengthValidator(-2.0 * length, 2.0 * length, owner);
    validator->setAllowEmpty(false);
    edit->setValidator(validator);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// Asks for a new angle of the segment or an opening of its end.
class SegmentAngleDialog : public QorDialog, private Ui_SegmentAngle
{
public:
    SegmentAngleDialog(GeoPoint2D const& vect, bool flag, QWidget* parent) : QorDialog(parent), m_vector(vect)
    {
        // A segment of no length has no angle, and turn divides by the length.
        QOR_CHECK_TEXT(vect != GeoPoint2D::origin(), "vect != GeoPoint2D::origin()");
        setupUi(this);
        QorLocale locale;
        QString angle = locale.formatAngle(vect.angle(), kFormat);
        labelActualAngle->setText(angle);
        editAngle->setText(angle);
        AngleValidator* validator = new AngleValidator(-360.0, 360.0, this);
        validator->setAllowEmpty(false);
        editAngle->setValidator(validator);
        prepareChordField(editOpening, vect.module(), this);
        // prepareChordField has just moved the focus to the opening, so it is brought back to the
        // angle here.
        editAngle->setFocus(Qt::OtherFocusReason);
        editAngle->selectAll();
        // With flag set the dialog only shows the values; changeAngle tests flag once more after
        // the dialog closes.
        if (flag)
            buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    }

    // The turn asked, in degrees; not finite when the input has none.
    double turn() const
    {
        QorLocale locale;
        // The difference is not brought into a range: with the segment at 10 degrees, typing 350
        // gives a turn of 340, not -20.
        if (checkAngle->isChecked())
            return locale.parseAngle(editAngle->text()).value - m_vector.angle();
        double opening = locale.parseLength(editOpening->text()).value;
        double length = m_vector.module();
        // The law of cosines for a triangle with two sides of the segment's length and the opening
        // as its base. With length 10 and opening 10 the cosine is 0.5 and the turn 60 degrees; an
        // opening of -20 gives -1 and a turn of -180.
        double cosine = 1.0 - opening * opening * 0.5 / length / length;
        // An opening longer than the diameter has no angle. The small tolerance lets rounding
        // errors at the limit pass, and the negated form also catches NaN.
        if (!(std::fabs(cosine) <= 1.0 + 1e-12))
            return std::nan("");
        double sign = opening < 0.0 ? -1.0 : 1.0;
        // The clamp is needed because a cosine such as 1 + 1e-13 passes the test above, yet
        // std::acos would answer NaN for it.
        return sign * std::acos(std::max(-1.0, std::min(1.0, cosine))) * kDegreesPerRadian;
    }

private:
    GeoPoint2D m_vector;
};

// Asks for the measure of a slash and spread.
class SlashSpreadDialog : public QorDialog, private Ui_SlashSpread
{
public:
    SlashSpreadDialog(double length, QWidget* parent) : QorDialog(parent)
    {
        setupUi(this);
        prepareChordField(editMesure, length, this);
    }

    double measure() const { return QorLocale().parseLength(editMesure->text()).value; }
};

DocumentPatPtr patternDocument(DocumentView* view)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    QOR_CHECK_TEXT(document, "document");
    return document;
}
} // namespace

ToolSegmentAngle::ToolSegmentAngle(QString const& iconPath) : ToolBase(iconPath), m_optionMode(false) {}

QString ToolSegmentAngle::toolTip() const
{
    return QCoreApplication::translate("ToolSegmentAngle", "Segment Angle");
}

void ToolSegmentAngle::stop()
{
    // Cleared here as well, so the tool does not stay in Alt mode if the key's release never
    // reaches it.
    m_optionMode = false;
    ToolBase::stop();
}

void ToolSegmentAngle::activeCursor(QCursor& cursor) const
{
    cursor = m_optionMode ? QorCursor::option() : QorCursor::ufo();
}

bool ToolSegmentAngle::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_optionMode = pressed;
    return true;
}

void ToolSegmentAngle::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolSegmentAngle::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    SelectionPtr selection = pickOntoPoint(view, event->pos());
    if (!selection)
        return;
    QOR_CHECK_TEXT(selection, "selection");
    if (selection->isEmpty())
        return;
    // Alt counts at the moment of the press; a change of the key while a dialog is open does not
    // switch the route.
    if (m_optionMode)
        slashAndSpread(view, patternDocument(view), selection);
    else
        changeAngle(view, patternDocument(view), selection);
}

void ToolSegmentAngle::slashAndSpread(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection)
{
    GeoPoint2D start, end;
    if (!SlashAndSpreadCommand::isValidClick(selection, &start, &end))
        return;
    // The distance between the end points is the radius for the field, which therefore accepts up
    // to twice that distance either way.
    SlashSpreadDialog dialog(start.distance(end), view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SlashAndSpreadCommand* command = SlashAndSpreadCommand::create(document, selection, dialog.measure());
    if (command)
        document->undoStack()->push(command);
}

void ToolSegmentAngle::changeAngle(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection)
{
    GeoPoint2D start, end;
    bool flag = false;
    if (!SegmentAngleCommand::isValidClick(selection, &start, &end, &flag)) {
        HintLine(InfoLevel0) << QCoreApplication::translate("ToolSegmentAngle", "Invalid path");
        return;
    }
    SegmentAngleDialog dialog(GeoPoint2D(end.x() - start.x(), end.y() - start.y()), flag, view);
    if (dialog.exec() != QDialog::Accepted || flag)
        return;
    double angle = dialog.turn();
    // turn answers NaN when the opening fits no angle, and no command is made from that.
    if (!std::isfinite(angle))
        return;
    SegmentAngleCommand* command = SegmentAngleCommand::create(document, selection, angle);
    if (command)
        document->undoStack()->push(command);
}

} // namespace QorSystem
