/*
 * Turns a text script into checked lines and plays them on a document view, so that a tool can be
 * driven without a person. Loading hands the file's text to the parser, which checks each line
 * completely before keeping its words; playing relies on that check and reads the words again
 * without testing them. Mouse, wheel and key lines go through a view driver, while other lines
 * answer dialogs, move the view, let time pass, print open windows or step the undo stack. A run
 * must therefore follow a successful parse. It leaves behind notes on refusals and a flag for
 * gestures that changed nothing on the undo stack.
 */
#include "ToolScript.h"

#include <QorCore/AbstractTool.h>
#include <QorCore/DialogScript.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>

#include <QorCore/Length.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorLocale.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QTableWidget>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
bool isMouseVerb(QString const& verb)
{
    return verb == QLatin1String("press") || verb == QLatin1String("move") || verb == QLatin1String("release")
        || verb == QLatin1String("double");
}

// Looks the name up in the table first, whatever its case, then lets QKeySequence read it, which
// covers letters such as "A". The result 0 means no key, and isValidLine refuses the line on it.
int keyCode(QString const& name)
{
    static const QMap<QString, int> named = {
        {QStringLiteral("alt"), Qt::Key_Alt},          {QStringLiteral("shift"), Qt::Key_Shift},
        {QStringLiteral("control"), Qt::Key_Control},  {QStringLiteral("ctrl"), Qt::Key_Control},
        {QStringLiteral("return"), Qt::Key_Return},    {QStringLiteral("enter"), Qt::Key_Enter},
        {QStringLiteral("escape"), Qt::Key_Escape},    {QStringLiteral("space"), Qt::Key_Space},
        {QStringLiteral("delete"), Qt::Key_Delete},    {QStringLiteral("backspace"), Qt::Key_Backspace},
        {QStringLiteral("meta"), Qt::Key_Meta},
    };
    QString lower = name.toLower();
    if (named.contains(lower))
        return named.value(lower);
    QKeySequence sequence = QKeySequence::fromString(name);
    return sequence.isEmpty() ? 0 : sequence[0];
}

