// The column text writer and its column catalogue, written to a buffer.
#include "ExportFixture.h"

#include <Exporter/Text/TextExporter.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// Adds nothing to its base; it is the type the tests construct. write() makes a new one for each
// call, so nothing carries over from one export to the next.
struct Writer : TextExporter
{
};

const QString kTab = QStringLiteral("\t");
// The default separator between the sizes' values inside one field, as opposed to the tab that
// ends the field.
const QChar kGroup(0x1D);

TextExportOptions oneLinePerSize(bool on)
{
    TextExportOptions options;
    options.oneLinePerSize = on;
    return options;
}

// An empty column list stands for the whole table. Note that exportDocument takes the options
// before the columns, the reverse of the order here.
QString write(DocumentPat const& document, TextIndexList const& columns,
              TextExportOptions const& options = TextExportOptions())
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Writer().exportDocument(document, &device, QStringLiteral("out.txt"), options, columns);
    // The device belongs to the caller: the exporter must write everything out but leave it open.
    EXPECT_TRUE(device.isOpen());
    return QString::fromUtf8(device.data());
}

// Splits at line feeds and drops the empty part behind the last one, so an empty text gives an
// empty list.
QStringList lines(QString const& text)
{
    QStringList all = text.split(QLatin1Char('\n'));
    EXPECT_TRUE(all.last().isEmpty()) << "the last line ends with a line feed";
    all.removeLast();
    return all;
}

QString joined(QStringList const& values)
{
    return values.join(kGroup);
}

// The base size 38 is the third of four, so there are two steps down and one up; a mix-up of the
// size order or of the base would change the graded values.
DocumentPatPtr fourSizes()
{
    return document({{34, QStringLiteral("XS")}, {36, QStringLiteral("S")}, {38, QStringLiteral("M")},
                     {40, QStringLiteral("L")}},
                    38);
}

void setInfo(PiecePatPtr const& piece, QString const& patternNumber, int flags = 0)
{
    CDbPieceInfo* info = piece->group()->pieceInfo();
    info->patternNumber = patternNumber;
    info->flags = flags;
}

// A piece of two lines drawn apart, as the line tool draws them: no contour.
PiecePatPtr addLines(DocumentPat& document, QString const& name)
{
    PiecePatPtr piece = PiecePat::create(document, name, true);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    editor->setGradingNest(document.gradingNest());
    // The two segments meet at (12, 0), but they are added as internal segments and meeting does
    // not make them a contour: the area and perimeter columns stay empty for this piece.
    editor->addInternalSegment(QorPoint(0.0, 0.0, QorPoint::PlainPoint), QorPoint(12.0, 0.0, QorPoint::PlainPoint));
    editor->addInternalSegment(QorPoint(12.0, 0.0, QorPoint::PlainPoint), QorPoint(12.0, 6.0, QorPoint::PlainPoint));
    document.updatePiece(piece, true);
    return piece;
}

} // namespace

TEST(TextExporter, ChosenColumnsInTheirOrderEachFollowedByTheSeparator)
{
    DocumentPatPtr coat = threeSizes();
    setInfo(addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0), QStringLiteral("P1"));
    setInfo(addRectangle(*coat, QStringLiteral("Front"), 30.0, 20.0), QStringLiteral("P2"));
    EXPECT_EQ(QStringLiteral("Back\tP1\t\nFront\tP2\t\n"), write(*coat, TextIndexList({12, 11})));
    // A column named twice is written twice; the list is not reduced to distinct columns.
    EXPECT_EQ(QStringLiteral("Back\tBack\t\nFront\tFront\t\n"), write(*coat, TextIndexList({12, 12})));

    TextExportOptions semicolon;
    semicolon.fieldSeparator = QStringLiteral(";");
    EXPECT_EQ(QStringLiteral("Back;P1;\nFront;P2;\n"), write(*coat, TextIndexList({12, 11}), semicolon));
    // The whole table: 38 fields a line.
    for (QString const& line : lines(write(*coat, TextIndexList())))
        EXPECT_EQ(38, line.count(kTab)) << line.toStdString();

    DocumentPatPtr empty = threeSizes();
    EXPECT_EQ(QString(), write(*empty, TextIndexList()));
    // Document and size columns alone would not need a piece, yet a document without pieces still
    // gives no line.
    EXPECT_EQ(QString(), write(*empty, TextIndexList({0, 8}), oneLinePerSize(true)));
}

