// IBA pieces written as an AAMA DXF drawing with its rule file, read back by the project's
// DXF-AAMA import through the host.
#include "Lectra/IbaFixture.h"
#include "DxfData.h"
#include "Iba2Dxf.h"
#include "IbaData.h"

#include <TestSupport/HostRunner.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// Keeps the models of one test and releases them when the test ends, also when an ASSERT leaves it
// early. Tests therefore use the handles from load but never release them.
struct LoadedModels {
    ~LoadedModels()
    {
        for (iba_file_data* m : list)
            IBADataReleaseFile(m);
    }
    void* load(QString const& path)
    {
        void* handle = nullptr;
        // ASSERT cannot be used in a function that returns a value, so a failed load is only
        // recorded here. The tests assert that the handle is not null before they use it.
        EXPECT_EQ(IbaLoaded, IBADataLoadFile(path, &handle, 1.0, 0.025, list));
        return handle;
    }
    std::vector<iba_file_data*> list;
};

QString sizeLabel(void* model, unsigned size) { return QString::fromStdString(iba2dxf_size_label(model, 0, size)); }

int outlineNotches(void* model)
{
    unsigned points = 0;
    IBADataGetNumPoints(model, 0, &points);
    int notches = 0;
    for (unsigned p = 0; p < points; ++p) {
        int has = 0, x = 0, y = 0, attribute = 0;
        IBADataGetNotchInfo(model, 0, p, &has, &x, &y, &attribute);
        notches += has ? 1 : 0;
    }
    return notches;
}

IbaFixture::Point record(int kind, int mode, IbaFixture::Pairs deltas, int lineType = 0, int attribute = 0)
{
    IbaFixture::Point p;
    p.kind = kind;
    p.mode = mode;
    p.deltas = deltas;
    p.lineType = lineType;
    p.attribute = attribute;
    return p;
}

// A graded outline with a notch, a grain line and an attribute point, over sizes 36, 38, 40.
std::string yokeFile()
{
    IbaFixture::File f;
    f.text = "Yoke";
    // Steps of 2 on both sides of base 38, from 36 to 40, give the three sizes 36, 38 and 40.
    f.sizes.first = 36, f.sizes.stepBelow = 2, f.sizes.base = 38, f.sizes.stepAbove = 2;
    f.sizes.brk = 40, f.sizes.last = 40;
    // Records and coordinates run in parallel, seven of each: four outline corners, the two ends
    // of the 'Q' grain line and the attribute point. The third corner is the notch and has a
    // second coordinate pair for its tip, so an entry added to one list needs its partner at the
    // same place in the other.
    f.points = { record(7, 5, { { -10, 0 }, { 10, 0 } }), record(1, 5, { { -10, -5 }, { 10, 5 } }), record(6, 1, {}),
        record(1, 1, {}), record(8, 1, {}, 'Q'), record(8, 1, {}, 'Q'), record(9, 1, {}, 0, 7) };
    f.coordinates = { { { 0, 0 } }, { { 1000, 0 } }, { { 1000, 800 }, { 1000, 850 } }, { { 0, 800 } }, { { 500, 100 } },
        { { 500, 700 } }, { { 300, 300 } } };
    return IbaFixture::write(f);
}

// The dump's grading text of an outline point: the IBA deltas in centimetres.
QString gradingText(void* model, unsigned point, unsigned sizes)
{
    QString text = QStringLiteral("grading");
    for (unsigned s = 0; s < sizes; ++s) {
        int dx = 0, dy = 0;
        IBADataGetPointDelta(model, 0, point, 0, s, &dx, &dy);
        // Deltas are tenths of a millimetre and the dump prints centimetres, hence the division by
        // 100: a delta of 10 reads 0.1000. The four decimals must agree with the dump, as the text
        // is searched for literally.
        text += QStringLiteral(" (%1, %2)").arg(dx / 100.0, 0, 'f', 4).arg(dy / 100.0, 0, 'f', 4);
    }
    return text;
}

} // namespace

