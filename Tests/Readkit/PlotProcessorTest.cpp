// The plot and cut file options panel, the processors' settings and factors, and the plot
// build through the HPGL processor.
#include "PlotTesting.h"

#include "CutFileProcessor.h"
#include "Dialog/FileOptionsWidget.h"
#include "PlotGGT/PlotGGTProcessor.h"
#include "PlotSTD/PlotSTDProcessor.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorValidatorBase.h>
#include <Shapebase/DocumentReport.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// Settings key that the HPGL and STD processors share. HPGL keeps a single number under it, the
// scale, while STD keeps a list of unit number and scale, so whichever stored last decides what
// the other finds. The cut processor is addressed through its own constant, kOptionsKey.
const char kFileOptions[] = "file_import_options";

// Asks isHidden() and not isVisible(), because the panels are never shown and a child of an
// unshown parent is not visible even when nobody hid it. A missing child records a failure and
// returns false, so a renamed widget cannot pass as one that is merely not hidden.
bool hidden(QWidget const& panel, char const* name)
{
    QWidget* child = panel.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child && child->isHidden();
}

// The factor is worked out in initProcessing() from the options as they stand at that moment, so a
// test sets unit and scale first and calls this again after changing them. The empty, unopened
// buffer is enough, as nothing is read from it here.
template <typename PlotProcessor>
double factorAfterInit(PlotProcessor& processor)
{
    QBuffer device;
    EXPECT_TRUE(processor.initProcessing(device, QString()));
    return processor.factor();
}

// A square of `side` plotter units at (x, y).
QByteArray square(int x, int y, int side)
{
    // The path goes round all four corners and back to the first, which closes the outline.
    // square(1000, 0, 400) gives PU1000,0;PD1400,0,1400,400,1000,400,1000,0;PU; with the pen
    // lifted at the end, so that squares can be joined into one file.
    return QStringLiteral("PU%1,%2;PD%3,%2,%3,%4,%1,%4,%1,%2;PU;")
        .arg(x)
        .arg(y)
        .arg(x + side)
        .arg(y + side)
        .toLatin1();
}

} // namespace

TEST(FileOptionsPanel, RowsPerFlagAndUnits)
{
    for (bool showUnit : {false, true}) {
        FileOptionsWidget panel(showUnit);
        EXPECT_EQ(!showUnit, hidden(panel, "selectUnit"));
        EXPECT_EQ(!showUnit, hidden(panel, "labelUnit"));
        EXPECT_FALSE(hidden(panel, "editScale"));
        EXPECT_FALSE(hidden(panel, "label_3"));
        // These two rows stay hidden with either value of the flag.
        EXPECT_TRUE(hidden(panel, "label"));
        EXPECT_TRUE(hidden(panel, "selectEncoding"));
        EXPECT_EQ(QStringLiteral("FileImportOptions"), panel.objectName());
        // Holds for the panel without a unit row too: it still answers with a unit, and that is
        // Inch.
        EXPECT_EQ(Processor::Inch, panel.unit());
        EXPECT_DOUBLE_EQ(1.0, panel.scale());
    }
    FileOptionsWidget panel(true);
    QComboBox* units = panel.findChild<QComboBox*>(QStringLiteral("selectUnit"));
    ASSERT_EQ(4, units->count());
    QStringList const texts = {"Inch", "Centimeter", "Millimeter", "1/32 Inch"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i], units->itemText(i));
        // Row index, item data and the number of the unit are the same value. The tests below rely
        // on this when they compare a row with a stored unit number.
        EXPECT_EQ(i, units->itemData(i).toInt());
    }
    panel.setUnit(Processor::ThirtySecondInch);
    EXPECT_EQ(Processor::ThirtySecondInch, panel.unit());
    // No row carries 7, so the combo box is left without a current row, and unit() then falls back
    // to Inch instead of passing the bad number on.
    panel.setUnit(Processor::Unit(7));
    EXPECT_EQ(-1, units->currentIndex());
    EXPECT_EQ(Processor::Inch, panel.unit());
    panel.setScale(0.5);
    // The scale goes through the text of the edit field and back, so it is compared with a
    // tolerance and not exactly.
    EXPECT_NEAR(0.5, panel.scale(), 1e-4);
    // A scale of zero is refused by the setter with an assertion, whereas unusable text typed into
    // the field is tolerated and read as 1.0.
    EXPECT_THROW(panel.setScale(0.0), AssertionError);
    // Text that is no positive number reads as 1.0, never as 0.
    for (char const* text : {"abc", "", "-20 %"}) {
        panel.findChild<QLineEdit*>(QStringLiteral("editScale"))->setText(QString::fromLatin1(text));
        EXPECT_EQ(1.0, panel.scale()) << text;
    }
}

