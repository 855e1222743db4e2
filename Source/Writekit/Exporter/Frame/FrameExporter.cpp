#include "FrameExporter.h"

#include "Exporter/FrameText.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/GradationData.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace QorSystem {

namespace {
using FrameText::newline;
using FrameText::seperator;

QString word(char const* text)
{
    return QCoreApplication::translate("FrameExporter", text);
}

// The type word of a centre's characteristic; throws for a characteristic the model does
// not make. No type (a link without frames) gives an empty cell.
QString typeWord(FrameCenter const* center)
{
    if (!center)
        return QString();
    switch (center->type()) {
    case FrameCenter::Folded:
        return word(QT_TRANSLATE_NOOP("FrameExporter", "Folded"));
    case FrameCenter::Opened:
        return word(QT_TRANSLATE_NOOP("FrameExporter", "Opened"));
    case FrameCenter::Half:
        return word(QT_TRANSLATE_NOOP("FrameExporter", "Half"));
    }
    QOR_THROW_ASSERTION(invalidOperationText());
}

QString formulaCell(TreeEquations const* formula)
{
    return formula ? word(QT_TRANSLATE_NOOP("FrameExporter", "Yes")) : QString();
}

void exportHeader(QTextStream& stream, QString const& fileName, GradationData const& grading)
{
    stream << word(QT_TRANSLATE_NOOP("FrameExporter", "Style File:")) << seperator << fileName << newline << newline;
    stream << word(QT_TRANSLATE_NOOP("FrameExporter", "Number of Sizes:")) << seperator << grading.gradationNum()
           << newline;
    stream << seperator << seperator << seperator;
    for (GradingSize const& size : GradingNest::convertFrom(&grading).sizeList())
        stream << seperator << size.sizeBreak.toString();
    QStringList titles;
    titles << word(QT_TRANSLATE_NOOP("FrameExporter", "Center Name")) << word(QT_TRANSLATE_NOOP("FrameExporter", "Type"))
           << word(QT_TRANSLATE_NOOP("FrameExporter", "Formula")) << word(QT_TRANSLATE_NOOP("FrameExporter", "Name"));
    for (short number : grading.sizeList())
        titles << QString::number(number);
    stream << newline << titles.join(seperator) << newline;
}

// The measure line and the level line of a frame or link; `first` is the measure line's
// first cell (the centre's name, empty for a link).
void exportElement(QTextStream& stream, QString const& first, FrameCenter const* typeOf, BaseFrame const& element,
                   bool levelZero, GradationData const& grading)
{
    LengthUnit const unit = QorLocale().lengthUnit();
    int const count = grading.gradationNum();
    stream << FrameText::cell(first) << seperator << typeWord(typeOf) << seperator << formulaCell(element.measureFormula())
           << seperator << FrameText::cell(element.name()) << seperator << FrameText::valueCells(element.measures(), count, unit)
           << newline;
    stream << seperator << seperator << formulaCell(element.levelFormula()) << seperator
           << (levelZero ? word(QT_TRANSLATE_NOOP("FrameExporter", "Origin Level"))
                         : word(QT_TRANSLATE_NOOP("FrameExporter", "Level")))
           << seperator << FrameText::valueCells(element.levels(), count, unit) << newline;
}

// Written unless the frame is left out, or its associated element is written in its place.
bool isWritten(FrameFrame const& frame)
{
    BaseFrame const* associated = frame.associatedElement();
    return frame.isSelected() && !(associated && associated->isSelected());
}

void exportFrameElement(QTextStream& stream, FrameCenter const& center, FrameFrame const& frame,
                        GradationData const& grading)
{
    exportElement(stream, center.name(), &center, frame, frame.isLevelZero(), grading);
}

void exportFrameLink(QTextStream& stream, FrameSet const& set, GradationData const& grading)
{
    for (FrameLink const* link : set.links()) {
        QList<FrameFrame*> const frames = link->frames();
        FrameCenter const* typeOf = frames.isEmpty() ? nullptr : frames.first()->center();
        exportElement(stream, QString(), typeOf, *link, link->frameLevelZero(), grading);
    }
}
} // namespace

void FrameExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&,
                                   QString const& setName)
{
    GradationData const& grading = FrameText::gradingOf(document);
    device->setTextModeEnabled(true);
    QTextStream stream(device);
    exportHeader(stream, FrameText::styleFileName(document), grading);

    GestFrames* manager = document.database() ? document.database()->gestFrames() : nullptr;
    if (!manager)
        return;
    manager->reevaluateFrameSets(0);
    FrameSet const* set = manager->findSet(setName);
    if (!set)
        return;
    for (FrameCenter const* center : set->centers())
        for (FrameFrame const* frame : center->frames())
            if (isWritten(*frame))
                exportFrameElement(stream, *center, *frame, grading);
    exportFrameLink(stream, *set, grading);
}

} // namespace QorSystem
