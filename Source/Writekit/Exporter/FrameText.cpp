#include "FrameText.h"
#include "ExportBounds.h"

#include <QorConjoin/BaseFrame.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/GradationData.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace QorSystem {

namespace FrameText {

namespace {
// The words of the specs and chart tables, for the translators.
[[maybe_unused]] char const* const kTableWords[] = {
    QT_TRANSLATE_NOOP("SpecsExporter", "Style File:"),
    QT_TRANSLATE_NOOP("SpecsExporter", "Number of Sizes:"),
    QT_TRANSLATE_NOOP("SpecsExporter", "Name"),
    QT_TRANSLATE_NOOP("MeasurementChartsExporter", "Style File:"),
    QT_TRANSLATE_NOOP("MeasurementChartsExporter", "Number of Sizes:"),
    QT_TRANSLATE_NOOP("MeasurementChartsExporter", "Name"),
};
} // namespace

QString cell(QString text)
{
    for (QChar& c : text)
        if (c == seperator || c == newline || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

GradationData const& gradingOf(DocumentPat const& document)
{
    GradationData const* grading = document.wrappedGradingNest();
    QOR_CHECK(grading);
    return *grading;
}

FrameSet const* findSet(DocumentPat const& document, QString const& name)
{
    GestFrames const* manager = document.database() ? document.database()->gestFrames() : nullptr;
    return manager ? manager->findSet(name) : nullptr;
}

QString styleFileName(DocumentPat const& document)
{
    return cell(QFileInfo(document.filePath()).fileName());
}

QString valueCells(QListEx<double> const& values, int count, LengthUnit const& unit)
{
    QorLocale const locale;
    QString cells;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            cells += seperator;
        if (i < values.size() && ExportBounds::isWritable(values[i]))
            cells += locale.formatNumber(unit.fromCentimeter(values[i]), QorLocale::PlainNumber);
    }
    return cells;
}

void writeNamedValues(DocumentPat const& document, QIODevice* device, QString const& setName, char const* context,
                      QList<BaseFrame*> (*elementsOf)(FrameSet const&))
{
    GradationData const& grading = gradingOf(document);
    device->setTextModeEnabled(true);
    QTextStream stream(device);
    auto word = [context](char const* text) { return QCoreApplication::translate(context, text); };

    stream << word("Style File:") << seperator << styleFileName(document) << newline << newline;
    stream << word("Number of Sizes:") << seperator << grading.gradationNum() << newline;
    for (GradingSize const& size : GradingNest::convertFrom(&grading).sizeList())
        stream << seperator << size.sizeBreak.toString();
    stream << newline << word("Name");
    for (short number : grading.sizeList())
        stream << seperator << QString::number(number);
    stream << newline;

    FrameSet const* set = findSet(document, setName);
    if (!set)
        return;
    LengthUnit const unit = QorLocale().lengthUnit();
    int const count = grading.gradationNum();
    for (BaseFrame const* element : elementsOf(*set)) {
        if (!element->isSelected())
            continue;
        stream << cell(element->name());
        if (count > 0)
            stream << seperator << valueCells(element->measures(), count, unit);
        stream << newline;
    }
}

} // namespace FrameText

} // namespace QorSystem
