/*
 * Builds a model of dimensions, lines and points from the records of one file and answers queries
 * about it through an opaque handle. IBADataLoadFile reads the records, and analyzeFile sets up
 * the dimensions first, since the deltas of each corner are expanded to their sizes, then builds
 * and grades one line after another. Corners own heap arrays while the points between them use the
 * model's arena, and in_arena decides how each is freed. Counts are raised before their contents
 * are built, so a failed load is undone by the ordinary release. The accessors check their indices
 * and add the deltas of the active sizes where they report positions.
 */
#include "IbaData.h"

#include "../CRecords.h"

#include "IbaCurve.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace QorSystem {

namespace {

// The records of one file side by side: the i-th element of each list is the i-th point.
struct RecordLists
{
    // Raw pointers that nothing here frees; the file's records must outlive these lists.
    std::vector<tag_iba_point_record*> points;
    std::vector<tag_iba_coord_record*> coords;
    std::vector<tag_iba_grade_record*> grades[2];
    // Tells a dimension the file lacks, for which no grade record is expected, from one whose
    // grade records run out too early.
    bool hasDimension[2];

    explicit RecordLists(iba_file const* f)
        : points(recordsOf(f->point_records)), coords(recordsOf(f->coord_records)),
          hasDimension{f->grading1 != nullptr, f->grading2 != nullptr}
    {
        if (f->grading1)
            grades[0] = recordsOf(f->grading1->grade_records);
        if (f->grading2)
            grades[1] = recordsOf(f->grading2->grade_records);
    }

    bool complete(std::size_t i) const
    {
        // The point list may be longer than the others, so this must hold before coords[i] is read
        // for a record.
        if (i >= coords.size())
            return false;
        for (int d = 0; d < 2; ++d) {
            if (hasDimension[d] && i >= grades[d].size())
                return false;
        }
        return true;
    }

    tag_iba_grade_record const* grade(int d, std::size_t i) const
    {
        // A null result is a valid answer: readDeltaArray turns it into an array without any
        // change of size.
        return i < grades[d].size() ? grades[d][i] : nullptr;
    }
};

QString& loadFailure()
{
    // One string for the whole process and not one per model. The next load clears it, so the
    // reason has to be fetched before another file is opened.
    static QString failure;
    return failure;
}

QString readerFailure(int code)
{
    switch (code) {
    case IbaErrorPointRecord: return QStringLiteral("a point record is damaged");
    case IbaErrorDimensionCount: return QStringLiteral("more than two further dimensions");
    case IbaErrorCoordinates: return QStringLiteral("the coordinate section is damaged");
    case IbaErrorDimension: return QStringLiteral("a dimension record is damaged");
    case IbaErrorSizeNames: return QStringLiteral("the size-name table is damaged");
    default: return QStringLiteral("not a piece file");
    }
}

int tooLarge(QString const& why)
{
    // Stored here because the return code alone cannot say which limit was passed; IBADataLoadFile
    // keeps a reason that is already set.
    loadFailure() = why;
    return IbaLoadTooLarge;
}

// What the points built so far may grow to.
struct Budget
{
    std::uint64_t sizes = 1;        // of all dimensions: the deltas each point will carry
    std::uint64_t pointsBefore = 0; // of the finished lines

