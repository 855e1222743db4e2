// A drawing that ezdxf, an independent DXF library, writes in the converter's layout loads with
// the pieces, sizes, point counts and grading ezdxf reads back from it, and with the pieces,
// sizes and point counts the host's DXF-AAMA import finds in it.
#include "DxfTesting.h"

#include <TestSupport/HostRunner.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace QorSystem;

namespace {

// Hands back the script's error text whether or not it ran, so that a false result can be reported
// together with its cause.
bool writeWithEzdxf(QString const& folder, QString* error)
{
    Testing::ToolRun const python = Testing::runPython(QStringLiteral(MORPHKIT_DATA_DIR "/write_dxfconv_drawing.py"), {folder});
    *error = QString::fromLocal8Bit(python.err);
    return python.ran;
}

TEST(DxfEzdxfDrawing, EverySizeDrawingLoadsAsEzdxfReadsIt)
{
    // A missing ezdxf is a matter of the machine and not of the code under test, so the test is
    // skipped and not failed.
    if (!Testing::systemHasEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // The folder and the files in it are deleted when this object goes out of scope. It has to
    // live until the host import further down has read the drawing.
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(writeWithEzdxf(dir.path(), &error)) << error.toStdString();
    QFile json(QDir(dir.path()).filePath(QStringLiteral("expected.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    QJsonObject const expected = QJsonDocument::fromJson(json.readAll()).object();

    void* h = nullptr;
    std::string const path = QDir(dir.path()).filePath(QStringLiteral("every-size.dxf")).toStdString();
    ASSERT_EQ(0, DXFLoadFromFile(&h, path.c_str()));
    QJsonArray const sizes = expected.value(QStringLiteral("sizes")).toArray();
    int count = 0, base = -1;
    DXFGetSizesNum(h, 0, &count);
    // Stopping here on a mismatch protects the loop below, which uses the loaded count to index
    // the JSON array.
    ASSERT_EQ(sizes.size(), count);
    for (int k = 0; k < count; ++k) {
        char* name = nullptr;
        DXFGetSizeName(h, 0, k, &name);
        EXPECT_EQ(sizes[k].toString().toStdString(), name);
    }
    DXFGetBaseSize(h, 0, &base);
    // Compares positions, since the loader answers with an index and the JSON with a name. The
    // index is used again below to look up the name the host should report.
    EXPECT_EQ(sizes.toVariantList().indexOf(expected.value(QStringLiteral("sample")).toVariant()), base);

    QJsonArray const pieces = expected.value(QStringLiteral("pieces")).toArray();
    // From here on count is the number of pieces and no longer the number of sizes. The size loop
    // inside therefore runs to sizes.size(), and the host's piece list is later checked against
    // count.
    DXFGetNumPieces(h, &count);
    ASSERT_EQ(pieces.size(), count);
    for (int piece = 0; piece < count; ++piece) {
        QJsonObject const want = pieces[piece].toObject();
        char *name = nullptr, *fabric = nullptr;
        int q1 = 0, q2 = 0;
        DXFGetPieceAttributes(h, piece, &name, &q1, &q2, &fabric);
        // Adds the piece name to each failure message in this round of the loop, as the checks
        // themselves report just point and size.
        SCOPED_TRACE(name);
        EXPECT_EQ(want.value(QStringLiteral("name")).toString().toStdString(), name);
        int points = 0, curves = 0, notches = 0;
        DXFGetNumPoints(h, piece, 0, &points);
        ASSERT_EQ(want.value(QStringLiteral("points")).toInt(), points);
        // The outer index is the size and the inner one the point, the reverse of the loops below,
        // which go through the points first.
        QJsonArray const offsets = want.value(QStringLiteral("offsets")).toArray();
        for (int i = 0; i < points; ++i) {
            int layer = 0, curve = 0, notch = 0;
            double x = 0, y = 0, depth = 0, angle = 0, notch39 = 0;
            DXFGetPointAttributes(h, piece, 0, i, &layer, &curve, &x, &y, &notch, &depth, &angle, &notch39);
            curves += curve != 0;
            notches += notch != 0;
            for (int k = 0; k < sizes.size(); ++k) {
                double dx = 0, dy = 0;
                DXFGetDelta(h, piece, 0, i, 0, k, &dx, &dy);
                QJsonArray const pair = offsets[k].toArray()[i].toArray();
                // The offsets pass through decimal text in the drawing and in the JSON, so they
                // are compared within a small tolerance and not for exact equality.
                EXPECT_NEAR(pair[0].toDouble(), dx, 1e-9) << "point " << i << " size " << k;
                EXPECT_NEAR(pair[1].toDouble(), dy, 1e-9) << "point " << i << " size " << k;
            }
        }
        EXPECT_EQ(want.value(QStringLiteral("curvePoints")).toInt(), curves);
        EXPECT_EQ(want.value(QStringLiteral("notches")).toInt(), notches);
        // The internal line comes in too.
        int elements = 0;
        DXFGetNumElements(h, piece, &elements);
        // One outline, read above as element 0, and one internal line make two.
        EXPECT_EQ(2, elements);
        EXPECT_EQ(2, q1);
    }

    // The host's own import of the same file: the same sizes, base size, pieces and points.
    Testing::HostRun const run =
        Testing::host({QStringLiteral("option"), QStringLiteral("aama_import_options"), QStringLiteral("2,1,0,0"),
                       QStringLiteral("import"), QStringLiteral("DXF-AAMA"), QString::fromStdString(path),
                       QStringLiteral("summary")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // Without a dump request the summary line is all that is needed, so the first line of the
    // output is parsed and the rest ignored.
    QJsonObject const imported = QJsonDocument::fromJson(run.out.section(QLatin1Char('\n'), 0, 0).toUtf8()).object();
    EXPECT_EQ(sizes, imported.value(QStringLiteral("sizes")).toArray());
    // Both readers must agree on the base size, though one gives an index and the other a name.
    EXPECT_EQ(sizes[base].toString(), imported.value(QStringLiteral("baseSize")).toString());
    QJsonArray const importedPieces = imported.value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(count, importedPieces.size());
    // Pieces are paired by name and not by position, so the host may list them in another order
    // than the loader does.
    for (QJsonValue const& value : importedPieces) {
        QJsonObject const piece = value.toObject();
        QString const name = piece.value(QStringLiteral("name")).toString();
        SCOPED_TRACE(name.toStdString());
        int found = -1;
        for (int i = 0; i < count; ++i) {
            char *loadedName = nullptr, *fabric = nullptr;
            int q1 = 0, q2 = 0;
            DXFGetPieceAttributes(h, i, &loadedName, &q1, &q2, &fabric);
            if (name == QLatin1String(loadedName))
                found = i;
        }
        // If no loaded piece has this name, found is still -1 and must not reach the next call as
        // a piece index.
        ASSERT_LE(0, found);
        int points = 0;
        DXFGetNumPoints(h, found, 0, &points);
        // Holds the host's point count against element 0 alone, the outline, so points of the
        // internal line must not be part of the host's figure.
        EXPECT_EQ(piece.value(QStringLiteral("points")).toInt(), points);
    }
    // The release comes last because the loop above still reads names and point counts from the
    // loaded drawing.
    DXFReleaseFile(&h);
}

} // namespace
