// A drawing that ezdxf, an independent DXF library, writes in the converter's layout loads with
// the pieces, sizes, point counts and grading ezdxf reads back from it.
#include "DxfTesting.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace QorSystem;

namespace {

// Blocks until the script ends or 60 seconds pass. Whatever Python wrote to its error channel
// lands in error on success as well as failure, so the caller can print it with the failed
// assertion.
bool writeWithEzdxf(QString const& folder, QString* error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(MORPHKIT_DATA_DIR "/write_dxfconv_drawing.py"), folder});
    // The wait comes first because exit status and exit code mean something once the process has
    // ended. A failed start or a timeout makes the wait false, and the later checks are then
    // skipped.
    bool const ran = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
                     python.exitCode() == 0;
    *error = QString::fromLocal8Bit(python.readAllStandardError());
    return ran;
}

TEST(DxfEzdxfDrawing, EverySizeDrawingLoadsAsEzdxfReadsIt)
{
    // The test looks for the package at this one system path, so an ezdxf installed elsewhere
    // still leads to a skip.
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/ezdxf")))
        GTEST_SKIP() << "python3-ezdxf is not installed";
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
    // A wrong count must stop the test here, because the loop below uses it to index the expected
    // sizes.
    ASSERT_EQ(sizes.size(), count);
    for (int k = 0; k < count; ++k) {
        char* name = nullptr;
        DXFGetSizeName(h, 0, k, &name);
        EXPECT_EQ(sizes[k].toString().toStdString(), name);
    }
    DXFGetBaseSize(h, 0, &base);
    // The drawing gives its base size as an index while the JSON names it, so the name is looked
    // up in the size list. With sizes S, M, L and sample M the expected index is 1.
    EXPECT_EQ(sizes.toVariantList().indexOf(expected.value(QStringLiteral("sample")).toVariant()), base);

    QJsonArray const pieces = expected.value(QStringLiteral("pieces")).toArray();
    DXFGetNumPieces(h, &count);
    ASSERT_EQ(pieces.size(), count);
    for (int piece = 0; piece < count; ++piece) {
        QJsonObject const want = pieces[piece].toObject();
        char *name = nullptr, *fabric = nullptr;
        int q1 = 0, q2 = 0;
        DXFGetPieceAttributes(h, piece, &name, &q1, &q2, &fabric);
        SCOPED_TRACE(name);
        EXPECT_EQ(want.value(QStringLiteral("name")).toString().toStdString(), name);
        int points = 0, curves = 0, notches = 0;
        DXFGetNumPoints(h, piece, 0, &points);
        ASSERT_EQ(want.value(QStringLiteral("points")).toInt(), points);
        // Offsets are nested by size first and point second: offsets[k][i] is the [dx, dy] pair of
        // point i in size k.
        QJsonArray const offsets = want.value(QStringLiteral("offsets")).toArray();
        for (int i = 0; i < points; ++i) {
            int layer = 0, curve = 0, notch = 0;
            double x = 0, y = 0, depth = 0, angle = 0, notch39 = 0;
            DXFGetPointAttributes(h, piece, 0, i, &layer, &curve, &x, &y, &notch, &depth, &angle, &notch39);
            // Any nonzero curve or notch value counts as one, so these totals check how many
            // points carry them and not which kind.
            curves += curve != 0;
            notches += notch != 0;
            for (int k = 0; k < sizes.size(); ++k) {
                double dx = 0, dy = 0;
                DXFGetDelta(h, piece, 0, i, 0, k, &dx, &dy);
                QJsonArray const pair = offsets[k].toArray()[i].toArray();
                EXPECT_NEAR(pair[0].toDouble(), dx, 1e-9) << "point " << i << " size " << k;
                EXPECT_NEAR(pair[1].toDouble(), dy, 1e-9) << "point " << i << " size " << k;
            }
        }
        EXPECT_EQ(want.value(QStringLiteral("curvePoints")).toInt(), curves);
        EXPECT_EQ(want.value(QStringLiteral("notches")).toInt(), notches);
        // The internal line comes in too.
        int elements = 0;
        DXFGetNumElements(h, piece, &elements);
        EXPECT_EQ(2, elements);
        // Both checks use fixed numbers, so the Python script must give each piece exactly two
        // elements and a first quantity of 2.
        EXPECT_EQ(2, q1);
    }
    DXFReleaseFile(&h);
}

} // namespace
