#pragma once

#include <QorImpExp/PlotFileContent.h>

#include <vector>

#include <QString>
#include <QStringList>

#include <set>
#include <string>

namespace QorSystem {
namespace Import {

// The plotter a HPGL file was written for; only the generic one is known.
enum Traceur { GenericTraceur = 1 };

class CmdExtractor;
class CmdExtractorGGT;

// Executes the commands of a plot or cut file into a plot content, in centimetres: every
// file unit is multiplied by the factor. Paths are what the pen draws between going down and
// up; a pen that goes down and up again without moving marks a punch hole. A number that is
// not finite, or a position beyond the coordinate bound once scaled, fails the reading with
// the place where it stands; a command whose parameters are not numbers is skipped with a
// warning.
class PlotFileParser
{
public:
    PlotFileParser(PlotFileContent* content, double factor);
    virtual ~PlotFileParser() {}

    // The extractor the commands come from: where they stand, for the messages.
    virtual void setSource(CmdExtractor* source) { m_source = source; }
    virtual void Exec(char* command) = 0;
    // Ends the path being drawn; call after the last command. Adds the warnings of what
    // the file holds that was not read.
    virtual void finish() { endPath(); }
    bool failed() const { return !m_error.isEmpty(); }
    QString const& error() const { return m_error; }
    // What was skipped or may be missing, one line each; the reading went on.
    QStringList const& warnings() const { return m_warnings; }
    // Warnings past the ones kept.
    int moreWarnings() const { return m_moreWarnings; }

protected:
    // Moves the pen to (x, y) in file units, drawing when it is down.
    void moveTo(double x, double y, int type = Point::PlainPoint, double angle = 720.0);
    void penDown(int type = Point::PlainPoint, double angle = 720.0);
    void penUp();
    void endPath();
    // Forgets the path being drawn when the pen has not moved since it went down.
    void dropUnmovedPath();
    void addString(std::string const& text);
    void addPunchHole(double x, double y);
    void setPieceNumber(quint16 piece);
    void newFrame();
    // The first failure stays.
    void fail(QString const& message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }
    // The first warnings are kept; the others only counted.
    void warn(QString const& message);
    // " at <place>" of the command being executed; empty without a source.
    QString place() const;
    // Fails for a number that is not finite; true for a finite one.
    bool checkFinite(double value, char const* text);
    // Fails for a position beyond the bound once scaled.
    bool checkPosition(double x, double y);

    double m_x;
    double m_y;
    int m_pen;
    bool m_down;
    bool m_drawing;
    // The type and notch angle of the first vertex of the next path.
    int m_startType;
    double m_startAngle;

private:
    Point pointAt(double x, double y, int type, double angle) const;

    CmdExtractor* m_source = nullptr;
    QStringList m_warnings;
    int m_moreWarnings = 0;
    PlotFileContent* m_content;
    double m_factor;
    Polyline m_path;
    quint16 m_piece;
    bool m_numbered;
    QString m_error;
};

// HPGL: IN, DF, SP, PU, PD, PA, PR, PE, LB, DT, IP, PS, SC (anisotropic, isotropic and
// point-factor forms), CI, AA, AR, EA, ER, RA, RR, EW and WG; IN starts a new frame. P1 and
// P2 start at (0, 0) and (33600, 47520), an A0 sheet upright. Arcs and circles are
// drawn in user units as chords of their chord angle (5 degrees unless given), the last chord
// what is left of the sweep; rectangles and wedges
// (edged or filled) as their outlines, drawn whatever the pen's state, after which the pen
// is back where it was. Commands that change only the look of the drawing (line type, pen
// width, character size, fill type...) are taken without effect; the others are skipped and
// named once in a warning.
class PlotFileParserGGT : public PlotFileParser
{
public:
    PlotFileParserGGT(PlotFileContent* content, Traceur traceur, double factor);
    void setSource(CmdExtractor* source) override;
    void Exec(char* command) override;
    void finish() override;

private:
    // Moves through the points of the parameters (putting the pen down first when asked),
    // in user units while scaling is on.
    void plot(char const* parameters, bool down = false);
    bool numbers(char const* parameters, std::vector<double>& values, std::size_t least, std::size_t most);
    // User units to plotter units, and back.
    double toPlotterX(double x) const { return m_offsetX + x * m_scaleX; }
    double toPlotterY(double y) const { return m_offsetY + y * m_scaleY; }
    double toUserX(double x) const { return (x - m_offsetX) / m_scaleX; }
    double toUserY(double y) const { return (y - m_offsetY) / m_scaleY; }
    void reset();
    void inputP1P2(std::vector<double> const& values);
    void scale(std::vector<double> const& values);
    void resetScale();
    // An arc about (cx, cy) in user units from the current position, through the sweep in
    // degrees, by chords of the chord angle; the pen as it is.
    void arc(double cx, double cy, double sweep, double chord);
    void circle(double radius, double chord);
    void rectangle(double x, double y);
    void wedge(double radius, double start, double sweep, double chord);
    // Draws a closed outline through plotter positions with the pen down, then puts the pen
    // back up or down, where it was.
    void outline(std::vector<std::pair<double, double>> const& plotter);
    void encodedPolyline(char const* data);
    void skipped(char const* mnemonic);

    Traceur m_traceur;
    bool m_relative;
    CmdExtractorGGT* m_extractor = nullptr;
    // P1 and P2 in plotter units, and the user scaling (plotter = offset + user × scale).
    double m_p1x, m_p1y, m_p2x, m_p2y;
    double m_offsetX = 0.0, m_offsetY = 0.0, m_scaleX = 1.0, m_scaleY = 1.0;
    std::vector<double> m_scaling; // the SC parameters in force; empty when off
    std::set<std::string> m_skipped;
    QStringList m_skippedOrder;
};

// STD files, one command a line: "P n" (the items that follow belong to piece n),
// "M x,y[,type[,angle]]" (pen up, move), "D x,y[,type[,angle]]" (draw to), "T x,y,text"
// and "H x,y" (punch hole); other lines are skipped. Numbers are separated by commas or
// blanks; a type is a point type (2 curve point, 3 notch with its angle in degrees).
// Lines of other commands are counted in one warning; a known command whose numbers do not
// fit is skipped with a warning of its own.
class PlotFileParserSTD : public PlotFileParser
{
public:
    PlotFileParserSTD(PlotFileContent* content, double factor);
    void Exec(char* command) override;
    void finish() override;

private:
    int m_unread = 0; // lines of no known command
    QString m_firstUnread;
};

// Cut files have the commands of STD files.
class PlotFileParserCutFile : public PlotFileParserSTD
{
public:
    using PlotFileParserSTD::PlotFileParserSTD;
};

} // namespace Import
} // namespace QorSystem
