#pragma once

#include <QorCore/LengthUnit.h>

#include <QDialog>
#include <QString>

#include <boost/function.hpp>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace QorSystem {

// The user's preferences that the window keeps across runs in the settings: the length unit
// the dialogs, the status bar and the exports' "user's unit" follow, and the grid (its size in
// that unit and whether points snap to it).
struct HostPreferences
{
    LengthUnit unit;
    double gridSize = 1.0;
    bool gridSnap = false;

    // The settings' keys and the unit's names there ("cm", "mm", "inch").
    static QString const kLengthUnitKey;
    static QString const kGridSizeKey;
    static QString const kGridSnapKey;
    static QString unitName(LengthUnit const& unit);
    // The unit of a name; false for a name that is none of the three.
    static bool unitOfName(QString const& name, LengthUnit* unit);

    // What the settings hold, each value that is missing or not understood at its default.
    static HostPreferences load();
    void save() const;
    // Makes these the user's unit and grid of every view.
    void apply() const;
    // What is in force now.
    static HostPreferences current();
};

// Edit > Preferences...: the length unit (cm, mm, inch), the grid size and grid snapping.
// Changing the unit converts the grid size shown, so the grid stays as long.
class HostPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // Answers the dialog instead of a person (tests): fills it and accepts or rejects it.
    typedef boost::function<int(HostPreferencesDialog&)> ExecHook;

    explicit HostPreferencesDialog(HostPreferences const& shown, QWidget* parent = nullptr);
    static void setExecHook(ExecHook const& hook);
    int exec() override;

    HostPreferences preferences() const;

private Q_SLOTS:
    void onUnitChosen(int index);

private:
    QComboBox* m_unit;
    QDoubleSpinBox* m_gridSize;
    QCheckBox* m_gridSnap;
    LengthUnit m_shownUnit;
};

} // namespace QorSystem
