// HPGL files rendered by hp2xx (as DXF lines, read with ezdxf) and imported through the
// plug-in and the host program: outlines, internal lines, punch holes and piece bounds where
// hp2xx draws them. hp2xx counts 1/40 mm per plotter unit, the import 2.5396825396825/1016 cm.
#include "AAMATesting.h"
#include "EzdxfImportCheck.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <QorGeo/GeoSegment2D.h>
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Millimetres of hp2xx per centimetre of the import.
const double kMillimetresPerCentimetre = 10.0 * 1.000125;
const double kTolerance = 0.002; // mm; hp2xx writes four decimals

GeoPoint2D inMillimetres(GeoPoint2D const& point)
{
    return point * kMillimetresPerCentimetre;
}

bool near(GeoPoint2D const& a, QJsonArray const& b)
{
    return std::fabs(a.x() - b[0].toDouble()) <= kTolerance && std::fabs(a.y() - b[1].toDouble()) <= kTolerance;
}

GeoRectangle boundsOf(QJsonArray const& chain)
{
    GeoRectangle bounds;
    for (QJsonValue const& point : chain)
        bounds.include(GeoPoint2D(point.toArray()[0].toDouble(), point.toArray()[1].toDouble()));
    return bounds;
}

bool sameBounds(GeoRectangle const& a, GeoRectangle const& b)
{
    return std::fabs(a.minX() - b.minX()) <= kTolerance && std::fabs(a.maxX() - b.maxX()) <= kTolerance
        && std::fabs(a.minY() - b.minY()) <= kTolerance && std::fabs(a.maxY() - b.maxY()) <= kTolerance;
}

bool isClosed(QJsonArray const& chain)
{
    QJsonArray const first = chain.first().toArray();
    return chain.size() > 3 && near(GeoPoint2D(first[0].toDouble(), first[1].toDouble()), chain.last().toArray());
}

GeoRectangle pieceBounds(CDbGroupObject const* group)
{
    GeoRectangle bounds;
    for (CDbPointQOR const* point : group->vectors())
        bounds.include(inMillimetres(point->basePosition()));
    return bounds;
}

QByteArray polygon(double cx, double cy, double radius, int corners)
{
    QByteArray text = "PU";
    for (int i = 0; i <= corners; ++i) {
        double const a = (i % corners) * 2 * 3.141592653589793 / corners;
        text += QByteArray::number(qRound(cx + radius * std::cos(a))) + ',' +
                QByteArray::number(qRound(cy + radius * std::sin(a))) + (i == 0 ? ";PD" : ",");
    }
    text.chop(1);
    return text + ";PU;";
}

// Two pieces and a loose line: a rectangle with a relative internal line, a hole and a
// label (pen 3, which hp2xx strokes), a round piece with a line, and an open path.
QByteArray fixture()
{
    return "IN;SP1;PU0,0;PD8000,0,8000,4000,0,4000,0,0;PU;"
           "SP2;PU1000,1000;PR;PD2000,0,1000,1000,2000,0;PA;PU;PU6000,3000;PD;PU;"
           "SP3;PU1000,3000;LBA1\x03"
           "SP1;"
        + polygon(14000, 2000, 1600, 30)
        + "SP2;PU13000,2000;PD15000,2000;PU;PU20000,0;PD24000,0,24000,3000;PU;SP0;";
}

} // namespace

