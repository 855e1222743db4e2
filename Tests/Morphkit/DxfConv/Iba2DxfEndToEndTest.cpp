// IBA pieces written as an AAMA DXF drawing with its rule file, read back by the project's
// DXF-AAMA import through the host.
#include "Iba2DxfConversion.h"
#include "IbaData.h"

#include <TestSupport/HostRunner.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// Keeps the loaded models together and releases them when the test ends, also when an ASSERT
// leaves it early. Handles from load must not be used after this object is gone.
struct LoadedModels
{
    ~LoadedModels()
    {
        for (iba_file_data* m : list)
            IBADataReleaseFile(m);
    }
    // The loader receives the shared list, which the destructor later walks. A failed load is
    // recorded without stopping, so the caller has to check the returned handle for null.
    void* load(QString const& path)
    {
        void* handle = nullptr;
        EXPECT_EQ(IbaLoaded, IBADataLoadFile(path, &handle, 1.0, 0.025, list));
        return handle;
    }
    std::vector<iba_file_data*> list;
};

// Expected labels come from the conversion's own label function, so they match the names it writes
// and not the raw model data.
QString sizeLabel(void* model, unsigned size)
{
    return QString::fromStdString(iba2dxf_size_label(model, 0, size));
}

// Counts outline points that have a notch. The position and attribute are fetched because the call
// returns them, but they play no part in the count.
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

// The dump's grading text of an outline point: the IBA deltas in centimetres.
QString gradingText(void* model, unsigned point, unsigned sizes)
{
    QString text = QStringLiteral("grading");
    for (unsigned s = 0; s < sizes; ++s) {
        int dx = 0, dy = 0;
        IBADataGetPointDelta(model, 0, point, 0, s, &dx, &dy);
        // The text must match the host's dump character for character, hence four fixed decimals.
        // Deltas of 125 and -50 become "(1.2500, -0.5000)".
        text += QStringLiteral(" (%1, %2)").arg(dx / 100.0, 0, 'f', 4).arg(dy / 100.0, 0, 'f', 4);
    }
    return text;
}

} // namespace

TEST(Iba2DxfEndToEnd, WrittenDrawingImportsWithTheModelsPiecesAndSizes)
{
    QTemporaryDir dir;
    LoadedModels models;
    QString const fixture = QStringLiteral(MORPHKIT_DATA_DIR "/iba_sleeve.iba");
    void* sleeve = models.load(fixture);
    // The same file is loaded a second time to get a separate handle, so one fixture supplies two
    // pieces.
    void* cuff = models.load(fixture);
    ASSERT_TRUE(sleeve && cuff);

    void* conversion = nullptr;
    std::string folder = dir.path().toStdString();
    char model[] = "SET";
    ASSERT_EQ(0, IBA2DXFCreateConversion(&conversion, &folder[0], model, 0x1 | 0x20 | 0x800, 0, 1));
    unsigned index = 0;
    char sleeveName[] = "SLEEVE";
    char cuffName[] = "CUFF";
    char fabric[] = "DENIM";
    IBA2DXFAddIBAFile(conversion, sleeve, sleeveName, &index);
    IBA2DXFAddIBAFile(conversion, cuff, cuffName, &index);
    // The second add has overwritten index, so the quantities and the fabric go to CUFF and SLEEVE
    // keeps its defaults.
    IBA2DXFSetIBAProperties(conversion, index, 2, 1, fabric);
    ASSERT_EQ(0, IBA2DXFConvert(conversion));
    ASSERT_EQ(0, IBA2DXFWriteFile(conversion, 0));
    // The conversion can go once the file is written. The two models stay loaded, since the
    // expected values below are read from them.
    IBA2DXFReleaseConversion(&conversion);

    QString const drawing = dir.filePath(QStringLiteral("SET.dxf"));
    Testing::HostRun const run = Testing::host({QStringLiteral("option"), QStringLiteral("aama_import_options"),
                                                QStringLiteral("2,1,0,0"), QStringLiteral("import"),
                                                QStringLiteral("DXF-AAMA"), drawing, QStringLiteral("summary"),
                                                QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The host prints the summary as one JSON line and the dump after it. Section 1 onwards is the
    // dump, and section 0 alone is parsed as the summary.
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
        EXPECT_EQ(int(outline), piece.value(QStringLiteral("points")).toInt());
        EXPECT_EQ(outlineNotches(sleeve), piece.value(QStringLiteral("notches")).toInt());
    }
    // Both pieces come from the same model, so each point's grading text has to appear at least
    // twice. It may appear more often, because points with equal deltas give equal text.
    for (unsigned p = 0; p < outline; ++p)
        EXPECT_LE(2, dump.count(gradingText(sleeve, p, sizes))) << "point " << p << " graded by its rule in both pieces";
    // Sorting keeps the check independent of the order in which the import lists the pieces.
    names.sort();
    EXPECT_EQ((QStringList{QStringLiteral("CUFF"), QStringLiteral("SLEEVE")}), names);
}
