/*
 * Checks the Illustrator export from its options panel down to the lines it writes. The panel
 * tests store option bits in the settings, build a panel and read its buttons and its combined
 * bits back. The writer tests build a document with the fixture, pass it through exported() and
 * compare whole lines or the operator at a line's end, often against a second export of the same
 * document with one thing changed. Settings, application messages and the export scale are shared
 * by all tests, so each is cleared or reset around its use.
 */
#include "ExportFixture.h"

#include <Dialogs/IllustratorExportOptionsWidget.h>
#include <Exporter/Illustrator/IllustratorExportImpl.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/QorShirring.h>
#include <QorConjoin/Sewing.h>
#include <QorCore/QorApplication.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QLineEdit>
#include <QSettings>
#include <QValidator>

#include <cmath>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {
// 28.35 points per centimetre. The expectations need this ratio and not the 28.3465 that an inch
// of 2.54 cm would give.
double const kPointsPerCm = 72 / 2.5396825396825;

QAbstractButton* button(QWidget* panel, char const* name)
{
    return panel->findChild<QAbstractButton*>(QLatin1String(name));
}

QLineEdit* factorEdit(IllustratorExportImpl& exporter)
{
    return exporter.optionsPanel()->findChild<QLineEdit*>(QStringLiteral("lineEditFactor"));
}

void store(int bits)
{
    QSettings().setValue(IllustratorExportOptionsWidget::optionsKey(), bits);
}

// Clears the stored options before and after a test, also when an assertion returns early. Tests
// declare it first, so it is destroyed last and also removes what a panel stored during the test.
class Cleared
{
public:
    Cleared() { clear(); }
    ~Cleared() { clear(); }

private:
    static void clear()
    {
        QSettings settings;
        settings.remove(IllustratorExportOptionsWidget::optionsKey());
        settings.remove(IllustratorExportOptionsWidget::factorKey());
    }
};

QStringList exported(DocumentPat const& document, int bits, double factor = 1.0)
{
    IllustratorExporter writer;
    // The scale is shared by the class: it is set for this one export and put back to 1.0 below,
    // so that the next test starts at full size.
    IllustratorExporter::setScale(factor);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writer.exportDocument(document, &buffer, QStringLiteral("coat.ai"), bits);
    IllustratorExporter::setScale(1.0);
    // The header's clock time differs between two exports that straddle a second.
    QString const text = maskDates(QString::fromLatin1(buffer.data()));
    EXPECT_TRUE(text.contains(QStringLiteral("%%Creation Date: (DATE) (TIME)\r")));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    QStringList lines = text.split(QLatin1Char('\r'));
    // Each line ends in a carriage return, so the split leaves one empty string at the end. It is
    // dropped so that last() is the last written line.
    EXPECT_EQ(QString(), lines.last());
    lines.removeLast();
    return lines;
}

// Compares whole lines and minds the case, which matters here: "u" opens a group and "U" closes
// it, "s" closes and strokes a path and "S" strokes an open one.
int count(QStringList const& lines, QString const& line)
{
    return lines.count(line);
}
} // namespace

