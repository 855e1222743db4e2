/*
 * Shows the wait cursor while the object lives, but leaves an override cursor already set alone;
 * the destructor pops overrides until none remain.
 */
#include <QorImpExp/WaitCursor.h>

#include <QApplication>
#include <QCursor>

namespace QorSystem {
namespace Import {

WaitCursor::WaitCursor() : m_set(!QApplication::overrideCursor())
{
    if (m_set)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    while (m_set && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace Import
} // namespace QorSystem
