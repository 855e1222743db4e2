// The sample pattern imported, exported and imported again keeps its pieces, sizes and grading
// within 1e-4 cm.
#include "ExportFixture.h"

#include <PatternExporterFactory.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/QorApplication.h>
#include <QorImpExp/DXFOptions.h>
#include <QorImpExp/ImporterFactory.h>
#include <TestSupport/PluginLoader.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;

namespace {

// Allowed difference per coordinate, for positions, grading offsets and notch directions alike.
double const kPrecision = 1e-4; // cm

// The values are stored as numbers in the import options, so they must not be renumbered.
enum ImportUnit { Inch = 0, Centimeter = 1 };

// Imports through the reader of the format (DXF-AAMA or DXF-ASTM).
bool importFile(QString const& path, ImportUnit unit, DocumentPat& document,
                QString const& format = QStringLiteral("DXF-AAMA"))
{
    // Each format keeps its options under its own key; any format other than DXF-ASTM falls to the
    // AAMA key.
    QString const key = format == QLatin1String("DXF-ASTM") ? QStringLiteral("astm_import_options")
                                                            : QStringLiteral("aama_import_options");
    // The unit goes first in the list, as text: Centimeter is stored as "1". The settings outlast
    // this call, so they must be written before the importer runs and they stay for later imports
    // until overwritten or removed.
    QSettings().setValue(key, QStringList{QString::number(int(unit)), QStringLiteral("1"), QStringLiteral("0"),
                                          QStringLiteral("0")});
    ImporterFactory* factory = Testing::pluginFactory<ImporterFactory>(QStringLiteral("Readkit"));
    boost::shared_ptr<Importer> importer = factory ? factory->createImporter(format) : boost::shared_ptr<Importer>();
    QFile file(path);
    // Evaluated left to right: without an importer the file is not opened, and without an open
    // file nothing is imported. Each of these failures comes back as false for the caller to
    // assert on.
    return importer && file.open(QIODevice::ReadOnly) && importer->importFile(file, path, &document);
}

// Imports with the options as they come: nothing stored, nothing chosen.
bool importFresh(QString const& path, DocumentPat& document, QString const& format)
{
    // The keys of both formats go, including those that record a chosen unit, because an earlier
    // importFile may have stored options that would otherwise decide the unit of this import.
    for (char const* key : {"aama_import_options", "astm_import_options", "aama_import_options_unit_chosen",
                            "astm_import_options_unit_chosen"})
        QSettings().remove(QLatin1String(key));
    ImporterFactory* factory = Testing::pluginFactory<ImporterFactory>(QStringLiteral("Readkit"));
    boost::shared_ptr<Importer> importer = factory ? factory->createImporter(format) : boost::shared_ptr<Importer>();
    QFile file(path);
    return importer && file.open(QIODevice::ReadOnly) && importer->importFile(file, path, &document);
}

// Exports with the stored options of those flags; flags of -1 export with the options as they
// come.
void exportFile(QString const& format, char const* key, int flags, DocumentPat const& document, QString const& path,
                int unit = DXFOptions::Centimeter)
{
    DXFOptions options;
    options.flags = flags;
    options.unit = unit;
    // With negative flags the whole record is removed, so the unit argument has no effect either.
    // Flags of 0 are different: they are stored as options with everything switched off.
    if (flags < 0)
        QSettings().remove(QLatin1String(key));
    else
        QSettings().setValue(QLatin1String(key), QVariant::fromValue(options));
    boost::shared_ptr<Exporter<Document>> exporter = PatternExporterFactory::instance()->createExporter(format);
    // A failed assertion here ends only exportFile, since it returns void. The caller goes on and
    // notices when its import of the path fails.
    ASSERT_TRUE(exporter && exporter->prepare(document));
    // Answers a save dialog with the name it proposes, so that an export which asks for a further
    // file can run unattended. The script is global to the application and is cleared again after
    // the export.
    QorApplication::instance()->setSaveFileScript(
        [](QString const&, QString const&, QString const& proposed, int*) { return proposed; });
    // The file is local, so it is closed and its buffer written out on return, before the caller
    // reads the path back.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    exporter->exportDocument(document, &file, path);
    QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
}

double precision = kPrecision;

// Compares each axis by itself rather than the distance: points 0.00009 apart in both x and y are
// near, although they lie about 0.000127 from each other.
bool near(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return std::fabs(a.x() - b.x()) <= precision && std::fabs(a.y() - b.y()) <= precision;
}

// A point of a piece where the piece's lower left corner is the origin, with its offsets
// and, for a notch, its direction.
struct PlacedPoint
{
    GeoPoint2D position;
    std::vector<GeoPoint2D> deltas;
    int code;
    GeoPoint2D notchDirection;
};

// Two passes, because the corner is known only after all points are seen. With a lowest x of 10
// and a lowest y of 20, a point at (12, 25) is placed at (2, 5), so two copies of a piece compare
// equal wherever they lie. The corner comes from base positions alone; graded sizes do not shift
// it.
std::vector<PlacedPoint> placedPoints(PiecePat const& piece, int sizeCount)
{
    GeoRectangle bounds;
    for (CDbPointQOR const* point : piece.group()->vectors())
        bounds.include(point->basePosition());
    std::vector<PlacedPoint> points;
    for (CDbPointQOR const* point : piece.group()->vectors()) {
        // A direction is no position, so the corner is not subtracted from it. Points that are not
        // notches get the default point, which makes them equal in this respect.
        GeoPoint2D const direction =
            point->isNotch() ? GeoPoint2D(point->notchDirectionX(), point->notchDirectionY()) : GeoPoint2D();
        PlacedPoint placed{point->basePosition() - GeoPoint2D(bounds.minX(), bounds.minY()), {}, point->featureCode(),
                           direction};
        // One offset per size, the base size included, so the lists of the two documents line up
        // index by index.
        for (int s = 0; s < sizeCount; ++s)
            placed.deltas.push_back(point->delta(t_0_Based(s)));
        points.push_back(placed);
    }
    return points;
}

// Runs over the sizes of a, so b needs at least as many offsets. expectSameDocument meets this by
// building both lists with the same size count.
bool sameGrading(PlacedPoint const& a, PlacedPoint const& b)
{
    for (size_t s = 0; s < a.deltas.size(); ++s)
        if (!near(a.deltas[s], b.deltas[s]))
            return false;
    return true;
}

// Pieces are matched by name, or by their place in the document where the reader names them
// after their block numbers (DXF-ASTM).
void expectSameDocument(DocumentPat const& original, DocumentPat const& copy, bool byName, bool sizeNames = true)
{
    QListEx<GradingSize> const sizes = original.gradingNest().sizeList();
    // Asserted rather than expected, because the loop below indexes the copy's sizes by the
    // original's count.
    ASSERT_EQ(sizes.size(), copy.gradingNest().sizeCount());
    for (int s = 0; s < sizes.size(); ++s) {
        if (sizeNames) {
            EXPECT_EQ(sizes[s].name().toStdString(), copy.gradingNest().sizeList()[s].name().toStdString());
        }
        EXPECT_EQ(sizes[s].number, copy.gradingNest().sizeList()[s].number);
    }
    // The base size is compared by its place in the list, which also works where the size names
    // are not kept.
    EXPECT_EQ(original.gradingNest().indexOf(original.gradingNest().mediumSize()),
              copy.gradingNest().indexOf(copy.gradingNest().mediumSize()));

    // Equal counts also keep the lookup by index within the copy's list.
    ASSERT_EQ(original.pieces().size(), copy.pieces().size());
    for (int index = 0; index < original.pieces().size(); ++index) {
        PiecePatPtr const piece = original.pieces()[index];
        SCOPED_TRACE(piece->name().toStdString());
        // By name the search starts from an empty pointer, so a piece without a namesake fails the
        // assertion below. If several pieces share the name, the last one is taken.
        PiecePatPtr again = byName ? PiecePatPtr() : copy.pieces()[index];
        for (PiecePatPtr const& candidate : copy.pieces())
            if (byName && candidate->name() == piece->name())
                again = candidate;
        ASSERT_TRUE(again);
        EXPECT_EQ(piece->group()->getFirstGabarit()->pointCount(), again->group()->getFirstGabarit()->pointCount());
        EXPECT_EQ(piece->group()->punchHoles().size(), again->group()->punchHoles().size());
        EXPECT_EQ(piece->group()->lines().size(), again->group()->lines().size());

        std::vector<PlacedPoint> const before = placedPoints(*piece, sizes.size());
        std::vector<PlacedPoint> const after = placedPoints(*again, sizes.size());
        EXPECT_EQ(before.size(), after.size());
        for (PlacedPoint const& point : before) {
            // The order of the points does not matter: any point of the copy with the same place,
            // code, grading and notch direction will do. One point of the copy may answer for
            // several of the original, which is why the number of points is compared separately.
            bool found = false;
            for (PlacedPoint const& other : after)
                found = found || (near(point.position, other.position) && point.code == other.code &&
                                  sameGrading(point, other) && near(point.notchDirection, other.notchDirection));
            EXPECT_TRUE(found) << "point at " << point.position << " code " << point.code;
        }
    }
}

// A drawing exported in `format` with the export options `flags` under `key`, into `file`.
struct ExportCase
{
    char const* format;
    char const* key;
    int flags;
    char const* file;
};

} // namespace

