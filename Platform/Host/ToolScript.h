#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

class QTextStream;

namespace QorSystem {

class AbstractTool;
class DocumentView;

// Replays an event script on a view with a tool, one event a line, positions in scene
// centimetres (see lineForms()). Blank lines and lines starting with # are skipped; a
// double-quoted value may hold blanks. Modifier keys held down with "key" are added to the
// mouse events that follow. The view's scale and centre stay where the script puts them
// (40 pixels per centimetre about the origin until a "view" line says otherwise), so what a
// script draws does not depend on how far its points spread.
class ToolScript
{
public:
    static constexpr double kDefaultScale = 40.0;

    // The forms of the script's lines, for the usage text.
    static QStringList lineForms();

    // Reads a script; false with a message naming the line on error.
    bool load(QString const& fileName, QString* error);
    bool parse(QString const& text, QString* error);
    // Runs the script on the view, whose current tool becomes the given one; "windows" lines
    // print on `out`.
    bool run(DocumentView& view, boost::shared_ptr<AbstractTool> const& tool, QTextStream& out, QString* error);
    // The dialog answers of the last run that their dialogs refused, each naming its line.
    QStringList const& refusals() const { return m_notes; }
    // Whether the last run pressed, clicked or typed and no command came of it (undo and
    // redo lines aside).
    bool madeNoCommand() const { return m_noCommand; }

private:
    struct Line
    {
        int number;
        QStringList words;
    };
    QList<Line> m_lines;
    QStringList m_notes;
    bool m_noCommand = false;
};

} // namespace QorSystem
