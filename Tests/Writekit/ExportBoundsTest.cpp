// Positions that are not numbers, or lie beyond the coordinate bound, are never written: every
// writer refuses the document with a message and writes nothing.
#include "ExportFixture.h"

#include <DXFAAMAExporter.h>
#include <DXFASTMExporter.h>
#include <Exporter/Illustrator/IllustratorExporter.h>
#include <Exporter/Illustrator/QORIllustrator.h>
#include <Exporter/Text/TextExporter.h>
#include <Exporter/XML/VemXExporter.h>
#include <Exporter/XML/XMLExporterImpl.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorCore/QorApplication.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoRectangle.h>
#include <QorImpExp/DXFOptions.h>

#include <QBuffer>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

struct ColumnText : TextExporter
{
};

typedef std::function<void(DocumentPat const&, QIODevice*)> Write;

struct Writer
{
    char const* name;
    Write write;
};

// Each lambda builds a new exporter per write, so no exporter object carries state from one
// document to the next. Illustrator has to stay first, because the second test picks it with
// front().
std::vector<Writer> writers()
{
    return {
        {"Illustrator",
         [](DocumentPat const& d, QIODevice* out) {
             IllustratorExporter().exportDocument(d, out, QStringLiteral("coat.ai"), IllustratorExporter::Pieces);
         }},
        {"Vemx", [](DocumentPat const& d, QIODevice* out) { VemXExporter().exportDocument(d, out, QString()); }},
        {"manager XML", [](DocumentPat const& d, QIODevice* out) { XMLExporterImpl().exportDocument(d, out, QString()); }},
        {"Text File",
         [](DocumentPat const& d, QIODevice* out) {
             TextExportOptions options;
             options.fieldSeparator = TextExportOptions::tab();
             options.repeatSeparator = TextExportOptions::groupSeparator();
             ColumnText().exportDocument(d, out, QString(), options, TextIndexList());
         }},
        {"DXF-AAMA",
         [](DocumentPat const& d, QIODevice* out) {
             DXFAAMAExporter().exportDocument(d, out, QString(), DXFOptions(), QString());
         }},
        {"DXF-ASTM",
         [](DocumentPat const& d, QIODevice* out) {
             DXFASTMExporter().exportDocument(d, out, QString(), DXFOptions(), QString());
         }},
    };
}

// Writes into memory; an empty array means that the writer put nothing on the device. Why it did
// so shows only in the application's messages.
QByteArray written(Writer const& writer, DocumentPat const& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writer.write(document, &buffer);
    return buffer.data();
}

// Counts the messages of kind Error in the list that the whole application shares, so a caller
// clears that list before the write it wants to judge.
int errorCount()
{
    int count = 0;
    for (QorApplication::Message const& m : QorApplication::instance()->messages())
        count += m.kind == QorApplication::Message::Error;
    return count;
}

} // namespace

