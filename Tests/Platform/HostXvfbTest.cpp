// The host's window in a real X server: Xvfb, driven by xdotool's real mouse and key events.
// Every step waits for what it needs to see (a window, the picture on the screen, a line of the
// status bar), never for a fixed time, so a loaded machine only makes it slower.
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

QString const kShirt = QStringLiteral(QOR_SAMPLES_DIR "/shirt.dxf");
// How long a step may take on a loaded machine before the test gives up on it.
int const kWaitMs = 90000;
QSize const kScreen(1366, 768);
// The drill holes' colour in the view.
QRgb const kDrillColour = qRgb(170, 30, 30);

// Polls the condition until it holds or the time is up; answers whether it held.
bool waitUntil(boost::function<bool()> const& condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// An X server of its own on a display it picks itself (free, whoever else starts one at the
// same time), its screen kept as a file to read the picture from, stopped at the end; no
// display when Xvfb cannot start here.
class XServer
{
public:
    XServer() : m_display(-1)
    {
        QString const program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty() || !m_screenDir.isValid())
            return;
        m_process.reset(new QProcess);
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        // The server writes the display it took to standard output once it is ready.
        m_process->start(program, { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                    QStringLiteral("0"),
                                    QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
                                    QStringLiteral("-fbdir"), m_screenDir.path(), QStringLiteral("-nolisten"),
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

    // The screen as it is now (an XWD image the server keeps in its file); null if unreadable.
    QImage screen() const
    {
        QFile file(m_screenDir.filePath(QStringLiteral("Xvfb_screen0")));
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        QByteArray const bytes = file.readAll();
        auto field = [&bytes](int index) {
            return qFromBigEndian<quint32>(reinterpret_cast<uchar const*>(bytes.constData()) + 4 * index);
        };
        if (bytes.size() < 100)
            return QImage();
        quint32 const headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
        quint32 const bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        qint64 const start = qint64(headerSize) + 12 * qint64(colours);
        if (bitsPerPixel != 32 || byteOrder != 0 || start + qint64(bytesPerLine) * height > bytes.size())
            return QImage();
        QImage image(int(width), int(height), QImage::Format_RGB32);
        for (quint32 y = 0; y < height; ++y) {
            uchar const* row = reinterpret_cast<uchar const*>(bytes.constData()) + start + qint64(y) * bytesPerLine;
            QRgb* target = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (quint32 x = 0; x < width; ++x)
                target[x] = qFromLittleEndian<quint32>(row + 4 * x) | 0xff000000u;
        }
        return image;
    }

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
    QTemporaryDir m_screenDir;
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

// The shown windows whose name matches the pattern.
QStringList windowsNamed(QString const& display, QString const& pattern)
{
    QString found;
    xdotool(display, { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern },
            &found);
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A window's place on the screen.
QRect geometryOf(QString const& display, QString const& window)
{
    QString shell;
    if (!xdotool(display, { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window }, &shell))
        return QRect();
    auto value = [&shell](char const* name) {
        QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(name))).match(shell);
        return match.captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

// The middles of the drill holes drawn within a part of the screen, top to bottom, then left
// to right: groups of the holes' colour, each at least a few pixels across.
std::vector<QPointF> drillHoles(QImage const& screen, QRect const& part)
{
    std::vector<QPointF> holes;
    if (screen.isNull())
        return holes;
    QRect const inside = part.intersected(screen.rect());
    std::vector<char> seen(size_t(screen.width()) * screen.height(), 0);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            size_t const at = size_t(y) * screen.width() + x;
            if (seen[at] || screen.pixel(x, y) != kDrillColour)
                continue;
            // The group: pixels of the colour within two pixels of each other.
            QRect box(x, y, 1, 1);
            std::vector<QPoint> open = { QPoint(x, y) };
            seen[at] = 1;
            while (!open.empty()) {
                QPoint const p = open.back();
                open.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        QPoint const q = p + QPoint(dx, dy);
                        if (!inside.contains(q))
                            continue;
                        size_t const index = size_t(q.y()) * screen.width() + q.x();
                        if (!seen[index] && screen.pixel(q) == kDrillColour) {
                            seen[index] = 1;
                            open.push_back(q);
                        }
                    }
                }
            }
            if (box.width() >= 6 && box.height() >= 6)
                holes.push_back(QRectF(box).center());
        }
    }
    std::sort(holes.begin(), holes.end(), [](QPointF const& a, QPointF const& b) {
        return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    return holes;
}

// The sample's holes: two on one row (the sleeve's, left then right) and one other (the front's).
struct HolePattern
{
    QPointF left, right, other;
};

// The pattern of three holes, two of them on one row when their heights differ by `rowTolerance`
// at the most.
bool holePattern(std::vector<QPointF> const& holes, HolePattern* pattern, double rowTolerance)
{
    if (holes.size() != 3)
        return false;
    for (size_t lone = 0; lone < 3; ++lone) {
        QPointF const a = holes[(lone + 1) % 3], b = holes[(lone + 2) % 3];
        if (std::abs(a.y() - b.y()) <= rowTolerance) {
            pattern->left = a.x() < b.x() ? a : b;
            pattern->right = a.x() < b.x() ? b : a;
            pattern->other = holes[lone];
            return true;
        }
    }
    return false;
}

// The shirt imported by the host on its own, offscreen, with the settings under `settings`,
// and `verb`'s output in `output`; false when the host did not finish.
bool importedShirt(QString const& settings, QString const& verb, QString* output)
{
    QProcess plain;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    plain.setProcessEnvironment(offscreen);
    plain.start(QStringLiteral(QOR_BUILD_HOST_PATH), { QStringLiteral("--plugins"), QorSystem::Testing::pluginDir(),
                                                       QStringLiteral("import"), QStringLiteral("DXF-AAMA"), kShirt,
                                                       verb });
    if (!plain.waitForFinished(kWaitMs))
        return false;
    *output = QString::fromUtf8(plain.readAllStandardOutput());
    return true;
}

// The document's drill holes as the host's dump gives them, in the same pattern.
bool documentHoles(QString const& settings, HolePattern* pattern)
{
    QString dump;
    if (!importedShirt(settings, QStringLiteral("dump"), &dump))
        return false;
    std::vector<QPointF> holes;
    QRegularExpression const punch(QStringLiteral("#\\d+ \\((-?[\\d.]+), (-?[\\d.]+)\\) type \\d+ code \\d+ punch"));
    QRegularExpressionMatchIterator found = punch.globalMatch(dump);
    while (found.hasNext()) {
        QRegularExpressionMatch match = found.next();
        // Rows as the screen counts them: down from the top, so y's opposite.
        holes.push_back(QPointF(match.captured(1).toDouble(), -match.captured(2).toDouble()));
    }
    return holePattern(holes, pattern, 1e-6);
}

double distance(QPointF const& a, QPointF const& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A small square of the screen, to see whether something was drawn there.
QImage patch(QImage const& screen, QPoint const& centre)
{
    return screen.isNull() ? QImage() : screen.copy(QRect(centre - QPoint(3, 3), QSize(7, 7)));
}

QString fileText(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(HostWindowInX, AGradedStyleShowsUprightZoomsAboutTheCursorAsksBeforeClosingAndExportsThroughTheMenu)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (scripts/setup.sh installs it)";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QString const settings = work.filePath(QStringLiteral("settings"));
    QString const statusLog = work.filePath(QStringLiteral("status.log"));
    QString const exported = work.filePath(QStringLiteral("out/shirt-out.dxf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(exported).path()));
    // The window's picture as it closes: made in the test's own folder, then kept in the build
    // tree for a person to look at.
    QString const picture = work.filePath(QStringLiteral("host-window-x.png"));
    QString const kept = QDir(QStringLiteral(QOR_SCREENSHOT_DIR)).absoluteFilePath(QStringLiteral("host-window-x.png"));
    HolePattern inFile;
    ASSERT_TRUE(documentHoles(settings, &inFile));

    // After the window closes, the session goes on with the document it showed.
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    environment.insert(QStringLiteral("QOR_WINDOW_PICTURE"), picture);
    environment.insert(QStringLiteral("QOR_WINDOW_STATUS_LOG"), statusLog);
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(QOR_BUILD_HOST_PATH),
               { QStringLiteral("--plugins"), QorSystem::Testing::pluginDir(), QStringLiteral("gui"),
                 QStringLiteral("DXF-AAMA"), kShirt, QStringLiteral("summary"), QStringLiteral("undo"),
                 QStringLiteral("summary") });
    ASSERT_TRUE(host.waitForStarted(kWaitMs));
    struct Stop
    {
        QProcess& process;
        ~Stop()
        {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished();
            }
        }
    } stopHost { host };

    QString const display = server.display();
    auto x = [&display](QStringList const& arguments) { return xdotool(display, arguments); };
    auto n = [](double value) { return QString::number(qRound(value)); };
    QString window;
    ASSERT_TRUE(waitUntil([&]() {
        window = windowsNamed(display, QStringLiteral("^Pattern Host$")).value(0);
        return !window.isEmpty() || host.state() != QProcess::Running;
    }));
    ASSERT_FALSE(window.isEmpty()) << host.readAllStandardError().toStdString();
    QRect const frame = geometryOf(display, window);
    // The whole window on a 1366 × 768 screen.
    EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(frame)) << frame.x() << " " << frame.y() << " " << frame.width()
                                                               << " " << frame.height();
    ASSERT_TRUE(x({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window }));

    // The picture: the sleeve's two holes on one row, the front's elsewhere.
    HolePattern shown;
    ASSERT_TRUE(waitUntil([&]() { return holePattern(drillHoles(server.screen(), frame), &shown, 2.0); }))
        << drillHoles(server.screen(), frame).size() << " holes found";
    // As the file draws them: the same proportions, the sleeve above the front, left on the left.
    double const scale = (shown.right.x() - shown.left.x()) / (inFile.right.x() - inFile.left.x());
    ASSERT_GT(scale, 0.0);
    QPointF const expected = shown.left + (inFile.other - inFile.left) * scale;
    EXPECT_NEAR(expected.x(), shown.other.x(), 3.0);
    EXPECT_NEAR(expected.y(), shown.other.y(), 3.0);
    EXPECT_LT(shown.left.y(), shown.other.y());

    // Ctrl+wheel over the sleeve's left hole: the view zooms one step about it.
    QPointF const cursor = shown.left;
    double const apart = distance(shown.left, shown.right);
    ASSERT_TRUE(x({ QStringLiteral("mousemove"), n(cursor.x()), n(cursor.y()), QStringLiteral("keydown"),
                    QStringLiteral("ctrl"), QStringLiteral("click"), QStringLiteral("4"), QStringLiteral("keyup"),
                    QStringLiteral("ctrl"), QStringLiteral("mousemove"), n(frame.left() + 5),
                    n(frame.bottom() - 5) }));
    HolePattern zoomed;
    ASSERT_TRUE(waitUntil([&]() {
        std::vector<QPointF> holes = drillHoles(server.screen(), frame);
        if (holes.size() < 2)
            return false;
        // The sleeve's pair: the two on one row.
        for (size_t i = 0; i + 1 < holes.size(); ++i) {
            if (std::abs(holes[i].y() - holes[i + 1].y()) <= 2.0 &&
                std::abs(distance(holes[i], holes[i + 1]) - 1.25 * apart) <= 3.0) {
                zoomed.left = holes[i];
                zoomed.right = holes[i + 1];
                return true;
            }
        }
        return false;
    })) << "the view did not zoom by one step";
    EXPECT_NEAR(cursor.x(), zoomed.left.x(), 2.0);
    EXPECT_NEAR(cursor.y(), zoomed.left.y(), 2.0);

    // The segment tool by its key, then a drag; undo and redo, each seen on the screen.
    QPoint const from(frame.left() + frame.width() * 45 / 100, frame.top() + frame.height() * 55 / 100);
    QPoint const to = from + QPoint(150, 70);
    QPoint const middle = (from + to) / 2;
    ASSERT_TRUE(x({ QStringLiteral("key"), QStringLiteral("s"), QStringLiteral("mousemove"), n(from.x()),
                    n(from.y()) }));
    QImage before;
    ASSERT_TRUE(waitUntil([&]() { return !(before = patch(server.screen(), middle)).isNull(); }));
    ASSERT_TRUE(x({ QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"), n(middle.x()),
                    n(middle.y()), QStringLiteral("mousemove"), n(to.x()), n(to.y()), QStringLiteral("mouseup"),
                    QStringLiteral("1") }));
    auto segmentShown = [&]() {
        QImage now = patch(server.screen(), middle);
        return !now.isNull() && now != before;
    };
    ASSERT_TRUE(waitUntil(segmentShown)) << "no segment drawn";
    ASSERT_TRUE(x({ QStringLiteral("key"), QStringLiteral("ctrl+z") }));
    ASSERT_TRUE(waitUntil([&]() { return patch(server.screen(), middle) == before; })) << "not undone";
    ASSERT_TRUE(x({ QStringLiteral("key"), QStringLiteral("ctrl+shift+z") }));
    ASSERT_TRUE(waitUntil(segmentShown)) << "not redone";

    // Closing the changed tab asks first; Escape cancels, and the drawing stays.
    ASSERT_TRUE(x({ QStringLiteral("key"), QStringLiteral("ctrl+w") }));
    QString question;
    ASSERT_TRUE(waitUntil([&]() {
        question = windowsNamed(display, QStringLiteral("^Unexported Changes$")).value(0);
        return !question.isEmpty() || host.state() != QProcess::Running;
    })) << "no question before the changed tab closed";
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(x({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), question, QStringLiteral("key"),
                    QStringLiteral("Escape") }));
    ASSERT_TRUE(waitUntil([&]() { return windowsNamed(display, QStringLiteral("^Unexported Changes$")).isEmpty(); }));
    EXPECT_TRUE(segmentShown());

    // File > Export... through the menu's keys; the file named in the dialog, the grade rule
    // file's question answered with the name it proposes.
    ASSERT_TRUE(x({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                    QStringLiteral("alt+f"), QStringLiteral("key"), QStringLiteral("e") }));
    QString dialog;
    ASSERT_TRUE(waitUntil([&]() {
        dialog = windowsNamed(display, QStringLiteral("^Export$")).value(0);
        return !dialog.isEmpty() || host.state() != QProcess::Running;
    })) << "no export dialog";
    ASSERT_FALSE(dialog.isEmpty());
    QRect const dialogFrame = geometryOf(display, dialog);
    EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(dialogFrame))
        << dialogFrame.x() << " " << dialogFrame.y() << " " << dialogFrame.width() << " " << dialogFrame.height();
    ASSERT_TRUE(x({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog, QStringLiteral("type"),
                    QStringLiteral("--delay"), QStringLiteral("10"), exported }));
    // Each further question of the export (a file name) takes its proposal; a window that is
    // still there a while after its Return (it was not ready for keys yet) gets another.
    std::map<QString, QElapsedTimer> answered;
    ASSERT_TRUE(waitUntil([&]() {
        if (fileText(statusLog).contains(QStringLiteral("Exported")) || host.state() != QProcess::Running)
            return true;
        for (QString const& other : windowsNamed(display, QStringLiteral("."))) {
            if (other == window)
                continue;
            auto last = answered.find(other);
            if (last != answered.end() && last->second.elapsed() < 2000)
                continue;
            answered[other].start();
            xdotool(display, { QStringLiteral("windowfocus"), QStringLiteral("--sync"), other, QStringLiteral("key"),
                               QStringLiteral("Return") });
        }
        return false;
    })) << fileText(statusLog).toStdString() << " windows: "
        << windowsNamed(display, QStringLiteral(".")).join(QLatin1Char(' ')).toStdString();
    QString const said = fileText(statusLog).split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("Exported")).value(0);
    EXPECT_TRUE(said.contains(QStringLiteral("shirt-out.dxf"))) << said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(exported));
    for (QString const& file : QDir(QFileInfo(exported).path()).entryList(QDir::Files))
        EXPECT_TRUE(said.contains(file)) << file.toStdString() << " written but not named: " << said.toStdString();

    // Exported, nothing is left to lose: the window closes at once.
    ASSERT_TRUE(x({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                    QStringLiteral("ctrl+q") }));
    ASSERT_TRUE(host.waitForFinished(kWaitMs));
    QString const err = QString::fromUtf8(host.readAllStandardError());
    ASSERT_EQ(0, host.exitCode()) << err.toStdString();

    // Drawn and redone: one summary with the segment, one after the session's undo without it.
    QStringList summaries = QString::fromUtf8(host.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(2, summaries.size()) << err.toStdString();
    QString imported;
    ASSERT_TRUE(importedShirt(settings, QStringLiteral("summary"), &imported));
    imported = imported.trimmed();
    EXPECT_NE(imported, summaries[0]);
    EXPECT_EQ(imported, summaries[1]);

    EXPECT_FALSE(QImage(picture).isNull()) << picture.toStdString();
    QFile::remove(kept);
    QFile::copy(picture, kept);
}
