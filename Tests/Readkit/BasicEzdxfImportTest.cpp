// Plain drawings written by ezdxf, imported through the plug-in and the host program, against
// what ezdxf reads back: names, order, counts and positions; every point of an arc's curves
// on ezdxf's circle.
#include "AAMATesting.h"
#include "EzdxfImportCheck.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <TestSupport/TestEnvironment.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kPi = 3.141592653589793;
// End points of an arc's curves lie on the circle within this (cm)...
const double kOnCircle = 1e-6;
// ...and no point of a curve strays further from it than this share of the radius (a
// quadratic over 45 degrees bulges 0.314 %).
const double kBulge = 0.0032;

GeoPoint2D pointOf(QJsonArray const& xy, int offset = 0)
{
    return GeoPoint2D(xy[offset].toDouble(), xy[offset + 1].toDouble());
}

void expectAt(GeoPoint2D const& wanted, GeoPoint2D const& got, double tolerance)
{
    EXPECT_NEAR(wanted.x(), got.x(), tolerance);
    EXPECT_NEAR(wanted.y(), got.y(), tolerance);
}

GeoPoint2D atAngle(GeoPoint2D const& centre, double radius, double degrees)
{
    double const radians = degrees * kPi / 180.0;
    return GeoPoint2D(centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians));
}

// The curved lines of one arc: end to end from the start angle counterclockwise to the end
// angle, each curve within 45 degrees, its control where the tangents at its ends meet, and
// every point on the circle within the tolerances.
void checkArc(QJsonObject const& arc, QList<LineObject*> const& lines, int first)
{
    GeoPoint2D const centre = pointOf(arc.value(QStringLiteral("centre")).toArray());
    double const radius = arc.value(QStringLiteral("radius")).toDouble();
    int const curves = arc.value(QStringLiteral("curves")).toInt();
    bool const full = arc.value(QStringLiteral("full")).toBool();
    ASSERT_LE(first + curves, lines.size());
    double const start = full ? 0.0 : arc.value(QStringLiteral("start")).toDouble();
    double const end = full ? 360.0 : arc.value(QStringLiteral("end")).toDouble();
    expectAt(atAngle(centre, radius, start), lines[first]->getV1()->basePosition(), kOnCircle);
    expectAt(atAngle(centre, radius, end), lines[first + curves - 1]->getV2()->basePosition(), kOnCircle);
    if (full)
        EXPECT_EQ(lines[first]->getV1(), lines[first + curves - 1]->getV2());
    for (int k = first; k < first + curves; ++k) {
        SCOPED_TRACE(testing::Message() << "curve " << k - first);
        LineObject const* line = lines[k];
        CurveObject const* curve = line->getCurve();
        ASSERT_NE(nullptr, curve);
        if (k > first)
            EXPECT_EQ(lines[k - 1]->getV2(), line->getV1());
        GeoPoint2D const a = line->getV1()->basePosition();
        GeoPoint2D const b = line->getV2()->basePosition();
        EXPECT_NEAR(radius, a.distance(centre), kOnCircle);
        EXPECT_NEAR(radius, b.distance(centre), kOnCircle);
        double const sweep = std::fabs((a - centre).angle(b - centre));
        EXPECT_LE(sweep, 45.0 + 1e-9);
        EXPECT_GT(sweep, 0.0);
        // The control lies on both tangents: perpendicular to each end's radius.
        GeoPoint2D const control = curve->baseControl();
        EXPECT_NEAR(0.0, (control - a).dotProduct(a - centre), 1e-9 * radius * radius);
        EXPECT_NEAR(0.0, (control - b).dotProduct(b - centre), 1e-9 * radius * radius);
        ASSERT_FALSE(curve->innerPoints().empty());
        for (CDbPointQOR const* inner : curve->innerPoints())
            EXPECT_NEAR(radius, inner->basePosition().distance(centre), kBulge * radius);
    }
}