// The scale field takes percentages: text that is none is not acceptable input, and its range
// starts at 0 %, a hair below it is out of range.
TEST(FileOptionsPanel, TheScaleFieldTakesPercentagesFromZero)
{
    FileOptionsWidget panel(false);
    QLineEdit* scale = panel.findChild<QLineEdit*>(QStringLiteral("editScale"));
    ASSERT_TRUE(scale);
    EXPECT_TRUE(scale->hasAcceptableInput());
    scale->setText(QStringLiteral("abc"));
    EXPECT_FALSE(scale->hasAcceptableInput());
    // textOfScale() turns the factor into the percentage text that the field expects; 1.5 stands
    // for 150 %.
    scale->setText(ReaderOptions::textOfScale(1.5));
    EXPECT_TRUE(scale->hasAcceptableInput());
    QorValidatorBase const* validator = qobject_cast<QorValidatorBase const*>(scale->validator());
    ASSERT_TRUE(validator);
    // The pair tells whether the text can be read as a percentage and whether it lies in the
    // range. A scale of -0.0001 is -0.01 %, which is still a readable percentage, so only the
    // second value turns false.
    EXPECT_EQ(std::make_pair(true, true), validator->validAndInRange(ReaderOptions::textOfScale(0.0)));
    EXPECT_EQ(std::make_pair(true, false), validator->validAndInRange(ReaderOptions::textOfScale(-0.0001)));
}

// The row chosen in the panel is written back to the options it edits, the first row (Inch)
// too, so that a panel opened again on them shows the same row.
TEST(FileOptionsPanel, EveryChosenRowIsWrittenBack)
{
    ReaderOptions options;
    FileOptionsWidget panel(true, &options);
    QComboBox* units = panel.findChild<QComboBox*>(QStringLiteral("selectUnit"));
    ASSERT_TRUE(units);
    // Row 0 comes after another row both times. A fresh panel already stands on it, and a combo
    // box signals no change when its current index is set again, so starting with 0 would not
    // exercise the writing back.
    for (int row : {3, 0, 1, 2, 0}) {
        SCOPED_TRACE(row);
        units->setCurrentIndex(row);
        EXPECT_EQ(row, options.unitNumber());
        // A second panel on the same options must open on the row just chosen, which shows that
        // the options hold it and not only the first combo box.
        FileOptionsWidget again(true, &options);
        EXPECT_EQ(row, again.findChild<QComboBox*>(QStringLiteral("selectUnit"))->currentIndex());
    }
}

// The blocks matter: each processor has to be gone before the next one is created, so that what it
// stores is complete when the next one reads the shared key. The STD processors here are never
// initialised, so their settings are stored without initProcessing() being called.
TEST(FileOptionsPanel, SettingsPassBetweenHPGLAndSTD)
{
    {
        PlotGGTProcessor hpgl;
        hpgl.options()->setScale(2.0);
        factorAfterInit(hpgl);
    }
    EXPECT_DOUBLE_EQ(2.0, QSettings().value(QString::fromLatin1(kFileOptions)).toDouble());
    EXPECT_DOUBLE_EQ(2.0, PlotGGTProcessor().options()->scale());
    {
        // A local variable named std does not get in the way of std:: in the same scope, since the
        // lookup of a name before :: passes over variables. The single number 2.0 left by HPGL is
        // no list of two items, so STD starts with its defaults.
        PlotSTDProcessor std;
        EXPECT_EQ(Processor::Inch, std.options()->unit());
        EXPECT_DOUBLE_EQ(1.0, std.options()->scale());
    }
    // Unit 0 (Inch) and scale 1 have replaced the single number, so the HPGL scale of 2.0 is lost
    // and the next HPGL processor starts at 1.0.
    EXPECT_EQ(QStringList() << QStringLiteral("0") << QStringLiteral("1"),
              QSettings().value(QString::fromLatin1(kFileOptions)).toStringList());
    EXPECT_DOUBLE_EQ(1.0, PlotGGTProcessor().options()->scale());
    {
        PlotSTDProcessor std;
        std.options()->setUnit(Processor::Millimeter);
        std.options()->setScale(1.5);
    }
    PlotSTDProcessor restored;
    EXPECT_EQ(Processor::Millimeter, restored.options()->unit());
    EXPECT_DOUBLE_EQ(1.5, restored.options()->scale());
}

