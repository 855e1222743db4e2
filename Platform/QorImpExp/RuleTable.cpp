/*
 * Fills a table of garment-style size grading: an ordered list of size names, per numbered rule
 * one offset for each size, and a numbered nest built from the names. It can be filled from the
 * text of a rule file, which gives sizes and offsets, or from already parsed sections, which give
 * sizes, sample size and units but no offsets. Both ways clear the table first, so nothing
 * survives from an earlier load, and build the nest last, as it needs the full size list and the
 * sample size. Offsets are held in centimetres, in the order of the size list, so a position in
 * one is a position in the other.
 */
#include <QorImpExp/RuleTable.h>

#include <QorCore/Logger.h>
#include <QorGeo/GeoConstants.h>

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {

// These strings are looked up from free functions and lambdas, so the translation context is named
// here, once for all messages.
QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::RuleTable", text);
}

// A key as the rule files write it, compared without case or blanks ("Sample Size").
QByteArray normalizedKey(QByteArray key)
{
    key = key.toUpper();
    key.replace(' ', "");
    key.replace('\t', "");
    return key;
}

std::string trimmedString(QByteArray const& text)
{
    return text.trimmed().toStdString();
}

// One line of a rule file: "KEY: value", or a line of offsets.
struct RuleLine
{
    // Counted from 1 over the raw text, blank lines included, so messages point at the line an
    // editor shows.
    int number;
    QByteArray key; // normalized; empty for a line without a colon
    QByteArray value;
    QByteArray text;
};

// Trimming also removes the carriage return of files with CRLF line ends. Only the first colon
// parts key from value, so "CREATION TIME: 12:30" keeps "12:30" whole.
QList<RuleLine> splitLines(QByteArray const& text)
{
    QList<RuleLine> lines;
    int number = 0;
    for (QByteArray const& raw : text.split('\n')) {
        ++number;
        QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        RuleLine entry{number, QByteArray(), QByteArray(), line};
        int colon = line.indexOf(':');
        if (colon >= 0) {
            entry.key = normalizedKey(line.left(colon));
            entry.value = line.mid(colon + 1).trimmed();
        }
        lines.append(entry);
    }
    return lines;
}

// The key must be empty, so "END: 1" is an ordinary keyed line and not the end of the table.
bool isEnd(RuleLine const& line)
{
    return line.key.isEmpty() && normalizedKey(line.text) == "END";
}

// The numbers of a line of offsets: pairs "dx,dy" apart by blanks, each finite and in range
// once multiplied by the scale. Empty, or why the line was refused.
QString readNumbers(RuleLine const& line, double scale, std::vector<double>& numbers)
{
    // Blanks and commas separate alike, so "10,5 3,2" and "10 5 3 2" both give four numbers. Pairs
    // are formed later by counting, not by the commas.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QStringList items = QString::fromLatin1(line.text).split(separators, Qt::SkipEmptyParts);
    for (QString const& item : items) {
        bool ok = false;
        double value = item.toDouble(&ok);
        if (!ok)
            return tr("offsets expected at line %1").arg(line.number);
        if (!isWithinCoordinateBound(value * scale))
            return tr("the offset %1 at line %2 is out of range once scaled").arg(item).arg(line.number);
        // The value goes in unscaled; the scale above serves the range check only, and read()
        // applies it when it builds the points.
        numbers.push_back(value);
    }
    return QString();
}

} // namespace

RuleTable::RuleTable() : m_units(Metric), m_type(Import::ImpExpNone) {}

// Reinterprets offsets already held as if their numbers had been written in the other units. A
// metric 10 is held as 1 cm; switching to English multiplies by 25.4 and gives 25.4 cm, which is
// 10 inches. The factor given to read() stays in the values.
void RuleTable::takeUnits(Units units)
{
    if (units == m_units)
        return;
    // Offsets are read as millimetres (metric) or inches (English).
    double const ratio = units == English ? kInchInCm / 0.1 : 0.1 / kInchInCm;
    for (auto& rule : m_rules)
        for (GeoPoint2D& offset : rule.second)
            offset = GeoPoint2D(offset.x() * ratio, offset.y() * ratio);
    m_units = units;
}

