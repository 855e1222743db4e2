/*
 * Keeps a drawing in memory as linked lists: pieces own elements, elements own points, and points
 * name a shared grade rule by number. Callers work through a handle and zero-based indices, and
 * the functions answer with a status code. Size sets and their sizes must be complete before the
 * first piece or rule is added, because a rule allocates its offsets to match them. A rule is then
 * created, filled with offsets and merged with an equal one, and the number that comes back is the
 * one to store in points. Coordinates are read back with the offsets of the active sizes added.
 */
#include "DxfData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QorSystem {

// Rules by position, and the rules whose offsets are known by their hash, so that finding a
// rule's twin does not walk the list. Rules linked or changed since the last merge wait in
// `unhashed` until the next merge hashes them.
struct dxf_rule_index
{
    // Mirrors the list that starts at the file's `rules`, in the same order. Its last entry serves
    // as the list's tail.
    std::vector<tag_dxf_multidim_grade_rule*> by_position;
    std::unordered_map<std::size_t, std::vector<tag_dxf_multidim_grade_rule*>> buckets;
    // The hash under which a rule was filed. It finds the bucket again even after the offsets have
    // changed. A rule is either here or in `unhashed`, not in both.
    std::unordered_map<tag_dxf_multidim_grade_rule const*, std::size_t> hashed;
    std::unordered_set<tag_dxf_multidim_grade_rule*> unhashed;
    // The piece names in use, folded to lower case (pieces keep their names while the drawing
    // lives), and per name asked for the last "_n" found taken.
    std::unordered_set<std::string> piece_names;
    std::unordered_map<std::string, int> last_suffix;
};

namespace {

dxf_file* asFile(void* handle)
{
    return static_cast<dxf_file*>(handle);
}

template <typename T>
void put(T* target, T value)
{
    if (target)
        *target = value;
}

// A singly linked list with its kept tail, count and cursor: the owner's fields by reference.
template <typename Node>
struct KeptList
{
    // These refer to the owner's own fields, so the const methods below still change the owner.
    Node*& head;
    Node*& tail;
    int& count;
    Node*& cursor;
    int& cursorIndex;

    // The n-th node, or null; walks on from the last look-up when it can.
    Node* nth(int index) const
    {
        if (index < 0 || index >= count)
            return nullptr;
        // A look-up at or after the last one walks on from there, so a loop over rising indices
        // costs one step per node. A smaller index starts again from the head.
        if (!cursor || index < cursorIndex) {
            cursor = head;
            cursorIndex = 0;
        }
        // There is no test for null here: the count has to match the chain. Code that links or
        // frees nodes by hand must call recount, which also drops a cursor that might point to a
        // freed node.
        for (; cursorIndex < index; ++cursorIndex)
            cursor = cursor->next;
        return cursor;
    }

    void append(Node* node) const
    {
        node->next = nullptr;
        if (head)
            tail->next = node;
        else
            head = node;
        // The cursor stays valid, since appending does not move the nodes before the new one.
        tail = node;
        ++count;
    }

