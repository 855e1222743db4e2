/*
 * Logs show, hide and set calls and answers queries by scanning that log from the newest entry
 * back. Entries pile up until clear().
 */
#include <QorCore/InfoBox.h>
#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>

namespace QorSystem {

void InfoBox::showValue(unsigned field, double value, int flag)
{
    m_calls.push_back(Call{Call::Show, field, value, flag});
}

void InfoBox::hideValues(unsigned mask)
{
    m_calls.push_back(Call{Call::Hide, mask, 0.0, 0});
}

void InfoBox::setIntValue(unsigned mask, int value)
{
    m_calls.push_back(Call{Call::SetInt, mask, double(value), 0});
}

bool InfoBox::isShown(unsigned field) const
{
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it) {
        // A show must match the field exactly, while a hide needs just one shared bit: after
        // showValue(2, ...) and hideValues(6), isShown(2) finds 6 & 2 = 2 and returns false.
        if (it->kind == Call::Show && it->field == field)
            return true;
        if (it->kind == Call::Hide && (it->field & field))
            return false;
    }
    return false;
}

double InfoBox::value(unsigned field) const
{
    // Hides are passed over, so the last shown value stays readable after hideValues().
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->kind == Call::Show && it->field == field)
            return it->value;
    return 0.0;
}

int InfoBox::intValue(unsigned mask) const
{
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->kind == Call::SetInt && it->field == mask)
            return int(it->value);
    return 0;
}

void InfoBox::clear()
{
    m_calls.clear();
}

InfoBox* GetInfoBox()
{
    MainWindow* window = QorApplication::instance()->mainWindow();
    if (window)
        return window->infoBox();
    static InfoBox detached;
    return &detached;
}

} // namespace QorSystem
