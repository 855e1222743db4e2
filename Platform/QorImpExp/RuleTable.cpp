#include <QorImpExp/RuleTable.h>

#include <QorCore/Logger.h>
#include <QorGeo/GeoConstants.h>

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace QorSystem {

namespace {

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
    int number;
    QByteArray key; // normalized; empty for a line without a colon
    QByteArray value;
    QByteArray text;
};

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

bool isEnd(RuleLine const& line)
{
    return line.key.isEmpty() && normalizedKey(line.text) == "END";
}

// The numbers of a line of offsets: pairs "dx,dy" apart by blanks.
bool readNumbers(RuleLine const& line, std::vector<double>& numbers)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QStringList items = QString::fromLatin1(line.text).split(separators, Qt::SkipEmptyParts);
    for (QString const& item : items) {
        bool ok = false;
        double value = item.toDouble(&ok);
        if (!ok)
            return false;
        numbers.push_back(value);
    }
    return true;
}

} // namespace

RuleTable::RuleTable() : m_units(Metric), m_type(Import::ImpExpNone) {}

void RuleTable::clear()
{
    *this = RuleTable();
}

int RuleTable::sizeIndex(std::string const& name) const
{
    auto found = std::find(m_sizes.begin(), m_sizes.end(), name);
    return found == m_sizes.end() ? -1 : int(found - m_sizes.begin());
}

std::vector<GeoPoint2D> RuleTable::deltas(int number) const
{
    auto found = m_rules.find(number);
    return found == m_rules.end() ? std::vector<GeoPoint2D>() : found->second;
}

GradingNest RuleTable::gradingNest() const
{
    // A name is a size number when it is the number written plainly ("36", not "036").
    std::vector<int> numbers(m_sizes.size(), -1);
    std::vector<bool> taken;
    auto take = [&taken](int number) {
        if (number >= int(taken.size()))
            taken.resize(std::size_t(number) + 1, false);
        taken[std::size_t(number)] = true;
    };
    auto isTaken = [&taken](int number) { return number < int(taken.size()) && taken[std::size_t(number)]; };
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        QString name = QString::fromStdString(m_sizes[i]);
        bool ok = false;
        int number = name.toInt(&ok);
        if (ok && number >= 0 && number < 100000 && QString::number(number) == name && !isTaken(number)) {
            numbers[i] = number;
            take(number);
        }
    }
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        if (numbers[i] >= 0)
            continue;
        int number = int(i) + 1;
        while (isTaken(number))
            ++number;
        numbers[i] = number;
        take(number);
    }

    int base = sizeIndex(m_sampleSize);
    GradingNest nest;
    for (std::size_t i = 0; i < m_sizes.size(); ++i) {
        QString name = QString::fromStdString(m_sizes[i]);
        SizeBreak sizeBreak = base < 0 || int(i) == base ? SizeBreak::medium
                                                          : (int(i) < base ? SizeBreak::small : SizeBreak::large);
        QString specials = name == QString::number(numbers[i]) ? QString() : name;
        nest.insertSize(GradingSize(numbers[i], sizeBreak, specials), false);
    }
    if (base >= 0)
        nest.setMediumSize(numbers[std::size_t(base)]);
    else
        nest.setMediumSize(-1);
    return nest;
}

void RuleTable::initRuleTable(std::list<Section> const& sections, double, Import::ImpExpType type)
{
    clear();
    m_type = type;
    for (Section const& section : sections) {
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
                QList<QByteArray> parts = QByteArray::fromStdString(text.value).split(':');
                if (parts.size() != 2 || parts[0].trimmed().toUpper() != "SIZE")
                    continue;
                std::string size = trimmedString(parts[1]);
                if (!size.empty() && sizeIndex(size) < 0)
                    m_sizes.push_back(size);
            }
        }
    }
}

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
    bool hasUnits = false;
    bool ended = false;
    int index = 0;
    // Everything up to the first rule: the version line and the "KEY: value" lines.
    for (; index < lines.size() && lines[index].key != "RULE"; ++index) {
        RuleLine const& line = lines[index];
        if (isEnd(line)) {
            ended = true;
            break;
        }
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
        } else if (line.key == "SIZELIST") {
            for (QByteArray const& size : line.value.simplified().split(' '))
                if (!size.isEmpty())
                    m_sizes.push_back(size.toStdString());
        }
    }
    if (!hasUnits)
        return failure(tr("the UNITS line is missing"));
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
    while (!ended && index < lines.size()) {
        RuleLine const& ruleLine = lines[index++];
        if (isEnd(ruleLine)) {
            ended = true;
            break;
        }
        QByteArray delta = normalizedKey(ruleLine.value);
        bool ok = false;
        int number = delta.startsWith("DELTA") ? delta.mid(5).toInt(&ok) : 0;
        if (ruleLine.key != "RULE" || !ok)
            return failure(tr("RULE: DELTA expected at line %1").arg(ruleLine.number));
        std::vector<double> numbers;
        for (; index < lines.size() && lines[index].key.isEmpty() && !isEnd(lines[index]); ++index)
            if (!readNumbers(lines[index], numbers))
                return failure(tr("offsets expected at line %1").arg(lines[index].number));
        lastRuleComplete = numbers.size() >= std::size_t(numberOfSizes) * 2;
        std::vector<GeoPoint2D> offsets;
        for (int size = 0; size < numberOfSizes; ++size) {
            std::size_t at = std::size_t(size) * 2;
            if (at + 1 < numbers.size()) {
                offsets.push_back(GeoPoint2D(numbers[at] * toCentimeters, numbers[at + 1] * toCentimeters));
                continue;
            }
            if (TextLineComposer<char>* log = DefaultLogger(LogLevel3))
                *log << "Grade rule" << number << "has no offset for size" << size + 1 << "; 0,0 taken";
            offsets.push_back(GeoPoint2D(0.0, 0.0));
        }
        m_rules[number] = offsets;
    }
    if (!ended && !lastRuleComplete)
        return failure(tr("the END line is missing; the file is cut short"));
    return true;
}

} // namespace QorSystem