// Which lines a piece gets follows the ranges of the chosen columns.
TEST(TextExporter, OneLinePerSizeFollowsTheKindsOfTheChosenColumns)
{
    // Five pieces and three sizes keep the possible line counts apart: 1 for the document, 3 for
    // the sizes, 5 for the pieces and 15 for each piece in each size.
    DocumentPatPtr coat = threeSizes();
    SummaryInfo summary;
    summary.keywords = QStringLiteral("wool");
    coat->setSummaryInfo(summary);
    for (int p = 0; p < 5; ++p)
        addRectangle(*coat, QStringLiteral("P%1").arg(p), 30.0 * p, 20.0);

    struct Case
    {
        char const* name;
        TextIndexList columns;
        QStringList expected;
    };
    QStringList perPiece;
    for (int p = 0; p < 5; ++p)
        for (int s = 0; s < 3; ++s)
            perPiece << QStringLiteral("wool\t");
    // With one line per size on, the chosen columns decide the count. Column 99 writes no field
    // and no separator, but its range alone raises the lines to 15. Columns 7 to 9 without a piece
    // column give a line per size. Next to a piece column, the sizes are gathered into one field
    // of that piece's line instead.
    Case const cases[] = {
        // 99 names no column but lies in the per-size range.
        {"keywords and 99", TextIndexList({3, 99}), perPiece},
        {"document columns", TextIndexList({0, 1}), {QStringLiteral("\t\t")}},
        {"sizes and breaks", TextIndexList({8, 9}),
         {QStringLiteral("36\tSmall\t"), QStringLiteral("38\tSmall\t"), QStringLiteral("40\tSmall\t")}},
        {"amount of sizes", TextIndexList({7}), {QStringLiteral("3\t"), QStringLiteral("3\t"), QStringLiteral("3\t")}},
        {"piece and size", TextIndexList({12, 8}),
         {QStringLiteral("P0\t36\x1D"
                         "38\x1D"
                         "40\t"),
          QStringLiteral("P1\t36\x1D"
                         "38\x1D"
                         "40\t"),
          QStringLiteral("P2\t36\x1D"
                         "38\x1D"
                         "40\t"),
          QStringLiteral("P3\t36\x1D"
                         "38\x1D"
                         "40\t"),
          QStringLiteral("P4\t36\x1D"
                         "38\x1D"
                         "40\t")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, lines(write(*coat, c.columns, oneLinePerSize(true))));
    }
}

TEST(TextExporter, PerSizeLinesHoldTheirSizeAndOtherLinesEverySize)
{
    DocumentPatPtr coat = fourSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    addRectangle(*coat, QStringLiteral("Front"), 30.0, 20.0);
    // Only Back gets a number; Front's empty field then tells the two pieces' lines apart.
    setInfo(coat->pieces(255)[0], QStringLiteral("P1"));

    // 20 × 4 graded by 2 % of the width and 5 % of the height per size step, the base third.
    QStringList const areas = {QStringLiteral("69.12"), QStringLiteral("74.48"), QStringLiteral("80"),
                               QStringLiteral("85.68")};
    // Column 33 is measured per piece and size, so two pieces in four sizes make eight lines. Size
    // 34 lies two steps under the base: 19.2 × 3.6 = 69.12.
    QStringList const perSize = lines(write(*coat, TextIndexList({11, 33}), oneLinePerSize(true)));
    ASSERT_EQ(8, perSize.size());
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(QStringLiteral("P1\t") + areas[s] + kTab, perSize[s]);
        // Lines are grouped by piece first: 0 to 3 are Back in its four sizes, 4 to 7 are Front.
        EXPECT_EQ(QStringLiteral("\t") + areas[s] + kTab, perSize[4 + s]);
    }
    EXPECT_EQ((QStringList{QStringLiteral("P1\t") + joined(areas) + kTab, QStringLiteral("\t") + joined(areas) + kTab}),
              lines(write(*coat, TextIndexList({11, 33}))));

    DocumentPatPtr small = threeSizes();
    addRectangle(*small, QStringLiteral("Back"), 0.0, 20.0);
    TextExportOptions pipe;
    pipe.repeatSeparator = QStringLiteral("|");
    // The repeat separator replaces the group character between the sizes; the tab after the field
    // is a separate option and stays.
    EXPECT_EQ(QStringLiteral("36|38|40\t\n"), write(*small, TextIndexList({8}), pipe));
    EXPECT_EQ(QStringLiteral("36\x1D"
                             "38\x1D"
                             "40\t\n"),
              write(*small, TextIndexList({8})));
}

// Without sizes every piece still gets its line; the per-size fields are empty.
TEST(TextExporter, AnUngradedDocumentGetsOneLinePerPiece)
{
    DocumentPatPtr plain = document({}, 0);
    addRectangle(*plain, QStringLiteral("Back"), 0.0, 20.0);
    addRectangle(*plain, QStringLiteral("Front"), 30.0, 20.0);
    // Width is a per-size column, so counting lines by sizes would give none here. The size count
    // is written as 0, while the width has no value to show.
    EXPECT_EQ(QStringLiteral("Back\t\t0\t\nFront\t\t0\t\n"), write(*plain, TextIndexList({12, 36, 7}), oneLinePerSize(true)));
}

