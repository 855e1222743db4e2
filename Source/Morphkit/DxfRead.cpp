/*
 * Reads drawings and grade-rule tables from disk into heap structures that the caller releases.
 * Both loaders open their file through dxf_open_regular and take it line by line through readLine;
 * one chains code-0 groups into a linked list, the other matches keywords and hands the lines
 * after a rule heading to dxf_load_rule. Text becomes numbers in integerOf and realOf, which yield
 * zero for text that is no number. Refused numbers, truncated files and failed opens are recorded
 * in the shared object behind dxf_notes. In a rule table the size count has to come before the
 * size list and the rules, since both are read by that count.
 */
#include "DxfRead.h"

#include <QorCore/RegularFile.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/DXFGroupReader.h>

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace QorSystem {

namespace {

// Reads one line into `buffer`, keeping at most `length` characters (the rest of a longer line
// is read and dropped) and ending it at its first line feed or carriage return. False at the
// end of the file.
bool readLine(FILE* file, char* buffer, int length)
{
    // The buffer needs length + 1 bytes, as the terminator is written after the last kept
    // character.
    int kept = 0;
    int c = std::fgetc(file);
    // Only an end of file before any character counts as the end, so a last line without a line
    // feed is still delivered and an empty line reads as an empty string.
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (kept < length)
            buffer[kept++] = static_cast<char>(c);
    buffer[kept] = '\0';
    buffer[std::strcspn(buffer, "\r\n")] = '\0';
    return true;
}

bool startsWith(char const* text, char const* keyword, char const** rest)
{
    std::size_t const length = std::strlen(keyword);
    // Case is ignored, and `rest` is set only on a match.
    if (strncasecmp(text, keyword, length) != 0)
        return false;
    *rest = dxf_skip_blanks(text + length);
    return true;
}

int integerOf(char const* text)
{
    int value = 0;
    return std::sscanf(text, "%d", &value) == 1 ? value : 0;
}

double realOf(char const* text)
{
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) != 1)
        return 0.0;
    // The negated comparison also catches NaN, for which every ordered comparison is false;
    // `fabs(value) > kDxfMaxNumber` would let it through.
    if (!(std::fabs(value) <= kDxfMaxNumber)) {
        ++dxf_notes().refused_numbers;
        return 0.0;
    }
    return value;
}

// Fills a size number and name from the token [begin, end); a token with a character other
// than a digit marks the sizes as named.
void takeSizeToken(char const* begin, char const* end, int& number, dxf_size_name& name, int& named)
{
    std::string const token(begin, end);
    // "12" gives 12 and leaves `named` alone, "M" gives 0 and sets it, and "10A" gives 10 and sets
    // it. The flag is never cleared here, so one such token marks the whole table.
    number = integerOf(token.c_str());
    name.fill('\0');
    // At most 6 of the 8 zeroed bytes are written, so the name stays terminated.
    std::strncpy(name.data(), token.c_str(), 6);
    if (token.find_first_not_of("0123456789") != std::string::npos)
        named = 1;
}

char const* tokenEnd(char const* text)
{
    while (*text && !dxf_is_blank(*text))
        ++text;
    return text;
}

void readSizeList(dxf_rule_table& table, char const* text)
{
    // The count comes from the table, whose two size vectors were given that length with it. When
    // the line has fewer tokens, the remaining slots get number 0 and an empty name.
    for (int i = 0; i < table.sizes; ++i) {
        text = dxf_skip_blanks(text);
        char const* end = tokenEnd(text);
        takeSizeToken(text, end, table.size_numbers[i], table.size_names[i], table.named_sizes);
        text = end;
    }
}

// The pairs of the rule on one line, up to the rule's size count; further pairs are ignored.
void readPairs(char const* text, dxf_rule_record& rule, std::size_t sizes)
{
    auto valueEnd = [](char const* p) {
        while (*p && *p != ',' && !dxf_is_blank(*p))
            ++p;
        return p;
    };
    text = dxf_skip_blanks(text);
    // For "1.5,2 3,4" the first pass stores 1.5 and 2, the second 3 and 4. Both halves are pushed
    // together, so dx and dy keep equal lengths.
    while (*text && rule.dx.size() < sizes) {
        char const* end = valueEnd(text);
        double const dx = realOf(std::string(text, end).c_str());
        text = end;
        if (*text == ',')
            ++text;
        text = dxf_skip_blanks(text);
        end = valueEnd(text);
        double const dy = realOf(std::string(text, end).c_str());
        text = dxf_skip_blanks(end);
        rule.dx.push_back(dx);
        rule.dy.push_back(dy);
    }
}

} // namespace