    void recount() const
    {
        count = 0;
        tail = nullptr;
        for (Node* n = head; n; n = n->next, ++count)
            tail = n;
        cursor = nullptr;
        cursorIndex = 0;
    }
};

KeptList<tag_dxf_piece> piecesOf(dxf_file const* file)
{
    // Look-ups on a const object still write its cursor, so two threads must not search the same
    // list at once, even just to read it.
    auto* f = const_cast<dxf_file*>(file);
    return {f->pieces, f->last_piece, f->num_pieces, f->cursor, f->cursor_index};
}

KeptList<tag_dxf_element> elementsOf(tag_dxf_piece const* piece)
{
    auto* p = const_cast<tag_dxf_piece*>(piece);
    return {p->elements, p->last_element, p->num_elements, p->cursor, p->cursor_index};
}

KeptList<tag_dxf_point> pointsOf(tag_dxf_element const* element)
{
    auto* e = const_cast<tag_dxf_element*>(element);
    return {e->points, e->last_point, e->num_points, e->cursor, e->cursor_index};
}

template <typename Node>
Node* nth(Node* head, int index)
{
    if (index < 0)
        return nullptr;
    Node* node = head;
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    return node;
}

template <typename Node>
int countOf(Node const* head)
{
    int n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

template <typename Node>
void append(Node** head, Node* node)
{
    // Walks the links rather than the nodes, so an empty list needs no case of its own: the new
    // node goes into whichever link is null, the head included.
    while (*head)
        head = &(*head)->next;
    *head = node;
}

// Replaces an owned text with a copy; a null text becomes "" when `emptyForNull`, else none.
void replaceText(char** field, char const* text, bool emptyForNull = true)
{
    // The old text is freed before the new one is copied, so `text` must not point into the field
    // itself, as a pointer returned by the attribute getters does.
    delete[] *field;
    *field = (text || emptyForNull) ? dxf_copy_text(text ? text : "") : nullptr;
}

char* textOrEmpty(char* text)
{
    // One shared buffer stands in for a missing text; callers must neither write to it nor free
    // it.
    static char empty[] = "";
    return text ? text : empty;
}

// The name as the names of pieces are compared: without regard to (ASCII) case.
std::string foldedName(std::string name)
{
    // Bytes outside A to Z stay as they are, so accented letters that differ in case remain
    // different names.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The name itself when no piece has it, else the name with the first "_n" no piece has.
// The suffixes found taken stay taken, so each name asked for is searched on from the last.
std::string uniqueName(dxf_rule_index& index, std::string const& given)
{
    std::string const folded = foldedName(given);
    // The insert both tests the name and reserves it. "Front", "front" and "FRONT" added in this
    // order become "Front", "front_1" and "FRONT_2", as they share one folded name and one
    // counter. The case given by the caller is kept in the result.
    if (index.piece_names.insert(folded).second)
        return given;
    int& n = index.last_suffix[folded];
    for (;;) {
        std::string const suffix = "_" + std::to_string(++n);
        if (index.piece_names.insert(folded + suffix).second)
            return given + suffix;
    }
}

bool sizeSetsFixed(dxf_file const* file)
{
    // Rules size their offset arrays from the sets when they are created, so a set or size added
    // later would have no offsets in them.
    return file->pieces || file->rules;
}

void freePiece(tag_dxf_piece* piece)
{
    // Frees the piece and all it owns without unlinking it. Its name stays reserved in the index,
    // which goes away together with the drawing.
    while (piece->elements) {
        tag_dxf_element* next = piece->elements->next;
        dxf_free_element(piece->elements);
        piece->elements = next;
    }
    delete[] piece->name;
    delete[] piece->description;
    delete[] piece->category;
    delete[] piece->fabric;
    delete[] piece->extra_text1;
    delete[] piece->extra_text2;
    delete piece;
}

void freeSizeSet(tag_dxf_delta_set* set)
{
    // A set without sizes has a null `names`; the loop is then skipped and delete[] accepts the
    // null.
    for (int i = 0; i < set->num_sizes; ++i)
        delete[] set->names[i];
    delete[] set->names;
    delete set;
}

bool sameRule(tag_dxf_multidim_grade_rule const* a, tag_dxf_multidim_grade_rule const* b)
{
    if (a->num_dims != b->num_dims)
        return false;
    for (int d = 0; d < a->num_dims; ++d) {
        dxf_grade_rule const& da = a->dims[d];
        dxf_grade_rule const& db = b->dims[d];
        if (da.num_sizes != db.num_sizes)
            return false;
        // The offsets are compared exactly, without a tolerance, and the rule numbers play no
        // part.
        for (int k = 0; k < da.num_sizes; ++k)
            if (da.dx[k] != db.dx[k] || da.dy[k] != db.dy[k])
                return false;
    }
    return true;
}

// Consistent with sameRule: equal offsets hash alike (0.0 and -0.0 included).
std::size_t ruleHash(tag_dxf_multidim_grade_rule const* rule)
{
    std::size_t h = std::hash<int>()(rule->num_dims);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (int d = 0; d < rule->num_dims; ++d) {
        dxf_grade_rule const& dim = rule->dims[d];
        // The counts are mixed in along with the offsets, so the same values divided differently
        // over the sets usually hash apart. sameRule still decides, since different rules can
        // share a hash.
        mix(std::hash<int>()(dim.num_sizes));
        for (int k = 0; k < dim.num_sizes; ++k) {
            // 0.0 and -0.0 compare equal but may hash differently, so both are hashed as 0.0.
            mix(std::hash<double>()(dim.dx[k] == 0.0 ? 0.0 : dim.dx[k]));
            mix(std::hash<double>()(dim.dy[k] == 0.0 ? 0.0 : dim.dy[k]));
        }
    }
    return h;
}

void unhash(dxf_rule_index& index, tag_dxf_multidim_grade_rule* rule)
{
    // Works from the stored hash, not from the offsets, which may have changed since the rule was
    // filed. A rule that was not hashed is left alone.
    auto found = index.hashed.find(rule);
    if (found == index.hashed.end())
        return;
    auto& bucket = index.buckets[found->second];
    bucket.erase(std::find(bucket.begin(), bucket.end(), rule));
    index.hashed.erase(found);
}

void hashRule(dxf_rule_index& index, tag_dxf_multidim_grade_rule* rule)
{
    std::size_t const h = ruleHash(rule);
    index.buckets[h].push_back(rule);
    index.hashed[rule] = h;
}

// The older rule with the same offsets, first in list order, or null.
tag_dxf_multidim_grade_rule* twinOf(dxf_rule_index& index, tag_dxf_multidim_grade_rule* rule)
{
    // Hashes what has waited since the last merge, apart from the rule in question. That rule ends
    // up neither hashed nor waiting, so it cannot be found as its own twin, and the caller must
    // then either hash it or unlink it.
    for (tag_dxf_multidim_grade_rule* waiting : index.unhashed)
        if (waiting != rule)
            hashRule(index, waiting);
    index.unhashed.clear();
    unhash(index, rule);
    tag_dxf_multidim_grade_rule* twin = nullptr;
    auto bucket = index.buckets.find(ruleHash(rule));
    if (bucket != index.buckets.end())
        for (tag_dxf_multidim_grade_rule* q : bucket->second)
            if (sameRule(q, rule) && (!twin || q->number < twin->number))
                twin = q;
    return twin;
}

// Takes the rule out of the list and the index; the caller frees it.
void unlinkRule(dxf_file* file, tag_dxf_multidim_grade_rule* rule)
{
    dxf_rule_index& index = *file->rule_index;
    unhash(index, rule);
    index.unhashed.erase(rule);
    auto& positions = index.by_position;
    // Searched from the back, where a rule merged right after its creation stands. base() points
    // one past the element found, hence the step back. The rule must be in the list.
    auto at = std::find(positions.rbegin(), positions.rend(), rule).base() - 1;
    if (at == positions.begin())
        file->rules = rule->next;
    else
        (*(at - 1))->next = rule->next;
    // The rules behind this one move down a position but keep their numbers. As dxf_get_rule looks
    // up by position, a rule should be merged while it is the last one.
    positions.erase(at);
}

struct Extent
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    void widen(Extent const& other, bool first)
    {
        // The first extent is taken over whole; widening the zero defaults would draw the origin
        // in. Points at x 5 and 8 must give 5 to 8, not 0 to 8.
        if (first) {
            *this = other;
            return;
        }
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }
};

Extent pointExtent(dxf_file const* file, tag_dxf_point const* point)
{
    Extent e{point->x, point->y, point->x, point->y};
    tag_dxf_multidim_grade_rule const* rule = dxf_get_rule(file, point->rule);
    if (!rule)
        return e;
    for (int d = 0; d < rule->num_dims; ++d) {
        dxf_grade_rule const& dim = rule->dims[d];
        // min_element and max_element return the end of an empty range, which must not be
        // dereferenced.
        if (dim.num_sizes == 0)
            continue;
        // Each set adds its own extremes, so the extent covers any combination of sizes. For x =
        // 10 with offsets -2, 0, 3 in one set and 0, 1 in another, it runs from 8 to 14.
        e.minX += *std::min_element(dim.dx, dim.dx + dim.num_sizes);
        e.maxX += *std::max_element(dim.dx, dim.dx + dim.num_sizes);
        e.minY += *std::min_element(dim.dy, dim.dy + dim.num_sizes);
        e.maxY += *std::max_element(dim.dy, dim.dy + dim.num_sizes);
    }
    return e;
}

Extent elementExtent(dxf_file const* file, tag_dxf_element const* element)
{
    Extent e;
    bool first = true;
    for (tag_dxf_point const* p = element->points; p; p = p->next, first = false)
        e.widen(pointExtent(file, p), first);
    return e;
}

tag_dxf_element* elementAt(void* handle, int piece, int element)
{
    dxf_file* file = asFile(handle);
    // A null handle, a bad piece index and a bad element index all come out as null, so callers
    // need a single test.
    return file ? dxf_get_element(dxf_get_piece(file, piece), element) : nullptr;
}

tag_dxf_point* pointAt(void* handle, int piece, int element, int point)
{
    return dxf_get_point(elementAt(handle, piece, element), point);
}

// Grades one marked point from its nearest unmarked neighbours forward and backward.
void gradeMarkedPoint(dxf_file* file, tag_dxf_point* const* ring, int count, int index)
{
    tag_dxf_point const* p = ring[index];
    auto walk = [&](int step, double* distance) -> tag_dxf_point const* {
        *distance = 0.0;
        // Treats the points as a ring, whatever the element's `closed` says. Adding `count` keeps
        // the index from going negative: from 0 a step of -1 leads to the last point. The walk
        // ends when it is back at its start.
        for (int i = (index + step + count) % count; i != index; i = (i + step + count) % count) {
            tag_dxf_point const* q = ring[i];
            *distance += std::hypot(q->x - p->x, q->y - p->y);
            if (!q->grading_mark)
                return q;
        }
        return nullptr;
    };
    double d1 = 0.0;
    double d2 = 0.0;
    tag_dxf_point const* next = walk(1, &d1);
    // With no unmarked point other than itself to draw on, the point keeps the rule it has.
    if (!next)
        return;
    tag_dxf_point const* before = walk(-1, &d2);
    if (!before)
        return;
    tag_dxf_multidim_grade_rule const* nextRule = dxf_get_rule(file, next->rule);
    tag_dxf_multidim_grade_rule const* beforeRule = dxf_get_rule(file, before->rule);
    // Both neighbours need a rule; otherwise the point is left as it was and no rule is created.
    if (!nextRule || !beforeRule)
        return;
    int number = 0;
    if (DXFCreateGradeRule(file, &number) != kDxfOk)
        return;
    tag_dxf_multidim_grade_rule* rule = dxf_get_rule(file, number);
    for (int d = 0; d < rule->num_dims; ++d) {
        dxf_grade_rule& dim = rule->dims[d];
        for (int k = 0; k < dim.num_sizes; ++k) {
            // An offset that a neighbour's rule does not have counts as 0.
            bool inBefore = d < beforeRule->num_dims && k < beforeRule->dims[d].num_sizes;
            bool inNext = d < nextRule->num_dims && k < nextRule->dims[d].num_sizes;
            double bx = inBefore ? beforeRule->dims[d].dx[k] : 0.0;
            double by = inBefore ? beforeRule->dims[d].dy[k] : 0.0;
            double nx = inNext ? nextRule->dims[d].dx[k] : 0.0;
            double ny = inNext ? nextRule->dims[d].dy[k] : 0.0;
            // A neighbour at distance zero passes on its offsets unchanged. These two cases also
            // keep the division below from having a zero divisor.
            if (d2 == 0.0) {
                dim.dx[k] = bx;
                dim.dy[k] = by;
            } else if (d1 == 0.0) {
                dim.dx[k] = nx;
                dim.dy[k] = ny;
            } else {
                // Each neighbour is weighted by the distance to the other one, so the nearer
                // counts for more. With d1 = 1 to the next and d2 = 3 to the one before, offsets
                // of 4 before and 8 next give (4*1 + 8*3) / 4 = 7.
                dim.dx[k] = (bx * d1 + nx * d2) / (d1 + d2);
                dim.dy[k] = (by * d1 + ny * d2) / (d1 + d2);
            }
        }
    }
    // The offsets were written straight into the arrays and not through DXFSetDelta, so the index
    // has to be told here.
    dxf_rule_changed(file, rule);
    int merged = number;
    // The merge may free `rule`, which must not be used after this call. The new rule is still the
    // last in the list, so removing it shifts no other position.
    DXFFixupGradeRule(file, number, &merged);
    ring[index]->rule = merged;
}

} // namespace

// Shared helpers.

tag_dxf_piece* dxf_get_piece(dxf_file const* file, int index)
{
    return file ? piecesOf(file).nth(index) : nullptr;
}

tag_dxf_element* dxf_get_element(tag_dxf_piece const* piece, int index)
{
    return piece ? elementsOf(piece).nth(index) : nullptr;
}

tag_dxf_point* dxf_get_point(tag_dxf_element const* element, int index)
{
    return element ? pointsOf(element).nth(index) : nullptr;
}

void dxf_points_changed(tag_dxf_element* element)
{
    // To be called after points have been linked, unlinked or freed directly; the kept tail, count
    // and cursor are wrong until then.
    pointsOf(element).recount();
}

void dxf_elements_changed(tag_dxf_piece* piece)
{
    elementsOf(piece).recount();
}

tag_dxf_delta_set* dxf_get_size_set(dxf_file const* file, int index)
{
    return file ? nth(file->size_sets, index) : nullptr;
}

tag_dxf_multidim_grade_rule* dxf_get_rule(dxf_file const* file, int number)
{
    // A negative number or one past the last rule gives null, which the callers in this file take
    // as a point without grading.
    if (!file || number < 0 || number >= static_cast<int>(file->rule_index->by_position.size()))
        return nullptr;
    return file->rule_index->by_position[static_cast<std::size_t>(number)];
}

void dxf_link_rule(dxf_file* file, tag_dxf_multidim_grade_rule* rule)
{
    auto& positions = file->rule_index->by_position;
    // Takes the rule over: it is freed together with the drawing. The number is not set here; it
    // must already equal the position the rule is about to get.
    rule->next = nullptr;
    if (positions.empty())
        file->rules = rule;
    else
        positions.back()->next = rule;
    positions.push_back(rule);
    file->rule_index->unhashed.insert(rule);
}

void dxf_rule_changed(dxf_file* file, tag_dxf_multidim_grade_rule* rule)
{
    // The rule leaves its old bucket at once but is hashed again only at the next merge, so a run
    // of changes costs one hash.
    unhash(*file->rule_index, rule);
    file->rule_index->unhashed.insert(rule);
}

int dxf_count_size_sets(dxf_file const* file)
{
    return countOf(file->size_sets);
}

tag_dxf_multidim_grade_rule* dxf_append_rule(dxf_file* file, int number)
{
    auto* rule = new (std::nothrow) tag_dxf_multidim_grade_rule{nullptr, number, 0, nullptr};
    if (!rule)
        return nullptr;
    int dims = dxf_count_size_sets(file);
    // At least one entry is allocated even without size sets. The entries are not filled yet;
    // `num_dims` grows with the loop and tells how many are.
    rule->dims = new (std::nothrow) dxf_grade_rule[dims > 0 ? dims : 1];
    if (!rule->dims) {
        delete rule;
        return nullptr;
    }
    tag_dxf_delta_set const* set = file->size_sets;
    for (int d = 0; d < dims; ++d, set = set->next) {
        int n = set->num_sizes;
        dxf_grade_rule& dim = rule->dims[d];
        dim.num_sizes = n;
        // The parentheses set the offsets to zero, so a new rule moves no point until DXFSetDelta
        // is called.
        dim.dx = new (std::nothrow) double[n > 0 ? n : 1]();
        dim.dy = new (std::nothrow) double[n > 0 ? n : 1]();
        // Counted before the test below, so that dxf_free_rule also frees the half of this pair
        // that was allocated when the other one failed.
        rule->num_dims = d + 1;
        if (!dim.dx || !dim.dy) {
            dxf_free_rule(rule);
            return nullptr;
        }
    }
    // Linked last, so a failed allocation leaves the drawing as it was.
    dxf_link_rule(file, rule);
    return rule;
}

void dxf_free_rule(tag_dxf_multidim_grade_rule* rule)
{
    if (!rule)
        return;
    // The rule must already be out of the list and the index, since neither is touched here.
    for (int d = 0; d < rule->num_dims; ++d) {
        delete[] rule->dims[d].dx;
        delete[] rule->dims[d].dy;
    }
    delete[] rule->dims;
    delete rule;
}

void dxf_free_point(tag_dxf_point* point)
{
    delete point;
}

tag_dxf_element* dxf_new_element(int type, int closed)
{
    auto* element = new tag_dxf_element{};
    element->type = type;
    element->closed = closed;
    return element;
}

void dxf_free_element(tag_dxf_element* element)
{
    if (!element)
        return;
    // Frees the points along with the element but does not unlink it from its piece; that is left
    // to the caller.
    while (element->points) {
        tag_dxf_point* next = element->points->next;
        dxf_free_point(element->points);
        element->points = next;
    }
    delete element;
}

char* dxf_copy_text(char const* text)
{
    if (!text)
        return nullptr;
    std::size_t n = std::strlen(text);
    // The caller owns the copy and must release it with delete[].
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void dxf_get_active_point_coords(dxf_file const* file, tag_dxf_point const* point, double* x, double* y)
{
    double px = point->x;
    double py = point->y;
    tag_dxf_multidim_grade_rule const* rule = dxf_get_rule(file, point->rule);
    if (rule) {
        tag_dxf_delta_set const* set = file->size_sets;
        // The sets and the rule's dimensions are walked side by side, and each set adds the offset
        // of its own active size. A base x of 100 with active offsets 2 and -0.5 gives 101.5. An
        // active size outside the rule's range adds nothing.
        for (int d = 0; set; set = set->next, ++d) {
            if (d >= rule->num_dims)
                break;
            dxf_grade_rule const& dim = rule->dims[d];
            if (set->active_size >= 0 && set->active_size < dim.num_sizes) {
                px += dim.dx[set->active_size];
                py += dim.dy[set->active_size];
            }
        }
    }
    *x = px;
    *y = py;
}

void dxf_compute_piece_extent(dxf_file const* file, tag_dxf_piece* piece)
{
    // The stored extent is not kept up to date when points or rules change, so this must run
    // before the fields are read. A piece without elements gets zeros throughout.
    Extent e;
    bool first = true;
    for (tag_dxf_element const* el = piece->elements; el; el = el->next, first = false)
        e.widen(elementExtent(file, el), first);
    piece->min_x = e.minX;
    piece->min_y = e.minY;
    piece->max_x = e.maxX;
    piece->max_y = e.maxY;
    piece->half_width = (e.maxX - e.minX) * 0.5;
    piece->half_height = (e.maxY - e.minY) * 0.5;
}

double dxf_mm_to_units(dxf_file const* file, double value)
{
    // A nonzero flag means that the drawing's unit is the inch; otherwise it is the millimetre and
    // values pass unchanged. dxf_units_to_mm is the inverse.
    return file->unit_flag ? value / kDxfMmPerInch : value;
}

double dxf_units_to_mm(dxf_file const* file, double value)
{
    return file->unit_flag ? value * kDxfMmPerInch : value;
}

// The drawing.

int DXFCreateNewFile(void** handle)
{
    if (!handle)
        return kDxfBadIndex;
    auto* file = new dxf_file{};
    file->rule_index = new dxf_rule_index;
    *handle = file;
    return kDxfOk;
}

int DXFReleaseFile(void** handle)
{
    // A null handle is accepted, and the handle is set to null at the end, so releasing twice does
    // no harm.
    if (!handle || !*handle)
        return kDxfOk;
    dxf_file* file = asFile(*handle);
    while (file->pieces) {
        tag_dxf_piece* next = file->pieces->next;
        freePiece(file->pieces);
        file->pieces = next;
    }
    while (file->size_sets) {
        tag_dxf_delta_set* next = file->size_sets->next;
        freeSizeSet(file->size_sets);
        file->size_sets = next;
    }
    // The rules are freed through their list; the index holds plain pointers to them and owns
    // none.
    while (file->rules) {
        tag_dxf_multidim_grade_rule* next = file->rules->next;
        dxf_free_rule(file->rules);
        file->rules = next;
    }
    delete file->rule_index;
    delete file;
    *handle = nullptr;
    return kDxfOk;
}

int DXFSetFileMetric(void* handle, int flag)
{
    dxf_file* file = asFile(handle);
    if (!file)
        return kDxfBadIndex;
    // Coordinates already stored are not converted; the flag changes how dxf_mm_to_units and
    // dxf_units_to_mm treat values from here on.
    file->unit_flag = flag;
    return kDxfOk;
}

// Pieces.

int DXFAddPiece(void* handle, char const* name, int* piece)
{
    dxf_file* file = asFile(handle);
    if (!file)
        return kDxfBadIndex;
    // The stored name can differ from the one given; DXFGetPieceAttributes tells which name the
    // piece received.
    std::string const candidate = uniqueName(*file->rule_index, name ? name : "");
    auto* p = new tag_dxf_piece{};
    p->name = dxf_copy_text(candidate.c_str());
    p->description = dxf_copy_text("");
    p->category = dxf_copy_text("");
    p->fabric = dxf_copy_text("");
    p->quantity1 = 1;
    p->annotation = kDxfDefaultAnnotation;
    // The count before appending is the index of the new piece. From this piece on, size sets and
    // sizes can no longer be added.
    put(piece, file->num_pieces);
    piecesOf(file).append(p);
    return kDxfOk;
}

int DXFSetPieceAttributes(void* handle, int piece, int quantity1, int quantity2, char const* fabric)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    p->quantity1 = quantity1;
    p->quantity2 = quantity2;
    replaceText(&p->fabric, fabric);
    return kDxfOk;
}

int DXFSetPieceAttributesEx(void* handle, int piece, char const* description, char const* category,
                            int quantity1, int quantity2, int flipX, int flipY, int flipXY,
                            char const* fabric)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    replaceText(&p->description, description);
    replaceText(&p->category, category);
    replaceText(&p->fabric, fabric);
    p->quantity1 = quantity1;
    p->quantity2 = quantity2;
    p->flip_x = flipX;
    p->flip_y = flipY;
    p->flip_xy = flipXY;
    return kDxfOk;
}

