/*
 * Pins down the two text forms DocumentReport gives a document: a compact JSON summary with counts
 * per piece, and a detailed dump. The tests build a graded sample document, add one piece through
 * the shared builders and compare the output with literal text. The dump is compared whole for the
 * plain piece and by fragments once optional records are set, so a change of format has to be made
 * here too.
 */
#include <TestSupport/DocumentBuilders.h>

#include <Shapebase/DocumentReport.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorConjoin/TextQOR.h>

#include <QDateTime>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

TEST(DocumentReport, SummaryCountsTheOutlineAndFeatures)
{
    DocumentPatPtr document = Testing::gradedDocument();
    Testing::addFront(*document);
    QJsonObject root = QJsonDocument::fromJson(DocumentReport::summaryJson(*document)).object();

    EXPECT_EQ(QJsonArray({ "S", "M", "L" }), root.value("sizes").toArray());
    EXPECT_EQ(QStringLiteral("M"), root.value("baseSize").toString());
    ASSERT_EQ(1, root.value("pieces").toArray().size());
    QJsonObject piece = root.value("pieces").toArray()[0].toObject();
    EXPECT_EQ(QStringLiteral("Front"), piece.value("name").toString());
    // Counts the outline alone: the dump of the same piece lists 9 points, of which #7 to #9 are
    // the internal line's ends and the drill hole. Five of the six are type 1, and #5 lies on the
    // curve.
    EXPECT_EQ(6, piece.value("points").toInt());
    EXPECT_EQ(5, piece.value("turnPoints").toInt());
    EXPECT_EQ(1, piece.value("curvePoints").toInt());
    EXPECT_EQ(1, piece.value("notches").toInt());
    EXPECT_EQ(1, piece.value("drillHoles").toInt());
    EXPECT_EQ(1, piece.value("internalLines").toInt());
    EXPECT_EQ(1, piece.value("texts").toInt());
    EXPECT_TRUE(piece.value("grainLine").toBool());
    // The top is 6, the height of the curve's inner point, and not 7, the height of its control
    // point.
    EXPECT_EQ(QJsonArray({ 0, 0, 10, 6 }), piece.value("bbox").toArray());
}

TEST(DocumentReport, DumpOfAGradedPiece)
{
    DocumentPatPtr document = Testing::gradedDocument();
    Testing::addFront(*document);
    // Each grading list runs over S, M, L, and the middle pair is zero because M is the base. From
    // M to L a point moves by a tenth of its x and a fifth of its y: #4 at (10, 5) gets (1, 1),
    // and (-1, -1) for S. The control point (5, 7) follows the same rule with (0.5, 1.4).
    QString const expected = QStringLiteral(R"(Document "Coat"
Sizes: 3, base "M"
  1: number 36 name "S" break Small
  2: number 38 name "M" break Medium
  3: number 40 name "L" break Large
Pieces: 1
Piece 1 "Front" style 2 production yes
  Info: pattern "" category "SHELL" description "" fabric "" code "" reference "" quantity 2 paired yes annotation ""
  Grain line: (2.5000, 3.0000) (7.5000, 3.0000)
  Mirror line: none
  Symmetry: 0
  Points: 9
    #1 (0.0000, 0.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000) (0.0000, 0.0000)
    #2 (5.0000, 0.0000) type 1 code 2 notch direction (0.0000, 1.0000) values (0.0000, 1.0000) grading (-0.5000, 0.0000) (0.0000, 0.0000) (0.5000, 0.0000)
    #3 (10.0000, 0.0000) type 1 code 0 grading (-1.0000, 0.0000) (0.0000, 0.0000) (1.0000, 0.0000)
    #4 (10.0000, 5.0000) type 1 code 0 grading (-1.0000, -1.0000) (0.0000, 0.0000) (1.0000, 1.0000)
    #5 (5.0000, 6.0000) type 3 code 0 grading (-0.5000, -1.2000) (0.0000, 0.0000) (0.5000, 1.2000)
    #6 (0.0000, 5.0000) type 1 code 0 grading (0.0000, -1.0000) (0.0000, 0.0000) (0.0000, 1.0000)
    #7 (2.0000, 2.0000) type 1 code 0 grading (-0.2000, -0.4000) (0.0000, 0.0000) (0.2000, 0.4000)
    #8 (8.0000, 2.0000) type 1 code 0 grading (-0.8000, -0.4000) (0.0000, 0.0000) (0.8000, 0.4000)
    #9 (5.0000, 2.5000) type 0 code 5 punch rotation 0.0000 plus 0.6000 octagon 0.3000 grading (-0.5000, -0.5000) (0.0000, 0.0000) (0.5000, 0.5000)
  Contour 1: 6 points, counter-clockwise
    ring #1 #2 #3 #4 #5 #6
    curve #4-#6 control (5.0000, 7.0000) grading (-0.5000, -1.4000) (0.0000, 0.0000) (0.5000, 1.4000) inner 1 #5
  Lines: 1
    line 1 kind 0 #7-#8 straight
  Texts: 1
    text 1 "Front\nCoat" at (1.0000, 1.0000) height 0.3500 rotation 0.0000 letter 5 align left|top style ""
  Punch holes: 1 #9
  Internal points: 0
)");
    // Converted to std::string so that GoogleTest prints a mismatch as readable text.
    EXPECT_EQ(expected.toStdString(), DocumentReport::dump(*document).toStdString());
}