void RuleTable::clear()
{
    *this = RuleTable();
}

int RuleTable::sizeIndex(std::string const& name) const
{
    auto found = m_sizePositions.find(name);
    return found == m_sizePositions.end() ? -1 : found->second;
}

void RuleTable::addSize(std::string const& name)
{
    // For a repeated name emplace keeps the first position, while the list below still grows. Each
    // entry stands for one column of offsets, so a repeat must keep its place.
    m_sizePositions.emplace(name, int(m_sizes.size()));
    m_sizes.push_back(name);
}

// Returns a copy, and an empty vector for a rule number the table doesn't hold. A known rule has
// one point per size.
std::vector<GeoPoint2D> RuleTable::deltas(int number) const
{
    auto found = m_rules.find(number);
    return found == m_rules.end() ? std::vector<GeoPoint2D>() : found->second;
}

void RuleTable::buildNest()
{
    // A name is a size number when it is the number written plainly ("36", not "036") and
    // the database can hold it.
    std::vector<int> numbers(m_sizes.size(), -1);
    // Slot 0 exists because a size may be named "0"; the search for free numbers starts at 1 and
    // never hands it out.
    std::vector<bool> taken(std::size_t(kMaxSizeNumber) + 1, false);
    m_renumbered.clear();
    // Names that are numbers claim them first, so that a position can't take a number a later name
    // needs. For "S", "1", "M" the name "1" gets 1, then S moves on from 1 to 2 and M gets 3.
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        QString name = QString::fromStdString(m_sizes[i]);
        bool ok = false;
        int number = name.toInt(&ok);
        if (!ok || number < 0 || QString::number(number) != name)
            continue;
        if (number > kMaxSizeNumber)
            m_renumbered << name;
        else if (!taken[std::size_t(number)]) {
            numbers[i] = number;
            taken[std::size_t(number)] = true;
        }
    }
    // The others by their position, or the next free number; the search goes on from the
    // last number given, as every number below it is taken.
    int next = 1;
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        if (numbers[i] >= 0)
            continue;
        next = std::max(next, int(i) + 1);
        while (next <= kMaxSizeNumber && taken[std::size_t(next)])
            ++next;
        // Relies on a number from 1 up still being free; with none left, the index would lie one
        // past the vector.
        if (next > kMaxSizeNumber) // past the end: the lowest free number
            next = int(std::find(taken.begin() + 1, taken.end(), false) - taken.begin());
        numbers[i] = next;
        taken[std::size_t(next)] = true;
    }

    // Sizes listed before the sample size become small and those after it large, by list order and
    // not by number. If the sample size isn't in the list, base is -1, every size is medium and
    // the medium size is set to -1.
    int base = sizeIndex(m_sampleSize);
    m_nest = GradingNest();
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        QString name = QString::fromStdString(m_sizes[i]);
        SizeBreak sizeBreak = base < 0 || int(i) == base ? SizeBreak::medium
                                                          : (int(i) < base ? SizeBreak::small : SizeBreak::large);
        // The name is kept beside the number only where the two differ, so "036" or "S" isn't lost
        // when it is numbered.
        QString specials = name == QString::number(numbers[i]) ? QString() : name;
        m_nest.insertSize(GradingSize(numbers[i], sizeBreak, specials), false);
    }
    m_nest.setMediumSize(base >= 0 ? numbers[std::size_t(base)] : -1);
}

