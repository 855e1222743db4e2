#pragma once

// Tool scripts on the imported shirt sample through the host, and the DXF-AAMA drawing read
// back by ezdxf.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

class HostSampleTest : public ::testing::Test {
protected:
    // A tool script on the sleeve, which lies inside the view about (15, 90).
    QString script(char const* name, char const* text)
    {
        return writeFile(work, QLatin1String(name), QByteArray("view centre 15 90\n") + text);
    }

    // The host on the imported sample, then the verbs.
    HostRun host(QStringList verbs)
    {
        return runHost(
            QStringList { QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample() } + verbs, config.path());
    }

    static QString sample() { return samplePattern(); }

    static QJsonObject sleeve(QString const& summary)
    {
        return QJsonDocument::fromJson(summary.toUtf8())
            .object()
            .value(QStringLiteral("pieces"))
            .toArray()
            .first()
            .toObject();
    }

    // The drawing BASE.dxf (with BASE.rul) checked by ezdxf against the dump.
    static void checkDrawing(QString const& dump, QString const& base)
    {
        if (!systemHasEzdxf())
            GTEST_SKIP() << "the system's python has no ezdxf";
        QString output;
        EXPECT_EQ(0, checkDxfDrawing(dump, base, &output)) << output.toStdString();
    }

    QTemporaryDir work;
    QTemporaryDir config;
};

} // namespace Testing
} // namespace QorSystem
