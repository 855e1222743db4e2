// The "Text File" and "QOR System Manager (txt)" exporters as the host drives them.
#include "ExportFixture.h"

#include <Dialogs/TextExportOptionsWidget.h>
#include <Exporter/Text/ManagerTextExporter.h>
#include <Exporter/Text/TextExportImpl.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/QorDialog.h>
#include <TestSupport/ScopedExecHook.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QSettings>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// Calls exportDocument without prepare, so no dialog is involved and the columns are those saved
// in the preferences. The buffer is read without being closed, so the exporter must have flushed
// its text by the time it returns.
QString exportWith(Exporter<DocumentPat>& exporter, DocumentPat const& document)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    exporter.exportDocument(document, &device, QStringLiteral("out.txt"));
    return QString::fromUtf8(device.data());
}

// Chooses "Piece Name" then "Pattern #" of "Piece Information" and presses OK.
int chooseNameThenNumber(QDialog& dialog)
{
    QListWidget* source = dialog.findChild<QListWidget*>(QStringLiteral("listSource"));
    QListWidget* destination = dialog.findChild<QListWidget*>(QStringLiteral("listDestination"));
    QAbstractButton* insert = dialog.findChild<QAbstractButton*>(QStringLiteral("buttonInsert"));
    QAbstractButton* clear = dialog.findChild<QAbstractButton*>(QStringLiteral("buttonClear"));
    // Columns already in the destination list are taken out first; otherwise the two chosen below
    // would be added to them.
    destination->selectAll();
    clear->click();
    dialog.findChild<QComboBox*>(QStringLiteral("selectFormat"))->setCurrentIndex(2);
    // Row 1 goes first because the order of insertion is the order of the columns, giving 12 and
    // then 11. Row 0 also keeps its place whether or not inserting takes row 1 out of the source
    // list.
    for (int row : {1, 0}) {
        source->clearSelection();
        source->item(row)->setSelected(true);
        insert->click();
    }
    dialog.accept();
    return dialog.result();
}

} // namespace

TEST(TextExportImpl, AcceptedColumnsAreUsedByEveryLaterExportAndCancelKeepsThem)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0)->group()->pieceInfo()->patternNumber = QStringLiteral("P1");
    {
        // The hook answers the dialog in place of a user. Its scope ends with the block, before
        // the cancelling hook is installed.
        Testing::ScopedExecHook choose(&chooseNameThenNumber);
        TextExportImpl exporter;
        ASSERT_TRUE(exporter.prepare(*coat));
        EXPECT_EQ(TextIndexList({12, 11}), TextIndexList::loadFromPreferences());
        EXPECT_EQ(QStringLiteral("Back\tP1\t\n"), exportWith(exporter, *coat));
    }
    Testing::ScopedExecHook cancel([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // A new exporter, so the columns it writes after the cancelled dialog can only come from the
    // saved preferences.
    TextExportImpl later;
    EXPECT_FALSE(later.prepare(*coat));
    EXPECT_EQ(TextIndexList({12, 11}), TextIndexList::loadFromPreferences());
    EXPECT_EQ(QStringLiteral("Back\tP1\t\n"), exportWith(later, *coat));
}

// The panel's separators and One Line Per Size reach the writer; only document columns with
// one line per size give one line in all.
TEST(TextExportImpl, ExportsWithThePanelsOptions)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    addRectangle(*coat, QStringLiteral("Front"), 30.0, 20.0);
    TextExportOptions stored;
    stored.fieldSeparator = QStringLiteral(";");
    stored.oneLinePerSize = true;
    QSettings().setValue(TextExportOptionsWidget::settingsKey(), QVariant::fromValue(stored));
    TextIndexList({12, 7}).saveAsPreferences();
    // One exporter serves the three exports while the saved columns change in between, so they
    // have to be read at export time and not kept from construction.
    TextExportImpl exporter;
    EXPECT_EQ(QStringLiteral("Back;3;\nFront;3;\n"), exportWith(exporter, *coat));
    // Without a piece column the lines follow the three sizes, not the two pieces. Column 0 is
    // empty because the document has no file.
    TextIndexList({0, 7}).saveAsPreferences();
    EXPECT_EQ(QStringLiteral(";3;\n;3;\n;3;\n"), exportWith(exporter, *coat));
    TextIndexList({0, 3}).saveAsPreferences();
    EXPECT_EQ(QStringLiteral(";;\n"), exportWith(exporter, *coat));
}

TEST(ManagerTextExporter, ThirtyEightTabEndedFieldsAPieceWithTheSizesTwice)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    addPiece(*coat, QStringLiteral("Front"), 30.0);
    ManagerTextExporter manager;
    EXPECT_EQ(nullptr, manager.optionsPanel());
    EXPECT_TRUE(manager.prepare(*coat));
    QStringList lines = exportWith(manager, *coat).split(QLatin1Char('\n'));
    ASSERT_EQ(3, lines.size());
    EXPECT_EQ(QString(), lines[2]);
    // The literal is split after each separator because a hex escape takes every hex digit that
    // follows: written in one piece, \x1D38 would be a single escape.
    QString const sizes = QStringLiteral("36\x1D"
                                         "38\x1D"
                                         "40");
    QStringList const expectedNames = {QStringLiteral("Back"), QStringLiteral("Front")};
    for (int p = 0; p < 2; ++p) {
        QStringList const fields = lines[p].split(QLatin1Char('\t'));
        // 38 fields each ended by a tab split into 39 parts, the last one empty.
        ASSERT_EQ(39, fields.size()) << lines[p].toStdString();
        EXPECT_EQ(QString(), fields[38]);
        EXPECT_EQ(expectedNames[p], fields[12]);
        EXPECT_EQ(sizes, fields[8]);
        // Fields 32 to 34 repeat 8 to 10, which moves the areas and perimeters to 35 to 37.
        EXPECT_EQ(sizes, fields[32]);
        EXPECT_EQ(fields[9], fields[33]);
        EXPECT_EQ(fields[10], fields[34]);
        EXPECT_EQ(QStringLiteral("3"), fields[7]);
    }
    // The areas and perimeters of the 20 × 4 rectangle follow the shared columns.
    QStringList const back = lines[0].split(QLatin1Char('\t'));
    // Width changes by 2 % and height by 5 % a size: 19.6 × 3.8 = 74.48 and 20.4 × 4.2 = 85.68.
    // The perimeters follow as 2 × (19.6 + 3.8) = 46.8 and 2 × (20.4 + 4.2) = 49.2.
    EXPECT_EQ(QStringLiteral("74.48\x1D"
                             "80\x1D"
                             "85.68"),
              back[35]);
    EXPECT_EQ(QStringLiteral("46.8\x1D"
                             "48\x1D"
                             "49.2"),
              back[36]);
    EXPECT_EQ(back[36], back[37]);
    // Front's notches: one simple and one V notch, one punch hole.
    QStringList const front = lines[1].split(QLatin1Char('\t'));
    EXPECT_EQ((QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("1"), QStringLiteral("0")}),
              front.mid(19, 6));

    // Without pieces there is no output, not even a heading.
    EXPECT_EQ(QString(), exportWith(manager, *threeSizes()));
}
