#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/RuleTable.h>

#include <QorCore/Logger.h>
#include <Shapebase/GradingNest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {

// Points closer than this are one point where chains are joined into a contour.
const double kJoinTolerance = 1e-6;

GeoPoint2D offsetAt(std::vector<GeoPoint2D> const& grading, std::size_t index)
{
    return index < grading.size() ? grading[index] : GeoPoint2D(0.0, 0.0);
}

// Distance from p to the segment a-b.
double segmentDistance(Point const& p, Point const& a, Point const& b)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    double x = a.x + t * dx - p.x;
    double y = a.y + t * dy - p.y;
    return std::sqrt(x * x + y * y);
}

bool isAnchor(Point const& point)
{
    return point.type != Point::CurvePoint;
}

// A turn point, a notch or a drill hole.
bool isMarked(Point const& point)
{
    return point.type != Point::CurvePoint && point.type != Point::PlainPoint;
}

} // namespace

InfoPoint::InfoPoint(Point const* vertex, Point const* previous, Point const* next) : angle(0.0), l1(0.0), l2(0.0)
{
    if (!vertex || !previous || !next)
        return;
    double ax = vertex->x - previous->x;
    double ay = vertex->y - previous->y;
    double bx = next->x - vertex->x;
    double by = next->y - vertex->y;
    l1 = std::sqrt(ax * ax + ay * ay);
    l2 = std::sqrt(bx * bx + by * by);
    if (l1 > 0.0 && l2 > 0.0)
        angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by) * 180.0 / M_PI;
}

void Calcule_Gradation_Intermediaire(Point const& from, Point const& to, Point& between)
{
    double dx = to.x - from.x;
    double dy = to.y - from.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((between.x - from.x) * dx + (between.y - from.y) * dy) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    std::size_t count = std::max(from.grading.size(), to.grading.size());
    between.grading.assign(count, GeoPoint2D());
    for (std::size_t i = 0; i < count; ++i)
        between.grading[i] = offsetAt(from.grading, i) * (1.0 - t) + offsetAt(to.grading, i) * t;
}

void dealPointGrand(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines)
{
    for (auto& sew : sewLines) {
        for (Point& point : sew.second.vertices) {
            if (point.tag != 0)
                continue;
            for (auto const& line : boundary) {
                for (Point const& vertex : line.second.vertices) {
                    if (vertex.tag != 0 && Import::isSamePos(point, vertex, 1e-5)) {
                        point.tag = vertex.tag;
                        break;
                    }
                }
                if (point.tag != 0)
                    break;
            }
        }
    }
}

void setPointGrand(RuleTable& rules, std::vector<Polyline>& chains, Import::ImpExpType)
{
    for (Polyline& chain : chains)
        for (Point& point : chain.vertices)
            if (point.tag > 0 && rules.hasRule(point.tag))
                point.grading = rules.deltas(point.tag);
}

void setPointGrand(GradingNest& nest, std::vector<Polyline>& chains)
{
    std::size_t count = std::size_t(std::max(nest.sizeCount(), 0));
    for (Polyline& chain : chains)
        for (Point& point : chain.vertices)
            point.grading.resize(count, GeoPoint2D());
}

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

bool isSameLine(Line const& a, Line const& b, double tolerance)
{
    return (isSamePos(a.start, b.start, tolerance) && isSamePos(a.end, b.end, tolerance))
        || (isSamePos(a.start, b.end, tolerance) && isSamePos(a.end, b.start, tolerance));
}

void changeLineEndPointType(std::vector<Polyline>& chains)
{
    for (Polyline& chain : chains) {
        if (chain.vertices.empty())
            continue;
        for (Point* end : {&chain.vertices.front(), &chain.vertices.back()})
            if (end->type == Point::PlainPoint || end->type == Point::CurvePoint)
                end->type = Point::TurnPoint;
    }
}

void changeTypePointOfIntersection(std::vector<Polyline>& chains)
{
    for (std::size_t i = 0; i < chains.size(); ++i) {
        for (Point& point : chains[i].vertices) {
            if (point.type != Point::PlainPoint && point.type != Point::CurvePoint)
                continue;
            for (std::size_t j = 0; j < chains.size() && point.type != Point::TurnPoint; ++j) {
                if (j == i)
                    continue;
                for (Point const& other : chains[j].vertices) {
                    if (isSamePos(point, other, kJoinTolerance)) {
                        point.type = Point::TurnPoint;
                        break;
                    }
                }
            }
        }
    }
}

ImpExpMaths::ImpExpMaths(ImpExpType type) : m_type(type) {}

void ImpExpMaths::deleteOverPointInSewAndOutline(std::map<int, Polyline>&, std::map<int, Polyline>&) {}

void ImpExpMaths::optimizeCurve(Polyline&, std::map<int, Polyline>&) {}