    int check(iba_line const& line, std::uint32_t recordStart) const
    {
        // Points are only ever appended while a record is read, so the count cannot be below
        // recordStart and the subtraction does not wrap.
        if (line.num_points - recordStart > kIbaMaxRecordPoints)
            return tooLarge(QStringLiteral("a record expands to more than %1 points").arg(kIbaMaxRecordPoints));
        // Counts finished lines and the current one together. With 1000 points before, 200 in this
        // line and 30 sizes, the value compared is 1200 * 30 = 36000.
        if ((pointsBefore + line.num_points) * sizes > kIbaMaxGradedValues)
            return tooLarge(QStringLiteral("more than %1 graded values (%2 sizes times the points)")
                                .arg(kIbaMaxGradedValues)
                                .arg(sizes));
        return IbaLoaded;
    }
};

void freeLines(iba_file_data* model)
{
    for (std::uint32_t l = 0; l < model->num_lines; ++l)
        ibadata_free_line_points(model->lines[l]);
    // The line array was grown with realloc and so goes back through free, while the arrays inside
    // its corners come from new[].
    std::free(model->lines);
    model->lines = nullptr;
    model->num_lines = 0;
}

void freeDimensions(iba_file_data* model)
{
    // Entries that were never filled hold a null size table, which delete[] accepts, so a partly
    // built set can be freed too.
    for (std::uint32_t d = 0; d < model->num_dimensions; ++d)
        delete[] model->dimensions[d].sizes;
    delete[] model->dimensions;
    model->dimensions = nullptr;
    model->num_dimensions = 0;
}

int constructMainDimension(iba_file const* f, iba_dimension& dim)
{
    std::vector<std::int32_t> const values = iba_enumerate_sizes(
        f->first_size, f->step_below_base, f->base_size, f->step_above_base, f->break_size, f->step_above_break,
        f->last_size);
    dim.num_sizes = static_cast<std::uint32_t>(values.size());
    dim.sizes = new (std::nothrow) iba_size_entry[values.size()]();
    if (!dim.sizes)
        return IbaLoadNoMemory;
    for (std::size_t k = 0; k < values.size(); ++k) {
        iba_size_entry& size = dim.sizes[k];
        size.value = values[k];
        // Base and break are found by value. When no size matches, the index keeps its initial
        // value; when several do, the last one counts.
        if (values[k] == f->base_size)
            dim.base_index = dim.active_index = static_cast<std::uint32_t>(k);
        if (values[k] == f->break_size)
            dim.break_index = static_cast<std::uint32_t>(k);
        // The name table is addressed by first_size plus the position, not by the size's value:
        // with first_size 3 the third size takes names[5]. The 64-bit sum cannot overflow, and an
        // entry outside the table falls back to the value printed as a number.
        std::int64_t const entry = std::int64_t(f->first_size) + std::int64_t(k);
        if (f->size_names && entry >= 0 && entry < std::int64_t(f->size_names->count)) {
            std::memcpy(size.name, f->size_names->names[entry], 7);
        } else {
            size.numeric = 1;
            std::snprintf(size.name, sizeof size.name, "%d", static_cast<int>(values[k]));
        }
    }
    return IbaLoaded;
}

// A dimension record's base or break position beyond its sizes is refused: the expansion
// would read and write past the delta array.
int constructExtraDimension(iba_extra_grading const* record, iba_dimension& dim)
{
    dim.num_sizes = record->count;
    // A dimension without sizes is accepted. It gets no size table, and expandDeltas drops
    // whatever deltas the corners list for it.
    if (record->count == 0)
        return IbaLoaded;
    if (record->base_index >= record->count || record->break_index >= record->count)
        return IbaLoadMalformed;
    // The active size starts at the base, where expanded corner deltas normally are zero, so
    // positions first read as stored.
    dim.base_index = dim.active_index = record->base_index;
    dim.break_index = record->break_index;
    dim.sizes = new (std::nothrow) iba_size_entry[record->count]();
    if (!dim.sizes)
        return IbaLoadNoMemory;
    for (std::uint32_t k = 0; k < record->count; ++k)
        std::memcpy(dim.sizes[k].name, record->names[k], 7);
    return IbaLoaded;
}

int expandDeltas(iba_dimension const& dim, iba_delta_array& array)
{
    // Turns the few deltas a record lists into one for each size. Modes 2 and 3 give the first and
    // last size; mode 4 the first, break and last; mode 5 each size but the base; modes 6 and 7
    // the first, the break and then each size after it. Mode 1 gives nothing.
    int const sizes = static_cast<int>(dim.num_sizes);
    int const base = static_cast<int>(dim.base_index);
    int const brk = static_cast<int>(dim.break_index);
    int const given = static_cast<int>(array.count);
    int needed = 0;
    switch (array.mode) {
    case 1: needed = 0; break;
    case 2:
    case 3: needed = 2; break;
    case 4: needed = 3; break;
    case 5: needed = sizes - 1; break;
    case 6:
    // Two entries for the first size and the break, plus sizes - 1 - brk for those after it: 8
    // sizes with the break at 5 need 4.
    case 7: needed = sizes + 1 - brk; break;
    default: return IbaLoadMalformed;
    }
    // All reads from d below rely on this check. Surplus entries are allowed and ignored.
    if (given < needed)
        return IbaLoadMalformed;
    if (sizes == 0) {
        delete[] array.delta;
        array.delta = nullptr;
        array.count = 0;
        return IbaLoaded;
    }
    // Zeroed on purpose: mode 1 writes nothing more, mode 5 skips the base, and the distribution
    // from the base starts from the (0, 0) found there.
    iba_delta* expanded = new (std::nothrow) iba_delta[sizes]();
    if (!expanded)
        return IbaLoadNoMemory;
    iba_delta const* d = array.delta;
    switch (array.mode) {
    case 2:
    case 3:
        // When the base is itself the first size, the call returns at once, so the listed delta is
        // ignored and the base stays as it is.
        ibadata_distribute_delta(expanded, base, 0, d[0].dx, d[0].dy);
        ibadata_distribute_delta(expanded, base, sizes - 1, d[1].dx, d[1].dy);
        break;
    case 4:
        ibadata_distribute_delta(expanded, base, 0, d[0].dx, d[0].dy);
        ibadata_distribute_delta(expanded, base, brk, d[1].dx, d[1].dy);
        // Must come after the call for the break, because it starts from the value that call
        // stored at brk.
        ibadata_distribute_delta(expanded, brk, sizes - 1, d[2].dx, d[2].dy);
        break;
    case 5:
        // Here next counts the listed entries and s the sizes. With 4 sizes and the base at 1,
        // entries 0, 1 and 2 go to sizes 0, 2 and 3.
        for (int s = 0, next = 0; s < sizes; ++s) {
            if (s != base)
                expanded[s] = d[next++];
        }
        break;
    case 6:
    case 7:
        ibadata_distribute_delta(expanded, base, 0, d[0].dx, d[0].dy);
        ibadata_distribute_delta(expanded, base, brk, d[1].dx, d[1].dy);
        for (int s = brk + 1, next = 2; s < sizes; ++s)
            expanded[s] = d[next++];
        break;
    default: break;
    }
    // The listed deltas are freed only after the last read from them. Until then the point still
    // owns them, so the early failures above leak nothing.
    delete[] array.delta;
    array.delta = expanded;
    array.count = static_cast<std::uint32_t>(sizes);
    return IbaLoaded;
}

// A template because the main dimension's deltas stand in the point record itself and those of the
// others in grade records, with the same field names in both.
template <typename Record>
int readDeltaArray(Record const* record, int dimension, iba_delta_array& array)
{
    array.dimension = dimension;
    if (!record) {
        // Mode 1 needs no entries, so expandDeltas gives each size a zero delta.
        array.mode = 1;
        return IbaLoaded;
    }
    array.mode = record->mode;
    array.count = record->count;
    if (record->count == 0)
        return IbaLoaded;
    array.delta = new (std::nothrow) iba_delta[record->count];
    if (!array.delta)
        return IbaLoadNoMemory;
    for (std::uint32_t k = 0; k < record->count; ++k)
        array.delta[k] = iba_delta{record->dx[k], record->dy[k]};
    return IbaLoaded;
}

int constructCornerGrading(iba_file_data const* model, tag_iba_point_record const* p,
                           tag_iba_grade_record const* g1, tag_iba_grade_record const* g2, iba_point& point)
{
    point.deltas = new (std::nothrow) iba_delta_array[model->num_dimensions]();
    if (!point.deltas)
        return IbaLoadNoMemory;
    // Set at once, so that freeing the point also reaches arrays that a later step leaves half
    // done.
    point.num_delta_arrays = model->num_dimensions;
    int result = readDeltaArray(p, 0, point.deltas[0]);
    if (result == IbaLoaded && model->num_dimensions > 1)
        result = readDeltaArray(g1, 1, point.deltas[1]);
    if (result == IbaLoaded && model->num_dimensions > 2)
        result = readDeltaArray(g2, 2, point.deltas[2]);
    for (std::uint32_t d = 0; result == IbaLoaded && d < model->num_dimensions; ++d)
        result = expandDeltas(model->dimensions[d], point.deltas[d]);
    return result;
}

// An array grown one element at a time keeps a power-of-two capacity from 4, which follows
// from its count alone, so that appending costs amortised constant time. Null when the array
// cannot grow (the old one stays).
template <typename T>
T* grownArray(T* array, std::uint32_t count)
{
    // True for counts of 0, 4, 8, 16 and so on, where the present room is used up; at 5 to 7 the
    // array is returned as it is.
    bool const full = count == 0 || (count >= 4 && (count & (count - 1)) == 0);
    if (!full)
        return array;
    std::size_t const capacity = count == 0 ? 4 : std::size_t(count) * 2;
    // realloc moves elements as raw bytes and leaves the new ones unset, so the element types must
    // bear that and callers must assign each new element. Pointers into the old array are no
    // longer valid.
    return static_cast<T*>(std::realloc(array, sizeof(T) * capacity));
}

// The end of an arc whose end point lies past its record: the line's first point when the
// next record closes the first line, else the first coordinate of the next coordinate record,
// else that of the file's first.
int arcEndPastRecord(RecordLists const& records, std::size_t i, iba_line const& line, int& x, int& y)
{
    std::size_t const next = i + 1;
    if (next < records.points.size() && line.first_line && line.num_points > 0) {
        int const kind = records.points[next]->kind;
        if (kind != 1 && kind != 6 && kind != 9) {
            x = line.points[0].coords[0][0];
            y = line.points[0].coords[0][1];
            return IbaLoaded;
        }
    }
    tag_iba_coord_record const* c = nullptr;
    if (next < records.coords.size())
        c = records.coords[next];
    else if (!records.coords.empty())
        c = records.coords[0];
    if (!c || c->count < 1)
        return IbaLoadMissingCoordinates;
    x = c->x[0];
    y = c->y[0];
    return IbaLoaded;
}

// The coordinates of record i from position j on: plain intermediate points or, for a mode-1
// record, pairs of an arc's middle and end point, the arc starting where the last one ended.
int constructCurve(iba_file_data* model, RecordLists const& records, std::size_t i, std::int32_t j, iba_line& line,
                   Budget const& budget, std::uint32_t recordStart)
{
    tag_iba_point_record const* p = records.points[i];
    tag_iba_coord_record const* c = records.coords[i];
    // Position of the arc's start within the record; 0 is the corner. Of five coordinates the
    // first arc uses 0, 1, 2 and the second 2, 3, 4. A notch's coordinate at position 1 is passed
    // over, because j then begins at 2.
    std::int32_t start = 0;
    while (j < c->count) {
        // Checked before each step and not only at the end, so the growth is bounded: one
        // interpolation adds at most 256 points, two arcs of 127 inner points, the middle and the
        // end.
        if (int const bounded = budget.check(line, recordStart))
            return bounded;
        if (p->mode != 1) {
            if (ibadata_create_intermediate_point(model, &line, p, c->x[j], c->y[j], 0))
                return IbaLoadNoMemory;
            ++j;
            continue;
        }
        bool const endInRecord = j + 1 < c->count;
        int endX = 0, endY = 0;
        if (endInRecord) {
            endX = c->x[j + 1];
            endY = c->y[j + 1];
        } else if (int const result = arcEndPastRecord(records, i, line, endX, endY)) {
            return result;
        }
        // An end point taken from elsewhere is not appended here, as it is already the corner of
        // another record; adding it would double the point.
        if (ibadata_create_interpolation(model, &line, p, c->x[start], c->y[start], c->x[j], c->y[j], endX, endY,
                                         endInRecord ? 1 : 0))
            return IbaLoadNoMemory;
        start = j + 1;
        j += 2;
    }
    // Covers the points of the last step, which the check at the head of the loop has not seen.
    return budget.check(line, recordStart);
}

int constructPoint(iba_file_data* model, RecordLists const& records, std::size_t i, iba_line& line,
                   Budget const& budget)
{
    tag_iba_point_record const* p = records.points[i];
    tag_iba_coord_record const* c = records.coords[i];
    std::uint32_t const recordStart = line.num_points;
    if (int const bounded = budget.check(line, recordStart))
        return bounded;
    // The pointer is good only until the next append, so everything that uses it stands before the
    // call to constructCurve.
    iba_point* point = ibadata_append_point(&line);
    if (!point)
        return IbaLoadNoMemory;
    point->corner = 1;
    point->kind = p->kind;
    point->attribute = p->attribute;
    point->line_type = p->line_type;
    if (c->count < 1)
        return IbaLoadMissingCoordinates;
    bool const notch = (p->kind == 9 || p->kind == 6) && c->count > 1;
    // Two rows are allocated in either case and left unset; num_coords says how many of them hold
    // values.
    point->coords = new (std::nothrow) std::int32_t[2][2];
    if (!point->coords)
        return IbaLoadNoMemory;
    point->num_coords = notch ? 2 : 1;
    point->coords[0][0] = c->x[0];
    point->coords[0][1] = c->y[0];
    int const result = constructCornerGrading(model, p, records.grade(0, i), records.grade(1, i), *point);
    if (result != IbaLoaded)
        return result;
    // The notch keeps its own position in the second row and has no deltas of its own;
    // IBADataGetNotchInfo moves it by those of the corner.
    if (notch) {
        point->coords[1][0] = c->x[1];
        point->coords[1][1] = c->y[1];
        point->notch = p->attribute == 23 ? 2 : 1;
    }
    return constructCurve(model, records, i, notch ? 2 : 1, line, budget, recordStart);
}

// The points of one line from record i on; i ends after the records the line consumed.
int constructLinePoints(iba_file_data* model, RecordLists const& records, std::size_t& i, iba_line& line,
                        Budget const& budget)
{
    std::size_t const n = records.points.size();
    if (i >= n)
        return IbaLoaded;
    if (!records.complete(i))
        return IbaLoadMissingCoordinates;
    // The kind of the first record decides how later ones end the line, so it is remembered.
    int const start = records.points[i]->kind;
    for (bool first = true;; first = false) {
        int const result = constructPoint(model, records, i, line, budget);
        if (result != IbaLoaded)
            return result;
        int const kind = records.points[i]->kind;
        // These records belong to the line they end, so i moves past them. A line of kinds 8, 1, 8
        // takes all three, while a 9 at the start is a line of one record.
        if (kind == 3 || (kind == 8 && start == 8 && !first) || (kind == 9 && first)) {
            ++i;
            return IbaLoaded;
        }
        // This record ends the line but is not consumed: its point closes this line, and the next
        // line starts with the same record. That cannot repeat forever, because there it is the
        // first record, and i then moves on.
        if (kind == 8 && start != 8)
            return IbaLoaded;
        // Unless the line began with kind 7, a following kind 3 is left for the next line and adds
        // no point to this one.
        if (++i >= n || (start != 7 && records.points[i]->kind == 3))
            return IbaLoaded;
        if (!records.complete(i))
            return IbaLoadMissingCoordinates;
    }
}

int constructLine(iba_file_data* model, RecordLists const& records, std::size_t& i, Budget& budget)
{
    iba_line* grown = grownArray(model->lines, model->num_lines);
    if (!grown)
        return IbaLoadNoMemory;
    model->lines = grown;
    // Valid until the next line is added, when the array may move.
    iba_line& line = model->lines[model->num_lines];
    line = iba_line();
    line.first_line = model->num_lines == 0 ? 1 : 0;
    // Counted before its points are built, so that freeLines also reaches a line that fails
    // half-way.
    ++model->num_lines;
    int const result = constructLinePoints(model, records, i, line, budget);
    if (result != IbaLoaded)
        return result;
    budget.pointsBefore += line.num_points;
    // Only now are the corners on both sides of each point known, and the point array no longer
    // moves.
    return ibadata_grade_line(model, &line) ? IbaLoadNoMemory : IbaLoaded;
}

int analyzeFile(iba_file_data* model)
{
    iba_file const* f = model->file;
    std::memcpy(model->name, f->name, sizeof model->name);
    std::memcpy(model->text, f->text, sizeof model->text);
    std::uint32_t const count = 1 + (f->grading1 ? 1 : 0) + (f->grading2 ? 1 : 0);
    model->dimensions = new (std::nothrow) iba_dimension[count]();
    if (!model->dimensions)
        return IbaLoadNoMemory;
    // Must follow the allocation directly: the release frees exactly this many dimensions.
    model->num_dimensions = count;
    int result = constructMainDimension(f, model->dimensions[0]);
    if (result == IbaLoaded && f->grading1)
        result = constructExtraDimension(f->grading1, model->dimensions[1]);
    if (result == IbaLoaded && f->grading2)
        result = constructExtraDimension(f->grading2, model->dimensions[2]);
    RecordLists const records(f);
    Budget budget;
    // A point carries one delta per size of each dimension: 8 main sizes and 3 further ones make
    // 11.
    budget.sizes = 0;
    for (std::uint32_t d = 0; d < model->num_dimensions; ++d)
        budget.sizes += model->dimensions[d].num_sizes;
    // Without any sizes the product in Budget::check would stay 0 and leave the number of points
    // unlimited.
    budget.sizes = std::max<std::uint64_t>(budget.sizes, 1);
    // The loop has no step of its own. constructLine advances i by at least one record whenever it
    // succeeds.
    for (std::size_t i = 0; result == IbaLoaded && i < records.points.size();)
        result = constructLine(model, records, i, budget);
    for (std::uint32_t l = 1; l < model->num_lines; ++l)
        model->lines[l].cutout = 1;
    return result;
}

iba_file_data* modelOf(void* handle)
{
    // The cast is unchecked: a handle must be one that IBADataLoadFile gave out and that has not
    // been released.
    return static_cast<iba_file_data*>(handle);
}

iba_line const* lineOf(void* handle, unsigned line)
{
    iba_file_data const* model = modelOf(handle);
    // A null handle and an index out of range both give null, so callers need a single test.
    return model && line < model->num_lines ? &model->lines[line] : nullptr;
}

iba_point const* pointOf(void* handle, unsigned line, unsigned point)
{
    iba_line const* l = lineOf(handle, line);
    return l && point < l->num_points ? &l->points[point] : nullptr;
}

iba_dimension* dimensionOf(void* handle, unsigned dim)
{
    iba_file_data* model = modelOf(handle);
    return model && dim < model->num_dimensions ? &model->dimensions[dim] : nullptr;
}

iba_delta effectiveDelta(iba_file_data const* model, iba_point const& point)
{
    iba_delta sum{0, 0};
    for (std::uint32_t d = 0; d < point.num_delta_arrays && d < model->num_dimensions; ++d) {
        std::uint32_t const s = model->dimensions[d].active_index;
        // Passes over a dimension that has no delta at its active size, such as one without sizes.
        // The others add up: (3, 1) and (-1, 2) give (2, 3).
        if (s < point.deltas[d].count) {
            sum.dx += point.deltas[d].delta[s].dx;
            sum.dy += point.deltas[d].delta[s].dy;
        }
    }
    return sum;
}

} // namespace

