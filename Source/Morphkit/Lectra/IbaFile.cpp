/*
 * Turns the bytes of one IBA piece file into an iba_file. Parsing copies the bytes, decodes the
 * fixed header, walks the chain of point records up to the offset stored in the header, then scans
 * the records behind it for further gradings, size names and coordinates. Partly built pieces hang
 * on the iba_file, so one call to iba_file_free releases whatever a failed stage had built. The
 * stages answer true or false and leave their code in iba_last_error, while trouble opening or
 * reading the file is kept as text for iba_open_failure. Both are process-wide and describe the
 * latest load or parse.
 */
#include "IbaFile.h"

#include <QorCore/RegularFile.h>

#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace QorSystem {

int iba_last_error = 0;
// Null means debug text is formatted and then dropped.
void (*iba_debug_output_func)(char*, ...) = nullptr;

namespace {

QString& openFailure()
{
    static QString failure;
    return failure;
}

std::uint32_t const firstPointRecord = 74;

// The elements are left uninitialised, so the caller must fill them before use. Failure is a null
// return and not an exception.
template <typename T>
T* allocateArray(std::uint32_t count)
{
    T* array = new (std::nothrow) T[count];
    if (!array)
        iba_last_error = IbaErrorAllocation;
    return array;
}

// Reads `count` pairs of signed words from `offset` on into two new arrays.
bool readPairs(iba_file const* file, std::uint32_t offset, std::uint32_t count, std::int16_t*& first,
               std::int16_t*& second)
{
    // With no pairs both pointers stay as the caller set them, which is null in a
    // value-initialised record.
    if (count == 0)
        return true;
    first = allocateArray<std::int16_t>(count);
    second = allocateArray<std::int16_t>(count);
    // One array may already exist here. It stays in the caller's record and is deleted along with
    // it.
    if (!first || !second)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        first[i] = static_cast<std::int16_t>(iba_get_signed_word(file, offset + 4 * i));
        second[i] = static_cast<std::int16_t>(iba_get_signed_word(file, offset + 4 * i + 2));
    }
    return true;
}

// Cuts trailing blanks from text[1..last]; the first character is always kept.
void cutTrailingBlanks(char* text, int last)
{
    // The terminator goes behind the last non-blank, so the buffer needs last + 2 characters: last
    // 8 fits name[10] and last 30 fits text[32]. "AB" followed by blanks stops at i = 1 and ends
    // at text[2]; an all-blank field becomes a single blank.
    for (int i = last; i >= 1; --i) {
        if (text[i] != ' ') {
            text[i + 1] = '\0';
            return;
        }
    }
    text[1] = '\0';
}

// Keeps file order without walking the list. The tail lives only in the reading function, so it
// must start as null together with an empty head.
template <typename Record>
void appendRecord(Record*& head, Record*& tail, Record* record)
{
    if (tail)
        tail->next = record;
    else
        head = record;
    tail = record;
}

void freePointRecord(tag_iba_point_record* record)
{
    delete[] record->dx;
    delete[] record->dy;
    delete record;
}

void freeGradeRecord(tag_iba_grade_record* record)
{
    delete[] record->dx;
    delete[] record->dy;
    delete record;
}

void freeCoordRecord(tag_iba_coord_record* record)
{
    delete[] record->x;
    delete[] record->y;
    delete record;
}

template <typename Record>
void freeList(Record* head, void (*freeOne)(Record*))
{
    while (head) {
        // The link has to be read before the record holding it is deleted.
        Record* next = head->next;
        freeOne(head);
        head = next;
    }
}

void freeExtraGrading(iba_extra_grading* grading)
{
    if (!grading)
        return;
    freeList(grading->grade_records, freeGradeRecord);
    delete[] grading->names;
    delete grading;
}

void freeAlphanumericTable(iba_alphanumeric_table* table)
{
    if (!table)
        return;
    delete[] table->names;
    delete table;
}