QorContourPtr ImpExpMaths::convertToContour(std::map<int, Polyline> lines, RuleTable& rules)
{
    std::vector<Polyline> chains;
    while (!lines.empty()) {
        std::size_t before = lines.size();
        std::vector<Polyline> next = sortPolyline(lines);
        chains.insert(chains.end(), next.begin(), next.end());
        if (lines.size() >= before)
            lines.erase(lines.begin());
    }
    setPointsGrading(rules, chains);
    GradingNest nest = rules.gradingNest();
    return convertToContour(chains, nest);
}

QorContourPtr ImpExpMaths::convertToContour(std::vector<Polyline>& chains, GradingNest& nest)
{
    resetPolyline(chains);
    std::vector<Point> points = linePoints(chains);
    QorContourPtr contour(new QorContour);
    if (points.empty())
        return contour;
    // Closed: the last point repeats the first, or one chain is flagged closed (DXF flag 1).
    bool repeats = points.size() > 2 && isSamePos(points.front(), points.back(), kJoinTolerance);
    bool flagged = points.size() > 2 && chains.size() == 1 && chains.front().flags > 0 && (chains.front().flags & 1);
    if (repeats || flagged) {
        // The ring starts at a point that is no curve point, so that no run of curve
        // points wraps round its start.
        if (repeats)
            points.pop_back();
        auto anchor = std::find_if(points.begin(), points.end(), isAnchor);
        if (anchor == points.end())
            points.front().type = Point::TurnPoint;
        else
            std::rotate(points.begin(), anchor, points.end());
        points.push_back(points.front());
    }
    std::vector<QorPointPtr> contourPoints;
    std::vector<QorCurvePtr> curves;
    convertToCurveList(0, int(points.size()) - 1, points, nest, contourPoints, curves);
    for (QorPointPtr const& point : contourPoints)
        contour->addPoint(point);
    for (QorCurvePtr const& curve : curves)
        contour->addCurve(curve);
    return contour;
}

std::list<QorContourPtr> ImpExpMaths::convertToContourList(std::map<int, Polyline>& boundary,
                                                           std::map<int, Polyline>& lines, RuleTable& rules,
                                                           bool forSewing)
{
    std::map<int, Polyline> remaining = lines;
    std::vector<Polyline> chains;
    while (!remaining.empty()) {
        std::size_t before = remaining.size();
        std::vector<Polyline> next = sortPolyline(remaining);
        chains.insert(chains.end(), next.begin(), next.end());
        if (remaining.size() >= before)
            remaining.erase(remaining.begin());
    }
    if (!forSewing)
        changeLineEndPointType(chains);
    changeTypePointOfIntersection(chains);
    setPointsGrading(rules, chains);
    GradingNest nest = rules.gradingNest();
    std::list<QorContourPtr> contours;
    for (Polyline const& chain : chains) {
        std::vector<Polyline> single(1, chain);
        QorContourPtr contour = convertToContour(single, nest);
        if (!contour->points().empty())
            contours.push_back(contour);
    }
    return contours;
}

void ImpExpMaths::sewPointToBorderPoint(std::map<int, Polyline>&, std::map<int, Polyline>&, double, bool) {}

void ImpExpMaths::oneSewPointToBorderPoint(std::map<int, Polyline>&, Polyline&, double) {}

std::vector<Point> ImpExpMaths::linePoints(std::vector<Polyline> const& chains)
{
    std::vector<Point> points;
    for (Polyline const& chain : chains) {
        for (Point const& point : chain.vertices) {
            if (&point == &chain.vertices.front() && !points.empty() && isSamePos(points.back(), point, kJoinTolerance))
                continue;
            points.push_back(point);
        }
    }
    return points;
}

QorCurvePtr ImpExpMaths::createCurve(QorPointPtr const& start, QorPointPtr const& end,
                                     std::vector<QorPointPtr> const& inner)
{
    QorCurvePtr curve(new QorCurve(start, end));
    if (inner.empty() || !start || !end)
        return curve;
    // The control of the quadratic through the middle inner point, graded the same way.
    QorPoint const& middle = *inner[inner.size() / 2];
    QorPoint& control = *curve->control();
    GeoPoint2D position = GeoPoint2D(middle.x(), middle.y()) * 2.0 - (*start + *end) * 0.5;
    control.set(position.x(), position.y());
    std::size_t count = std::max(middle.grading.size(), std::max(start->grading.size(), end->grading.size()));
    control.grading.assign(count, GeoPoint2D());
    for (std::size_t i = 0; i < count; ++i)
        control.grading[i] = offsetAt(middle.grading, i) * 2.0
                           - (offsetAt(start->grading, i) + offsetAt(end->grading, i)) * 0.5;
    return curve;
}