iba_point* ibadata_append_point(iba_line* line)
{
    iba_point* grown = grownArray(line->points, line->num_points);
    if (!grown)
        return nullptr;
    line->points = grown;
    iba_point* point = &line->points[line->num_points++];
    *point = iba_point();
    return point;
}

void ibadata_distribute_delta(iba_delta* array, int from, int to, int x, int y)
{
    if (from == to)
        return;
    // The start value is read from the array itself, so array[from] has to be final before the
    // call.
    iba_delta const base = array[from];
    int const n = to > from ? to - from : from - to;
    int const step = to > from ? 1 : -1;
    for (int k = 1; k <= n; ++k) {
        // Each step is worked out from the start value in 64 bits and truncated toward zero. From
        // (0, 0) at index 2 to (10, -5) at index 0, index 1 gets (5, -2).
        array[from + step * k].dx = base.dx + static_cast<std::int32_t>((std::int64_t(x) - base.dx) * k / n);
        array[from + step * k].dy = base.dy + static_cast<std::int32_t>((std::int64_t(y) - base.dy) * k / n);
    }
    array[to] = iba_delta{x, y};
}

void* IbaArena::bytesInNewBlock(std::size_t aligned)
{
    // A request above 64 KiB gets a block of just its size. What was left of the previous block is
    // not used again.
    std::size_t const block = std::max<std::size_t>(aligned, 64 * 1024);
    std::unique_ptr<unsigned char[]> made(new (std::nothrow) unsigned char[block]);
    if (!made)
        return nullptr;
    m_blocks.push_back(std::move(made));
    // The two lists stay parallel: m_sizes[b] is the size of m_blocks[b], even after that block
    // has been released.
    m_sizes.push_back(block);
    m_used = aligned;
    m_size = block;
    return m_blocks.back().get();
}

