/*
 * Turns one click into an AddMirrorCommand and also supplies the dialog through which a stored
 * MirrorInfo is viewed and edited. MirrorDialog has two callers: mousePressEvent, when Alt has set
 * m_optionMode, and showMirror, which is registered with ShapeInfoViewer. The first passes the
 * entered values to a new command, while the second writes them back into the MirrorInfo it was
 * given. A click without Alt goes straight to the command with no values of its own.
 */
#include "ToolMirror.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include "Dialog/ui_Mirror.h"

#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapebase/MirrorInfo.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapeview/AddMirrorCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QUndoStack>

namespace QorSystem {

namespace {
// The length is shown with its unit symbol, which is why cutDistance() reads the text back through
// parseLength and not as a bare number.
const QorLocale::Options kFormat(QorLocale::WithSymbol);

// "Mirror": where the reflection is cut and whether that holds for all sizes; the viewer
// also offers "Close Piece".
class MirrorDialog : public QorDialog, private Ui::Mirror
{
public:
    MirrorDialog(bool showClosePiece, double cutDistance, bool sameValue, QWidget* parent) : QorDialog(parent)
    {
        setupUi(this);
        // The restored state never decides the three inputs: they follow the arguments.
        loadPreviousState();
        checkClosePiece->setChecked(false);
        if (!showClosePiece) {
            line->hide();
            checkClosePiece->hide();
        }
        // Has to follow the hiding above: a layout leaves hidden widgets out of its size hint, so
        // the dialog shrinks when the Close Piece row is gone.
        resize(layout()->sizeHint());
        editCutDistance->setText(QorLocale().formatLength(cutDistance, kFormat));
        editCutDistance->setValidator(new LengthValidator(0.0, 2147483647.0, this));
        checkSameValue->setChecked(sameValue);
        // With the text selected and focused, typing replaces the preset distance at once.
        editCutDistance->selectAll();
        editCutDistance->setFocus(Qt::OtherFocusReason);
    }
    ~MirrorDialog() override {}

    double cutDistance() const { return QorLocale().parseLength(editCutDistance->text()).value; }
    bool sameValue() const { return checkSameValue->isChecked(); }

    static bool showMirror(MirrorInfo& info, QWidget* parent);
};

// A locked mirror line is never written, even when code accepts past the disabled OK.
bool MirrorDialog::showMirror(MirrorInfo& info, QWidget* parent)
{
    MirrorDialog dialog(true, info.cutDistance, info.sameValue, parent);
    dialog.setWindowTitle(QCoreApplication::translate("QorSystem::MirrorInfo", "Mirror Info"));
    if (info.locked)
        dialog.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    // The fields are written only past the check above, so a false result means that info is
    // unchanged.
    info.cutDistance = dialog.cutDistance();
    info.sameValue = dialog.sameValue();
    info.closePiece = dialog.checkClosePiece->isChecked();
    return true;
}

void runOnceCode_87()
{
    // The explicit boost::function type gives the static method the signature that goes with
    // MirrorInfo, so the viewer can call it without knowing MirrorDialog, which is local to this
    // namespace.
    ShapeInfoViewer::instance()->registerViewer<MirrorInfo>(
        boost::function<bool(MirrorInfo&, QWidget*)>(&MirrorDialog::showMirror));
}

// Nobody reads this constant; initialising it is what triggers the registration. Statics of one
// source file are initialised in the order they are written, so the viewer is registered before
// the tool.
[[maybe_unused]] const bool viewers = Registration::runOnce(&runOnceCode_87);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolMirror>("miror", QStringLiteral(":/images/tool_mirror.png"));
} // namespace

ToolMirror::ToolMirror(QString const& iconPath) : ToolBase(iconPath), m_optionMode(false) {}

ToolMirror::~ToolMirror() {}

QString ToolMirror::toolTip() const
{
    return QCoreApplication::translate("ToolMirror", "Mirror");
}

void ToolMirror::activeCursor(QCursor& cursor) const
{
    cursor = clickCursor(0, m_optionMode);
}

bool ToolMirror::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_optionMode = pressed;
    return true;
}

void ToolMirror::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolMirror::stop()
{
    // Alt may be released while another tool is active, so the mode is not carried over to the
    // next use.
    m_optionMode = false;
    ToolBase::stop();
}

void ToolMirror::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    if (!m_optionMode) {
        pushToUndoStack(view, AddMirrorCommand::create(document, pick));
        return;
    }
    // Tested before the dialog opens, so the user is not asked for values on a click that cannot
    // become a mirror line.
    if (!AddMirrorCommand::isValidClick(pick))
        return;
    // Starts from a distance of 0 with the same-value box clear. The first false hides Close
    // Piece, which is therefore offered only through showMirror.
    MirrorDialog dialog(false, 0.0, false, view);
    if (dialog.exec() == QDialog::Accepted)
        pushToUndoStack(view, AddMirrorCommand::create(document, pick, dialog.cutDistance(), dialog.sameValue()));
}

} // namespace QorSystem
