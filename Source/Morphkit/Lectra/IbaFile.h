#pragma once

#include "Base40.h"

#include <QString>

#include <cstdint>
#include <vector>

// Reader of Lectra IBA piece files: the raw record of one file, its point-record chain, the
// further grading dimensions, the size-name table and the coordinate section. Plain
// procedural code; failures are reported through iba_last_error.
namespace QorSystem {

struct tag_iba_point_record
{
    tag_iba_point_record* next;
    std::uint8_t kind;
    std::uint8_t mode;
    std::uint32_t count;
    std::int16_t* dx;
    std::int16_t* dy;
    std::uint8_t attribute;
    std::uint8_t line_type;
    std::uint32_t trailer_word;
};

struct tag_iba_coord_record
{
    tag_iba_coord_record* next;
    std::int32_t count;
    std::int16_t* x;
    std::int16_t* y;
};

struct tag_iba_grade_record
{
    tag_iba_grade_record* next;
    std::uint8_t kind;
    std::uint8_t mode;
    std::uint32_t count;
    std::int16_t* dx;
    std::int16_t* dy;
};

typedef char iba_text_size[5];
typedef char iba_size_name[7];

struct iba_extra_grading
{
    std::uint32_t count;
    iba_size_name* names;
    std::uint32_t base_index;
    std::uint32_t break_index;
    tag_iba_grade_record* grade_records;
};

struct iba_alphanumeric_table
{
    std::uint32_t count;
    iba_size_name* names;
};

struct iba_file
{
    std::uint32_t size;
    unsigned char* data;
    char name[10];
    char text[32];
    std::int32_t first_size;
    std::int32_t base_size;
    std::int32_t break_size;
    std::int32_t last_size;
    std::int32_t step_below_base;
    std::int32_t step_above_base;
    std::int32_t step_above_break;
    tag_iba_point_record* point_records;
    iba_extra_grading* grading1;
    iba_extra_grading* grading2;
    iba_alphanumeric_table* size_names;
    tag_iba_coord_record* coord_records;
};

// Reader codes.
enum IbaError
{
    IbaErrorAllocation = 1001,
    IbaErrorPointRecord = 1002,
    IbaErrorDimensionCount = 1003,
    IbaErrorCoordinates = 1004,
    IbaErrorDimension = 1005,
    IbaErrorSizeNames = 1006,
};

extern int iba_last_error;
extern void (*iba_debug_output_func)(char*, ...);

// The largest piece file read (a piece's records stay far below it).
const qint64 kIbaMaxFileSize = 8 * 1024 * 1024;

// Why the last file could not be opened or read (empty after a load that read the file).
QString iba_open_failure();

// Loads and parses a whole file; null when it cannot be read or parsed (see iba_last_error,
// unchanged when the file cannot be opened or read, and iba_open_failure). Only a regular
// file of at most kIbaMaxFileSize bytes is read. The caller frees it with iba_file_free.
iba_file* iba_file_load(QString path);
// Parses bytes already in memory (the record takes a copy).
iba_file* iba_file_parse(unsigned char const* bytes, std::uint32_t size);
void iba_file_free(iba_file* file);
int iba_get_last_error();
void iba_set_debug_output_func(void (*func)(char*, ...));
void iba_debug_print(char const* format, ...);

// A byte or a big-endian word at `offset`; a byte past the end reads as 0. Inline: the
// reader reads every record through them.
inline unsigned iba_get_byte(iba_file const* file, std::uint32_t offset)
{
    return offset < file->size ? file->data[offset] : 0u;
}

inline unsigned iba_get_unsigned_word(iba_file const* file, std::uint32_t offset)
{
    return iba_get_byte(file, offset) * 256u + iba_get_byte(file, offset + 1);
}

inline int iba_get_signed_word(iba_file const* file, std::uint32_t offset)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(iba_get_unsigned_word(file, offset)));
}
unsigned iba_get_last_length_offset(iba_file const* file);
std::int64_t iba_get_prev_length_offset(iba_file const* file, std::uint32_t offset);

// The size values of a size block: from `first` by `step_below` up to `base`, by
// `step_above` up to `brk`, by `step_break` up to `last`; equal neighbours count once.
std::vector<std::int32_t> iba_enumerate_sizes(std::int32_t first, std::int32_t step_below, std::int32_t base,
                                              std::int32_t step_above, std::int32_t brk, std::int32_t step_break,
                                              std::int32_t last);

} // namespace QorSystem