std::size_t IbaArena::searchBlockOf(void const* room) const
{
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
        if (holds(b, room))
            return b;
    // One past the last index means the address lies in none of the blocks.
    return m_blocks.size();
}

std::size_t IbaArena::heldBytes() const
{
    std::size_t bytes = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
        bytes += m_blocks[b] ? m_sizes[b] : 0;
    return bytes;
}

void IbaArena::release(std::size_t block)
{
    // The slot stays in the list as a null pointer, so the numbers of the other blocks, which
    // IbaLineRelease has stored, remain valid.
    m_blocks[block].reset();
    // The next room comes from a new block.
    if (block + 1 == m_blocks.size())
        m_used = m_size;
}

namespace {

// Where the arrays of each kind were last found: a line's coordinates and its offsets are
// taken at different times, each kind in order.
struct ArenaHints
{
    std::size_t coords = 0;
    std::size_t arrays = 0;
    std::size_t deltas = 0;
};

// Marks the arena blocks the arrays of the point use as used by `line`.
void markArenaUse(IbaArena const& arena, iba_point const& p, std::uint32_t line, std::vector<std::uint32_t>& lastUse,
                  ArenaHints& hints)
{
    auto const mark = [&](void const* room, std::size_t& hint) {
        if (!room)
            return;
        // The hint becomes the block just found, where the next array of that kind is likely to
        // lie. It may also come back as no block at all, hence the bounds test before the write.
        hint = arena.blockOf(room, hint);
        if (hint < lastUse.size())
            lastUse[hint] = line;
    };
    mark(p.coords, hints.coords);
    mark(p.deltas, hints.arrays);
    for (std::uint32_t d = 0; p.deltas && d < p.num_delta_arrays; ++d)
        mark(p.deltas[d].delta, hints.deltas);
}

} // namespace

