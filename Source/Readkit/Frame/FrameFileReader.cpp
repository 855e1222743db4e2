/*
 * Imports frame values from a text file, all or nothing. checkFrames first reads the whole file
 * against the set without changing it; only then is a backup taken and applySweep run three times
 * over the same file. A record is two lines, measures then levels, and keyOf builds the element's
 * name from the first. If a sweep fails, the backup is restored; if all succeed, mirrors and
 * clones are treated and the change is announced.
 */
#include "FrameFileReader.h"

#include "FrameImportBackup.h"
#include "FrameTextReading.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/AssertionError.h>

#include <QCoreApplication>
#include <QSet>

namespace QorSystem {
namespace Import {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP entries below: the texts are collected
// under that literal and looked up under this one.
char const* const kFrameContext = "QorSystem::FrameProcessor";
char const* const kInvalidFormat = QT_TRANSLATE_NOOP("QorSystem::FrameProcessor", "Cannot import, invalid file format.");
char const* const kMissingElements =
    QT_TRANSLATE_NOOP("QorSystem::FrameProcessor", "Cannot import, Frame elements are missing or not unique.");
char const* const kCannotApply = QT_TRANSLATE_NOOP("QorSystem::FrameProcessor", "Cannot apply frame import.");
char const* const kEndsInsideRecord = QT_TRANSLATE_NOOP(
    "QorSystem::FrameProcessor", "Cannot import, the file ends inside a record: it may be cut short.");
char const* const kEndsEarly = QT_TRANSLATE_NOOP(
    "QorSystem::FrameProcessor", "The file ends without the line end of its last line: it may be cut short.");
const int kApplyMeasuresLevels = 3;

bool report(char const* context, char const* text, QString* message)
{
    return reportImportProblem(context, text, message);
}

// Centre "Left" and name "Brim" give "Left:Brim"; with an empty centre the name stands alone. The
// line needs at least four leading fields.
QString keyOf(FrameTextLine const& measureLine)
{
    QString const& centre = measureLine.leading[0];
    QString const& name = measureLine.leading[3];
    return centre.isEmpty() ? name : centre + QLatin1Char(':') + name;
}

// The sweep an element's values go in, 0 when it takes none (another kind of element).
int sweepOf(BaseFrame const& element)
{
    // Level zero is tested first, so an element at both zeros goes in sweep 1. A link is judged by
    // its own pair of tests, everything else by BaseFrame's.
    if (FrameLink const* link = dynamic_cast<FrameLink const*>(&element))
        return link->frameLevelZero() ? 1 : link->framesMeasureZero() ? 2 : 3;
    return element.isLevelZero() ? 1 : element.isMeasureZero() ? 2 : 3;
}

bool readRecord(FrameTextReading& reading, FrameTextLine& measureLine, FrameTextLine& levelLine)
{
    return reading.readNonBlankLine(measureLine) && reading.readNonBlankLine(levelLine);
}

bool checkFrames(FrameSet const& set, FrameTextReading& reading, int sizes, QString* message)
{
    FrameTextLine measureLine(sizes);
    FrameTextLine levelLine(sizes);
    // A true result means that the header was not found. The word passed is the translated one, so
    // it depends on the program's language.
    if (reading.skipHeader(measureLine, QCoreApplication::translate(kFrameContext, "Center Name")))
        return report(kFrameContext, kInvalidFormat, message);
    QSet<QString> accepted;
    while (!reading.atEnd()) {
        if (!reading.readNonBlankLine(measureLine))
            break;
        // Blank lines at the end do no harm, as the read above just ends the loop, but a first
        // line without its second is refused.
        if (!reading.readNonBlankLine(levelLine))
            return report(kFrameContext, kEndsInsideRecord, message);
        QString const key = keyOf(measureLine);
        // A name that comes twice is refused too, so a later record cannot silently replace an
        // earlier one.
        if (!set.foundElementAccordingName(key, true) || accepted.contains(key))
            return report(kFrameContext, kMissingElements, message);
        accepted.insert(key);
        if (!valuesInRange(measureLine.values, true) ||
            !valuesInRange(levelLine.values, true, ValueKind::Level))
            return report(kFrameContext, kInvalidFormat, message);
    }
    // A missing last line end is only reported: message is not filled and the check still
    // succeeds.
    if (reading.endsEarly())
        reportImportProblem(kFrameContext, kEndsEarly, nullptr);
    return true;
}

// One applying sweep: false (with the message to show) when an element refuses its values,
// is of another kind, or the header is gone.
bool applySweep(FrameSet const& set, FrameTextReading& reading, GestFrames const& manager, int sweep,
                char const** failure)
{
    GradationData const& grading = *manager.document()->getGradingData();
    int const sizes = grading.gradationNum();
    FrameTextLine measureLine(sizes);
    FrameTextLine levelLine(sizes);
    // The check or the sweep before has read the stream to its end, so without this no record
    // would be found.
    reading.rewind();
    if (reading.skipHeader(measureLine, QCoreApplication::translate(kFrameContext, "Center Name"))) {
        *failure = kInvalidFormat;
        return false;
    }
    ValuesAccordingSizes measures;
    ValuesAccordingSizes levels;
    measures.flag = levels.flag = grading.sampleSize().value;
    while (!reading.atEnd() && readRecord(reading, measureLine, levelLine)) {
        BaseFrame* element = set.foundElementAccordingName(keyOf(measureLine), true);
        if (!element)
            continue;
        int const type = element->elementType();
        if (type != BaseFrame::LinkType && type != BaseFrame::FrameType) {
            *failure = kCannotApply;
            return false;
        }
        bool const ofItsClass = type == BaseFrame::LinkType ? dynamic_cast<FrameLink*>(element) != nullptr
                                                            : dynamic_cast<FrameFrame*>(element) != nullptr;
        // sweepOf is asked anew in each sweep, so an element whose zero state has changed since is
        // placed by its new state, not by the one it had before the import.
        if (!ofItsClass || sweepOf(*element) != sweep)
            continue;
        readValues(measureLine.values, measures);
        readValues(levelLine.values, levels);
        if (!element->applyMeasuresLevelsDirectly(measures, levels, &grading, kApplyMeasuresLevels)) {
            *failure = kCannotApply;
            return false;
        }
        manager.regrade(*element);
    }
    return true;
}

void notifyChange(CDbQORDocument const& database)
{
    // The first call fetches the callable, the second runs it; an unset one is skipped.
    if (database.changeNotification())
        database.changeNotification()();
}

} // namespace

bool controlImportReadFileFrames(FrameSet& set, QDataStream& stream, CDbQORDocument& database, DocumentPat& document,
                                 QString* message)
{
    FrameTextReading reading(stream, 4);
    QOR_CHECK(getDataPlan(&database));
    QOR_CHECK(database.getGradingData());
    GradationData const& grading = *database.getGradingData();
    if (!checkFrames(set, reading, grading.gradationNum(), message))
        return false;

    // Taken after the check, so a refused file costs no copies, and before the first sweep changes
    // anything. Its destructor drops the copies on either way out.
    FrameImportBackup backup(database, set);
    for (int sweep = 1; sweep <= 3; ++sweep) {
        char const* failure = nullptr;
        if (!applySweep(set, reading, *database.gestFrames(), sweep, &failure)) {
            backup.restore();
            set.refresh(0);
            return report(kFrameContext, failure, message);
        }
    }
    set.revalued(1);
    // Runs once all three sweeps are in, while the backup still holds the old groups it works
    // from.
    backup.treatMirrorsAndClones(document, true);
    notifyChange(database);
    return true;
}

} // namespace Import
} // namespace QorSystem
