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
#include <QorCore/MessageBoxCloser.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoSegment2D.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_map>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kPi = 3.141592653589793;
// End points of an arc's curves lie on the circle within this (cm)...
const double kOnCircle = 1e-6;
// ...and no point of a curve strays further from it than this (cm), rounding aside.
const double kStray = 0.005 + 1e-9;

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
// every point of it, inner points too, on the circle within the tolerances.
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
    if (full) {
        EXPECT_EQ(lines[first]->getV1(), lines[first + curves - 1]->getV2());
    }
    for (int k = first; k < first + curves; ++k) {
        SCOPED_TRACE(testing::Message() << "curve " << k - first);
        LineObject const* line = lines[k];
        CurveObject const* curve = line->getCurve();
        ASSERT_NE(nullptr, curve);
        if (k > first) {
            EXPECT_EQ(lines[k - 1]->getV2(), line->getV1());
        }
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
            EXPECT_NEAR(radius, inner->basePosition().distance(centre), kStray);
        for (int i = 1; i < 64; ++i) {
            double const s = i / 64.0;
            GeoPoint2D const at = a * ((1 - s) * (1 - s)) + control * (2 * s * (1 - s)) + b * (s * s);
            EXPECT_NEAR(radius, at.distance(centre), kStray) << "at " << s;
        }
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
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_basic_drawing.py"), folder.path(), &error)) << error.toStdString();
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

namespace {

// What a piece draws, sampled: straight edges and quadratic curves, contours and lines.
struct Drawn
{
    std::vector<std::vector<GeoPoint2D>> closed;
    std::vector<std::vector<GeoPoint2D>> open;

    std::vector<GeoPoint2D> all() const
    {
        std::vector<GeoPoint2D> points;
        for (auto const* chains : {&closed, &open})
            for (auto const& chain : *chains)
                points.insert(points.end(), chain.begin(), chain.end());
        return points;
    }
};

const int kSamples = 24;
// Samples of a curve lie this close (cm) to the chords between them, at most.
const double kSampleSag = 0.0005;

void sample(std::vector<GeoPoint2D>& chain, GeoPoint2D const& a, GeoPoint2D const* control, GeoPoint2D const& b)
{
    // A quadratic's chords over 1/n of it stray |a - 2 control + b| / (4 n^2) from it.
    int samples = kSamples;
    if (control)
        samples = std::max(samples, int(std::ceil(std::sqrt((a - *control * 2.0 + b).module() / (4.0 * kSampleSag)))));
    for (int i = chain.empty() ? 0 : 1; i <= samples; ++i) {
        double const s = double(i) / samples;
        chain.push_back(control ? a * ((1 - s) * (1 - s)) + *control * (2 * s * (1 - s)) + b * (s * s)
                                : a * (1 - s) + b * s);
    }
}

Drawn drawnBy(CDbGroupObject const* group)
{
    Drawn drawn;
    for (GabaritObject const* contour : group->gabarits()) {
        std::vector<CDbPointQOR*> const ring = contour->points();
        std::vector<GeoPoint2D> chain;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            CDbPointQOR const* a = ring[i];
            CDbPointQOR const* b = ring[(i + 1) % ring.size()];
            CurveObject const* curve = nullptr;
            for (CurveObject const* candidate : contour->curves())
                if (candidate->getStartPoint() == a && candidate->getEndPoint() == b)
                    curve = candidate;
            sample(chain, a->basePosition(), curve ? &curve->baseControl() : nullptr, b->basePosition());
        }
        drawn.closed.push_back(chain);
    }
    for (LineObject const* line : group->lines()) {
        std::vector<GeoPoint2D> chain;
        CurveObject const* curve = line->getCurve();
        sample(chain, line->getV1()->basePosition(), curve ? &curve->baseControl() : nullptr,
               line->getV2()->basePosition());
        drawn.open.push_back(chain);
    }
    return drawn;
}

// The chords of chains, cut into pieces no longer than a cell and filed by the cell of their
// middle: a point within half a cell of a chord lies within one cell of one of its pieces'.
class NearChords
{
public:
    explicit NearChords(std::vector<std::vector<GeoPoint2D>> const& chains)
    {
        for (auto const& chain : chains) {
            if (chain.size() == 1)
                file(chain[0], chain[0]);
            for (std::size_t i = 1; i < chain.size(); ++i) {
                int const pieces = std::max(1, int(std::ceil(chain[i - 1].distance(chain[i]) / kCell)));
                for (int k = 0; k < pieces; ++k)
                    file(chain[i - 1] + (chain[i] - chain[i - 1]) * (double(k) / pieces),
                         chain[i - 1] + (chain[i] - chain[i - 1]) * (double(k + 1) / pieces));
            }
        }
    }

    // The distance to the nearest chord; half a cell when that is further.
    double distance(GeoPoint2D const& p) const
    {
        double best = 0.5 * kCell;
        long long const x = cellOf(p.x()), y = cellOf(p.y());
        for (long long i = x - 1; i <= x + 1; ++i)
            for (long long j = y - 1; j <= y + 1; ++j) {
                auto found = m_cells.find(key(i, j));
                if (found == m_cells.end())
                    continue;
                for (std::size_t piece : found->second)
                    best = std::min(best, GeoSegment2D(m_pieces[piece].first, m_pieces[piece].second).distance(p));
            }
        return best;
    }

private:
    static constexpr double kCell = 0.5; // cm
    static long long cellOf(double v) { return (long long)(std::floor(v / kCell)); }
    static long long key(long long i, long long j) { return i * 4000003LL + j; }

    void file(GeoPoint2D const& a, GeoPoint2D const& b)
    {
        GeoPoint2D const middle = (a + b) * 0.5;
        m_cells[key(cellOf(middle.x()), cellOf(middle.y()))].push_back(m_pieces.size());
        m_pieces.emplace_back(a, b);
    }

    std::vector<std::pair<GeoPoint2D, GeoPoint2D>> m_pieces;
    std::unordered_map<long long, std::vector<std::size_t>> m_cells;
};

std::vector<GeoPoint2D> pointsOf(QJsonArray const& points)
{
    std::vector<GeoPoint2D> result;
    for (QJsonValue const& point : points)
        result.push_back(pointOf(point.toArray()));
    return result;
}

GeoRectangle boundsOf(std::vector<GeoPoint2D> const& points)
{
    GeoRectangle bounds;
    for (GeoPoint2D const& point : points)
        bounds.include(point);
    return bounds;
}

const double kCurveTolerance = 0.01; // cm

// Every piece ezdxf draws (`expected`, as the check scripts write it) is a piece of the
// document drawing the same within each path's tolerance, both ways.
void expectDrawnAsEzdxf(QJsonArray const& expected, DocumentPat const& document)
{
    auto const pieces = document.pieces();
    std::vector<bool> taken(std::size_t(pieces.size()), false);
    for (QJsonValue const& value : expected) {
        QJsonObject const wanted = value.toObject();
        QJsonArray const paths = wanted.value(QStringLiteral("paths")).toArray();
        QJsonArray const texts = wanted.value(QStringLiteral("texts")).toArray();
        SCOPED_TRACE(QJsonDocument(wanted).toJson(QJsonDocument::Compact).left(200).toStdString());
        std::vector<std::vector<GeoPoint2D>> wantedChains;
        GeoRectangle wantedBounds;
        int closedCount = 0;
        double tolerance = 0.0;
        for (QJsonValue const& path : paths) {
            tolerance = std::max(tolerance, path.toObject().value(QStringLiteral("tolerance")).toDouble());
            wantedChains.push_back(pointsOf(path.toObject().value(QStringLiteral("points")).toArray()));
            wantedBounds.include(boundsOf(wantedChains.back()));
            closedCount += path.toObject().value(QStringLiteral("closed")).toBool() ? 1 : 0;
        }
        // The piece of the same name that draws the same bounds, or that holds the same text.
        int found = -1;
        for (int p = 0; p < pieces.size() && found < 0; ++p) {
            PiecePatPtr const& piece = pieces[p];
            if (taken[std::size_t(p)] || piece->name() != wanted.value(QStringLiteral("name")).toString())
                continue;
            if (!texts.isEmpty()) {
                QList<TextQOR*> const pieceTexts = piece->group()->texts();
                if (pieceTexts.size() == 2 &&
                    pieceTexts[1]->content() == texts[0].toObject().value(QStringLiteral("text")).toString())
                    found = p;
                continue;
            }
            std::vector<GeoPoint2D> const points = drawnBy(piece->group()).all();
            GeoRectangle const bounds = boundsOf(points);
            if (!points.empty() && std::fabs(bounds.minX() - wantedBounds.minX()) < 0.02 &&
                std::fabs(bounds.maxX() - wantedBounds.maxX()) < 0.02 &&
                std::fabs(bounds.minY() - wantedBounds.minY()) < 0.02 &&
                std::fabs(bounds.maxY() - wantedBounds.maxY()) < 0.02)
                found = p;
        }
        ASSERT_GE(found, 0) << "no piece draws it";
        taken[std::size_t(found)] = true;
        PiecePatPtr const& piece = pieces[found];
        if (!texts.isEmpty()) {
            expectAt(pointOf(texts[0].toObject().value(QStringLiteral("at")).toArray()),
                     piece->group()->texts()[1]->position(), 1e-9);
            continue;
        }
        Drawn const drawn = drawnBy(piece->group());
        EXPECT_EQ(std::size_t(closedCount), drawn.closed.size());
        std::vector<std::vector<GeoPoint2D>> ours = drawn.closed;
        ours.insert(ours.end(), drawn.open.begin(), drawn.open.end());
        double worst = 0.0;
        NearChords const near(ours), wantedNear(wantedChains);
        for (auto const& chain : wantedChains)
            for (GeoPoint2D const& point : chain)
                worst = std::max(worst, near.distance(point));
        for (GeoPoint2D const& point : drawn.all())
            worst = std::max(worst, wantedNear.distance(point));
        EXPECT_LE(worst, tolerance);
        EXPECT_GE(tolerance, kCurveTolerance);
    }
}

} // namespace