IbaLineRelease::IbaLineRelease(iba_file_data* model) : m_model(model)
{
    IbaArena const& arena = model->arena;
    // Lines are visited in rising order and each mark overwrites the one before, so what remains
    // is the last line using a block. A block that no point uses keeps 0 and goes with the first
    // line.
    std::vector<std::uint32_t> lastUse(arena.blockCount(), 0);
    ArenaHints hints;
    for (std::uint32_t l = 0; l < model->num_lines; ++l) {
        iba_line const& line = model->lines[l];
        for (std::uint32_t p = 0; p < line.num_points; ++p)
            if (line.points[p].in_arena)
                markArenaUse(arena, line.points[p], l, lastUse, hints);
    }
    m_lastUse.reserve(lastUse.size());
    for (std::size_t b = 0; b < lastUse.size(); ++b)
        m_lastUse.emplace_back(lastUse[b], b);
    // Ordered by last line, so freeLine only has to move forward. The list covers the blocks
    // present now; arrays taken from the arena later are not accounted for.
    std::stable_sort(m_lastUse.begin(), m_lastUse.end());
}

void IbaLineRelease::freeLine(std::uint32_t line)
{
    ibadata_free_line_points(m_model->lines[line]);
    for (; m_next < m_lastUse.size() && m_lastUse[m_next].first <= line; ++m_next)
        m_model->arena.release(m_lastUse[m_next].second);
}

