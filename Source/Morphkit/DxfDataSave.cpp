// Writing a drawing as an AAMA DXF file with one grade-rule table file per size set.
#include "DxfData.h"

#include <QorCore/ReplacingFile.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace QorSystem {

namespace {

// Turns a drawing held in memory into the text of a DXF file and, when rule files are asked for,
// one grade-rule table per size set. DXFSaveFile has every text built in memory first and hands
// them to writeFiles only when all builders have succeeded. The DXF text has a BLOCKS section with
// the geometry and an ENTITIES section that inserts those blocks by name, so both must derive the
// same names from the same active size. Piece offsets and the active size live in the drawing
// itself and are changed on the way: dxf_arrange_blocks has to run before any position is written.
constexpr std::size_t kMaxPath = 1024; // longest path written, its terminating NUL included
constexpr double kPieceGap = 10.0;     // millimetres between stacked pieces
constexpr double kTextHeight = 25.0;
constexpr double kTextRotation = -90.0;
constexpr double kRuleTextHeight = 0.4;
constexpr int kPairsPerLine = 4;

// Appends the integer right-aligned in `width` columns ("%3d").
void appendInt(std::string& out, int value, std::size_t width = 0)
{
    // An int needs at most 11 characters with its sign, so to_chars cannot run out of room and its
    // error code is not looked at.
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::size_t const n = static_cast<std::size_t>(end - buffer);
    if (n < width)
        out.append(width - n, ' ');
    out.append(buffer, n);
}

// Appends the value with four decimals, right-aligned in `width` columns ("%10.4lf"); a value
// wider than its field is written whole.
void appendFixed(std::string& out, double value, std::size_t width = 0)
{
    // The largest finite double has 309 digits before the point; with sign, point and four
    // decimals that is 315 characters, which fits. to_chars ignores the locale, so the decimal
    // mark is a point everywhere. With width 10, 12.5 becomes three blanks and "12.5000".
    char buffer[400];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
    std::size_t const n = static_cast<std::size_t>(end - buffer);
    if (n < width)
        out.append(width - n, ' ');
    out.append(buffer, n);
}

// One DXF file being written: groups of a right-aligned code line and a value line.
struct DxfOut
{
    dxf_file const* file;
    // Not owned. The write methods are const and still append here, so the order of calls is the
    // order of the text.
    std::string* buffer;
    // Nonzero puts a rule number beside each turn and curve point and writes each piece once; zero
    // writes a piece once per size instead.
    int withRules;

