#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

class QDialog;
class QWidget;

namespace QorSystem {

// Answers modal dialogs from a script instead of a person: each answer fills fields by
// object name, in the order written, and then accepts or rejects, so the dialog's own
// validation runs. Installed as the exec hook of QorDialog. The same filling serves the
// options panels of the importers and exporters.
//
// Field forms:
//   NAME=VALUE             a line edit or plain-text edit as if typed, a check box or radio
//                          button (on/off), a combo box (an item's text, or its index), a
//                          spin box; a push button with "on" is clicked
//   TABLE[ROW,COLUMN]=VALUE a table cell, counted from 0: selected as a click would, then
//                          the value committed through the column's delegate
//   TABLE.select=R,C;R,C   selects cells; TABLE.double=R,C double-clicks one
// A dialog that opens with no answer queued, or an answer the dialog cannot take, rejects the
// dialog and records one line naming the dialog and listing its fields with their values;
// a dialog of a class named to be accepted as shown is then accepted as it stands instead. An
// accept is refused, as a person's press would be, while the dialog's OK button is disabled.
class DialogScript
{
public:
    struct Field
    {
        QString name;
        QString value;
    };
    struct Answer
    {
        bool accept;
        QList<Field> fields;
    };

    static DialogScript* instance();

    // Splits a script line into words at blanks; a double-quoted run (\" for a quote inside)
    // is part of one word, without its quotes. False for an unclosed quote.
    static bool splitWords(QString const& line, QStringList& words);
    // Parses "accept FIELD=VALUE ..." or "reject"; false for anything else.
    static bool parse(QStringList const& words, Answer& answer);
    static bool parseFields(QStringList const& words, QList<Field>& fields, QString* error);
    // Fills the named widgets below `form`; false with a line naming the form and listing its
    // fields at the first field it cannot take.
    static bool fill(QWidget& form, QList<Field> const& fields, QString* error);
    // The fillable fields below `form` with their current values, in creation order.
    static QString describeFields(QWidget const& form);

    void install();
    void enqueue(Answer const& answer) { m_answers.push_back(answer); }
    void clear();
    size_t pending() const { return m_answers.size(); }
    // The dialog classes (meta-object class names) accepted as they stand when no answer is
    // queued; none by default.
    void setAcceptedAsShown(QStringList const& classNames) { m_acceptedAsShown = classNames; }
    // Titles of the dialogs answered so far, and why an answer failed.
    QStringList const& answeredTitles() const { return m_titles; }
    QStringList const& failures() const { return m_failures; }
    // The accepts the dialogs' own validation refused (the dialog was then rejected), oldest
    // first; taking them empties the list.
    QStringList takeRefusals() { QStringList taken; taken.swap(m_refusals); return taken; }

    // Fills and closes one dialog; answers its result code.
    int answer(QDialog& dialog);

private:
    DialogScript() {}

    std::deque<Answer> m_answers;
    QStringList m_titles;
    QStringList m_failures;
    QStringList m_refusals;
    QStringList m_acceptedAsShown;
};

} // namespace QorSystem