int ibadata_own_arrays(iba_point& p)
{
    // Copies the arrays out of the arena so that the point outlives the release of its blocks. A
    // point that already owns its arrays is left alone.
    if (!p.in_arena)
        return 0;
    std::int32_t(*coords)[2] = nullptr;
    if (p.coords && p.num_coords > 0) {
        coords = new (std::nothrow) std::int32_t[p.num_coords][2];
        if (!coords)
            return 1;
        std::memcpy(coords, p.coords, sizeof(std::int32_t[2]) * p.num_coords);
    }
    iba_delta_array* deltas = nullptr;
    if (p.deltas && p.num_delta_arrays > 0) {
        deltas = new (std::nothrow) iba_delta_array[p.num_delta_arrays]();
        bool made = deltas != nullptr;
        for (std::uint32_t d = 0; made && d < p.num_delta_arrays; ++d) {
            deltas[d] = p.deltas[d];
            // The struct copy above brought along the arena's pointer. It is cleared at once, or
            // the cleanup below could delete memory that did not come from new[].
            deltas[d].delta = nullptr;
            if (p.deltas[d].delta && p.deltas[d].count > 0) {
                deltas[d].delta = new (std::nothrow) iba_delta[p.deltas[d].count];
                made = deltas[d].delta != nullptr;
                if (made)
                    std::copy(p.deltas[d].delta, p.deltas[d].delta + p.deltas[d].count, deltas[d].delta);
            }
        }
        if (!made) {
            // The outer array may be what failed, hence the null test. Entries not reached yet
            // hold null, which delete[] accepts.
            for (std::uint32_t d = 0; deltas && d < p.num_delta_arrays; ++d)
                delete[] deltas[d].delta;
            delete[] deltas;
            delete[] coords;
            return 1;
        }
    }
    // The point changes only after all copies exist, so on failure it still refers to its arena
    // arrays unharmed.
    p.coords = coords;
    p.deltas = deltas;
    p.in_arena = 0;
    return 0;
}

