// The DXF group reader and the grade-rule table reader.
#include "DxfRead.h"

#include "DxfFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace QorSystem;
using QorSystem::Testing::DxfFolder;

namespace {

// These tests write short drawings and grade-rule tables as literal text, read them back and
// compare the outcome with values worked out by hand. Drawing text becomes a list of entries
// linked through next, holding a name and the code and value groups that follow it; rule text
// becomes one table of sizes and rules, searched by rule number with dxf_find_rule. Both readers
// hand over a raw pointer that the caller has to release, so the tests keep it in a unique_ptr
// whose deleter calls the matching release function. A null result means that the input was
// refused or could not be read.
struct EntriesDeleter
{
    void operator()(tag_dxf_entry* entries) const { dxf_release_file(entries); }
};
typedef std::unique_ptr<tag_dxf_entry, EntriesDeleter> EntriesPtr;

// A table goes back through its own release function, not the one for entries; unique_ptr skips
// the call when the load gave null.
struct TableDeleter
{
    void operator()(dxf_rule_table* table) const { dxf_release_rule_table(table); }
};
typedef std::unique_ptr<dxf_rule_table, TableDeleter> TablePtr;

// Walks the list from the given entry to the null next that ends it, so comparing the result
// checks the order and the number of entries at once; a null entry gives an empty vector.
std::vector<std::string> namesOf(tag_dxf_entry const* entry)
{
    std::vector<std::string> names;
    for (; entry; entry = entry->next)
        names.push_back(entry->name);
    return names;
}

TEST(DxfGroupReader, GroupsBeforeTheFirstEntryAreDroppedAndCodesMayBeIndented)
{
    DxfFolder folder;
    // The codes are indented by blanks and by a tab, and the two groups ahead of the first code 0
    // belong to no entry, so POINT must come out as the head of the list.
    std::string const path = folder.write("a.dxf",
                                          "  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
                                          "  0\r\nPOINT\r\n 10\r\n1.5\r\n\t20\r\n-2.25\r\n  8\r\n4\r\n"
                                          "  0\r\nTEXT\r\n  1\r\nPiece Name: FRONT \r\n  0\r\nEOF\r\n");
    EntriesPtr entries(dxf_read_file(path.c_str()));
    ASSERT_TRUE(entries);
    EXPECT_EQ((std::vector<std::string>{"POINT", "TEXT", "EOF"}), namesOf(entries.get()));
    tag_dxf_entry const* point = entries.get();
    // The code 0 group supplies the entry's name and is not stored among its groups, which leaves
    // 10, 20 and 8.
    ASSERT_EQ(3u, point->groups.size());
    EXPECT_EQ(10, point->groups[0].code);
    EXPECT_EQ("1.5", point->groups[0].value);
    EXPECT_EQ(20, point->groups[1].code);
    EXPECT_DOUBLE_EQ(1.5, dxf_get_double_attribute(point, 10));
    EXPECT_DOUBLE_EQ(-2.25, dxf_get_double_attribute(point, 20));
    EXPECT_EQ(4, dxf_get_numeric_attribute(point, 8));
    // Missing groups give the defaults callers rely on.
    EXPECT_EQ(-1, dxf_get_numeric_attribute(point, 70));
    EXPECT_DOUBLE_EQ(0.0, dxf_get_double_attribute(point, 30));
    // Code 1 occurs in the TEXT entry but not in POINT, so a result of -1 also shows that the
    // lookup stays within the one entry.
    char out[4] = "xyz";
    EXPECT_EQ(-1, dxf_get_attribute(point, 1, out, sizeof out));
    // CR LF ends are stored without either; inner and trailing blanks stay.
    EXPECT_EQ("Piece Name: FRONT ", point->next->groups[0].value);
}

TEST(DxfGroupReader, CopiesAreBoundedAndLongLinesStayInStep)
{
    DxfFolder folder;
    // 400 characters exceed what a value may hold. The reader has to consume the rest of the line
    // as well; otherwise the leftover would be taken for a code line and each later code and value
    // would swap roles.
    std::string const longText(400, 'x');
    std::string const path = folder.write("a.dxf", "  0\nTEXT\n  1\n" + longText + "\n  8\n7\n  0\nEOF\n");
    EntriesPtr entries(dxf_read_file(path.c_str()));
    ASSERT_TRUE(entries);
    tag_dxf_entry const* text = entries.get();
    EXPECT_EQ(std::string(kDxfValueLength, 'x'), text->groups[0].value);
    // Reading 7 for code 8 proves that the pairing of lines survived the overlong value before it.
    EXPECT_EQ(7, dxf_get_numeric_attribute(text, 8));
    EXPECT_EQ("EOF", text->next->name);
    // Six bytes leave room for five characters and the terminator; the cut copy still counts as
    // success and returns 0.
    char small[6];
    EXPECT_EQ(0, dxf_get_attribute(text, 1, small, sizeof small));
    EXPECT_STREQ("xxxxx", small);
}

TEST(DxfGroupReader, LineAndGroupReadsAnswerMinusOneAtTheEnd)
{
    DxfFolder folder;
    // The path returned by write lives until the end of this full expression, long enough for
    // fopen. The file closes itself on leaving the test, even after a failed assertion.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(folder.write("g.dxf", "  0\nEOF\n  8\n").c_str(), "r"),
                                               &std::fclose);
    ASSERT_TRUE(file);
    int code = -1;
    // One more than the longest value, for the terminator.
    char value[kDxfValueLength + 1];
    EXPECT_EQ(0, dxfread_get_entry(file.get(), &code, value));
    EXPECT_EQ(0, code);
    EXPECT_STREQ("EOF", value);
    // The code 8 is consumed before its value turns out to be missing, so the file is at its end
    // for the plain line read that follows.
    EXPECT_EQ(-1, dxfread_get_entry(file.get(), &code, value)) << "a code without its value";
    EXPECT_EQ(-1, dxfread_get_string(file.get(), value));
}