void readSizes(iba_file* file)
{
    // The two steps around the base are single bytes, 0 to 255; the remaining fields are unsigned
    // words and cannot be negative.
    file->step_above_base = static_cast<std::int32_t>(iba_get_byte(file, 58));
    file->step_below_base = static_cast<std::int32_t>(iba_get_byte(file, 59));
    file->step_above_break = static_cast<std::int32_t>(iba_get_unsigned_word(file, 60));
    file->first_size = static_cast<std::int32_t>(iba_get_unsigned_word(file, 62));
    file->base_size = static_cast<std::int32_t>(iba_get_unsigned_word(file, 64));
    file->break_size = static_cast<std::int32_t>(iba_get_unsigned_word(file, 66));
    file->last_size = static_cast<std::int32_t>(iba_get_unsigned_word(file, 68));
}

// One point record at `at`; answers null with a code when it cannot be read. A record whose
// next offset does not move forward or leaves the file, whose count word is below its fixed
// part or whose pairs run past the record is unreadable.
tag_iba_point_record* readPointRecord(iba_file const* file, std::uint32_t at, std::uint32_t& next)
{
    std::uint32_t const lastLength = iba_get_last_length_offset(file);
    std::uint32_t const length = iba_get_unsigned_word(file, at + 2);
    // Bit 0x8000 marks the last record, which carries no usable length of its own. It ends just
    // behind the word that the header offset points to.
    next = (length & 0x8000) ? lastLength + 2 : at + length;
    // Set in advance for the refusals below, so it also stands after a record that was read well.
    // iba_file_parse clears it at the end.
    iba_last_error = IbaErrorPointRecord;
    if (next <= at || next > file->size)
        return nullptr;
    // The closing word of a record counts 6 fixed bytes plus 4 per pair: 14 gives (14 - 6) / 4 = 2
    // pairs. A value below 6 would wrap in the unsigned subtraction.
    std::uint32_t const countWord = iba_get_unsigned_word(file, next - 2);
    if (countWord < 6)
        return nullptr;
    std::uint32_t const count = (countWord - 6) / 4;
    // The pairs may reach up to the closing count word but not into it.
    if (at + 6 + std::uint64_t(4) * count > next - 2)
        return nullptr;
    tag_iba_point_record* record = new (std::nothrow) tag_iba_point_record();
    if (!record) {
        iba_last_error = IbaErrorAllocation;
        return nullptr;
    }
    record->kind = static_cast<std::uint8_t>(iba_get_byte(file, at + 4));
    record->mode = static_cast<std::uint8_t>(iba_get_byte(file, at + 5));
    record->count = count;
    if (!readPairs(file, at + 6, count, record->dx, record->dy)) {
        freePointRecord(record);
        return nullptr;
    }
    // The attribute, line type and trailer word sit at fixed distances behind the last pair, so
    // their place moves with count.
    std::uint32_t const trailer = at + 6 + 4 * count;
    record->attribute = static_cast<std::uint8_t>(iba_get_byte(file, trailer + 1));
    record->line_type = static_cast<std::uint8_t>(iba_get_byte(file, trailer + 5));
    record->trailer_word = iba_get_unsigned_word(file, trailer + 8);
    return record;
}

bool readPointRecords(iba_file* file)
{
    std::uint32_t const lastLength = iba_get_last_length_offset(file);
    tag_iba_point_record* tail = nullptr;
    std::uint32_t at = firstPointRecord;
    // Ends because readPointRecord only accepts a next offset beyond at. An offset word of 74 or
    // less gives an empty chain, which is not an error.
    while (at < lastLength) {
        std::uint32_t next = 0;
        tag_iba_point_record* record = readPointRecord(file, at, next);
        if (!record) {
            iba_last_error = IbaErrorPointRecord;
            return false;
        }
        appendRecord(file->point_records, tail, record);
        at = next;
    }
    return true;
}