TEST(RoundTrip, SamplePatternKeepsPiecesSizesAndGrading)
{
    QTemporaryDir folder;
    DocumentPatPtr original(new DocumentPat);
    // The sample is read in inches, while the copies below are read in centimetres, the unit
    // exportFile writes by default. A mismatch there would scale each piece by 2.54 and fail the
    // comparison.
    ASSERT_TRUE(importFile(Testing::samplePattern(), Inch, *original));
    ASSERT_EQ(3, original->pieces().size());

    // Each drawing is read back by the reader of its own format.
    ExportCase const cases[] = {
        {"DXF-AAMA", "aama_export_options", DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::Specials,
         "rules.aama.dxf"},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::Specials,
         "rules.astm.dxf"},
        {"DXF-AAMA", "aama_export_options", DXFOptions::Grading | DXFOptions::Specials, "sizes.aama.dxf"},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Grading | DXFOptions::Specials, "sizes.astm.dxf"},
    };
    for (ExportCase const& c : cases) {
        SCOPED_TRACE(c.file);
        QString const path = folder.filePath(QLatin1String(c.file));
        // The first two cases carry the grading through a rule table and the last two go without
        // one, so both ways are read back in both formats.
        exportFile(QLatin1String(c.format), c.key, c.flags, *original, path);
        DocumentPatPtr copy(new DocumentPat);
        ASSERT_TRUE(importFile(path, Centimeter, *copy, QLatin1String(c.format)));
        // The last argument chooses the matching of pieces: by name for DXF-AAMA, by index for
        // DXF-ASTM.
        expectSameDocument(*original, *copy, QLatin1String(c.format) == QLatin1String("DXF-AAMA"));
    }
}