long long const kDxfMaxFileSize = Import::DXFGroupReader::kMaxFileSize;
// Ten millimetres to the centimetre.
double const kDxfMaxNumber = 10.0 * kMaxCoordinate;

dxf_read_notes& dxf_notes()
{
    // One object serves all calls. The functions here add to it or overwrite open_failure; none of
    // them resets it.
    static dxf_read_notes notes;
    return notes;
}

bool dxf_is_blank(char c)
{
    return c == ' ' || c == '\t';
}

char const* dxf_skip_blanks(char const* text)
{
    while (dxf_is_blank(*text))
        ++text;
    return text;
}

FILE* dxf_open_regular(char const* path, bool followLinks)
{
    QFile file;
    QString why;
    if (!path || !openRegularFile(file, QFile::decodeName(path), followLinks, kDxfMaxFileSize, &why)) {
        if (path)
            dxf_notes().open_failure = std::string(path) + ": " + why.toStdString();
        return nullptr;
    }
    // The QFile closes its own descriptor when it goes out of scope, so the stream gets a
    // duplicate, which fclose later closes.
    int const descriptor = ::dup(file.handle());
    FILE* stream = descriptor < 0 ? nullptr : ::fdopen(descriptor, "r");
    // A failed fdopen does not take over the descriptor, so it is closed here.
    if (!stream && descriptor >= 0)
        ::close(descriptor);
    return stream;
}

int dxfread_get_string(FILE* file, char* buffer)
{
    return readLine(file, buffer, kDxfValueLength) ? 0 : -1;
}

int dxfread_get_entry(FILE* file, int* code, char* value)
{
    char line[kDxfValueLength + 1];
    if (dxfread_get_string(file, line) != 0)
        return -1;
    std::sscanf(dxf_skip_blanks(line), "%d", code);
    return dxfread_get_string(file, value);
}

tag_dxf_entry* dxf_read_file(char const* path)
{
    FILE* file = dxf_open_regular(path, true);
    if (!file)
        return nullptr;
    tag_dxf_entry* first = nullptr;
    tag_dxf_entry* last = nullptr;
    // Kept outside the loop because a code line without a number leaves it unchanged, and the
    // group then takes the previous code.
    int code = 0;
    char value[kDxfValueLength + 1];
    while (dxfread_get_entry(file, &code, value) == 0) {
        if (code == 0) {
            tag_dxf_entry* entry = new tag_dxf_entry{value, {}, nullptr};
            (last ? last->next : first) = entry;
            last = entry;
        } else if (last) {
            // Groups ahead of the first code-0 group have no entry to belong to and are dropped.
            last->groups.push_back(tag_dxf_group{code, value});
        }
    }
    std::fclose(file);
    // `last` is set whenever `first` is, so the check on `first` covers both.
    if (first && strcasecmp(last->name.c_str(), "EOF") != 0)
        dxf_notes().cut_short.push_back("the drawing ends before its EOF");
    return first;
}

void dxf_release_entry(tag_dxf_entry* entry)
{
    // Frees this entry with its groups but not the ones after it, which is why dxf_release_file
    // saves `next` first.
    delete entry;
}

void dxf_release_file(tag_dxf_entry* entries)
{
    while (entries) {
        tag_dxf_entry* next = entries->next;
        dxf_release_entry(entries);
        entries = next;
    }
}

std::string const* dxf_find_attribute(tag_dxf_entry const* entry, int code)
{
    if (!entry)
        return nullptr;
    // The first match wins. The returned pointer lives only as long as the entry and its group
    // list stay unchanged.
    for (tag_dxf_group const& group : entry->groups)
        if (group.code == code)
            return &group.value;
    return nullptr;
}

int dxf_get_attribute(tag_dxf_entry const* entry, int code, char* out, std::size_t size)
{
    std::string const* value = dxf_find_attribute(entry, code);
    if (!value)
        return -1;
    if (size > 0) {
        // One byte is held back for the terminator: "M1234" with size 4 gives "M12". With size 0
        // nothing is written, yet the result is still 0.
        std::size_t const length = std::min(value->size(), size - 1);
        std::memcpy(out, value->data(), length);
        out[length] = '\0';
    }
    return 0;
}

