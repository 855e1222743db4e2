#pragma once

#include <QorCore/QListEx.h>

#include <QString>

namespace QorSystem {

// The application's clipboard text: the system clipboard where there is one, else a text
// kept by the application (the command-line host).
class QorClipboard
{
public:
    QString text() const;
    void setText(QString const& text);
    // The text as lines ("\r\n", "\n" or "\r") of TAB-separated strings; a last empty line
    // is dropped, so "50\r\n52\r\n" gives two lines of one string each. Empty for no text.
    QListEx<QListEx<QString>> getStringMatrix() const;

private:
    QString m_text;
};

} // namespace QorSystem
