// The host's verbs over the conversion library's older IBA to AAMA DXF converter: "iba2dxf"
// writes IBA pieces as drawings with their rule files, "dxfload" reads such a drawing back and
// prints it. The converter's functions have C++ linkage, so they are found by their mangled
// names (the Itanium ABI of this platform).
#include "HostSession.h"

#include <QorCore/PluginLibrary.h>

#include <QFileInfo>
#include <QTextStream>

#include <iostream>
#include <vector>

namespace QorSystem {

// Declared in QorSystem and not in the unnamed namespace below, since it is the library's type.
// Only a vector of pointers to it is handed to loadIba and nothing here looks inside one, so the
// incomplete type is enough.
struct iba_file_data;

namespace {

// The converter's entry points, by mangled name.
struct OlderConverter {
    // The typedefs have to be kept in step with the library by hand: a mangled name carries the
    // parameter types but not the return type, and find casts whatever symbol it gets. QString by
    // value and std::vector by reference cross the library boundary here, so both sides must share
    // the same Qt and C++ library ABI.
    typedef int (*LoadIba)(QString, void**, double, double, std::vector<iba_file_data*>&);
    typedef int (*ReleaseIba)(void*);
    typedef int (*CreateConversion)(void**, char*, char*, int, int, int);
    // Takes the address of the handle, while ReleaseIba takes the handle itself. Passing an
    // address to ReleaseIba would still compile, because void** converts to void*.
    typedef int (*ReleaseConversion)(void**);
    typedef int (*AddIba)(void*, void*, char*, unsigned*);
    typedef int (*Convert)(void*);
    typedef int (*NumFiles)(void*, unsigned*);
    typedef int (*WriteFile)(void*, unsigned);
    typedef int (*FullFileName)(void*, unsigned, char*);
    typedef int (*LoadDxf)(void**, char const*);
    typedef int (*ReleaseDxf)(void**);
    typedef int (*Count)(void*, int*);
    typedef int (*CountOf)(void*, int, int*);
    typedef int (*CountOf2)(void*, int, int, int*);
    typedef int (*SizeName)(void*, int, int, char**);
    typedef int (*PieceAttributes)(void*, int, char**, int*, int*, char**);
    typedef int (*ElementAttributes)(void*, int, int, int*, int*);
    // After the drawing, piece, element and point, the outputs follow in the order printDrawing
    // passes them: layer, curve, x, y, notch, depth, angle, group39. Neighbours share a type, so
    // the compiler does not notice two swapped arguments.
    typedef int (*PointAttributes)(void*, int, int, int, int*, int*, double*, double*, int*, double*, double*, double*);
    // The five ints are passed as piece, element, point, size set, size.
    typedef int (*Delta)(void*, int, int, int, int, int, double*, double*);
    typedef int (*ActiveSize)(void*, int);
    typedef char const* (*LoadMessage)();
    typedef QString (*LoadFailure)();

    // The pointers have no initial value; olderConverter sets each to a symbol or to null. A
    // required one may be called only after `complete` was checked, an optional one only after its
    // own null test.
    LoadIba loadIba;
    ReleaseIba releaseIba;
    CreateConversion createConversion;
    ReleaseConversion releaseConversion;
    AddIba addIba;
    Convert convert;
    NumFiles numFiles;
    WriteFile writeFile;
    FullFileName fullFileName;
    LoadDxf loadDxf;
    ReleaseDxf releaseDxf;
    Count numPieces;
    Count numSizeSets;
    CountOf numSizes;
    CountOf baseSize;
    SizeName sizeName;
    PieceAttributes pieceAttributes;
    CountOf numElements;
    ElementAttributes elementAttributes;
    CountOf2 numPoints;
    PointAttributes pointAttributes;
    Delta delta;
    ActiveSize resetActiveSize;
    // Optional: the words of the last load.
    LoadMessage loadMessage;
    LoadFailure ibaFailure;

