/*
 * Walks a linked chain of lines once, joining lines that share an end, with start() and end()
 * hiding each step's direction from callers; a null chain gives no figures.
 */
#include "LineFigures.h"

#include <QorConjoin/LineObject.h>

namespace QorSystem {

CDbPointQOR const* LineStep::start() const
{
    return reversed ? line->getV2() : line->getV1();
}

CDbPointQOR const* LineStep::end() const
{
    return reversed ? line->getV1() : line->getV2();
}

std::vector<std::vector<LineStep>> lineFigures(LineObject const* first)
{
    std::vector<std::vector<LineStep>> figures;
    LineObject const* line = first;
    while (line) {
        LineObject const* next = line->nextLine();
        // The first line is turned when the next one goes on from its end 0.
        std::vector<LineStep> figure(1, LineStep{line, next && next->isInThisLine(line->getV1())});
        CDbPointQOR const* end = figure.back().end();
        // The line that fails this test is left in `line` and opens the next figure.
        for (line = next; line && line->isInThisLine(end); line = line->nextLine()) {
            // With the figure at P, a line P-R stays as it is and a line R-P is reversed; both
            // move the end to R.
            figure.push_back(LineStep{line, line->getV2() == end});
            end = figure.back().end();
        }
        figures.push_back(figure);
    }
    return figures;
}

} // namespace QorSystem