TEST(IllustratorExportOptionsWidget, ShowsTheStoredBits)
{
    Cleared cleared;
    {
        IllustratorExportOptionsWidget panel;
        EXPECT_EQ(2, panel.options());
        EXPECT_DOUBLE_EQ(1.0, panel.factor());
    }
    store(1 + 32);
    {
        IllustratorExportOptionsWidget panel;
        EXPECT_TRUE(button(&panel, "radioPlan")->isChecked());
        EXPECT_FALSE(button(&panel, "checkPieceInfo")->isEnabled());
        // The box is ticked while disabled, so its bit 4 must not count and the options stay 33.
        // Switching to pieces enables it, and the same tick then gives 2 + 4 + 32 = 38.
        button(&panel, "checkPieceInfo")->setChecked(true);
        EXPECT_EQ(1 + 32, panel.options());
        button(&panel, "radioPiece")->setChecked(true);
        EXPECT_TRUE(button(&panel, "checkPieceInfo")->isEnabled());
        EXPECT_EQ(2 + 4 + 32, panel.options());
    }
    store(2 + 4 + 8 + 16 + 64);
    {
        IllustratorExportOptionsWidget panel;
        EXPECT_EQ(2 + 4 + 8 + 16 + 64, panel.options());
        panel.findChild<QLineEdit*>(QStringLiteral("lineEditFactor"))->setText(QStringLiteral("50 %"));
        // The argument is 0, yet the check below finds the panel's own bits, 94, in the settings:
        // the buttons decide what is stored. The factor is kept as a fraction, 0.5 for "50 %".
        panel.setPrefOptions(0);
    }
    EXPECT_EQ(2 + 4 + 8 + 16 + 64, QSettings().value(IllustratorExportOptionsWidget::optionsKey()).toInt());
    EXPECT_DOUBLE_EQ(0.5, QSettings().value(IllustratorExportOptionsWidget::factorKey()).toDouble());
}

TEST(IllustratorExportImpl, CanExportLimitsThePanelToTheDocumentsStyles)
{
    Cleared cleared;
    DocumentPatPtr empty = threeSizes();
    IllustratorExportImpl exporter;
    EXPECT_FALSE(exporter.canExport(*empty));

    DocumentPatPtr pieces = threeSizes();
    addRectangle(*pieces, QStringLiteral("Front"), 0, 10);
    // The stored style is the opposite of what the document holds, here and in the plan case
    // below, so the checked button can only come from canExport. The settings are written first
    // because the panel takes them up when it is made.
    store(1);
    IllustratorExportImpl piecesOnly;
    EXPECT_TRUE(piecesOnly.canExport(*pieces));
    EXPECT_TRUE(button(piecesOnly.optionsPanel(), "radioPiece")->isChecked());
    EXPECT_FALSE(button(piecesOnly.optionsPanel(), "radioPlan")->isEnabled());

    DocumentPatPtr plan = threeSizes();
    addRectangle(*plan, QStringLiteral("Plan"), 0, 10)->setStyleKind(1);
    store(2);
    IllustratorExportImpl planOnly;
    EXPECT_TRUE(planOnly.canExport(*plan));
    EXPECT_TRUE(button(planOnly.optionsPanel(), "radioPlan")->isChecked());
    EXPECT_FALSE(button(planOnly.optionsPanel(), "radioPiece")->isEnabled());
    EXPECT_EQ(1, planOnly.panel()->options());
}

TEST(IllustratorExportImpl, ScaleThatIsNotAPositivePercentageIsRefused)
{
    Cleared cleared;
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Front"), 0, 10);
    IllustratorExportImpl exporter;
    // setText does not run the edit's validator, so prepare has to refuse these itself. They cover
    // zero, negative, unreadable and empty text, NaN, a number too large for a double, and values
    // just outside the range at either end.
    for (char const* text : {"0 %", "-50 %", "abc", "", "nan %", "1e999 %", "9.9 %", "100.5 %", "200 %"}) {
        SCOPED_TRACE(text);
        QorApplication::instance()->clearMessages();
        factorEdit(exporter)->setText(QString::fromLatin1(text));
        EXPECT_FALSE(exporter.prepare(*document));
        EXPECT_EQ(1u, QorApplication::instance()->messages().size());
    }
    for (char const* text : {"10 %", "50 %", "100 %"}) {
        SCOPED_TRACE(text);
        QorApplication::instance()->clearMessages();
        factorEdit(exporter)->setText(QString::fromLatin1(text));
        EXPECT_TRUE(exporter.prepare(*document));
        EXPECT_TRUE(QorApplication::instance()->messages().empty());
    }
    // The edit's own validator: a percentage from 10 % to 100 %, never empty.
    QValidator const* validator = factorEdit(exporter)->validator();
    ASSERT_TRUE(validator);
    EXPECT_EQ(factorEdit(exporter), validator->parent());
    QString empty, half = QStringLiteral("50 %");
    int at = 0;
    EXPECT_EQ(QValidator::Intermediate, validator->validate(empty, at));
    EXPECT_EQ(QValidator::Acceptable, validator->validate(half, at));
}