int DXFGetPieceAttributesEx(void* handle, int piece, char** description, char** category,
                            int* quantity1, int* quantity2, int* flipX, int* flipY, int* flipXY,
                            char** fabric)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    // The texts are lent, not copied: they stay valid until the attribute is set again or the
    // drawing is released, and must not be freed. An output the caller does not want may be null.
    put(description, textOrEmpty(p->description));
    put(category, textOrEmpty(p->category));
    put(quantity1, p->quantity1);
    put(quantity2, p->quantity2);
    put(flipX, p->flip_x);
    put(flipY, p->flip_y);
    put(flipXY, p->flip_xy);
    put(fabric, textOrEmpty(p->fabric));
    return kDxfOk;
}

int DXFGetPieceAttributes(void* handle, int piece, char** name, int* quantity1, int* quantity2,
                          char** fabric)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    put(name, p->name);
    put(quantity1, p->quantity1);
    put(quantity2, p->quantity2);
    put(fabric, textOrEmpty(p->fabric));
    return kDxfOk;
}

int DXFSetAnnotationAttributes(void* handle, int piece, int flags)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    p->annotation = flags;
    return kDxfOk;
}

int DXFSetExtraPieceAttributes(void* handle, int piece, char const* text1, char const* text2)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    // Unlike the other attributes, a null text is kept as null here, so a missing text remains
    // distinct from an empty one.
    replaceText(&p->extra_text1, text1, false);
    replaceText(&p->extra_text2, text2, false);
    return kDxfOk;
}

