/*
 * Tests the separator options of the text export, both the panel and the TextExportOptions record
 * behind it. The panel comes up with the record in QSettings; options() reads what the widgets
 * show, while the prefOptions property is the way to the stored record. Setting that property
 * stores the shown values and not the ones passed in, and it is refused while a chosen free
 * separator is empty. The record is also streamed through QDataStream, which checks that other
 * leading bytes are rejected.
 */
#include <Dialogs/TextExportOptionsWidget.h>

#include <QorCore/QorApplication.h>

#include <QAbstractButton>
#include <QDataStream>
#include <QLineEdit>
#include <QSettings>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// A missing button is reported by name and counts as unchecked, so the test goes on without using
// a null pointer.
bool checked(QWidget& panel, char const* name)
{
    QAbstractButton* button = panel.findChild<QAbstractButton*>(QLatin1String(name));
    EXPECT_NE(nullptr, button) << name;
    return button && button->isChecked();
}

QLineEdit* edit(QWidget& panel, char const* name)
{
    return panel.findChild<QLineEdit*>(QLatin1String(name));
}

// Has to run before the panel is constructed, which is when the record is shown.
void store(TextExportOptions const& options)
{
    QSettings().setValue(TextExportOptionsWidget::settingsKey(), QVariant::fromValue(options));
}

// The three column flags keep their defaults, since only the separators and the line choice are
// set.
TextExportOptions separators(QString const& field, QString const& repeat, bool oneLine = false)
{
    TextExportOptions options;
    options.fieldSeparator = field;
    options.repeatSeparator = repeat;
    options.oneLinePerSize = oneLine;
    return options;
}

// Compares field by field, so a field added to the record has to be added here too, or a
// difference in it goes unnoticed.
bool same(TextExportOptions const& a, TextExportOptions const& b)
{
    return a.fieldSeparator == b.fieldSeparator && a.repeatSeparator == b.repeatSeparator &&
           a.oneLinePerSize == b.oneLinePerSize && a.hasPieceColumns == b.hasPieceColumns &&
           a.hasMeasureColumns == b.hasMeasureColumns && a.hasSizeColumns == b.hasSizeColumns;
}

} // namespace

TEST(TextExportOptionsWidget, NothingStoredShowsTabsAndGivesTheDefaultRecord)
{
    TextExportOptionsWidget panel;
    EXPECT_EQ(nullptr, panel.parent());
    EXPECT_TRUE(checked(panel, "radioFiledTab"));
    // The default repeat separator is the character 0x1D.
    EXPECT_TRUE(checked(panel, "radioRepeatFiled"));
    EXPECT_FALSE(checked(panel, "checkOneLine"));
    TextExportOptions const shown = panel.options();
    EXPECT_EQ(QStringLiteral("\t"), shown.fieldSeparator);
    EXPECT_EQ(QString(QChar(0x1D)), shown.repeatSeparator);
    EXPECT_TRUE(same(TextExportOptions(), shown));
    // With nothing stored, the property gives the default record as well.
    EXPECT_TRUE(same(TextExportOptions(), panel.prefOptions()));
}

TEST(TextExportOptionsWidget, ShowsTheStoredSeparators)
{
    struct Case
    {
        TextExportOptions stored;
        char const* fieldChoice;
        char const* repeatChoice;
        // Kept apart from the stored record because the edits may shorten a separator.
        TextExportOptions shown;
    };
    QString const group(QChar(0x1D));
    QString const tab = QStringLiteral("\t");
    // A tab picks the tab button in either group, and 0x1D picks radioRepeatFiled for the repeat
    // separator. The other values shown here, the empty one included, pick the Other button with
    // its edit.
    Case const cases[] = {
        {separators(QStringLiteral(";"), group, true), "radioFiledOther", "radioRepeatFiled",
         separators(QStringLiteral(";"), group, true)},
        {separators(tab, tab), "radioFiledTab", "radioRepeatTab", separators(tab, tab)},
        // Two characters are cut to one by the edits.
        {separators(QStringLiteral(";;"), QStringLiteral("|/")), "radioFiledOther", "radioRepeatOther",
         separators(QStringLiteral(";"), QStringLiteral("|"))},
        {separators(QString(), QString()), "radioFiledOther", "radioRepeatOther", separators(QString(), QString())},
    };
    for (Case const& c : cases) {
        store(c.stored);
        TextExportOptionsWidget panel;
        EXPECT_TRUE(checked(panel, c.fieldChoice)) << c.fieldChoice;
        EXPECT_TRUE(checked(panel, c.repeatChoice)) << c.repeatChoice;
        EXPECT_TRUE(same(c.shown, panel.options())) << panel.options().fieldSeparator.toStdString();
    }
}