// With every panel as it comes, each drawing states its unit and comes back at its true size:
// positions and gradings within 1e-4 cm.
TEST(RoundTrip, OwnExportsComeBackWithTheOptionsAsTheyCome)
{
    QTemporaryDir folder;
    DocumentPatPtr original(new DocumentPat);
    // No unit is passed in this test: importFresh clears the stored options before the sample and
    // before each copy is read.
    ASSERT_TRUE(importFresh(Testing::samplePattern(), *original, QStringLiteral("DXF-AAMA")));
    ASSERT_EQ(3, original->pieces().size());
    // Flags of -1 remove the stored export options, so the first two cases run on the exporter's
    // defaults. The last two store theirs, in centimetres and without the rule table.
    ExportCase const cases[] = {
        {"DXF-AAMA", "aama_export_options", -1, "fresh.aama.dxf"},
        {"DXF-ASTM", "astm_export_options", -1, "fresh.astm.dxf"},
        {"DXF-AAMA", "aama_export_options", DXFOptions::Grading | DXFOptions::SizeNumbers, "sizes.aama.dxf"},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Grading | DXFOptions::SizeNumbers, "sizes.astm.dxf"},
    };
    for (ExportCase const& c : cases) {
        SCOPED_TRACE(c.file);
        QString const path = folder.filePath(QLatin1String(c.file));
        exportFile(QLatin1String(c.format), c.key, c.flags, *original, path);
        DocumentPatPtr copy(new DocumentPat);
        ASSERT_TRUE(importFresh(path, *copy, QLatin1String(c.format)));
        // Size names are left out of the comparison here, but the size numbers, their order and
        // the base size must still agree.
        expectSameDocument(*original, *copy, QLatin1String(c.format) == QLatin1String("DXF-AAMA"), false);
    }
}

// Far from the origin, where a metre is a small part of a coordinate, in every unit of the
// drawing: positions and gradings still within 1e-4 cm.
TEST(RoundTrip, PiecesFarOutComeBackInEveryUnit)
{
    QTemporaryDir folder;
    DocumentPatPtr original(new DocumentPat);
    ASSERT_TRUE(importFresh(Testing::samplePattern(), *original, QStringLiteral("DXF-AAMA")));
    GeoPoint2D const farOut(9876.54321, -8765.43219);
    // The original itself is moved once, before the loop, so every case exports the shifted
    // pieces. The comparison subtracts each piece's corner, so the shift cancels out and what
    // remains is the rounding of the large coordinates.
    for (PiecePatPtr const& piece : original->pieces())
        piece->group()->translationTotal(&farOut, false, 0);
    // The x shift of 9876.54321 cm is 98765.4321 mm. Kept to six significant digits it would
    // become 98765.4, an error of 0.00321 cm and far over the tolerance, so large coordinates need
    // their decimals.
    int const flags = DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers;
    struct Case
    {
        char const* format;
        char const* key;
        // The unit changes how much a lost decimal costs. Rounding to 4 decimals can be off by
        // 0.00005 of a unit: 0.000005 cm in millimetres, but 0.000127 cm in inches, which is more
        // than the tolerance.
        int unit;
        char const* file;
    } const cases[] = {
        {"DXF-AAMA", "aama_export_options", DXFOptions::Centimeter, "cm.aama.dxf"},
        {"DXF-AAMA", "aama_export_options", DXFOptions::Millimeter, "mm.aama.dxf"},
        {"DXF-AAMA", "aama_export_options", DXFOptions::Inch, "inch.aama.dxf"},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Millimeter, "mm.astm.dxf"},
        {"DXF-ASTM", "astm_export_options", DXFOptions::Inch, "inch.astm.dxf"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        QString const path = folder.filePath(QLatin1String(c.file));
        exportFile(QLatin1String(c.format), c.key, flags, *original, path, c.unit);
        DocumentPatPtr copy(new DocumentPat);
        ASSERT_TRUE(importFresh(path, *copy, QLatin1String(c.format)));
        expectSameDocument(*original, *copy, QLatin1String(c.format) == QLatin1String("DXF-AAMA"), false);
    }
}