// Layout from `at`: total length, list length, names of 4 bytes, a 16-byte size block, then grade
// records up to at + total. On false the partial grading stays with the file, to be freed there.
bool readDimension(iba_file const* file, std::uint32_t at, iba_extra_grading* grading)
{
    std::uint32_t const total = iba_get_unsigned_word(file, at);
    std::uint32_t const listWord = iba_get_unsigned_word(file, at + 2);
    if (listWord < 2)
        return false;
    // The list length counts its own 2 bytes: 22 means (22 - 2) / 4 = 5 names.
    std::uint32_t const nameCount = (listWord - 2) / 4;
    grading->count = nameCount;
    if (nameCount > 0) {
        grading->names = allocateArray<iba_size_name>(nameCount);
        if (!grading->names)
            return false;
        for (std::uint32_t i = 0; i < nameCount; ++i) {
            for (std::uint32_t c = 0; c < 4; ++c)
                grading->names[i][c] = static_cast<char>(iba_get_byte(file, at + 4 + 4 * i + c));
            grading->names[i][4] = '\0';
        }
    }
    // Byte 2 of this block is the kind that scanExtraRecords tested. The steps are in bytes 0, 1
    // and 3, and the words from 4 on are first, base, break and last, so the arguments below are
    // not in file order.
    std::uint32_t const block = at + 4 + 4 * nameCount;
    std::int32_t const base = static_cast<std::int32_t>(iba_get_unsigned_word(file, block + 6));
    std::int32_t const brk = static_cast<std::int32_t>(iba_get_unsigned_word(file, block + 8));
    std::vector<std::int32_t> const values = iba_enumerate_sizes(
        static_cast<std::int32_t>(iba_get_unsigned_word(file, block + 4)),
        static_cast<std::int32_t>(iba_get_byte(file, block + 1)), base,
        static_cast<std::int32_t>(iba_get_byte(file, block + 0)), brk,
        static_cast<std::int32_t>(iba_get_byte(file, block + 3)),
        static_cast<std::int32_t>(iba_get_unsigned_word(file, block + 10)));
    // When there is one name per size value, the base and break words are taken directly as
    // indexes into the names.
    if (values.size() == nameCount) {
        grading->base_index = static_cast<std::uint32_t>(base);
        grading->break_index = static_cast<std::uint32_t>(brk);
    } else {
        // Otherwise the size values select from the stored names. With 5 names and the values 0,
        // 2, 4, the new list holds names 0, 2 and 4; base 2 becomes index 1 and break 4 becomes
        // index 2. A value without a name gets "?", and a base or break that is not among the
        // values leaves index 0.
        iba_size_name* names = allocateArray<iba_size_name>(static_cast<std::uint32_t>(values.size()));
        if (!names)
            return false;
        grading->base_index = 0;
        grading->break_index = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::int32_t const v = values[i];
            if (v >= 0 && static_cast<std::uint32_t>(v) < nameCount)
                std::memcpy(names[i], grading->names[v], sizeof(iba_size_name));
            else
                std::strcpy(names[i], "?");
            if (v == base && grading->base_index == 0)
                grading->base_index = static_cast<std::uint32_t>(i);
            if (v == brk && grading->break_index == 0)
                grading->break_index = static_cast<std::uint32_t>(i);
        }
        // The old list is the source of the copies above, so it can go only now.
        delete[] grading->names;
        grading->names = names;
        grading->count = static_cast<std::uint32_t>(values.size());
    }
    std::uint32_t const end = at + total;
    tag_iba_grade_record* tail = nullptr;
    for (std::uint32_t g = block + 16; g < end;) {
        int length = iba_get_signed_word(file, g + 2);
        // A negative length marks the last grade record, which takes the rest of the dimension: 14
        // bytes left give 2 pairs.
        if (length < 0)
            length = static_cast<int>(end - g);
        int const count = (length - 6) / 4;
        if (count < 0)
            return false;
        tag_iba_grade_record* record = new (std::nothrow) tag_iba_grade_record();
        if (!record)
            return false;
        record->kind = static_cast<std::uint8_t>(iba_get_byte(file, g + 4));
        record->mode = static_cast<std::uint8_t>(iba_get_byte(file, g + 5));
        record->count = static_cast<std::uint32_t>(count);
        bool const read = readPairs(file, g + 6, record->count, record->dx, record->dy);
        // Linked before the result is checked, so that a record with only one array is still freed
        // with the list.
        appendRecord(grading->grade_records, tail, record);
        if (!read)
            return false;
        // Moves on by what was decoded, not by the stored length. The step is at least 6, so the
        // loop always advances.
        g += 6 + 4 * record->count;
    }
    return true;
}