TEST(IllustratorExportOptionsWidget, ParentAndUpdateButtonState)
{
    Cleared cleared;
    QWidget parent;
    IllustratorExportOptionsWidget* panel = new IllustratorExportOptionsWidget(&parent);
    EXPECT_EQ(&parent, panel->parentWidget());
    // The second argument decides the style, not the bits: 1 with false shows pieces, and 2 + 4
    // with true shows the plan. There the piece info button is disabled, so its bit drops out and
    // the options are 1.
    panel->updateButtonState(1, false);
    EXPECT_TRUE(button(panel, "radioPiece")->isChecked());
    panel->updateButtonState(2 + 4, true);
    EXPECT_TRUE(button(panel, "radioPlan")->isChecked());
    EXPECT_FALSE(button(panel, "checkPieceInfo")->isEnabled());
    EXPECT_EQ(1, panel->options());
}

TEST(IllustratorExporter, PiecesAreMovedToTheOriginAndTheBoxSpansEverySize)
{
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Front"), 100, 4);
    // Sizes step by (0.2 + x / 50, 0.1 + y / 20) around the base; extent over sizes: x 100 - 2.2 .. 104 + 2.28, y -0.1 .. 4.3; moved: 0 .. 8.48, 0 .. 4.4.
    QStringList const lines = exported(*document, 2);
    // In points the box is 240.408 by 124.74 at full size and 120.204 by 62.37 at half, each
    // rounded down. Index 6 ties the test to the order of the header lines.
    EXPECT_EQ(QStringLiteral("%%BoundingBox: 0 0 %1 %2")
                  .arg(static_cast<int>(std::floor(8.48 * kPointsPerCm)))
                  .arg(static_cast<int>(std::floor(4.4 * kPointsPerCm))),
              lines[6]);
    QStringList const half = exported(*document, 2, 0.5);
    EXPECT_EQ(QStringLiteral("%%BoundingBox: 0 0 %1 %2")
                  .arg(static_cast<int>(std::floor(8.48 * kPointsPerCm * 0.5)))
                  .arg(static_cast<int>(std::floor(4.4 * kPointsPerCm * 0.5))),
              half[6]);
    EXPECT_EQ(QStringLiteral("%%EOF"), lines.last());
    EXPECT_EQ(count(lines, QStringLiteral("u")), count(lines, QStringLiteral("U")));
    // The base corner (100, 0) lands at (2.2, 0.1).
    QString const corner = QString::number(2.2 * kPointsPerCm, 'g', 5) + QLatin1Char(' ') +
                           QString::number(0.1 * kPointsPerCm, 'g', 4);
    EXPECT_TRUE(lines.contains(corner + QStringLiteral(" m")) || lines.contains(corner + QStringLiteral(" L")))
        << lines.join(QLatin1Char('|')).toStdString();
    // The document is not moved.
    EXPECT_DOUBLE_EQ(100.0, document->stylePieces(2).first()->group()->getGroupBoundRect().minX());
}

