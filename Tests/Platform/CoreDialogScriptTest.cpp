/*
 * Checks how script lines answer dialogs: a line is split into words, parsed into an answer and
 * filled into the widgets with the named object names, and a failure is reported as one line of
 * text. FormDialog supplies a widget of each kind and logs the signals it receives, so that their
 * order can be compared. The DialogScript instance is shared, so the tests that queue answers
 * clear it at their start and end. The final tests cover validation of hidden edits and the frozen
 * clock.
 */
#include <QorCore/DialogScript.h>
#include <QorCore/LengthUnit.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <TestSupport/ClockSeam.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;

namespace {

// A length cell: typed in the user's unit, kept in centimetres.
class LengthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A plain line edit replaces the spin box Qt would make for a double, so the text can be read
    // by QorLocale in the user's unit.
    QWidget* createEditor(QWidget* parent, QStyleOptionViewItem const&, QModelIndex const&) const override
    {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, QModelIndex const& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(QorLocale().formatLength(index.data(Qt::EditRole).toDouble()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const override
    {
        QorLocale::ParseResult parsed = QorLocale().parseLength(static_cast<QLineEdit*>(editor)->text());
        // Text that does not parse, or parses to an unacceptable value, leaves the cell as it was.
        if (parsed.ok && parsed.acceptable)
            model->setData(index, parsed.value, Qt::EditRole);
    }
};

// A dialog with one field of each kind; every change of the name edit is recorded.
class FormDialog : public QorDialog
{
public:
    FormDialog()
    {
        setWindowTitle(QStringLiteral("Piece Label"));
        QVBoxLayout* layout = new QVBoxLayout(this);
        name = add<QLineEdit>("editText", layout);
        name->setText(QStringLiteral("FRONT"));
        // QLineEdit emits textEdited for editing by the user but not for setText, so an entry here
        // shows that the field was filled as if typed.
        connect(name, &QLineEdit::textEdited, [this](QString const& text) { typed << text; });
        fold = add<QCheckBox>("checkFold", layout);
        fold->setCheckable(true);
        // The signal comes only when the state changes; setting a clear box to off would log
        // nothing.
        connect(fold, &QCheckBox::toggled, [this](bool on) { typed << (on ? QStringLiteral("fold on") : QStringLiteral("fold off")); });
        axis = add<QComboBox>("selectAxis", layout);
        axis->addItems({QStringLiteral("X Axis"), QStringLiteral("Y Axis")});
        note = add<QPlainTextEdit>("editNote", layout);
        table = add<QTableWidget>("tableSizes", layout);
        table->setRowCount(2);
        table->setColumnCount(2);
        // The view does not take ownership of a delegate, so the table is made its parent. Column
        // 0 keeps the default delegate.
        table->setItemDelegateForColumn(1, new LengthDelegate(table));
        for (int row = 0; row < 2; ++row) {
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("S%1").arg(row)));
            QTableWidgetItem* length = new QTableWidgetItem;
            // Stored as a number under EditRole, so the delegate reads back a length in
            // centimetres and not a text.
            length->setData(Qt::EditRole, 1.0);
            table->setItem(row, 1, length);
        }
        connect(table, &QTableWidget::doubleClicked, [this](QModelIndex const& index) {
            typed << QStringLiteral("double %1,%2").arg(index.row()).arg(index.column());
        });
    }
    template <typename W>
    W* add(char const* objectName, QVBoxLayout* layout)
    {
        W* widget = new W(this);
        // Scripts address a widget by this object name, as in editText=A; the dialog, as parent,
        // owns the widget.
        widget->setObjectName(QString::fromLatin1(objectName));
        layout->addWidget(widget);
        return widget;
    }

    QLineEdit* name;
    QCheckBox* fold;
    QComboBox* axis;
    QPlainTextEdit* note;
    QTableWidget* table;
    QStringList typed;
};

// Runs a line through split, parse and fill. A line that cannot be read gives the fixed text,
// while later failures carry the message of fill itself; error must not be null.
bool fillLine(FormDialog& dialog, QString const& line, QString* error)
{
    QStringList words;
    DialogScript::Answer answer;
    if (!DialogScript::splitWords(line, words) || !DialogScript::parse(words, answer)) {
        *error = QStringLiteral("cannot read");
        return false;
    }
    return DialogScript::fill(dialog, answer.fields, error);
}

TEST(DialogScript, WordsSplitAtBlanksOutsideQuotes)
{
    struct Case
    {
        char const* line;
        QStringList words;
    };
    // Quotes are dropped but keep their blanks, so editText="CUT 2" is one word. Runs of blanks
    // make no empty words, a backslash keeps a quote as a character, and an empty value leaves the
    // word ending in its equals sign.
    Case const cases[] = {
        {"accept editText=\"CUT 2\" selectAxis=\"Y Axis\"",
         {QStringLiteral("accept"), QStringLiteral("editText=CUT 2"), QStringLiteral("selectAxis=Y Axis")}},
        {"  press   1  2 ", {QStringLiteral("press"), QStringLiteral("1"), QStringLiteral("2")}},
        {"accept editText=\"say \\\"hi\\\"\" b=", {QStringLiteral("accept"), QStringLiteral("editText=say \"hi\""), QStringLiteral("b=")}},
        {"accept editText=\"\"", {QStringLiteral("accept"), QStringLiteral("editText=")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList words;
        EXPECT_TRUE(DialogScript::splitWords(QString::fromUtf8(c.line), words));
        EXPECT_EQ(c.words, words);
    }
    QStringList words;
    // A quote left open makes the whole line unreadable rather than ending at the end of the line.
    EXPECT_FALSE(DialogScript::splitWords(QStringLiteral("accept editText=\"CUT 2"), words));
}

TEST(DialogScript, FieldsAreFilledInTheOrderWritten)
{
    FormDialog dialog;
    QString error;
    ASSERT_TRUE(fillLine(dialog,
                         QStringLiteral("accept editText=A checkFold=on editText=\"CUT 2\" checkFold=off selectAxis=\"Y Axis\" "
                                        "editNote=\"two words\""),
                         &error))
        << error.toStdString();
    // Naming a field twice fills it twice, in place. Each fill replaces the whole text with a
    // single signal, hence A and then CUT 2, not ACUT 2 or one entry per character.
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("fold on"), QStringLiteral("CUT 2"), QStringLiteral("fold off")}),
              dialog.typed);
    EXPECT_EQ(QStringLiteral("CUT 2"), dialog.name->text());
    EXPECT_EQ(QStringLiteral("Y Axis"), dialog.axis->currentText());
    EXPECT_EQ(QStringLiteral("two words"), dialog.note->toPlainText());
}