void ImpExpMaths::fittingCurve(std::vector<Point>&) {}

std::vector<Polyline> ImpExpMaths::sortPolyline(std::map<int, Polyline>& lines)
{
    std::vector<Polyline> result;
    if (lines.empty())
        return result;
    result.push_back(lines.begin()->second);
    lines.erase(lines.begin());
    return result;
}

void ImpExpMaths::resetPolyline(std::vector<Polyline>& chains)
{
    for (Polyline& chain : chains) {
        auto previous = chain.vertices.begin();
        if (previous == chain.vertices.end())
            continue;
        for (auto point = std::next(previous); point != chain.vertices.end();) {
            if (!isSamePos(*previous, *point, 1e-9)) {
                previous = point++;
                continue;
            }
            // The repetition that carries a turn point, a notch or a drill hole wins.
            if (isMarked(*point) && !isMarked(*previous))
                *previous = *point;
            point = chain.vertices.erase(point);
        }
    }
}

void ImpExpMaths::setPointsGrading(RuleTable& rules, std::vector<Polyline>& chains)
{
    setPointGrand(rules, chains, m_type);
}

QorPointPtr ImpExpMaths::newPoint(Point const& point, GradingNest& nest)
{
    QorPointPtr created(new QorPoint(point.x, point.y, QorPoint::PlainPoint));
    created->grading = point.grading;
    created->grading.resize(std::size_t(std::max(nest.sizeCount(), 0)), GeoPoint2D());
    if (point.type == Point::Notch) {
        // The notch's direction from its angle; none (720) means along the contour normal.
        bool hasAngle = std::isfinite(point.notchAngle) && std::fabs(point.notchAngle - 720.0) > 1e-9;
        double radians = point.notchAngle * M_PI / 180.0;
        created->setNotch(hasAngle ? std::cos(radians) : 0.0, hasAngle ? std::sin(radians) : 0.0, 2);
    }
    return created;
}

void ImpExpMaths::convertToCurveList(int start, int end, std::vector<Point> const& points, GradingNest& nest,
                                     std::vector<QorPointPtr>& pointsOut, std::vector<QorCurvePtr>& curvesOut)
{
    start = std::max(start, 0);
    end = std::min(end, int(points.size()) - 1);
    if (start > end)
        return;
    QorPointPtr anchor;
    std::vector<QorPointPtr> inner;
    std::vector<Point> run;
    for (int i = start; i <= end; ++i) {
        Point const& point = points[std::size_t(i)];
        if (i != start && i != end && !isAnchor(point)) {
            run.push_back(point);
            continue;
        }
        if (!run.empty()) {
            fittingCurve(run);
            for (Point const& curvePoint : run) {
                inner.push_back(newPoint(curvePoint, nest));
                pointsOut.push_back(inner.back());
            }
        }
        QorPointPtr created = newPoint(point, nest);
        pointsOut.push_back(created);
        if (anchor && !inner.empty())
            curvesOut.push_back(createCurve(anchor, created, inner));
        anchor = created;
        inner.clear();
        run.clear();
    }
}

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

bool ImpExpMaths::isOverLine(Polyline const& candidate, Polyline const& chain) const
{
    if (candidate.vertices.empty() || chain.vertices.empty())
        return false;
    for (Point const& point : candidate.vertices) {
        bool onChain = chain.vertices.size() == 1 && isSamePos(point, chain.vertices.front(), 1e-4);
        for (auto a = chain.vertices.begin(), b = std::next(a); !onChain && b != chain.vertices.end(); ++a, ++b)
            onChain = segmentDistance(point, *a, *b) <= 1e-4;
        if (!onChain)
            return false;
    }
    return true;
}

bool ImpExpMaths::isOverLine(Polyline const& candidate, std::map<int, Polyline> const& lines) const
{
    for (auto const& line : lines)
        if (isOverLine(candidate, line.second))
            return true;
    return false;
}

void ImpExpMaths::deleteTwoPointMap(std::map<int, Polyline>& lines) const
{
    for (auto line = lines.begin(); line != lines.end();) {
        std::list<Point> const& points = line->second.vertices;
        bool apart = std::any_of(points.begin(), points.end(),
                                 [&points](Point const& p) { return !isSamePos(p, points.front(), 1e-9); });
        if (points.size() < 2 || !apart)
            line = lines.erase(line);
        else
            ++line;
    }
}

double ImpExpMaths::area(Polyline const& polyline)
{
    double twice = 0.0;
    std::list<Point> const& points = polyline.vertices;
    for (auto a = points.begin(); a != points.end(); ++a) {
        auto b = std::next(a) == points.end() ? points.begin() : std::next(a);
        twice += a->x * b->y - b->x * a->y;
    }
    return std::fabs(twice) / 2.0;
}

