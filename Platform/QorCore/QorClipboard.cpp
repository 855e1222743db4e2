/*
 * Reads and writes text through the system clipboard while a GUI application object exists, and
 * through m_text otherwise. Writing fills both stores, and the matrix view is built from whichever
 * store text() picks.
 */
#include <QorCore/QorClipboard.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace QorSystem {

QString QorClipboard::text() const
{
    // The cast gives null for a console application as well as for no application at all, and Qt's
    // clipboard needs the GUI kind.
    QClipboard const* system = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    return system ? system->text() : m_text;
}

void QorClipboard::setText(QString const& text)
{
    m_text = text;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

QListEx<QListEx<QString>> QorClipboard::getStringMatrix() const
{
    // "\r\n" stands first so that a Windows line end counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QListEx<QListEx<QString>> matrix;
    QStringList lines = text().split(lineBreak);
    // Text that ends in a line break would otherwise add an empty row: "a\tb\n" gives one row of
    // two cells, and empty text gives no rows.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString const& line : lines) {
        QListEx<QString> row;
        for (QString const& cell : line.split(QLatin1Char('\t')))
            row.append(cell);
        matrix.append(row);
    }
    return matrix;
}

} // namespace QorSystem