TEST(DialogScript, TableCellsGoThroughTheColumnsDelegateInTheUsersUnit)
{
    // The user's unit is shared by the whole process. It is put back before the first assertion,
    // since a failed ASSERT returns at once and would leave millimetres set for later tests.
    LengthUnit const previous = QorLocale::userUnit();
    QorLocale::setUserUnit(LengthUnit::millimeter());
    FormDialog dialog;
    QString error;
    bool filled = fillLine(dialog, QStringLiteral("accept tableSizes[1,1]=25 tableSizes[0,0]=\"XS 1\""), &error);
    QorLocale::setUserUnit(previous);
    ASSERT_TRUE(filled) << error.toStdString();
    EXPECT_DOUBLE_EQ(2.5, dialog.table->item(1, 1)->data(Qt::EditRole).toDouble()) << "25 mm kept as 2.5 cm";
    EXPECT_DOUBLE_EQ(1.0, dialog.table->item(0, 1)->data(Qt::EditRole).toDouble());
    EXPECT_EQ(QStringLiteral("XS 1"), dialog.table->item(0, 0)->text());
    EXPECT_EQ(dialog.table->model()->index(0, 0), dialog.table->currentIndex()) << "the last cell typed is current";

    // Cells are written as row,column and separated by semicolons. The double click follows the
    // selection of two cells and replaces it with its own.
    ASSERT_TRUE(fillLine(dialog, QStringLiteral("accept tableSizes.select=0,1;1,0 tableSizes.double=1,1"), &error));
    EXPECT_EQ(QStringList{QStringLiteral("double 1,1")}, dialog.typed);
    QModelIndexList selected = dialog.table->selectionModel()->selectedIndexes();
    EXPECT_EQ(1, selected.size()) << "the double click selects its cell as a click would";
    ASSERT_TRUE(fillLine(dialog, QStringLiteral("accept tableSizes.select=0,1;1,0"), &error));
    selected = dialog.table->selectionModel()->selectedIndexes();
    // Qt does not promise an order for the selected indexes, so they are sorted by row and column
    // before comparing.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ((QModelIndexList{dialog.table->model()->index(0, 1), dialog.table->model()->index(1, 0)}), selected);
}