void ibadata_free_point(iba_point& p)
{
    if (p.in_arena) {
        // The arena lets its memory go with the model.
        p = iba_point();
        return;
    }
    delete[] p.coords;
    for (std::uint32_t d = 0; d < p.num_delta_arrays; ++d)
        delete[] p.deltas[d].delta;
    delete[] p.deltas;
    // Resetting the point drops the freed pointers and counts, so freeing it again does nothing.
    p = iba_point();
}

void ibadata_free_line_points(iba_line& line)
{
    for (std::uint32_t p = 0; p < line.num_points; ++p)
        ibadata_free_point(line.points[p]);
    std::free(line.points);
    line.points = nullptr;
    line.num_points = 0;
}

QString ibadata_load_failure()
{
    return loadFailure();
}

int IBADataLoadFile(QString path, void** handle, double factor1, double factor2, std::vector<iba_file_data*>& list)
{
    loadFailure().clear();
    iba_file_data* model = new (std::nothrow) iba_file_data();
    if (!model)
        return IbaLoadNoMemory;
    model->file = iba_file_load(path);
    if (!model->file) {
        // There are no records to free yet, so the bare model is deleted without
        // IBADataReleaseFile.
        delete model;
        int const code = iba_get_last_error();
        loadFailure() = !iba_open_failure().isEmpty() ? iba_open_failure()
                        : code == IbaErrorAllocation  ? QStringLiteral("out of memory")
                                                      : readerFailure(code);
        return code == IbaErrorAllocation ? IbaLoadNoMemory : IbaLoadMalformed;
    }
    model->factor1 = factor1;
    model->factor2 = factor2;
    int const result = analyzeFile(model);
    if (result != IbaLoaded) {
        // Frees whatever was built up to the failure. The reason lives outside the model and is
        // still there afterwards.
        IBADataReleaseFile(model);
        if (loadFailure().isEmpty())
            loadFailure() = result == IbaLoadNoMemory        ? QStringLiteral("out of memory")
                            : result == IbaLoadMissingCoordinates ? QStringLiteral("a point has no coordinates")
                                                                  : QStringLiteral("a grading record is damaged");
        return result;
    }
    model->base_name = QFileInfo(path).completeBaseName();
    // The list and the handle receive the same pointer, and only after success; on failure both
    // are left untouched.
    list.push_back(model);
    *handle = model;
    return IbaLoaded;
}

int IBADataReleaseFile(void* handle)
{
    // Null is accepted. Releasing does not take the model out of the list that IBADataLoadFile
    // filled, so the owner of that list must drop the pointer. The arena's blocks go with the
    // model.
    iba_file_data* model = modelOf(handle);
    if (!model)
        return 0;
    freeDimensions(model);
    freeLines(model);
    iba_file_free(model->file);
    delete model;
    return 0;
}

int IBADataGetAttributes(void* handle, char** text, char** name)
{
    // The results point into the model and not to copies, so they end with its release, and
    // writing through them changes the model.
    iba_file_data* model = modelOf(handle);
    if (!model)
        return IbaAccessOutOfRange;
    *text = model->text;
    *name = model->name;
    return IbaAccessOk;
}

int IBADataGetNumDimensions(void* handle, unsigned* n)
{
    if (!handle)
        return IbaAccessOutOfRange;
    *n = modelOf(handle)->num_dimensions;
    return IbaAccessOk;
}

int IBADataGetNumSizes(void* handle, unsigned dim, unsigned* n)
{
    iba_dimension const* d = dimensionOf(handle, dim);
    if (!d)
        return IbaAccessOutOfRange;
    *n = d->num_sizes;
    return IbaAccessOk;
}

