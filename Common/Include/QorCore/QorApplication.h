#pragma once

#include <QorCore/QorClipboard.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class QTextCodec;
class QWidget;

namespace QorSystem {

class MainWindow;
class Document;

// A compatibility session held while foreign files are converted; counted.
class RelayBaton
{
public:
    RelayBaton();
    ~RelayBaton();
    RelayBaton(RelayBaton const&) = delete;
    RelayBaton& operator=(RelayBaton const&) = delete;
};

// The application singleton: main window, message boxes, file dialogs, settings of the run.
class QorApplication : public QObject
{
    Q_OBJECT
public:
    struct Message
    {
        enum Kind { Error, Warning } kind;
        QString text;
        QString detail;
        QWidget* parent;
    };

    // Answers a save-file request: (filters, caption, proposed name, selected filter) -> name.
    typedef boost::function<QString(QString const&, QString const&, QString const&, int*)> SaveFileScript;
    typedef boost::function<QString(QString const&, QString const&)> DirectoryScript;

    static QorApplication* instance();

    virtual MainWindow* mainWindow() const;
    void setMainWindow(MainWindow* window);

    void displayError(QString const& text, QString const& detail = QString(), QWidget* parent = nullptr);
    void displayWarning(QString const& text, QString const& detail = QString(), QWidget* parent = nullptr);
    std::vector<Message> const& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    // When set, messages are also printed on standard error (the command-line host).
    void setEchoMessages(bool echo) { m_echoMessages = echo; }
    bool echoesMessages() const { return m_echoMessages; }

    // Scripted file dialogs; an empty answer means the user cancelled.
    QString getSaveFileName(QString const& filters, QString const& caption, QString const& proposed,
                            int* selectedFilter = nullptr, QWidget* parent = nullptr);
    QString getExistingDirectory(QString const& caption, QString const& start, QWidget* parent = nullptr);
    void setSaveFileScript(SaveFileScript const& script) { m_saveScript = script; }
    void setDirectoryScript(DirectoryScript const& script) { m_directoryScript = script; }
    SaveFileScript const& saveFileScript() const { return m_saveScript; }
    DirectoryScript const& directoryScript() const { return m_directoryScript; }

    QorClipboard* clipboard() { return &m_clipboard; }

    QTextCodec* codecForCompat() const;
    void setCodecForCompat(QTextCodec* codec) { m_codec = codec; }
    RelayBaton beginCompatSession();
    int compatSessions() const { return m_compatSessions; }
    QString version() const { return QStringLiteral("1.0"); }
    QString pluginsDir() const { return m_pluginsDir; }
    void setPluginsDir(QString const& dir) { m_pluginsDir = dir; }

    // False when no person is there to answer (the command-line host): plug-ins then take
    // saved or default options instead of opening a dialog (ours).
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive) { m_interactive = interactive; }

    boost::shared_ptr<Document> currentDocument() const { return m_currentDocument; }
    void setCurrentDocument(boost::shared_ptr<Document> const& doc) { m_currentDocument = doc; }

private:
    friend class RelayBaton;
    QorApplication();
    void record(Message::Kind kind, QString const& text, QString const& detail, QWidget* parent);

    MainWindow* m_mainWindow;
    std::vector<Message> m_messages;
    bool m_echoMessages;
    SaveFileScript m_saveScript;
    DirectoryScript m_directoryScript;
    QTextCodec* m_codec;
    int m_compatSessions;
    QString m_pluginsDir;
    boost::shared_ptr<Document> m_currentDocument;
    QorClipboard m_clipboard;
    bool m_interactive;
};

} // namespace QorSystem