TEST(HPGLHp2xxImport, PiecesAreWhatHp2xxDraws)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const plot = folder.filePath(QStringLiteral("marker.plt"));
    QString const drawing = folder.filePath(QStringLiteral("marker.dxf"));
    {
        QFile file(plot);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixture());
    }
    if (!systemHasHp2xx() || !systemHasEzdxf())
        GTEST_SKIP() << "hp2xx or the system's python's ezdxf is not installed";
    ToolRun const hp2xx = runTool(QStringLiteral("hp2xx"),
        {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-m"), QStringLiteral("dxf"), QStringLiteral("-S"),
         QStringLiteral("1"), QStringLiteral("-f"), drawing, plot},
        folder.path());
    ASSERT_TRUE(hp2xx.ran && QFile::exists(drawing)) << hp2xx.err.toStdString();
    ToolRun const python = runPython(sourceDir() + QStringLiteral("/Tests/Readkit/data/hp2xx_paths.py"), {drawing});
    ASSERT_TRUE(python.ran) << python.err.toStdString();
    QJsonObject const drawn = QJsonDocument::fromJson(python.out).object();
    QJsonObject const pens = drawn.value(QStringLiteral("pens")).toObject();
    QJsonArray paths = pens.value(QStringLiteral("1")).toArray();
    for (QJsonValue const& path : pens.value(QStringLiteral("2")).toArray())
        paths.append(path);
    QJsonArray const dots = drawn.value(QStringLiteral("dots")).toArray();
    GeoRectangle const label = [&pens] {
        GeoRectangle bounds;
        for (QJsonValue const& stroke : pens.value(QStringLiteral("3")).toArray())
            bounds.include(boundsOf(stroke.toArray()));
        return bounds;
    }();
    ASSERT_EQ(5, paths.size());
    ASSERT_EQ(1, dots.size());
    ASSERT_FALSE(label.isNull());

    DocumentPat document;
    ASSERT_TRUE(importThroughPlugin(QStringLiteral("Plot File HPGL"), plot, document));
    ASSERT_EQ(3, document.pieces().size());

    // Every closed path is one piece's outline, point for point, with the piece's bounds.
    QList<int> outlinePieces;
    for (QJsonValue const& value : paths) {
        QJsonArray const path = value.toArray();
        if (!isClosed(path))
            continue;
        bool found = false;
        for (int p = 0; p < document.pieces().size() && !found; ++p) {
            CDbGroupObject const* group = document.pieces()[p]->group();
            if (group->gabarits().isEmpty() || !sameBounds(pieceBounds(group), boundsOf(path)))
                continue;
            found = true;
            outlinePieces << p;
            std::vector<CDbPointQOR*> const ring = group->gabarits()[0]->points();
            ASSERT_EQ(std::size_t(path.size() - 1), ring.size());
            for (std::size_t i = 0; i < ring.size(); ++i)
                EXPECT_TRUE(near(inMillimetres(ring[i]->basePosition()), path[int(i)].toArray())) << "point " << i;
        }
        EXPECT_TRUE(found) << "outline " << QJsonDocument(path).toJson().toStdString();
    }
    EXPECT_EQ(2, outlinePieces.size());

    // Every open path is a chain of one piece's internal lines, from its first point to its last.
    for (QJsonValue const& value : paths) {
        QJsonArray const path = value.toArray();
        if (isClosed(path))
            continue;
        int owners = 0;
        for (PiecePatPtr const& piece : document.pieces()) {
            QList<LineObject*> const lines = piece->group()->lines();
            for (int i = 0; i < lines.size(); ++i) {
                if (!near(inMillimetres(lines[i]->getV1()->basePosition()), path.first().toArray()))
                    continue;
                int j = i;
                while (j + 1 < lines.size() && lines[j]->getV2() == lines[j + 1]->getV1())
                    ++j;
                EXPECT_TRUE(near(inMillimetres(lines[j]->getV2()->basePosition()), path.last().toArray()));
                EXPECT_TRUE(pieceBounds(piece->group()).contains(boundsOf(path)) || piece->group()->gabarits().isEmpty());
                ++owners;
                break;
            }
        }
        EXPECT_EQ(1, owners) << QJsonDocument(path).toJson().toStdString();
    }

    // The dot is the punch hole of the piece that holds it; the label is the text of the
    // piece that holds its strokes.
    int holes = 0;
    int texts = 0;
    for (PiecePatPtr const& piece : document.pieces()) {
        GeoRectangle const bounds = pieceBounds(piece->group());
        for (CDbPointQOR const* point : piece->group()->vectors()) {
            if (!point->isPunchHole())
                continue;
            ++holes;
            EXPECT_TRUE(near(inMillimetres(point->basePosition()), dots[0].toArray()));
        }
        for (int t = 1; t < piece->group()->texts().size(); ++t) {
            ++texts;
            EXPECT_EQ(QStringLiteral("A1"), piece->group()->texts()[t]->content());
            EXPECT_TRUE(bounds.contains(label));
            EXPECT_TRUE(near(inMillimetres(piece->group()->texts()[t]->position()),
                             QJsonArray{label.minX(), label.minY()}));
        }
    }
    EXPECT_EQ(1, holes);
    EXPECT_EQ(1, texts);

    // The host program builds the same document.
    QString const config = folder.filePath(QStringLiteral("config"));
    QStringList const import = QStringList() << QStringLiteral("import") << QStringLiteral("Plot File HPGL") << plot;
    EXPECT_EQ(summary(document),
              QJsonDocument::fromJson(hostOutput(QStringList(import) << QStringLiteral("summary"), config)).object());
    EXPECT_EQ(DocumentReport::dump(document),
              QString::fromUtf8(hostOutput(QStringList(import) << QStringLiteral("dump"), config)));
}