int DXFGetNumPieces(void* handle, int* count)
{
    dxf_file* file = asFile(handle);
    if (!file)
        return kDxfBadIndex;
    put(count, file->num_pieces);
    return kDxfOk;
}

int DXFGetPieceMinMaxInfo(void* handle, int piece, double* minX, double* maxX, double* minY,
                          double* maxY)
{
    dxf_file* file = asFile(handle);
    tag_dxf_piece* p = dxf_get_piece(file, piece);
    if (!p)
        return kDxfBadIndex;
    // Computed afresh at each call. The extent covers all sizes, not just the active ones, and the
    // outputs come in the order min x, max x, min y, max y.
    dxf_compute_piece_extent(file, p);
    put(minX, p->min_x);
    put(maxX, p->max_x);
    put(minY, p->min_y);
    put(maxY, p->max_y);
    return kDxfOk;
}

// Size sets.

int DXFAddSizeSet(void* handle, int* set)
{
    dxf_file* file = asFile(handle);
    if (!file)
        return kDxfBadIndex;
    if (sizeSetsFixed(file))
        return kDxfSizesFixed;
    put(set, countOf(file->size_sets));
    append(&file->size_sets, new tag_dxf_delta_set{nullptr, 0, nullptr, 0, 0});
    return kDxfOk;
}

