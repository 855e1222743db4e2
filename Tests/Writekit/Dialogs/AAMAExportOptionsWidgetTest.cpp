/*
 * Drives the options panel for the AAMA and ASTM exports through its child widgets, which are
 * found by object name, and checks what it shows, stores and refuses. A typical test writes a
 * DXFOptions record to QSettings, constructs the panel so that it comes up with that record,
 * clicks or edits, and then compares panel.options(), the settings or the reported errors. The
 * settings and the message list of QorApplication are shared by the whole process, so a record has
 * to be stored before the panel is built, and messages are cleared wherever a test counts them per
 * step.
 */
#include <Dialogs/AAMAExportOptionsWidget.h>

#include <QorCore/QorApplication.h>
#include <QorCore/QorValidatorBase.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <boost/scoped_ptr.hpp>

#include <limits>

using namespace QorSystem;

namespace {

// A missing widget is reported by its name with EXPECT, because ASSERT needs a void function; the
// null pointer is still returned to the caller.
QAbstractButton* box(QWidget& panel, char const* name)
{
    QAbstractButton* found = panel.findChild<QAbstractButton*>(QLatin1String(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
}

// Unlike box, this records no failure of its own when the name is unknown; it just returns null.
QLineEdit* edit(QWidget& panel, char const* name)
{
    return panel.findChild<QLineEdit*>(QLatin1String(name));
}

QLabel* folderLabel(QWidget& panel)
{
    return panel.findChild<QLabel*>(QStringLiteral("labelFNFolder"));
}

// Call it before constructing the panel that is to show the record. The key has to be the one
// settingsKey gives for the panel's mode.
void store(QString const& key, DXFOptions const& options)
{
    QSettings().setValue(key, QVariant::fromValue(options));
}

// The flags replace the default set instead of adding to it, so withFlags(0) really has no flag
// on. Scale, unit, curve limit and folder keep their defaults.
DXFOptions withFlags(int flags)
{
    DXFOptions options;
    options.flags = flags;
    return options;
}

// Messages of other kinds are left out, so an expected count of 1 means one error whatever else
// was reported. The result is a copy and stays valid after clearMessages.
std::vector<QorApplication::Message> errors()
{
    std::vector<QorApplication::Message> found;
    for (QorApplication::Message const& m : QorApplication::instance()->messages())
        if (m.kind == QorApplication::Message::Error)
            found.push_back(m);
    return found;
}

// Answers the folder chooser with a fixed answer and counts the questions.
class FolderChooser
{
public:
    // The script captures this, so it may only be installed while the object lives; the destructor
    // takes it out again.
    explicit FolderChooser(QString const& answer) : m_answer(answer), m_asked(0)
    {
        QorApplication::instance()->setDirectoryScript([this](QString const&, QString const&) {
            ++m_asked;
            return m_answer;
        });
    }
    // An empty script is installed, not the one that was there before, so two choosers must not
    // overlap. The tests give each its own block for that reason.
    ~FolderChooser() { QorApplication::instance()->setDirectoryScript(QorApplication::DirectoryScript()); }
    int asked() const { return m_asked; }

private:
    QString m_answer;
    int m_asked;
};

} // namespace

TEST(AAMAExportOptionsWidget, SettingsKeyChosenByMode)
{
    EXPECT_EQ(QStringLiteral("aama_export_options"), AAMAExportOptionsWidget::settingsKey(QStringLiteral("AAMA")));
    // The mode is compared without regard to case, and "dxf" shares the key of "astm".
    EXPECT_EQ(QStringLiteral("aama_export_options"), AAMAExportOptionsWidget::settingsKey(QStringLiteral("aama")));
    EXPECT_EQ(QStringLiteral("astm_export_options"), AAMAExportOptionsWidget::settingsKey(QStringLiteral("astm")));
    EXPECT_EQ(QStringLiteral("astm_export_options"), AAMAExportOptionsWidget::settingsKey(QStringLiteral("dxf")));

    // Only the AAMA record has the sewing flag. An ASTM panel that read the wrong key would come
    // up with checkSewing checked.
    store(QStringLiteral("aama_export_options"), withFlags(DXFOptions::Grading | DXFOptions::SewingLines));
    {
        // The block ends the panel's life before the settings are read, so its change must have
        // been stored by then.
        AAMAExportOptionsWidget astm(QStringLiteral("astm"));
        EXPECT_FALSE(box(astm, "checkSewing")->isChecked());
        box(astm, "checkPatternNo")->setChecked(true);
    }
    QSettings settings;
    DXFOptions const aama = settings.value(QStringLiteral("aama_export_options")).value<DXFOptions>();
    EXPECT_EQ(DXFOptions::Grading | DXFOptions::SewingLines, aama.flags);
    DXFOptions const astm = settings.value(QStringLiteral("astm_export_options")).value<DXFOptions>();
    EXPECT_TRUE(astm.has(DXFOptions::PatternNumberWithPieceName));
}

TEST(AAMAExportOptionsWidget, WithNothingStoredShowsAndThenStoresTheDefaults)
{
    {
        AAMAExportOptionsWidget panel(QStringLiteral("aama"));
        // The scale is held as a factor and shown as a percentage with two decimals: 1.0 becomes
        // "100.00 %".
        EXPECT_EQ(QStringLiteral("100.00 %"), edit(panel, "editScale")->text());
        EXPECT_EQ(QStringLiteral("0.05 cm"), edit(panel, "editSimplifyCurveLimit")->text());
        // The limit is filled in even while its field is disabled.
        EXPECT_FALSE(edit(panel, "editSimplifyCurveLimit")->isEnabled());
        EXPECT_TRUE(box(panel, "checkRuleTable")->isChecked());
        DXFOptions const shown = panel.options();
        DXFOptions const defaults;
        EXPECT_EQ(defaults.unit, shown.unit);
        EXPECT_DOUBLE_EQ(defaults.scale, shown.scale);
        EXPECT_EQ(defaults.flags, shown.flags);
        EXPECT_DOUBLE_EQ(defaults.curveLimit, shown.curveLimit);
    }
    QVariant stored = QSettings().value(QStringLiteral("aama_export_options"));
    // The type has to be checked first. value<DXFOptions>() gives a default record when the
    // variant holds something else, and the flags compared below would then match by accident.
    ASSERT_EQ(qMetaTypeId<DXFOptions>(), stored.userType());
    EXPECT_EQ(DXFOptions().flags, stored.value<DXFOptions>().flags);
}

TEST(AAMAExportOptionsWidget, StoredFlagsComeUpWithTheirEnablingRules)
{
    // The first two rows differ only in 0x2, which moves the choice from checkNest to
    // checkRuleTable. In the third row 0x200 disables checkRuleTable, and 0x2 is dropped on
    // reading back: 0x203 is stored, 0x201 comes out.
    struct Case
    {
        int stored;
        bool ruleTableChosen;
        bool ruleTableEnabled;
        // The flags read back from the panel, which need not equal the stored ones.
        int shown;
    } const cases[] = {
        {0x3, true, true, 0x3},
        {0x1, false, true, 0x1},
        {0x203, false, false, 0x201},
        {0x0, false, false, 0x0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.stored);
        store(QStringLiteral("aama_export_options"), withFlags(c.stored));
        AAMAExportOptionsWidget panel(QStringLiteral("aama"));
        bool const grading = c.stored & DXFOptions::Grading;
        EXPECT_EQ(c.ruleTableChosen, box(panel, "checkRuleTable")->isChecked());
        // The two boxes are opposites in every row, even in the last one where both are disabled.
        EXPECT_EQ(!c.ruleTableChosen, box(panel, "checkNest")->isChecked());
        EXPECT_EQ(c.ruleTableEnabled, box(panel, "checkRuleTable")->isEnabled());
        EXPECT_EQ(grading, box(panel, "checkNest")->isEnabled());
        EXPECT_EQ(grading, box(panel, "checkSizeNumbers")->isEnabled());
        EXPECT_EQ(grading, box(panel, "checkSpecials")->isEnabled());
        EXPECT_EQ(c.shown, panel.options().flags);
    }
}

TEST(AAMAExportOptionsWidget, OnePiecePerFileClearsAndDisablesDosNames)
{
    store(QStringLiteral("aama_export_options"), withFlags(DXFOptions::DosNames));
    AAMAExportOptionsWidget panel(QStringLiteral("aama"));
    QAbstractButton* dos = box(panel, "checkDosFormat");
    ASSERT_TRUE(dos->isChecked());
    EXPECT_FALSE(box(panel, "checkFNPatternNo")->isEnabled());

    // click() acts as the user does and has no effect on a disabled button, so it also depends on
    // the box being enabled.
    box(panel, "checkOnePiecePerFile")->click();
    EXPECT_FALSE(dos->isChecked());
    EXPECT_FALSE(dos->isEnabled());
    EXPECT_TRUE(box(panel, "checkFNPatternNo")->isEnabled());
    EXPECT_TRUE(box(panel, "checkFNAutoSave")->isEnabled());
    // Browsing stays off because automatic saving is not checked yet.
    EXPECT_FALSE(box(panel, "buttonFNBrowse")->isEnabled());

    box(panel, "checkOnePiecePerFile")->click();
    EXPECT_TRUE(dos->isEnabled());
    // Leaving the mode enables the box again but does not bring back the check that was cleared on
    // entering it.
    EXPECT_FALSE(dos->isChecked());
    EXPECT_FALSE(box(panel, "checkFNPatternNo")->isEnabled());
}

TEST(AAMAExportOptionsWidget, ClicksNeverLeaveBothSizeTextsOrAllNamingBoxesUnchecked)
{
    // Each group starts with a single checked box: the size numbers in one, the piece name in the
    // other.
    store(QStringLiteral("aama_export_options"),
          withFlags(DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::OnePiecePerFile |
                    DXFOptions::NameByPieceName));
    AAMAExportOptionsWidget panel(QStringLiteral("aama"));
    QAbstractButton* numbers = box(panel, "checkSizeNumbers");
    QAbstractButton* specials = box(panel, "checkSpecials");
    // The last checked box of the pair cannot be switched off, so this click leaves it checked.
    // Once the specials are on, the numbers can go off, and then the specials are the ones that
    // stay.
    numbers->click();
    EXPECT_TRUE(numbers->isChecked());
    specials->click();
    numbers->click();
    EXPECT_FALSE(numbers->isChecked());
    specials->click();
    EXPECT_TRUE(specials->isChecked());

    // The naming boxes keep the same rule: the piece name can only be switched off after the
    // sequential box is on, which then holds in its turn.
    QAbstractButton* byName = box(panel, "checkFNPieceName");
    byName->click();
    EXPECT_TRUE(byName->isChecked());
    box(panel, "checkFNSequential")->click();
    byName->click();
    EXPECT_FALSE(byName->isChecked());
    box(panel, "checkFNSequential")->click();
    EXPECT_TRUE(box(panel, "checkFNSequential")->isChecked());
}

TEST(AAMAExportOptionsWidget, AutoSaveKeepsOnlyAnAccessibleFolder)
{
    QTemporaryDir folder;
    QString const native = QDir::toNativeSeparators(folder.path());
    store(QStringLiteral("aama_export_options"), withFlags(DXFOptions::OnePiecePerFile | DXFOptions::NameBySequence));
    AAMAExportOptionsWidget panel(QStringLiteral("aama"));
    QAbstractButton* autoSave = box(panel, "checkFNAutoSave");

    {
        // A null string is what a cancelled folder dialog returns. The box goes back to unchecked
        // without an error.
        FolderChooser cancelled{QString()};
        autoSave->click();
        EXPECT_EQ(1, cancelled.asked());
        EXPECT_FALSE(autoSave->isChecked());
        EXPECT_TRUE(errors().empty());
    }
    {
        // The subfolder is never created, so the answer is a path that does not exist. It has to
        // be refused with one error and must not remain in the label.
        FolderChooser missing(folder.path() + QStringLiteral("/missing"));
        autoSave->click();
        EXPECT_FALSE(autoSave->isChecked());
        ASSERT_EQ(1u, errors().size());
        EXPECT_EQ(QStringLiteral("The folder '%1' is not accessible.")
                      .arg(QDir::toNativeSeparators(folder.path() + QStringLiteral("/missing"))),
                  errors()[0].text);
        EXPECT_TRUE(folderLabel(panel)->text().isEmpty());
    }
    {
        FolderChooser chosen(folder.path());
        autoSave->click();
        EXPECT_TRUE(autoSave->isChecked());
        EXPECT_EQ(native, folderLabel(panel)->text());
        EXPECT_TRUE(box(panel, "buttonFNBrowse")->isEnabled());

        // The first click switches automatic saving off, the second switches it on again with the
        // folder still in the label, so the count stays at 1.
        autoSave->click();
        autoSave->click();
        EXPECT_EQ(1, chosen.asked()) << "a valid folder in the label needs no chooser";
        EXPECT_TRUE(autoSave->isChecked());
    }
    DXFOptions const shown = panel.options();
    EXPECT_TRUE(shown.has(DXFOptions::AutoSave));
    EXPECT_EQ(native, shown.folder);
}

TEST(AAMAExportOptionsWidget, StoredAutoSaveFolderThatIsGoneLeavesAutoSaveOff)
{
    // The path does not exist, so the panel must come up with the flag off although it was stored.
    DXFOptions stored = withFlags(DXFOptions::OnePiecePerFile | DXFOptions::NameBySequence | DXFOptions::AutoSave);
    stored.folder = QStringLiteral("/nonexistent/export folder");
    store(QStringLiteral("astm_export_options"), stored);
    AAMAExportOptionsWidget panel(QStringLiteral("astm"));
    EXPECT_FALSE(box(panel, "checkFNAutoSave")->isChecked());
    EXPECT_FALSE(panel.options().has(DXFOptions::AutoSave));
    // Only the flag is dropped; the stored folder is still returned.
    EXPECT_EQ(stored.folder, panel.options().folder);
}

TEST(AAMAExportOptionsWidget, ScaleAndLimitAreReadFromTheirTexts)
{
    AAMAExportOptionsWidget panel(QStringLiteral("aama"));
    // setText bypasses the validator, so the text arrives exactly as given. A percentage becomes a
    // factor, 150 % giving 1.5, and the limit is read without its unit as well.
    edit(panel, "editScale")->setText(QStringLiteral("150 %"));
    edit(panel, "editSimplifyCurveLimit")->setText(QStringLiteral("0.2"));
    DXFOptions const shown = panel.options();
    EXPECT_DOUBLE_EQ(1.5, shown.scale);
    EXPECT_DOUBLE_EQ(0.2, shown.curveLimit);
    EXPECT_TRUE(panel.checkScale());
    EXPECT_TRUE(errors().empty());
}

TEST(AAMAExportOptionsWidget, ScaleThatIsNotAPositivePercentageIsRefusedWithAMessage)
{
    AAMAExportOptionsWidget panel(QStringLiteral("aama"));
    // Zero, a negative value, no number, an empty text, a number with other words behind it, and
    // one too large for a double.
    char const* const texts[] = {"0 %", "-50 %", "abc", "", "12 apples", "1e999 %"};
    for (char const* text : texts) {
        SCOPED_TRACE(text);
        // Without clearing, the errors of earlier texts would add up and the count of 1 would
        // fail.
        QorApplication::instance()->clearMessages();
        edit(panel, "editScale")->setText(QString::fromLatin1(text));
        EXPECT_FALSE(panel.checkScale());
        ASSERT_EQ(1u, errors().size());
        EXPECT_TRUE(errors()[0].text.contains(QString::fromLatin1(text).trimmed()));
        EXPECT_TRUE(errors()[0].text.contains(QStringLiteral("greater than 0")));
    }

    // The static overload checks a record without a panel. NaN needs its own case because each
    // ordered comparison with it is false, so a plain test for scale <= 0 would let it pass.
    double const scales[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
    for (double scale : scales) {
        SCOPED_TRACE(scale);
        QorApplication::instance()->clearMessages();
        DXFOptions options;
        options.scale = scale;
        EXPECT_FALSE(AAMAExportOptionsWidget::checkScale(options));
        EXPECT_EQ(1u, errors().size());
    }
}

TEST(AAMAExportOptionsWidget, CurveLimitValidatorHoldsZeroToOneCentimetre)
{
    AAMAExportOptionsWidget panel(QStringLiteral("aama"));
    // The cast gives null for a validator of another class, and the assertion below then ends the
    // test before it is used.
    QorValidatorBase const* validator =
        dynamic_cast<QorValidatorBase const*>(edit(panel, "editSimplifyCurveLimit")->validator());
    ASSERT_NE(nullptr, validator);
    EXPECT_EQ(0.0, validator->valueRange().first);
    EXPECT_EQ(1.0, validator->valueRange().second);
    // validate takes both arguments by non-const reference, so they have to be variables. An empty
    // text is Intermediate, which lets the user clear the field while typing.
    QString empty;
    int position = 0;
    EXPECT_EQ(QValidator::Intermediate, validator->validate(empty, position));
    // The first value says that the text is a number, the second that it lies in the range: 1.5 is
    // a number but exceeds 1.0.
    EXPECT_EQ(std::make_pair(true, false), validator->validAndInRange(QStringLiteral("1.5")));
    EXPECT_EQ(std::make_pair(true, true), validator->validAndInRange(QStringLiteral("0.05")));
}
