/*
 * Exercises the DXF options panel without showing it: its first state, its setters, and the round
 * trip of its choices through a string list in the settings. A stored list runs in the order unit,
 * scale, sewing line, points, and a shorter form keeps only the leading items. The last two tests
 * put the same demands on FileOptionsWidget, for the encoding choice and the scale field. Controls
 * are looked up by object name, so the tests compare what the panel reports with what its fields
 * hold. Tests that save or restore by key leave their values in the settings.
 */
#include "Dialog/DXFOptionsWidget.h"
#include "Dialog/FileOptionsWidget.h"
#include "ReaderOptions.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidatorBase.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

// A missing control is reported by name and null is returned. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value.
template <typename T>
T* child(QWidget& panel, char const* name)
{
    T* widget = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

// The expected text comes from the locale class instead of a literal, so the comparison does not
// hang on one spelling of the percentage.
QString percentText(double scale)
{
    return QorLocale().formatPercentage(scale, QorLocale::WithSymbol);
}

} // namespace

TEST(DXFOptionsWidget, FreshPanel)
{
    DXFOptionsWidget panel;
    EXPECT_EQ(QStringLiteral("DXF AAMA Options"), panel.windowTitle());
    EXPECT_EQ(Processor::Inch, panel.unit());
    QComboBox* units = child<QComboBox>(panel, "selectUnit");
    ASSERT_EQ(4, units->count());
    EXPECT_EQ(QStringLiteral("Inch"), units->currentText());
    EXPECT_EQ(QStringLiteral("1/32 Inch"), units->itemText(3));
    EXPECT_EQ(percentText(1.0), child<QLineEdit>(panel, "editScale")->text());
    EXPECT_EQ(1.0, panel.scale());
    EXPECT_FALSE(panel.importSewingLine());
    EXPECT_FALSE(panel.points());
    // The panel itself is never shown, so isVisible() would be false for each control;
    // isVisibleTo() tells whether the control would appear if the panel were shown.
    EXPECT_TRUE(child<QCheckBox>(panel, "checkSewing")->isVisibleTo(&panel));
    EXPECT_TRUE(child<QCheckBox>(panel, "checkTempletePoint")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QCheckBox>(panel, "checkOpenMiror")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QGroupBox>(panel, "groupBox")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QLabel>(panel, "label")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QComboBox>(panel, "selectEncoding")->isVisibleTo(&panel));
    EXPECT_EQ(AbstractDXFProcessor::BestFit, panel.smoothAlgorithm());
}

TEST(DXFOptionsWidget, SettersAndHiddenChoices)
{
    DXFOptionsWidget panel;
    panel.setUnit(Processor::ThirtySecondInch);
    // The unit's number is also its row in the combo box: 3 is the row "1/32 Inch".
    EXPECT_EQ(3, panel.unit());
    EXPECT_EQ(QStringLiteral("1/32 Inch"), child<QComboBox>(panel, "selectUnit")->currentText());
    panel.setScale(1.5);
    EXPECT_DOUBLE_EQ(1.5, panel.scale());

    panel.setSewingAndPointOption(false);
    EXPECT_FALSE(child<QCheckBox>(panel, "checkSewing")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QCheckBox>(panel, "checkTempletePoint")->isVisibleTo(&panel));
    // Hiding the two check boxes does not disable the choices behind them: they can still be set
    // and read.
    panel.setImportSewingLine(true);
    panel.setPoints(true);
    EXPECT_TRUE(panel.importSewingLine());
    EXPECT_TRUE(panel.points());

    // Zero is already outside the range of the setter, and the error carries the text of the
    // broken condition. ADD_FAILURE is reached only if nothing is thrown.
    try {
        panel.setScale(0.0);
        ADD_FAILURE() << "no assertion";
    } catch (AssertionError const& error) {
        EXPECT_STREQ("s > 0.0", error.what());
    }
    child<QLineEdit>(panel, "editScale")->setText(QStringLiteral("abc"));
    // The scale was 1.5 before, so 1.0 is the fallback and not the last good value.
    EXPECT_EQ(1.0, panel.scale()) << "text that is no positive number reads as 100 %";
}