// The STD reader takes a stored list of exactly two items; one of one or three items leaves
// its panel at Inch and 100 %.
TEST(FileOptionsPanel, StdTakesAStoredListOfExactlyTwoItems)
{
    struct Case { QStringList stored; Processor::Unit unit; double scale; };
    Case const cases[] = {
        {{"2"}, Processor::Inch, 1.0},
        {{"2", "1.5"}, Processor::Millimeter, 1.5},
        {{"2", "1.5", "1"}, Processor::Inch, 1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(',')).toStdString());
        // The value has to be stored before the processor is created, because the options are
        // filled from the settings on construction. It is set anew in each pass, as the processor
        // of the pass before may have written its own list under the same key.
        QSettings().setValue(QString::fromLatin1(kFileOptions), c.stored);
        PlotSTDProcessor std;
        EXPECT_EQ(c.unit, std.options()->unit());
        EXPECT_DOUBLE_EQ(c.scale, std.options()->scale());
    }
}

// A stored unit number names one of the four units, 0 to 3; one just outside names none, and
// the STD reader reads in inches, as the panel answers without a current unit.
TEST(FileOptionsPanel, StdStoredUnitsOutsideTheFourReadAsInch)
{
    struct Case { char const* stored; Processor::Unit unit; };
    Case const cases[] = {
        {"-1", Processor::Inch}, {"0", Processor::Inch}, {"3", Processor::ThirtySecondInch}, {"4", Processor::Inch},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored);
        // The scale item is a valid 1 throughout, so the list has its two items and only the unit
        // number decides the result.
        QSettings().setValue(QString::fromLatin1(kFileOptions), QStringList{QString::fromLatin1(c.stored), "1"});
        PlotSTDProcessor std;
        EXPECT_EQ(c.unit, std.options()->unit());
    }
}

TEST(FileOptionsPanel, StoredScalesThatCannotBeShownReadAsOne)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const infinity = std::numeric_limits<double>::infinity();
    // Besides a missing value, zero, negative and non-finite numbers and plain text, the list has
    // 1e-13, which is positive but too small to be shown as a percentage.
    QVariant const stored[] = {QVariant(), QVariant(0.0), QVariant(1e-13), QVariant(-2.0), QVariant(nan),
                               QVariant(infinity), QVariant(QStringLiteral("abc"))};
    for (QVariant const& value : stored) {
        SCOPED_TRACE(value.toString().toStdString());
        QSettings().setValue(QString::fromLatin1(kFileOptions), value);
        QSettings().setValue(QString::fromLatin1(CutFileProcessor::kOptionsKey), value);
        EXPECT_EQ(1.0, PlotGGTProcessor().options()->scale());
        EXPECT_EQ(1.0, CutFileProcessor().options()->scale());
        // An unusable scale does not spoil the unit beside it: the list still has two items, so
        // unit 2 is taken as Millimeter and only the scale falls back to 1.0.
        QSettings().setValue(QString::fromLatin1(kFileOptions), QStringList() << QStringLiteral("2") << value.toString());
        PlotSTDProcessor std;
        EXPECT_EQ(Processor::Millimeter, std.options()->unit());
        EXPECT_EQ(1.0, std.options()->scale());
    }
    // A usable scale does come back, so the 1.0 in the loop is not the result of the settings
    // being ignored.
    QSettings().setValue(QString::fromLatin1(kFileOptions), 0.25);
    EXPECT_DOUBLE_EQ(0.25, PlotGGTProcessor().options()->scale());
}