// Two handles on the same fixture stand for two pieces, so one set of expected values serves both
// and only their names differ.
TEST(Iba2DxfEndToEnd, WrittenDrawingImportsWithTheModelsPiecesAndSizes)
{
    QTemporaryDir dir;
    LoadedModels models;
    QString const fixture = QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba");
    void* sleeve = models.load(fixture);
    void* cuff = models.load(fixture);
    ASSERT_TRUE(sleeve && cuff);

    void* conversion = nullptr;
    // The converter takes plain char pointers that are not const, so names are passed from
    // writable buffers that stay alive beside the conversion.
    std::string folder = dir.path().toStdString();
    char model[] = "SET";
    ASSERT_EQ(0, IBA2DXFCreateConversion(&conversion, &folder[0], model, 0x1 | 0x20 | 0x800, 0, 1));
    unsigned index = 0;
    char sleeveName[] = "SLEEVE";
    char cuffName[] = "CUFF";
    char fabric[] = "DENIM";
    IBA2DXFAddIBAFile(conversion, sleeve, sleeveName, &index);
    IBA2DXFAddIBAFile(conversion, cuff, cuffName, &index);
    // Each add overwrites index, so it now stands for the second piece and the properties go to
    // CUFF alone.
    IBA2DXFSetIBAProperties(conversion, index, 2, 1, fabric);
    // The order is fixed: pieces are added, converted, written, and the conversion is released
    // last. The host reads the drawing only after that.
    ASSERT_EQ(0, IBA2DXFConvert(conversion));
    ASSERT_EQ(0, IBA2DXFWriteFile(conversion, 0));
    IBA2DXFReleaseConversion(&conversion);

    QString const drawing = dir.filePath(QStringLiteral("SET.dxf"));
    // The verbs run from left to right in one process, so the option has to stand before the
    // import it is meant for. The summary and the dump then print what was imported.
    Testing::HostRun const run = Testing::host({ QStringLiteral("option"), QStringLiteral("aama_import_options"),
        QStringLiteral("2,1,0,0"), QStringLiteral("import"), QStringLiteral("DXF-AAMA"), drawing,
        QStringLiteral("summary"), QStringLiteral("dump") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The summary fills exactly the first line as JSON, and the dump is all that follows it. A
    // summary printed over several lines would break both this split and the parse below.
    QString const dump = run.out.section(QLatin1Char('\n'), 1);
    QJsonObject const summary = QJsonDocument::fromJson(run.out.section(QLatin1Char('\n'), 0, 0).toUtf8()).object();

    unsigned sizes = 0;
    unsigned base = 0;
    IBADataGetNumSizes(sleeve, 0, &sizes);
    IBADataGetBaseSizeIndex(sleeve, 0, &base);
    QJsonArray expectedSizes;
    for (unsigned s = 0; s < sizes; ++s)
        expectedSizes.append(sizeLabel(sleeve, s));
    EXPECT_EQ(expectedSizes, summary.value(QStringLiteral("sizes")).toArray());
    EXPECT_EQ(sizeLabel(sleeve, base), summary.value(QStringLiteral("baseSize")).toString());

    unsigned outline = 0;
    IBADataGetNumPoints(sleeve, 0, &outline);
    QJsonArray const pieces = summary.value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(2, pieces.size());
    QStringList names;
    for (QJsonValue const& value : pieces) {
        QJsonObject const piece = value.toObject();
        names << piece.value(QStringLiteral("name")).toString();
        // Both pieces are held against the sleeve model, as the cuff was loaded from the same
        // file.
        EXPECT_EQ(int(outline), piece.value(QStringLiteral("points")).toInt());
        EXPECT_EQ(outlineNotches(sleeve), piece.value(QStringLiteral("notches")).toInt());
    }
    // Each point's grading must turn up at least once for each of the two pieces. More matches are
    // fine, since points that share the same deltas give the same text.
    for (unsigned p = 0; p < outline; ++p)
        EXPECT_LE(2, dump.count(gradingText(sleeve, p, sizes)))
            << "point " << p << " graded by its rule in both pieces";
    // Sorted so that the order in which the import returns the pieces does not matter.
    names.sort();
    EXPECT_EQ((QStringList { QStringLiteral("CUFF"), QStringLiteral("SLEEVE") }), names);
}

namespace {

// What ezdxf must find of one model's block, from the model's own accessors at its base sizes.
QJsonObject expectedBlock(void* model, QString const& name)
{
    unsigned dims = 0;
    IBADataGetNumDimensions(model, &dims);
    // The coordinate and notch calls below take no size, so each dimension is first set back to
    // its base size.
    for (unsigned d = 0; d < dims; ++d)
        IBADataResetActiveSize(model, d);
    unsigned base = 0;
    IBADataGetBaseSizeIndex(model, 0, &base);
    QJsonArray boundary, notches, grain, attributes;
    unsigned lines = 0;
    IBADataGetNumLines(model, &lines);
    for (unsigned l = 0; l < lines; ++l) {
        int type = 0;
        IBADataGetLineType(model, l, &type);
        unsigned points = 0;
        IBADataGetNumPoints(model, l, &points);
        for (unsigned p = 0; p < points; ++p) {
            int x = 0, y = 0, corner = 0, arc = 0;
            IBADataGetPointCoords(model, l, p, &x, &y, &corner, &arc);
            int has = 0, nx = 0, ny = 0, attribute = 0;
            IBADataGetNotchInfo(model, l, p, &has, &nx, &ny, &attribute);
            // Tenths of a millimetre become the drawing's millimetres: a coordinate of 1000 is
            // expected as 100.
            QJsonArray const at { x / 10.0, y / 10.0 };
            if (l == 0)
                boundary.append(at);
            if (type == 'Q' && l != 0)
                grain.append(at);
            // A point with a notch is listed as a notch only, even if it has an attribute as well.
            if (has) {
                // The angle runs from the point to the notch's tip. From (1000, 800) to (1000,
                // 850) the length is 50 / 10 = 5 and the angle 90 degrees; atan2 gives -180 to
                // 180, so a negative angle such as -90 is turned into 270.
                double angle = std::atan2(double(ny - y), double(nx - x)) * 180.0 / M_PI;
                notches.append(QJsonArray {
                    x / 10.0, y / 10.0, std::hypot(nx - x, ny - y) / 10.0, angle < 0 ? angle + 360.0 : angle });
            } else if (attribute != 0) {
                attributes.append(at);
            }
        }
    }
    return QJsonObject { { QStringLiteral("name"), name },
        { QStringLiteral("block"), name + QLatin1Char('_') + sizeLabel(model, base) },
        { QStringLiteral("boundary"), boundary }, { QStringLiteral("notches"), notches },
        { QStringLiteral("grain"), grain }, { QStringLiteral("attributes"), attributes } };
}

// The length is passed explicitly, so zero bytes within the data do not cut the file short.
QString writeBytes(QTemporaryDir const& dir, QString const& name, std::string const& bytes)
{
    return Testing::writeFile(dir, name, QByteArray(bytes.data(), int(bytes.size())));
}

} // namespace

TEST(Iba2DxfEndToEnd, EzdxfFindsTheModelsLinesNotchesAndPoints)
{
    QTemporaryDir dir;
    LoadedModels models;
    void* yoke = models.load(writeBytes(dir, QStringLiteral("YOKE.iba"), yokeFile()));
    void* sleeve = models.load(QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba"));
    ASSERT_TRUE(yoke && sleeve);
    unsigned sizes = 0;
    IBADataGetNumSizes(yoke, 0, &sizes);
    // Guards the fixture itself: with another number of sizes, the yoke would no longer be the
    // piece described at yokeFile.
    ASSERT_EQ(3u, sizes);

    QJsonArray pieces;
    QJsonArray sizeLabels;
    for (unsigned s = 0; s < sizes; ++s)
        sizeLabels.append(sizeLabel(yoke, s));
    unsigned base = 0;
    IBADataGetBaseSizeIndex(yoke, 0, &base);
    // Each model gets its own conversion and a drawing under its own name, because the checking
    // script compares one drawing with one file of expected values.
    for (auto const& piece : { std::make_pair(yoke, "YOKE"), std::make_pair(sleeve, "SLEEVE") }) {
        void* conversion = nullptr;
        std::string folder = dir.path().toStdString();
        std::string name = piece.second;
        ASSERT_EQ(0, IBA2DXFCreateConversion(&conversion, &folder[0], &name[0], 0x1, 0, 1));
        unsigned index = 0;
        IBA2DXFAddIBAFile(conversion, piece.first, &name[0], &index);
        ASSERT_EQ(0, IBA2DXFConvert(conversion));
        ASSERT_EQ(0, IBA2DXFWriteFile(conversion, 0));
        IBA2DXFReleaseConversion(&conversion);

        unsigned pieceSizes = 0;
        IBADataGetNumSizes(piece.first, 0, &pieceSizes);
        IBADataGetBaseSizeIndex(piece.first, 0, &base);
        QJsonArray labels;
        for (unsigned s = 0; s < pieceSizes; ++s)
            labels.append(sizeLabel(piece.first, s));
        // The expected values go to the script as JSON and come from the model alone, not from the
        // drawing, so an error in the writer cannot appear on both sides.
        QJsonObject const expected { { QStringLiteral("sizes"), labels },
            { QStringLiteral("base"), sizeLabel(piece.first, base) },
            { QStringLiteral("pieces"), QJsonArray { expectedBlock(piece.first, QString::fromStdString(name)) } } };
        QString const expectedPath = Testing::writeFile(
            dir, QString::fromStdString(name) + QStringLiteral(".json"), QJsonDocument(expected).toJson());
        Testing::ToolRun const python = Testing::runPython(QStringLiteral(MORPHKIT_DATA_DIR "/check_iba_dxf.py"),
            { dir.filePath(QString::fromStdString(name) + QStringLiteral(".dxf")), expectedPath });
        // The script's exit code carries the verdict, and its output goes into the failure message
        // to show what differed.
        EXPECT_EQ(0, python.exitCode) << name << ": " << (python.out + python.err).toStdString();
    }
}

TEST(Iba2DxfEndToEnd, WrittenDrawingLoadsBackThroughTheOlderLoader)
{
    QTemporaryDir dir;
    LoadedModels models;
    void* sleeve = models.load(QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba"));
    void* yoke = models.load(writeBytes(dir, QStringLiteral("YOKE.iba"), yokeFile()));
    ASSERT_TRUE(sleeve && yoke);
    // Both rounds write BACK.dxf, the second over the first. That works because each round loads
    // its drawing and releases it before the next one begins.
    for (void* model : { sleeve, yoke }) {
        void* conversion = nullptr;
        std::string folder = dir.path().toStdString();
        char name[] = "BACK";
        ASSERT_EQ(0, IBA2DXFCreateConversion(&conversion, &folder[0], name, 0x1, 0, 1));
        unsigned index = 0;
        IBA2DXFAddIBAFile(conversion, model, name, &index);
        ASSERT_EQ(0, IBA2DXFConvert(conversion));
        ASSERT_EQ(0, IBA2DXFWriteFile(conversion, 0));
        IBA2DXFReleaseConversion(&conversion);

        void* drawing = nullptr;
        std::string const path = dir.filePath(QStringLiteral("BACK.dxf")).toStdString();
        ASSERT_EQ(0, DXFLoadFromFile(&drawing, path.c_str()));
        int pieces = 0;
        DXFGetNumPieces(drawing, &pieces);
        ASSERT_EQ(1, pieces);
        unsigned sizes = 0, base = 0;
        IBADataGetNumSizes(model, 0, &sizes);
        IBADataGetBaseSizeIndex(model, 0, &base);
        // The base starts at -1, which is no valid index, so a call that leaves it untouched
        // cannot pass for base size 0.
        int loadedSizes = 0, loadedBase = -1;
        DXFGetSizesNum(drawing, 0, &loadedSizes);
        DXFGetBaseSize(drawing, 0, &loadedBase);
        EXPECT_EQ(int(sizes), loadedSizes);
        EXPECT_EQ(int(base), loadedBase);
        // Bounded by both counts: a wrong number of sizes has only been recorded above, and the
        // loop must not ask the drawing for a size it does not have.
        for (unsigned s = 0; s < sizes && int(s) < loadedSizes; ++s) {
            char* label = nullptr;
            DXFGetSizeName(drawing, 0, int(s), &label);
            EXPECT_EQ(sizeLabel(model, s).toStdString(), std::string(label));
        }
        // The boundary comes back with its points and their grading.
        unsigned outline = 0;
        IBADataGetNumPoints(model, 0, &outline);
        int type = 0, closed = 0, points = 0;
        DXFGetElementAttributes(drawing, 0, 0, &type, &closed);
        DXFGetNumPoints(drawing, 0, 0, &points);
        EXPECT_EQ(1, type);
        // This must stop the test, unlike the type check, because the loop below addresses the
        // drawing's points by the model's count.
        ASSERT_EQ(int(outline), points);
        for (unsigned p = 0; p < outline; ++p) {
            for (unsigned s = 0; s < sizes; ++s) {
                int dx = 0, dy = 0;
                IBADataGetPointDelta(model, 0, p, 0, s, &dx, &dy);
                double loadedDx = 0, loadedDy = 0;
                DXFGetDelta(drawing, 0, 0, int(p), 0, int(s), &loadedDx, &loadedDy);
                // The loader returns millimetres as doubles, so a model delta of -30 is compared
                // as -3.0. The tolerance of 1e-4 matches the four decimals with which the rule
                // file writes its values.
                EXPECT_NEAR(dx / 10.0, loadedDx, 1e-4) << "point " << p << " size " << s;
                EXPECT_NEAR(dy / 10.0, loadedDy, 1e-4) << "point " << p << " size " << s;
            }
        }
        DXFReleaseFile(&drawing);
    }
}
