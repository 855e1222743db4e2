/*
 * Carries the length unit, grid size and grid snap between the running program (QorLocale and
 * DocumentView), the stored settings and a dialog. Loading starts from the running values and
 * replaces those for which a usable stored value exists. Neither loading nor the dialog changes
 * the running program: the caller has to apply the returned values, and save them if they are to
 * last. The dialog keeps the grid the same length when its unit changes.
 */
#include "HostPreferences.h"

#include <QorCore/QorLocale.h>
#include <Shapeview/DocumentView.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSettings>

#include <cmath>

namespace QorSystem {

namespace {
// The order is that of the dialog's unit list, whose index is used to look up here. Settings store
// the name and not the index.
LengthUnit const kUnits[] = { LengthUnit::centimeter(), LengthUnit::millimeter(), LengthUnit::inch() };
double const kMinimumGrid = 0.001;
double const kMaximumGrid = 10000.0;

HostPreferencesDialog::ExecHook& execHook()
{
    static HostPreferencesDialog::ExecHook hook;
    return hook;
}
} // namespace

QString const HostPreferences::kLengthUnitKey = QStringLiteral("preferences/lengthUnit");
QString const HostPreferences::kGridSizeKey = QStringLiteral("preferences/gridSize");
QString const HostPreferences::kGridSnapKey = QStringLiteral("preferences/gridSnap");

// These names are both shown in the dialog and stored. If one is changed, a value stored under the
// old name is no longer recognised. Any kind other than millimeter and inch is named "cm".
QString HostPreferences::unitName(LengthUnit const& unit)
{
    switch (unit.kind()) {
    case LengthUnit::Millimeter:
        return QStringLiteral("mm");
    case LengthUnit::Inch:
        return QStringLiteral("inch");
    default:
        return QStringLiteral("cm");
    }
}

// Matches the exact spelling, case included. Without a match *unit stays untouched, which load
// relies on to keep the current unit.
bool HostPreferences::unitOfName(QString const& name, LengthUnit* unit)
{
    for (LengthUnit const& candidate : kUnits) {
        if (unitName(candidate) == name) {
            *unit = candidate;
            return true;
        }
    }
    return false;
}

HostPreferences HostPreferences::load()
{
    HostPreferences loaded = current();
    QSettings settings;
    unitOfName(settings.value(kLengthUnitKey).toString(), &loaded.unit);
    bool number = false;
    double const grid = settings.value(kGridSizeKey).toDouble(&number);
    // A stored grid that is no number or lies out of range is ignored, not clamped: 20000 leaves
    // the current size in place.
    if (number && std::isfinite(grid) && grid >= kMinimumGrid && grid <= kMaximumGrid)
        loaded.gridSize = grid;
    QVariant const snap = settings.value(kGridSnapKey);
    // Tested because toBool gives false for a missing value, which would switch snapping off.
    if (snap.isValid())
        loaded.gridSnap = snap.toBool();
    return loaded;
}

void HostPreferences::save() const
{
    QSettings settings;
    settings.setValue(kLengthUnitKey, unitName(unit));
    settings.setValue(kGridSizeKey, gridSize);
    settings.setValue(kGridSnapKey, gridSnap);
}

void HostPreferences::apply() const
{
    QorLocale::setUserUnit(unit);
    DocumentView::setGridSize(gridSize);
    DocumentView::setSnapToGrid(gridSnap);
}

HostPreferences HostPreferences::current()
{
    HostPreferences now;
    now.unit = QorLocale::userUnit();
    now.gridSize = DocumentView::gridSize();
    now.gridSnap = DocumentView::snapToGrid();
    return now;
}

HostPreferencesDialog::HostPreferencesDialog(HostPreferences const& shown, QWidget* parent)
    : QDialog(parent)
    , m_unit(new QComboBox(this))
    , m_gridSize(new QDoubleSpinBox(this))
    , m_gridSnap(new QCheckBox(tr("Snap points to the grid"), this))
    , m_shownUnit(shown.unit)
{
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(tr("Preferences"));
    m_unit->setObjectName(QStringLiteral("lengthUnit"));
    m_gridSize->setObjectName(QStringLiteral("gridSize"));
    m_gridSnap->setObjectName(QStringLiteral("gridSnap"));
    int current = 0;
    for (int i = 0; i < int(sizeof(kUnits) / sizeof(kUnits[0])); ++i) {
        m_unit->addItem(HostPreferences::unitName(kUnits[i]));
        if (kUnits[i] == shown.unit)
            current = i;
    }
    m_unit->setCurrentIndex(current);
    // Decimals and range come before the value: with the spin box's defaults of two decimals and a
    // maximum of 99.99, a grid of 250 would be cut to 99.99.
    m_gridSize->setDecimals(3);
    m_gridSize->setRange(kMinimumGrid, kMaximumGrid);
    m_gridSize->setValue(shown.gridSize);
    m_gridSnap->setChecked(shown.gridSnap);

    QFormLayout* form = new QFormLayout(this);
    form->addRow(tr("Length unit:"), m_unit);
    form->addRow(tr("Grid size:"), m_gridSize);
    form->addRow(QString(), m_gridSnap);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the list is filled, since the first addItem already selects an entry and
    // emits this signal.
    connect(m_unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HostPreferencesDialog::onUnitChosen);
}

void HostPreferencesDialog::setExecHook(ExecHook const& hook)
{
    execHook() = hook;
}

int HostPreferencesDialog::exec()
{
    // A set hook stands in for the modal loop, and its return value becomes the dialog's result.
    if (execHook())
        return execHook()(*this);
    return QDialog::exec();
}

// Converts the displayed number, so the box's three decimals round it each time: 1 mm becomes
// 0.039 inch, and going back gives 0.991 mm.
void HostPreferencesDialog::onUnitChosen(int index)
{
    if (index < 0 || index >= int(sizeof(kUnits) / sizeof(kUnits[0])))
        return;
    // The same grid, in the new unit.
    m_gridSize->setValue(m_shownUnit.convertTo(m_gridSize->value(), kUnits[index]));
    // Updated after the conversion, which needs the former unit as its source.
    m_shownUnit = kUnits[index];
}

HostPreferences HostPreferencesDialog::preferences() const
{
    HostPreferences chosen;
    chosen.unit = m_shownUnit;
    chosen.gridSize = m_gridSize->value();
    chosen.gridSnap = m_gridSnap->isChecked();
    return chosen;
}

} // namespace QorSystem