bool ImpExpMaths::compareArea(Polyline const& a, Polyline const& b) const
{
    return area(a) > area(b);
}

void ImpExpMaths::setGradingPoint(std::map<int, Point> perSize, Point base, std::vector<GeoPoint2D>& vectors) const
{
    vectors.clear();
    int last = perSize.empty() ? -1 : perSize.rbegin()->first;
    for (int index = 0; index <= last; ++index) {
        auto found = perSize.find(index);
        vectors.push_back(found == perSize.end() ? GeoPoint2D(0.0, 0.0)
                                                 : GeoPoint2D(found->second.x - base.x, found->second.y - base.y));
    }
}

void ImpExpMaths::deleteOverPointInSewAndinternalline(std::map<int, Polyline>&, std::map<int, Polyline>&) {}

// Plot and cut file records and their curves.

namespace {

void appendLines(std::map<int, Polyline> const& lines, std::map<int, Polyline>& target)
{
    for (auto const& line : lines) {
        int key = target.empty() ? 0 : target.rbegin()->first + 1;
        target[key] = line.second;
    }
}

double firstBoundaryArea(DxfPieces const& record)
{
    return record.boundary.empty() ? 0.0 : ImpExpMaths::area(record.boundary.begin()->second);
}

void includePoint(GeoRectangle& bounds, Point const& point)
{
    bounds.include(GeoPoint2D(point.x, point.y));
}

} // namespace

void ImpExpMaths::convertToCurveList(QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> run,
                                     GradingNest& nest, std::vector<QorPointPtr>& points,
                                     std::vector<QorCurvePtr>& curves)
{
    std::vector<QorPointPtr> inner;
    for (Point const& point : run) {
        inner.push_back(newPoint(point, nest));
        inner.back()->setCategory(QorPoint::CurvePoint);
        points.push_back(inner.back());
    }
    if (start && end)
        curves.push_back(createCurve(start, end, inner));
}

void ImpExpMaths::dealCloseCurve(QorContourPtr const& contour, std::vector<QorCurvePtr>& curves, GradingNest& nest,
                                 QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> run)
{
    if (!contour || run.empty())
        return;
    std::size_t const middle = run.size() / 2;
    QorPointPtr turn = newPoint(run[middle], nest);
    turn->setCategory(QorPoint::PlainPoint);
    std::vector<QorPointPtr> points;
    std::vector<QorCurvePtr> made;
    convertToCurveList(start, turn, std::vector<Point>(run.begin(), run.begin() + long(middle)), nest, points, made);
    for (QorPointPtr const& point : points)
        contour->addPoint(point);
    contour->addPoint(turn);
    points.clear();
    convertToCurveList(turn, end, std::vector<Point>(run.begin() + long(middle) + 1, run.end()), nest, points, made);
    for (QorPointPtr const& point : points)
        contour->addPoint(point);
    curves.insert(curves.end(), made.begin(), made.end());
}

int ImpExpMaths::compareArea(DxfPieces const& stored, DxfPieces const& added) const
{
    return firstBoundaryArea(stored) >= firstBoundaryArea(added) ? 0 : 1;
}

GeoRectangle ImpExpMaths::compareArea(DxfPieces const& record) const
{
    GeoRectangle bounds;
    for (std::map<int, Polyline> const* lines : {&record.boundary, &record.sewLines, &record.internalLines})
        for (auto const& line : *lines)
            for (Point const& point : line.second.vertices)
                includePoint(bounds, point);
    for (std::list<Point> const* points : {&record.points, &record.internalPoints})
        for (Point const& point : *points)
            includePoint(bounds, point);
    for (QListEx<QorText> const* texts : {&record.infoTexts, &record.texts})
        for (QorText const& text : *texts)
            bounds.include(GeoPoint2D(text.x, text.y));
    return bounds;
}

void ImpExpMaths::copyDxfPiece(DxfPieces const& source, DxfPieces& target) const
{
    if (target.boundary.empty())
        target.boundary = source.boundary;
    else
        appendLines(source.boundary, target.internalLines);
    appendLines(source.sewLines, target.sewLines);
    appendLines(source.internalLines, target.internalLines);
    target.infoTexts.append(source.infoTexts);
    target.texts.append(source.texts);
    target.points.insert(target.points.end(), source.points.begin(), source.points.end());
    target.internalPoints.insert(target.internalPoints.end(), source.internalPoints.begin(),
                                 source.internalPoints.end());
    if (target.mirrorLine.number < 0)
        target.mirrorLine = source.mirrorLine;
    if (target.gradeReferenceLine.number < 0)
        target.gradeReferenceLine = source.gradeReferenceLine;
    if (target.sizeName.empty())
        target.sizeName = source.sizeName;
    if (target.pieceName.empty())
        target.pieceName = source.pieceName;
}

} // namespace Import
} // namespace QorSystem