// Bulges, ellipses, splines, planes seen from below and block references come in as ezdxf draws
// them, within 0.01 cm both ways; open chains stay open; MTEXT is a text; paper space is left
// out and a kind not read is named in the warning.
TEST(BasicEzdxfImport, CurvesPlanesAndInsertsAreWhatEzdxfDraws)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_basic_curves.py"), folder.path(), &error)) << error.toStdString();
    QJsonArray const expected = readJson(folder.filePath(QStringLiteral("curves.json"))).value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(12, expected.size());
    QSettings().setValue(QStringLiteral("basic_import_options"), QStringList() << QStringLiteral("2") << QStringLiteral("1"));
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    ASSERT_TRUE(importThroughPlugin(QStringLiteral("DXF-Basic"), folder.filePath(QStringLiteral("curves.dxf")), document));
    ASSERT_EQ(expected.size(), document.pieces().size());
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    QString const warning = MessageBoxCloser::instance()->boxes().front().text;
    EXPECT_TRUE(warning.contains(QStringLiteral("3DFACE (1)"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("2 entities of the paper space were left out"))) << warning.toStdString();

    expectDrawnAsEzdxf(expected, document);
}

// A spline given by its fit points only is the cubic ezdxf draws through them, with the file's
// end tangents or estimated ones, open or closed, of 2, 3 or many points, within 0.01 cm both
// ways; only one through a single spot keeps its straight road, and the warning counts it.
TEST(BasicEzdxfImport, FitPointSplinesAreTheCurvesEzdxfDraws)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_fit_splines.py"), folder.path(), &error)) << error.toStdString();
    QJsonArray const expected =
        readJson(folder.filePath(QStringLiteral("fit_splines.json"))).value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(7, expected.size());
    QSettings().setValue(QStringLiteral("basic_import_options"), QStringList() << QStringLiteral("2") << QStringLiteral("1"));
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    ASSERT_TRUE(importThroughPlugin(QStringLiteral("DXF-Basic"), folder.filePath(QStringLiteral("fit_splines.dxf")), document));
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    QString const warning = MessageBoxCloser::instance()->boxes().front().text;
    EXPECT_TRUE(warning.contains(QStringLiteral("1 splines given by their fit points only came in as lines")))
        << warning.toStdString();
    expectDrawnAsEzdxf(expected, document);
}

