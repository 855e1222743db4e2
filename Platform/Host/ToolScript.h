#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class AbstractTool;
class DocumentView;

// Replays an event script on a view with a tool, one event a line, positions in scene
// centimetres:
//   press X Y [left|right|middle] [shift] [ctrl] [alt]    (also move, release, double)
//   wheel DELTA X Y [shift] [ctrl] [alt]
//   key NAME down|up                                       (Alt, Shift, Control, Return, A, ...)
//   dialog accept FIELD=VALUE ... | dialog reject          (answers the next modal dialog)
//   undo | redo
// Blank lines and lines starting with # are skipped. Modifier keys held down with "key" are
// added to the mouse events that follow.
class ToolScript
{
public:
    // Reads a script; false with a message naming the line on error.
    bool load(QString const& fileName, QString* error);
    bool parse(QString const& text, QString* error);
    // Runs the script on the view, whose current tool becomes the given one.
    bool run(DocumentView& view, boost::shared_ptr<AbstractTool> const& tool, QString* error);
    // Every scene point the script names, for fitting the view around them.
    QList<QPointF> points() const;

private:
    struct Line
    {
        int number;
        QStringList words;
    };
    QList<Line> m_lines;
};

} // namespace QorSystem
