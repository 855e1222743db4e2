#pragma once

#include <QorImpExp/ImpExpType.h>
#include <QorImpExp/Section.h>

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/GradingNest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace QorSystem {

// The sizes of a graded drawing and its grade rules: per rule number, one offset per size
// from the sample size, in centimetres. Read from a grade-rule file (".rul") or built from
// the drawing's own texts.
class RuleTable
{
public:
    enum Units { Metric, English };

    static constexpr int kMaxFileSize = 4 * 1024 * 1024;
    // The database keeps size numbers and size counts as short.
    static constexpr int kMaxSizes = 32767;
    static constexpr int kMaxSizeNumber = 32767;
    // Offsets of all rules together: a pair takes at least 4 bytes ("0,0 "), so a complete
    // table within kMaxFileSize never holds more.
    static constexpr int kMaxOffsets = kMaxFileSize / 4;

    RuleTable();

    // Sizes and sample size from the drawing: the "SIZE: name" texts of the blocks (layers 1
    // to 3, in order of first appearance) and the "SAMPLE SIZE" header entry. No rules.
    void initRuleTable(std::list<Section> const& sections, double factor, Import::ImpExpType type);

    // Reads the text of a grade-rule file; the offsets are multiplied by the factor once they
    // are in centimetres. False, with the reason and its line, for a text that is not a rule
    // table or one this database cannot hold (more sizes than kMaxSizes, more offsets than
    // kMaxOffsets, an offset out of range once scaled); the table is then empty.
    bool read(QByteArray const& text, double factor, QString* error = nullptr);

    void clear();

    // The base size's name; empty when the table names none.
    std::string const& baseSizeName() const { return m_sampleSize; }
    // The size names in size order.
    std::vector<std::string> const& getSizeList() const { return m_sizes; }
    // The sizes as a grading nest, in size order: a name that is a number becomes that size
    // number; any other name a size with that special name, numbered by its position (1 for
    // the first size; the next free number when that one is taken). The base size is the
    // medium size, the sizes before it small and those after it large. A number beyond
    // kMaxSizeNumber is a special name too. Built once, when the sizes are read.
    GradingNest const& gradingNest() const { return m_nest; }
    // The sizes named by a number beyond kMaxSizeNumber, which the nest numbers anew.
    QStringList const& renumberedSizes() const { return m_renumbered; }
    // The position of a size in the size list, -1 when it is not there; constant time.
    int sizeIndex(std::string const& name) const;
    Units units() const { return m_units; }
    // Reads the offsets as written in the other units: a table read in millimetres is read
    // again in inches, or back; the units it states become `units`.
    void takeUnits(Units units);
    std::string const& tableName() const { return m_tableName; }
    std::string const& author() const { return m_author; }
    std::map<int, std::vector<GeoPoint2D>> const& rules() const { return m_rules; }
    bool hasRule(int number) const { return m_rules.count(number) > 0; }
    // The offsets of a rule, one per size; empty for a rule the table does not have.
    std::vector<GeoPoint2D> deltas(int number) const;
    Import::ImpExpType type() const { return m_type; }

private:
    void addSize(std::string const& name);
    void buildNest();

    std::string m_sampleSize; // first member: the base size's name
    std::vector<std::string> m_sizes;
    std::unordered_map<std::string, int> m_sizePositions;
    GradingNest m_nest;
    QStringList m_renumbered;
    Units m_units;
    std::string m_tableName;
    std::string m_author;
    std::string m_creationDate;
    std::string m_creationTime;
    std::map<int, std::vector<GeoPoint2D>> m_rules;
    Import::ImpExpType m_type;
};

} // namespace QorSystem