TEST(DocumentReport, DumpShowsTheRecordsThatAreSet)
{
    DocumentPatPtr document = Testing::gradedDocument();
    PiecePatPtr piece = Testing::addFront(*document);
    document->setFilePath(QStringLiteral("/patterns/coat.dxf"));
    SummaryInfo summary;
    summary.comments = QStringLiteral("winter");
    // UTC makes the dumped date end in Z and keeps it independent of the machine's time zone.
    summary.date = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    document->setSummaryInfo(summary);
    CDbGroupObject* group = piece->group();
    group->setLockGroup(true);
    group->setSewingState(2);
    group->appendEditLog(QStringLiteral("slash and spread 1.5"));
    group->pieceInfo()->markerId = QStringLiteral("M-7");
    group->pieceInfo()->flags = 0x92;
    TextQOR* label = group->texts()[1];
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setStyle(QStringLiteral("bold"));
    LineObject* seam = group->addLine(new LineObject(group->vectorByNumber(1), group->vectorByNumber(3), LineObject::SewingLine));
    group->getFirstGabarit()->addSewing(new Sewing(seam, 1.2));
    CDbPointQOR* userNotch = group->vectorByNumber(2);
    userNotch->setFeatureCode(PointFeature::UserNotch);
    userNotch->setNotchDirection(0.0f, 1.0f);
    NotchInside shape;
    shape.setDepth(0.7);
    shape.addStroke(GeoPoint2D(0.0, 0.0), GeoPoint2D(0.5, 0.3));
    userNotch->setNotchInside(shape);

    QString const dump = DocumentReport::dump(*document);
    // Fragments that span line breaks also fix the order of the records: the state line must stand
    // between the Info line and the grain line, and the edit log after the internal points.
    for (char const* line : {"Document \"Coat\"\nFile: \"/patterns/coat.dxf\"\n"
                             "Summary: comments \"winter\" keywords \"\" date \"2026-03-01T09:30:00Z\"\nSizes: 3",
                             "\n  Info: pattern \"\" category \"SHELL\"",
                             " annotation \"\" marker \"M-7\" flags 0x92\n  State: locked sewing state 2\n  Grain line:",
                             "\n    sewing line 2 allowance 1.2000\n  Lines: 2\n",
                             "\n    line 2 kind 11 #1-#3 straight\n",
                             " rotation 0.0000 letter 5 align hcentre|bottom style \"bold\"\n",
                             " code 10 notch direction (0.0000, 1.0000) values (0.0000, 1.0000) shape depth 0.7000"
                             " stroke (0.0000, 0.0000) (0.5000, 0.3000)",
                             "\n  Internal points: 0\n  Edit log: 1\n    \"slash and spread 1.5\"\n"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(line))) << line << "\n" << dump.toStdString();
}

TEST(DocumentReport, EmptyDocument)
{
    DocumentPat document;
    // QJsonObject keeps its keys sorted, so comparing bytes is stable. The three keys stay present
    // with nothing in them.
    EXPECT_EQ(QByteArray(R"({"baseSize":"","pieces":[],"sizes":[]})"), DocumentReport::summaryJson(document));
    // Without sizes the base clause is left out of the Sizes line.
    EXPECT_EQ(QStringLiteral("Document \"\"\nSizes: 0\nPieces: 0\n"), DocumentReport::dump(document));
}

} // namespace
