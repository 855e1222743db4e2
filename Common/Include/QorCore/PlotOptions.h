#pragma once

namespace QorSystem {

// The plotter options of the user's preferences, as the writers read them.
class PlotOptions
{
public:
    PlotOptions();

    static PlotOptions loadFromPreferences();
    void saveAsPreferences() const;

    // Length of a notch mark, centimetres.
    double notchLength() const { return m_notchLength; }
    void setNotchLength(double length) { m_notchLength = length; }
    // Letter size of plotted texts.
    short textLetterSize() const { return m_textLetterSize; }
    void setTextLetterSize(short size) { m_textLetterSize = size; }

private:
    double m_notchLength;
    short m_textLetterSize;
};

} // namespace QorSystem