int DXFGetSizeSetsNum(void* handle, int* count)
{
    dxf_file* file = asFile(handle);
    if (!file)
        return kDxfBadIndex;
    put(count, countOf(file->size_sets));
    return kDxfOk;
}

int DXFGetSizesNum(void* handle, int set, int* count)
{
    tag_dxf_delta_set* s = dxf_get_size_set(asFile(handle), set);
    if (!s)
        return kDxfBadIndex;
    put(count, s->num_sizes);
    return kDxfOk;
}

int DXFGetBaseSize(void* handle, int set, int* size)
{
    tag_dxf_delta_set* s = dxf_get_size_set(asFile(handle), set);
    if (!s)
        return kDxfBadIndex;
    // A set without sizes also answers 0, so the result is an index into the names only when
    // DXFGetSizesNum is above 0.
    put(size, s->base_size);
    return kDxfOk;
}

int DXFGetSizeName(void* handle, int set, int size, char** name)
{
    tag_dxf_delta_set* s = dxf_get_size_set(asFile(handle), set);
    if (!s || size < 0 || size >= s->num_sizes)
        return kDxfBadIndex;
    put(name, s->names[size]);
    return kDxfOk;
}

int DXFAddSize(void* handle, int set, char const* name)
{
    dxf_file* file = asFile(handle);
    tag_dxf_delta_set* s = dxf_get_size_set(file, set);
    if (!s)
        return kDxfBadIndex;
    if (sizeSetsFixed(file))
        return kDxfSizesFixed;
    std::string trimmed = name ? name : "";
    // Removes trailing spaces; leading ones stay. For a name that is empty or all spaces, the
    // search returns npos, npos + 1 wraps to 0 and the whole text is erased.
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    char** grown = new (std::nothrow) char*[s->num_sizes + 1];
    if (!grown) {
        for (int i = 0; i < s->num_sizes; ++i)
            delete[] s->names[i];
        delete[] s->names;
        s->names = nullptr;
        s->num_sizes = 0;
        return kDxfOutOfMemory;
    }
    // Just the pointers move to the larger array. The texts stay where they are, so the old array
    // is deleted without them.
    std::copy(s->names, s->names + s->num_sizes, grown);
    grown[s->num_sizes] = dxf_copy_text(trimmed.c_str());
    delete[] s->names;
    s->names = grown;
    ++s->num_sizes;
    return kDxfOk;
}

