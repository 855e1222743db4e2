#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/PlotFileParser.h>

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace QorSystem {
namespace Import {

namespace {

QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::Import::PlotFileParser", text);
}

bool isSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t';
}

// The numbers of a parameter text separated by commas or blanks; false when a parameter is
// no finite number. `limit` stops after that many numbers and gives where the rest begins.
bool readNumbers(char const* text, std::vector<double>& numbers, std::size_t limit = std::size_t(-1),
                 char const** rest = nullptr)
{
    numbers.clear();
    char const* p = text;
    char const* end = text + std::strlen(text);
    while (numbers.size() < limit) {
        while (p < end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        if (*p == '+')
            ++p;
        double value = 0.0;
        std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::fixed);
        if (read.ec != std::errc() || !std::isfinite(value) || (read.ptr < end && !isSeparator(*read.ptr)))
            return false;
        numbers.push_back(value);
        p = read.ptr;
    }
    if (rest) {
        if (p < end && isSeparator(*p))
            ++p;
        *rest = p;
    }
    return true;
}

} // namespace

PlotFileParser::PlotFileParser(PlotFileContent* content, double factor)
    : m_x(0.0), m_y(0.0), m_pen(1), m_down(false), m_drawing(false), m_startType(Point::PlainPoint),
      m_startAngle(720.0), m_content(content), m_factor(factor), m_piece(1), m_numbered(false)
{
}

Point PlotFileParser::pointAt(double x, double y, int type, double angle) const
{
    Point point;
    point.layer = m_pen;
    point.type = type;
    point.x = x * m_factor;
    point.y = y * m_factor;
    point.notchAngle = angle;
    return point;
}

void PlotFileParser::moveTo(double x, double y, int type, double angle)
{
    if (!std::isfinite(x * m_factor) || !std::isfinite(y * m_factor))
        return;
    if (m_down) {
        if (!m_drawing)
            penDown();
        m_path.vertices.push_back(pointAt(x, y, type, angle));
    }
    m_x = x;
    m_y = y;
}

void PlotFileParser::penDown(int type, double angle)
{
    m_down = true;
    if (m_drawing)
        return;
    m_drawing = true;
    m_path = Polyline();
    m_path.layer = m_pen;
    m_path.number = m_piece;
    m_path.vertices.push_back(pointAt(m_x, m_y, type, angle));
}

void PlotFileParser::penUp()
{
    endPath();
    m_down = false;
    m_startType = Point::PlainPoint;
    m_startAngle = 720.0;
}

void PlotFileParser::endPath()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    Point const& first = m_path.vertices.front();
    bool moved = false;
    for (Point const& vertex : m_path.vertices) {
        m_path.bounds.include(GeoPoint2D(vertex.x, vertex.y));
        moved = moved || vertex.x != first.x || vertex.y != first.y;
    }
    if (moved) {
        m_content->currentFrame()->addPath(m_path, m_numbered);
    } else {
        Point hole = first;
        hole.type = Point::DrillHole;
        m_content->currentFrame()->addPunchHole(new PlotPunchHole(hole, m_piece), m_numbered);
    }
    m_path = Polyline();
}

void PlotFileParser::addString(std::string const& text)
{
    endPath();
    m_content->currentFrame()->addString(new PlotString(text, pointAt(m_x, m_y, Point::PlainPoint, 720.0), m_piece),
                                         m_numbered);
}

void PlotFileParser::addPunchHole(double x, double y)
{
    endPath();
    Point hole = pointAt(x, y, Point::DrillHole, 720.0);
    if (std::isfinite(hole.x) && std::isfinite(hole.y))
        m_content->currentFrame()->addPunchHole(new PlotPunchHole(hole, m_piece), m_numbered);
}

void PlotFileParser::setPieceNumber(quint16 piece)
{
    endPath();
    m_piece = piece;
    m_numbered = true;
}

void PlotFileParser::newFrame()
{
    endPath();
    m_content->newFrame();
}

