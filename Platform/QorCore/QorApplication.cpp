/*
 * Provides the process-wide object that takes messages, file questions and the codec choice.
 * Errors and warnings both pass through record(), which stores them and echoes them to standard
 * error on request. File and folder questions are answered by script callbacks, with no dialog
 * shown here.
 */
#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>

#include <QTextCodec>

#include <iostream>

namespace QorSystem {

namespace {
int g_openCompatSessions = 0;
}

RelayBaton::RelayBaton()
{
    ++g_openCompatSessions;
}

RelayBaton::~RelayBaton()
{
    --g_openCompatSessions;
}

QorApplication::QorApplication()
    : m_mainWindow(nullptr), m_echoMessages(false), m_codec(nullptr), m_compatSessions(0), m_interactive(true)
{
}

QorApplication* QorApplication::instance()
{
    // Allocated on the first call and not destroyed at exit, so static destructors can still reach
    // it.
    static QorApplication* application = new QorApplication;
    return application;
}

MainWindow* QorApplication::mainWindow() const
{
    return m_mainWindow;
}

void QorApplication::setMainWindow(MainWindow* window)
{
    // Null is accepted: GetInfoBox() then answers with its detached box.
    m_mainWindow = window;
}

void QorApplication::record(Message::Kind kind, QString const& text, QString const& detail, QWidget* parent)
{
    m_messages.push_back(Message{kind, text, detail, parent});
    if (m_echoMessages) {
        std::cerr << (kind == Message::Error ? "error: " : "warning: ") << text.toStdString();
        if (!detail.isEmpty())
            std::cerr << " (" << detail.toStdString() << ")";
        std::cerr << std::endl;
    }
}

void QorApplication::displayError(QString const& text, QString const& detail, QWidget* parent)
{
    record(Message::Error, text, detail, parent);
}

void QorApplication::displayWarning(QString const& text, QString const& detail, QWidget* parent)
{
    record(Message::Warning, text, detail, parent);
}

QString QorApplication::getSaveFileName(QString const& filters, QString const& caption, QString const& proposed,
                                        int* selectedFilter, QWidget*)
{
    // Without a script the answer is an empty name, as from a cancelled dialog, and selectedFilter
    // is left untouched.
    if (!m_saveScript)
        return QString();
    return m_saveScript(filters, caption, proposed, selectedFilter);
}

QString QorApplication::getExistingDirectory(QString const& caption, QString const& start, QWidget*)
{
    if (!m_directoryScript)
        return QString();
    return m_directoryScript(caption, start);
}

QTextCodec* QorApplication::codecForCompat() const
{
    return m_codec ? m_codec : QTextCodec::codecForLocale();
}

RelayBaton QorApplication::beginCompatSession()
{
    // Counts sessions begun and isn't lowered when one ends; the returned baton lowers the
    // separate open count in its destructor.
    ++m_compatSessions;
    return RelayBaton();
}

} // namespace QorSystem