TEST(TextColumns, DocumentFieldsOfAnUnsavedAndASavedDocument)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    // Without a file path the name, the folder and both dates are empty, but their separators
    // remain, so the columns stay aligned.
    EXPECT_EQ(QStringLiteral("\t\t\t\t\n"), write(*coat, TextIndexList({0, 1, 4, 5})));

    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("coat.dxf"));
    // The file has to exist because both dates are those of the file on disk, which is why today
    // is expected. Its content plays no part: the document is only given the path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nEOF\n");
    file.close();
    coat->setFilePath(path);
    QString const today = QDate::currentDate().toString(QStringLiteral("d/M/yyyy"));
    EXPECT_EQ(QStringLiteral("coat.dxf\t%1\t%2\t%2\t\n").arg(folder.path(), today),
              write(*coat, TextIndexList({0, 1, 4, 5})));

    struct Case
    {
        QString comments;
        QDateTime stamp;
        QString expected;
    };
    // A carriage return becomes a vertical tab and a line feed is dropped, so a Windows line break
    // leaves one character and a lone line feed joins the words. Both an invalid date and the zero
    // timestamp give an empty field. The literals are split before "B", which would otherwise be
    // read as a hex digit of the escape.
    Case const cases[] = {
        {QStringLiteral("A\r\nB"), QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QStringLiteral("A\x0B" "B\t5/3/2024\t\n")},
        {QStringLiteral("A\nB"), QDateTime(), QStringLiteral("AB\t\t\n")},
        {QStringLiteral("A\rB"), QDateTime::fromMSecsSinceEpoch(0), QStringLiteral("A\x0B" "B\t\t\n")},
    };
    for (Case const& c : cases) {
        SummaryInfo summary;
        summary.comments = c.comments;
        summary.date = c.stamp;
        coat->setSummaryInfo(summary);
        EXPECT_EQ(c.expected, write(*coat, TextIndexList({2, 6})));
    }
}

// A text with a line break would break the table: every text is kept on its line.
TEST(TextColumns, TextsNeverBreakTheLine)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr back = addRectangle(*coat, QStringLiteral("Back\nLeft"), 0.0, 20.0);
    back->group()->pieceInfo()->description = QStringLiteral("cut\r\non fold");
    // Names and descriptions follow the same rule as the comments: the line feed in the name
    // vanishes, the break in the description becomes a vertical tab.
    EXPECT_EQ(QStringLiteral("BackLeft\tcut\x0Bon fold\t\n"), write(*coat, TextIndexList({12, 13})));
}

TEST(TextColumns, PieceInformationAndFlags)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr back = addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    CDbPieceInfo* info = back->group()->pieceInfo();
    info->description = QStringLiteral("Back yoke");
    info->pieceCode = QStringLiteral("C7");
    info->referenceCode = QStringLiteral("R9");
    info->quantity = 4;
    info->paired = true;
    info->fabric = QStringLiteral("Denim");
    info->markerId = QStringLiteral("M-12");
    // Formatted through the locale like the exported value, so the test does not depend on the
    // number format of the machine.
    QString const ninety = QorLocale().formatNumber(90.0);

    struct Case
    {
        int flags;
        QString expected; // Rotation On, Rotation Degree, Symmetry X, Y, Fine, Follow-up, Pair Symmetry
    };
    // The two lowest bits choose the rotation together: 0x01 is 45 degrees, 0x02 is 90, both are
    // 180 and neither gives "None". 0x80 turns the pair symmetry from Y to X. The four bits in
    // between are set all at once, so this case does not tell which bit feeds which column.
    Case const cases[] = {
        {0x02 | 0x80, QStringLiteral("Yes\t%1\tNo\tNo\tNo\tNo\tX\t").arg(ninety)},
        {0x00, QStringLiteral("No\tNone\tNo\tNo\tNo\tNo\tY\t")},
        {0x01 | 0x10 | 0x20 | 0x08 | 0x40, QStringLiteral("Yes\t%1\tYes\tYes\tYes\tYes\tY\t").arg(QorLocale().formatNumber(45.0))},
        {0x03, QStringLiteral("Yes\t%1\tNo\tNo\tNo\tNo\tY\t").arg(QorLocale().formatNumber(180.0))},
    };
    for (Case const& c : cases) {
        // The piece's own record is changed in place, and the next write() sees the new flags
        // without the piece being added again.
        info->flags = c.flags;
        EXPECT_EQ(c.expected + QLatin1Char('\n'), write(*coat, TextIndexList({25, 26, 27, 28, 29, 30, 31})))
            << c.flags;
    }
    EXPECT_EQ(QStringLiteral("Back yoke\tC7\tR9\t4\tPaired\tDenim\tM-12\t\n"),
              write(*coat, TextIndexList({13, 14, 15, 16, 17, 18, 32})));
    info->paired = false;
    EXPECT_EQ(QStringLiteral("Single\t\n"), write(*coat, TextIndexList({17})));
}

