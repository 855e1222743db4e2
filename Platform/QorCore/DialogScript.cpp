/*
 * Answers dialogs from a queue of prepared answers instead of a user. Words split from a text line
 * are parsed into an answer, which is accept or reject plus field values. Once install() has set
 * the hook, QorDialog hands a dialog to answer(), which takes the front answer, fills the widgets
 * found by object name and then accepts or rejects. A dialog without an answer, or one that cannot
 * be filled or accepted, is noted in m_failures, and one whose own validation turns the values
 * down in m_refusals. Helpers that take an error pointer write to it on failure, so it must point
 * to a string.
 */
#include <QorCore/DialogScript.h>
#include <QorCore/QorDialog.h>

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTextEdit>

namespace QorSystem {

namespace {

// Widgets of Qt's own making (a spin box's line edit) carry "qt_" names and are not fields.
bool isNamed(QWidget const* widget)
{
    QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Must agree with describe() and fillWidget(): a kind added only here would be listed without its
// name and refused as if it wanted a number.
bool isFillable(QWidget const* widget)
{
    return qobject_cast<QLineEdit const*>(widget) || qobject_cast<QPlainTextEdit const*>(widget)
        || qobject_cast<QTextEdit const*>(widget) || qobject_cast<QAbstractButton const*>(widget)
        || qobject_cast<QComboBox const*>(widget) || qobject_cast<QSpinBox const*>(widget)
        || qobject_cast<QDoubleSpinBox const*>(widget) || qobject_cast<QAbstractItemView const*>(widget);
}

// The return value tells whether the word is a switch word at all, and the state goes out through
// on: "OFF" returns true with on false, "maybe" returns false.
bool readSwitch(QString const& value, bool& on)
{
    static const QStringList yes = {QStringLiteral("on"), QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("yes")};
    static const QStringList no = {QStringLiteral("off"), QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no")};
    on = yes.contains(value, Qt::CaseInsensitive);
    return on || no.contains(value, Qt::CaseInsensitive);
}

QString quoted(QString const& text)
{
    // Inner quotes get a backslash, the form that splitWords() turns back into plain quotes.
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The box's items, the first few of a long list.
QString choices(QComboBox const& box)
{
    // A box of 15 items shows 12 and then "... 3 more".
    int const shown = 12;
    QStringList items;
    for (int i = 0; i < box.count() && i < shown; ++i)
        items << box.itemText(i);
    if (box.count() > shown)
        items << QStringLiteral("... %1 more").arg(box.count() - shown);
    return QLatin1Char('[') + items.join(QLatin1Char('|')) + QLatin1Char(']');
}

// Writes a field much as a script would set it, such as name="text" or name=on. A table shows its
// size instead of its contents, so three rows and two columns read [3x2].
QString describe(QWidget const& widget)
{
    QString const name = widget.objectName();
    QString text;
    if (QLineEdit const* edit = qobject_cast<QLineEdit const*>(&widget))
        text = name + QLatin1Char('=') + quoted(edit->text());
    else if (QPlainTextEdit const* plain = qobject_cast<QPlainTextEdit const*>(&widget))
        text = name + QLatin1Char('=') + quoted(plain->toPlainText());
    else if (QTextEdit const* rich = qobject_cast<QTextEdit const*>(&widget))
        text = name + QLatin1Char('=') + quoted(rich->toPlainText());
    else if (QAbstractButton const* button = qobject_cast<QAbstractButton const*>(&widget))
        text = button->isCheckable() ? name + (button->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off"))
                                     : name + QStringLiteral(" (button)");
    else if (QComboBox const* box = qobject_cast<QComboBox const*>(&widget))
        text = name + QLatin1Char('=') + quoted(box->currentText()) + QLatin1Char(' ') + choices(*box);
    else if (QSpinBox const* spin = qobject_cast<QSpinBox const*>(&widget))
        text = name + QLatin1Char('=') + QString::number(spin->value());
    else if (QDoubleSpinBox const* spin = qobject_cast<QDoubleSpinBox const*>(&widget))
        text = name + QLatin1Char('=') + QString::number(spin->value());
    else if (QAbstractItemView const* view = qobject_cast<QAbstractItemView const*>(&widget)) {
        // A view may have no model yet; it then counts as 0x0.
        QAbstractItemModel const* model = view->model();
        text = name + QStringLiteral("[%1x%2]").arg(model ? model->rowCount() : 0).arg(model ? model->columnCount() : 0);
    }
    if (!widget.isEnabled())
        text += QStringLiteral(" (disabled)");
    return text;
}

QString noSuchField(QWidget const& form, QString const& name)
{
    return QStringLiteral("no field %1; fields: %2").arg(quoted(name), DialogScript::describeFields(form));
}

// "R,C" counted from 0.
bool readCell(QString const& text, int& row, int& column)
{
    QStringList parts = text.split(QLatin1Char(','));
    bool rowOk = false;
    bool columnOk = false;
    // With any other number of parts both flags stay false. Spaces around the numbers are allowed,
    // so "2, 3" is row 2, column 3.
    if (parts.size() == 2) {
        row = parts[0].trimmed().toInt(&rowOk);
        column = parts[1].trimmed().toInt(&columnOk);
    }
    return rowOk && columnOk && row >= 0 && column >= 0;
}

// Sets the index only on success, after checking both the text and the model's present size.
bool cellIndex(QAbstractItemView& view, QString const& cell, QModelIndex& index, QString* error)
{
    int row = 0;
    int column = 0;
    QAbstractItemModel* model = view.model();
    if (!readCell(cell, row, column)) {
        *error = QStringLiteral("%1: cannot read the cell \"%2\" (ROW,COLUMN from 0)").arg(view.objectName(), cell);
        return false;
    }
    if (!model || row >= model->rowCount() || column >= model->columnCount()) {
        *error = QStringLiteral("%1 has no cell %2,%3 (%4 rows, %5 columns)")
                     .arg(view.objectName())
                     .arg(row)
                     .arg(column)
                     .arg(model ? model->rowCount() : 0)
                     .arg(model ? model->columnCount() : 0);
        return false;
    }
    index = model->index(row, column);
    return true;
}

// As a click on the cell: it becomes the current and selected one.
void clickCell(QAbstractItemView& view, QModelIndex const& index)
{
    view.setCurrentIndex(index);
    // Making a cell current does not emit the mouse signals, so slots waiting for a press or click
    // are reached by emitting them here.
    Q_EMIT view.pressed(index);
    Q_EMIT view.clicked(index);
}

// Types the value into the delegate's editor of the cell and commits it as the delegate does.
bool commitCell(QAbstractItemView& view, QModelIndex const& index, QString const& value, QString* error)
{
    // The click comes first, so that whatever reacts to the cell being chosen has run before its
    // value changes.
    clickCell(view, index);
    // A check box cell that takes no text: on or off is its check state.
    Qt::ItemFlags flags = index.flags();
    bool on = false;
    // An editable cell, or a value that is no switch word, goes on to the editor below.
    if ((flags & Qt::ItemIsUserCheckable) && !(flags & Qt::ItemIsEditable) && readSwitch(value, on)) {
        if (!(flags & Qt::ItemIsEnabled)) {
            *error = QStringLiteral("the cell %1,%2 of %3 is disabled").arg(index.row()).arg(index.column()).arg(view.objectName());
            return false;
        }
        return view.model()->setData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    QAbstractItemDelegate* delegate = view.itemDelegate(index);
    // The editor is made by the delegate directly, not opened by the view, so this function owns
    // it and has to delete it on both the failing and the successful way out.
    QWidget* editor = delegate ? delegate->createEditor(view.viewport(), QStyleOptionViewItem(), index) : nullptr;
    if (!editor) {
        *error = QStringLiteral("the cell %1,%2 of %3 cannot be edited").arg(index.row()).arg(index.column()).arg(view.objectName());
        return false;
    }
    // The editor starts from the cell's present data, as it would when a user opens it.
    delegate->setEditorData(editor, index);
    if (QLineEdit* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value);
    } else if (QComboBox* box = qobject_cast<QComboBox*>(editor)) {
        int found = box->findText(value);
        if (found >= 0)
            box->setCurrentIndex(found);
        else
            box->setEditText(value);
    } else {
        // Other editors are written through the property they declare as their user property, for
        // a spin box its value. The write fails when the text cannot be converted to that
        // property's type.
        QMetaProperty user = editor->metaObject()->userProperty();
        if (!user.isValid() || !user.write(editor, value)) {
            delete editor;
            *error = QStringLiteral("the cell %1,%2 of %3 does not take \"%4\"").arg(index.row()).arg(index.column()).arg(view.objectName(), value);
            return false;
        }
    }
    // The delegate stores the value, so its own conversion applies just as after a manual edit.
    delegate->setModelData(editor, view.model(), index);
    delete editor;
    return true;
}

// The action comes from the pattern in fill(), which lets only "select" and "double" through, so
// whatever is not "double" is a selection. The value is one cell for "double" and a list such as
// "0,1;2,1" for "select".
bool fillTable(QAbstractItemView& view, QString const& action, QString const& value, QString* error)
{
    QModelIndex index;
    if (action == QLatin1String("double")) {
        if (!cellIndex(view, value, index, error))
            return false;
        clickCell(view, index);
        Q_EMIT view.doubleClicked(index);
        return true;
    }
    // select: every cell named, the first current.
    QList<QModelIndex> cells;
    // All cells are checked before the selection is touched, so one bad cell leaves the old
    // selection standing. An empty value names no cell and just clears it.
    for (QString const& cell : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!cellIndex(view, cell, index, error))
            return false;
        cells << index;
    }
    QItemSelectionModel* selection = view.selectionModel();
    if (!selection) {
        *error = QStringLiteral("%1 cannot select").arg(view.objectName());
        return false;
    }
    selection->clearSelection();
    for (int i = 0; i < cells.size(); ++i) {
        // NoUpdate moves the current cell without selecting it; the select() below does that for
        // the first cell as for the others.
        if (i == 0)
            selection->setCurrentIndex(cells[i], QItemSelectionModel::NoUpdate);
        selection->select(cells[i], QItemSelectionModel::Select);
    }
    return true;
}

// Sets a single widget according to its kind and, where Qt signals only a user's action, sends
// that signal too. Tables do not come here; fill() handles them by cell.
bool fillWidget(QWidget& widget, QString const& value, QString* error)
{
    QString const name = widget.objectName();
    if (QLineEdit* edit = qobject_cast<QLineEdit*>(&widget)) {
        // As if typed: the edit's textEdited reaches the slots that choose a mode.
        edit->setFocus();
        edit->setText(value);
        Q_EMIT edit->textEdited(value);
        // Otherwise emitted only on Return or when the edit loses focus, so slots that take over
        // the finished text would not run.
        Q_EMIT edit->editingFinished();
        return true;
    }
    if (QPlainTextEdit* plain = qobject_cast<QPlainTextEdit*>(&widget)) {
        plain->setPlainText(value);
        return true;
    }
    if (QTextEdit* rich = qobject_cast<QTextEdit*>(&widget)) {
        rich->setPlainText(value);
        return true;
    }
    if (QAbstractButton* button = qobject_cast<QAbstractButton*>(&widget)) {
        bool wanted = false;
        if (!readSwitch(value, wanted)) {
            *error = QStringLiteral("%1 takes on or off, not %2").arg(name, quoted(value));
            return false;
        }
        // Uses click() rather than setting the state, so slots on clicked run. A checkable button
        // is clicked only if its state differs; a plain one is pressed by "on" and left alone by
        // "off".
        if (button->isCheckable() ? button->isChecked() != wanted : wanted)
            button->click();
        return true;
    }
    if (QComboBox* box = qobject_cast<QComboBox*>(&widget)) {
        int index = box->findText(value);
        bool isNumber = false;
        int number = value.toInt(&isNumber);
        // A text match goes before a position. With the items 10, 20 and 1, the value "1" picks
        // the third by its text, while "0" matches no text and picks the first by position.
        if (index < 0 && isNumber && number >= 0 && number < box->count())
            index = number;
        if (index >= 0) {
            box->setCurrentIndex(index);
            // Changing the index in code does not emit activated, which Qt keeps for a user's
            // choice.
            Q_EMIT box->activated(index);
            return true;
        }
        if (box->isEditable()) {
            box->setEditText(value);
            return true;
        }
        *error = QStringLiteral("no choice %1 in %2 %3").arg(quoted(value), name, choices(*box));
        return false;
    }
    // Stays false unless one of the spin boxes reads the text, and so decides the result. A
    // whole-number box refuses "2.5". A number beyond the box's range is brought to the nearest
    // limit by setValue() and still counts as filled.
    bool isNumber = false;
    if (QSpinBox* spin = qobject_cast<QSpinBox*>(&widget)) {
        int number = value.toInt(&isNumber);
        if (isNumber)
            spin->setValue(number);
    } else if (QDoubleSpinBox* spin = qobject_cast<QDoubleSpinBox*>(&widget)) {
        double number = value.toDouble(&isNumber);
        if (isNumber)
            spin->setValue(number);
    }
    if (!isNumber)
        *error = QStringLiteral("%1 takes a number, not %2").arg(name, quoted(value));
    return isNumber;
}

// False when the dialog's button box holds an OK button that is disabled.
bool okEnabled(QDialog const& dialog)
{
    for (QDialogButtonBox const* box : dialog.findChildren<QDialogButtonBox*>()) {
        QPushButton const* ok = box->button(QDialogButtonBox::Ok);
        // Boxes without an OK button do not count against the dialog.
        if (ok && !ok->isEnabled())
            return false;
    }
    return true;
}

} // namespace

DialogScript* DialogScript::instance()
{
    static DialogScript script;
    return &script;
}

// Splits at white space outside quotes, and quotes may begin inside a word: name="a b" is the
// single word name=a b. A backslash is special only inside quotes and before a quote; elsewhere it
// is kept. An unclosed quote returns false, with the words read so far still in the list.
bool DialogScript::splitWords(QString const& line, QStringList& words)
{
    words.clear();
    QString word;
    bool inWord = false;
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        QChar const c = line[i];
        if (inQuotes && c == QLatin1Char('\\') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            word += QLatin1Char('"');
            ++i;
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            // A quote begins a word even if nothing follows inside it, so "" gives an empty word.
            inWord = true;
        } else if (!inQuotes && c.isSpace()) {
            // Several spaces in a row produce no empty words.
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return !inQuotes;
}

bool DialogScript::parseFields(QStringList const& words, QList<Field>& fields, QString* error)
{
    fields.clear();
    for (QString const& word : words) {
        // Only the first equals sign divides: a=b=c is the field a with the value b=c. A missing
        // sign (-1) and an empty name (0) are both refused, while an empty value is allowed.
        int equals = word.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            *error = QStringLiteral("cannot read the field \"%1\" (NAME=VALUE)").arg(word);
            return false;
        }
        fields.append(Field{word.left(equals), word.mid(equals + 1)});
    }
    return true;
}

// "reject" must stand alone, and "accept" may be followed by fields; both are case-sensitive. The
// caller learns only that parsing failed, not why, and the answer may then be partly filled.
bool DialogScript::parse(QStringList const& words, Answer& answer)
{
    if (words.isEmpty())
        return false;
    answer.fields.clear();
    if (words[0] == QLatin1String("reject") && words.size() == 1) {
        answer.accept = false;
        return true;
    }
    if (words[0] != QLatin1String("accept"))
        return false;
    answer.accept = true;
    QString error;
    return parseFields(words.mid(1), answer.fields, &error);
}

// Sets the fields in the order given, and each one's slots run before the next is looked at, so an
// earlier field can enable or prepare a later one. It stops at the first failure and does not undo
// the fields already set.
bool DialogScript::fill(QWidget& form, QList<Field> const& fields, QString* error)
{
    // A field name may address a table cell or a table action: grid[1,2] splits into grid and 1,2,
    // and grid.select into grid and select. A name that fits neither pattern is taken whole.
    static const QRegularExpression cellForm(QStringLiteral("^(.+)\\[(\\d+\\s*,\\s*\\d+)\\]$"));
    static const QRegularExpression tableForm(QStringLiteral("^(.+)\\.(select|double)$"));
    for (Field const& field : fields) {
        QRegularExpressionMatch cell = cellForm.match(field.name);
        QRegularExpressionMatch table = tableForm.match(field.name);
        QString const name = cell.hasMatch() ? cell.captured(1) : table.hasMatch() ? table.captured(1) : field.name;
        QWidget* widget = form.findChild<QWidget*>(name);
        // Labels, containers and Qt's inner widgets may carry a name too, but cannot be filled, so
        // they are reported like a missing field.
        if (!widget || !isNamed(widget) || !isFillable(widget)) {
            *error = noSuchField(form, name);
            return false;
        }
        QAbstractItemView* view = qobject_cast<QAbstractItemView*>(widget);
        bool filled = false;
        if (cell.hasMatch() || table.hasMatch()) {
            if (!view) {
                *error = QStringLiteral("%1 is no table; fields: %2").arg(name, describeFields(form));
                return false;
            }
            QModelIndex index;
            // The cell is edited only once it has been found; otherwise the message from
            // cellIndex() stands.
            filled = cell.hasMatch()
                ? cellIndex(*view, cell.captured(2), index, error) && commitCell(*view, index, field.value, error)
                : fillTable(*view, table.captured(2), field.value, error);
        } else if (view) {
            *error = QStringLiteral("%1 is a table: name a cell as %1[ROW,COLUMN]").arg(name);
        } else {
            filled = fillWidget(*widget, field.value, error);
        }
        if (!filled)
            return false;
    }
    return true;
}

// Lists the fields by the same two tests that fill() applies, so a message offers only names that
// fill() would accept.
QString DialogScript::describeFields(QWidget const& form)
{
    QStringList described;
    for (QWidget const* widget : form.findChildren<QWidget*>())
        if (isNamed(widget) && isFillable(widget))
            described << describe(*widget);
    return described.isEmpty() ? QStringLiteral("none") : described.join(QStringLiteral(", "));
}

void DialogScript::install()
{
    // The hook keeps a pointer to this object, which therefore has to live as long as the hook is
    // set.
    QorDialog::setExecHook([this](QDialog& dialog) { return answer(dialog); });
}

// Drops the queue and the records of past dialogs. The classes in m_acceptedAsShown and the
// installed hook stay.
void DialogScript::clear()
{
    m_answers.clear();
    m_titles.clear();
    m_failures.clear();
    m_refusals.clear();
}

int DialogScript::answer(QDialog& dialog)
{
    // Read before any field is set, so the messages name the dialog as it was opened.
    QString const title = dialog.windowTitle();
    m_titles << title;
    // Applies only when the queue is empty, so a queued answer goes first. The class name must
    // match exactly; a base class in the list does not cover its subclasses.
    if (m_answers.empty() && m_acceptedAsShown.contains(QLatin1String(dialog.metaObject()->className())))
        m_answers.push_back(Answer{true, QList<Field>()});
    if (m_answers.empty()) {
        m_failures << QStringLiteral("dialog \"%1\" opened with no answer queued; fields: %2").arg(title, describeFields(dialog));
        // The calling code gets the result of a cancelled dialog and can carry on.
        dialog.reject();
        return dialog.result();
    }
    // Taken off the queue before filling: a slot run by a field may open another dialog, which
    // comes back here and must find the next answer, not this one.
    Answer next = m_answers.front();
    m_answers.pop_front();
    QString error;
    // Some fields may already be set by now, so the dialog is rejected rather than accepted half
    // filled.
    if (!fill(dialog, next.fields, &error)) {
        m_failures << QStringLiteral("dialog \"%1\": %2").arg(title, error);
        dialog.reject();
        return dialog.result();
    }
    // Tested after filling, since the values may be what enables OK. Calling accept() directly
    // would pass over a disabled button that stops a user.
    if (next.accept && !okEnabled(dialog)) {
        m_failures << QStringLiteral("dialog \"%1\": OK is disabled; fields: %2").arg(title, describeFields(dialog));
        dialog.reject();
    } else if (next.accept) {
        dialog.accept();
        // Validation kept it open: the script's values were refused.
        if (dialog.result() != QDialog::Accepted) {
            m_refusals << QStringLiteral("dialog \"%1\" refused the answer; fields: %2").arg(title, describeFields(dialog));
            dialog.reject();
        }
    } else {
        dialog.reject();
    }
    return dialog.result();
}

} // namespace QorSystem