int dxf_get_numeric_attribute(tag_dxf_entry const* entry, int code)
{
    std::string const* value = dxf_find_attribute(entry, code);
    // A group can itself hold -1; dxf_find_attribute tells that from a missing group.
    return value ? integerOf(value->c_str()) : -1;
}

double dxf_get_double_attribute(tag_dxf_entry const* entry, int code)
{
    std::string const* value = dxf_find_attribute(entry, code);
    return value ? realOf(value->c_str()) : 0.0;
}

bool dxf_load_rule(FILE* file, int sizes, int number, dxf_rule_record& rule)
{
    // Set before any reading, since the caller names this number in its note when the rule is cut
    // short.
    rule.number = number;
    rule.dx.clear();
    rule.dy.clear();
    if (sizes < 1)
        return true;
    std::size_t const wanted = static_cast<std::size_t>(sizes);
    // For two sizes this is 2 * 21 + 62 + 1 = 105 bytes, so up to 104 characters of a line are
    // kept.
    std::vector<char> line(wanted * 21 + 62 + 1);
    // A rule may spread over several lines; a blank line adds no pair and reading goes on.
    while (rule.dx.size() < wanted) {
        if (!readLine(file, line.data(), static_cast<int>(line.size() - 1)))
            return false;
        readPairs(line.data(), rule, wanted);
    }
    return true;
}

dxf_rule_table* dxf_load_rule_table(char const* path, bool followLinks)
{
    FILE* file = dxf_open_regular(path, followLinks);
    if (!file)
        return nullptr;
    dxf_rule_table* table = new dxf_rule_table{1, 0, {}, 0, 0, 0, {}, {}, {}, {}};
    std::vector<char> buffer(kDxfRuleLineLength + 1);
    char* line = buffer.data();
    char const* rest = nullptr;
    while (readLine(file, line, kDxfRuleLineLength)) {
        if (startsWith(line, "NUMBER OF SIZES:", &rest)) {
            int const sizes = integerOf(rest);
            // Checked before the vectors are sized, so a file cannot ask for more than (8190 - 10
            // + 1) / 2 = 4090 slots. A refused count discards the whole table.
            if (sizes < 0 || sizes > kDxfMaxRuleSizes) {
                dxf_release_rule_table(table);
                table = nullptr;
                break;
            }
            table->sizes = sizes;
            table->size_numbers.assign(sizes, 0);
            table->size_names.assign(sizes, dxf_size_name{});
        } else if (startsWith(line, "SIZE LIST:", &rest)) {
            readSizeList(*table, rest);
        } else if (startsWith(line, "SAMPLE SIZE:", &rest)) {
            takeSizeToken(rest, tokenEnd(rest), table->sample_number, table->sample_name, table->named_sizes);
        } else if (startsWith(line, "UNITS:", &rest)) {
            // Any text not beginning with "METRIC", in either case, selects inches, as does a file
            // without this line.
            table->inch = strncasecmp(rest, "METRIC", 6) == 0 ? 0 : 1;
        } else if (startsWith(line, "RULE:", &rest)) {
            // The first word after the keyword is skipped unchecked: "RULE: DELTA 12" gives rule
            // 12.
            char const* number = dxf_skip_blanks(tokenEnd(rest));
            dxf_rule_record rule;
            // Rules completed before the cut stay in the table, which is still returned.
            if (!dxf_load_rule(file, table->sizes, integerOf(number), rule)) {
                dxf_notes().cut_short.push_back(std::string(path) + " ends inside rule " + std::to_string(rule.number)
                                                + ", which was left out");
                break;
            }
            // Must precede the push_back, while the size still equals the new rule's position and
            // before the rule is moved from. emplace keeps an existing key, so a repeated number
            // is stored and counted but lookups find the first.
            table->rule_index.emplace(rule.number, table->rules.size());
            table->rules.push_back(std::move(rule));
            ++table->rule_count;
        }
    }
    std::fclose(file);
    return table;
}

void dxf_release_rule_table(dxf_rule_table* table)
{
    delete table;
}

dxf_rule_record const* dxf_find_rule(dxf_rule_table const* table, int number)
{
    if (!table)
        return nullptr;
    auto const found = table->rule_index.find(number);
    // The pointer refers into the table's own vector and ends with the table.
    return found == table->rule_index.end() ? nullptr : &table->rules[found->second];
}

} // namespace QorSystem