TEST(DxfGroupReader, TruncatedOrMissingFiles)
{
    DxfFolder folder;
    // Cut inside the second entry's last group: the entries read so far remain.
    std::string const cut = folder.write("cut.dxf", "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\n");
    EntriesPtr entries(dxf_read_file(cut.c_str()));
    ASSERT_TRUE(entries);
    EXPECT_EQ((std::vector<std::string>{"SECTION", "BLOCK"}), namesOf(entries.get()));
    EXPECT_TRUE(entries->next->groups.empty());
    // A code line without a number keeps the code before it.
    std::string const odd = folder.write("odd.dxf", "  0\nLINE\nxx\n5\n  0\nEOF\n");
    EntriesPtr oddEntries(dxf_read_file(odd.c_str()));
    ASSERT_TRUE(oddEntries);
    EXPECT_EQ((std::vector<std::string>{"LINE", "5", "EOF"}), namesOf(oddEntries.get()));

    EXPECT_FALSE(dxf_read_file(folder.path("missing.dxf").c_str()));
    EXPECT_FALSE(dxf_read_file(folder.write("empty.dxf", "").c_str()));
    // A folder's own path is also refused with null, even though it exists.
    EXPECT_FALSE(dxf_read_file(folder.folder().toLocal8Bit().constData()));
}

// Puts the fixed opening lines ahead of the part under test: head carries units and size lines,
// rules the rule blocks. Either may be empty, but each line in them must bring its own line end.
std::string ruleFile(std::string const& head, std::string const& rules)
{
    return "ANSI/AAMA VERSION: 1.0.0\nAUTHOR: someone\nGRADE RULE TABLE: t\n" + head + rules;
}