void checkPiece(QJsonObject const& wanted, PiecePatPtr const& piece)
{
    CDbGroupObject const* group = piece->group();
    EXPECT_EQ(wanted.value(QStringLiteral("name")).toString(), piece->name());

    QJsonArray contours = wanted.value(QStringLiteral("contours")).toArray();
    ASSERT_EQ(contours.size(), group->gabarits().size());
    for (int c = 0; c < contours.size(); ++c) {
        QJsonArray vertices = contours[c].toArray();
        std::vector<CDbPointQOR*> ring = group->gabarits()[c]->points();
        ASSERT_EQ(size_t(vertices.size()), ring.size());
        for (int v = 0; v < vertices.size(); ++v)
            expectAt(pointOf(vertices[v].toArray()), ring[size_t(v)]->basePosition(), 1e-9);
    }

    // Straight lines first, then the curves of each arc.
    QList<LineObject*> lines = group->lines();
    QJsonArray straight = wanted.value(QStringLiteral("lines")).toArray();
    QJsonArray arcs = wanted.value(QStringLiteral("arcs")).toArray();
    int expectedLines = straight.size();
    for (QJsonValue const& arc : arcs)
        expectedLines += arc.toObject().value(QStringLiteral("curves")).toInt();
    ASSERT_EQ(expectedLines, lines.size());
    for (int i = 0; i < straight.size(); ++i) {
        QJsonArray ends = straight[i].toArray();
        EXPECT_EQ(nullptr, lines[i]->getCurve());
        expectAt(pointOf(ends, 0), lines[i]->getV1()->basePosition(), 1e-9);
        expectAt(pointOf(ends, 2), lines[i]->getV2()->basePosition(), 1e-9);
    }
    int first = straight.size();
    for (QJsonValue const& value : arcs) {
        SCOPED_TRACE(testing::Message() << "arc from line " << first);
        checkArc(value.toObject(), lines, first);
        first += value.toObject().value(QStringLiteral("curves")).toInt();
    }

    QJsonArray texts = wanted.value(QStringLiteral("texts")).toArray();
    QList<TextQOR*> pieceTexts = group->texts();
    ASSERT_EQ(texts.size() + 1, pieceTexts.size());
    for (int t = 0; t < texts.size(); ++t) {
        QJsonObject text = texts[t].toObject();
        EXPECT_EQ(text.value(QStringLiteral("text")).toString(), pieceTexts[t + 1]->content());
        expectAt(pointOf(text.value(QStringLiteral("at")).toArray()), pieceTexts[t + 1]->position(), 1e-9);
    }
}

TEST(BasicEzdxfImport, PlainDrawingsMatchWhatEzdxfReads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!runDrawingScript(QStringLiteral("write_basic_drawing.py"), folder.path(), &error))
        GTEST_SKIP() << "ezdxf unavailable: " << error.toStdString();
    QJsonObject expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    ASSERT_EQ(2, expected.size());

    for (QString const& drawing : expected.keys()) {
        SCOPED_TRACE(drawing.toStdString());
        QString const path = folder.filePath(drawing);
        // Millimetres, as the drawings are written.
        QSettings().setValue(QStringLiteral("basic_import_options"),
                             QStringList() << QStringLiteral("2") << QStringLiteral("1"));
        DocumentPat document;
        ASSERT_TRUE(importThroughPlugin(QStringLiteral("DXF-Basic"), path, document));
        QJsonArray pieces = expected.value(drawing).toObject().value(QStringLiteral("pieces")).toArray();
        ASSERT_EQ(pieces.size(), document.pieces().size());
        for (int i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "piece " << i);
            checkPiece(pieces[i].toObject(), document.pieces()[i]);
        }

        // The host program builds the same document, and its summary names and counts what
        // ezdxf read.
        QString const config = folder.filePath(QStringLiteral("config"));
        QStringList const import = QStringList() << QStringLiteral("option") << QStringLiteral("basic_import_options")
                                                 << QStringLiteral("2,1") << QStringLiteral("import")
                                                 << QStringLiteral("DXF-Basic") << path;
        QJsonObject hostSummary =
            QJsonDocument::fromJson(hostOutput(QStringList(import) << QStringLiteral("summary"), config)).object();
        EXPECT_EQ(summary(document), hostSummary);
        QJsonArray hostPieces = hostSummary.value(QStringLiteral("pieces")).toArray();
        ASSERT_EQ(pieces.size(), hostPieces.size());
        for (int i = 0; i < pieces.size(); ++i) {
            QJsonObject wanted = pieces[i].toObject();
            QJsonObject got = hostPieces[i].toObject();
            EXPECT_EQ(wanted.value(QStringLiteral("name")), got.value(QStringLiteral("name")));
            EXPECT_EQ(wanted.value(QStringLiteral("texts")).toArray().size(), got.value(QStringLiteral("texts")).toInt());
            QJsonArray contours = wanted.value(QStringLiteral("contours")).toArray();
            EXPECT_EQ(contours.isEmpty() ? 0 : contours[0].toArray().size(), got.value(QStringLiteral("points")).toInt());
        }
        EXPECT_EQ(DocumentReport::dump(document),
                  QString::fromUtf8(hostOutput(QStringList(import) << QStringLiteral("dump"), config)));
    }
}

} // namespace
