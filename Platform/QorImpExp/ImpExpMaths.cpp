#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/RuleTable.h>

#include <QorCore/Logger.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace QorSystem {
namespace Import {

namespace {

std::string normalizedName(std::string const& name)
{
    std::string normalized;
    for (char c : name)
        if (c != ' ' && c != '\t' && c != '$')
            normalized += char(std::toupper(static_cast<unsigned char>(c)));
    return normalized;
}

void scalePoint(Point& point, double factor)
{
    point.x *= factor;
    point.y *= factor;
    point.attr1 *= factor;
    point.attr3 *= factor;
    for (GeoPoint2D& offset : point.grading)
        offset *= factor;
}

void scalePoints(std::list<Point>& points, double factor)
{
    for (Point& point : points)
        scalePoint(point, factor);
}

void scaleText(Text& text, double factor)
{
    text.x *= factor;
    text.y *= factor;
    text.height *= factor;
}

// The grade-rule file of a drawing: the base name of what the drawing says, in the
// drawing's folder, with the extension ".rul" in any case; empty when there is none.
QString findRuleFile(QString const& dxfFile, std::string const& ruleFile)
{
    QString name = QString::fromLatin1(ruleFile.c_str()).trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString const extension = QStringLiteral(".rul");
    QString stem = name.endsWith(extension, Qt::CaseInsensitive) ? name.left(name.size() - extension.size()) : name;
    if (dxfFile.isEmpty() || stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String(".."))
        return QString();

    QDir folder = QFileInfo(dxfFile).absoluteDir();
    QStringList candidates;
    candidates << stem + extension;
    for (QString const& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        if (entry.size() == stem.size() + extension.size() && entry.startsWith(stem)
            && entry.endsWith(extension, Qt::CaseInsensitive))
            candidates << entry;
    for (QString const& candidate : candidates) {
        QFileInfo info(folder.filePath(candidate));
        if (info.exists() && info.isFile() && !info.isSymLink())
            return info.filePath();
    }
    return QString();
}

} // namespace

bool isSamePos(Point const& a, Point const& b, double tolerance)
{
    return ImpExpMaths::squareDistancePoint(a, b) <= tolerance * tolerance;
}

ImpExpMaths::ImpExpMaths(ImpExpType type) : m_type(type) {}

double ImpExpMaths::squareDistancePoint(Point const& a, Point const& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool ImpExpMaths::extractVariable(std::string const& name, std::list<Section>& sections, std::string& value) const
{
    std::string const wanted = normalizedName(name);
    for (Section const& section : sections) {
        for (HeaderEntry const& entry : section.headers) {
            if (normalizedName(entry.name) == wanted) {
                value = entry.value;
                return true;
            }
        }
    }
    value.clear();
    return false;
}

bool ImpExpMaths::readRuleTable(QString const& dxfFile, std::string const& ruleFile, RuleTable& table,
                                double factor) const
{
    table.clear();
    QString path = findRuleFile(dxfFile, ruleFile);
    QFile file(path);
    if (path.isEmpty() || file.size() > RuleTable::kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.read(RuleTable::kMaxFileSize + 1);
    if (text.size() > RuleTable::kMaxFileSize)
        return false;
    QString error;
    if (table.read(text, factor, &error))
        return true;
    if (TextLineComposer<char>* log = DefaultLogger(LogLevel3))
        *log << "Grade rule file" << path << "not read:" << error;
    return false;
}

void ImpExpMaths::scaleObjectsInSection(Section& section, double factor) const
{
    for (Text& text : section.texts)
        scaleText(text, factor);
    for (Block& block : section.blocks) {
        block.baseX *= factor;
        block.baseY *= factor;
        for (Polyline& polyline : block.polylines)
            scalePoints(polyline.vertices, factor);
        scalePoints(block.points, factor);
        scalePoints(block.keptPoints, factor);
        for (Line& line : block.lines) {
            scalePoint(line.start, factor);
            scalePoint(line.end, factor);
        }
        for (Text& text : block.texts)
            scaleText(text, factor);
        for (Arc& arc : block.arcs) {
            scalePoint(arc.centre, factor);
            arc.radius *= factor;
        }
    }
}

int ImpExpMaths::addToPolylineMap(std::map<int, Polyline>& map, Polyline const& polyline) const
{
    int key = polyline.number < 0 ? 0 : polyline.number;
    while (map.count(key))
        ++key;
    Polyline& filed = map[key];
    filed = polyline;
    filed.number = key;
    return key;
}

} // namespace Import
} // namespace QorSystem