TEST(FileOptionsPanel, FactorsPerUnitAndScale)
{
    // The first factors need a scale of 1.0, so no other scale, such as the 0.25 stored last in
    // the test above, may still lie under the shared key when this test starts.
    PlotGGTProcessor hpgl;
    // Before initProcessing() the factor is a neutral 1.0, whatever the options say.
    EXPECT_EQ(1.0, hpgl.factor());
    // The factor leads to centimetres: 1016 plotter units make one inch, and an inch counts as
    // 2.5396825396825 cm here, not 2.54. Expected values worked out with 2.54 would fail.
    EXPECT_DOUBLE_EQ(2.5396825396825 / 1016, factorAfterInit(hpgl));
    hpgl.options()->setScale(2.0);
    // The unit has no effect on HPGL, whose coordinates are always plotter units; the expected
    // factor below is doubled by the scale alone.
    hpgl.options()->setUnit(Processor::Millimeter);
    EXPECT_DOUBLE_EQ(2 * 2.5396825396825 / 1016, factorAfterInit(hpgl));

    // Centimetres per unit, in the order of the unit numbers. The last value is the inch of this
    // table divided by 32.
    double const perUnit[] = {2.5396825396825, 1.0, 0.1, 0.07936507936507813};
    for (int unit = 0; unit < 4; ++unit) {
        PlotSTDProcessor std;
        std.options()->setUnit(Processor::Unit(unit));
        EXPECT_DOUBLE_EQ(perUnit[unit], factorAfterInit(std)) << unit;
    }
    CutFileProcessor cut;
    // The cut file factor at scale 1 is a hundredth of the inch used above.
    EXPECT_DOUBLE_EQ(0.025396825396825, factorAfterInit(cut));
    // The cut processor still exists at this point, so its scale is stored by the time
    // initProcessing() returns and does not wait for its destruction.
    EXPECT_DOUBLE_EQ(1.0, QSettings().value(QString::fromLatin1(CutFileProcessor::kOptionsKey)).toDouble());
}

TEST(PlotBuild, NoFrameWarnsAndChangesNothing)
{
    // An empty file and one that only moves the raised pen end the same way, as neither draws
    // anything.
    for (QByteArray const& file : {QByteArray(), QByteArray("IN;SP1;PU100,100;")}) {
        DocumentPat document;
        QString error;
        EXPECT_FALSE(importPlot<PlotGGTProcessor>(file, document, &error));
        EXPECT_TRUE(document.pieces().isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String("no valid piece"))) << error.toStdString();
    }
    std::vector<MessageBoxCloser::Box> const& boxes = MessageBoxCloser::instance()->boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(QString(), boxes[0].title);
    EXPECT_EQ(QStringLiteral("Could not import, because the file contains no valid piece.\n"), boxes[0].text);
    // One 5 for each of the two imports: both stop before the step at 40, which the file with only
    // a text in the next test does reach.
    EXPECT_EQ((std::vector<int>{5, 5}), plotProgress());
}

TEST(PlotBuild, FramesWithoutRecordsAndThreePieces)
{
    // A text that no piece holds is no piece: the file is refused, not imported as nothing.
    DocumentPat document;
    EXPECT_FALSE(importPlot<PlotGGTProcessor>("PU0,0;LBONLY A TEXT\x03", document));
    EXPECT_TRUE(document.pieces().isEmpty());
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("Could not import, because the file contains no valid piece.\n"),
              MessageBoxCloser::instance()->boxes().front().text);
    EXPECT_EQ((std::vector<int>{5, 40}), plotProgress());

    // Drops the progress of the refused import, which would otherwise stand in front of the values
    // expected next.
    GetInfoBox()->clear();
    ASSERT_TRUE(importPlot<PlotGGTProcessor>(square(0, 0, 400) + square(1000, 0, 400) + square(2000, 0, 400), document));
    // From 60 on, the remaining 40 is spread over two steps for each piece and cut to whole
    // numbers. Three pieces make six steps: 60 + 40 / 6 gives 66, 60 + 80 / 6 gives 73, and so on
    // up to 100.
    EXPECT_EQ((std::vector<int>{5, 40, 60, 66, 73, 80, 86, 93, 100}), plotProgress());
    ASSERT_EQ(3, document.pieces().size());
    for (PiecePatPtr const& piece : document.pieces()) {
        EXPECT_EQ(QString(), piece->name());
        EXPECT_EQ(1, piece->group()->gabarits().size());
    }
}

