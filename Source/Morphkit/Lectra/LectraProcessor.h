#pragma once

#include "ConverterPieces.h"
#include "IbaData.h"
#include "Processor.h"

#include <Shapebase/GradingNest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace QorSystem {

// Converts a Lectra VET variant file with its IBA piece files, or one IBA piece file, into
// graded pieces of a document.
class LectraProcessor : public Processor
{
public:
    explicit LectraProcessor(QString const& path);
    ~LectraProcessor() override;

    // Loads the file, sets the document's size set from the piece with the most sizes and
    // adds one piece per converted record. False, with a hint line, when the file cannot
    // be loaded.
    bool buildDocument(DocumentPat& doc) override;
    // Loads a file ending in VET or IBA (any case) into the loaded pieces.
    virtual bool open(QString const& path);

private:
    // Frees the loaded pieces.
    void releasePieces();

    std::vector<iba_file_data*> m_pieces; // owned
    QString m_path;
    QString m_failure; // why open() failed, in words
};

namespace Lectra {

// The sizes of one loaded piece: its size numbers and names and the position of its base.
struct PieceSizes
{
    std::vector<SizeNumber> numbers;
    QStringList names;
    int basePosition = 0;
};

PieceSizes pieceSizes(iba_file_data const* piece);
// The size set of the piece with the most sizes (the first of equal counts), each size
// categorised by its distance from the base; stores each piece's base position in it.
GradingNest sizeSetOf(std::vector<iba_file_data*> const& pieces);

// The converted records of the pieces: outline, internal lines, punch holes, mirror line,
// grain rotation and piece information; a quantity pair gives two records.
std::vector<Converter::ConverterPieces> generatePiece(GradingNest nest, std::vector<iba_file_data*> pieces);
// The same records, each line's points freed as soon as they are read: the pieces keep their
// sizes and texts, their lines no points.
std::vector<Converter::ConverterPieces> takePieces(GradingNest const& nest, std::vector<iba_file_data*> const& pieces);
// Pads a point's grading with zero vectors to the size count: in front when the piece's base
// lies before the set's base position, behind otherwise. Throws when it has too many.
void setNotGradingPointToZero(int sizeCount, int deltaCount, int basePosition, iba_file_data* piece, Point& point);
// Appends the record and, when its quantity asks for a pair, a second record.
void splitPiece(std::vector<Converter::ConverterPieces>& out, Converter::ConverterPieces record);

} // namespace Lectra
} // namespace QorSystem