void RuleTable::initRuleTable(std::list<Section> const& sections, double, Import::ImpExpType type)
{
    clear();
    m_type = type;
    for (Section const& section : sections) {
        // The first sample size that isn't empty wins, while a later units entry replaces an
        // earlier one. Any units other than ENGLISH count as metric here, whereas read() refuses
        // unknown ones.
        for (HeaderEntry const& entry : section.headers) {
            QByteArray key = normalizedKey(QByteArray::fromStdString(entry.name));
            if (key == "SAMPLESIZE" && m_sampleSize.empty())
                m_sampleSize = entry.value;
            else if (key == "UNITS")
                m_units = QByteArray::fromStdString(entry.value).trimmed().toUpper() == "ENGLISH" ? English : Metric;
        }
        for (Block const& block : section.blocks) {
            for (Text const& text : block.texts) {
                if (text.layer < 1 || text.layer > 3)
                    continue;
                // Only texts with exactly one colon count, such as "Size: 36", which yields "36".
                QList<QByteArray> parts = QByteArray::fromStdString(text.value).split(':');
                if (parts.size() != 2 || parts[0].trimmed().toUpper() != "SIZE")
                    continue;
                std::string size = trimmedString(parts[1]);
                // The same size may turn up in many blocks; it is added once, at the place where
                // it was first seen.
                if (!size.empty() && sizeIndex(size) < 0)
                    addSize(size);
            }
        }
    }
    // Beyond the limit the names stay in the list but the nest remains as clear() left it.
    if (int(m_sizes.size()) <= kMaxSizes)
        buildNest();
}