// Contour notches and the piece's own points are each counted once; other codes nowhere.
TEST(TextColumns, NotchesAndPunchHolesOverContoursAndOwnPoints)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr back = addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    CDbGroupObject* group = back->group();
    group->getFirstGabarit()->points()[0]->setFeatureCode(PointFeature::SingleNotch);
    group->getFirstGabarit()->points()[2]->setFeatureCode(PointFeature::SingleNotch);
    // The 7 matches none of the six columns and must not show up in any count.
    int const ownCodes[] = {PointFeature::SingleNotch, PointFeature::PunchHole, 7, PointFeature::UserNotch,
                            PointFeature::DoubleNotch, PointFeature::UserPunchHole};
    for (int code : ownCodes)
        group->groupAddVector(new CDbPointPAT(5, 2))->setFeatureCode(code);
    group->getFirstGabarit()->points()[1]->setFeatureCode(PointFeature::VNotch);
    // Simple, Double, V, User's notches, Punch Holes, User's Punch Holes.
    EXPECT_EQ(QStringLiteral("3\t1\t1\t1\t1\t1\t\n"), write(*coat, TextIndexList({19, 20, 21, 22, 23, 24})));

    DocumentPatPtr imported = threeSizes();
    addPiece(*imported, QStringLiteral("Front"), 0.0);
    EXPECT_EQ(QStringLiteral("1\t0\t1\t0\t1\t0\t\n"), write(*imported, TextIndexList({19, 20, 21, 22, 23, 24})));

    QString text;
    QTextStream stream(&text);
    // Called directly, since write() gives no way to pass a null piece: it is refused with an
    // exception, not counted as zero.
    EXPECT_THROW(TextExporter::exportSimpleNotches(stream, PiecePatPtr(), TextExportOptions()), AssertionError);
}

// Each size's own bounds: 20 cm wide at the base, 2 % narrower or wider a size away.
TEST(TextColumns, WidthAndHeightPerSizeLessTheMargin)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    // The margin takes 2.6 cm off each measure: widths 19.6, 20 and 20.4 become 17, 17.4 and 17.8,
    // and heights 3.8, 4 and 4.2 become 1.2, 1.4 and 1.6.
    EXPECT_EQ(QStringLiteral("17\x1D" "17.4\x1D" "17.8\t1.2\x1D" "1.4\x1D" "1.6\t\n"),
              write(*coat, TextIndexList({36, 37})));
    EXPECT_EQ((QStringList{QStringLiteral("17\t"), QStringLiteral("17.4\t"), QStringLiteral("17.8\t")}),
              lines(write(*coat, TextIndexList({36}), oneLinePerSize(true))));

    // The user unit is global and applies at the time of writing: 17.4 cm at the base size is
    // written as 174. It must go back to centimetres, which the other tests expect.
    QorLocale::setUserUnit(LengthUnit::millimeter());
    EXPECT_EQ(QStringLiteral("174\t"), lines(write(*coat, TextIndexList({36}), oneLinePerSize(true)))[1]);
    QorLocale::setUserUnit(LengthUnit::centimeter());
}

// The first contour's area and perimeters; a piece drawn with lines alone has no contour and
// gets an empty entry per size.
TEST(TextColumns, AreaAndPerimetersOfTheFirstContour)
{
    DocumentPatPtr coat = threeSizes();
    addRectangle(*coat, QStringLiteral("Back"), 0.0, 20.0);
    addLines(*coat, QStringLiteral("Drawn"));
    // The drawn piece keeps its three entries per field, all empty, so two separators remain and
    // the entries still line up with the sizes.
    EXPECT_EQ((QStringList{QStringLiteral("74.48\x1D" "80\x1D" "85.68\t46.8\x1D" "48\x1D" "49.2\t46.8\x1D" "48\x1D" "49.2\t"),
                           QStringLiteral("\x1D\x1D\t\x1D\x1D\t\x1D\x1D\t")}),
              lines(write(*coat, TextIndexList({33, 34, 35}))));
    EXPECT_EQ(QStringLiteral("\t"), lines(write(*coat, TextIndexList({33}), oneLinePerSize(true)))[3]);
}
