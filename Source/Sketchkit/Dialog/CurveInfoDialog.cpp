#include "Dialog/CurveInfoDialog.h"
#include "QorToolFactory.h"

#include "ui_CurveInfo.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapebase/CurveInfo.h>
#include <Shapebase/ShapeInfoViewer.h>

#include <QPushButton>

#include <climits>

namespace QorSystem {

class CurveInfoDialog::CurveInfoUi : public Ui_CurveInfo
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

// Shows the curve's characteristics; an accepted dialog writes all three values back. A
// locked record is never written, even when code accepts the dialog past its disabled Ok.
bool G_ShowCurveInfo(CurveInfo& info, QWidget* parent)
{
    CurveInfoDialog dialog(info, parent);
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    info.length = dialog.length();
    info.depth = dialog.depth();
    info.modifyLength = dialog.modifyLength();
    return true;
}

void runOnceCode_43()
{
    ShapeInfoViewer::instance()->registerViewer<CurveInfo>(boost::function<bool(CurveInfo&, QWidget*)>(&G_ShowCurveInfo));
}

// The first registration of the library: the viewer is registered once the host's
// registries exist (start-up stage 2).
[[maybe_unused]] const bool registered = Registration::runOnce(&runOnceCode_43);
} // namespace

CurveInfoDialog::CurveInfoDialog(CurveInfo const& info, QWidget* parent) : QorDialog(parent), m_form(new CurveInfoUi)
{
    m_form->setupUi(this);

    QorLocale locale;
    m_form->editLength->setText(locale.formatLength(info.length, kFormat));
    m_form->editDepth->setText(locale.formatLength(info.depth, kFormat));
    LengthValidator* lengths = new LengthValidator(0.0, double(INT_MAX), this);
    m_form->editLength->setValidator(lengths);
    m_form->editDepth->setValidator(lengths);

    if (info.modifyLength)
        m_form->checkLength->setChecked(true);
    else
        m_form->checkDepth->setChecked(true);
    if (info.locked)
        m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);

    m_form->editLength->setFocus(Qt::OtherFocusReason);
    m_form->editLength->selectAll();
}

CurveInfoDialog::~CurveInfoDialog() {}

double CurveInfoDialog::length() const
{
    return QorLocale().parseLength(m_form->editLength->text()).value;
}

double CurveInfoDialog::depth() const
{
    return QorLocale().parseLength(m_form->editDepth->text()).value;
}

bool CurveInfoDialog::modifyLength() const
{
    return m_form->checkLength->isChecked();
}

} // namespace QorSystem