TEST(DXFOptionsWidget, OptionListRestoredOnlyWhenComplete)
{
    QSettings().setValue(QStringLiteral("aama_import_options"), QStringList{"2", "1.5", "1", "0"});
    DXFOptionsWidget panel;
    EXPECT_TRUE(panel.restoreOptions(QStringLiteral("aama_import_options")));
    EXPECT_EQ(Processor::Millimeter, panel.unit());
    EXPECT_DOUBLE_EQ(1.5, panel.scale());
    EXPECT_TRUE(panel.importSewingLine());
    EXPECT_FALSE(panel.points());

    // One item too few or too many refuses the whole list: the valid unit 2 and scale 1.5 at its
    // front are not taken either, and the panel keeps its defaults.
    for (QStringList const& items : {QStringList{"2", "1.5", "1"}, QStringList{"2", "1.5", "1", "0", "1"}}) {
        SCOPED_TRACE(items.join(QLatin1Char(',')).toStdString());
        DXFOptionsWidget fresh;
        EXPECT_FALSE(fresh.restoreOptionList(items));
        EXPECT_EQ(Processor::Inch, fresh.unit());
        EXPECT_EQ(1.0, fresh.scale());
        EXPECT_FALSE(fresh.importSewingLine());
    }

    // A stored unit or scale the panel cannot show is skipped, not passed on.
    DXFOptionsWidget fresh;
    // Items are judged one by one: unit 7 and scale 0 are passed over, while the final 1 still
    // switches the points on, and the list counts as restored.
    EXPECT_TRUE(fresh.restoreOptionList(QStringList{"7", "0", "0", "1"}));
    EXPECT_EQ(Processor::Inch, fresh.unit());
    EXPECT_EQ(1.0, fresh.scale());
    EXPECT_TRUE(fresh.points());

    panel.setScale(0.25);
    // Unit and check boxes still stand as restored at the top of the test; only the scale has
    // changed. It is stored as a factor, 0.25, not as 25 %.
    panel.saveOptions(QStringLiteral("tiip_import_options"));
    EXPECT_EQ((QStringList{"2", "0.25", "1", "0"}),
              QSettings().value(QStringLiteral("tiip_import_options")).toStringList());
    // The count limits the list to its first items, here unit and scale; restoring has to name the
    // same count, since a list of another length is refused.
    panel.saveOptions(QStringLiteral("basic_import_options"), 2);
    EXPECT_EQ((QStringList{"2", "0.25"}), QSettings().value(QStringLiteral("basic_import_options")).toStringList());
    DXFOptionsWidget basic;
    EXPECT_TRUE(basic.restoreOptions(QStringLiteral("basic_import_options"), 2));
    EXPECT_EQ(Processor::Millimeter, basic.unit());
}

TEST(DXFOptionsWidget, StoredUnitsFromTheFirstToTheLastAreRestored)
{
    // The panel starts in millimetres; a stored unit outside Inch..ThirtySecondInch keeps it.
    struct Case { char const* stored; Processor::Unit expected; };
    Case const cases[] = {
        {"0", Processor::Inch}, {"3", Processor::ThirtySecondInch},
        {"-1", Processor::Millimeter}, {"4", Processor::Millimeter},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored);
        DXFOptionsWidget panel;
        // A fresh panel stands on Inch, so starting from another unit tells a skipped value from
        // one that fell back to the default.
        panel.setUnit(Processor::Millimeter);
        EXPECT_TRUE(panel.restoreOptionList(QStringList{QString::fromLatin1(c.stored), "1", "0", "0"}));
        EXPECT_EQ(c.expected, panel.unit());
    }
}

// The hidden encoding choice of both panels offers Qt's codecs once, the first of them chosen.
TEST(DXFOptionsWidget, EncodingChoiceListsTheAvailableCodecs)
{
    QList<QByteArray> const codecs = QTextCodec::availableCodecs();
    ASSERT_FALSE(codecs.isEmpty());
    DXFOptionsWidget dxf;
    FileOptionsWidget plot(true);
    EXPECT_EQ(codecs.first(), dxf.textEncoding());
    EXPECT_EQ(codecs.first(), plot.textEncoding());
    dxf.textEncoding(); // asked again: the list is not filled twice
    plot.textEncoding();
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (QWidget* panel : {static_cast<QWidget*>(&dxf), static_cast<QWidget*>(&plot)}) {
        QComboBox* choice = child<QComboBox>(*panel, "selectEncoding");
        // A list filled twice would still end in the last codec, so it is the count that would
        // show it.
        ASSERT_EQ(codecs.size(), choice->count());
        EXPECT_EQ(QString::fromLatin1(codecs.last()), choice->itemText(choice->count() - 1));
    }
}

// Both panels' scale fields take percentages from 0 to 2147483647 times 100 %, each bound in
// range and a hair outside it not (shown to two decimals of a percentage); empty text is no scale.
TEST(DXFOptionsWidget, BothScaleFieldsTakePercentagesBetweenTheirBounds)
{
    struct Case { double scale; bool inRange; };
    Case const cases[] = {
        {0.0, true}, {-0.0001, false}, {2147483647.0, true}, {2147483647.0001, false},
    };
    DXFOptionsWidget dxf;
    FileOptionsWidget plot(true);
    for (QWidget* panel : {static_cast<QWidget*>(&dxf), static_cast<QWidget*>(&plot)}) {
        QLineEdit* field = child<QLineEdit>(*panel, "editScale");
        ASSERT_TRUE(field);
        auto const* validator = qobject_cast<QorValidatorBase const*>(field->validator());
        ASSERT_TRUE(validator);
        // The range is in factors, not percentages: 1.0 stands for 100 %.
        EXPECT_EQ(std::make_pair(0.0, 2147483647.0), validator->valueRange());
        EXPECT_FALSE(validator->allowEmpty());
        field->clear();
        EXPECT_FALSE(field->hasAcceptableInput()) << "an empty scale is not taken";
        for (Case const& c : cases) {
            // Two decimals of a percentage are just enough to show the step outside: -0.0001
            // becomes -0.01 %, and 2147483647.0001 lies 0.01 % above the upper bound.
            QString const text = ReaderOptions::textOfScale(c.scale);
            SCOPED_TRACE(text.toStdString());
            // The first of the pair is expected true in each case: a scale out of range is still a
            // well-formed number, so only the second may turn false.
            EXPECT_EQ(std::make_pair(true, c.inRange), validator->validAndInRange(text));
        }
    }
}
