// Builds drawings through the exported DXF functions from a small script and saves them, for
// the checks that read the written files with other readers. One command a line:
//   units 0|1
//   set NAME ... base INDEX
//   rule DX,DY ... [| DX,DY ...]          (one group of pairs per size set; merged)
//   piece NAME QUANTITY1 QUANTITY2 FABRIC
//   element TYPE CLOSED
//   point X Y LAYER CURVE NOTCH DEPTH ANGLE NOTCH39 RULE
//   mirror                               (unfolds the last piece about its mirror line)
//   save BASE WITHRULES
// Prints the status of every command that fails and exits 1.
#include <DxfData.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace QorSystem;

namespace {

int runCommand(void* drawing, std::string const& command, std::istringstream& in, int* piece, int* element)
{
    if (command == "units") {
        int flag = 0;
        in >> flag;
        return DXFSetFileMetric(drawing, flag);
    }
    if (command == "set") {
        int set = -1;
        int status = DXFAddSizeSet(drawing, &set);
        std::string word;
        while (status == kDxfOk && in >> word && word != "base")
            status = DXFAddSize(drawing, set, word.c_str());
        int base = 0;
        in >> base;
        return status ? status : DXFSetBaseSize(drawing, set, base);
    }
    if (command == "rule") {
        int rule = -1;
        int status = DXFCreateGradeRule(drawing, &rule);
        int set = 0;
        int size = 0;
        std::string word;
        while (status == kDxfOk && in >> word) {
            if (word == "|") {
                ++set;
                size = 0;
                continue;
            }
            double dx = 0.0;
            double dy = 0.0;
            std::sscanf(word.c_str(), "%lf,%lf", &dx, &dy);
            status = DXFSetDelta(drawing, rule, set, size++, dx, dy);
        }
        int merged = rule;
        return status ? status : DXFFixupGradeRule(drawing, rule, &merged);
    }
    if (command == "piece") {
        std::string name, fabric;
        int q1 = 1, q2 = 0;
        in >> name >> q1 >> q2 >> fabric;
        int status = DXFAddPiece(drawing, name.c_str(), piece);
        return status ? status : DXFSetPieceAttributes(drawing, *piece, q1, q2, fabric.c_str());
    }
    if (command == "element") {
        int type = 1, closed = 0;
        in >> type >> closed;
        return DXFCreateElement(drawing, *piece, type, closed, element);
    }
    if (command == "point") {
        double x = 0, y = 0, depth = 0, angle = 0, notch39 = 0;
        int layer = 1, curve = 0, notch = 0, rule = -1, point = -1;
        in >> x >> y >> layer >> curve >> notch >> depth >> angle >> notch39 >> rule;
        return DXFAddPoint(drawing, *piece, *element, layer, curve, x, y, notch, depth, angle, notch39, rule, &point);
    }
    if (command == "mirror")
        return DXFProcessMirrorLine(drawing, *piece);
    if (command == "save") {
        std::string base;
        int withRules = 0;
        in >> base >> withRules;
        return DXFSaveFile(drawing, base.c_str(), withRules);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " SCRIPT\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    void* drawing = nullptr;
    DXFCreateNewFile(&drawing);
    int piece = -1;
    int element = -1;
    int failures = 0;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#')
            continue;
        int const status = runCommand(drawing, command, in, &piece, &element);
        if (status != kDxfOk) {
            std::cerr << "line " << number << ": " << command << " answered " << status << "\n";
            ++failures;
        }
    }
    DXFReleaseFile(&drawing);
    return failures ? 1 : 0;
}