    void code(int c) const
    {
        appendInt(*buffer, c, 3);
        buffer->push_back('\n');
    }
    void text(int c, char const* value) const
    {
        code(c);
        buffer->append(value);
        buffer->push_back('\n');
    }
    void text(int c, std::string const& value) const { text(c, value.c_str()); }
    void integer(int c, int value) const
    {
        code(c);
        appendInt(*buffer, value);
        buffer->push_back('\n');
    }
    void real(int c, double value) const
    {
        code(c);
        appendFixed(*buffer, value);
        buffer->push_back('\n');
    }
    // Takes millimetres and converts them to the drawing's unit. Angles and text heights go
    // through real() instead, which writes the number as it is.
    void length(int c, double mm) const { real(c, dxf_mm_to_units(file, mm)); }
};

// The format must hold exactly one %d. The result is cut at 31 characters; the longest use here,
// "FlipXY=" with an 11-character number, needs 18.
std::string formatted(char const* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Optional piece texts may be null, and building or joining a std::string from a null pointer is
// undefined behaviour.
char const* textOrEmpty(char const* text)
{
    return text ? text : "";
}

char const* unitWord(dxf_file const* file)
{
    return file->unit_flag ? "ENGLISH" : "METRIC";
}

// The base name: the name without its extension. Only the file name's own "." counts, so a
// folder named like "set.b" is kept whole.
std::string baseNameOf(std::string const& name)
{
    std::size_t const slash = name.find_last_of("/\\");
    std::size_t const dot = name.rfind('.');
    // In "set.b/coat" the last dot lies before the last slash, so the name is kept;
    // "set.b/coat.dxf" gives "set.b/coat".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

// The table is named without its folder: "out/coat" gives "coat". The loader looks for it in the
// folder of the drawing.
std::string tableNameOf(std::string const& base)
{
    std::size_t const slash = base.find_last_of("/\\");
    return slash == std::string::npos ? base : base.substr(slash + 1);
}

bool fitsPath(std::string const& path)
{
    // size() leaves out the NUL, so 1023 characters is the longest path accepted.
    return path.size() < kMaxPath;
}

std::string sizeName(tag_dxf_delta_set const* set, int size)
{
    // A missing set or an index outside it gives an empty name, so callers need no check of their
    // own before using an active or base size.
    if (!set || size < 0 || size >= set->num_sizes)
        return std::string();
    return set->names[size];
}

void dxf_arrange_blocks(dxf_file* file)
{
    // Starting from 0 keeps the common left edge at 0 or below: minima of 30 and -12 give -12,
    // minima of 30 and 40 give 0. The first loop must finish before any offset is set, because
    // every piece gets this same edge and the stacking below needs the extents.
    double smallestMinX = 0.0;
    for (tag_dxf_piece* p = file->pieces; p; p = p->next) {
        dxf_compute_piece_extent(file, p);
        smallestMinX = std::min(smallestMinX, p->min_x);
    }
    tag_dxf_piece const* previous = nullptr;
    for (tag_dxf_piece* p = file->pieces; p; previous = p, p = p->next) {
        p->offset_x = smallestMinX;
        // Each piece starts above the height of the one before it plus the gap. If the first runs
        // from y 5 to 105, its offset is 5 and the next piece's is 5 + 100 + 10 = 115.
        p->offset_y = previous ? previous->offset_y + (previous->max_y - previous->min_y) + kPieceGap
                               : p->min_y;
    }
}

// Moves the point so that the lower corner of the piece's extent lands on its offset. With min_x
// 30 and offset_x -12, an active x of 50 becomes 50 - 30 - 12 = 8. The extent and the offsets must
// already be set by dxf_arrange_blocks.
void dxf_transform_coords(dxf_file const* file, tag_dxf_piece const* piece, tag_dxf_point const* point,
                          double* x, double* y)
{
    double ax = 0.0;
    double ay = 0.0;
    dxf_get_active_point_coords(file, point, &ax, &ay);
    *x = ax - piece->min_x + piece->offset_x;
    *y = ay - piece->min_y + piece->offset_y;
}

void writePosition(DxfOut const& out, tag_dxf_piece const* piece, tag_dxf_point const* point,
                   int xCode = 10)
{
    double x = 0.0;
    double y = 0.0;
    dxf_transform_coords(out.file, piece, point, &x, &y);
    out.length(xCode, x);
    // The y code is ten above the x code: 10 pairs with 20, and 11, the second end of a line, with
    // 21.
    out.length(xCode + 10, y);
}

void writeVertex(DxfOut const& out, tag_dxf_piece const* piece, tag_dxf_point const* point, int layer)
{
    out.text(0, "VERTEX");
    out.integer(8, layer);
    writePosition(out, piece, point);
}

void dxf_save_contour(DxfOut const& out, tag_dxf_piece const* piece)
{
    // Only the first boundary element is written as the contour; a piece without one gets no
    // POLYLINE here and the rest of its block is still written.
    tag_dxf_element const* boundary = piece->elements;
    while (boundary && boundary->type != kDxfBoundaryType)
        boundary = boundary->next;
    if (!boundary)
        return;
    out.text(0, "POLYLINE");
    out.integer(8, kDxfBoundaryType);
    // Both flags are written right-aligned like the codes.
    for (int flagCode : {66, 70}) {
        out.code(flagCode);
        appendInt(*out.buffer, 1, 3);
        out.buffer->push_back('\n');
    }
    for (tag_dxf_point const* p = boundary->points; p; p = p->next)
        writeVertex(out, piece, p, kDxfBoundaryType);
    out.text(0, "SEQEND");
}

void dxf_save_points_by_smoothing(DxfOut const& out, tag_dxf_piece const* piece, int layer)
{
    bool const curves = layer == kDxfCurvePointLayer;
    for (tag_dxf_element const* e = piece->elements; e; e = e->next) {
        for (tag_dxf_point const* p = e->points; p; p = p->next) {
            // Each point belongs to exactly one of the two layers, so the two calls made per block
            // together write every point of every element once, those of internal elements
            // included.
            if ((p->curve != 0) != curves)
                continue;
            out.text(0, "POINT");
            out.integer(8, layer);
            writePosition(out, piece, p);
            if (!out.withRules)
                continue;
            out.text(0, "TEXT");
            out.integer(8, layer);
            // The rule text repeats the point's exact position because position is the only link
            // between them: the loader finds a point's rule by looking for a "#" text at the same
            // coordinates.
            writePosition(out, piece, p);
            out.real(40, kRuleTextHeight);
            // Rules are counted from 0 in memory and from 1 in the files, so rule 0 is written as
            // "# 1" and matches "RULE: DELTA 1" in the table.
            out.text(1, formatted("# %d", p->rule + 1));
        }
    }
}

void dxf_save_notches(DxfOut const& out, tag_dxf_piece const* piece)
{
    for (tag_dxf_element const* e = piece->elements; e; e = e->next) {
        for (tag_dxf_point const* p = e->points; p; p = p->next) {
            if (p->notch_kind == 0)
                continue;
            out.text(0, "POINT");
            out.integer(8, kDxfNotchLayer);
            writePosition(out, piece, p);
            // Zero values are left out, while the angle below is written for every notch, even
            // when it is 0.
            if (p->notch_depth != 0.0)
                out.length(30, p->notch_depth);
            if (p->notch_39 != 0.0)
                out.length(39, p->notch_39);
            out.real(50, p->notch_angle);
        }
    }
}

// Compares exactly, without a tolerance, so points that differ by a rounding error count as
// different.
bool sameActivePosition(dxf_file const* file, tag_dxf_point const* a, tag_dxf_point const* b)
{
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    dxf_get_active_point_coords(file, a, &ax, &ay);
    dxf_get_active_point_coords(file, b, &bx, &by);
    return ax == bx && ay == by;
}

// The number of points chooses the entity: none writes nothing, one a POINT, two in an open
// element a LINE, and anything else a POLYLINE. A closed element of two points is therefore a
// POLYLINE.
void dxf_save_generic_element(DxfOut const& out, tag_dxf_piece const* piece, tag_dxf_element const* e)
{
    tag_dxf_point const* first = e->points;
    if (!first)
        return;
    tag_dxf_point const* second = first->next;
    if (!second) {
        out.text(0, "POINT");
        out.integer(8, first->layer);
        writePosition(out, piece, first);
        return;
    }
    if (!second->next && !e->closed) {
        out.text(0, "LINE");
        out.integer(8, e->type);
        writePosition(out, piece, first);
        writePosition(out, piece, second, 11);
        return;
    }
    out.text(0, "POLYLINE");
    out.integer(8, e->type);
    out.integer(66, 1);
    out.integer(70, e->closed ? 1 : 0);
    tag_dxf_point const* last = first;
    for (tag_dxf_point const* p = first; p; p = p->next) {
        writeVertex(out, piece, p, p->layer);
        last = p;
    }
    // A closed element whose last point is not already on its first gets the first vertex again at
    // the end: A, B, C is written as A, B, C, A, while A, B, C, A stays at four vertices.
    if (e->closed && !sameActivePosition(out.file, last, first))
        writeVertex(out, piece, first, first->layer);
    out.text(0, "SEQEND");
}

void dxf_save_internals(DxfOut const& out, tag_dxf_piece const* piece)
{
    for (tag_dxf_element const* e = piece->elements; e; e = e->next)
        if (e->type > kDxfNotchLayer)
            dxf_save_generic_element(out, piece, e);
}

// The position is in millimetres and is converted; height and rotation are constants written
// unchanged.
void writeText(DxfOut const& out, double x, double y, std::string const& value)
{
    out.text(0, "TEXT");
    out.integer(8, 1);
    out.length(10, x);
    out.length(20, y);
    out.real(40, kTextHeight);
    out.real(50, kTextRotation);
    out.text(1, value);
}

std::string annotationOf(tag_dxf_piece const* piece)
{
    int const flags = piece->annotation;
    std::string text = "ANNOTATION: ";
    // Adds an item only when its flag is set, with a blank after it that parts it from the next.
    // The value is built before the flag is tested, which is why the two extra texts are checked
    // for null outside.
    auto item = [&](int flag, std::string const& value) {
        if (flags & flag)
            text += value + " ";
    };
    if (piece->extra_text2)
        item(kDxfAnnotateExtra2, piece->extra_text2);
    if (piece->extra_text1)
        item(kDxfAnnotateExtra1, piece->extra_text1);
    item(kDxfAnnotateDescription, std::string("Description=") + textOrEmpty(piece->description));
    item(kDxfAnnotateCategory, std::string("Category=") + textOrEmpty(piece->category));
    // Equal quantities give Flat=2, different ones Flat=1. The loader reads 2 back as "the second
    // quantity equals the first".
    item(kDxfAnnotateFlat, formatted("Flat=%d", piece->quantity2 == piece->quantity1 ? 2 : 1));
    item(kDxfAnnotateFlipX, formatted("FlipX=%d", piece->flip_x));
    item(kDxfAnnotateFlipY, formatted("FlipY=%d", piece->flip_y));
    item(kDxfAnnotateFlipXY, formatted("FlipXY=%d", piece->flip_xy));
    item(kDxfAnnotateFabric, std::string("Fabric=") + textOrEmpty(piece->fabric));
    return text;
}

std::string activeSizeName(dxf_file const* file)
{
    tag_dxf_delta_set const* first = file->size_sets;
    return first ? sizeName(first, first->active_size) : std::string();
}

// Writes the piece in whatever size is active in the first size set, so the caller must select the
// size first. Without a size set the name ends in a bare underscore.
void dxf_save_block_single(DxfOut const& out, tag_dxf_piece const* piece)
{
    std::string const size = activeSizeName(out.file);
    out.text(0, "BLOCK");
    // A piece FRONT in size 38 becomes block "FRONT_38". dxf_save_block_single_reference builds
    // the same name for its INSERT; change both together or the insert points at no block.
    out.text(2, std::string(piece->name) + "_" + size);
    out.length(10, piece->offset_x);
    out.length(20, piece->offset_y);
    dxf_save_contour(out, piece);
    dxf_save_points_by_smoothing(out, piece, kDxfTurnPointLayer);
    dxf_save_points_by_smoothing(out, piece, kDxfCurvePointLayer);
    dxf_save_notches(out, piece);
    dxf_save_internals(out, piece);
    double const x = piece->offset_x;
    double const y = piece->offset_y;
    // The loader recognises these texts by their prefixes, compared without regard to case, and
    // takes the piece name and size from them rather than from the block name.
    writeText(out, x, y, std::string("Piece Name:") + piece->name);
    writeText(out, x, y, "Size:" + size);
    writeText(out, x, y, "Quantity: " + std::to_string(piece->quantity1) + "," + std::to_string(piece->quantity2));
    writeText(out, x, y, annotationOf(piece));
    writeText(out, x, y, std::string("Description: ") + textOrEmpty(piece->description));
    writeText(out, x, y, std::string("Fabric: ") + textOrEmpty(piece->fabric));
    out.text(0, "ENDBLK");
}

void dxf_save_block_single_reference(DxfOut const& out, tag_dxf_piece const* piece,
                                     std::string const& tableName)
{
    tag_dxf_delta_set const* first = out.file->size_sets;
    // The sample size is the base size and stays the same for each written size, while the INSERT
    // below follows the active size.
    std::string const sample = first ? sizeName(first, first->base_size) : std::string();
    double const x = piece->half_width;
    double const y = piece->half_height;
    writeText(out, x, y, std::string("Piece Name:") + piece->name);
    writeText(out, x, y, "Sample Size:" + sample);
    writeText(out, x, y, std::string("Units:") + unitWord(out.file));
    writeText(out, x, y, "Grade Rule Table:" + (out.withRules ? tableName : std::string()));
    out.text(0, "INSERT");
    out.integer(8, 1);
    out.text(2, std::string(piece->name) + "_" + activeSizeName(out.file));
    out.length(10, x);
    out.length(20, y);
}

// Writes the piece once, or once per size of the first size set when the drawing is written
// without rule files; every set starts at its base size.
template <typename WriteOne>
void forEachWrittenSize(DxfOut const& out, WriteOne writeOne)
{
    dxf_file const* file = out.file;
    // The active size is changed in the drawing itself. Resetting it on each call makes every
    // piece start alike, whatever size the previous piece ended on.
    for (tag_dxf_delta_set* s = file->size_sets; s; s = s->next)
        s->active_size = s->base_size;
    tag_dxf_delta_set* first = file->size_sets;
    if (out.withRules || !first) {
        writeOne();
        return;
    }
    // A first set with sizes 36, 38 and 40 gives three calls, with active_size 0, 1 and 2. Only
    // the first set is stepped through; the others stay at their base size.
    for (int i = 0; i < first->num_sizes; ++i) {
        first->active_size = i;
        writeOne();
    }
}

void dxf_save_block(DxfOut const& out, tag_dxf_piece const* piece)
{
    forEachWrittenSize(out, [&] { dxf_save_block_single(out, piece); });
}

void dxf_save_block_reference(DxfOut const& out, tag_dxf_piece const* piece, std::string const& tableName)
{
    // Uses the same size loop as dxf_save_block, so each block written gets one matching
    // reference.
    forEachWrittenSize(out, [&] { dxf_save_block_single_reference(out, piece, tableName); });
}

// One file of a drawing: its path and its whole text.
struct OutputFile
{
    std::string path;
    std::string text;
};

// Writes each file beside its name and puts them all in place only once every one was
// written whole, so a failure (a full disk, a file size limit) leaves the old files; a link
// standing at a name is replaced, never followed.
bool writeFiles(std::vector<OutputFile> const& files)
{
    std::vector<std::unique_ptr<ReplacingFile>> written;
    for (OutputFile const& output : files) {
        auto file = std::make_unique<ReplacingFile>(QFile::decodeName(output.path.c_str()));
        qint64 const size = static_cast<qint64>(output.text.size());
        // A short write counts as a failure. The flush pushes buffered data out now, so that an
        // error shows up before the first file is put in place.
        if (!file->open(QIODevice::WriteOnly) || file->write(output.text.data(), size) != size || !file->flush())
            return false;
        // Keeps the file open and uncommitted until all the others have been written.
        written.push_back(std::move(file));
    }
    for (std::unique_ptr<ReplacingFile>& file : written) {
        if (!file->commit())
            return false;
    }
    return true;
}

int dxf_save_file(dxf_file* file, std::string const& base, int withRules, std::vector<OutputFile>& files)
{
    std::string const tableName = tableNameOf(base);
    std::string const path = base + ".dxf";
    // Checked before the drawing is touched, so a path that is too long leaves the offsets as they
    // were.
    if (!fitsPath(path))
        return kDxfFileError;
    dxf_arrange_blocks(file);
    std::string text;
    // Holds a pointer to the text, so the text may be moved into the list only after the last
    // write.
    DxfOut const out{file, &text, withRules};
    out.text(0, "SECTION");
    out.text(2, "BLOCKS");
    for (tag_dxf_piece const* p = file->pieces; p; p = p->next)
        dxf_save_block(out, p);
    out.text(0, "ENDSEC");
    out.text(0, "SECTION");
    out.text(2, "ENTITIES");
    for (tag_dxf_piece const* p = file->pieces; p; p = p->next)
        dxf_save_block_reference(out, p, tableName);
    out.text(0, "ENDSEC");
    out.text(0, "EOF");
    files.push_back(OutputFile{path, std::move(text)});
    return kDxfOk;
}

void writePairs(std::string& out, dxf_file const* file, dxf_grade_rule const& dim)
{
    for (int k = 0; k < dim.num_sizes; ++k) {
        appendFixed(out, dxf_mm_to_units(file, dim.dx[k]), 10);
        out.push_back(',');
        appendFixed(out, dxf_mm_to_units(file, dim.dy[k]), 9);
        // Ends the line after every fourth pair and after the last: six sizes give a line of four
        // pairs and a line of two. A rule without sizes adds nothing.
        if ((k + 1) % kPairsPerLine == 0 || k + 1 == dim.num_sizes)
            out.push_back('\n');
    }
}

std::string dxf_save_size_set(dxf_file const* file, tag_dxf_delta_set const* set, int index,
                              std::string const& tableName)
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. With a four-digit year the
    // two lines take 47 characters of the 64.
    std::snprintf(stamp, sizeof stamp, "CREATION DATE: %02d.%02d.%04d\nCREATION TIME: %02d:%02d\n",
                  local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min);
    std::string out = "ANSI/AAMA VERSION: 1.0.0\nAUTHOR: QORFileConv\n";
    out += stamp;
    out += std::string("UNITS: ") + unitWord(file) + "\n";
    out += "GRADE RULE TABLE: " + tableName + "\n";
    out += "NUMBER OF SIZES: " + std::to_string(set->num_sizes) + "\n";
    out += "SIZE LIST: ";
    for (int i = 0; i < set->num_sizes; ++i)
        out += std::string(set->names[i]) + " ";
    out += "\nSAMPLE SIZE: " + sizeName(set, set->base_size) + "\n";
    // Follows the order of the rule list, starting at 1 to agree with the "# n" texts in the
    // drawing.
    int k = 1;
    for (tag_dxf_multidim_grade_rule const* r = file->rules; r; r = r->next, ++k) {
        out += "RULE: DELTA " + std::to_string(k) + "\n";
        // A rule with no values for this size set still gets its heading, so the numbering is the
        // same in all tables.
        if (index < r->num_dims)
            writePairs(out, file, r->dims[index]);
    }
    return out;
}

int dxf_save_rule_file(dxf_file const* file, std::string const& base, std::vector<OutputFile>& files)
{
    std::string const tableName = tableNameOf(base);
    int index = 0;
    for (tag_dxf_delta_set const* s = file->size_sets; s; s = s->next, ++index) {
        // The first set goes to ".RUL", the next ones to ".RU1", ".RU2" and so on. All of them
        // carry the same table name inside and differ only in extension.
        std::string const path = index == 0 ? base + ".RUL" : base + ".RU" + std::to_string(index);
        if (!fitsPath(path))
            return kDxfFileError;
        files.push_back(OutputFile{path, dxf_save_size_set(file, s, index, tableName)});
    }
    return kDxfOk;
}

} // namespace

int DXFSaveFile(void* handle, char const* name, int withRules)
{
    dxf_file* file = static_cast<dxf_file*>(handle);
    // A null handle, a null name and an empty name are turned away before anything is built.
    if (!file || !name || !*name)
        return kDxfBadIndex;
    std::string const base = baseNameOf(name);
    std::vector<OutputFile> files;
    // Any extension in the given name is replaced: "out/coat.txt" writes "out/coat.dxf" and, with
    // rules, "out/coat.RUL".
    int status = dxf_save_file(file, base, withRules, files);
    if (status == kDxfOk && withRules)
        status = dxf_save_rule_file(file, base, files);
    // Nothing has been opened on disk up to here, so a failure while building leaves existing
    // files alone.
    if (status != kDxfOk)
        return status;
    return writeFiles(files) ? kDxfOk : kDxfFileError;
}

} // namespace QorSystem