TEST(DxfRuleReader, UnitsAndSizeLists)
{
    struct Case
    {
        char const* name;
        std::string text;
        // 1 for inches, which is also the outcome when no UNITS line is given, as in the short
        // list case; 0 for metric.
        int inch;
        // 1 as soon as a size or the sample size holds anything but digits, so 36B and -2 both set
        // it although they yield the numbers 36 and -2.
        int named;
        // One number per announced size, taken from the leading digits and sign of its name; a
        // name without any, such as S, gives 0.
        std::vector<int> numbers;
        std::vector<std::string> names;
        // Stays 0, with an empty sampleName, when the text has no SAMPLE SIZE line.
        int sampleNumber;
        std::string sampleName;
    } const cases[] = {
        {"numbers in lower-case metric", "units: metric\nNUMBER OF SIZES: 3\nSIZE LIST: 34 36 38 \nSAMPLE SIZE: 36\n", 0, 0,
         {34, 36, 38}, {"34", "36", "38"}, 36, "36"},
        {"names in inches", "UNITS: INCH\nNUMBER OF SIZES: 3\nsize list:\tS\tM  L\nSAMPLE SIZE: M\n", 1, 1, {0, 0, 0},
         {"S", "M", "L"}, 0, "M"},
        {"a 7-character token keeps 6", "UNITS: METRICAL\nNUMBER OF SIZES: 2\nSIZE LIST: XXLARGE 4\nSAMPLE SIZE: 4\n", 0, 1,
         {0, 4}, {"XXLARG", "4"}, 4, "4"},
        {"a value beginning with METRI only is inches", "UNITS: METRIX\nNUMBER OF SIZES: 1\nSIZE LIST: 4\n", 1, 0,
         {4}, {"4"}, 0, ""},
        {"a short list leaves empty names", "NUMBER OF SIZES: 3\nSIZE LIST: 10\n", 1, 0, {10, 0, 0}, {"10", "", ""}, 0, ""},
        {"a list before the count is passed over", "SIZE LIST: S M\nNUMBER OF SIZES: 1\n", 1, 0, {0}, {""}, 0, ""},
        {"a named sample size alone sets the flag", "UNITS: METRIC\nNUMBER OF SIZES: 2\nSIZE LIST: 34 36\nSAMPLE SIZE: 36B\n",
         0, 1, {34, 36}, {"34", "36"}, 36, "36B"},
        {"a minus sign is no digit", "NUMBER OF SIZES: 2\nSIZE LIST: -2 4\nSAMPLE SIZE: 4\n", 1, 1, {-2, 4}, {"-2", "4"}, 4,
         "4"},
    };
    DxfFolder folder;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TablePtr table(dxf_load_rule_table(folder.write("t.rul", ruleFile(c.text, "")).c_str()));
        ASSERT_TRUE(table);
        EXPECT_EQ(c.inch, table->inch);
        EXPECT_EQ(c.named, table->named_sizes);
        // The length comes from NUMBER OF SIZES and not from the list: three announced sizes with
        // only "10" listed still give three slots.
        ASSERT_EQ(static_cast<int>(c.numbers.size()), table->sizes);
        EXPECT_EQ(c.numbers, table->size_numbers);
        std::vector<std::string> names;
        for (dxf_size_name const& name : table->size_names) {
            names.push_back(name.data());
            // The last place of the name buffer must remain zero whatever the token's length, so
            // data() can be read as a terminated string.
            EXPECT_EQ(0, name[7]);
        }
        EXPECT_EQ(c.names, names);
        EXPECT_EQ(c.sampleNumber, table->sample_number);
        EXPECT_EQ(c.sampleName, table->sample_name.data());
        EXPECT_EQ(0, table->rule_count);
    }
}

TEST(DxfRuleReader, RulesSpanLinesAndStopAtTheirSizeCount)
{
    DxfFolder folder;
    std::string const head = "UNITS: ENGLISH\nNUMBER OF SIZES: 6\nSIZE LIST: 1 2 3 4 5 6\nSAMPLE SIZE: 3\n";
    // Six sizes need six pairs a rule. Rule 12 spreads seven over two lines with a blank one
    // between, rule 13 uses the tightest spacing on a single line, and rule 14 offers one pair
    // before the file ends.
    std::string const rules =
        "RULE: DELTA 12\n"
        "   -0.5000,  -1.0000    0.0000,   0.0000    0.5000,   1.0000    1.0000,   2.0000\n"
        "\n"
        "    1.5000,   3.0000    2.0000,   4.0000    9.0000,   9.0000\n"
        "RULE: DELTA 13\n"
        "1,2 3,4 5,6 7,8 9,10 11,12\n"
        "RULE: DELTA 14\n"
        "   1.0000,   1.0000\n";
    TablePtr table(dxf_load_rule_table(folder.write("t.rul", ruleFile(head, rules)).c_str()));
    ASSERT_TRUE(table);
    // The last rule's pairs run past the end: it is left out, the others stay.
    ASSERT_EQ(2, table->rule_count);
    ASSERT_EQ(2u, table->rules.size());
    dxf_rule_record const* twelve = dxf_find_rule(table.get(), 12);
    ASSERT_TRUE(twelve);
    // Four pairs, a blank line, two more; the pair beyond the sixth is no part of the rule.
    EXPECT_EQ((std::vector<double>{-0.5, 0.0, 0.5, 1.0, 1.5, 2.0}), twelve->dx);
    EXPECT_EQ((std::vector<double>{-1.0, 0.0, 1.0, 2.0, 3.0, 4.0}), twelve->dy);
    dxf_rule_record const* thirteen = dxf_find_rule(table.get(), 13);
    ASSERT_TRUE(thirteen);
    EXPECT_EQ((std::vector<double>{1, 3, 5, 7, 9, 11}), thirteen->dx);
    EXPECT_EQ((std::vector<double>{2, 4, 6, 8, 10, 12}), thirteen->dy);
    EXPECT_FALSE(dxf_find_rule(table.get(), 14));
}