int DXFSetBaseSize(void* handle, int set, int size)
{
    tag_dxf_delta_set* s = dxf_get_size_set(asFile(handle), set);
    if (!s || size < 0 || size >= s->num_sizes)
        return kDxfBadIndex;
    // The active size does not follow; DXFResetActiveSize copies the base size over to it.
    s->base_size = size;
    return kDxfOk;
}

int DXFSetActiveSize(void* handle, int set, int size)
{
    tag_dxf_delta_set* s = dxf_get_size_set(asFile(handle), set);
    if (!s || size < 0 || size >= s->num_sizes)
        return kDxfBadIndex;
    // Affects what DXFGetPointAttributes returns for graded points; the stored coordinates do not
    // change.
    s->active_size = size;
    return kDxfOk;
}

int DXFResetActiveSize(void* handle, int set)
{
    tag_dxf_delta_set* s = dxf_get_size_set(asFile(handle), set);
    if (!s)
        return kDxfBadIndex;
    s->active_size = s->base_size;
    return kDxfOk;
}

// Grade rules.

int DXFCreateGradeRule(void* handle, int* rule)
{
    dxf_file* file = asFile(handle);
    if (!file)
        return kDxfBadIndex;
    // The new rule's number is its position at the end of the list, as dxf_get_rule expects.
    int number = static_cast<int>(file->rule_index->by_position.size());
    if (!dxf_append_rule(file, number))
        return kDxfOutOfMemory;
    put(rule, number);
    return kDxfOk;
}