// Reads header lines up to the first rule, checks units and size count, then reads rules until
// END. On failure the table is left empty, not as it was before the call, and the reason goes to
// error if that isn't null.
bool RuleTable::read(QByteArray const& text, double factor, QString* error)
{
    clear();
    m_type = Import::ImpExpDxf;
    auto failure = [&](QString const& why) {
        clear();
        if (error)
            *error = why;
        return false;
    };

    QList<RuleLine> lines = splitLines(text);
    int numberOfSizes = -1;
    int sizesLine = 0;
    // The units default to metric after clear(), so only this flag tells a stated METRIC from a
    // missing line.
    bool hasUnits = false;
    bool ended = false;
    int index = 0;
    // The line that names sizes: the SIZE LIST line and the lines without a key after it,
    // where a writer wraps a long list.
    int sizeListLine = 0;
    auto addSizes = [&](QByteArray const& names) {
        for (QByteArray const& size : names.simplified().split(' '))
            if (!size.isEmpty())
                addSize(size.toStdString());
        return int(m_sizes.size()) <= kMaxSizes;
    };
    auto tooManySizes = [&](RuleLine const& line) {
        return failure(tr("the size list at line %1 names %2 sizes; at most %3 sizes can be held")
                           .arg(line.number)
                           .arg(m_sizes.size())
                           .arg(kMaxSizes));
    };
    // Everything up to the first rule: the version line and the "KEY: value" lines.
    for (; index < lines.size() && lines[index].key != "RULE"; ++index) {
        RuleLine const& line = lines[index];
        if (isEnd(line)) {
            ended = true;
            break;
        }
        if (line.key.isEmpty()) {
            if (sizeListLine > 0 && !addSizes(line.text))
                return tooManySizes(line);
            continue;
        }
        // Any keyed line closes the size list, so later lines without a key are skipped instead of
        // being taken for size names.
        sizeListLine = 0;
        if (line.key == "AUTHOR")
            m_author = line.value.toStdString();
        else if (line.key == "CREATIONDATE")
            m_creationDate = line.value.toStdString();
        else if (line.key == "CREATIONTIME")
            m_creationTime = line.value.toStdString();
        else if (line.key == "GRADERULETABLE")
            m_tableName = line.value.toStdString();
        else if (line.key == "SAMPLESIZE")
            m_sampleSize = line.value.toStdString();
        else if (line.key == "UNITS") {
            QByteArray units = line.value.toUpper();
            if (units != "METRIC" && units != "ENGLISH")
                return failure(tr("unknown units \"%1\" at line %2").arg(QString::fromLatin1(line.value)).arg(line.number));
            m_units = units == "METRIC" ? Metric : English;
            hasUnits = true;
        } else if (line.key == "NUMBEROFSIZES") {
            bool ok = false;
            numberOfSizes = line.value.toInt(&ok);
            if (!ok || numberOfSizes < 1)
                return failure(tr("number of sizes expected at line %1").arg(line.number));
            if (numberOfSizes > kMaxSizes)
                return failure(tr("%1 sizes at line %2; at most %3 sizes can be held")
                                   .arg(numberOfSizes)
                                   .arg(line.number)
                                   .arg(kMaxSizes));
            sizesLine = line.number;
        } else if (line.key == "SIZELIST") {
            sizeListLine = line.number;
            if (!addSizes(line.value))
                return tooManySizes(line);
        }
    }
    if (!hasUnits)
        return failure(tr("the UNITS line is missing"));
    // Without a stated count the size list sets it; with both, they must agree, as the count
    // decides how many offsets each rule needs.
    if (numberOfSizes < 0)
        numberOfSizes = int(m_sizes.size());
    if (numberOfSizes == 0)
        return failure(tr("the SIZE LIST line is missing"));
    if (!m_sizes.empty() && int(m_sizes.size()) != numberOfSizes)
        return failure(tr("the size list names %1 sizes where the table has %2").arg(m_sizes.size()).arg(numberOfSizes));

    double const toCentimeters = (m_units == Metric ? 0.1 : kInchInCm) * factor;
    // Some writers end the file after its last rule without an END line: a file that ends
    // after a rule with an offset for every size is complete.
    bool lastRuleComplete = false;
    std::size_t mostPairs = 0;
    while (!ended && index < lines.size()) {
        RuleLine const& ruleLine = lines[index++];
        if (isEnd(ruleLine)) {
            ended = true;
            break;
        }
        // "DELTA 12" becomes "DELTA12", and the digits after the fifth character give rule 12. A
        // bare "DELTA" leaves ok false and is refused.
        QByteArray delta = normalizedKey(ruleLine.value);
        bool ok = false;
        int number = delta.startsWith("DELTA") ? delta.mid(5).toInt(&ok) : 0;
        if (ruleLine.key != "RULE" || !ok)
            return failure(tr("RULE: DELTA expected at line %1").arg(ruleLine.number));
        // Checked before the offsets are allocated, so a large size count times many rules can't
        // exhaust memory.
        if ((m_rules.size() + 1) * std::size_t(numberOfSizes) > std::size_t(kMaxOffsets))
            return failure(tr("the rule at line %1 makes more than %2 offsets; no rule file holds so many")
                               .arg(ruleLine.number)
                               .arg(kMaxOffsets));
        std::vector<double> numbers;
        // A rule's offsets may run over several lines, up to the next keyed line or END.
        for (; index < lines.size() && lines[index].key.isEmpty() && !isEnd(lines[index]); ++index) {
            QString refused = readNumbers(lines[index], toCentimeters, numbers);
            if (!refused.isEmpty())
                return failure(refused);
        }
        // An odd last number is dropped. With three sizes, "0,0 1,2 3" makes two pairs, and the
        // third size gets 0,0.
        std::size_t const pairs = numbers.size() / 2;
        mostPairs = std::max(mostPairs, pairs);
        lastRuleComplete = pairs >= std::size_t(numberOfSizes);
        if (pairs < std::size_t(numberOfSizes))
            if (TextLineComposer<char>* log = DefaultLogger(LogLevel3))
                *log << "Grade rule" << number << "has offsets for" << int(pairs) << "of" << numberOfSizes
                     << "sizes; 0,0 taken for the others";
        std::vector<GeoPoint2D> offsets(std::size_t(numberOfSizes), GeoPoint2D(0.0, 0.0));
        // Pairs beyond the number of sizes are ignored. In a metric file with factor 1, "10,5" is
        // stored as 1.0 and 0.5 cm.
        for (std::size_t size = 0; size < std::min(pairs, offsets.size()); ++size)
            offsets[size] = GeoPoint2D(numbers[2 * size] * toCentimeters, numbers[2 * size + 1] * toCentimeters);
        // A rule number that comes again replaces the earlier offsets.
        m_rules[number] = offsets;
    }
    if (!ended && !lastRuleComplete)
        return failure(tr("the END line is missing; the file is cut short"));
    // Without a size list, the sizes are only what the offsets give.
    if (m_sizes.empty() && std::size_t(numberOfSizes) > mostPairs)
        return failure(tr("%1 sizes at line %2, but no size list and no rule with offsets for as many")
                           .arg(numberOfSizes)
                           .arg(sizesLine));
    buildNest();
    return true;
}

} // namespace QorSystem
