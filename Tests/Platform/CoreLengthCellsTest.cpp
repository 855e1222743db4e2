// The services behind the graded tables: the Length value, the clipboard and the cell delegate.
#include <QorCore/Angle.h>
#include <QorCore/Length.h>
#include <QorCore/LengthUnit.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorItemDelegate.h>
#include <QorCore/QorLocale.h>

#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

TEST(LengthValue, IsRegisteredByNameAndSurvivesTheSettings)
{
    // The id returned here must be the one found under the full name, because a custom value in
    // the settings is tied to its type by that name when it is read back.
    int id = Length::registerMetaType();
    EXPECT_EQ(id, QMetaType::type("QorSystem::Length"));
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("lengths.ini"));
    {
        // The inner block ends the writing object, whose destructor writes pending changes out,
        // before a second object opens the same file.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("kept"), QVariant::fromValue(Length(12.5)));
    }
    QSettings settings(file, QSettings::IniFormat);
    QVariant read = settings.value(QStringLiteral("kept"));
    // A value of another type could still be turned into some Length by value(), so the type is
    // checked first and a mismatch ends the test.
    ASSERT_EQ(id, read.userType());
    EXPECT_EQ(12.5, read.value<Length>().value());
}

TEST(Clipboard, CutsLinesAndTabsIntoAMatrix)
{
    QorClipboard* clipboard = QorApplication::instance()->clipboard();
    struct Case
    {
        // Tabs split cells, and "\r\n", "\n" or a lone "\r" splits rows. A final line break adds
        // no empty row, so "50\n52\n" gives two rows, and empty text gives no row at all.
        char const* text;
        QListEx<QListEx<QString>> matrix;
    } const cases[] = {
        {"", {}},
        {"5", {{"5"}}},
        {"1\t2\t3", {{"1", "2", "3"}}},
        {"50\r\n52\r\n55", {{"50"}, {"52"}, {"55"}}},
        {"50\n52\n", {{"50"}, {"52"}}},
        {"1\t2\r3\t4", {{"1", "2"}, {"3", "4"}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        clipboard->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(c.matrix, clipboard->getStringMatrix());
    }
    // The clipboard belongs to the application, so it is emptied to keep the last case out of
    // later tests.
    clipboard->setText(QString());
}

TEST(ItemDelegate, ShowsALengthInTheUsersUnitAndReadsTypedText)
{
    QTableWidget table(1, 2);
    QorItemDelegate* delegate = QorItemDelegate::create(&table);
    table.setItemDelegate(delegate);
    QTableWidgetItem* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, QVariant::fromValue(Length(2.54)));
    table.setItem(0, 0, item);
    QModelIndex index = table.model()->index(0, 0);

    // The unit is one static setting. The same stored 2.54 centimetres shows as 25.40 mm or 2.54
    // cm, with the item left unchanged.
    QorLocale::setUserUnit(LengthUnit::millimeter());
    EXPECT_EQ(QStringLiteral("25.40 mm"), delegate->displayText(index.data(), QLocale()));
    QorLocale::setUserUnit(LengthUnit::centimeter());
    EXPECT_EQ(QStringLiteral("2.54 cm"), delegate->displayText(index.data(), QLocale()));

    // The cases share one item, so their order matters. "30" in millimetres stores 3.0
    // centimetres, and the three rejected texts after it must leave that 3.0 in place.
    struct Case
    {
        char const* typed;
        bool millimetres;
        double stored;
    } const cases[] = {{"7", false, 7.0}, {"30", true, 3.0}, {"abc", false, 3.0}, {"4 apples", false, 3.0}, {"", false, 3.0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        QorLocale::setUserUnit(c.millimetres ? LengthUnit::millimeter() : LengthUnit::centimeter());
        // The editor is a child of the viewport. Deleting it at the end of each round takes it out
        // of its parent, so the table does not delete it again.
        std::unique_ptr<QWidget> editor(delegate->createEditor(table.viewport(), QStyleOptionViewItem(), index));
        QLineEdit* edit = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(nullptr, edit);
        delegate->setEditorData(edit, index);
        // This replaces the text that setEditorData put in, so the commit sees only what the case
        // typed.
        edit->setText(QString::fromLatin1(c.typed));
        delegate->setModelData(edit, table.model(), index);
        EXPECT_NEAR(c.stored, index.data().value<Length>().value(), 1e-12);
    }
    // Centimetres are set again because the unit outlives this test.
    QorLocale::setUserUnit(LengthUnit::centimeter());

    // Without the editable flag the delegate itself refuses to make an editor, even when it is
    // called directly and not through the view.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    EXPECT_EQ(nullptr, delegate->createEditor(table.viewport(), QStyleOptionViewItem(), index));
}

TEST(ItemDelegate, ShowsAnAngleInDegreesAndCommitsTypedAnglesAsAngles)
{
    int id = Angle::registerMetaType();
    EXPECT_EQ(id, QMetaType::type("QorSystem::Angle"));
    QTableWidget table(1, 1);
    QorItemDelegate* delegate = QorItemDelegate::create(&table);
    table.setItemDelegate(delegate);
    QTableWidgetItem* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, QVariant::fromValue(Angle(45.0)));
    table.setItem(0, 0, item);
    QModelIndex index = table.model()->index(0, 0);
    // Millimetres are chosen to show that the length unit does not touch angles. If it did, 45
    // would be scaled on display or a typed 90 would be stored as 9.
    QorLocale::setUserUnit(LengthUnit::millimeter());
    EXPECT_EQ(QorLocale().formatAngle(45.0, QorLocale::WithSymbol), delegate->displayText(index.data(), QLocale()));

    struct Case
    {
        char const* typed;
        double stored;
    } const cases[] = {{"90", 90.0}, {"-30.5", -30.5}, {"north", -30.5}, {"", -30.5}};
    // As with lengths, text that is no number, or no text, keeps the value of the case before,
    // here -30.5.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        std::unique_ptr<QWidget> editor(delegate->createEditor(table.viewport(), QStyleOptionViewItem(), index));
        QLineEdit* edit = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(nullptr, edit);
        delegate->setEditorData(edit, index);
        edit->setText(QString::fromLatin1(c.typed));
        delegate->setModelData(edit, table.model(), index);
        ASSERT_EQ(Angle::registerMetaType(), index.data().userType()) << "an angle stays an angle, whatever the unit";
        EXPECT_NEAR(c.stored, index.data().value<Angle>().value(), 1e-12);
    }
    QorLocale::setUserUnit(LengthUnit::centimeter());
}
