#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace QorSystem {
namespace Testing {

// The test main's environment: an offscreen QApplication and a settings sandbox
// (an INI folder of its own per test, emptied before each test).
class TestEnvironment
{
public:
    static TestEnvironment& instance();

    // The folder of the settings sandbox.
    QString settingsDir() const;
    // Empties the sandbox, the recorded messages, sinks and panel calls, and the key states.
    void reset();

private:
    TestEnvironment();
    std::unique_ptr<QTemporaryDir> m_settingsDir;
};

// The folder of the project's sources (for fixtures), and the folder of the built plug-ins.
QString sourceDir();
QString pluginDir();

} // namespace Testing
} // namespace QorSystem
