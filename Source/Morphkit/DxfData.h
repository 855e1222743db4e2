#pragma once

// The AAMA DXF drawing model of the older IBA converter: pieces with their elements and points,
// the size sets (grading dimensions) and the grade rules the points share. C-style: the drawing
// travels as an opaque handle, everything is addressed by 0-based index (positions in singly
// linked lists kept in insertion order), and every operation answers a small status code.
// Lengths are millimetres, angles degrees. Not thread-safe.
namespace QorSystem {

// Status codes of the DXF family.
enum : int {
    kDxfOk = 0,
    kDxfOutOfMemory = 1,
    kDxfBadIndex = 2,        // null handle, or an index that does not exist
    kDxfFileError = 3,       // a file cannot be opened, read or named
    kDxfSizesFixed = 4,      // size sets changed after pieces or rules exist
    kDxfNotADrawing = 5,     // a DXF file was read but yielded no drawing
    kDxfBothSides = 6,       // unfolding: points on both sides of the mirror line
    kDxfSeveralContacts = 7, // unfolding: the element touches the line in more than one run
    kDxfGradingLeaves = 8    // unfolding: grading moves a point on the line off it
};

// Annotation flags: which items the writer puts on a piece's annotation text.
enum : int {
    kDxfAnnotateDescription = 0x20,
    kDxfAnnotateCategory = 0x40,
    kDxfAnnotateFlat = 0x80,
    kDxfAnnotateFlipX = 0x100,
    kDxfAnnotateFlipY = 0x200,
    kDxfAnnotateFlipXY = 0x400,
    kDxfAnnotateFabric = 0x800,
    kDxfAnnotateExtra1 = 0x1000,
    kDxfAnnotateExtra2 = 0x2000,
    kDxfDefaultAnnotation = 0x3FE0
};

// Element types: the AAMA layer an element is drawn on.
enum : int {
    kDxfBoundaryType = 1,
    kDxfTurnPointLayer = 2,
    kDxfCurvePointLayer = 3,
    kDxfNotchLayer = 4,
    kDxfMirrorLineType = 6
};

constexpr double kDxfMmPerInch = 25.4;
constexpr double kDxfPi = 3.1415926;

// One size set's offsets of one rule: a (dx, dy) pair per size, millimetres from the base size.
struct dxf_grade_rule
{
    int num_sizes;
    double* dx;
    double* dy;
};

struct tag_dxf_multidim_grade_rule
{
    tag_dxf_multidim_grade_rule* next;
    int number;        // position in the rule list when created; points refer to it
    int num_dims;      // number of size sets when created
    dxf_grade_rule* dims;
};

struct tag_dxf_delta_set
{
    tag_dxf_delta_set* next;
    int num_sizes;
    char** names;
    int base_size;
    int active_size;   // the size reported and drawn
};

struct tag_dxf_point
{
    tag_dxf_point* next;
    double x;           // base-size position
    double y;
    int notch_kind;     // 0: no notch
    double notch_depth; // group 30
    double notch_angle; // group 50, degrees
    double notch_39;    // group 39
    int layer;          // layer of the point's own entity (internal lines, single points)
    int curve;          // 0: turn point (layer 2), else curve point (layer 3)
    int rule;           // rule number
    int grading_mark;
};

struct tag_dxf_element
{
    tag_dxf_element* next;
    tag_dxf_point* points;
    int closed;
    int type;           // 1 boundary, 6 mirror line, above 4 internal line
    // Kept by the model: the last point, the count, and the point looked up last.
    tag_dxf_point* last_point;
    int num_points;
    tag_dxf_point* cursor;
    int cursor_index;
};

struct tag_dxf_piece
{
    tag_dxf_piece* next;
    char* name;
    char* description;
    char* category;
    char* fabric;
    int quantity1;
    int quantity2;
    int flip_x;
    int flip_y;
    int flip_xy;
    char* extra_text1;  // null when not set
    char* extra_text2;
    tag_dxf_element* elements;
    double min_x;
    double min_y;
    double max_x;
    double max_y;
    double half_width;
    double half_height;
    double offset_x;    // placement, set by the writer
    double offset_y;
    int annotation;
    // Kept by the model: the last element, the count, and the element looked up last.
    tag_dxf_element* last_element;
    int num_elements;
    tag_dxf_element* cursor;
    int cursor_index;
};

// Look-ups of a drawing's rules by position and by content, kept by the model.
struct dxf_rule_index;

struct dxf_file
{
    tag_dxf_piece* pieces;
    tag_dxf_delta_set* size_sets;
    tag_dxf_multidim_grade_rule* rules; // add and remove only through the functions below
    int unit_flag;      // 0 millimetres ("METRIC"), else inches ("ENGLISH")
    dxf_rule_index* rule_index;
    // Kept by the model: the last piece, the count, and the piece looked up last.
    tag_dxf_piece* last_piece;
    int num_pieces;
    tag_dxf_piece* cursor;
    int cursor_index;
};

// The exported operations.
int DXFCreateNewFile(void** handle);
int DXFLoadFromFile(void** handle, char const* path); // the drawing loader's
// What the last DXFLoadFromFile met, in words: why it failed, or what of the file was cut
// short and left out when it loaded the rest; empty when the file was whole.
char const* DXFGetLoadMessage();
int DXFReleaseFile(void** handle);
int DXFSetFileMetric(void* handle, int flag);

int DXFAddPiece(void* handle, char const* name, int* piece);
int DXFSetPieceAttributes(void* handle, int piece, int quantity1, int quantity2, char const* fabric);
int DXFSetPieceAttributesEx(void* handle, int piece, char const* description, char const* category,
                            int quantity1, int quantity2, int flipX, int flipY, int flipXY,
                            char const* fabric);
int DXFGetPieceAttributesEx(void* handle, int piece, char** description, char** category,
                            int* quantity1, int* quantity2, int* flipX, int* flipY, int* flipXY,
                            char** fabric);
int DXFGetPieceAttributes(void* handle, int piece, char** name, int* quantity1, int* quantity2,
                          char** fabric);
int DXFSetAnnotationAttributes(void* handle, int piece, int flags);
int DXFSetExtraPieceAttributes(void* handle, int piece, char const* text1, char const* text2);
int DXFProcessMirrorLine(void* handle, int piece);
int DXFGetNumPieces(void* handle, int* count);
int DXFGetPieceMinMaxInfo(void* handle, int piece, double* minX, double* maxX, double* minY,
                          double* maxY);

int DXFAddSizeSet(void* handle, int* set);
int DXFGetSizeSetsNum(void* handle, int* count);
int DXFGetSizesNum(void* handle, int set, int* count);
int DXFGetBaseSize(void* handle, int set, int* size);
int DXFGetSizeName(void* handle, int set, int size, char** name);
int DXFAddSize(void* handle, int set, char const* name);
int DXFSetBaseSize(void* handle, int set, int size);
int DXFSetActiveSize(void* handle, int set, int size);
int DXFResetActiveSize(void* handle, int set);

int DXFCreateGradeRule(void* handle, int* rule);
int DXFSetDelta(void* handle, int rule, int set, int size, double dx, double dy);
int DXFFixupGradeRule(void* handle, int rule, int* finalRule);

int DXFCreateElement(void* handle, int piece, int type, int closed, int* element);
int DXFAddPoint(void* handle, int piece, int element, int layer, int curve, double x, double y,
                int notchKind, double notchDepth, double notchAngle, double notch39, int rule,
                int* point);
int DXFMarkPointForGrading(void* handle, int piece, int element, int point);
int DXFFixupGrading(void* handle, int piece, int element);
int DXFGetNumElements(void* handle, int piece, int* count);
int DXFGetElementAttributes(void* handle, int piece, int element, int* type, int* closed);
int DXFGetNumPoints(void* handle, int piece, int element, int* count);
int DXFGetPointAttributes(void* handle, int piece, int element, int point, int* layer, int* curve,
                          double* x, double* y, int* notchKind, double* notchDepth,
                          double* notchAngle, double* notch39);
int DXFGetDelta(void* handle, int piece, int element, int point, int set, int size, double* dx,
                double* dy);

int DXFSaveFile(void* handle, char const* name, int withRules);

// End of a notch line of the given length and angle (degrees) from (x, y); always 0.
int DXFGetNotchEndpoint(double x, double y, double length, double angle, double* endX, double* endY);

// Shared by the model's own units (writer, unfolding, loader).
tag_dxf_piece* dxf_get_piece(dxf_file const* file, int index);
tag_dxf_element* dxf_get_element(tag_dxf_piece const* piece, int index);
tag_dxf_point* dxf_get_point(tag_dxf_element const* element, int index);
tag_dxf_delta_set* dxf_get_size_set(dxf_file const* file, int index);
tag_dxf_multidim_grade_rule* dxf_get_rule(dxf_file const* file, int number);
int dxf_count_size_sets(dxf_file const* file);
// Appends a zero rule dimensioned by the current size sets, numbered `number`; null when out of memory.
tag_dxf_multidim_grade_rule* dxf_append_rule(dxf_file* file, int number);
// Appends a rule built elsewhere, its number set, to the drawing's rule list.
void dxf_link_rule(dxf_file* file, tag_dxf_multidim_grade_rule* rule);
// To be called when a rule's offsets change after it was linked.
void dxf_rule_changed(dxf_file* file, tag_dxf_multidim_grade_rule* rule);
void dxf_free_rule(tag_dxf_multidim_grade_rule* rule);
void dxf_free_point(tag_dxf_point* point);
// To be called after an element's point list or a piece's element list was relinked by hand.
void dxf_points_changed(tag_dxf_element* element);
void dxf_elements_changed(tag_dxf_piece* piece);
tag_dxf_element* dxf_new_element(int type, int closed);
void dxf_free_element(tag_dxf_element* element);
char* dxf_copy_text(char const* text);
// The point's position in the active sizes.
void dxf_get_active_point_coords(dxf_file const* file, tag_dxf_point const* point, double* x, double* y);
// Recomputes the piece's graded extent and half sizes.
void dxf_compute_piece_extent(dxf_file const* file, tag_dxf_piece* piece);
// Millimetres to the drawing's units, and back.
double dxf_mm_to_units(dxf_file const* file, double value);
double dxf_units_to_mm(dxf_file const* file, double value);

} // namespace QorSystem