// Gives NoModifier for an ordinary key, so run can add or remove the result from its held
// modifiers without asking first whether the key is a modifier.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// Reads "[left|right|middle] [shift] [ctrl] [alt]" from the words after the coordinates.
bool readOptions(QStringList const& words, int from, Qt::MouseButton& button, Qt::KeyboardModifiers& modifiers)
{
    // Modifiers are added to those the caller passed in, whereas a later button word replaces an
    // earlier one. With "press 1 2 right shift" and `from` 3, the loop reads "right" and "shift".
    for (int i = from; i < words.size(); ++i) {
        QString word = words[i].toLower();
        if (word == QLatin1String("left"))
            button = Qt::LeftButton;
        else if (word == QLatin1String("right"))
            button = Qt::RightButton;
        else if (word == QLatin1String("middle"))
            button = Qt::MiddleButton;
        else if (word == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else if (word == QLatin1String("ctrl") || word == QLatin1String("control"))
            modifiers |= Qt::ControlModifier;
        else if (word == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
        else
            return false;
    }
    // Having no words left is valid too: the caller's button and modifiers then stand as they
    // were.
    return true;
}

bool readNumber(QString const& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}
} // namespace

// `error` must not be null, since it is written on failure without a test.
bool ToolScript::load(QString const& fileName, QString* error)
{
    QFile file(fileName);
    // Text mode turns Windows line ends into '\n', the character parse splits at.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

// Help text for people; parse does not consult it. A new kind of line needs an entry here, a check
// in isValidLine and a branch in run.
QStringList ToolScript::lineForms()
{
    return {
        QStringLiteral("press X Y [left|right|middle] [shift] [ctrl] [alt]   (also move, release, double)"),
        QStringLiteral("wheel DELTA X Y [shift] [ctrl] [alt]"),
        QStringLiteral("key NAME down|up                      (Alt, Shift, Control, Return, Escape, A, ...)"),
        QStringLiteral("dialog accept FIELD=VALUE ... | dialog reject   (answers the next modal dialog)"),
        QStringLiteral("view scale PX_PER_CM | view centre X Y (default 40 pixels per cm about 0 0)"),
        QStringLiteral("grid STEP | grid off                  (grid size in the user's unit, and grid snapping)"),
        QStringLiteral("wait SECONDS                          (time passes for the tools' time rules)"),
        QStringLiteral("windows                               (prints the windows the tool opened, with their fields)"),
        QStringLiteral("clipboard TEXT                        (the clipboard's text; \\t and \\n stand for TAB and line end)"),
        QStringLiteral("undo | redo"),
    };
}

namespace {
// Accepts exactly two shapes, so run needs to test only for "scale" and may take anything else as
// a centre with two coordinates. The scale must be above zero.
bool isViewLine(QStringList const& words)
{
    double value = 0.0;
    double other = 0.0;
    if (words.size() == 3 && words[1] == QLatin1String("scale"))
        return readNumber(words[2], value) && value > 0.0;
    return words.size() == 4 && (words[1] == QLatin1String("centre") || words[1] == QLatin1String("center"))
        && readNumber(words[2], value) && readNumber(words[3], other);
}

bool isGridLine(QStringList const& words)
{
    double step = 0.0;
    return words.size() == 2 && (words[1] == QLatin1String("off") || (readNumber(words[1], step) && step > 0.0));
}

// The upper limit of an hour also keeps waitFor's milliseconds within an int: 3600 s becomes
// 3,600,000.
bool isWaitLine(QStringList const& words)
{
    double seconds = 0.0;
    return words.size() == 2 && readNumber(words[1], seconds) && seconds >= 0.0 && seconds <= 3600.0;
}

// Needs at least one word. The numbers, button and answer read here are thrown away; only whether
// they can be read matters, as run reads them again. The verb may be in any case, but words such
// as "scale", "off" and "down" must be in lower case.
bool isValidLine(QStringList const& words)
{
    QString verb = words[0].toLower();
    double x = 0.0;
    double y = 0.0;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    DialogScript::Answer answer;
    if (isMouseVerb(verb))
        return words.size() >= 3 && readNumber(words[1], x) && readNumber(words[2], y)
            && readOptions(words, 3, button, modifiers);
    // The delta and the X coordinate share `x` because neither value is kept.
    if (verb == QLatin1String("wheel"))
        return words.size() >= 4 && readNumber(words[1], x) && readNumber(words[2], x) && readNumber(words[3], y)
            && readOptions(words, 4, button, modifiers);
    if (verb == QLatin1String("key"))
        return words.size() == 3 && keyCode(words[1]) != 0
            && (words[2] == QLatin1String("down") || words[2] == QLatin1String("up"));
    if (verb == QLatin1String("dialog"))
        return DialogScript::parse(words.mid(1), answer);
    if (verb == QLatin1String("view"))
        return isViewLine(words);
    if (verb == QLatin1String("grid"))
        return isGridLine(words);
    if (verb == QLatin1String("wait"))
        return isWaitLine(words);
    if (verb == QLatin1String("clipboard"))
        return words.size() == 2;
    // An unknown verb also ends up here and is refused.
    return (verb == QLatin1String("undo") || verb == QLatin1String("redo") || verb == QLatin1String("windows"))
        && words.size() == 1;
}

// Lets the seconds pass: the tools' clock moves on, and timers and animations run that long.
void waitFor(double seconds)
{
    // Animations started since the last line begin now, before the time moves (Qt starts
    // them from the event loop, in two queued steps).
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
    // The clock takes the whole step before the loop starts, so a handler that runs during the
    // loop already sees the later time.
    MonotonicClock::advance(seconds);
    QEventLoop loop;
    // The loop lasts the same span in real time: "wait 0.5" quits it after 500 ms, with events
    // handled meanwhile.
    QTimer::singleShot(int(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

// A cell as shown: a length in the user's unit, other values as text.
QString cellText(QTableWidgetItem const* item)
{
    // QTableWidget returns null for a cell that was never filled; the empty text keeps the later
    // columns in their places.
    if (!item)
        return QString();
    QVariant data = item->data(Qt::DisplayRole);
    if (data.userType() == Length::registerMetaType())
        return QorLocale().formatLength(data.value<Length>().value(), QorLocale::WithSymbol);
    return data.toString();
}

// A window's value labels ("labelDistance 10.00 cm"), then its tables, a row a line with the
// texts of the shown columns separated by tabs.
void printValues(QTextStream& out, QWidget const& window)
{
    for (QLabel const* label : window.findChildren<QLabel*>()) {
        QString name = label->objectName();
        // The length test guards name[5]. "labelDistance" passes because its sixth character is
        // 'D', while "label" and "label_2" are left out.
        if (name.size() > 5 && name.startsWith(QLatin1String("label")) && name[5].isUpper())
            out << "    " << name << ' ' << label->text() << '\n';
    }
    for (QTableWidget const* table : window.findChildren<QTableWidget*>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                if (table->isColumnHidden(column))
                    continue;
                cells << cellText(table->item(row, column));
            }
            out << "    " << cells.join(QLatin1Char('\t')) << '\n';
        }
    }
}

// The windows other than the view that are open now: those a tool opened.
void printWindows(QTextStream& out, DocumentView const& view)
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &view && widget->isVisible() && !qobject_cast<QMainWindow*>(widget))
            windows << widget;
    // Qt promises no order for topLevelWidgets, so sorting by title keeps the output comparable
    // between runs. Windows with equal titles may still come in either order.
    std::sort(windows.begin(), windows.end(), [](QWidget const* a, QWidget const* b) {
        return a->windowTitle() < b->windowTitle();
    });
    out << "Windows: " << windows.size() << '\n';
    for (QWidget const* window : windows) {
        out << "  window \"" << window->windowTitle() << "\" " << window->metaObject()->className() << ": "
            << DialogScript::describeFields(*window) << '\n';
        printValues(out, *window);
    }
}
} // namespace

// Stops at the first line it cannot read and names it in `error`, which must not be null. After a
// failure m_lines holds just the lines before the bad one, so run belongs only after a true
// result.
bool ToolScript::parse(QString const& text, QString* error)
{
    m_lines.clear();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList words;
        // The order of the tests matters: isValidLine reads words[0] and must not see an empty
        // list.
        if (!DialogScript::splitWords(line, words) || words.isEmpty() || !isValidLine(words)) {
            *error = QStringLiteral("script line %1: cannot read \"%2\"").arg(i + 1).arg(line);
            return false;
        }
        m_lines.append(Line{i + 1, words});
    }
    return true;
}

