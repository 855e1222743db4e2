/*
 * Takes one override cursor off, so that a wait cursor does not cover the box, then shows the
 * message modally over the main window.
 */
#include <QorImpExp/ImportWarning.h>

#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>

#include <QApplication>
#include <QMessageBox>

namespace QorSystem {
namespace Import {

void showImportWarning(QString const& message)
{
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(QorApplication::instance()->mainWindow(), QString(), message + QStringLiteral("\n"),
                         QMessageBox::Ok);
}

} // namespace Import
} // namespace QorSystem