int DXFSetDelta(void* handle, int rule, int set, int size, double dx, double dy)
{
    tag_dxf_multidim_grade_rule* r = dxf_get_rule(asFile(handle), rule);
    if (!r || set < 0 || set >= r->num_dims)
        return kDxfBadIndex;
    dxf_grade_rule& dim = r->dims[set];
    if (size < 0 || size >= dim.num_sizes)
        return kDxfBadIndex;
    // All points that name this rule are affected, so the offsets should be set before the rule is
    // merged and shared.
    dim.dx[size] = dx;
    dim.dy[size] = dy;
    dxf_rule_changed(asFile(handle), r);
    return kDxfOk;
}

int DXFFixupGradeRule(void* handle, int rule, int* finalRule)
{
    dxf_file* file = asFile(handle);
    tag_dxf_multidim_grade_rule* r = dxf_get_rule(file, rule);
    if (!r)
        return kDxfBadIndex;
    // If rule 2 of 0, 1, 2 has the offsets of rule 0, it is freed and the caller gets 0; the next
    // rule created is number 2 again. Points that already name the merged rule are not updated, so
    // they should be given `finalRule`.
    tag_dxf_multidim_grade_rule* twin = twinOf(*file->rule_index, r);
    if (!twin) {
        // twinOf took the rule out of the index, so it has to be filed here for later merges to
        // find it.
        hashRule(*file->rule_index, r);
        put(finalRule, r->number);
        return kDxfOk;
    }
    // Unlinked before it is freed, as the list and the index would otherwise keep a pointer to a
    // deleted rule.
    unlinkRule(file, r);
    dxf_free_rule(r);
    put(finalRule, twin->number);
    return kDxfOk;
}