TEST(DxfRuleReader, ARuleLineOfTheLongestLengthIsReadWhole)
{
    // Two sizes: lines of up to 2 * 21 + 62 = 104 characters; the second pair ends at the last.
    DxfFolder folder;
    // 7 characters, 87 blanks and 10 characters make 104. Losing just the last one would turn
    // 4.125 into 4.12, so the comparison of dy below catches a line buffer that is one too short.
    std::string const line = "1.5,2.5" + std::string(104 - 7 - 10, ' ') + "3.25,4.125";
    ASSERT_EQ(104u, line.size());
    std::string const text = ruleFile("NUMBER OF SIZES: 2\nSIZE LIST: S M\n", "RULE: DELTA 7\n" + line + "\n");
    TablePtr table(dxf_load_rule_table(folder.write("t.rul", text).c_str()));
    ASSERT_TRUE(table);
    dxf_rule_record const* seven = dxf_find_rule(table.get(), 7);
    ASSERT_TRUE(seven);
    EXPECT_EQ((std::vector<double>{1.5, 3.25}), seven->dx);
    EXPECT_EQ((std::vector<double>{2.5, 4.125}), seven->dy);
}

// The first and smallest size count: one pair a rule.
TEST(DxfRuleReader, ATableOfOneSizeReadsOnePairARule)
{
    DxfFolder folder;
    std::string const text =
        ruleFile("NUMBER OF SIZES: 1\nSIZE LIST: M\n", "RULE: DELTA 3\n   0.5000,  -1.2500\nRULE: DELTA 4\n 2,3\n");
    TablePtr table(dxf_load_rule_table(folder.write("t.rul", text).c_str()));
    ASSERT_TRUE(table);
    ASSERT_EQ(2, table->rule_count);
    dxf_rule_record const* three = dxf_find_rule(table.get(), 3);
    ASSERT_TRUE(three);
    EXPECT_EQ((std::vector<double>{0.5}), three->dx);
    EXPECT_EQ((std::vector<double>{-1.25}), three->dy);
    dxf_rule_record const* four = dxf_find_rule(table.get(), 4);
    ASSERT_TRUE(four);
    EXPECT_EQ((std::vector<double>{2}), four->dx);
}

// Without sizes a rule has no pairs and takes no line: the next rule line is a rule of its own.
TEST(DxfRuleReader, ATableWithoutSizesReadsNoPairLines)
{
    DxfFolder folder;
    // Were a line taken for pairs regardless of the size count, the line of rule 2 would be
    // swallowed by rule 1 and only one rule would remain.
    std::string const text = ruleFile("NUMBER OF SIZES: 0\n", "RULE: DELTA 1\nRULE: DELTA 2\n");
    TablePtr table(dxf_load_rule_table(folder.write("t.rul", text).c_str()));
    ASSERT_TRUE(table);
    EXPECT_EQ(2, table->rule_count);
    ASSERT_TRUE(dxf_find_rule(table.get(), 2));
    EXPECT_TRUE(dxf_find_rule(table.get(), 2)->dx.empty());
}

TEST(DxfRuleReader, SizeCountsThatCannotBeRightAreRefused)
{
    DxfFolder folder;
    struct Case
    {
        char const* count;
        bool read;
    } const cases[] = {{"-1", false}, {"100000000", false}, {"4091", false}, {"4090", true}, {"0", true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.count);
        std::string const text = ruleFile(std::string("NUMBER OF SIZES: ") + c.count + "\n", "RULE: DELTA 1\n");
        TablePtr table(dxf_load_rule_table(folder.write("t.rul", text).c_str()));
        EXPECT_EQ(c.read, static_cast<bool>(table));
    }
    EXPECT_FALSE(dxf_load_rule_table(folder.path("none.rul").c_str()));
}

} // namespace
