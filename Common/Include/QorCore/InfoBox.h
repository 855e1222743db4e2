#pragma once

#include <QObject>

#include <vector>

namespace QorSystem {

// The live value panel: fields by bit, shown with a value or hidden by mask.
class InfoBox : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        enum Kind { Show, Hide, SetInt } kind;
        unsigned field; // the field bit, or the mask for Hide and SetInt
        double value;
        int flag;
    };

    InfoBox() {}

    void showValue(unsigned field, double value, int flag);
    void hideValues(unsigned mask);
    void setIntValue(unsigned mask, int value);

    // What the panel shows now: whether a field is visible and its value.
    bool isShown(unsigned field) const;
    double value(unsigned field) const;
    int intValue(unsigned mask) const;
    std::vector<Call> const& calls() const { return m_calls; }
    void clear();

private:
    std::vector<Call> m_calls;
};

// The live value panel of the main window.
InfoBox* GetInfoBox();

} // namespace QorSystem