PlotFileParserGGT::PlotFileParserGGT(PlotFileContent* content, Traceur traceur, double factor)
    : PlotFileParser(content, factor), m_traceur(traceur), m_relative(false)
{
}

void PlotFileParserGGT::plot(char const* parameters, bool down)
{
    std::vector<double> numbers;
    if (!readNumbers(parameters, numbers))
        return;
    if (down)
        penDown();
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        if (m_relative)
            moveTo(m_x + numbers[i], m_y + numbers[i + 1]);
        else
            moveTo(numbers[i], numbers[i + 1]);
    }
}

void PlotFileParserGGT::Exec(char* command)
{
    if (!command || std::strlen(command) < 2) {
        finish();
        return;
    }
    char const* parameters = command + 2;
    switch ((command[0] << 8) | command[1]) {
    case ('I' << 8) | 'N':
        newFrame();
        m_down = false;
        m_relative = false;
        m_x = m_y = 0.0;
        m_pen = 1;
        break;
    case ('S' << 8) | 'P': {
        penUp();
        std::vector<double> numbers;
        m_pen = readNumbers(parameters, numbers) && !numbers.empty() && std::fabs(numbers[0]) < 32768.0
                  ? int(numbers[0])
                  : 0;
        break;
    }
    case ('P' << 8) | 'U':
        penUp();
        plot(parameters);
        break;
    case ('P' << 8) | 'D':
        plot(parameters, true);
        break;
    case ('P' << 8) | 'A':
        m_relative = false;
        plot(parameters);
        break;
    case ('P' << 8) | 'R':
        m_relative = true;
        plot(parameters);
        break;
    case ('L' << 8) | 'B':
        if (std::strlen(parameters) > std::size_t(CmdExtractor::kMaxLabel))
            fail(tr("A label is longer than %1 bytes.").arg(CmdExtractor::kMaxLabel));
        else
            addString(parameters);
        break;
    default:
        break;
    }
}

PlotFileParserSTD::PlotFileParserSTD(PlotFileContent* content, double factor) : PlotFileParser(content, factor) {}

void PlotFileParserSTD::Exec(char* command)
{
    if (!command || !*command) {
        finish();
        return;
    }
    char const letter = char(command[0] & ~0x20);
    char const* parameters = command + 1;
    std::vector<double> numbers;
    switch (letter) {
    case 'P':
        if (readNumbers(parameters, numbers, 1) && numbers.size() == 1 && numbers[0] >= 0.0 && numbers[0] <= 65535.0)
            setPieceNumber(quint16(numbers[0]));
        break;
    case 'M':
    case 'D': {
        if (!readNumbers(parameters, numbers) || numbers.size() < 2 || numbers.size() > 4)
            break;
        int type = numbers.size() > 2 && std::fabs(numbers[2]) < 1000.0 ? int(numbers[2]) : int(Point::PlainPoint);
        // A notch without an angle points along the x axis.
        double angle = numbers.size() > 3 ? numbers[3] : (type == Point::Notch ? 0.0 : 720.0);
        if (letter == 'M') {
            penUp();
            moveTo(numbers[0], numbers[1]);
            m_startType = type;
            m_startAngle = angle;
        } else {
            if (!m_drawing)
                penDown(m_startType, m_startAngle);
            moveTo(numbers[0], numbers[1], type, angle);
        }
        break;
    }
    case 'T': {
        char const* text = nullptr;
        if (!readNumbers(parameters, numbers, 2, &text) || numbers.size() != 2)
            break;
        if (std::strlen(text) > std::size_t(CmdExtractor::kMaxLabel)) {
            fail(tr("A text is longer than %1 bytes.").arg(CmdExtractor::kMaxLabel));
            break;
        }
        penUp();
        moveTo(numbers[0], numbers[1]);
        addString(text);
        break;
    }
    case 'H':
        if (readNumbers(parameters, numbers) && numbers.size() == 2)
            addPunchHole(numbers[0], numbers[1]);
        break;
    default:
        break;
    }
}

} // namespace Import
} // namespace QorSystem