// Plays the lines in order and stops at the first failure, with the reason in `error`; what
// earlier lines did to the document stays done.
bool ToolScript::run(DocumentView& view, boost::shared_ptr<AbstractTool> const& tool, QTextStream& out, QString* error)
{
    view.setCurrentTool(tool);
    ViewDriver driver(view);
    DialogScript* dialogs = DialogScript::instance();
    // The dialog script is a shared instance, so answers left from earlier use must go before this
    // run queues its own.
    dialogs->clear();
    dialogs->install();
    // Modifiers whose keys are down, carried from line to line until a matching "up".
    Qt::KeyboardModifiers held;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view.document());
    // Null when the view's document is not a DocumentPat; undo and redo lines then fail, and no
    // command can be noticed.
    QUndoStack* stack = document ? document->undoStack() : nullptr;
    m_notes.clear();
    m_noCommand = false;
    bool gesture = false;
    bool commandMade = false;
    for (Line const& line : m_lines) {
        QStringList const& words = line.words;
        QString verb = words[0].toLower();
        int const indexBefore = stack ? stack->index() : 0;
        // Moves, releases and wheel turns alone do not count as a gesture.
        gesture = gesture || verb == QLatin1String("press") || verb == QLatin1String("double") || verb == QLatin1String("key");
        Qt::MouseButton button = Qt::LeftButton;
        // Starts from the held keys, and the line's own words apply to this line only. After "key
        // Shift down", "press 1 2 ctrl" is sent with Shift and Ctrl, and the next line has Shift
        // alone again.
        Qt::KeyboardModifiers modifiers = held;
        if (isMouseVerb(verb)) {
            readOptions(words, 3, button, modifiers);
            GeoPoint2D at(words[1].toDouble(), words[2].toDouble());
            if (verb == QLatin1String("press"))
                driver.press(at, button, modifiers);
            else if (verb == QLatin1String("move"))
                driver.move(at, modifiers);
            else if (verb == QLatin1String("release"))
                driver.release(at, button, modifiers);
            else
                driver.doubleClick(at, button, modifiers);
        } else if (verb == QLatin1String("wheel")) {
            readOptions(words, 4, button, modifiers);
            driver.wheel(words[1].toInt(), GeoPoint2D(words[2].toDouble(), words[3].toDouble()), modifiers);
        } else if (verb == QLatin1String("key")) {
            int key = keyCode(words[1]);
            bool down = words[2] == QLatin1String("down");
            // The driver gets the modifiers as they were before this key: none for the first "key
            // Shift down", Shift for the "key Shift up" after it. `held` changes only afterwards.
            driver.key(key, down, held);
            if (down)
                held |= modifierOfKey(key);
            else
                held &= ~Qt::KeyboardModifiers(modifierOfKey(key));
        } else if (verb == QLatin1String("dialog")) {
            DialogScript::Answer answer;
            DialogScript::parse(words.mid(1), answer);
            // The answer waits in a queue, so a dialog line must come before the line that opens
            // the dialog.
            dialogs->enqueue(answer);
        } else if (verb == QLatin1String("view")) {
            if (words[1] == QLatin1String("scale"))
                view.setScale(words[2].toDouble());
            else
                view.centerOn(words[2].toDouble(), words[3].toDouble());
        } else if (verb == QLatin1String("grid")) {
            // "off" ends snapping but leaves the grid size as it was.
            DocumentView::setSnapToGrid(words[1] != QLatin1String("off"));
            if (words[1] != QLatin1String("off"))
                DocumentView::setGridSize(words[1].toDouble());
        } else if (verb == QLatin1String("wait")) {
            waitFor(words[1].toDouble());
        } else if (verb == QLatin1String("clipboard")) {
            QString text = words[1];
            // The script writes tabs and line ends as two characters, because a real line end
            // would end the script line. The word 1\t2\n3 becomes two rows, the first with two
            // cells.
            text.replace(QLatin1String("\\t"), QLatin1String("\t")).replace(QLatin1String("\\n"), QLatin1String("\n"));
            QorApplication::instance()->clipboard()->setText(text);
        } else if (verb == QLatin1String("windows")) {
            printWindows(out, view);
        } else if (verb == QLatin1String("undo") || verb == QLatin1String("redo")) {
            // QUndoStack quietly does nothing when there is no step to take, so the script checks
            // first and reports it as an error.
            bool possible = stack && (verb == QLatin1String("undo") ? stack->canUndo() : stack->canRedo());
            if (!possible) {
                *error = QStringLiteral("script line %1: nothing to %2").arg(line.number).arg(verb);
                return false;
            }
            if (verb == QLatin1String("undo"))
                stack->undo();
            else
                stack->redo();
        }
        bool const undoOrRedo = verb == QLatin1String("undo") || verb == QLatin1String("redo");
        // A command pushed by a tool moves the index, for example from 0 to 1. Undo and redo move
        // it too without making a command, so they are excluded.
        commandMade = commandMade || (stack && !undoOrRedo && stack->index() != indexBefore);
        // Refusals are only noted, with their line number, and the run goes on; failures below end
        // it.
        for (QString const& refusal : dialogs->takeRefusals())
            m_notes << QStringLiteral("script line %1: %2").arg(line.number).arg(refusal);
        if (!dialogs->failures().isEmpty()) {
            *error = QStringLiteral("script line %1: %2").arg(line.number).arg(dialogs->failures().front());
            dialogs->clear();
            return false;
        }
    }
    // An answer still queued at the end means that a dialog the script counted on did not take it,
    // so the run counts as failed.
    if (dialogs->pending() > 0) {
        *error = QStringLiteral("script: %1 dialog answer(s) left unused").arg(dialogs->pending());
        dialogs->clear();
        return false;
    }
    // Set only when a gesture was tried and no line moved the undo index. A script of view and
    // windows lines leaves it false, and so does a run that ended early.
    m_noCommand = gesture && !commandMade;
    return true;
}

} // namespace QorSystem