TEST(PlotBuild, OutlinesLinesHolesAndTexts)
{
    DocumentPat document;
    // An outline with a line, a hole and a text inside; an open path that fits no outline.
    ASSERT_TRUE(importPlot<PlotGGTProcessor>(square(0, 0, 1016) + "PU100,100;PD900,100;PU500,500;PD;PU;"
                                                                  "PU200,800;LBA1\x03PU3000,0;PD4016,0,4016,1016;PU;",
                                             document));
    ASSERT_EQ(2, document.pieces().size());
    CDbGroupObject const* piece = document.pieces()[0]->group();
    ASSERT_EQ(1, piece->gabarits().size());
    // The outline is drawn with five points, the last one equal to the first; the repeated point
    // is not kept.
    EXPECT_EQ(4u, piece->gabarits()[0]->points().size());
    // The second corner lies at x = 1016, exactly one inch in plotter units.
    EXPECT_NEAR(2.5396825396825, piece->gabarits()[0]->points()[1]->basePosition().x(), 1e-12);
    ASSERT_EQ(1, piece->lines().size());
    // The line starts at x = 100, and 100 * 2.5396825396825 / 1016 is about 0.24997, hence the
    // wider tolerance.
    EXPECT_NEAR(0.25, piece->lines()[0]->getV1()->basePosition().x(), 0.001);
    int holes = 0;
    for (CDbPointQOR const* point : piece->vectors())
        holes += point->isPunchHole() ? 1 : 0;
    // PU500,500;PD;PU; lowers and lifts the pen without moving it, and such a dot is read as a
    // punch hole.
    EXPECT_EQ(1, holes);
    // The file has one label but the piece holds two texts; the label is the second, so the index
    // below matters.
    ASSERT_EQ(2, piece->texts().size());
    EXPECT_EQ(QStringLiteral("A1"), piece->texts()[1]->content());

    // The open path: an internal segment of a piece without outline.
    CDbGroupObject const* open = document.pieces()[1]->group();
    EXPECT_TRUE(open->gabarits().isEmpty());
    // The three points 3000,0, 4016,0 and 4016,1016 are joined by two segments.
    EXPECT_EQ(2, open->lines().size());
}

TEST(PlotBuild, SmoothRunsBecomeCurves)
{
    // A 24-gon of radius 2 cm: smooth enough for every vertex to become a curve point.
    QByteArray polygon = "PU";
    for (int i = 0; i <= 24; ++i) {
        // i % 24 makes the last point use the angle of the first, so both round to the same
        // coordinates and the outline closes exactly. A radius of 800 units is about 2 cm.
        double const a = i % 24 * 2 * 3.141592653589793 / 24;
        polygon += QByteArray::number(qRound(4000 + 800 * std::cos(a))) + ',' +
                   QByteArray::number(qRound(4000 + 800 * std::sin(a))) + (i == 0 ? ";PD" : ",");
    }
    // Each point after the first ends in a comma; the last one has to go before the closing
    // semicolon.
    polygon.chop(1);
    DocumentPat document;
    ASSERT_TRUE(importPlot<PlotGGTProcessor>(polygon + ";PU;", document));
    ASSERT_EQ(1, document.pieces().size());
    QJsonObject const piece = QJsonDocument::fromJson(DocumentReport::summaryJson(document))
                                  .object()
                                  .value(QStringLiteral("pieces"))
                                  .toArray()[0]
                                  .toObject();
    // The 25 points written count as 24, since the last repeats the first.
    EXPECT_EQ(24, piece.value(QStringLiteral("points")).toInt());
    EXPECT_GT(piece.value(QStringLiteral("curvePoints")).toInt(), 0);
}

TEST(PlotBuild, MalformedFilesFailAndLeaveTheDocument)
{
    DocumentPat document;
    // The document starts with a piece, so the comparison of the dumps would also notice if a
    // failed import cleared it.
    ASSERT_TRUE(importPlot<PlotGGTProcessor>(square(0, 0, 400), document));
    QString const before = DocumentReport::dump(document);
    QString error;
    // The square before the label is sound by itself, yet the label of 5000 characters fails the
    // whole file and the square is not added.
    EXPECT_FALSE(importPlot<PlotGGTProcessor>(square(1000, 0, 400) + "LB" + QByteArray(5000, 'x') + "\x03", document,
                                              &error));
    EXPECT_TRUE(error.contains(QLatin1String("longer than"))) << error.toStdString();
    EXPECT_EQ(before, DocumentReport::dump(document));

    PlotGGTProcessor processor;
    EXPECT_FALSE(processor.buildDocument(nullptr));
    // A plain Document is no DocumentPat, and the build refuses it just as it refuses null.
    Document foreign;
    EXPECT_FALSE(processor.buildDocument(&foreign));
    // Also once a file with a piece was read.
    QByteArray bytes = square(0, 0, 400);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // With content read, the refusals below can only come from the document passed in, not from a
    // lack of pieces.
    ASSERT_TRUE(processor.createFileContent(device));
    EXPECT_FALSE(processor.buildDocument(nullptr));
    EXPECT_FALSE(processor.buildDocument(&foreign));
}

