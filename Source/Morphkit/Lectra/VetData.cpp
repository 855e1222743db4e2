/*
 * Reads a VET variant file into a chain of articles and loads the IBA model each of them names.
 * The bytes are parsed completely before the first model is loaded, and the articles are then
 * grouped by equal size lists to mark the largest group. Models are reachable from both the chain
 * and the caller's list, so just one side may free them; the choice of release function settles
 * which. The access functions find an article by its index in the chain.
 */
#include "VetData.h"

#include "../CRecords.h"

#include <QorCore/QorApplication.h>
#include <QorCore/RegularFile.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

namespace QorSystem {

namespace {

// The least number of bytes each of the two texts takes up in an article, however short its
// content.
std::uint32_t const fabricMinimum = 20;
std::uint32_t const secondTextMinimum = 32;
// The name and the two quantities of an article.
std::uint64_t const articleFixedPart = 10;

vetdata_variant* variantOf(void* handle)
{
    return static_cast<vetdata_variant*>(handle);
}

// Walks the chain from its start, so the cost grows with the index. A null handle or an index past
// the last article gives null.
tag_vetdata_piece* pieceAt(void* handle, unsigned index)
{
    vetdata_variant* variant = variantOf(handle);
    if (!variant)
        return nullptr;
    tag_vetdata_piece* piece = variant->pieces;
    for (unsigned i = 0; piece && i < index; ++i)
        piece = piece->next;
    return piece;
}

// Offsets past the end read as 0, which lets the article reader run over a cut-short article
// without testing each access.
unsigned vetdata_get_byte(QByteArray const& bytes, std::uint64_t offset)
{
    return offset < std::uint64_t(bytes.size()) ? static_cast<unsigned char>(bytes[int(offset)]) : 0u;
}

// The high byte comes first: the bytes 1 and 2 give 258.
unsigned vetdata_get_word(QByteArray const& bytes, std::uint64_t offset)
{
    return vetdata_get_byte(bytes, offset) * 256u + vetdata_get_byte(bytes, offset + 1);
}

// Three words fill three characters each. The tenth element is left for the closing NUL, and a
// shorter name ends at its first NUL.
std::string vetdata_get_base40_name(QByteArray const& bytes, std::uint64_t offset)
{
    char name[10] = {};
    for (int i = 0; i < 3; ++i)
        base40_base40_to_triplet(vetdata_get_word(bytes, offset + 2 * i), name + 3 * i);
    return std::string(name);
}

// A text of at least `minimum` bytes that runs on while its bytes are not NUL, up to the
// text limit; `offset` moves past the bytes taken. The text ends at the first NUL taken.
std::string readText(QByteArray const& bytes, std::uint64_t& offset, std::uint32_t minimum, std::uint32_t* taken)
{
    std::string text;
    std::uint32_t count = 0;
    bool ended = false;
    for (; count < vetdata_text_limit; ++count, ++offset) {
        unsigned const byte = vetdata_get_byte(bytes, offset);
        // Before the minimum is reached a NUL closes the returned text, but reading goes on, so
        // the whole field is consumed.
        if (byte == 0 && count >= minimum)
            break;
        if (byte == 0)
            ended = true;
        if (!ended)
            text.push_back(static_cast<char>(byte));
    }
    *taken = count;
    return text;
}

void releasePiece(tag_vetdata_piece* piece, bool withModel)
{
    if (withModel)
        IBADataReleaseFile(piece->model);
    // delete[] does nothing on null, so an article with only some of its texts can be released
    // here too.
    delete[] piece->name;
    delete[] piece->fabric;
    delete[] piece->second_text;
    delete piece;
}

// Sets the handle to null, so releasing through it again answers VetNoHandle instead of freeing
// twice.
int releaseVariant(void** handle, bool withModels)
{
    if (!handle || !*handle)
        return VetNoHandle;
    vetdata_variant* variant = variantOf(*handle);
    for (tag_vetdata_piece* piece = variant->pieces; piece;) {
        // Read before the piece that holds the link is deleted.
        tag_vetdata_piece* next = piece->next;
        releasePiece(piece, withModels);
        piece = next;
    }
    delete variant;
    *handle = nullptr;
    return VetOk;
}

// `at` is the first byte behind the article's length word: the name takes 6 bytes, the quantities
// 2 each, and the texts start at at + 10. Null means that memory ran out.
tag_vetdata_piece* vetdata_load_piece_article(QByteArray const& bytes, std::uint64_t at)
{
    tag_vetdata_piece* piece = new (std::nothrow) tag_vetdata_piece();
    if (!piece)
        return nullptr;
    piece->match_flag = 1;
    piece->name = copyText(vetdata_get_base40_name(bytes, at).c_str());
    piece->quantity1 = static_cast<std::int32_t>(vetdata_get_word(bytes, at + 6));
    piece->quantity2 = static_cast<std::int32_t>(vetdata_get_word(bytes, at + 8));
    std::uint64_t offset = at + 10;
    std::uint32_t taken = 0;
    std::string fabric = readText(bytes, offset, fabricMinimum, &taken);
    // A fabric text that fills its field exactly keeps one character less.
    if (taken == fabricMinimum && fabric.size() == fabricMinimum)
        fabric.pop_back();
    piece->fabric = copyText(fabric.c_str());
    piece->second_text = copyText(readText(bytes, offset, secondTextMinimum, &taken).c_str());
    // One failed copy gives up the whole article. No model is attached yet, so there is none to
    // release.
    if (!piece->name || !piece->fabric || !piece->second_text) {
        releasePiece(piece, false);
        return nullptr;
    }
    return piece;
}

void vetdata_load_iba(vetdata_variant* variant, tag_vetdata_piece* piece, std::vector<iba_file_data*>& list)
{
    void* model = nullptr;
    if (IBADataLoadFile(vetdata_piece_path(variant, piece), &model, variant->factor1, variant->factor2, list)
        != IbaLoaded) {
        // The reason stays with the article and the other articles still load.
        piece->failure = ibadata_load_failure();
        return;
    }
    // The article points at the model the list has just received; it gets no copy of its own.
    piece->model = list.back();
    // Fabric and quantity come from the article. Quantities 2 and 1 give "Quantity:2,1", the text
    // that the conversion later splits into a record and its pair.
    piece->model->fabric = vetdata_compat_text(piece->fabric);
    piece->model->quantity = QStringLiteral("Quantity:%1,%2").arg(piece->quantity1).arg(piece->quantity2);
}

// The articles of the chain up to the limit (those beyond it are counted as dropped). An
// article that runs past the end of the file marks the file as cut short; it is kept when its
// name and quantities are whole, else dropped.
bool vetdata_parse_into(vetdata_variant* variant, QByteArray const& bytes)
{
    std::uint64_t const size = static_cast<std::uint64_t>(bytes.size());
    // Points at the link to be filled next, so articles are appended in file order without walking
    // the chain.
    tag_vetdata_piece** tail = &variant->pieces;
    std::uint32_t articles = 0;
    // The first word of the file is the offset of the first article. An empty file reads as offset
    // 0 with size 0 and gives no articles.
    for (std::uint64_t offset = vetdata_get_word(bytes, 0); offset < size;) {
        unsigned const length = vetdata_get_word(bytes, offset);
        // Also keeps the loop from standing still on an article of no length.
        if (length == 0)
            break;
        std::uint64_t const at = offset + 2;
        // The length counts from the length word itself: an article at 100 with length 70 ends at
        // 170, where the next one begins.
        if (offset + length > size) {
            // The last article runs past the end: it is read as far as its name and
            // quantities are whole, and the file is marked as cut short there.
            variant->cut_short_at = offset;
            // An article at 100 has its fixed part from 102 up to 112, so a file of 112 bytes
            // keeps it and one of 111 drops it.
            if (at + articleFixedPart > size) {
                ++variant->articles_dropped;
                break;
            }
        }
        // Past the limit the chain is still followed, so that the dropped articles can be counted.
        if (articles == kVetMaxArticles) {
            ++variant->articles_dropped;
            offset += length;
            continue;
        }
        tag_vetdata_piece* piece = vetdata_load_piece_article(bytes, at);
        if (!piece)
            return false;
        *tail = piece;
        tail = &piece->next;
        ++articles;
        // For a cut-short article this steps past the end and so ends the loop.
        offset += length;
    }
    return true;
}

int vetdata_load_vet(vetdata_variant* variant, QString const& path, std::vector<iba_file_data*>& list)
{
    QFile file;
    if (!openRegularFile(file, path, true, kVetMaxFileSize, &variant->failure))
        return VetCannotOpen;
    QByteArray const bytes = file.readAll();
    file.close();
    // A short read would otherwise be parsed as if the file itself were cut short.
    if (bytes.size() != file.size()) {
        variant->failure = QStringLiteral("not read whole");
        return VetCannotOpen;
    }
    if (!vetdata_parse_into(variant, bytes)) {
        variant->failure = QStringLiteral("out of memory");
        return VetCannotOpen;
    }
    for (tag_vetdata_piece* piece = variant->pieces; piece; piece = piece->next)
        vetdata_load_iba(variant, piece, list);
    // Has to follow the loading, as articles without a model take no part in the comparison.
    vetdata_compare_bsls(variant);
    return VetOk;
}

// The size lists of a model as bytes: two models have equal size lists exactly when their
// keys are equal (the number of dimensions, and per dimension its sizes by value or name).
QByteArray sizeListKey(iba_file_data const* model)
{
    // One dimension with the values 38 and 40 gives "1|2|N38", NUL, "N40", NUL. The letters keep a
    // value 38 apart from a name "38", and the counts and NULs keep neighbouring entries from
    // running together.
    QByteArray key;
    key.append(QByteArray::number(model->num_dimensions)).append('|');
    for (std::uint32_t d = 0; d < model->num_dimensions; ++d) {
        iba_dimension const& dim = model->dimensions[d];
        key.append(QByteArray::number(dim.num_sizes)).append('|');
        for (std::uint32_t s = 0; s < dim.num_sizes; ++s) {
            iba_size_entry const& size = dim.sizes[s];
            if (size.numeric)
                key.append('N').append(QByteArray::number(size.value));
            else
                key.append('S').append(size.name, static_cast<int>(qstrnlen(size.name, sizeof size.name)));
            key.append('\0');
        }
    }
    return key;
}

int vetdata_are_bsls_equal_in_dim(iba_file_data* m1, iba_file_data* m2, unsigned dim)
{
    unsigned n1 = 0, n2 = 0;
    bool const has1 = IBADataGetNumSizes(m1, dim, &n1) == IbaAccessOk;
    bool const has2 = IBADataGetNumSizes(m2, dim, &n2) == IbaAccessOk;
    // A dimension that neither model can supply counts as equal, one that a single model lacks as
    // different.
    if (!has1 || !has2)
        return has1 == has2 ? 1 : 0;
    if (n1 != n2)
        return 0;
    for (unsigned s = 0; s < n1; ++s) {
        int value1 = 0, value2 = 0, numeric1 = 0, numeric2 = 0;
        char* name1 = nullptr;
        char* name2 = nullptr;
        IBADataGetSizeInfo(m1, dim, s, &value1, &numeric1, &name1);
        IBADataGetSizeInfo(m2, dim, s, &value2, &numeric2, &name2);
        // A size given by value never equals one given by name, even when they read the same.
        if (numeric1 != numeric2)
            return 0;
        if (numeric1 ? value1 != value2 : std::strcmp(name1, name2) != 0)
            return 0;
    }
    return 1;
}

// A missing model equals nothing, not even another missing one.
int vetdata_are_bsls_equal(iba_file_data* m1, iba_file_data* m2)
{
    if (!m1 || !m2 || m1->num_dimensions != m2->num_dimensions)
        return 0;
    for (unsigned dim = 0; dim < m1->num_dimensions; ++dim) {
        if (!vetdata_are_bsls_equal_in_dim(m1, m2, dim))
            return 0;
    }
    return 1;
}

} // namespace

// Falls back to Latin-1 when there is no application instance or it has no such codec.
QString vetdata_compat_text(char const* text)
{
    QorApplication* application = QorApplication::instance();
    QTextCodec* codec = application ? application->codecForCompat() : nullptr;
    return codec ? codec->toUnicode(text) : QString::fromLatin1(text);
}

// The piece files are looked for in the folder of the VET file: the article "ABC" is read from
// "ABC.IBA" there.
QString vetdata_piece_path(vetdata_variant const* variant, tag_vetdata_piece const* piece)
{
    return variant->dir + QLatin1Char('/') + QString::fromLatin1(piece->name) + QStringLiteral(".IBA");
}

// Articles are grouped by the key of their size lists, so the cost grows with the articles,
// not with their pairs.
void vetdata_compare_bsls(vetdata_variant* variant)
{
    std::unordered_map<std::string, std::int32_t> counts;
    std::vector<std::pair<tag_vetdata_piece*, std::string>> keyed;
    for (tag_vetdata_piece* a = variant->pieces; a; a = a->next) {
        a->same_size_count = 0;
        a->reference_match = 0;
        if (!a->model)
            continue;
        keyed.emplace_back(a, sizeListKey(a->model).toStdString());
        ++counts[keyed.back().second];
    }
    // May point into `keyed`, because that vector no longer grows from here on.
    std::pair<tag_vetdata_piece*, std::string> const* reference = nullptr;
    for (auto const& entry : keyed) {
        entry.first->same_size_count = counts[entry.second];
        // Strictly greater, so in a tie the group met first stays the reference. For size lists A,
        // B, B the counts are 1, 2, 2: the second article becomes the reference, and both with
        // list B are marked.
        if (!reference || entry.first->same_size_count > reference->first->same_size_count)
            reference = &entry;
    }
    if (!reference)
        return;
    for (auto const& entry : keyed) {
        if (entry.second == reference->second)
            entry.first->reference_match = 1;
    }
}

// One text shared by all loads and cleared at the start of each, so it has to be read before the
// next load.
QString& vetdata_last_failure()
{
    static QString failure;
    return failure;
}

int VETDataLoadFile(void** handle, QString path, double factor1, double factor2, std::vector<iba_file_data*>& list)
{
    vetdata_last_failure().clear();
    vetdata_variant* variant = new (std::nothrow) vetdata_variant();
    if (!variant)
        return VetCannotOpen;
    variant->dir = QFileInfo(path).path();
    variant->factor1 = factor1;
    variant->factor2 = factor2;
    int const result = vetdata_load_vet(variant, path, list);
    if (result != VetOk) {
        // Copied out before the variant that holds the text is deleted. The caller's handle is
        // written only on success.
        vetdata_last_failure() = variant->failure;
        void* failed = variant;
        releaseVariant(&failed, false);
        return result;
    }
    *handle = variant;
    return VetOk;
}

// The models in the list filled by the load are freed too, so its pointers must not be used
// afterwards.
int VETDataReleaseFile(void** handle)
{
    return releaseVariant(handle, true);
}

// Leaves the models alive; whoever holds the list has to free them.
int VETDataReleaseFileKeepModels(void** handle)
{
    return releaseVariant(handle, false);
}

int VETDataGetNumPieces(void* handle, unsigned* n)
{
    vetdata_variant* variant = variantOf(handle);
    if (!variant)
        return VetNoHandle;
    unsigned count = 0;
    for (tag_vetdata_piece* piece = variant->pieces; piece; piece = piece->next)
        ++count;
    *n = count;
    return VetOk;
}

// quantity2 stands before quantity1 in the parameters. The name and fabric returned are the
// article's own buffers and last only until the variant is released.
int VETDataGetPieceInfo(void* handle, unsigned index, char** name, int* quantity2, int* quantity1, char** fabric,
                        int* status)
{
    tag_vetdata_piece* piece = pieceAt(handle, index);
    if (!piece)
        return VetNoHandle;
    *name = piece->name;
    *quantity2 = piece->quantity2;
    *quantity1 = piece->quantity1;
    *fabric = piece->fabric;
    *status = !piece->model ? VetPieceNotLoaded : piece->reference_match ? VetPieceReference : VetPieceOtherSizes;
    return VetOk;
}

// An article whose file did not load still answers VetOk, with a null model.
int VETDataGetPieceHandle(void* handle, unsigned index, void** model)
{
    tag_vetdata_piece* piece = pieceAt(handle, index);
    if (!piece)
        return VetNoHandle;
    *model = piece->model;
    return VetOk;
}

int VETDataSetPieceMatchFlag(void* handle, unsigned index, int flag)
{
    tag_vetdata_piece* piece = pieceAt(handle, index);
    if (!piece)
        return VetNoHandle;
    piece->match_flag = flag;
    return VetOk;
}

int VETDataAreBSLsEqual(void* model1, void* model2)
{
    return vetdata_are_bsls_equal(static_cast<iba_file_data*>(model1), static_cast<iba_file_data*>(model2));
}

int VETDataAreBSLsEqualInDim(void* model1, void* model2, unsigned dim)
{
    // Null models are turned away here, since the comparison below does not test for them itself.
    if (!model1 || !model2)
        return 0;
    return vetdata_are_bsls_equal_in_dim(static_cast<iba_file_data*>(model1), static_cast<iba_file_data*>(model2), dim);
}

} // namespace QorSystem
