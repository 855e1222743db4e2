/*
 * Writes the frame sets of a plan, with their formulas and their values per size. exportFrameSets
 * walks groups and their contours to find the sets through the control skeletons, and passes each
 * new one to exportFrameSet together with the group's grading. That function writes specs,
 * segments, centers and links in this order, and the values all go through
 * exportFrameSetGradingInfo, which pairs them with the grading's sizes by index. Elements opened
 * by startNamed stay open for their children, so each needs its own writeEndElement.
 */
#include "XMLFrameSets.h"
#include "XMLFigures.h"

#include <QorConjoin/AbstrIteratorGroup.h>
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/ControlSkeleton.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/IteratorGabarit.h>

#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace QorSystem {
namespace ManagerXml {

namespace {
void exportFormule(QXmlStreamWriter& xml, TreeEquations const* formula, QString const& elementName)
{
    // A missing formula still gets its element, with empty text, so the structure does not depend
    // on which formulas are set.
    xml.writeTextElement(elementName, formula ? formula->toString() : QString());
}

void writeSize(QXmlStreamWriter& xml, GradationData const& grading, int index, double measure, double const* level)
{
    xml.writeStartElement(QStringLiteral("size"));
    xml.writeAttribute(QStringLiteral("value"), integer(grading.getGradationNum(index)));
    // After writeEmptyElement the tag still accepts attributes until the next element is written,
    // so the value has to follow at once. Empty elements need no end call; the single one below
    // closes the size.
    xml.writeEmptyElement(QStringLiteral("measurement"));
    xml.writeAttribute(QStringLiteral("value"), real(measure));
    if (level) {
        xml.writeEmptyElement(QStringLiteral("level"));
        xml.writeAttribute(QStringLiteral("value"), real(*level));
    }
    xml.writeEndElement();
}

// A measured element: its formulas, then its sizes.
void writeMeasured(QXmlStreamWriter& xml, GradationData const& grading, BaseFrame const& element, bool withLevels)
{
    exportFormule(xml, element.measureFormula(), QStringLiteral("formula_measurement"));
    if (withLevels)
        exportFormule(xml, element.levelFormula(), QStringLiteral("formula_level"));
    // An empty list is how the callee is told to leave out levels. An element whose own level list
    // is empty is treated the same way, though its formula_level is still written.
    exportFrameSetGradingInfo(xml, grading, element.measures(), withLevels ? element.levels() : QListEx<double>());
}

void startNamed(QXmlStreamWriter& xml, char const* element, QString const& name)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("name"), name);
}

void exportFrameSet(QXmlStreamWriter& xml, FrameSet const& set, GradationData const& grading)
{
    startNamed(xml, "set", set.name());
    for (FrameSpec const* spec : set.specs()) {
        startNamed(xml, "specs", spec->name());
        exportFormule(xml, spec->formula(), QStringLiteral("formula"));
        exportFrameSetGradingInfo(xml, grading, spec->measures(), QListEx<double>());
        xml.writeEndElement();
    }
    for (FrameSegment const* segment : set.segments()) {
        startNamed(xml, "segment", segment->name());
        writeMeasured(xml, grading, *segment, false);
        xml.writeEndElement();
    }
    for (FrameCenter const* center : set.centers()) {
        startNamed(xml, "center", center->name());
        for (FrameFrame const* frame : center->frames()) {
            startNamed(xml, "frame", frame->name());
            writeMeasured(xml, grading, *frame, true);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    for (FrameLink const* link : set.links()) {
        startNamed(xml, "link", link->name());
        writeMeasured(xml, grading, *link, true);
        for (FrameFrame const* frame : link->frames()) {
            // Under a link a frame is only a reference by its own name and its center's name;
            // formulas and sizes are written where the center lists its frames. A frame without a
            // center gets an empty attribute.
            xml.writeEmptyElement(QStringLiteral("frame"));
            xml.writeAttribute(QStringLiteral("name"), frame->name());
            xml.writeAttribute(QStringLiteral("center"), frame->center() ? frame->center()->name() : QString());
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
} // namespace

void exportFrameSetGradingInfo(QXmlStreamWriter& xml, GradationData const& grading, QListEx<double> const& measures,
                               QListEx<double> const& levels)
{
    // The shortest list decides, which keeps the indexing below in range: 5 measures, 7 sizes and
    // 3 levels give 3 elements. Levels count only when there are some; otherwise their length of 0
    // would suppress all sizes.
    int count = std::min<int>(measures.size(), grading.gradationNum());
    if (!levels.isEmpty())
        count = std::min<int>(count, levels.size());
    for (int i = 0; i < count; ++i)
        writeSize(xml, grading, i, measures[i], levels.isEmpty() ? nullptr : &levels[i]);
}

void exportFrameSets(QXmlStreamWriter& xml, t_Plan const* plan)
{
    // Holds addresses, so sets are told apart by identity: two different sets with the same name
    // are both written.
    std::unordered_set<FrameSet const*> handled;
    std::unique_ptr<AbstrIteratorGroup> groups(AbstrIteratorGroup::create(plan, 0));
    CDbGroupObject* group = nullptr;
    while (groups->next(group)) {
        IteratorGabarit contours(group);
        GabaritObject* contour = nullptr;
        while (contours.next(contour)) {
            // The local shared pointer keeps the skeleton alive while the raw set pointer taken
            // from it is in use.
            boost::shared_ptr<ControlSkeleton> const skeleton = contour->controlSkeleton();
            FrameSet const* set = skeleton ? skeleton->getFrameSet() : nullptr;
            // insert reports whether the set is new, so the test and the marking are one step and
            // a set shared by several contours is not repeated.
            if (!set || !handled.insert(set).second)
                continue;
            GradationData const* grading = group->getGradingData();
            if (grading)
                exportFrameSet(xml, *set, *grading);
        }
    }
}

} // namespace ManagerXml
} // namespace QorSystem
