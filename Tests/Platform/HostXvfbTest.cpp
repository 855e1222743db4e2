// The host's window in a real X server: Xvfb, driven by xdotool's real mouse and key events.
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

QString const kShirt = QStringLiteral(QOR_SAMPLES_DIR "/shirt.dxf");
int const kWaitMs = 10000;

// An X server of its own on a display it picks itself (free, whoever else starts one at the
// same time), stopped at the end; no display when Xvfb cannot start here.
class XServer
{
public:
    XServer() : m_display(-1)
    {
        QString const program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        m_process.reset(new QProcess);
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        // The server writes the display it took to standard output once it is ready.
        m_process->start(program, { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                    QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp") });
        if (!m_process->waitForStarted(kWaitMs))
            return;
        QByteArray answer;
        QElapsedTimer waited;
        waited.start();
        while (!answer.contains('\n') && m_process->state() == QProcess::Running && waited.elapsed() < kWaitMs) {
            m_process->waitForReadyRead(100);
            answer += m_process->readAllStandardOutput();
        }
        bool number = false;
        int const display = answer.trimmed().toInt(&number);
        if (number && m_process->state() == QProcess::Running)
            m_display = display;
        else
            stop();
    }
    ~XServer() { stop(); }

    QString display() const { return m_display < 0 ? QString() : QStringLiteral(":%1").arg(m_display); }

private:
    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(kWaitMs))
                m_process->kill();
            m_process->waitForFinished();
        }
    }

    int m_display;
    std::unique_ptr<QProcess> m_process;
};

// One xdotool command line on the display; false when it failed. Its output goes to `output`.
bool xdotool(QString const& display, QStringList const& arguments, QString* output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitCode() == 0;
}

} // namespace

TEST(HostWindowInX, DrawsASegmentWithRealMouseEventsUndoesAndRedoesIt)
{
    XServer server;
    if (server.display().isEmpty())
        GTEST_SKIP() << "Xvfb cannot start here";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (scripts/setup.sh installs it)";
    QTemporaryDir settings;
    QString const picture = QDir(QStringLiteral(QOR_SCREENSHOT_DIR)).absoluteFilePath(QStringLiteral("host-window-x.png"));
    QFile::remove(picture);

    // After the window closes, the session goes on with the document it showed.
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("QOR_WINDOW_PICTURE"), picture);
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(QOR_BUILD_HOST_PATH),
               { QStringLiteral("--plugins"), QorSystem::Testing::pluginDir(), QStringLiteral("gui"),
                 QStringLiteral("DXF-AAMA"), kShirt, QStringLiteral("summary"), QStringLiteral("undo"),
                 QStringLiteral("summary") });
    ASSERT_TRUE(host.waitForStarted(kWaitMs));

    QString const display = server.display();
    QString window;
    QElapsedTimer waited;
    waited.start();
    while (window.isEmpty() && host.state() == QProcess::Running && waited.elapsed() < kWaitMs) {
        QString found;
        if (xdotool(display, { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Pattern Host$") }, &found))
            window = found.section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty())
            QThread::msleep(50);
    }
    ASSERT_FALSE(window.isEmpty()) << host.readAllStandardError().toStdString();
    // The segment tool by its key, then a drag in the middle of the view, undo and redo.
    ASSERT_TRUE(xdotool(display, { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("sleep"),
                      QStringLiteral("0.3"), QStringLiteral("key"), QStringLiteral("s"), QStringLiteral("sleep"),
                      QStringLiteral("0.1"), QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                      QStringLiteral("500"), QStringLiteral("450"), QStringLiteral("mousedown"), QStringLiteral("1"),
                      QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("560"),
                      QStringLiteral("480"), QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                      QStringLiteral("650"), QStringLiteral("520"), QStringLiteral("mouseup"), QStringLiteral("1"),
                      QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("key"), QStringLiteral("ctrl+z"),
                      QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("key"),
                      QStringLiteral("ctrl+shift+z"), QStringLiteral("sleep"), QStringLiteral("0.2"),
                      QStringLiteral("key"), QStringLiteral("ctrl+q") }));
    bool const ended = host.waitForFinished(kWaitMs);
    if (!ended) {
        host.kill();
        host.waitForFinished();
    }
    ASSERT_TRUE(ended);
    QString const err = QString::fromUtf8(host.readAllStandardError());
    ASSERT_EQ(0, host.exitCode()) << err.toStdString();

    // Drawn and redone: one summary with the segment, one after the session's undo without it.
    QStringList summaries = QString::fromUtf8(host.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(2, summaries.size()) << err.toStdString();
    QProcess plain;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    plain.setProcessEnvironment(offscreen);
    plain.start(QStringLiteral(QOR_BUILD_HOST_PATH), { QStringLiteral("--plugins"), QorSystem::Testing::pluginDir(),
                                                       QStringLiteral("import"), QStringLiteral("DXF-AAMA"), kShirt,
                                                       QStringLiteral("summary") });
    ASSERT_TRUE(plain.waitForFinished(kWaitMs));
    QString const imported = QString::fromUtf8(plain.readAllStandardOutput()).trimmed();
    EXPECT_NE(imported, summaries[0]);
    EXPECT_EQ(imported, summaries[1]);

    // The window's picture as it closed: the pattern and the segment on a white view.
    QImage shot(picture);
    ASSERT_FALSE(shot.isNull()) << picture.toStdString();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 10u);
}
