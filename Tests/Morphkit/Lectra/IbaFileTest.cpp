/*
 * Checks an IBA piece reader against bytes built in memory and against files on disk. Many tests
 * take the piece from sleeve(), change one part of it, let IbaFixture::write turn it into bytes
 * and hand these to parse(), whose FilePtr frees the result. expectSleeve() states what the
 * unchanged piece must read as. The base-40 name code and the size enumeration are plain functions
 * and are tested apart. The last error code and the debug output function are state shared by all
 * the tests, so some tests set them before they look.
 */
#include "IbaFile.h"
#include "IbaFixture.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace QorSystem;
using IbaFixture::Pairs;

namespace {

// Frees a file through the reader's own iba_file_free instead of delete. unique_ptr calls it only
// for a non-null pointer, so a refused file needs no extra check.
struct FileDeleter
{
    void operator()(iba_file* f) const { iba_file_free(f); }
};
typedef std::unique_ptr<iba_file, FileDeleter> FilePtr;

// The length goes along with the pointer because the bytes contain NULs. The result is null when
// the reader refuses the bytes.
FilePtr parse(std::string const& bytes)
{
    return FilePtr(iba_file_parse(reinterpret_cast<unsigned char const*>(bytes.data()),
                                  static_cast<std::uint32_t>(bytes.size())));
}

QString dataFile(char const* name)
{
    return QString::fromLatin1(MORPHKIT_DATA_DIR "/") + QString::fromLatin1(name);
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
// open the test therefore goes on, with an empty string.
std::string readData(char const* name)
{
    QFile in(dataFile(name));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name;
    return in.readAll().toStdString();
}

// Needs a chain that ends in null; a null head counts as 0. Point, grade and coordinate records
// all link through a field called next, so one template serves them.
template <typename Record>
int listLength(Record const* r)
{
    int n = 0;
    for (; r; r = r->next)
        ++n;
    return n;
}

// Widens two parallel 16-bit arrays into pairs of int, so that they compare with Pairs. With a
// count of 0 the pointers are not read, so the null arrays of a record without deltas are allowed.
Pairs pairsOf(std::int16_t const* a, std::int16_t const* b, std::uint32_t count)
{
    Pairs out;
    for (std::uint32_t i = 0; i < count; ++i)
        out.emplace_back(a[i], b[i]);
    return out;
}

// The sleeve piece as the independent script writes it.
IbaFixture::File sleeve()
{
    IbaFixture::File f;
    // "SLE", "EVE", "_2" + NUL packed by hand: S=19 L=12 E=5 V=22 _=29 2=32.
    f.nameWords[0] = 19 * 1600 + 12 * 40 + 5;
    f.nameWords[1] = 5 * 1600 + 22 * 40 + 5;
    // 29 * 1600 + 32 * 40 = 47680. The alphabet test below expects the encoder to turn '_' into
    // 28, not 29, so encoding the name would give another word.
    f.nameWords[2] = 29 * 1600 + 32 * 40 + 0;
    f.text = "Sleeve front";
    // 34 to 40 by 2 and on to 48 by 4 gives 34, 36, 38, 40, 44, 48: six sizes, as many as there
    // are entries in sizeNames.
    f.sizes.first = 34, f.sizes.stepBelow = 2, f.sizes.base = 40, f.sizes.stepAbove = 4, f.sizes.brk = 48;
    f.sizes.last = 48;
    IbaFixture::Point p1, p2, p3;
    p1.kind = 7, p1.mode = 2, p1.deltas = {{-30, -20}, {0, 0}, {30, 20}}, p1.lineType = 1;
    p2.kind = 6, p2.mode = 2, p2.deltas = {{-9, 0}, {12, 3}, {0, 0}}, p2.attribute = 23, p2.lineType = 2;
    // Without deltas the record's count word is 6, and the reader must leave dx and dy null.
    p3.kind = 8, p3.mode = 1, p3.lineType = 3;
    f.points = {p1, p2, p3};
    IbaFixture::Dimension d;
    d.names = {"S", "M", "L"};
    // Enumerates 0, 1, 2, as many values as names, so base 1 and break 2 are also the indexes 1
    // and 2.
    d.sizes.first = 0, d.sizes.stepBelow = 1, d.sizes.base = 1, d.sizes.stepAbove = 1, d.sizes.brk = 2;
    d.sizes.last = 2;
    IbaFixture::Grade g1, g2, g3;
    g1.kind = 7, g1.mode = 2, g1.deltas = {{-5, 0}, {5, 2}};
    g2.kind = 6, g2.mode = 1;
    g3.kind = 8, g3.mode = 1;
    d.grades = {g1, g2, g3};
    f.dimensions = {d};
    f.sizeNames = {"XS", "S", "M", "L", "XL", "XXL"};
    // The last pair holds both ends of the signed 16-bit range.
    f.coordinates = {{{100, 200}}, {{-300, 400}, {-310, 420}}, {{32767, -32768}}};
    return f;
}

// A failed ASSERT leaves only this function, and the calling test goes on with its next line. The
// asserts stand before the pointers and list entries that would be unusable after such a failure.
void expectSleeve(iba_file const* f)
{
    ASSERT_NE(nullptr, f);
    EXPECT_STREQ("SLEEVE_2", f->name);
    EXPECT_STREQ("Sleeve front", f->text);
    EXPECT_EQ(34, f->first_size);
    EXPECT_EQ(40, f->base_size);
    EXPECT_EQ(48, f->break_size);
    EXPECT_EQ(48, f->last_size);
    EXPECT_EQ(2, f->step_below_base);
    EXPECT_EQ(4, f->step_above_base);
    EXPECT_EQ(0, f->step_above_break);

    ASSERT_EQ(3, listLength(f->point_records));
    tag_iba_point_record const* p = f->point_records;
    EXPECT_EQ(7, p->kind);
    EXPECT_EQ(2, p->mode);
    EXPECT_EQ(1, p->line_type);
    EXPECT_EQ((Pairs{{-30, -20}, {0, 0}, {30, 20}}), pairsOf(p->dx, p->dy, p->count));
    p = p->next;
    EXPECT_EQ(23, p->attribute);
    EXPECT_EQ(2, p->line_type);
    p = p->next;
    EXPECT_EQ(8, p->kind);
    EXPECT_EQ(0u, p->count);
    EXPECT_EQ(nullptr, p->dx);
    EXPECT_EQ(nullptr, p->dy);
    EXPECT_EQ(3, p->line_type);

    ASSERT_NE(nullptr, f->grading1);
    EXPECT_EQ(nullptr, f->grading2);
    ASSERT_EQ(3u, f->grading1->count);
    // Names keep the blanks that fill their field, 4 characters here and 6 in the size-name table,
    // whereas the header text loses its trailing ones.
    EXPECT_STREQ("M   ", f->grading1->names[1]);
    EXPECT_EQ(1u, f->grading1->base_index);
    EXPECT_EQ(2u, f->grading1->break_index);
    ASSERT_EQ(3, listLength(f->grading1->grade_records));
    tag_iba_grade_record const* g = f->grading1->grade_records;
    EXPECT_EQ(2, g->mode);
    EXPECT_EQ((Pairs{{-5, 0}, {5, 2}}), pairsOf(g->dx, g->dy, g->count));
    EXPECT_EQ(8, g->next->next->kind);

    ASSERT_NE(nullptr, f->size_names);
    ASSERT_EQ(6u, f->size_names->count);
    EXPECT_STREQ("XS    ", f->size_names->names[0]);
    EXPECT_STREQ("XXL   ", f->size_names->names[5]);

    ASSERT_EQ(3, listLength(f->coord_records));
    tag_iba_coord_record const* c = f->coord_records;
    EXPECT_EQ((Pairs{{100, 200}}), pairsOf(c->x, c->y, c->count));
    EXPECT_EQ((Pairs{{-300, 400}, {-310, 420}}), pairsOf(c->next->x, c->next->y, c->next->count));
    EXPECT_EQ((Pairs{{32767, -32768}}), pairsOf(c->next->next->x, c->next->next->y, 1));
}

TEST(IbaBase40, DecodesAndEncodesByTheAlphabet)
{
    // A word is made of three digits, first * 1600 + second * 40 + third, so 1641 is 1, 1, 1.
    // Words from 64000 up have a leading digit of 40, which must come out as NUL: 65535 leaves
    // 1535 = 38 * 40 + 15, that is '8' and 'O'.
    struct DecodeCase
    {
        unsigned word;
        char expected[3];
    } const decodes[] = {
        {0, {'\0', '\0', '\0'}},  {1641, {'A', 'A', 'A'}},   {64000, {'\0', '\0', '\0'}},
        {64001, {'\0', '\0', 'A'}}, {65535, {'\0', '8', 'O'}}, {29 * 1600 + 30 * 40 + 39, {'_', '0', '9'}},
    };
    for (DecodeCase const& c : decodes) {
        char out[3];
        base40_base40_to_triplet(c.word, out);
        // The three characters have no terminator and may be NUL themselves, so a string
        // comparison would not do.
        EXPECT_EQ(0, std::memcmp(c.expected, out, 3)) << c.word;
    }
    // Encoding loses information: case is dropped, and '.' and '_' both become 28, although 29
    // decodes to '_'.
    EXPECT_EQ(base40_triplet_to_base40("A.B"), base40_triplet_to_base40("a_b"));
    EXPECT_EQ(1 * 1600 + 28 * 40 + 2, base40_triplet_to_base40("a_b"));
    EXPECT_EQ(28, base40_char_to_base40('#'));
    EXPECT_EQ(28, base40_char_to_base40(' '));
    EXPECT_EQ(27, base40_char_to_base40('$'));
    EXPECT_EQ(39, base40_char_to_base40('9'));
    // Lower case from 'a' to 'z' only, both ends included; the neighbours are not letters.
    EXPECT_EQ(1, base40_char_to_base40('a'));
    EXPECT_EQ(26, base40_char_to_base40('z'));
    EXPECT_EQ(28, base40_char_to_base40('`'));
    EXPECT_EQ(28, base40_char_to_base40('{'));
    EXPECT_EQ('9', base40_base40_to_char(39));
    EXPECT_EQ('\0', base40_base40_to_char(0));
    // A single value outside 0 to 39 reads as '.', unlike the leading 40 in a whole word above.
    EXPECT_EQ('.', base40_base40_to_char(40));
    EXPECT_EQ('.', base40_base40_to_char(-1));
    EXPECT_EQ('_', base40_base40_to_char(29));
    // Every character encodes to a value of the alphabet; NUL to 0.
    EXPECT_EQ(0, base40_char_to_base40('\0'));
    // The counter is an int because a signed char could not reach 128 to end the loop. The cast
    // covers all 256 characters whether char is signed or not.
    for (int c = -128; c < 128; ++c) {
        int const v = base40_char_to_base40(static_cast<char>(c));
        EXPECT_TRUE(v >= 0 && v < 40) << c;
    }
}

TEST(IbaSizes, EnumeratesTheThreeRanges)
{
    // A non-zero step is added at least once and then until the limit of its range is reached or
    // passed; a zero step adds nothing. From 34 by 2 with base 39 the first range ends at 40, and
    // the next goes on from there with 44 and 48.
    struct Case
    {
        int first, below, base, above, brk, afterBreak, last;
        std::vector<std::int32_t> expected;
    } const cases[] = {
        {34, 2, 40, 4, 48, 0, 48, {34, 36, 38, 40, 44, 48}},
        {34, 0, 40, 0, 48, 0, 52, {34}},
        {34, 2, 39, 4, 48, 0, 48, {34, 36, 38, 40, 44, 48}}, // the base value 39 is not enumerated
        {1, 1, 3, 1, 5, 2, 9, {1, 2, 3, 4, 5, 7, 9}},
        {10, 5, 10, 5, 12, 5, 12, {10, 15, 20, 25}}, // each range passes its limit once
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, iba_enumerate_sizes(c.first, c.below, c.base, c.above, c.brk, c.afterBreak, c.last))
            << c.first << " " << c.below << " " << c.base;
}

TEST(IbaFile, ReadsTheScriptFixtureAndTheWriterAlike)
{
    std::string const fromScript = readData("iba_sleeve.iba");
    std::string const fromWriter = IbaFixture::write(sleeve());
    FilePtr const loaded(iba_file_load(dataFile("iba_sleeve.iba")));
    EXPECT_EQ(0, iba_get_last_error());
    expectSleeve(loaded.get());
    // The temporary FilePtr lives to the end of the full expression, so the pointer stays valid
    // during the call.
    expectSleeve(parse(fromWriter).get());
    // Contents are compared through the parsed fields, the raw bytes only by their number: 74 for
    // the header, 78 for the points, 58 for the dimension, 41 for the size names and 28 for the
    // coordinates, 279 in all.
    EXPECT_EQ(fromScript.size(), fromWriter.size());
}

// The word at trailer offset 8 is kept as it stands, in the first, a middle and the last record.
TEST(IbaFile, EachPointRecordKeepsItsTrailerWord)
{
    IbaFixture::File f = sleeve();
    f.points[0].trailerWord = 0x0102;
    // Bit 15 is set here, so a word read as signed would arrive in the unsigned vector as
    // 0xFFFFBEEF.
    f.points[1].trailerWord = 0xBEEF;
    f.points[2].trailerWord = 0xFFFF;
    FilePtr const file = parse(IbaFixture::write(f));
    ASSERT_NE(nullptr, file);
    std::vector<unsigned> words;
    for (tag_iba_point_record const* p = file->point_records; p; p = p->next)
        words.push_back(p->trailer_word);
    EXPECT_EQ((std::vector<unsigned>{0x0102, 0xBEEF, 0xFFFF}), words);
}

TEST(IbaFile, HeaderTextLosesTrailingBlanksButKeepsItsFirstCharacter)
{
    // An empty text is written as 31 blanks, and one of them stays because the first character is
    // not trimmed.
    struct Case
    {
        char const* text;
        char const* read;
    } const cases[] = {{"A", "A"}, {"", " "}, {"A B", "A B"}, {"Sleeve front", "Sleeve front"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        IbaFixture::File f = sleeve();
        f.text = c.text; // written blank-padded to 31 characters
        FilePtr const loaded = parse(IbaFixture::write(f));
        ASSERT_NE(nullptr, loaded);
        EXPECT_STREQ(c.read, loaded->text);
    }
}

TEST(IbaFile, RecordChainEdgeCases)
{
    // Bit 15 ends the chain whatever the rest of the word says.
    IbaFixture::File f = sleeve();
    std::string bytes = IbaFixture::write(f);
    // The header takes 74 bytes, so the first point record starts here, with its length word two
    // bytes further on.
    std::size_t const first = 74;
    // This is the high byte of the length word: 30 is 0x001E and becomes 0x801E.
    bytes[first + 2] = static_cast<char>(bytes[first + 2] | 0x80);
    // With the chain cut after one record, that record's count word is the one at L.
    FilePtr cut = parse(bytes);
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(1, listLength(cut->point_records));
    EXPECT_EQ(0u, cut->point_records->count); // the count word at L is the third record's: 6

    // L of 74 or less: no point records, the rest still read from L + 2.
    IbaFixture::File none = sleeve();
    // The writer then stores 74 as L and adds two filler bytes, so the dimension record starts at
    // L + 2 = 76.
    none.points.clear();
    FilePtr empty = parse(IbaFixture::write(none));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->point_records);
    EXPECT_EQ(3, listLength(empty->coord_records));
    EXPECT_NE(nullptr, empty->grading1);

    // A negative grade length runs to the end of the dimension record.
    IbaFixture::File open = sleeve();
    // Only one grade may stay: a length that runs to the end would take any later grades in as
    // deltas of the first.
    open.dimensions[0].grades.resize(1);
    open.dimensions[0].grades[0].runToEnd = true;
    FilePtr graded = parse(IbaFixture::write(open));
    ASSERT_NE(nullptr, graded);
    ASSERT_EQ(1, listLength(graded->grading1->grade_records));
    EXPECT_EQ((Pairs{{-5, 0}, {5, 2}}),
              pairsOf(graded->grading1->grade_records->dx, graded->grading1->grade_records->dy,
                      graded->grading1->grade_records->count));

    // A second dimension is kept, a third one fails.
    IbaFixture::File two = sleeve();
    two.dimensions.push_back(two.dimensions[0]);
    FilePtr twoDimensions = parse(IbaFixture::write(two));
    ASSERT_NE(nullptr, twoDimensions);
    EXPECT_NE(nullptr, twoDimensions->grading2);
    two.dimensions.push_back(two.dimensions[0]);
    EXPECT_EQ(nullptr, parse(IbaFixture::write(two)));
    EXPECT_EQ(IbaErrorDimensionCount, iba_get_last_error());

    // A record of another kind is skipped by its length.
    IbaFixture::File skipped = sleeve();
    skipped.sizeNames.clear();
    std::string withUnknown = IbaFixture::write(skipped);
    // Counted back from the end: 4 bytes that open the section, records of 6, 10 and 6 bytes, and
    // the closing zero word.
    std::size_t const coordinates = withUnknown.size() - (4 + 6 + 10 + 6 + 2);
    // The length is 8 and the next word is 3, so the kind byte stands at 4 + 3 and is 9. The
    // filler bytes are 6, the kind of a size-name table, so a kind taken from the wrong place
    // could show in size_names. The explicit count is needed because the literal starts with a
    // NUL.
    withUnknown.insert(coordinates, std::string("\x00\x08\x00\x03\x06\x06\x06\x09", 8));
    FilePtr unknown = parse(withUnknown);
    ASSERT_NE(nullptr, unknown);
    EXPECT_EQ(nullptr, unknown->size_names);
    EXPECT_EQ(3, listLength(unknown->coord_records));

    // Coordinates without their zero word end at the end of the file.
    FilePtr coords(iba_file_load(dataFile("iba_open_coords.iba")));
    ASSERT_NE(nullptr, coords);
    ASSERT_EQ(2, listLength(coords->coord_records));
    EXPECT_EQ((Pairs{{3, 4}, {5, 6}}), pairsOf(coords->coord_records->next->x, coords->coord_records->next->y, 2));
}

TEST(IbaFile, DimensionWithOtherNameCountGetsQuestionMarks)
{
    IbaFixture::File f = sleeve();
    IbaFixture::Dimension& d = f.dimensions[0];
    d.names = {"A", "B"};
    d.sizes.first = 0, d.sizes.stepBelow = 1, d.sizes.base = 2, d.sizes.stepAbove = 1, d.sizes.brk = 3;
    d.sizes.last = 3; // enumerates 0, 1, 2, 3
    FilePtr loaded = parse(IbaFixture::write(f));
    ASSERT_NE(nullptr, loaded);
    iba_extra_grading const* g = loaded->grading1;
    ASSERT_EQ(4u, g->count);
    EXPECT_STREQ("A   ", g->names[0]);
    EXPECT_STREQ("B   ", g->names[1]);
    // The entries filled in for missing names are a bare question mark, without the blanks of the
    // stored names.
    EXPECT_STREQ("?", g->names[2]);
    EXPECT_STREQ("?", g->names[3]);
    EXPECT_EQ(2u, g->base_index);
    EXPECT_EQ(3u, g->break_index);
}

// One damaged file: a label for the failure message, the bytes, and the error code that parsing
// them must leave.
struct HostileCase
{
    char const* what;
    std::string bytes;
    int code;
};

TEST(IbaFile, HostileFilesFailWithTheirCode)
{
    std::string const good = IbaFixture::write(sleeve());
    // The first record has 18 fixed bytes and three deltas of 4, so the second starts at 104. The
    // word just before it, at second - 2, is the first record's count word.
    std::size_t const second = 74 + 18 + 12; // the second point record
    std::size_t const dimension = 74 + 2 * 30 + 18;
    std::size_t const coordinates = good.size() - (4 + 6 + 10 + 6 + 2);
    // Works on a copy, so the damage of one case does not reach the next. The word is stored high
    // byte first, as the writer does it.
    auto patched = [&](std::size_t at, int word) {
        std::string b = good;
        b[at] = static_cast<char>((word >> 8) & 0xff);
        b[at + 1] = static_cast<char>(word & 0xff);
        return b;
    };
    // The kind byte stands 4 bytes plus the value of this word into the record: at 4 + 14 = 18
    // before, at 4 now. Without the 4 put there, the first letter of a name would be taken for the
    // kind and the record would not count as a dimension.
    std::string nameListWordZero = patched(dimension + 2, 0);
    nameListWordZero[dimension + 4] = 4; // the kind byte now stands right after the word
    HostileCase const cases[] = {
        {"a zero length word", readData("iba_zero_length.iba"), IbaErrorPointRecord},
        {"a chain that does not move on", patched(second + 2, 0), IbaErrorPointRecord},
        {"a chain leaving the file", patched(second + 2, 0x7000), IbaErrorPointRecord},
        {"a count word below 6", patched(second - 2, 5), IbaErrorPointRecord},
        {"a count word past its record", patched(second - 2, 0xfffe), IbaErrorPointRecord},
        {"the chain cut short", good.substr(0, second + 10), IbaErrorPointRecord},
        {"a name list word below 2", nameListWordZero, IbaErrorDimension},
        {"a grade length of 2", patched(dimension + 4 + 12 + 16 + 2, 2), IbaErrorDimension},
        {"a grade length of 0", patched(dimension + 4 + 12 + 16 + 2, 0), IbaErrorDimension},
        {"a coordinate word of 1", patched(coordinates + 4, 1), IbaErrorCoordinates},
    };
    for (HostileCase const& c : cases) {
        // Cleared for each case, so that a code left by the case before cannot pass for this one.
        iba_last_error = 0;
        EXPECT_EQ(nullptr, parse(c.bytes)) << c.what;
        EXPECT_EQ(c.code, iba_get_last_error()) << c.what;
    }
}

TEST(IbaFile, TruncatedTailParsesIntoShortLists)
{
    std::string const good = IbaFixture::write(sleeve());
    FilePtr shortened = parse(good.substr(0, good.size() - 8)); // the last coordinate record and the zero word
    // A cut inside the point chain is an error, but a coordinate section that loses whole records
    // and its end word is accepted.
    ASSERT_NE(nullptr, shortened);
    EXPECT_EQ(3, listLength(shortened->point_records));
    EXPECT_EQ(2, listLength(shortened->coord_records));
}

std::string debugSeen;

// Stands in for the output function and formats what it receives, so a "%" passed on as a format
// would show. Its buffer is larger than the 1024 bytes tested below, so a cut at 1023 characters
// cannot come from here.
void seeDebug(char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    debugSeen = text;
}

TEST(IbaFile, DebugPrintFormatsIntoItsBufferAndHandsItOn)
{
    // With no output function set, printing must simply return.
    iba_set_debug_output_func(nullptr);
    iba_debug_print("%s", "unheard");
    iba_set_debug_output_func(seeDebug);
    iba_debug_print("%s %d", "piece", 7);
    EXPECT_EQ("piece 7", debugSeen);
    // A "%" in the text reaches the output function as text, not as a format.
    iba_debug_print("%s", "100%d");
    EXPECT_EQ("100%d", debugSeen);
    // Bounded to the buffer of 1024 bytes: 1023 characters and the NUL.
    iba_debug_print("%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(std::string(1023, 'x'), debugSeen);
    // Taken out again so that later tests do not print into debugSeen.
    iba_set_debug_output_func(nullptr);
}

TEST(IbaFile, UnreadableFileKeepsTheLastCode)
{
    // A planted value, so that both a reset to 0 and a new error code would be noticed.
    iba_last_error = 1234;
    EXPECT_EQ(nullptr, iba_file_load(dataFile("no_such_piece.iba")));
    EXPECT_EQ(1234, iba_get_last_error());
}

} // namespace