// Elements and points.

int DXFCreateElement(void* handle, int piece, int type, int closed, int* element)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    put(element, p->num_elements);
    elementsOf(p).append(dxf_new_element(type, closed));
    return kDxfOk;
}

int DXFAddPoint(void* handle, int piece, int element, int layer, int curve, double x, double y,
                int notchKind, double notchDepth, double notchAngle, double notch39, int rule,
                int* point)
{
    tag_dxf_element* e = elementAt(handle, piece, element);
    if (!e)
        return kDxfBadIndex;
    put(point, e->num_points);
    // The rule number is stored unchecked; one that matches no rule leaves the point without
    // offsets. The last 0 means that the point is not marked for grading.
    pointsOf(e).append(new tag_dxf_point{nullptr, x, y, notchKind, notchDepth, notchAngle,
                                         notch39, layer, curve, rule, 0});
    return kDxfOk;
}

int DXFMarkPointForGrading(void* handle, int piece, int element, int point)
{
    tag_dxf_point* p = pointAt(handle, piece, element, point);
    if (!p)
        return kDxfBadIndex;
    // Just sets the mark; the offsets are worked out by DXFFixupGrading, once the neighbours have
    // their rules.
    p->grading_mark = 1;
    return kDxfOk;
}

int DXFFixupGrading(void* handle, int piece, int element)
{
    dxf_file* file = asFile(handle);
    tag_dxf_element* e = elementAt(handle, piece, element);
    if (!e)
        return kDxfBadIndex;
    std::vector<tag_dxf_point*> ring;
    for (tag_dxf_point* p = e->points; p; p = p->next)
        ring.push_back(p);
    int const count = static_cast<int>(ring.size());
    for (int i = 0; i < count; ++i)
        if (ring[i]->grading_mark)
            gradeMarkedPoint(file, ring.data(), count, i);
    // The marks are cleared after all points are done, so a point graded in this run does not
    // serve as a neighbour for the next one.
    for (tag_dxf_point* p : ring)
        p->grading_mark = 0;
    return kDxfOk;
}

int DXFGetNumElements(void* handle, int piece, int* count)
{
    tag_dxf_piece* p = dxf_get_piece(asFile(handle), piece);
    if (!p)
        return kDxfBadIndex;
    put(count, p->num_elements);
    return kDxfOk;
}

int DXFGetElementAttributes(void* handle, int piece, int element, int* type, int* closed)
{
    tag_dxf_element* e = elementAt(handle, piece, element);
    if (!e)
        return kDxfBadIndex;
    put(type, e->type);
    put(closed, e->closed);
    return kDxfOk;
}

int DXFGetNumPoints(void* handle, int piece, int element, int* count)
{
    tag_dxf_element* e = elementAt(handle, piece, element);
    if (!e)
        return kDxfBadIndex;
    put(count, e->num_points);
    return kDxfOk;
}

int DXFGetPointAttributes(void* handle, int piece, int element, int point, int* layer, int* curve,
                          double* x, double* y, int* notchKind, double* notchDepth,
                          double* notchAngle, double* notch39)
{
    tag_dxf_point* p = pointAt(handle, piece, element, point);
    if (!p)
        return kDxfBadIndex;
    double ax = 0.0;
    double ay = 0.0;
    // The coordinates include the offsets of the active sizes, while the other values come back as
    // stored.
    dxf_get_active_point_coords(asFile(handle), p, &ax, &ay);
    put(layer, p->layer);
    put(curve, p->curve);
    put(x, ax);
    put(y, ay);
    put(notchKind, p->notch_kind);
    put(notchDepth, p->notch_depth);
    put(notchAngle, p->notch_angle);
    put(notch39, p->notch_39);
    return kDxfOk;
}

int DXFGetDelta(void* handle, int piece, int element, int point, int set, int size, double* dx,
                double* dy)
{
    dxf_file* file = asFile(handle);
    tag_dxf_point* p = pointAt(handle, piece, element, point);
    if (!p)
        return kDxfBadIndex;
    double ox = 0.0;
    double oy = 0.0;
    tag_dxf_multidim_grade_rule const* rule = dxf_get_rule(file, p->rule);
    // A point without a rule reports zero offsets for any set and size, and the two indices are
    // then not checked. With a rule they must lie within its range.
    if (rule) {
        if (set < 0 || set >= rule->num_dims || size < 0 || size >= rule->dims[set].num_sizes)
            return kDxfBadIndex;
        ox = rule->dims[set].dx[size];
        oy = rule->dims[set].dy[size];
    }
    put(dx, ox);
    put(dy, oy);
    return kDxfOk;
}

int DXFGetNotchEndpoint(double x, double y, double length, double angle, double* endX, double* endY)
{
    // The angle is in degrees, counted from the x axis towards the y axis. From (10, 20), a length
    // of 5 at 90 degrees ends at (10, 25), apart from rounding.
    double const a = angle * kDxfPi / 180.0;
    put(endX, x + length * std::cos(a));
    put(endY, y + length * std::sin(a));
    return 0;
}

} // namespace QorSystem