    // Every entry point was found.
    bool complete = true;
};

// Looks the name up in list order and takes the first library that exports it; Function is deduced
// from the field, so the cast follows the field's typedef. A miss leaves the pointer null and
// clears `complete`. Nothing here sets the flag back to true, so one miss among many lookups is
// still seen at the end.
template <typename Function>
void find(std::vector<boost::shared_ptr<PluginLibrary>> const& libraries, char const* name, Function& function,
    bool& complete)
{
    function = nullptr;
    for (boost::shared_ptr<PluginLibrary> const& library : libraries) {
        if (void* symbol = library->symbol(name)) {
            function = reinterpret_cast<Function>(symbol);
            return;
        }
    }
    complete = false;
}

// Resolves the whole table afresh for each verb. The result holds bare pointers into the
// libraries, so it may be used only while they stay loaded.
OlderConverter olderConverter(std::vector<boost::shared_ptr<PluginLibrary>> const& libraries)
{
    OlderConverter c;
    find(libraries, "_ZN9QorSystem15IBADataLoadFileE7QStringPPvddRSt6vectorIPNS_13iba_file_dataESaIS5_EE", c.loadIba,
        c.complete);
    find(libraries, "_ZN9QorSystem18IBADataReleaseFileEPv", c.releaseIba, c.complete);
    find(libraries, "_ZN9QorSystem23IBA2DXFCreateConversionEPPvPcS2_iii", c.createConversion, c.complete);
    find(libraries, "_ZN9QorSystem24IBA2DXFReleaseConversionEPPv", c.releaseConversion, c.complete);
    find(libraries, "_ZN9QorSystem17IBA2DXFAddIBAFileEPvS0_PcPj", c.addIba, c.complete);
    find(libraries, "_ZN9QorSystem14IBA2DXFConvertEPv", c.convert, c.complete);
    find(libraries, "_ZN9QorSystem18IBA2DXFGetNumFilesEPvPj", c.numFiles, c.complete);
    find(libraries, "_ZN9QorSystem16IBA2DXFWriteFileEPvj", c.writeFile, c.complete);
    find(libraries, "_ZN9QorSystem22IBA2DXFGetFullFileNameEPvjPc", c.fullFileName, c.complete);
    find(libraries, "_ZN9QorSystem15DXFLoadFromFileEPPvPKc", c.loadDxf, c.complete);
    find(libraries, "_ZN9QorSystem14DXFReleaseFileEPPv", c.releaseDxf, c.complete);
    find(libraries, "_ZN9QorSystem15DXFGetNumPiecesEPvPi", c.numPieces, c.complete);
    find(libraries, "_ZN9QorSystem17DXFGetSizeSetsNumEPvPi", c.numSizeSets, c.complete);
    find(libraries, "_ZN9QorSystem14DXFGetSizesNumEPviPi", c.numSizes, c.complete);
    find(libraries, "_ZN9QorSystem14DXFGetBaseSizeEPviPi", c.baseSize, c.complete);
    find(libraries, "_ZN9QorSystem14DXFGetSizeNameEPviiPPc", c.sizeName, c.complete);
    find(libraries, "_ZN9QorSystem21DXFGetPieceAttributesEPviPPcPiS3_S2_", c.pieceAttributes, c.complete);
    find(libraries, "_ZN9QorSystem17DXFGetNumElementsEPviPi", c.numElements, c.complete);
    find(libraries, "_ZN9QorSystem23DXFGetElementAttributesEPviiPiS1_", c.elementAttributes, c.complete);
    find(libraries, "_ZN9QorSystem15DXFGetNumPointsEPviiPi", c.numPoints, c.complete);
    find(libraries, "_ZN9QorSystem21DXFGetPointAttributesEPviiiPiS1_PdS2_S1_S2_S2_S2_", c.pointAttributes, c.complete);
    find(libraries, "_ZN9QorSystem11DXFGetDeltaEPviiiiiPdS1_", c.delta, c.complete);
    find(libraries, "_ZN9QorSystem18DXFResetActiveSizeEPvi", c.resetActiveSize, c.complete);
    // A throwaway flag: a library without these two functions still counts as complete, and the
    // callers then go without the extra words in their messages.
    bool optional = true;
    find(libraries, "_ZN9QorSystem17DXFGetLoadMessageEv", c.loadMessage, optional);
    find(libraries, "_ZN9QorSystem20ibadata_load_failureEv", c.ibaFailure, optional);
    return c;
}

// Fixed notation with four decimals and a point whatever the locale: 0.025 prints as 0.0250.
QString number(double value) { return QString::number(value, 'f', 4); }

// Prints a loaded drawing: units, size sets, and each piece with its elements and points.
void printDrawing(OlderConverter const& c, void* drawing, QTextStream& out)
{
    // The statuses of these calls are not looked at. Each count starts at 0, so a call that writes
    // nothing makes its loop run zero times.
    int sets = 0;
    c.numSizeSets(drawing, &sets);
    out << "Size sets: " << sets << "\n";
    for (int set = 0; set < sets; ++set) {
        int sizes = 0;
        int base = 0;
        c.numSizes(drawing, set, &sizes);
        c.baseSize(drawing, set, &base);
        c.resetActiveSize(drawing, set);
        QStringList names;
        for (int s = 0; s < sizes; ++s) {
            char* name = nullptr;
            c.sizeName(drawing, set, s, &name);
            // The name is read as Latin-1; a pointer still null gives an empty string, printed as
            // "".
            names << QStringLiteral("\"%1\"").arg(QString::fromLatin1(name));
        }
        // Indices count from 0 in the calls and from 1 in the print: set 0 with base index 2 shows
        // as "1: ... base 3".
        out << "  " << set + 1 << ": sizes " << names.join(QLatin1Char(' ')) << " base " << base + 1 << "\n";
    }
    int pieces = 0;
    c.numPieces(drawing, &pieces);
    out << "Pieces: " << pieces << "\n";
    for (int piece = 0; piece < pieces; ++piece) {
        char* name = nullptr;
        char* fabric = nullptr;
        int quantity1 = 0;
        int quantity2 = 0;
        c.pieceAttributes(drawing, piece, &name, &quantity1, &quantity2, &fabric);
        out << "Piece " << piece + 1 << " \"" << QString::fromLatin1(name) << "\" quantity " << quantity1 << ","
            << quantity2 << " fabric \"" << QString::fromLatin1(fabric) << "\"\n";
        int elements = 0;
        c.numElements(drawing, piece, &elements);
        for (int element = 0; element < elements; ++element) {
            int type = 0;
            int closed = 0;
            int points = 0;
            c.elementAttributes(drawing, piece, element, &type, &closed);
            c.numPoints(drawing, piece, element, &points);
            out << "  Element " << element + 1 << ": type " << type << (closed ? " closed" : " open") << ", " << points
                << " points\n";
            for (int point = 0; point < points; ++point) {
                int layer = 0, curve = 0, notch = 0;
                double x = 0, y = 0, depth = 0, angle = 0, group39 = 0;
                // Every output needs a place to write to, so group39 is fetched too although it is
                // not printed.
                c.pointAttributes(
                    drawing, piece, element, point, &layer, &curve, &x, &y, &notch, &depth, &angle, &group39);
                out << "    #" << point + 1 << " (" << number(x) << ", " << number(y) << ") layer " << layer
                    << (curve ? " curve" : " turn");
                // Depth and angle are printed only for a point whose notch value is not zero.
                if (notch)
                    out << " notch " << notch << " depth " << number(depth) << " angle " << number(angle);
                int sizes = 0;
                // Grading comes from size set 0 alone, whatever the number of sets: one (dx, dy)
                // pair per size of that set, so three sizes give three pairs on each point's line.
                // Without a size set the word "grading" is left out as well.
                c.numSizes(drawing, 0, &sizes);
                if (sets > 0) {
                    out << " grading";
                    for (int s = 0; s < sizes; ++s) {
                        double dx = 0, dy = 0;
                        c.delta(drawing, piece, element, point, 0, s, &dx, &dy);
                        out << " (" << number(dx) << ", " << number(dy) << ")";
                    }
                }
                out << "\n";
            }
        }
    }
}

} // namespace

// Takes six arguments in the order FLAGS, MAIN, SECOND, DIR, MODEL, FILES, and reads them by index
// without counting, so the caller must have made sure of six. Numbers, names and the folder are
// checked before the library is asked for anything; then the pieces are loaded and added,
// converted together, and written one drawing at a time.
bool HostSession::convertIbaToDxf(QStringList const& arguments)
{
    QString const failed = QStringLiteral("iba2dxf failed: %1");
    OlderConverter const c = olderConverter(m_libraries);
    if (!c.complete)
        return fail(failed.arg(QStringLiteral("no conversion library with the older converter is loaded")));
    bool readable[3];
    // Base 0 lets the prefix choose the base: "0x1F" is 31 and "010" is 8. MAIN and SECOND are
    // plain decimal, where "010" is 10 and "0x1F" is refused.
    int const flags = arguments[0].toInt(&readable[0], 0);
    int const mainDimension = arguments[1].toInt(&readable[1]);
    int const secondDimension = arguments[2].toInt(&readable[2]);
    if (!readable[0] || !readable[1] || !readable[2])
        return fail(failed.arg(QStringLiteral("FLAGS, MAIN and SECOND must be numbers")));
    // Folder and model are kept in named, non-const arrays because createConversion takes char*;
    // their data lives until the function returns.
    QByteArray folder = QFile::encodeName(arguments[3]);
    QByteArray model = arguments[4].toLocal8Bit();
    // The drawings are named after MODEL inside DIR: a name, not a path.
    if (model.isEmpty() || model.contains('/') || model == "." || model == "..")
        return fail(failed.arg(QStringLiteral("MODEL \"%1\" must name a file in DIR, without a folder").arg(arguments[4])));
    if (!QFileInfo(arguments[3]).isDir())
        return fail(failed.arg(QStringLiteral("DIR %1 is not a folder").arg(arguments[3])));
    // Empty parts are dropped, so "a.iba,,b.iba," gives two files. A comma always separates, so a
    // file name cannot contain one.
    QStringList const files = arguments[5].split(QLatin1Char(','), Qt::SkipEmptyParts);

    std::vector<void*> loaded;
    void* conversion = nullptr;
    // From here on each return has to go through finish, which frees what was made so far and
    // passes the result on. The conversion goes first, because it was given the piece handles
    // through addIba.
    auto finish = [&](bool result) {
        if (conversion)
            c.releaseConversion(&conversion);
        for (void* piece : loaded)
            c.releaseIba(piece);
        return result;
    };
    int status = c.createConversion(&conversion, folder.data(), model.data(), flags, mainDimension, secondDimension);
    if (status != 0)
        return finish(fail(failed.arg(QStringLiteral("the conversion was refused (status %1)").arg(status))));
    for (QString const& file : files) {
        void* piece = nullptr;
        // loadIba demands a list to fill; it is new for each file and not read here.
        std::vector<iba_file_data*> list;
        int const result = c.loadIba(file, &piece, 1.0, 0.025, list);
        if (result != 0) {
            // Asked for right after the failed load, before another call into the library. Without
            // the optional function, or with an empty answer, the message ends after the result
            // number.
            QString const why = c.ibaFailure ? c.ibaFailure() : QString();
            return finish(fail(failed.arg(QStringLiteral("cannot load %1 (result %2)%3")
                                              .arg(file)
                                              .arg(result)
                                              .arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why))));
        }
        // Recorded only after a successful load, so finish releases no handle from a load that
        // failed.
        loaded.push_back(piece);
        // Only the last ending is cut: "in/front.v2.iba" is added as "front.v2".
        QByteArray name = QFileInfo(file).completeBaseName().toLocal8Bit();
        unsigned index = 0;
        c.addIba(conversion, piece, name.data(), &index);
    }
    status = c.convert(conversion);
    if (status != 0)
        return finish(fail(failed.arg(QStringLiteral("the pieces were not converted (status %1)").arg(status))));
    unsigned drawings = 0;
    c.numFiles(conversion, &drawings);
    for (unsigned d = 0; d < drawings; ++d) {
        // fullFileName is not told the buffer's size, so the buffer must be large enough
        // beforehand. It grows with the folder: an 8-byte folder name gives 1108 bytes, all zero
        // at first.
        std::vector<char> path(folder.size() + 1100);
        c.fullFileName(conversion, d, path.data());
        // The writer replaces the name's extension with ".dxf".
        QFileInfo const target(QFile::decodeName(path.data()));
        // Worked out for the messages only; writeFile gets just the index. A full name
        // "out/coat.v1.txt" is reported as "out/coat.v1.dxf".
        QString const drawing = target.path() + QLatin1Char('/') + target.completeBaseName() + QStringLiteral(".dxf");
        // The first drawing that fails ends the run. Those written before it stay in the folder.
        status = c.writeFile(conversion, d);
        if (status != 0)
            return finish(fail(failed.arg(QStringLiteral("%1 was not written (status %2): its name must stay in %3, "
                                                         "and the folder must take the file; an old file stays")
                                              .arg(drawing)
                                              .arg(status)
                                              .arg(arguments[3]))));
        m_out << "wrote " << drawing << "\n";
    }
    m_out.flush();
    return finish(true);
}

