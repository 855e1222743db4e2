#pragma once

// Size-list translation: for a group of pieces with different size lists, one translated list
// per piece of a common length and base position, each size naming the source size whose data
// it takes. The handle is an opaque bsltrans_translation; pieces and sizes are 0-based
// positions in insertion order. Results: 0 success, 2 bad handle or position, 3 nothing in
// common.
namespace QorSystem {

struct tag_bsltrans_size
{
    tag_bsltrans_size* next;
    char* name; // owned; null for a numbered size
    int named;
    int number;
    int mapped_index; // -1 in source sizes
    int count;        // working counter of the common form
};

struct tag_bsltrans_piece
{
    tag_bsltrans_piece* next;
    tag_bsltrans_size* source_sizes;
    tag_bsltrans_size* translated_sizes;
    int base_index;
    int translated_base_index;
};

struct bsltrans_translation
{
    tag_bsltrans_piece* pieces;
};

enum BslTransResult
{
    BslTransOk = 0,
    BslTransBadArgument = 2,
    BslTransNothingInCommon = 3,
};

int BSLTransOpenTrans(void** handle);
int BSLTransAddPiece(void* handle, int* piece);
int BSLTransAddSize(void* handle, int piece, char* name, int number, int by_name);
int BSLTransSetBaseIndex(void* handle, int piece, int base);
// Keeps the sizes every piece has. Builds on lists left by an earlier form.
int BSLTransCreateCommon(void* handle);
// Numbers sizes relative to each base and repeats the outermost ones. A piece without sizes
// is refused with 2.
int BSLTransCreateStandard(void* handle);
int BSLTransGetNumSizes(void* handle, int piece, int* count, int* base);
int BSLTransGetSizeInfo(void* handle, int piece, int size, char** name, int* number, int* named, int* mapped);
int BSLTransCloseTrans(void** handle);

} // namespace QorSystem