TEST(DialogScript, AFieldTheFormCannotTakeNamesEveryField)
{
    // The list shows each field with its present value in the order the form added them; a combo
    // box also lists its choices, and a table gives only its rows and columns.
    QString const fields = QStringLiteral("editText=\"FRONT\", checkFold=off, selectAxis=\"X Axis\" [X Axis|Y Axis], "
                                          "editNote=\"\", tableSizes[2x2]");
    struct Case
    {
        char const* line;
        QString error;
    };
    // An unknown name, or a cell asked of something that is no table, lists every field. A bad
    // value for a known field names only that field and what it takes.
    Case const cases[] = {
        {"accept editNope=1", QStringLiteral("no field \"editNope\"; fields: ") + fields},
        {"accept selectAxis=\"Z Axis\"", QStringLiteral("no choice \"Z Axis\" in selectAxis [X Axis|Y Axis]")},
        {"accept checkFold=maybe", QStringLiteral("checkFold takes on or off, not \"maybe\"")},
        {"accept tableSizes[2,0]=1", QStringLiteral("tableSizes has no cell 2,0 (2 rows, 2 columns)")},
        {"accept tableSizes=1", QStringLiteral("tableSizes is a table: name a cell as tableSizes[ROW,COLUMN]")},
        {"accept editText[0,0]=1", QStringLiteral("editText is no table; fields: ") + fields},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        FormDialog dialog;
        QString error;
        EXPECT_FALSE(fillLine(dialog, QString::fromUtf8(c.line), &error));
        EXPECT_EQ(c.error.toStdString(), error.toStdString());
    }
}

TEST(DialogScript, ADialogWithNoAnswerOrAWrongOneIsRejectedWithOneLine)
{
    DialogScript* script = DialogScript::instance();
    script->clear();
    FormDialog unanswered;
    EXPECT_EQ(QDialog::Rejected, script->answer(unanswered));
    ASSERT_EQ(1, script->failures().size());
    EXPECT_TRUE(script->failures()[0].startsWith(
        QStringLiteral("dialog \"Piece Label\" opened with no answer queued; fields: editText=\"FRONT\", checkFold=off")))
        << script->failures()[0].toStdString();

    // Clearing also drops the first failure, so the count of one below belongs to the second
    // dialog.
    script->clear();
    DialogScript::Answer wrong{true, {{QStringLiteral("editNope"), QStringLiteral("1")}}};
    script->enqueue(wrong);
    FormDialog answered;
    EXPECT_EQ(QDialog::Rejected, script->answer(answered));
    ASSERT_EQ(1, script->failures().size());
    EXPECT_TRUE(script->failures()[0].startsWith(QStringLiteral("dialog \"Piece Label\": no field \"editNope\"; fields: ")));
    script->clear();
}