// Arcs and circles of every radius up to 9000 cm, in the drawing's plane and seen from below,
// are ezdxf's true circles within 0.01 cm both ways.
TEST(BasicEzdxfImport, ArcsOfEveryRadiusAreEzdxfsCircles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_basic_arcs.py"), folder.path(), &error)) << error.toStdString();
    QJsonArray const expected = readJson(folder.filePath(QStringLiteral("arcs.json"))).value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(48, expected.size());
    QSettings().setValue(QStringLiteral("basic_import_options"), QStringList() << QStringLiteral("2") << QStringLiteral("1"));
    DocumentPat document;
    ASSERT_TRUE(importThroughPlugin(QStringLiteral("DXF-Basic"), folder.filePath(QStringLiteral("arcs.dxf")), document));
    ASSERT_EQ(expected.size(), document.pieces().size());
    expectDrawnAsEzdxf(expected, document);
}

// A circle of radius 1e20 is refused, with its line, and the document stays as it was.
TEST(BasicEzdxfImport, AHugeCircleIsRefused)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("huge.dxf"));
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ToolRun const python = runTool(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import ezdxf, sys\n"
                                                       "doc = ezdxf.new('R2000')\n"
                                                       "doc.modelspace().add_line((0, 0), (10, 0))\n"
                                                       "doc.modelspace().add_circle((0, 0), 1e20)\n"
                                                       "doc.saveas(sys.argv[1])\n"),
                  path});
    ASSERT_TRUE(python.ran) << python.err.toStdString();
    QSettings().setValue(QStringLiteral("basic_import_options"), QStringList() << QStringLiteral("1") << QStringLiteral("1"));
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    EXPECT_FALSE(importThroughPlugin(QStringLiteral("DXF-Basic"), path, document));
    EXPECT_TRUE(document.pieces().isEmpty());
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_TRUE(MessageBoxCloser::instance()->boxes().front().text.contains(QStringLiteral("out of range once scaled")))
        << MessageBoxCloser::instance()->boxes().front().text.toStdString();
}
