#pragma once

#include <QorCore/QorDialog.h>

namespace QorSystem {
namespace Testing {

// Runs the dialogs through `hook` for the life of the object, then restores the hook before it.
class ScopedExecHook
{
public:
    explicit ScopedExecHook(QorDialog::ExecHook const& hook) : m_previous(QorDialog::execHook())
    {
        QorDialog::setExecHook(hook);
    }
    ~ScopedExecHook() { QorDialog::setExecHook(m_previous); }

    ScopedExecHook(ScopedExecHook const&) = delete;
    ScopedExecHook& operator=(ScopedExecHook const&) = delete;

private:
    QorDialog::ExecHook m_previous;
};

} // namespace Testing
} // namespace QorSystem
