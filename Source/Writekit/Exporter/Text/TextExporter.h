#pragma once

#include "TextExportOptions.h"

#include <QorCore/QListEx.h>
#include <QorImpExp/TextIndexList.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class QIODevice;
class QTextStream;

namespace QorSystem {

class DocumentPat;
class PiecePat;

// The column text writer of "Text File" and "QOR System Manager (txt)": one line per piece of
// stylePieces(2), or per piece and size, each field followed by the field separator; no header.
// The columns come from a table (getFunctorsList) and a list of column numbers.
class TextExporter
{
public:
    // Writes one field, and its separator, of a line for a piece and a 0-based size index.
    typedef boost::function<void(QTextStream&, DocumentPat const&, boost::shared_ptr<PiecePat> const&,
                                 TextExportOptions const&, int)>
        ColumnWriter;
    typedef QListEx<ColumnWriter> ColumnTable;

    // Column numbers of the "Text File" table by kind: 0 to 6 document, 7 to 10 size, 11 to 32
    // piece, 33 and above per-size piece columns.
    static constexpr int kFirstSizeColumn = 7;
    static constexpr int kFirstPieceColumn = 11;
    static constexpr int kFirstMeasureColumn = 33;

    // Writes the document to the open device in text mode with the locale's codec and leaves
    // it open; the file name is not used. An empty list writes the whole table with the
    // caller's column kinds; otherwise each number that names a column adds it (again when
    // repeated), and every number sets the kind of its range in a copy of the options.
    virtual void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                                TextExportOptions const& options, TextIndexList const& indices);
    // The 38 columns of "Text File", in column number order.
    virtual ColumnTable getFunctorsList();

    // Document columns.
    static void exportFileName(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    static void exportLocation(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    static void exportComments(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    static void exportKeywords(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    static void exportCreationDate(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    static void exportModificationDate(QTextStream& stream, DocumentPat const& document,
                                       TextExportOptions const& options);
    static void exportDateStamp(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    static void exportSizeCount(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options);
    // Size columns: the line's size in a per-size line, else every size.
    static void exportSizes(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                            int sizeIndex);
    static void exportBreaks(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                             int sizeIndex);
    static void exportSpecials(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                               int sizeIndex);
    // Piece columns.
    typedef boost::shared_ptr<PiecePat> PiecePtr;
    static void exportPatternNo(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportPieceName(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportDescription(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportPieceCode(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportReferenceCode(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportQuantity(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportSingle(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportFabricId(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportSimpleNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportDoubleNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportVNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportUserNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportPunchHoles(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportUserPunchHoles(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportRotationOn(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportRotationDegree(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportSymmetryX(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportSymmetryY(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportFineRotation(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportPieceFollowUp(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportPieceSymmetry(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    static void exportMarkerId(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options);
    // Per-size piece columns.
    static void exportArea(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                           TextExportOptions const& options, int sizeIndex);
    static void exportStraightLen(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                  TextExportOptions const& options, int sizeIndex);
    static void exportCurveLen(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                               TextExportOptions const& options, int sizeIndex);
    static void exportPieceWidth(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                 TextExportOptions const& options, int sizeIndex);
    static void exportPieceHeight(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                  TextExportOptions const& options, int sizeIndex);

protected:
    // Never deleted through this base: the adapters derive from it second.
    ~TextExporter() {}
};

} // namespace QorSystem
