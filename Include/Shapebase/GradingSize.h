#pragma once

#include <Shapebase/SizeBreak.h>

#include <QColor>
#include <QString>

namespace QorSystem {

typedef int SizeNumber;

// One size of a grading nest.
struct GradingSize
{
    GradingSize() {}
    GradingSize(SizeNumber number, SizeBreak sizeBreak, QString const& specials, QColor const& color = QColor(),
                bool last = true)
        : number(number), sizeBreak(sizeBreak), specials(specials), color(color), last(last)
    {
    }

    // The size's name: its specials text, or its number when that is empty.
    QString name() const { return specials.isEmpty() ? QString::number(number) : specials; }

    SizeNumber number = 0;
    SizeBreak sizeBreak;
    QString specials;
    QColor color;
    bool last = true;
};

} // namespace QorSystem