// A reading that fails keeps nothing of what it read before the fault: a build asked for
// afterwards finds no piece and leaves the document as it was.
TEST(PlotBuild, AFailedReadingLeavesNothingToBuild)
{
    DocumentPat document;
    QString const before = DocumentReport::dump(document);
    PlotGGTProcessor processor;
    QByteArray bytes = square(0, 0, 400) + "LB" + QByteArray(5000, 'x') + "\x03";
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // Calls the reader directly and keeps the processor, so that the build can be tried on
    // whatever the failed reading left behind.
    ASSERT_FALSE(processor.createFileContent(device));
    EXPECT_FALSE(processor.buildDocument(&document));
    EXPECT_EQ(before, DocumentReport::dump(document));
}

// What a reading skipped, and a file that may be cut short, come in one warning after the
// pieces; a number out of bound refuses the file with its place and changes nothing.
TEST(PlotBuild, WhatIsLeftOutIsWarnedOfAfterThePieces)
{
    struct Case
    {
        // Picks the reader: HPGL when true, the cut file reader when false.
        bool hpgl;
        QByteArray bytes;
        // Part of the text expected in the box. Commands are named without their parameters, so
        // ZZ1 appears as ZZ. In the files with a label at 900,900 the PD;PU; after it adds a punch
        // hole at the same place, outside the square of 400, which makes two items left out.
        char const* warning;
    } const cases[] = {
        {true, "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;XT;ZZ1;", "Commands not read, skipped: XT, ZZ."},
        {true, "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0", "it may be cut short"},
        {false, "M 0,0\nD 40,0\nD 40,40\nD 0,40\nD 0,0\nD 1,", "is not read"},
        {false, "M 0,0\nD 40,0\nD 40,40\nD 0,40\nD 0,0", "it may be cut short"},
        {true, "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;PU900,900;LBOUT\x03PD;PU;",
         "2 texts or punch holes lie in no piece and were left out."},
        {false, "P 1\nM 0,0\nD 40,0\nD 40,40\nD 0,40\nD 0,0\nP 2\nT 90,90,OUT\n",
         "1 texts or punch holes lie in no piece and were left out."},
        {true, "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;XT;PU900,900;LBOUT\x03PD;PU;",
         "Commands not read, skipped: XT.\n2 texts or punch holes lie in no piece and were left out."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // Each pass expects exactly one box, so those of the pass before must go. The last case
        // has two things to report and still gets a single box, with the skipped commands first.
        MessageBoxCloser::instance()->clear();
        DocumentPat document;
        bool const imported = c.hpgl ? importPlot<PlotGGTProcessor>(c.bytes, document)
                                     : importPlot<CutFileProcessor>(c.bytes, document);
        // A warning does not make the import fail; the piece that could be read is still added.
        ASSERT_TRUE(imported);
        EXPECT_EQ(1, document.pieces().size());
        ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
        EXPECT_TRUE(MessageBoxCloser::instance()->boxes().front().text.contains(QLatin1String(c.warning)))
            << MessageBoxCloser::instance()->boxes().front().text.toStdString();
    }

    DocumentPat document;
    // Gives the document a piece to lose, so that the unchanged dump at the end means something.
    ASSERT_TRUE(importPlot<PlotSTDProcessor>("M 0,0\nD 40,0\nD 40,40\nD 0,0\n", document));
    QString const before = DocumentReport::dump(document);
    QString error;
    EXPECT_FALSE(importPlot<CutFileProcessor>("M 0,0\nD 40,0\nD 40,nan\nD 0,0\n", document, &error));
    EXPECT_TRUE(error.contains(QLatin1String("at line 3 is not finite"))) << error.toStdString();
    EXPECT_EQ(before, DocumentReport::dump(document));
}

// Only the STD panel shows the unit row; the HPGL and cut panels show the scale alone.
TEST(PlotProcessorPanel, OnlyTheStdPanelShowsTheUnitRow)
{
    PlotGGTProcessor hpgl;
    PlotSTDProcessor std;
    CutFileProcessor cut;
    struct Case
    {
        char const* what;
        QWidget* panel;
        bool unitShown;
    };
    // The pointers come from processors declared outside the loop, which therefore outlive every
    // use of the panels.
    for (Case const& c : {Case{"HPGL", hpgl.optionsPanel(), false}, Case{"STD", std.optionsPanel(), true},
                          Case{"cut", cut.optionsPanel(), false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.panel);
        QWidget* unit = c.panel->findChild<QWidget*>(QStringLiteral("selectUnit"));
        QWidget* label = c.panel->findChild<QWidget*>(QStringLiteral("labelUnit"));
        ASSERT_TRUE(unit && label);
        EXPECT_EQ(c.unitShown, !unit->isHidden());
        EXPECT_EQ(c.unitShown, !label->isHidden());
    }
}
