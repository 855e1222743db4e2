// The AAMA DXF loader: the drawing's entries are split into blocks, the size sets come from
// the grade-rule tables or from the blocks, and the blocks of the sample size become graded
// pieces.
#include "DxfData.h"
#include "DxfRead.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QorSystem {

namespace {

int const kRuleTables = 3;
// The most graded values (points times the sizes of all size sets) one drawing may carry:
// each costs a look-up of its graded position, and a rule slot unless it has a twin.
long long const kMaxGradedValues = 10000000;

// One block of the drawing: its entries from BLOCK up to, not including, its ENDBLK.
struct tag_dxfparse_block
{
    std::vector<tag_dxf_entry*> entries;
    std::string piece_name;
    std::string size_name;
    // Entries by their (10, 20) position, each list in block order.
    std::unordered_map<std::string, std::vector<int>> by_position;
};

struct dxfparse_file
{
    tag_dxf_entry* entries = nullptr;
    std::vector<tag_dxfparse_block> blocks;
    dxf_rule_table* tables[kRuleTables] = {nullptr, nullptr, nullptr};
    int unit_flag = 0;
    bool has_sample_size = false;
    std::string sample_size;
    // The first block of each (piece name, size), exactly as named.
    std::map<std::pair<std::string, std::string>, int> block_by_name;

