#include "FrameFileReader.h"

#include "FrameImportBackup.h"
#include "FrameTextReading.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameMeasurementChart.h>
#include <QorConjoin/FrameSegment.h>
#include <QorConjoin/FrameSpec.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/AssertionError.h>

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace QorSystem {
namespace Import {

namespace {

char const* const kChartContext = "QorSystem::MeasurementChartProcessor";
char const* const kInvalidFormat =
    QT_TRANSLATE_NOOP("QorSystem::MeasurementChartProcessor", "Cannot import, invalid file format.");
char const* const kCannotApply = QT_TRANSLATE_NOOP("QorSystem::MeasurementChartProcessor", "Cannot apply frame import.");

bool report(char const* text, QString* message)
{
    return reportImportProblem(kChartContext, text, message);
}

QString headerWord()
{
    return QCoreApplication::translate(kChartContext, "Name");
}

bool checkCharts(FrameTextReading& reading, int sizes, QString* message)
{
    FrameTextLine line(sizes);
    if (reading.skipHeader(line, headerWord()))
        return report(kInvalidFormat, message);
    while (!reading.atEnd() && reading.readNonBlankLine(line))
        if (!valuesInRange(line.values, true))
            return report(kInvalidFormat, message);
    return true;
}

// The names of a set's elements as the set looks them up (exactly, or the one match blanks
// and letter case aside), kept as charts are added: each line is looked up once, not by a
// walk over the set.
class ElementNames
{
public:
    explicit ElementNames(FrameSet const& set)
    {
        for (FrameCenter const* center : set.centers())
            addElement(center->name());
        for (FrameLink const* link : set.links())
            addElement(link->name());
        for (FrameSegment const* segment : set.segments())
            addElement(segment->name());
        for (FrameSpec const* spec : set.specs())
            addElement(spec->name());
        for (FrameMeasurementChart* chart : set.measurementCharts())
            addChart(chart);
    }

    void addElement(QString const& name)
    {
        m_exact.insert(name);
        ++m_similar[similar(name)];
    }

    void addChart(FrameMeasurementChart* chart)
    {
        addElement(chart->name());
        m_charts.insert(chart->name(), chart);
        m_similarCharts[similar(chart->name())].append(chart);
    }

    // As FrameSet::foundElementAccordingName(name, true) answers for a name without ":".
    bool taken(QString const& name) const { return m_exact.contains(name) || m_similar.value(similar(name)) == 1; }

    // As FrameSet::findFrameMeasurementChartAccordingName.
    FrameMeasurementChart* chart(QString const& name) const
    {
        if (FrameMeasurementChart* exact = m_charts.value(name))
            return exact;
        QList<FrameMeasurementChart*> const alike = m_similarCharts.value(similar(name));
        return alike.size() == 1 ? alike.first() : nullptr;
    }

private:
    static QString similar(QString const& name) { return name.trimmed().toCaseFolded(); }

    QSet<QString> m_exact;
    QHash<QString, int> m_similar;
    QHash<QString, FrameMeasurementChart*> m_charts;
    QHash<QString, QList<FrameMeasurementChart*>> m_similarCharts;
};

// The name a new chart gets: the line's, or "name_1", "name_2", ... when the set already
// has an element of that name.
QString freeChartName(FrameSet const& set, ElementNames const& names, QString const& name)
{
    auto taken = [&](QString const& chosen) {
        return chosen.contains(QLatin1Char(':')) ? set.foundElementAccordingName(chosen, true) != nullptr
                                                 : names.taken(chosen);
    };
    QString chosen = name;
    for (int counter = 1; taken(chosen); ++counter)
        chosen = QStringLiteral("%1_%2").arg(name).arg(counter);
    return chosen;
}

// A new chart at the end of the set of the target's name in the manager (made when there
// is none), with one 0 per size; null when the database has no frame manager.
FrameMeasurementChart* createChart(FrameSet const& target, ElementNames& names, QString const& name,
                                   CDbQORDocument& database, FrameImportBackup& backup)
{
    GestFrames* manager = GestFrames::managerFramesDocument(&database);
    if (!manager)
        return nullptr;
    FrameSet* holder = manager->findSet(target.name());
    if (!holder) {
        boost::shared_ptr<FrameSet> created(new FrameSet(target.name()));
        manager->insertSet(created, -1);
        backup.createdSet(*manager, created.get());
        holder = created.get();
    }
    boost::shared_ptr<FrameMeasurementChart> chart(new FrameMeasurementChart(freeChartName(target, names, name)));
    holder->insertElement(chart, -1);
    if (holder == &target)
        names.addChart(chart.get());
    backup.createdChart(*holder, chart.get());
    QListEx<double> zeros;
    for (short i = 0; i < database.getGradingData()->gradationNum(); ++i)
        zeros.append(0.0);
    chart->setValues(zeros, QListEx<double>());
    chart->refresh(0);
    return chart.get();
}

// Applies the lines after the header; false when a chart refuses its values or the name
// belongs to another kind of element.
bool applyCharts(FrameSet& set, FrameTextReading& reading, CDbQORDocument& database, FrameImportBackup& backup)
{
    GradationData const& grading = *database.getGradingData();
    FrameTextLine line(grading.gradationNum());
    ValuesAccordingSizes measures;
    measures.flag = grading.sampleSize().value;
    ElementNames names(set);
    while (!reading.atEnd()) {
        reading.readNonBlankLine(line);
        if (line.values.isEmpty() || line.values.first().isEmpty())
            return true;
        readValues(line.values, measures);
        QString const& name = line.leading[0];
        BaseFrame* element = names.chart(name);
        if (element && element->elementType() != BaseFrame::MeasurementChartType)
            return false;
        if (!element)
            element = createChart(set, names, name, database, backup);
        if (element && !element->setMeasures(measures, 0, 0))
            return false;
    }
    return true;
}

} // namespace

bool controlImportReadFileMeasurementCharts(FrameSet& set, QDataStream& stream, CDbQORDocument& database,
                                            DocumentPat& document, QString* message)
{
    FrameTextReading reading(stream, 1);
    QOR_CHECK(getDataPlan(&database));
    QOR_CHECK(database.getGradingData());
    if (!checkCharts(reading, database.getGradingData()->gradationNum(), message))
        return false;

    FrameImportBackup backup(database, set);
    FrameTextLine header(database.getGradingData()->gradationNum());
    reading.rewind();
    if (reading.skipHeader(header, headerWord()))
        return report(kInvalidFormat, message);
    if (!applyCharts(set, reading, database, backup)) {
        backup.restore();
        set.refresh(0);
        return report(kCannotApply, message);
    }
    set.revalued(1);
    backup.treatMirrorsAndClones(document, false);
    if (database.changeNotification())
        database.changeNotification()();
    return true;
}

} // namespace Import
} // namespace QorSystem
