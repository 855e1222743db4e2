#pragma once

#include "IbaData.h"

#include <QString>

#include <cstdint>
#include <vector>

// Reader of Lectra VET variant files: a chain of piece articles, each naming the IBA file of
// one piece in the same directory with two quantities and two texts. Plain procedural code;
// a variant travels as an opaque handle.
namespace QorSystem {

struct tag_vetdata_piece
{
    tag_vetdata_piece* next;
    char* name;               // nine base-40 characters at most
    std::int32_t quantity2;
    std::int32_t quantity1;
    char* fabric;
    char* second_text;
    std::int32_t same_size_count; // loaded pieces (itself included) with equal size lists
    std::int32_t reference_match; // 1 when its size lists equal the reference piece's
    std::int32_t match_flag;
    iba_file_data* model;     // null when its IBA file did not load
    QString failure;          // why its IBA file did not load, in words
};

struct vetdata_variant
{
    tag_vetdata_piece* pieces;
    QString dir;
    double factor1;
    double factor2;
    std::uint64_t cut_short_at; // where an article runs past the end of the file, else 0
    std::uint32_t articles_dropped; // articles not read: cut short or beyond the limit
    QString failure; // why the file was not read, in words
};

// Results.
enum VetResult
{
    VetOk = 0,
    VetNoHandle = 2,
    VetCannotOpen = 3,
};

// Article status of VETDataGetPieceInfo.
enum VetPieceStatus
{
    VetPieceReference = 0,
    VetPieceNotLoaded = 1,
    VetPieceOtherSizes = 2,
};

// The largest variant file read and the most articles it may hold.
const qint64 kVetMaxFileSize = 4 * 1024 * 1024;
const std::uint32_t kVetMaxArticles = 10000;

// The longest text an article keeps, in bytes.
std::uint32_t const vetdata_text_limit = 1023;

// Reads the variant and loads the IBA file of every article, appending the models to `list`
// in article order; the models belong to `list`. 3 when the file cannot be opened.
int VETDataLoadFile(void** handle, QString path, double factor1, double factor2, std::vector<iba_file_data*>& list);
// Releases the variant with the models of its articles; 2 for a null handle.
int VETDataReleaseFile(void** handle);
// Releases the variant and its articles but not their models, which a list holds as well.
int VETDataReleaseFileKeepModels(void** handle);

int VETDataGetNumPieces(void* handle, unsigned* n);
int VETDataGetPieceInfo(void* handle, unsigned index, char** name, int* quantity2, int* quantity1, char** fabric,
                        int* status);
int VETDataGetPieceHandle(void* handle, unsigned index, void** model);
int VETDataSetPieceMatchFlag(void* handle, unsigned index, int flag);
int VETDataAreBSLsEqual(void* model1, void* model2);
int VETDataAreBSLsEqualInDim(void* model1, void* model2, unsigned dim);

// A text of the files in the application's compatibility codec (Latin-1 without one).
QString vetdata_compat_text(char const* text);
// The path of an article's IBA file in the variant's directory.
QString vetdata_piece_path(vetdata_variant const* variant, tag_vetdata_piece const* piece);

// Why the last VETDataLoadFile answered 3, in words (empty after a success).
QString& vetdata_last_failure();

// Sets each article's count of equal size lists and its match with the reference article.
void vetdata_compare_bsls(vetdata_variant* variant);

} // namespace QorSystem