TEST(IllustratorExporter, CurvesAndCurvePointsOutsideACurve)
{
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0);
    QStringList const lines = exported(*document, 2);
    // The top curve runs through three inner points: one Bézier per span, each ending at the
    // next point (x falls by a quarter of the width, 2.5 cm, each time).
    QStringList curveEnds;
    for (QString const& line : lines)
        if (line.endsWith(QStringLiteral(" C")))
            curveEnds << line.section(QLatin1Char(' '), 4, 4);
    // Field 4 of a C line is the x of its end point, after two control points. With a width of 10
    // the spans end at x 7.5, 5, 2.5 and 0, so neighbours differ by 70.875 points.
    ASSERT_EQ(4, curveEnds.size());
    for (int i = 1; i < curveEnds.size(); ++i)
        EXPECT_NEAR(2.5 * kPointsPerCm, curveEnds[i - 1].toDouble() - curveEnds[i].toDouble(), 0.01);
    EXPECT_EQ(-1, lines.indexOf(QRegExp(QStringLiteral(".* V$"))));

    DocumentPatPtr corners = threeSizes();
    PiecePatPtr piece = addRectangle(*corners, QStringLiteral("Back"), 0, 10);
    // Index 2 is the upper right corner. It gets the point type 3 although the rectangle has no
    // curve, and must still be joined by straight lines.
    piece->group()->getFirstGabarit()->points()[2]->setType(3);
    QStringList const cornerLines = exported(*corners, 2);
    int const start = cornerLines.indexOf(QRegExp(QStringLiteral(".* m$")));
    ASSERT_GE(start, 0);
    // After the move to the first corner, three lines reach the other corners, the fourth returns
    // to the start, and s closes and strokes the path.
    EXPECT_EQ(QStringList({"L", "L", "L", "L", "s"}),
              [&] {
                  QStringList kinds;
                  for (int i = start + 1; i <= start + 5; ++i)
                      kinds << cornerLines[i].section(QLatin1Char(' '), -1);
                  return kinds;
              }());
}

TEST(IllustratorExporter, AShirringDrawsEachSideItHasInTwoSteps)
{
    // Counts the path starts of a fresh rectangle: -1 adds no shirring, 0 one with null ends for
    // its second side, 1 one with both sides. Each side is drawn in two steps and so adds two
    // moves to the count without a shirring.
    auto moves = [](int secondSide) {
        DocumentPatPtr document = threeSizes();
        PiecePatPtr piece = addRectangle(*document, QStringLiteral("Back"), 0, 10);
        GabaritObject* contour = piece->group()->getFirstGabarit();
        std::vector<CDbPointQOR*> const ring = contour->points();
        if (secondSide >= 0)
            contour->addShirring(new QorShirring(1, ring[0], ring[1], secondSide ? ring[1] : nullptr,
                                                 secondSide ? ring[2] : nullptr));
        int count = 0;
        for (QString const& line : exported(*document, 2))
            count += line.endsWith(QStringLiteral(" m"));
        return count;
    };
    int const none = moves(-1);
    EXPECT_EQ(none + 4, moves(1)) << "two sides, each drawn to its middle and on";
    EXPECT_EQ(none + 2, moves(0)) << "a one-sided shirring has no second side to draw";
}

TEST(IllustratorExporter, GradingNestWritesEverySizeInItsOwnGroup)
{
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Front"), 0, 10);
    QStringList const plain = exported(*document, 2);
    QStringList const nest = exported(*document, 2 + 32);
    EXPECT_EQ(1, count(plain, QStringLiteral("s")));
    // One closed outline per size. The lower left corner (0, 0) moves to (-0.2, -0.1), (0, 0) and
    // (0.2, 0.1), which gives the three different starts checked below.
    EXPECT_EQ(3, count(nest, QStringLiteral("s")));
    EXPECT_EQ(count(nest, QStringLiteral("u")), count(nest, QStringLiteral("U")));
    // Each size moves its first corner: three different starts.
    QStringList starts;
    for (QString const& line : nest)
        if (line.endsWith(QStringLiteral(" m")) && !starts.contains(line))
            starts << line;
    EXPECT_GE(starts.size(), 3);

    // The namespace is spelled out because the local variable document hides the function. With no
    // sizes to go through, the nest option must still write the piece once.
    DocumentPatPtr unsized = ExportFixture::document({}, 0);
    addRectangle(*unsized, QStringLiteral("Front"), 0, 10);
    EXPECT_EQ(1, count(exported(*unsized, 2 + 32), QStringLiteral("s")));
}

