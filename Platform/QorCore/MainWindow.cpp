#include <QorCore/InfoBox.h>
#include <QorCore/MainWindow.h>

namespace QorSystem {

namespace {
QByteArray& customConfiguration()
{
    static QByteArray bytes;
    return bytes;
}

// An empty file and no file give the same bytes: the call itself is recorded.
bool& customConfigurationRegistered()
{
    static bool registered = false;
    return registered;
}

InfoBox& sharedInfoBox()
{
    static InfoBox box;
    return box;
}
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_activeChild(nullptr), m_textListCalls(0) {}

InfoBox* MainWindow::infoBox() const
{
    return &sharedInfoBox();
}

void MainWindow::registerCustomToolWidgets(QByteArray const& configuration)
{
    customConfiguration() = configuration;
    customConfigurationRegistered() = true;
}

bool MainWindow::hasCustomToolConfiguration()
{
    return customConfigurationRegistered();
}

QByteArray MainWindow::customToolConfiguration()
{
    return customConfiguration();
}

} // namespace QorSystem
