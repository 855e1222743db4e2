#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

// The two lower layers of the AAMA DXF loader: a DXF text file read as a flat list of
// entries (each code-0 group with the groups that follow it), and the grade-rule table files
// the converter writes beside its drawings.
namespace QorSystem {

// A value line keeps at most this many characters; the rest of a longer line is dropped.
int const kDxfValueLength = 255;
// A rule-table line keeps at most this many characters.
int const kDxfRuleLineLength = 8190;
// The most sizes a "SIZE LIST:" line of kDxfRuleLineLength characters can name (one
// character and one blank per size after the keyword).
int const kDxfMaxRuleSizes = (kDxfRuleLineLength - 10 + 1) / 2;

struct tag_dxf_group
{
    int code;
    std::string value;
};

struct tag_dxf_entry
{
    std::string name;
    std::vector<tag_dxf_group> groups;
    tag_dxf_entry* next;
};

// One line into `buffer` (kDxfValueLength + 1 bytes), ended at its first line feed or carriage
// return; 0, or -1 at the end of the file.
int dxfread_get_string(FILE* file, char* buffer);
// One group: the code line (leading blanks and tabs skipped) and the value line; 0, or -1 when
// either cannot be read. A code line without a number leaves `code` as it was.
int dxfread_get_entry(FILE* file, int* code, char* value);
// The entries of the file in file order; null when it cannot be opened (see dxf_open_regular)
// or holds no code-0 group.
tag_dxf_entry* dxf_read_file(char const* path);
void dxf_release_file(tag_dxf_entry* entries);
void dxf_release_entry(tag_dxf_entry* entry);

// The value of the entry's first group with `code`, copied into `out` of `size` bytes (cut to
// fit); 0, or -1 when it has none.
int dxf_get_attribute(tag_dxf_entry const* entry, int code, char* out, std::size_t size);
// The same value as a pointer into the entry; null when it has none.
std::string const* dxf_find_attribute(tag_dxf_entry const* entry, int code);
// That value read as an integer (0 when it is no number); -1 when there is no such group.
int dxf_get_numeric_attribute(tag_dxf_entry const* entry, int code);
// That value read as a real (0.0 when it is no number); 0.0 when there is no such group.
double dxf_get_double_attribute(tag_dxf_entry const* entry, int code);

// Slot of a size or sample size name: up to 6 characters, zero-filled.
typedef std::array<char, 8> dxf_size_name;

struct dxf_rule_record
{
    int number;
    std::vector<double> dx;
    std::vector<double> dy;
};

// What the reading of one drawing with its rule files met, for its loader: numbers refused
// (not finite, or beyond the coordinate bound in millimetres: each reads as 0.0), files or
// parts of files cut short, and why a file could not be opened.
struct dxf_read_notes
{
    int refused_numbers = 0;
    std::vector<std::string> cut_short;
    std::string open_failure;
    std::string too_large; // why the drawing was refused as too large
};
dxf_read_notes& dxf_notes();
// The largest magnitude of a number read, in the file's units (millimetres at most).
extern double const kDxfMaxNumber;

struct dxf_rule_table
{
    int inch;
    int sample_number;
    dxf_size_name sample_name;
    int sizes;
    int rule_count;
    int named_sizes;
    std::vector<int> size_numbers;
    std::vector<dxf_size_name> size_names;
    std::vector<dxf_rule_record> rules;
    // Position in `rules` by rule number (the first rule of a number).
    std::unordered_map<int, std::size_t> rule_index;
};

// The table of a grade-rule file; null when it cannot be opened (see dxf_open_regular) or names
// a size count below 0 or above kDxfMaxRuleSizes. Links are followed only when asked.
dxf_rule_table* dxf_load_rule_table(char const* path, bool followLinks = true);
// The pairs of one rule from the lines that follow; false when the file ends first.
bool dxf_load_rule(FILE* file, int sizes, int number, dxf_rule_record& rule);
void dxf_release_rule_table(dxf_rule_table* table);

// The rule of that number in the table; null when it has none.
dxf_rule_record const* dxf_find_rule(dxf_rule_table const* table, int number);

// Blanks and tabs separate the words of texts and rule lines.
bool dxf_is_blank(char c);
char const* dxf_skip_blanks(char const* text);

// The largest drawing or rule file read, as the DXF imports take.
extern long long const kDxfMaxFileSize;

// Opens a regular file of at most kDxfMaxFileSize bytes for reading as a stream, never waiting
// on a FIFO or device; with `followLinks` false a symbolic link is refused too. Null when it is
// not opened.
FILE* dxf_open_regular(char const* path, bool followLinks);

} // namespace QorSystem