// Dialogs of a class named for it take what they show when no answer is queued; a queued
// answer still comes first, and an accept that a disabled OK button forbids is refused.
TEST(DialogScript, AsShownDialogsAndADisabledOk)
{
    DialogScript* script = DialogScript::instance();
    script->clear();
    // FormDialog declares no Q_OBJECT, so Qt reports the class name of a base for it; the name of
    // QorDialog therefore covers it.
    script->setAcceptedAsShown({QStringLiteral("QorSystem::QorDialog")});
    FormDialog shown;
    EXPECT_EQ(QDialog::Accepted, script->answer(shown));
    EXPECT_EQ(QStringLiteral("FRONT"), shown.name->text());

    script->enqueue(DialogScript::Answer{true, {{QStringLiteral("editText"), QStringLiteral("BACK")}}});
    FormDialog answered;
    EXPECT_EQ(QDialog::Accepted, script->answer(answered));
    EXPECT_EQ(QStringLiteral("BACK"), answered.name->text());
    // The answer was taken from the queue although the dialog could have been accepted as shown.
    EXPECT_EQ(0u, script->pending());
    // The setting outlives the dialogs, so it is emptied before the next case and for later tests.
    script->setAcceptedAsShown(QStringList());

    FormDialog closed;
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &closed);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    // The answer fills no field, so the disabled OK button is the only reason left for the
    // rejection.
    script->enqueue(DialogScript::Answer{true, {}});
    EXPECT_EQ(QDialog::Rejected, script->answer(closed));
    ASSERT_EQ(1, script->failures().size());
    EXPECT_TRUE(script->failures()[0].startsWith(QStringLiteral("dialog \"Piece Label\": OK is disabled; fields: ")))
        << script->failures()[0].toStdString();
    script->clear();
}

TEST(QorDialog, HiddenEditsAreNotValidated)
{
    QorDialog dialog;
    QVBoxLayout* layout = new QVBoxLayout(&dialog);
    QFrame* hiddenGroup = new QFrame(&dialog);
    layout->addWidget(hiddenGroup);
    auto addEdit = [](QWidget* parent, QLayout* into) {
        // The text 20 lies above the limit of 10, so each edit fails if it is validated at all;
        // which one is returned shows which were skipped.
        QLineEdit* edit = new QLineEdit(QStringLiteral("20"), parent);
        edit->setValidator(new LengthValidator(0.0, 10.0, edit));
        into->addWidget(edit);
        return edit;
    };
    QLineEdit* hidden = addEdit(&dialog, layout);
    QLineEdit* inHiddenGroup = addEdit(hiddenGroup, new QVBoxLayout(hiddenGroup));
    QLineEdit* shown = addEdit(&dialog, layout);
    hidden->hide();
    hiddenGroup->hide();
    QString message;
    // The dialog is never shown, so no child is visible in Qt's sense. Skipping must go by what
    // was hidden explicitly, on the edit itself or on a parent inside the dialog.
    EXPECT_EQ(shown, dialog.doValidateInputs(message)) << "the dialog itself is not on screen";
    shown->setText(QStringLiteral("5"));
    EXPECT_EQ(nullptr, dialog.doValidateInputs(message));
    hidden->show();
    // Showing the edit lifts its own hidden state even while the dialog is off screen, so its 20
    // counts again.
    EXPECT_EQ(hidden, dialog.doValidateInputs(message));
    (void)inHiddenGroup;
}

TEST(MonotonicClock, FrozenItMovesOnlyForward)
{
    Testing::freezeMonotonicClock();
    double const start = MonotonicClock::seconds();
    EXPECT_EQ(start, MonotonicClock::seconds());
    Testing::advanceMonotonicClock(0.4);
    // A negative step is ignored: the clock stays at start + 0.4 rather than going back.
    MonotonicClock::advance(-5.0);
    EXPECT_DOUBLE_EQ(start + 0.4, MonotonicClock::seconds());
    // Milliseconds are rounded down: 10.4006 seconds would read as 10400.
    EXPECT_EQ(static_cast<long long>(std::floor((start + 0.4) * 1000.0)), MonotonicClock::milliseconds());
    // Released before the last checks, which also leaves the running clock to later tests.
    Testing::clearFakeClock();
    EXPECT_GE(MonotonicClock::seconds(), start + 0.4) << "released, it runs on from where it stood";
    EXPECT_FALSE(MonotonicClock::isFrozen());
}

} // namespace