// A status other than 0 fails the verb, with the library's message added if there is one. Status 0
// with a message is a success with a warning: the drawing is still printed and the result is true.
bool HostSession::loadOlderDxf(QString const& fileName)
{
    QString const failed = QStringLiteral("dxfload %1 failed: %2");
    OlderConverter const c = olderConverter(m_libraries);
    if (!c.complete)
        return fail(failed.arg(fileName, QStringLiteral("no conversion library with the older converter is loaded")));
    void* drawing = nullptr;
    QByteArray const path = QFile::encodeName(fileName);
    int const status = c.loadDxf(&drawing, path.constData());
    // Fetched straight after the load, since it speaks of the last one, and copied into a QString
    // before any further call into the library.
    QString const message = c.loadMessage ? QString::fromLocal8Bit(c.loadMessage()) : QString();
    if (status != 0)
        return fail(failed.arg(fileName, QStringLiteral("status %1").arg(status)
                                             + (message.isEmpty() ? QString() : QStringLiteral(": ") + message)));
    // What was whole is printed; what was cut short is said.
    if (!message.isEmpty()) {
        // Flushed first, so that output already buffered comes out ahead of the warning, which
        // goes to the error stream.
        m_out.flush();
        std::cerr << "qorhost: dxfload " << fileName.toStdString() << ": warning: " << message.toStdString()
                  << std::endl;
    }
    m_out << "Drawing \"" << fileName << "\"\n";
    printDrawing(c, drawing, m_out);
    m_out.flush();
    // Released only after printing, as printDrawing queries the handle throughout.
    c.releaseDxf(&drawing);
    return true;
}

} // namespace QorSystem