namespace {

typedef std::vector<std::vector<GeoPoint2D>> Chains;

// What hp2xx draws of a HPGL file, pen by pen together, in millimetres; empty when hp2xx or
// the reading of its drawing fails.
Chains drawnByHp2xx(QString const& plot, QTemporaryDir const& folder)
{
    QString const drawing = folder.filePath(QFileInfo(plot).fileName() + QStringLiteral(".dxf"));
    ToolRun const hp2xx = runTool(QStringLiteral("hp2xx"),
        {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-m"), QStringLiteral("dxf"), QStringLiteral("-S"),
         QStringLiteral("1"), QStringLiteral("-f"), drawing, plot});
    if (!hp2xx.ran)
        return Chains();
    ToolRun const python = runPython(sourceDir() + QStringLiteral("/Tests/Readkit/data/hp2xx_paths.py"), {drawing});
    if (!python.ran)
        return Chains();
    Chains chains;
    QJsonObject const pens = QJsonDocument::fromJson(python.out).object().value(QStringLiteral("pens")).toObject();
    for (QString const& pen : pens.keys())
        for (QJsonValue const& chain : pens.value(pen).toArray()) {
            chains.emplace_back();
            for (QJsonValue const& point : chain.toArray())
                chains.back().push_back(GeoPoint2D(point.toArray()[0].toDouble(), point.toArray()[1].toDouble()));
        }
    return chains;
}

// What the import drew, in hp2xx's millimetres: outlines and internal lines.
Chains drawnByImport(DocumentPat const& document)
{
    Chains chains;
    for (PiecePatPtr const& piece : document.pieces()) {
        for (GabaritObject const* outline : piece->group()->gabarits()) {
            chains.emplace_back();
            for (CDbPointQOR const* point : outline->points())
                chains.back().push_back(inMillimetres(point->basePosition()));
            chains.back().push_back(chains.back().front());
        }
        for (LineObject const* line : piece->group()->lines()) {
            chains.emplace_back();
            for (CDbPointQOR const* point : line->points())
                chains.back().push_back(inMillimetres(point->basePosition()));
        }
    }
    return chains;
}

// The chains moved so that their lower left corner is at the origin, as hp2xx places a drawing.
Chains fromTheCorner(Chains chains)
{
    GeoRectangle bounds;
    for (auto const& chain : chains)
        for (GeoPoint2D const& point : chain)
            bounds.include(point);
    for (auto& chain : chains)
        for (GeoPoint2D& point : chain)
            point = GeoPoint2D(point.x() - bounds.minX(), point.y() - bounds.minY());
    return chains;
}

// The largest distance of a vertex of `from` to the lines of `to`.
double farthest(Chains const& from, Chains const& to)
{
    double worst = 0.0;
    for (auto const& chain : from)
        for (GeoPoint2D const& point : chain) {
            double best = kInfinity;
            for (auto const& other : to)
                for (std::size_t i = 0; i < other.size(); ++i)
                    best = std::min(best, i == 0 ? other[0].distance(point)
                                                 : GeoSegment2D(other[i - 1], other[i]).distance(point));
            worst = std::max(worst, best);
        }
    return worst;
}

} // namespace

