#pragma once

#include <QorImpExp/PlotFileContent.h>

#include <QString>

#include <string>

namespace QorSystem {
namespace Import {

// The plotter a HPGL file was written for; only the generic one is known.
enum Traceur { GenericTraceur = 1 };

// Executes the commands of a plot or cut file into a plot content, in centimetres: every
// file unit is multiplied by the factor. Paths are what the pen draws between going down and
// up; a pen that goes down and up again without moving marks a punch hole. A number that is
// not finite, or that leaves the finite range once scaled, makes its command skipped.
class PlotFileParser
{
public:
    PlotFileParser(PlotFileContent* content, double factor);
    virtual ~PlotFileParser() {}

    virtual void Exec(char* command) = 0;
    // Ends the path being drawn; call after the last command.
    void finish() { endPath(); }
    bool failed() const { return !m_error.isEmpty(); }
    QString const& error() const { return m_error; }

protected:
    // Moves the pen to (x, y) in file units, drawing when it is down.
    void moveTo(double x, double y, int type = Point::PlainPoint, double angle = 720.0);
    void penDown(int type = Point::PlainPoint, double angle = 720.0);
    void penUp();
    void endPath();
    void addString(std::string const& text);
    void addPunchHole(double x, double y);
    void setPieceNumber(quint16 piece);
    void newFrame();
    void fail(QString const& message) { m_error = message; }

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

    PlotFileContent* m_content;
    double m_factor;
    Polyline m_path;
    quint16 m_piece;
    bool m_numbered;
    QString m_error;
};

// HPGL: IN, SP, PU, PD, PA, PR and LB; other mnemonics are skipped. IN starts a new frame.
class PlotFileParserGGT : public PlotFileParser
{
public:
    PlotFileParserGGT(PlotFileContent* content, Traceur traceur, double factor);
    void Exec(char* command) override;

private:
    // Moves through the points of the parameters (putting the pen down first when asked);
    // nothing for parameters that are not all numbers.
    void plot(char const* parameters, bool down = false);
    Traceur m_traceur;
    bool m_relative;
};

// STD files, one command a line: "P n" (the items that follow belong to piece n),
// "M x,y[,type[,angle]]" (pen up, move), "D x,y[,type[,angle]]" (draw to), "T x,y,text"
// and "H x,y" (punch hole); other lines are skipped. Numbers are separated by commas or
// blanks; a type is a point type (2 curve point, 3 notch with its angle in degrees).
class PlotFileParserSTD : public PlotFileParser
{
public:
    PlotFileParserSTD(PlotFileContent* content, double factor);
    void Exec(char* command) override;
};

// Cut files have the commands of STD files.
class PlotFileParserCutFile : public PlotFileParserSTD
{
public:
    using PlotFileParserSTD::PlotFileParserSTD;
};

} // namespace Import
} // namespace QorSystem