bool readSizeNames(iba_file* file, std::uint32_t at)
{
    iba_alphanumeric_table* table = new (std::nothrow) iba_alphanumeric_table();
    if (!table)
        return false;
    // Attached before the names are allocated; the failure path below must therefore reset the
    // pointer, or iba_file_free would delete the table twice.
    file->size_names = table;
    // This list length holds the names alone, 6 bytes each: 18 gives 3 names. Each fills
    // characters 0 to 5 of an iba_size_name and leaves the last for the terminator.
    table->count = iba_get_unsigned_word(file, at + 2) / 6;
    if (table->count == 0)
        return true;
    table->names = allocateArray<iba_size_name>(table->count);
    if (!table->names) {
        freeAlphanumericTable(table);
        file->size_names = nullptr;
        return false;
    }
    for (std::uint32_t i = 0; i < table->count; ++i) {
        for (std::uint32_t c = 0; c < 6; ++c)
            table->names[i][c] = static_cast<char>(iba_get_byte(file, at + 4 + 6 * i + c));
        table->names[i][6] = '\0';
    }
    return true;
}

bool readCoordRecords(iba_file* file, std::uint32_t at)
{
    tag_iba_coord_record* tail = nullptr;
    std::uint32_t c = at + 4;
    while (c < file->size) {
        // The word counts itself plus 4 bytes per pair: 10 gives 2 pairs and moves c on by 10. A
        // zero word or the end of the file closes the section, while 1 is refused because it
        // cannot even cover the word itself.
        std::uint32_t const word = iba_get_unsigned_word(file, c);
        if (word == 0)
            break;
        if (word < 2)
            return false;
        std::uint32_t const count = (word - 2) / 4;
        tag_iba_coord_record* record = new (std::nothrow) tag_iba_coord_record();
        if (!record)
            return false;
        record->count = static_cast<std::int32_t>(count);
        bool const read = readPairs(file, c + 2, count, record->x, record->y);
        appendRecord(file->coord_records, tail, record);
        if (!read)
            return false;
        c += 2 + 4 * count;
    }
    return true;
}

// Returns false so that a caller can record its code and leave in one expression.
bool fail(int code)
{
    iba_last_error = code;
    return false;
}

bool scanExtraRecords(iba_file* file)
{
    // The further records start right behind the closing word of the last point record.
    std::uint32_t at = iba_get_last_length_offset(file) + 2;
    int dimensions = 0;
    while (at < file->size) {
        std::uint32_t const total = iba_get_unsigned_word(file, at);
        // A zero length introduces the coordinate section, which is the last thing read. It also
        // means that total is at least 1 below, so the scan always moves forward.
        if (total == 0)
            return readCoordRecords(file, at) || fail(IbaErrorCoordinates);
        // The kind byte lies behind the list, whose length is in the second word, so that word has
        // to be read first. Kinds other than 4 and 6 are skipped by their length.
        unsigned const kind = iba_get_byte(file, at + 4 + iba_get_unsigned_word(file, at + 2));
        if (kind == 4) {
            if (++dimensions > 2)
                return fail(IbaErrorDimensionCount);
            iba_extra_grading* grading = new (std::nothrow) iba_extra_grading();
            if (!grading)
                return fail(IbaErrorDimension);
            (dimensions == 1 ? file->grading1 : file->grading2) = grading;
            if (!readDimension(file, at, grading))
                return fail(IbaErrorDimension);
        } else if (kind == 6) {
            // A later size-name record replaces an earlier one.
            if (file->size_names)
                freeAlphanumericTable(file->size_names);
            file->size_names = nullptr;
            if (!readSizeNames(file, at))
                return fail(IbaErrorSizeNames);
        }
        at += total;
    }
    return true;
}

} // namespace

// Being a 16-bit word, the offset is at most 65535, so the point records begin below that
// position.
unsigned iba_get_last_length_offset(iba_file const* file)
{
    return iba_get_unsigned_word(file, 2);
}

std::int64_t iba_get_prev_length_offset(iba_file const* file, std::uint32_t offset)
{
    // Steps back from one record's closing word to the one before it. A record with 2 pairs at 74
    // closes at 108 with the word 14, and 108 - 22 - 14 = 72, the word just ahead of that record.
    // The result is signed and 64 bits wide because it can fall below zero.
    return std::int64_t(offset) - 22 - iba_get_unsigned_word(file, offset);
}

