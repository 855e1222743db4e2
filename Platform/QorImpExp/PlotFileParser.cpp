/*
 * Turns plotter commands into paths, texts and punch holes in a PlotFileContent. The base class
 * keeps the pen's state and the path being drawn; PlotFileParserGGT feeds it from two-letter
 * commands and PlotFileParserSTD from one-letter lines. Exec takes one command at a time, and a
 * missing or too short one marks the end and calls finish(). Positions stay in plotter units until
 * pointAt multiplies them by the factor. A warning lets reading go on, while after a failure
 * further commands are ignored.
 */
#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/PlotFileParser.h>

#include <QorGeo/GeoConstants.h>

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace QorSystem {
namespace Import {

namespace {

QString tr(char const* text, char const* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("QorSystem::Import::PlotFileParser", text, disambiguation, n);
}

bool isSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t';
}

enum class Read { Numbers, NotNumbers, NotFinite };

// The numbers of a parameter text separated by commas or blanks. `limit` stops after that
// many numbers and gives where the rest begins; `bad` gets the text of a number that is not
// finite.
Read readNumbers(char const* text, std::vector<double>& numbers, std::size_t limit = std::size_t(-1),
                 char const** rest = nullptr, std::string* bad = nullptr)
{
    numbers.clear();
    char const* p = text;
    char const* end = text + std::strlen(text);
    while (numbers.size() < limit) {
        while (p < end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        // std::from_chars takes no leading plus sign.
        if (*p == '+')
            ++p;
        double value = 0.0;
        std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
        bool const huge = read.ec == std::errc::result_out_of_range;
        // A number has to end at a separator or at the end of the text, so "12abc" is refused as a
        // whole. A number out of range goes on to the next test.
        if ((read.ec != std::errc() && !huge) || (read.ptr < end && !isSeparator(*read.ptr)))
            return Read::NotNumbers;
        // Out of range leaves `value` at 0, hence the flag of its own; "inf" and "nan" are read as
        // values and caught by isfinite.
        if (huge || !std::isfinite(value)) {
            if (bad)
                bad->assign(p, read.ptr);
            return Read::NotFinite;
        }
        numbers.push_back(value);
        p = read.ptr;
    }
    if (rest) {
        // Skips one separator only, so that a text keeps its own leading blanks: "10,20, abc" with
        // a limit of 2 leaves " abc".
        if (p < end && isSeparator(*p))
            ++p;
        *rest = p;
    }
    return Read::Numbers;
}

const double kPi = 3.141592653589793;
const double kDefaultChord = 5.0; // degrees
// Fewest and most chords of one arc, whatever its chord angle.
const double kSmallestChord = 0.5;
const double kLargestChord = 180.0;
// P2 until IP or PS sets it, in plotter units (P1 at the origin): an A0 sheet upright, as
// hp2xx takes it.
const double kDefaultP2X = 33600.0;
const double kDefaultP2Y = 47520.0;

// The angles, in degrees from the start, of the chords' ends through the sweep: one chord angle
// after the other, the last chord what is left (as hp2xx draws them).
std::vector<double> chordEnds(double sweep, double chord)
{
    // A chord of 0 becomes 0.5 degrees, which keeps the loop below advancing; the sign is dropped,
    // as the direction comes from the sweep.
    chord = std::min(kLargestChord, std::max(kSmallestChord, std::fabs(chord)));
    std::vector<double> ends;
    double const length = std::fabs(sweep);
    // The tolerance prevents a sliver of a last chord after rounding. A sweep of -12 with chord 5
    // gives -5, -10, -12; a sweep of 0 gives the single end 0.
    for (double done = chord; done < length - 1e-9; done += chord)
        ends.push_back(std::copysign(done, sweep));
    ends.push_back(sweep);
    return ends;
}

} // namespace

PlotFileParser::PlotFileParser(PlotFileContent* content, double factor)
    : m_x(0.0), m_y(0.0), m_pen(1), m_down(false), m_drawing(false), m_startType(Point::PlainPoint),
      m_startAngle(720.0), m_content(content), m_factor(factor), m_piece(1), m_numbered(false)
{
}

// Makes a vertex in file units from plotter units, with the pen number as its layer. m_x and m_y
// themselves stay unscaled.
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

void PlotFileParser::warn(QString const& message)
{
    // Only the first 20 messages are kept; later ones are counted, so a bad file cannot pile up
    // text.
    const int kKeptWarnings = 20;
    if (m_warnings.size() < kKeptWarnings)
        m_warnings.append(message);
    else
        ++m_moreWarnings;
}

QString PlotFileParser::place() const
{
    return m_source ? QStringLiteral(" at ") + m_source->where() : QString();
}

bool PlotFileParser::checkFinite(double value, char const* text)
{
    if (std::isfinite(value))
        return true;
    fail(tr("The number %1%2 is not finite.").arg(QString::fromLatin1(text)).arg(place()));
    return false;
}

bool PlotFileParser::checkPosition(double x, double y)
{
    // The bound applies to the scaled position, the one that ends up in the vertex.
    if (isWithinCoordinateBound(x * m_factor) && isWithinCoordinateBound(y * m_factor))
        return true;
    fail(tr("The position (%1, %2)%3 lies beyond %4 cm once scaled.")
             .arg(x * m_factor)
             .arg(y * m_factor)
             .arg(place())
             .arg(kMaxCoordinate));
    return false;
}

void PlotFileParser::moveTo(double x, double y, int type, double angle)
{
    if (failed() || !checkPosition(x, y))
        return;
    // The pen can be down without a path, for instance after a text ended it; the new path then
    // starts where the pen stands.
    if (m_down) {
        if (!m_drawing)
            penDown();
        m_path.vertices.push_back(pointAt(x, y, type, angle));
    }
    // Set last, because penDown above starts the path at the old position.
    m_x = x;
    m_y = y;
}

void PlotFileParser::penDown(int type, double angle)
{
    m_down = true;
    // Putting down a pen that is already drawing does not break the path.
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
    // The path is closed off before the pen state changes. Start type and angle belong to the path
    // just ended and go back to their defaults.
    endPath();
    m_down = false;
    m_startType = Point::PlainPoint;
    m_startAngle = 720.0;
}

void PlotFileParser::dropUnmovedPath()
{
    if (!m_drawing)
        return;
    // Forgets a path whose vertices all lie on one spot, which endPath would otherwise turn into a
    // hole. The pen stays down.
    Point const& first = m_path.vertices.front();
    for (Point const& vertex : m_path.vertices)
        if (vertex.x != first.x || vertex.y != first.y)
            return;
    m_drawing = false;
    m_path = Polyline();
}

void PlotFileParser::endPath()
{
    if (!m_drawing)
        return;
    // Only the path ends here, m_down is left alone: if the pen is still down, the next moveTo
    // begins another path.
    m_drawing = false;
    Point const& first = m_path.vertices.front();
    bool moved = false;
    for (Point const& vertex : m_path.vertices) {
        m_path.bounds.include(GeoPoint2D(vertex.x, vertex.y));
        // One vertex elsewhere is enough to make this a drawn line; otherwise the pen only touched
        // the sheet and the path becomes a drill hole.
        moved = moved || vertex.x != first.x || vertex.y != first.y;
    }
    if (moved) {
        m_content->currentFrame()->addPath(std::move(m_path), m_numbered);
    } else {
        // The hole keeps the first vertex's position, layer and angle. The frame takes ownership
        // of the new object and deletes it.
        Point hole = first;
        hole.type = Point::DrillHole;
        m_content->currentFrame()->addPunchHole(new PlotPunchHole(hole, m_piece), m_numbered);
    }
    m_path = Polyline();
}

void PlotFileParser::addString(std::string const& text)
{
    // A text interrupts the line being drawn and sits at the pen's position.
    endPath();
    m_content->currentFrame()->addString(new PlotString(text, pointAt(m_x, m_y, Point::PlainPoint, 720.0), m_piece),
                                         m_numbered);
}

// Ends the current path but does not move the pen, so a line drawn afterwards goes on from the old
// position.
void PlotFileParser::addPunchHole(double x, double y)
{
    endPath();
    if (failed() || !checkPosition(x, y))
        return;
    m_content->currentFrame()->addPunchHole(new PlotPunchHole(pointAt(x, y, Point::DrillHole, 720.0), m_piece),
                                            m_numbered);
}

void PlotFileParser::setPieceNumber(quint16 piece)
{
    // Must come first, so that what was drawn so far is filed under the old number.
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
    reset();
}

void PlotFileParserGGT::setSource(CmdExtractor* source)
{
    PlotFileParser::setSource(source);
    // Null for an extractor of another kind; the label terminator is then left as it is.
    m_extractor = dynamic_cast<CmdExtractorGGT*>(source);
}

void PlotFileParserGGT::reset()
{
    // Puts back the default P1, P2 and scaling, and makes ETX the label terminator again.
    m_p1x = m_p1y = 0.0;
    m_p2x = kDefaultP2X;
    m_p2y = kDefaultP2Y;
    resetScale();
    if (m_extractor)
        m_extractor->setTerminator(0x03);
}

void PlotFileParserGGT::resetScale()
{
    // An empty m_scaling means no user scaling, so that user units equal plotter units.
    m_scaling.clear();
    m_offsetX = m_offsetY = 0.0;
    m_scaleX = m_scaleY = 1.0;
}

// The parameters as numbers, from `least` to `most` of them; a warning (the command skipped)
// for other parameters, a failure for a number that is not finite.
bool PlotFileParserGGT::numbers(char const* parameters, std::vector<double>& values, std::size_t least,
                                std::size_t most)
{
    std::string bad;
    Read const read = readNumbers(parameters, values, std::size_t(-1), nullptr, &bad);
    if (read == Read::NotFinite) {
        // The NaN merely forces the failure; the message shows the text of the number that was
        // read.
        checkFinite(std::numeric_limits<double>::quiet_NaN(), bad.c_str());
        return false;
    }
    if (read == Read::NotNumbers || values.size() < least || values.size() > most) {
        // Steps back to the mnemonic for the message, so `parameters` must point just behind the
        // two letters in the command's own buffer.
        warn(tr("The command %1%2 has parameters it does not take; it was skipped.")
                 .arg(QString::fromLatin1(parameters - 2, 2))
                 .arg(place()));
        return false;
    }
    return true;
}

void PlotFileParserGGT::plot(char const* parameters, bool down)
{
    std::vector<double> values;
    if (!numbers(parameters, values, 0, std::size_t(-1)))
        return;
    if (values.size() % 2)
        warn(tr("The command %1%2 has an odd number of coordinates; the last one was left out.")
                 .arg(QString::fromLatin1(parameters - 2, 2))
                 .arg(place()));
    // Done even without coordinates, so that a pen put down and lifted again on the spot leaves a
    // hole.
    if (down)
        penDown();
    for (std::size_t i = 0; i + 1 < values.size() && !failed(); i += 2) {
        // Distances are scaled but not offset. Each pair counts from the point just reached, as
        // moveTo updates m_x and m_y.
        if (m_relative)
            moveTo(m_x + values[i] * m_scaleX, m_y + values[i + 1] * m_scaleY);
        else
            moveTo(toPlotterX(values[i]), toPlotterY(values[i + 1]));
    }
}

void PlotFileParserGGT::inputP1P2(std::vector<double> const& values)
{
    if (values.empty()) {
        m_p1x = m_p1y = 0.0;
        m_p2x = kDefaultP2X;
        m_p2y = kDefaultP2Y;
    } else if (values.size() == 2) {
        // P2 follows P1 at the same distance.
        m_p2x += values[0] - m_p1x;
        // P2 has to shift before P1 is overwritten. With P1 at 0,0 and P2 at 100,200, the values
        // 10,20 move P2 to 110,220.
        m_p2y += values[1] - m_p1y;
        m_p1x = values[0];
        m_p1y = values[1];
    } else {
        m_p1x = values[0];
        m_p1y = values[1];
        m_p2x = values[2];
        m_p2y = values[3];
    }
    // The user scaling spans P1 to P2, so it is worked out again. A copy is passed because scale()
    // assigns m_scaling from its argument.
    if (!m_scaling.empty())
        scale(std::vector<double>(m_scaling));
}

// SC xmin,xmax,ymin,ymax[,type[,left,bottom]]: user units from P1 to P2, anisotropic (type
// 0) or isotropic (type 1, the drawing placed in the spare room by the percentages, 50 each
// unless given); SC xmin,xfactor,ymin,yfactor,2: plotter units per user unit from P1.
void PlotFileParserGGT::scale(std::vector<double> const& values)
{
    // Takes no values, which switches scaling off, or at least four; Exec checks the count before
    // calling.
    if (values.empty()) {
        resetScale();
        return;
    }
    int const type = values.size() > 4 ? int(values[4]) : 0;
    double const xMin = values[0], yMin = values[2];
    double scaleX = 0.0, scaleY = 0.0;
    double offsetX = m_p1x, offsetY = m_p1y;
    if (type == 2) {
        scaleX = values[1];
        scaleY = values[3];
    } else {
        double const spanX = values[1] - xMin, spanY = values[3] - yMin;
        if (spanX == 0.0 || spanY == 0.0) {
            warn(tr("The scaling%1 has an empty range; it was skipped.").arg(place()));
            return;
        }
        scaleX = (m_p2x - m_p1x) / spanX;
        scaleY = (m_p2y - m_p1y) / spanY;
        if (type == 1) {
            double const left = values.size() > 5 ? values[5] : 50.0;
            double const bottom = values.size() > 6 ? values[6] : 50.0;
            // The smaller factor fits both ranges. With P2 at 1000,500 and both ranges 0 to 100,
            // the factors 10 and 5 become 5; half the spare width, (10 - 5) * 100 * 50 / 100 =
            // 250, is added to offsetX.
            double const common = std::min(std::fabs(scaleX), std::fabs(scaleY));
            // The sign is kept apart, so an axis that runs backwards stays mirrored.
            double const isoX = std::copysign(common, scaleX), isoY = std::copysign(common, scaleY);
            offsetX += (scaleX - isoX) * spanX * left / 100.0;
            offsetY += (scaleY - isoY) * spanY * bottom / 100.0;
            scaleX = isoX;
            scaleY = isoY;
        }
    }
    // Nothing has been stored yet, so the former scaling stays in force.
    if (scaleX == 0.0 || scaleY == 0.0 || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        warn(tr("The scaling%1 has a factor of 0; it was skipped.").arg(place()));
        return;
    }
    m_scaling = values;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    // Folds the range's start into the offset: xMin 100 at P1 0 with factor 10 gives -1000, which
    // puts user x 100 at 0.
    m_offsetX = offsetX - xMin * scaleX;
    m_offsetY = offsetY - yMin * scaleY;
}

void PlotFileParserGGT::arc(double cx, double cy, double sweep, double chord)
{
    // The centre is in user units; the pen's position gives both radius and start angle. With the
    // pen up the same moves only change its position.
    double const startX = toUserX(m_x) - cx, startY = toUserY(m_y) - cy;
    double const radius = std::hypot(startX, startY);
    double const start = std::atan2(startY, startX);
    for (double end : chordEnds(sweep, chord)) {
        if (failed())
            return;
        // Each end is measured from the start angle, not from the last point, so rounding does not
        // add up along the arc.
        double const a = start + end * kPi / 180.0;
        moveTo(toPlotterX(cx + radius * std::cos(a)), toPlotterY(cy + radius * std::sin(a)));
    }
}

void PlotFileParserGGT::outline(std::vector<std::pair<double, double>> const& plotter)
{
    // Draws the points, given in plotter units, as a path of their own and then puts the pen back
    // as it was. There must be at least one point.
    double const x = m_x, y = m_y;
    bool const down = m_down;
    // A pen put down without moving marks no hole before a shape: it draws on after it.
    dropUnmovedPath();
    penUp();
    moveTo(plotter.front().first, plotter.front().second);
    penDown();
    for (std::size_t i = 1; i < plotter.size() && !failed(); ++i)
        moveTo(plotter[i].first, plotter[i].second);
    penUp();
    // The pen is up, so going back draws nothing. Setting m_down directly restores the state
    // without starting a path; the next move does that.
    moveTo(x, y);
    m_down = down;
}

// Circles and wedges are drawn in user units, as hp2xx draws them: round while the scaling is.
void PlotFileParserGGT::circle(double radius, double chord)
{
    double const cx = toUserX(m_x), cy = toUserY(m_y);
    std::vector<std::pair<double, double>> ring{{toPlotterX(cx + radius), toPlotterY(cy)}};
    for (double end : chordEnds(360.0, chord)) {
        double const a = end * kPi / 180.0;
        ring.push_back(std::make_pair(toPlotterX(cx + radius * std::cos(a)), toPlotterY(cy + radius * std::sin(a))));
    }
    // The sine and cosine of 360 degrees are not exact, so the last point is set to the first.
    // With that the ring passes as closed in addPath. A chord of 5 degrees makes 73 points.
    ring.back() = ring.front();
    outline(ring);
}

void PlotFileParserGGT::rectangle(double x, double y)
{
    // The pen marks one corner and the user position x, y the opposite one. If both are the same,
    // no vertex moves and endPath files a hole.
    double const px = toPlotterX(x), py = toPlotterY(y);
    outline({{m_x, m_y}, {px, m_y}, {px, py}, {m_x, py}, {m_x, m_y}});
}

// From the centre out to the start angle, along the arc, and back to the centre.
void PlotFileParserGGT::wedge(double radius, double start, double sweep, double chord)
{
    double const cx = toUserX(m_x), cy = toUserY(m_y);
    // Angles are in degrees in user units, counted from the start angle, and the result is in
    // plotter units. The path begins and ends on the pen's exact position, so it closes without
    // rounding.
    auto at = [&](double degrees) {
        double const a = (start + degrees) * kPi / 180.0;
        return std::make_pair(toPlotterX(cx + radius * std::cos(a)), toPlotterY(cy + radius * std::sin(a)));
    };
    std::vector<std::pair<double, double>> path{{m_x, m_y}, at(0.0)};
    for (double end : chordEnds(sweep, chord))
        path.push_back(at(end));
    path.push_back(std::make_pair(m_x, m_y));
    outline(path);
}

// PE: flags ":" (pen), "<" (the next point with the pen up), ">" (fractional bits of the
// numbers that follow), "=" (the next point absolute), "7" (7-bit digits from now on); numbers
// of base-64 digits (63 to 126, the last one 191 to 254) or base-32 digits in 7-bit mode (63 to
// 94, the last one 95 to 126), least significant first, the lowest bit the sign. Points are
// relative to the pen and drawn unless "<" comes before them; other bytes are skipped.
void PlotFileParserGGT::encodedPolyline(char const* data)
{
    bool sevenBit = false;
    bool up = false;
    bool absolute = false;
    char pending = 0; // the flag whose value the next number is
    double fraction = 1.0;
    long long number = 0;
    long long weight = 1;
    bool half = false; // an x is waiting for its y
    double x = 0.0;
    auto take = [&](long long value) {
        // Bit 0 is the sign and the rest the amount: 6 gives 3 and 7 gives -3.
        double const signedValue = double(value >> 1) * ((value & 1) ? -1.0 : 1.0);
        if (pending == ':') {
            // The running path is ended first, since it belongs to the old pen. The new number is
            // held to 32767.
            penUp();
            m_pen = int(std::min(32767.0, std::fabs(signedValue)));
        } else if (pending == '>') {
            // The value is a count of binary places: 3 makes later coordinates count in eighths.
            // Pen numbers are not affected.
            fraction = std::ldexp(1.0, -int(std::min(32.0, std::fabs(signedValue))));
        } else if (!half) {
            x = signedValue * fraction;
            half = true;
            return;
        } else {
            double const y = signedValue * fraction;
            half = false;
            // After a move with the pen up, the next point without "<" puts the pen down there and
            // draws on from it.
            if (up)
                penUp();
            else if (!m_down || !m_drawing)
                penDown();
            if (absolute)
                moveTo(toPlotterX(x), toPlotterY(y));
            else
                moveTo(m_x + x * m_scaleX, m_y + y * m_scaleY);
            // "<" and "=" hold for a single point, whereas the fraction and 7-bit mode stay on
            // until the data ends.
            up = absolute = false;
        }
        pending = 0;
    };
    // Read as unsigned, because the closing digits from 191 up would be negative in a signed char.
    for (unsigned char const* p = reinterpret_cast<unsigned char const*>(data); *p && !failed(); ++p) {
        unsigned const c = *p;
        // The flag characters all lie below 63, so they cannot be taken for digits in either mode.
        bool const digit = sevenBit ? (c >= 63 && c <= 94) : (c >= 63 && c <= 126);
        bool const last = sevenBit ? (c >= 95 && c <= 126) : (c >= 191 && c <= 254);
        if (digit || last) {
            unsigned const value = last ? c - (sevenBit ? 95u : 191u) : c - 63u;
            // Stops a number before it can overflow: base 64 passes with seven digits (weight
            // 2^36) and fails at the eighth (2^42); base 32 passes with nine.
            if (weight > (1ll << 40)) {
                fail(tr("An encoded number%1 is too long.").arg(place()));
                return;
            }
            // Bytes 65 and 192 mean digit 2, then closing digit 1: 2 + 1 * 64 = 66, which take()
            // reads as 33.
            number += value * weight;
            weight *= sevenBit ? 32 : 64;
            if (last) {
                take(number);
                number = 0;
                weight = 1;
            }
            continue;
        }
        switch (c) {
        case ':': case '>':
            pending = char(c);
            break;
        case '<':
            up = true;
            break;
        case '=':
            absolute = true;
            break;
        case '7':
            sevenBit = true;
            break;
        default:
            break;
        }
    }
}

void PlotFileParserGGT::skipped(char const* mnemonic)
{
    std::string const name(mnemonic, 2);
    // The set lets each mnemonic be noted once; the list keeps the order in which they first
    // appeared.
    if (m_skipped.insert(name).second)
        m_skippedOrder.append(QString::fromLatin1(name.c_str()));
}

void PlotFileParserGGT::finish()
{
    PlotFileParser::finish();
    if (!m_skippedOrder.isEmpty())
        warn(tr("Commands not read, skipped: %1.").arg(m_skippedOrder.join(QStringLiteral(", "))));
    m_skippedOrder.clear();
}

// Code of a two-letter mnemonic.
constexpr int mnemonic(char const (&name)[3])
{
    // Usable as a case label, so two equal mnemonics in the switch would not compile. "PU" gives
    // 0x50 * 256 + 0x55 = 0x5055.
    return (name[0] << 8) | name[1];
}

void PlotFileParserGGT::Exec(char* command)
{
    if (!command || std::strlen(command) < 2) {
        finish();
        return;
    }
    if (failed())
        return;
    char const* parameters = command + 2;
    std::vector<double> values;
    switch ((command[0] << 8) | command[1]) {
    case mnemonic("IN"):
        // Comes before the resets, because it ends the running path, which still belongs to the
        // old frame.
        newFrame();
        m_down = false;
        m_relative = false;
        m_x = m_y = 0.0;
        m_pen = 1;
        reset();
        break;
    case mnemonic("DF"):
        // Unlike IN, this leaves frame, pen, position, P1 and P2 as they are.
        m_relative = false;
        resetScale();
        if (m_extractor)
            m_extractor->setTerminator(0x03);
        break;
    case mnemonic("SP"): {
        penUp();
        Read const read = readNumbers(parameters, values);
        // The path is already ended, so it keeps its old layer. A missing, unreadable or too large
        // pen number selects pen 0.
        m_pen = read == Read::Numbers && !values.empty() && std::fabs(values[0]) < 32768.0 ? int(values[0]) : 0;
        break;
    }
    case mnemonic("PU"):
        penUp();
        plot(parameters);
        break;
    case mnemonic("PD"):
        plot(parameters, true);
        break;
    case mnemonic("PA"):
        m_relative = false;
        plot(parameters);
        break;
    case mnemonic("PR"):
        m_relative = true;
        plot(parameters);
        break;
    case mnemonic("LB"):
        if (std::strlen(parameters) > std::size_t(CmdExtractor::kMaxLabel))
            fail(tr("A label is longer than %1 bytes.").arg(CmdExtractor::kMaxLabel));
        else
            addString(parameters);
        break;
    case mnemonic("DT"):
        // "DT" alone sets ETX back; the byte after it is the terminator.
        if (m_extractor)
            m_extractor->setTerminator(*parameters ? *parameters : char(0x03), *parameters && parameters[1] == '0');
        break;
    case mnemonic("IP"):
        // inputP1P2 tells 0, 2 and 4 values apart, so an odd count must not reach it.
        if (numbers(parameters, values, 0, 4) && values.size() % 2 == 0)
            inputP1P2(values);
        break;
    case mnemonic("PE"):
        encodedPolyline(parameters);
        break;
    case mnemonic("PS"):
        // The sheet: P1 at its origin, P2 at its far corner.
        if (numbers(parameters, values, 0, 2) && !values.empty()) {
            m_p1x = m_p1y = 0.0;
            m_p2x = values[0];
            // A single value serves for both sides of the sheet.
            m_p2y = values.size() > 1 ? values[1] : values[0];
            if (!m_scaling.empty())
                scale(std::vector<double>(m_scaling));
        }
        break;
    case mnemonic("SC"):
        if (numbers(parameters, values, 0, 7) && (values.empty() || values.size() >= 4))
            scale(values);
        break;
    case mnemonic("CI"):
        if (numbers(parameters, values, 1, 2))
            circle(values[0], values.size() > 1 ? values[1] : kDefaultChord);
        break;
    case mnemonic("AA"):
    case mnemonic("AR"):
        if (numbers(parameters, values, 3, 4)) {
            bool const relative = command[1] == 'R';
            // The relative centre is added in user units, so the pen's position is converted back
            // before the sum.
            double const cx = values[0] + (relative ? toUserX(m_x) : 0.0);
            double const cy = values[1] + (relative ? toUserY(m_y) : 0.0);
            if (m_down && !m_drawing)
                penDown();
            arc(cx, cy, values[2], values.size() > 3 ? values[3] : kDefaultChord);
        }
        break;
    case mnemonic("EA"):
    case mnemonic("RA"):
        // Edged and filled shapes are treated alike: only the outline is drawn.
        if (numbers(parameters, values, 2, 2))
            rectangle(values[0], values[1]);
        break;
    case mnemonic("ER"):
    case mnemonic("RR"):
        if (numbers(parameters, values, 2, 2))
            rectangle(toUserX(m_x) + values[0], toUserY(m_y) + values[1]);
        break;
    case mnemonic("EW"):
    case mnemonic("WG"):
        if (numbers(parameters, values, 3, 4))
            wedge(values[0], values[1], values[2], values.size() > 3 ? values[3] : kDefaultChord);
        break;
    // The look of the drawing only.
    case mnemonic("LT"): case mnemonic("PW"): case mnemonic("WU"): case mnemonic("VS"):
    // Listed by name so that they do not turn up in the warning about skipped commands.
    case mnemonic("SI"): case mnemonic("SR"): case mnemonic("DI"): case mnemonic("DR"):
    case mnemonic("SL"): case mnemonic("CS"): case mnemonic("CA"): case mnemonic("SS"):
    case mnemonic("SA"): case mnemonic("FT"): case mnemonic("PT"): case mnemonic("NP"):
    case mnemonic("PC"): case mnemonic("LA"): case mnemonic("LO"):
    case mnemonic("PG"): case mnemonic("CO"): case mnemonic("BP"): case mnemonic("MC"):
    case mnemonic("TR"): case mnemonic("CR"): case mnemonic("LM"):
        break;
    default:
        skipped(command);
        break;
    }
}

PlotFileParserSTD::PlotFileParserSTD(PlotFileContent* content, double factor) : PlotFileParser(content, factor) {}

void PlotFileParserSTD::finish()
{
    PlotFileParser::finish();
    // One warning stands for all unread lines, with their number and the place of the first.
    if (m_unread)
        warn(tr("%n line(s) of no known command not read, the first%1.", nullptr, m_unread).arg(m_firstUnread));
    m_unread = 0;
}

void PlotFileParserSTD::Exec(char* command)
{
    if (!command || !*command) {
        finish();
        return;
    }
    if (failed())
        return;
    // Clears the bit that sets lower-case ASCII letters apart, so 'm' (0x6D) becomes 'M' (0x4D).
    char const letter = char(command[0] & ~0x20);
    char const* parameters = command + 1;
    std::vector<double> numbers;
    std::string bad;
    char const* text = nullptr;
    if (letter != 'P' && letter != 'M' && letter != 'D' && letter != 'T' && letter != 'H') {
        if (m_unread++ == 0)
            m_firstUnread = place();
        return;
    }
    // Reading stops after the position of a T, so digits in its text are not taken as parameters:
    // "T10,20,Size 40" leaves "Size 40".
    std::size_t const limit = letter == 'P' ? 1 : letter == 'T' ? 2 : std::size_t(-1);
    Read const read = readNumbers(parameters, numbers, limit, &text, &bad);
    if (read == Read::NotFinite) {
        checkFinite(std::numeric_limits<double>::quiet_NaN(), bad.c_str());
        return;
    }
    // The exact counts the switch below relies on when it indexes `numbers`; M and D may add a
    // type and an angle to the position.
    bool const counted = (letter == 'P' && numbers.size() == 1) || (letter == 'T' && numbers.size() == 2)
                      || (letter == 'H' && numbers.size() == 2)
                      || ((letter == 'M' || letter == 'D') && numbers.size() >= 2 && numbers.size() <= 4);
    if (read == Read::NotNumbers || !counted) {
        warn(tr("The line%1 is not read: \"%2\".").arg(place()).arg(QString::fromLatin1(command).left(80)));
        return;
    }
    switch (letter) {
    case 'P':
        // Checked before the conversion, as a quint16 could not hold more. A fraction is cut off:
        // 12.7 becomes 12.
        if (numbers[0] >= 0.0 && numbers[0] <= 65535.0)
            setPieceNumber(quint16(numbers[0]));
        else
            fail(tr("The piece number %1%2 is out of range (0 to 65535).").arg(numbers[0]).arg(place()));
        break;
    case 'M':
    case 'D': {
        int type = numbers.size() > 2 && std::fabs(numbers[2]) < 1000.0 ? int(numbers[2]) : int(Point::PlainPoint);
        // A notch without an angle points along the x axis.
        double angle = numbers.size() > 3 ? numbers[3] : (type == Point::Notch ? 0.0 : 720.0);
        if (letter == 'M') {
            // penUp resets the start type and angle, so it must run before they are set. They wait
            // there until a D creates the path's first vertex.
            penUp();
            moveTo(numbers[0], numbers[1]);
            m_startType = type;
            m_startAngle = angle;
        } else {
            // Tested before penDown, so that a D out of bounds does not start a path.
            if (!checkPosition(numbers[0], numbers[1]))
                break;
            if (!m_drawing)
                penDown(m_startType, m_startAngle);
            moveTo(numbers[0], numbers[1], type, angle);
        }
        break;
    }
    case 'T':
        if (std::strlen(text) > std::size_t(CmdExtractor::kMaxLabel)) {
            fail(tr("A text is longer than %1 bytes.").arg(CmdExtractor::kMaxLabel));
            break;
        }
        // Lifting the pen first makes the move to the text's position draw nothing.
        penUp();
        moveTo(numbers[0], numbers[1]);
        addString(text);
        break;
    case 'H':
        addPunchHole(numbers[0], numbers[1]);
        break;
    default:
        break;
    }
}

} // namespace Import
} // namespace QorSystem