// hp2xx's own test plots and plots of every shape command: the import draws what hp2xx draws,
// within 0.01 cm, each way (one way where hp2xx fills, which the import takes as outlines),
// both drawings from their lower left corner as hp2xx places them.
TEST(HPGLHp2xxImport, ShapesAndScalingAreWhatHp2xxDraws)
{
    if (!systemHasHp2xx() || !systemHasEzdxf())
        GTEST_SKIP() << "hp2xx or the system's python's ezdxf is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const tests = QStringLiteral("/usr/share/doc/hp2xx/hp-tests/");
    struct Case
    {
        QString file;
        QByteArray bytes; // written to the file when given
        bool bothWays;
    } const cases[] = {
        {tests + QStringLiteral("arcs.hp"), {}, true},
        {tests + QStringLiteral("ci.hp"), {}, true},
        {tests + QStringLiteral("ew.hpg"), {}, true},
        {tests + QStringLiteral("lt.hp"), {}, true},
        {tests + QStringLiteral("fwedges.plt"), {}, false},
        {QStringLiteral("scales.plt"),
         "IN;IP0,0,4000,4000;SC0,100,0,100;SP1;PU10,10;PD90,10,90,90,10,90,10,10;PU;"
         "SC0,100,0,50,1;PU20,20;PD30,20,30,30,20,20;PU;SC0,100,0,50,1,0,100;PU20,20;PD30,20;PU;"
         "IP1000,2000,5000,6000;SC0,10,0,20,2;PU1,1;PD2,1,2,2;PU;SC;PU0,0;PR;PD400,0,0,400;PA;PU;",
         true},
        {QStringLiteral("circles.plt"), "IN;SP1;PU4000,4000;CI1000;CI500,10;PU;", true},
        {QStringLiteral("arcs.plt"), "IN;SP1;PU8000,4000;PD;AA8000,3000,120;PU;PU12000,4000;PD;AR0,-1000,-200,15;PU;", true},
        {QStringLiteral("wedges.plt"), "IN;SP1;PU8000,8000;EW1500,30,240;PR3000,0;EW800,0,90,30;PU;", true},
        {QStringLiteral("rectangles.plt"), "IN;SP1;PU2000,8000;EA3000,9500;ER2000,-1000;PU;", true},
        // Encoded polylines: a closed rectangle relative then absolute in base 64, a move and a
        // line in base 32.
        {QStringLiteral("encoded.plt"),
         "IN;SP1;PU1000,1000;PE<\xbf""\xbf""_\xfd""\xbf""\xbf""w\xed""`\xfd""\xbf""=O\xde""O\xde"";PU;"
         "PE7<=\x3f""Yf\x3f""YfG~G~;SP0;",
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString path = c.file;
        if (!c.bytes.isEmpty()) {
            path = folder.filePath(c.file);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        } else if (!QFile::exists(path)) {
            continue;
        }
        Chains const reference = fromTheCorner(drawnByHp2xx(path, folder));
        ASSERT_FALSE(reference.empty()) << "hp2xx drew nothing, or its drawing could not be read";
        DocumentPat document;
        ASSERT_TRUE(importThroughPlugin(QStringLiteral("Plot File HPGL"), path, document));
        Chains const imported = fromTheCorner(drawnByImport(document));
        ASSERT_FALSE(imported.empty());
        EXPECT_LE(farthest(imported, reference), 0.1);
        if (c.bothWays) {
            EXPECT_LE(farthest(reference, imported), 0.1);
        }
    }
}