std::vector<std::int32_t> iba_enumerate_sizes(std::int32_t first, std::int32_t step_below, std::int32_t base,
                                              std::int32_t step_above, std::int32_t brk, std::int32_t step_break,
                                              std::int32_t last)
{
    std::int32_t const steps[3] = {step_below, step_above, step_break};
    std::int32_t const limits[3] = {base, brk, last};
    std::vector<std::int32_t> values;
    std::int32_t cur = first;
    int range = 0;
    for (;;) {
        // First 36, step 2 to base 40, step 2 to break 44 and step 4 to last 52 give 36, 38, 40,
        // 42, 44, 48, 52. The value that reaches or passes a limit is kept and starts the next
        // range.
        if (values.empty() || values.back() != cur)
            values.push_back(cur);
        // Tested after the push, so that the value ending the third range is still listed.
        if (range > 2)
            break;
        std::int32_t const step = steps[range];
        std::int32_t const next = cur + step;
        // A step of zero or less could never reach the limit, so its range is left at once; with
        // zero the value repeats and is not listed again.
        if (step <= 0 || next >= limits[range])
            ++range;
        cur = next;
    }
    return values;
}

iba_file* iba_file_parse(unsigned char const* bytes, std::uint32_t size)
{
    // Value-initialised: the null pointers and empty lists let iba_file_free work on a record
    // abandoned at any stage.
    iba_file* file = new iba_file();
    file->size = size;
    file->data = new unsigned char[size ? size : 1];
    if (size)
        std::memcpy(file->data, bytes, size);
    // Three words at 6, 8 and 10 give three characters each, filling name[0] to name[8].
    for (int i = 0; i < 3; ++i)
        base40_base40_to_triplet(iba_get_unsigned_word(file, 6 + 2 * i), file->name + 3 * i);
    file->name[9] = '\0';
    cutTrailingBlanks(file->name, 8);
    for (std::uint32_t i = 0; i < 31; ++i)
        file->text[i] = static_cast<char>(iba_get_byte(file, 26 + i));
    cutTrailingBlanks(file->text, 30);
    readSizes(file);
    // The extra records are scanned only after the point chain was read, so the code left behind
    // belongs to the first stage that failed.
    if (!readPointRecords(file) || !scanExtraRecords(file)) {
        iba_file_free(file);
        return nullptr;
    }
    iba_last_error = 0;
    return file;
}

QString iba_open_failure()
{
    return openFailure();
}

iba_file* iba_file_load(QString path)
{
    // Cleared first, so that a message from an earlier load cannot be taken for this one.
    openFailure().clear();
    QFile in;
    if (!openRegularFile(in, path, true, kIbaMaxFileSize, &openFailure()))
        return nullptr;
    QByteArray const bytes = in.readAll();
    // A short read is refused here, since the parser reads missing bytes as 0 and could accept a
    // cut-off file.
    if (bytes.size() != in.size()) {
        openFailure() = QStringLiteral("not read whole: %1").arg(in.errorString());
        return nullptr;
    }
    return iba_file_parse(reinterpret_cast<unsigned char const*>(bytes.constData()),
                          static_cast<std::uint32_t>(bytes.size()));
}

void iba_file_free(iba_file* file)
{
    if (!file)
        return;
    freeExtraGrading(file->grading1);
    freeExtraGrading(file->grading2);
    freeAlphanumericTable(file->size_names);
    freeList(file->point_records, freePointRecord);
    freeList(file->coord_records, freeCoordRecord);
    delete[] file->data;
    delete file;
}

int iba_get_last_error()
{
    return iba_last_error;
}

void iba_set_debug_output_func(void (*func)(char*, ...))
{
    iba_debug_output_func = func;
}

void iba_debug_print(char const* format, ...)
{
    static char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The finished text goes through "%s", so percent signs in it are not read as formats again.
    // It is cut to 1023 characters, and the static buffer is overwritten by the next call, so a
    // receiver that keeps the text must copy it.
    if (iba_debug_output_func)
        iba_debug_output_func(const_cast<char*>("%s"), buffer);
}

} // namespace QorSystem