TEST(ExportBounds, APositionThatIsNoNumberOrBeyondTheBoundIsRefusedByEveryWriter)
{
    // An ordering comparison with NaN is false, so a writer that only asked whether a value
    // exceeds the bound would let it through.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const beyond = kMaxCoordinate * 2;
    struct Spoiled
    {
        char const* what;
        std::function<void(CDbGroupObject&)> spoil;
    } const cases[] = {
        {"a point at NaN", [&](CDbGroupObject& g) { g.getFirstGabarit()->points()[1]->setPosition(GeoPoint2D(nan, 0)); }},
        {"a point beyond the bound",
         [&](CDbGroupObject& g) { g.getFirstGabarit()->points()[1]->setPosition(GeoPoint2D(0, -beyond)); }},
        {"a size beyond the bound, its offset within",
         [&](CDbGroupObject& g) {
             // Position and offset are each 0.6 of the bound, but the last size lies at their sum,
             // 1.2 times the bound, which a check of the two values apart would miss. deltas is a
             // copy and takes effect only through setGrading.
             CDbPointQOR* p = g.getFirstGabarit()->points()[2];
             p->setPosition(GeoPoint2D(kMaxCoordinate * 0.6, 0));
             std::vector<GeoPoint2D> deltas = p->grading();
             deltas.back() = GeoPoint2D(kMaxCoordinate * 0.6, 0);
             p->setGrading(deltas);
         }},
        // The writers read a point's irregular table where it has one, so its offsets count too.
        {"an irregular offset beyond the bound",
         [&](CDbGroupObject& g) {
             IrregularGradationData table(3);
             table.setGradation(t_0_Based(2), GeoPoint2D(0, beyond));
             g.getFirstGabarit()->points()[3]->setIrregularGradation(&table);
         }},
        {"a size beyond the bound by its irregular offset",
         [&](CDbGroupObject& g) {
             // The same sum of 1.2 bounds, now in the first size and through the irregular table,
             // while the ordinary grading keeps its small offsets.
             CDbPointQOR* p = g.getFirstGabarit()->points()[2];
             p->setPosition(GeoPoint2D(kMaxCoordinate * 0.6, 0));
             IrregularGradationData table(3);
             table.setGradation(t_0_Based(0), GeoPoint2D(kMaxCoordinate * 0.6, 0));
             p->setIrregularGradation(&table);
         }},
        {"an irregular offset that is no number",
         [&](CDbGroupObject& g) {
             IrregularGradationData table(3);
             table.setGradation(t_0_Based(1), GeoPoint2D(nan, 0));
             g.getFirstGabarit()->points()[0]->setIrregularGradation(&table);
         }},
        {"an infinite control point",
         [&](CDbGroupObject& g) {
             // Needs a piece with a curve, which addPiece provides with its top edge. The points
             // are left alone, so the control itself has to be checked for the document to be
             // refused.
             g.getFirstGabarit()->curves().front()->setControl(GeoPoint2D(0, std::numeric_limits<double>::infinity()));
         }},
    };
    for (Spoiled const& c : cases) {
        DocumentPatPtr document = threeSizes();
        c.spoil(*addPiece(*document, QStringLiteral("Front"), 0)->group());
        for (Writer const& writer : writers()) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << writer.name);
            QorApplication::instance()->clearMessages();
            EXPECT_TRUE(written(writer, *document).isEmpty());
            // An assertion, since back() below needs a message to exist. Exactly one also means
            // that a writer reports the spoiled value once, not again for other points or sizes.
            ASSERT_EQ(1, errorCount());
            EXPECT_TRUE(QorApplication::instance()->messages().back().text.contains(QStringLiteral("'Front'")));
        }
    }
    // Within the bound everything is written.
    DocumentPatPtr document = threeSizes();
    // Grading widens the piece too: a corner at half the bound moves by x / 50, about 0.01 of the
    // bound per size step, so the largest size still ends near 0.51 of it. This run shows that the
    // refusals above come from the spoiled values.
    addPiece(*document, QStringLiteral("Front"), kMaxCoordinate / 2);
    for (Writer const& writer : writers()) {
        SCOPED_TRACE(writer.name);
        QorApplication::instance()->clearMessages();
        EXPECT_FALSE(written(writer, *document).isEmpty());
        EXPECT_EQ(0, errorCount());
    }
}

TEST(ExportBounds, IllustratorRefusesPiecesWithoutPointsAndWritesHugeBoxesWhole)
{
    DocumentPatPtr empty = threeSizes();
    PiecePat::create(*empty, QStringLiteral("Nothing"), true);
    Writer const illustrator = writers().front();
    QorApplication::instance()->clearMessages();
    EXPECT_TRUE(written(illustrator, *empty).isEmpty());
    EXPECT_EQ(1, errorCount());

    // A box beyond any integer type: written as the whole number, never wrapped.
    double const right = 1e22;
    QString text;
    QTextStream out(&text);
    // The scale belongs to the class, not to an object, so it is set here instead of relying on
    // what an earlier export left.
    QORIllustrator::setScale(1.0f);
    QORIllustrator::exportHeaderSection(out, QStringLiteral("coat.ai"), GeoRectangle(-0.5, right, 0, 2));
    out.flush();
    QString const box = text.split(QLatin1Char('\r')).filter(QStringLiteral("%%BoundingBox:")).value(0);
    QStringList const corners = box.section(QLatin1Char(' '), 1).split(QLatin1Char(' '));
    ASSERT_EQ(4, corners.size()) << box.toStdString();
    // One centimetre is 28.35 points: -0.5 gives -14.175, floored to -15 where truncation would
    // give -14, and the top edge 2 gives 56.7, floored to 56.
    EXPECT_EQ(QStringLiteral("-15"), corners[0]);
    EXPECT_NEAR(right * 72 / 2.5396825396825, corners[2].toDouble(), right * 1e-12);
    EXPECT_EQ(QStringLiteral("56"), corners[3]);
}
