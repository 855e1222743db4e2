#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>

class QDialog;

namespace QorSystem {

// Answers modal dialogs from a script instead of a person: each answer fills fields by
// object name (line edits as if typed, check boxes and radio buttons, combo boxes, spin
// boxes) and then accepts or rejects, so the dialog's own validation runs. A dialog with no
// answer queued is rejected. Installed as the exec hook of QorDialog.
class DialogScript
{
public:
    struct Answer
    {
        bool accept;
        QMap<QString, QString> fields;
    };

    static DialogScript* instance();

    // Parses "accept FIELD=VALUE ..." or "reject"; false for anything else.
    static bool parse(QStringList const& words, Answer& answer);

    void install();
    void enqueue(Answer const& answer) { m_answers.push_back(answer); }
    void clear();
    size_t pending() const { return m_answers.size(); }
    // Titles of the dialogs answered so far, and fields that no widget of the dialog had.
    QStringList const& answeredTitles() const { return m_titles; }
    QStringList const& unknownFields() const { return m_unknownFields; }

    // Fills and closes one dialog; answers its result code.
    int answer(QDialog& dialog);

private:
    DialogScript() {}
    void fill(QDialog& dialog, QMap<QString, QString> const& fields);

    std::deque<Answer> m_answers;
    QStringList m_titles;
    QStringList m_unknownFields;
};

} // namespace QorSystem
