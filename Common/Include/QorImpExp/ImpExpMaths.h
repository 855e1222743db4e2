#pragma once

#include <QorImpExp/ImpExpType.h>
#include <QorImpExp/Polyline.h>
#include <QorImpExp/Section.h>

#include <QString>

#include <list>
#include <map>
#include <string>

namespace QorSystem {

class RuleTable;

namespace Import {

// Two points within the tolerance of each other (distance, inclusive).
bool isSamePos(Point const& a, Point const& b, double tolerance);

// The geometry back end of the imports, built for one kind of file. Users build it on the
// stack and never delete it through a base pointer.
class ImpExpMaths
{
public:
    explicit ImpExpMaths(ImpExpType type);

    ImpExpType type() const { return m_type; }

    // The value of a header variable of the sections ("$ACADVER", or the key of a "KEY: VALUE"
    // text outside blocks), compared without the "$", blanks or case. Empty when none.
    bool extractVariable(std::string const& name, std::list<Section>& sections, std::string& value) const;

    // Reads the grade-rule file that a drawing names. The name comes from the file, so only
    // its base name is used, inside the drawing's own folder: a regular file of at most
    // 4 MB whose extension is ".rul" in any case. True when the table was read.
    bool readRuleTable(QString const& dxfFile, std::string const& ruleFile, RuleTable& table, double factor) const;

    // Multiplies every coordinate and length of the section by the factor.
    void scaleObjectsInSection(Section& section, double factor) const;

    // Files the polyline under its own number when that key is free, else under the next
    // free key above it; the filed polyline carries its key as its number. Answers the key.
    int addToPolylineMap(std::map<int, Polyline>& map, Polyline const& polyline) const;

    static double squareDistancePoint(Point const& a, Point const& b);

protected:
    ~ImpExpMaths() {}

private:
    ImpExpType m_type;
};

} // namespace Import
} // namespace QorSystem
