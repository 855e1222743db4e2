// The host's conversion verb: hands a foreign pattern file to the conversion library.
#include "HostSession.h"

#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>

#include <QStringList>
#include <QTextStream>

#include <iostream>


namespace QorSystem {

namespace {

// What the user was told during the call: the last error box, else the last hint line.
class ConversionReport
{
public:
    ConversionReport() : m_messages(QorApplication::instance()->messages().size())
    {
        for (int level = 0; level < kLevels; ++level)
            m_hints[level] = Sinks::hintLines(level).size();
    }

    QString reason() const
    {
        std::vector<QorApplication::Message> const& messages = QorApplication::instance()->messages();
        for (std::size_t i = messages.size(); i > m_messages; --i)
            if (messages[i - 1].kind == QorApplication::Message::Error)
                return messages[i - 1].text;
        QString hint;
        for (int level = 0; level < kLevels; ++level) {
            std::vector<std::wstring> lines = Sinks::hintLines(level);
            if (lines.size() > m_hints[level])
                hint = QString::fromStdWString(lines.back());
        }
        return hint.isEmpty() ? QStringLiteral("nothing was converted") : hint;
    }

    // The hint lines a conversion that went on wrote: what it could not read.
    QStringList warnings() const
    {
        QStringList lines;
        for (int level = 0; level < kWarningLevels; ++level) {
            std::vector<std::wstring> const now = Sinks::hintLines(level);
            for (std::size_t i = m_hints[level]; i < now.size(); ++i)
                lines << QString::fromStdWString(now[i]);
        }
        return lines;
    }

private:
    static const int kLevels = 4;
    static const int kWarningLevels = 2;
    std::size_t m_messages;
    std::size_t m_hints[kLevels];
};

// The failure line replaces the echo of the error box.
class QuietMessages
{
public:
    QuietMessages() : m_echo(QorApplication::instance()->echoesMessages())
    {
        QorApplication::instance()->setEchoMessages(false);
    }
    ~QuietMessages() { QorApplication::instance()->setEchoMessages(m_echo); }

private:
    bool m_echo;
};

} // namespace

bool HostSession::convertFile(QString const& fileName)
{
    QString const failed = QStringLiteral("convert %1 failed: %2");
    if (m_converters.empty())
        return fail(failed.arg(fileName, QStringLiteral("no conversion library is loaded")));
    ConversionReport report;
    QuietMessages quiet;
    if (!m_converters.front()(fileName, *m_document))
        return fail(failed.arg(fileName, report.reason()));
    // A conversion that went on past what it could not read says so.
    m_out.flush();
    for (QString const& warning : report.warnings())
        std::cerr << "qorhost: convert " << fileName.toStdString() << ": warning: " << warning.toStdString()
                  << std::endl;
    return true;
}

} // namespace QorSystem