int IBADataGetBaseSizeIndex(void* handle, unsigned dim, unsigned* i)
{
    iba_dimension const* d = dimensionOf(handle, dim);
    if (!d)
        return IbaAccessOutOfRange;
    *i = d->base_index;
    return IbaAccessOk;
}

int IBADataGetSizeInfo(void* handle, unsigned dim, unsigned size, int* value, int* numeric, char** name)
{
    iba_dimension* d = dimensionOf(handle, dim);
    // The name handed out below is the model's own buffer, valid until the release.
    if (!d || size >= d->num_sizes)
        return IbaAccessOutOfRange;
    *value = d->sizes[size].value;
    *numeric = d->sizes[size].numeric;
    *name = d->sizes[size].name;
    return IbaAccessOk;
}

int IBADataResetActiveSize(void* handle, unsigned dim)
{
    iba_dimension* d = dimensionOf(handle, dim);
    if (!d)
        return IbaAccessOutOfRange;
    d->active_index = d->base_index;
    return IbaAccessOk;
}

int IBADataSetActiveSize(void* handle, unsigned dim, unsigned size)
{
    iba_dimension* d = dimensionOf(handle, dim);
    if (!d || size >= d->num_sizes)
        return IbaAccessOutOfRange;
    // Takes effect for the whole model: later positions from IBADataGetPointCoords and
    // IBADataGetNotchInfo follow it, whereas IBADataGetPointDelta names its size itself and does
    // not.
    d->active_index = size;
    return IbaAccessOk;
}

int IBADataGetNumLines(void* handle, unsigned* n)
{
    if (!handle)
        return IbaAccessOutOfRange;
    *n = modelOf(handle)->num_lines;
    return IbaAccessOk;
}

int IBADataGetNumPoints(void* handle, unsigned line, unsigned* n)
{
    iba_line const* l = lineOf(handle, line);
    if (!l)
        return IbaAccessOutOfRange;
    *n = l->num_points;
    return IbaAccessOk;
}

int IBADataGetLineType(void* handle, unsigned line, int* type)
{
    iba_line const* l = lineOf(handle, line);
    if (!l)
        return IbaAccessOutOfRange;
    *type = l->num_points > 0 ? l->points[0].line_type : 0;
    return IbaAccessOk;
}

int IBADataGetLineInfo(void* handle, unsigned line, int* first)
{
    iba_line const* l = lineOf(handle, line);
    if (!l)
        return IbaAccessOutOfRange;
    *first = l->first_line;
    return IbaAccessOk;
}

int IBADataGetLineCutoutInfo(void* handle, unsigned line, int* cutout)
{
    iba_line const* l = lineOf(handle, line);
    if (!l)
        return IbaAccessOutOfRange;
    *cutout = l->cutout;
    return IbaAccessOk;
}

int IBADataGetPointCoords(void* handle, unsigned line, unsigned point, int* x, int* y, int* corner, int* arc)
{
    iba_point const* p = pointOf(handle, line, point);
    if (!p)
        return IbaAccessOutOfRange;
    // The stored position is that of the base size and is never changed; the shift is worked out
    // anew at each call. A stored x of 100 with an active delta of 3 reads as 103.
    iba_delta const delta = effectiveDelta(modelOf(handle), *p);
    *x = p->coords[0][0] + delta.dx;
    *y = p->coords[0][1] + delta.dy;
    *corner = p->corner;
    *arc = p->arc_point;
    return IbaAccessOk;
}

int IBADataGetPointDelta(void* handle, unsigned line, unsigned point, unsigned dim, unsigned size, int* dx, int* dy)
{
    iba_point const* p = pointOf(handle, line, point);
    // Checked against the point's own arrays and not the model's dimensions, so a point that was
    // never graded is refused as well.
    if (!p || dim >= p->num_delta_arrays || size >= p->deltas[dim].count)
        return IbaAccessOutOfRange;
    *dx = p->deltas[dim].delta[size].dx;
    *dy = p->deltas[dim].delta[size].dy;
    return IbaAccessOk;
}

int IBADataGetNotchInfo(void* handle, unsigned line, unsigned point, int* has_notch, int* x, int* y, int* attribute)
{
    iba_point const* p = pointOf(handle, line, point);
    if (!p)
        return IbaAccessOutOfRange;
    *attribute = p->attribute;
    // The attribute is already written by now, but x and y are left as the caller had them when
    // there is no notch.
    if (p->notch == 0 || p->num_coords < 2) {
        *has_notch = 0;
        return IbaAccessOk;
    }
    iba_delta const delta = effectiveDelta(modelOf(handle), *p);
    *has_notch = 1;
    *x = p->coords[1][0] + delta.dx;
    *y = p->coords[1][1] + delta.dy;
    return IbaAccessOk;
}

} // namespace QorSystem