TEST(IllustratorExporter, UserNotchOfTheContourIsDrawnAsItsShape)
{
    // A user notch drawn as one stroke of the notch length (0.5) along its direction is the
    // simple notch without its bar.
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = addPiece(*document, QStringLiteral("Front"), 0);
    QStringList const simple = exported(*document, 2);
    CDbPointQOR* notch = nullptr;
    for (CDbPointQOR* point : piece->group()->getFirstGabarit()->points())
        if (point->featureCode() == PointFeature::SingleNotch)
            notch = point;
    ASSERT_TRUE(notch);
    notch->setFeatureCode(PointFeature::UserNotch);
    NotchInside stroke;
    stroke.addStroke(GeoPoint2D(0, 0), GeoPoint2D(0.5, 0));
    notch->setNotchInside(stroke);
    QStringList const user = exported(*document, 2);
    // The first "s" ends the outline, so the next move after it starts the notch, and the line
    // before that move opens the notch's group.
    int const at = simple.indexOf(QRegExp(QStringLiteral(".* m$")), simple.indexOf(QStringLiteral("s")));
    ASSERT_GT(at, 0);
    EXPECT_EQ(QStringLiteral("u"), simple[at - 1]);
    QStringList expected = simple;
    // The three lines from the move on draw the notch's stroke and stay; the next three draw its
    // bar and are removed. What remains must equal the user notch export line by line.
    expected.erase(expected.begin() + at + 3, expected.begin() + at + 6);
    EXPECT_EQ(expected, user);
}

TEST(IllustratorExporter, InternalLinesAreDrawnInTheirStyle)
{
    // The straight internal line runs 8 cm: dashed 0.4 on, 0.2 off, it is 14 dashes, each in its
    // own group, in place of one segment.
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = addPiece(*document, QStringLiteral("Front"), 0);
    QStringList const solid = exported(*document, 2);
    LineObject* line = piece->group()->firstLine();
    ASSERT_TRUE(line && !line->getCurve());
    ASSERT_DOUBLE_EQ(8.0, line->length());
    line->setLineStyle(e_Dashed);
    QStringList const dashed = exported(*document, 2);
    // A dash and its gap take 0.6 cm. Thirteen of these pairs cover 7.8 cm, and the last 0.2 cm
    // holds a fourteenth, shortened dash, so 14 strokes replace one.
    EXPECT_EQ(count(solid, QStringLiteral("S")) + 13, count(dashed, QStringLiteral("S")));
    EXPECT_EQ(count(solid, QStringLiteral("u")) + 13, count(dashed, QStringLiteral("u")));
    EXPECT_EQ(count(dashed, QStringLiteral("u")), count(dashed, QStringLiteral("U")));
}

TEST(IllustratorExporter, SewingLinesAreDrawnOnceDashedWithTheirContour)
{
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = addRectangle(*document, QStringLiteral("Front"), 0, 10);
    CDbGroupObject* group = piece->group();
    std::vector<CDbPointQOR*> const corners = group->getFirstGabarit()->points();
    LineObject* seam = group->addLine(new LineObject(corners[0], corners[1], LineObject::SewingLine));
    // The seam is now held twice, among the group's lines and by the contour's sewing, and must
    // still be drawn only once.
    group->getFirstGabarit()->addSewing(new Sewing(seam, 1.0));
    // A sewing line that no contour holds is still drawn, solid.
    group->addLine(new LineObject(corners[2], corners[3], LineObject::SewingLine));

    QStringList const plain = exported(*document, 2);
    QStringList const sewn = exported(*document, 2 + 16);
    // The seam runs along the bottom edge: its start is the contour's first point.
    QString const start = plain[plain.indexOf(QRegExp(QStringLiteral(".* m$")))];
    EXPECT_EQ(1, count(plain, start));
    EXPECT_EQ(2, count(sewn, start));
    // The seam is written after the contour that shares its start, so the last match is the
    // seam's. The dash pattern is set before its path and reset to solid after it, or later lines
    // would be dashed too.
    int const drawn = sewn.lastIndexOf(start);
    EXPECT_EQ(QStringLiteral("[1 1]0 d"), sewn[drawn - 3]);
    EXPECT_EQ(QStringLiteral("[]0 d"), sewn[drawn + 5]);
    // The free one: one more segment group, after the contour's.
    EXPECT_EQ(count(plain, QStringLiteral("S")) + 2, count(sewn, QStringLiteral("S")));
}