// Only writing the property stores, and what is stored is what the panel shows.
TEST(TextExportOptionsWidget, ThePropertyStoresWhatIsShownAndTheRecordSurvivesARestart)
{
    {
        TextExportOptionsWidget panel;
        panel.findChild<QAbstractButton*>(QStringLiteral("radioFiledOther"))->click();
        edit(panel, "editFiledOther")->setText(QStringLiteral(";"));
        panel.findChild<QAbstractButton*>(QStringLiteral("checkOneLine"))->click();
    }
    EXPECT_FALSE(QSettings().contains(TextExportOptionsWidget::settingsKey()));
    {
        // The same steps are repeated in a new panel, because the first one went away without
        // storing them.
        TextExportOptionsWidget panel;
        panel.findChild<QAbstractButton*>(QStringLiteral("radioFiledOther"))->click();
        edit(panel, "editFiledOther")->setText(QStringLiteral(";"));
        panel.findChild<QAbstractButton*>(QStringLiteral("checkOneLine"))->click();
        // The values x and y are passed only to show that they are ignored; the record checked
        // below has the semicolon and 0x1D of the panel. setProperty returns true only for a
        // declared property that accepts the type.
        EXPECT_TRUE(panel.setProperty("prefOptions", QVariant::fromValue(separators(QStringLiteral("x"), QStringLiteral("y")))));
    }
    // Writes pending changes to the file, which the second settings object then reads.
    QSettings().sync();
    // A new settings object reads the file again, as the next run does.
    QSettings reread(QSettings().fileName(), QSettings::IniFormat);
    // The INI file holds the record as a serialized variant, so this also needs the stream
    // operators to be known to the meta type system.
    TextExportOptions const kept = reread.value(TextExportOptionsWidget::settingsKey()).value<TextExportOptions>();
    EXPECT_TRUE(same(separators(QStringLiteral(";"), QString(QChar(0x1D)), true), kept));
}

TEST(TextExportOptions, StreamsEveryFieldAndRefusesOtherVersions)
{
    TextExportOptions written = separators(QStringLiteral(","), QStringLiteral("|"), true);
    written.hasPieceColumns = true;
    written.hasSizeColumns = true;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << written;
    }
    // Starts with empty separators, so neither they nor the defaults can pass for values read from
    // the stream.
    TextExportOptions read = separators(QString(), QString());
    QDataStream in(bytes);
    in >> read;
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_TRUE(same(written, read));

    // Changing the first byte is enough for the reader to set ReadCorruptData, and the target must
    // then keep the values it had.
    bytes[0] = char(9);
    TextExportOptions untouched;
    QDataStream other(bytes);
    other >> untouched;
    EXPECT_EQ(QDataStream::ReadCorruptData, other.status());
    EXPECT_TRUE(same(TextExportOptions(), untouched));
}

TEST(TextExportOptionsWidget, AnEmptyOtherSeparatorIsRefusedAndNotStored)
{
    // Both separators need their Other button, so each case can empty one edit while the record
    // stays recognizable.
    store(separators(QStringLiteral(";"), QStringLiteral(",")));
    struct Case
    {
        char const* radio;
        char const* edit;
    } const cases[] = {{"radioFiledOther", "editFiledOther"}, {"radioRepeatOther", "editRepeatOther"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.edit);
        TextExportOptionsWidget panel;
        panel.findChild<QAbstractButton*>(QLatin1String(c.radio))->setChecked(true);
        // With the Other button checked, an empty edit means that no separator is given.
        edit(panel, c.edit)->clear();
        QorApplication::instance()->clearMessages();
        EXPECT_FALSE(panel.checkSeparators());
        // This tries to store while the edit is empty and must be refused. It reports once and
        // checkSeparators reported once before, which makes the two messages expected below.
        panel.setPrefOptions(TextExportOptions());
        EXPECT_EQ(2u, QorApplication::instance()->messages().size());
        // The property still gives the stored record although the edit is empty.
        EXPECT_TRUE(same(separators(QStringLiteral(";"), QStringLiteral(",")), panel.prefOptions()));
        edit(panel, c.edit)->setText(QStringLiteral("|"));
        EXPECT_TRUE(panel.checkSeparators());
    }
    // Removes the record so that no later panel comes up with it.
    QSettings().remove(TextExportOptionsWidget::settingsKey());
}