    dxfparse_file() = default;
    dxfparse_file(dxfparse_file const&) = delete;
    dxfparse_file& operator=(dxfparse_file const&) = delete;
    ~dxfparse_file()
    {
        dxf_release_file(entries);
        for (dxf_rule_table* table : tables)
            dxf_release_rule_table(table);
    }
};

// The size sets as the loader made them.
struct dxfparse_size_set
{
    std::vector<std::string> names;
    int base = 0;
};

bool sameText(std::string const& a, char const* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The rest of the text after `prefix` (compared without regard to case) and the blanks and
// tabs that follow it; null when the text does not begin with it.
char const* afterPrefix(std::string const* text, char const* prefix)
{
    std::size_t const length = std::strlen(prefix);
    if (!text || strncasecmp(text->c_str(), prefix, length) != 0)
        return nullptr;
    return dxf_skip_blanks(text->c_str() + length);
}

char const* textAfter(tag_dxf_entry const* entry, char const* prefix)
{
    return afterPrefix(dxf_find_attribute(entry, 1), prefix);
}

int layerOf(tag_dxf_entry const* entry)
{
    return dxf_get_numeric_attribute(entry, 8);
}

// The key of an entry's position, exact to the bit (-0 taken as 0).
std::string positionKey(double x, double y)
{
    x += 0.0;
    y += 0.0;
    std::string key(2 * sizeof(double), '\0');
    std::memcpy(&key[0], &x, sizeof x);
    std::memcpy(&key[sizeof x], &y, sizeof y);
    return key;
}

// A name changed to make room for a block of the same name: a number at its end grows by one
// (A12 becomes A13), any other name gets a 1.
std::string renamed(std::string const& name)
{
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits == name.size())
        return name + "1";
    std::string number = name.substr(digits);
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    int i = static_cast<int>(number.size()) - 1;
    for (; i >= 0 && number[i] == '9'; --i)
        number[i] = '0';
    if (i < 0)
        number.insert(0, 1, '1');
    else
        ++number[i];
    return name.substr(0, digits) + number;
}

std::string foldedKey(std::string const& piece, std::string const& size)
{
    std::string key = piece + '\n' + size;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// The name renamed `times` times over: the number at its end grows by `times`, a name without
// one gets `times` as its number.
std::string renamedTimes(std::string const& name, long long times)
{
    if (times == 0)
        return name;
    std::string const once = renamed(name);
    std::size_t digits = once.size();
    while (digits > 0 && once[digits - 1] >= '0' && once[digits - 1] <= '9')
        --digits;
    std::string number = once.substr(digits);
    // Adds times - 1 to the decimal number, digit by digit.
    long long carry = times - 1;
    for (std::size_t i = number.size(); i-- > 0 && carry > 0;) {
        long long const sum = (number[i] - '0') + carry;
        number[i] = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    if (carry > 0)
        number.insert(0, std::to_string(carry));
    return once.substr(0, digits) + number;
}

// The blocks that share one piece name and size (without regard to case), with the number
// of times the group was renamed; a member's own count is its entry plus the group's.
struct NameGroup
{
    std::string piece; // folded
    std::string size;  // folded
    long long renames = 0;
    std::vector<std::pair<int, long long>> members; // block and its count less the group's
};

// Makes the blocks of the drawing. A block that holds no entity (as the model and paper space
// blocks other programs write) is no piece and is passed over. A block makes room for a
// newer one of the same piece name and size by a new name; the blocks so renamed together
// stay together, so each newer block costs one step however many it renames.
void dxfparse_split_blocks(dxfparse_file& file)
{
    std::vector<NameGroup> groups;
    std::unordered_map<std::string, int> groupOf; // folded key to its group
    for (tag_dxf_entry* entry = file.entries; entry; entry = entry->next) {
        if (!sameText(entry->name, "BLOCK"))
            continue;
        tag_dxfparse_block block;
        char const* pieceName = nullptr;
        char const* sizeName = nullptr;
        for (; entry && !sameText(entry->name, "ENDBLK"); entry = entry->next) {
            block.entries.push_back(entry);
            if (!sameText(entry->name, "TEXT"))
                continue;
            if (!pieceName)
                pieceName = textAfter(entry, "Piece Name:");
            if (!sizeName)
                sizeName = textAfter(entry, "Size:");
        }
        if (!entry) {
            // A block the file ends in is not whole: it is left out, and said so.
            dxf_notes().cut_short.push_back(std::string("the block of ") + (pieceName ? pieceName : "UNKNOWN")
                                            + " is cut short and was left out");
            break;
        }
        if (block.entries.size() > 1) {
            block.piece_name = pieceName ? pieceName : "UNKNOWN";
            block.size_name = sizeName ? sizeName : "0";
            std::string const piece = foldedKey(block.piece_name, std::string());
            std::string const size = foldedKey(std::string(), block.size_name).substr(1);
            std::string const key = foldedKey(block.piece_name, block.size_name);
            auto const found = groupOf.find(key);
            if (found != groupOf.end()) {
                // The older blocks of this name take the next name, joining any group there.
                int const older = found->second;
                groupOf.erase(found);
                NameGroup& moved = groups[older];
                ++moved.renames;
                moved.piece = renamed(moved.piece.substr(0, moved.piece.size() - 1)) + '\n';
                std::string const movedKey = moved.piece + moved.size;
                auto const there = groupOf.find(movedKey);
                if (there == groupOf.end()) {
                    groupOf.emplace(movedKey, older);
                } else {
                    int big = there->second;
                    int small = older;
                    if (groups[big].members.size() < groups[small].members.size())
                        std::swap(big, small);
                    for (auto const& member : groups[small].members)
                        groups[big].members.emplace_back(
                            member.first, member.second + groups[small].renames - groups[big].renames);
                    groups[small].members.clear();
                    there->second = big;
                }
            }
            NameGroup fresh;
            fresh.piece = piece;
            fresh.size = size;
            fresh.members.emplace_back(static_cast<int>(file.blocks.size()), 0);
            groupOf.emplace(key, static_cast<int>(groups.size()));
            groups.push_back(std::move(fresh));
            file.blocks.push_back(std::move(block));
        }
        if (!entry)
            break;
    }
    for (NameGroup const& group : groups)
        for (auto const& member : group.members) {
            std::string& name = file.blocks[member.first].piece_name;
            name = renamedTimes(name, member.second + group.renames);
        }
    for (int b = 0; b < static_cast<int>(file.blocks.size()); ++b) {
        tag_dxfparse_block& block = file.blocks[b];
        file.block_by_name.emplace(std::make_pair(block.piece_name, block.size_name), b);
        for (int i = 0; i < static_cast<int>(block.entries.size()); ++i) {
            tag_dxf_entry const* entry = block.entries[i];
            block.by_position[positionKey(dxf_get_double_attribute(entry, 10), dxf_get_double_attribute(entry, 20))]
                .push_back(i);
        }
    }
}

void dxfparse_get_globals(dxfparse_file& file)
{
    for (tag_dxf_entry const* entry = file.entries; entry; entry = entry->next) {
        if (!sameText(entry->name, "TEXT"))
            continue;
        if (char const* sample = textAfter(entry, "Sample Size:")) {
            if (!file.has_sample_size) {
                file.sample_size = sample;
                file.has_sample_size = true;
            }
        } else if (char const* units = textAfter(entry, "Units:")) {
            file.unit_flag = strncasecmp(units, "Metric", 6) == 0 ? 0 : 1;
        }
    }
}

std::string dxfparse_get_rule_table_name(dxfparse_file const& file)
{
    for (tag_dxf_entry const* entry = file.entries; entry; entry = entry->next) {
        char const* name = sameText(entry->name, "TEXT") ? textAfter(entry, "GRADE RULE TABLE:") : nullptr;
        if (name && *name)
            return name;
    }
    return std::string();
}

std::size_t afterLastSeparator(std::string const& path)
{
    std::size_t const separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

// The tables are looked for in the drawing's folder under the file name of the table name
// only, so that a name in the file cannot reach another folder; each under the extension in
// lower case and as the writer spells it.
void dxfparse_read_rule_tables(dxfparse_file& file, std::string const& path, std::string name)
{
    name.erase(name.find_last_not_of(" \t") + 1);
    name = name.substr(afterLastSeparator(name));
    if (name.empty())
        return;
    std::string const base = path.substr(0, afterLastSeparator(path)) + name;
    char const* const extensions[kRuleTables][2] = {{".rul", ".RUL"}, {".ru1", ".RU1"}, {".ru2", ".RU2"}};
    for (int t = 0; t < kRuleTables; ++t) {
        if (t == 2 && !file.tables[1])
            break;
        for (char const* extension : extensions[t])
            if (!file.tables[t])
                file.tables[t] = dxf_load_rule_table((base + extension).c_str(), false);
    }
}

bool dxfparse_open_file(dxfparse_file& file, char const* path)
{
    file.entries = dxf_read_file(path);
    if (!file.entries)
        return false;
    dxfparse_get_globals(file);
    std::string const tableName = dxfparse_get_rule_table_name(file);
    if (!tableName.empty())
        dxfparse_read_rule_tables(file, path, tableName);
    dxfparse_split_blocks(file);
    return true;
}

std::string sizeNameOf(dxf_rule_table const& table, int number, dxf_size_name const& name)
{
    if (table.named_sizes)
        return name.data();
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    return text;
}

bool addSizeSet(void* drawing, dxfparse_size_set const& sizes)
{
    int set = -1;
    if (DXFAddSizeSet(drawing, &set) != kDxfOk)
        return false;
    for (std::string const& name : sizes.names)
        if (DXFAddSize(drawing, set, name.c_str()) != kDxfOk)
            return false;
    if (sizes.names.empty())
        return true;
    // Points report, and the writer draws, the base size until asked for another.
    return DXFSetBaseSize(drawing, set, sizes.base) == kDxfOk && DXFResetActiveSize(drawing, set) == kDxfOk;
}

dxfparse_size_set dxfparse_create_ss_from_rt(dxf_rule_table const& table)
{
    dxfparse_size_set sizes;
    for (int i = 0; i < table.sizes; ++i) {
        sizes.names.push_back(sizeNameOf(table, table.size_numbers[i], table.size_names[i]));
        bool const sample = table.named_sizes ? std::strcmp(table.size_names[i].data(), table.sample_name.data()) == 0
                                              : table.size_numbers[i] == table.sample_number;
        if (sample)
            sizes.base = i;
    }
    return sizes;
}

dxfparse_size_set dxfparse_create_ss_from_blocks(dxfparse_file const& file)
{
    dxfparse_size_set sizes;
    std::string const& first = file.blocks.front().piece_name;
    for (tag_dxfparse_block const& block : file.blocks) {
        if (block.piece_name != first)
            continue;
        if (block.size_name == file.sample_size)
            sizes.base = static_cast<int>(sizes.names.size());
        sizes.names.push_back(block.size_name);
    }
    return sizes;
}

// One piece being made from its block of the sample size.
class PieceBuilder
{
public:
    PieceBuilder(void* drawing, dxfparse_file const& file, std::vector<dxfparse_size_set> const& sets,
                 tag_dxfparse_block const& block)
        : m_drawing(drawing), m_file(file), m_sets(sets), m_block(block)
    {
    }

    bool build();

private:
    void setAttributes();
    bool parseElement(int at);
    bool parsePoint(int at, int element, int cx, int cy);
    tag_dxf_entry const* findByCoords(int at, int cx, int cy, char const* name, int layer,
                                      char const* textPrefix = nullptr) const;
    bool scaledCoords(int at, int cx, int cy, int set, int size, int ruleId, double& x, double& y) const;
    int ruleId(int at, int cx, int cy) const;
    double mm(double value) const { return dxf_units_to_mm(static_cast<dxf_file*>(m_drawing), value); }
    tag_dxf_entry const* entry(int at) const { return m_block.entries[at]; }
    int seqEnd(int at) const;

    void* m_drawing;
    dxfparse_file const& m_file;
    std::vector<dxfparse_size_set> const& m_sets;
    tag_dxfparse_block const& m_block;
    int m_piece = -1;
};

bool PieceBuilder::build()
{
    if (DXFAddPiece(m_drawing, m_block.piece_name.c_str(), &m_piece) != kDxfOk)
        return false;
    setAttributes();
    int const count = static_cast<int>(m_block.entries.size());
    int boundary = -1;
    for (int at = 0; at < count && boundary < 0; ++at)
        if (entry(at)->name == "POLYLINE" && layerOf(entry(at)) == kDxfBoundaryType)
            boundary = at;
    if (boundary < 0 || !parseElement(boundary))
        return false;
    for (int at = 0; at < count; ++at) {
        std::string const& name = entry(at)->name;
        if (name == "POLYLINE") {
            if (layerOf(entry(at)) != kDxfBoundaryType && !parseElement(at))
                return false;
            at = seqEnd(at);
        } else if ((name == "LINE" || name == "POINT") && layerOf(entry(at)) > kDxfNotchLayer) {
            if (!parseElement(at))
                return false;
        }
    }
    return true;
}

// The position of the polyline's SEQEND, or the block's last entry.
int PieceBuilder::seqEnd(int at) const
{
    int const count = static_cast<int>(m_block.entries.size());
    while (at + 1 < count && entry(at)->name != "SEQEND")
        ++at;
    return at;
}

void PieceBuilder::setAttributes()
{
    int quantity1 = 1, quantity2 = 0, flat = 0, flipX = 0, flipY = 0, flipXY = 0;
    std::string description, category, fabric;
    auto takeField = [](char const* rest, std::string& field) {
        if (rest && *rest)
            field = rest;
    };
    for (tag_dxf_entry const* text : m_block.entries) {
        if (text->name != "TEXT")
            continue;
        if (char const* rest = textAfter(text, "Quantity:")) {
            std::sscanf(rest, "%d", &quantity1);
            if (char const* comma = std::strchr(rest, ','))
                std::sscanf(comma + 1, "%d", &quantity2);
            if (flat == 1)
                quantity2 = 0;
            else if (flat == 2)
                quantity2 = quantity1;
        } else if (char const* items = textAfter(text, "Annotation:")) {
            // Key=value items; a last item that is no key is the description.
            std::string lastKey;
            bool lastWasKey = true;
            bool anyItem = false;
            for (char const* p = dxf_skip_blanks(items); *p; p = dxf_skip_blanks(p)) {
                char const* keyEnd = std::strchr(p, '=');
                std::string const key = keyEnd ? std::string(p, keyEnd) : std::string(p);
                p = keyEnd ? keyEnd + 1 : p + key.size();
                char const* valueEnd = p;
                while (keyEnd && *valueEnd && !dxf_is_blank(*valueEnd))
                    ++valueEnd;
                std::string const value(p, valueEnd);
                p = valueEnd;
                anyItem = true;
                lastKey = key;
                lastWasKey = true;
                if (sameText(key, "Fabric"))
                    fabric = value;
                else if (sameText(key, "Description"))
                    description = value;
                else if (sameText(key, "Flat"))
                    std::sscanf(value.c_str(), "%d", &flat);
                else if (sameText(key, "FlipX"))
                    std::sscanf(value.c_str(), "%d", &flipX);
                else if (sameText(key, "FlipY"))
                    std::sscanf(value.c_str(), "%d", &flipY);
                else if (sameText(key, "FlipXY"))
                    std::sscanf(value.c_str(), "%d", &flipXY);
                else
                    lastWasKey = false;
            }
            if (anyItem && !lastWasKey)
                description = lastKey;
        } else if (char const* rest = textAfter(text, "Category:")) {
            takeField(rest, category);
        } else if (char const* rest = textAfter(text, "Fabric:")) {
            takeField(rest, fabric);
        } else if (char const* rest = textAfter(text, "Description:")) {
            takeField(rest, description);
        }
    }
    DXFSetPieceAttributesEx(m_drawing, m_piece, description.c_str(), category.c_str(), quantity1, quantity2, flipX,
                            flipY, flipXY, fabric.c_str());
}

bool PieceBuilder::parseElement(int at)
{
    tag_dxf_entry const* first = entry(at);
    bool const polyline = first->name == "POLYLINE";
    int const closed = polyline && dxf_get_numeric_attribute(first, 70) == 1 ? 1 : 0;
    int element = -1;
    if (DXFCreateElement(m_drawing, m_piece, layerOf(first), closed, &element) != kDxfOk)
        return false;
    bool ok = true;
    if (polyline) {
        int const end = seqEnd(at);
        for (int v = at + 1; v <= end && ok; ++v)
            if (entry(v)->name == "VERTEX")
                ok = parsePoint(v, element, 10, 20);
    } else {
        ok = parsePoint(at, element, 10, 20);
        if (ok && first->name == "LINE")
            ok = parsePoint(at, element, 11, 21);
    }
    return ok && DXFFixupGrading(m_drawing, m_piece, element) == kDxfOk;
}

tag_dxf_entry const* PieceBuilder::findByCoords(int at, int cx, int cy, char const* name, int layer,
                                                char const* textPrefix) const
{
    tag_dxf_entry const* own = entry(at);
    auto const found =
        m_block.by_position.find(positionKey(dxf_get_double_attribute(own, cx), dxf_get_double_attribute(own, cy)));
    if (found == m_block.by_position.end())
        return nullptr;
    for (int index : found->second) {
        tag_dxf_entry const* candidate = entry(index);
        if (index == at || candidate->name != name || (layer != -1 && layerOf(candidate) != layer))
            continue;
        if (!textPrefix || textAfter(candidate, textPrefix))
            return candidate;
    }
    return nullptr;
}

int PieceBuilder::ruleId(int at, int cx, int cy) const
{
    tag_dxf_entry const* text = findByCoords(at, cx, cy, "TEXT", -1, "#");
    int number = 0;
    if (text)
        std::sscanf(textAfter(text, "#"), "%d", &number);
    return number;
}

bool PieceBuilder::scaledCoords(int at, int cx, int cy, int set, int size, int rule, double& x, double& y) const
{
    tag_dxf_entry const* own = entry(at);
    x = dxf_get_double_attribute(own, cx);
    y = dxf_get_double_attribute(own, cy);
    if (size == m_sets[set].base)
        return true;
    dxf_rule_table const* table = set < kRuleTables ? m_file.tables[set] : nullptr;
    if (set == 0 && !table) {
        // The entry standing where this one stands in the block of that size.
        auto const other = m_file.block_by_name.find(std::make_pair(m_block.piece_name, m_sets[0].names[size]));
        if (other == m_file.block_by_name.end())
            return false;
        tag_dxfparse_block const& block = m_file.blocks[other->second];
        if (at >= static_cast<int>(block.entries.size()))
            return false;
        tag_dxf_entry const* twin = block.entries[at];
        if (twin->name != own->name || !dxf_find_attribute(twin, cx) || !dxf_find_attribute(twin, cy))
            return false;
        x = dxf_get_double_attribute(twin, cx);
        y = dxf_get_double_attribute(twin, cy);
        return true;
    }
    dxf_rule_record const* record = rule != 0 ? dxf_find_rule(table, rule) : nullptr;
    if (!record || size >= static_cast<int>(record->dx.size()))
        return false;
    x += record->dx[size];
    y += record->dy[size];
    return true;
}

bool PieceBuilder::parsePoint(int at, int element, int cx, int cy)
{
    tag_dxf_entry const* own = entry(at);
    double const x0 = dxf_get_double_attribute(own, cx);
    double const y0 = dxf_get_double_attribute(own, cy);
    int const id = m_file.tables[0] || m_file.tables[1] || m_file.tables[2] ? ruleId(at, cx, cy) : 0;
    int rule = -1;
    if (DXFCreateGradeRule(m_drawing, &rule) != kDxfOk)
        return false;
    bool missing = false;
    for (int s = 0; s < static_cast<int>(m_sets.size()); ++s) {
        for (int k = 0; k < static_cast<int>(m_sets[s].names.size()); ++k) {
            double xs = x0, ys = y0;
            if (scaledCoords(at, cx, cy, s, k, id, xs, ys))
                DXFSetDelta(m_drawing, rule, s, k, mm(xs - x0), mm(ys - y0));
            else
                missing = true;
        }
    }
    if (DXFFixupGradeRule(m_drawing, rule, &rule) != kDxfOk)
        return false;
    int const curve = findByCoords(at, cx, cy, "POINT", kDxfCurvePointLayer) ? 1 : 0;
    int notch = 0;
    double depth = 0.0, angle = 0.0, notch39 = 0.0;
    if (tag_dxf_entry const* mark = findByCoords(at, cx, cy, "POINT", kDxfNotchLayer)) {
        notch = 1;
        depth = std::max(dxf_get_double_attribute(mark, 38), dxf_get_double_attribute(mark, 30));
        angle = dxf_get_double_attribute(mark, 50);
        notch39 = dxf_get_double_attribute(mark, 39);
    }
    int point = -1;
    if (DXFAddPoint(m_drawing, m_piece, element, layerOf(own), curve, mm(x0), mm(y0), notch, mm(depth), angle,
                    mm(notch39), rule, &point) != kDxfOk)
        return false;
    return !missing || DXFMarkPointForGrading(m_drawing, m_piece, element, point) == kDxfOk;
}

bool dxfparse_analyze_file(dxfparse_file& file, void* drawing)
{
    if (file.blocks.empty())
        return false;
    dxf_rule_table const* first = file.tables[0];
    if (!file.has_sample_size)
        file.sample_size = first ? sizeNameOf(*first, first->sample_number, first->sample_name)
                                 : file.blocks.front().size_name;
    std::vector<dxfparse_size_set> sets;
    sets.push_back(first ? dxfparse_create_ss_from_rt(*first) : dxfparse_create_ss_from_blocks(file));
    for (int t = 1; t < kRuleTables; ++t)
        if (file.tables[t])
            sets.push_back(dxfparse_create_ss_from_rt(*file.tables[t]));
    // Every point of a piece carries a delta per size: the points the sample-size blocks give
    // (a vertex or a point one, a line two) times the sizes are refused before they are built.
    long long sizes = 0;
    for (dxfparse_size_set const& set : sets)
        sizes += static_cast<long long>(set.names.size());
    long long points = 0;
    for (tag_dxfparse_block const& block : file.blocks) {
        if (block.size_name != file.sample_size)
            continue;
        for (tag_dxf_entry const* entry : block.entries)
            points += entry->name == "VERTEX" ? 1 : entry->name == "LINE" ? 2
                    : entry->name == "POINT" && layerOf(entry) > kDxfNotchLayer ? 1 : 0;
    }
    if (points * std::max(sizes, 1LL) > kMaxGradedValues) {
        dxf_notes().too_large = "more than " + std::to_string(kMaxGradedValues) + " graded values ("
                                + std::to_string(sizes) + " sizes times " + std::to_string(points) + " points)";
        return false;
    }
    for (dxfparse_size_set const& sizes : sets)
        if (!addSizeSet(drawing, sizes))
            return false;
    DXFSetFileMetric(drawing, file.unit_flag);
    int pieces = 0;
    for (tag_dxfparse_block const& block : file.blocks) {
        if (block.size_name != file.sample_size)
            continue;
        if (!PieceBuilder(drawing, file, sets, block).build())
            return false;
        ++pieces;
    }
    // Blocks of other sizes only make no drawing.
    return pieces > 0;
}

} // namespace

namespace {

std::string& loadMessage()
{
    static std::string message;
    return message;
}

// The notes of the reading as one text.
std::string notesText(dxf_read_notes const& notes)
{
    std::string text;
    for (std::string const& note : notes.cut_short)
        text += (text.empty() ? "" : "; ") + note;
    return text;
}

} // namespace

char const* DXFGetLoadMessage()
{
    return loadMessage().c_str();
}

int DXFLoadFromFile(void** handle, char const* path)
{
    if (!handle)
        return kDxfBadIndex;
    *handle = nullptr;
    dxf_notes() = dxf_read_notes();
    loadMessage().clear();
    void* drawing = nullptr;
    DXFCreateNewFile(&drawing);
    dxfparse_file file;
    if (!path || !dxfparse_open_file(file, path)) {
        DXFReleaseFile(&drawing);
        loadMessage() = dxf_notes().open_failure.empty() ? "no entries" : dxf_notes().open_failure;
        return kDxfFileError;
    }
    bool const analysed = dxfparse_analyze_file(file, drawing);
    if (dxf_notes().refused_numbers > 0) {
        DXFReleaseFile(&drawing);
        loadMessage() = std::to_string(dxf_notes().refused_numbers) + " numbers are not finite or lie beyond "
                        + std::to_string(static_cast<long long>(kDxfMaxNumber)) + " mm";
        return kDxfFileError;
    }
    if (!analysed) {
        DXFReleaseFile(&drawing);
        loadMessage() = dxf_notes().too_large.empty() ? "no piece of the sample size with a boundary"
                                                      : dxf_notes().too_large;
        std::string const notes = notesText(dxf_notes());
        if (!notes.empty())
            loadMessage() += "; " + notes;
        return kDxfNotADrawing;
    }
    loadMessage() = notesText(dxf_notes());
    *handle = drawing;
    return kDxfOk;
}

} // namespace QorSystem
