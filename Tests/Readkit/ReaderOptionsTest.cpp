#include "AAMA/AAMAProcessor.h"
#include "ASTM/ASTMProcessor.h"
#include "Basic/BasicProcessor.h"
#include "CutFileProcessor.h"
#include "Frame/FrameProcessor.h"
#include "Frame/MeasurementChartProcessor.h"
#include "PlotGGT/PlotGGTProcessor.h"
#include "PlotSTD/PlotSTDProcessor.h"
#include "TIIP/TIIPProcessor.h"
#include "Dialog/DXFOptionsWidget.h"
#include "Dialog/FileOptionsWidget.h"

#include <QorCore/AssertionError.h>
#include <QorCore/DialogScript.h>
#include <TestSupport/WidgetCount.h>

#include <QBuffer>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

// A reader's options panel, its start and the factor it then reads coordinates with.
struct Reader
{
    std::shared_ptr<void> processor;
    std::function<QWidget*()> panel;
    std::function<bool()> init;
    std::function<double()> factor;
};

template <typename P>
Reader reader()
{
    std::shared_ptr<P> processor = std::make_shared<P>();
    return Reader{processor, [processor] { return processor->optionsPanel(); },
                  [processor] {
                      QBuffer device;
                      return processor->initProcessing(device, QStringLiteral("a.dxf"));
                  },
                  [processor] { return processor->factor(); }};
}

QList<DialogScript::Field> fields(QStringList const& words)
{
    QList<DialogScript::Field> parsed;
    QString error;
    EXPECT_TRUE(DialogScript::parseFields(words, parsed, &error)) << error.toStdString();
    return parsed;
}

double const kInch = 2.5396825396825; // cm
double const kPlotterUnit = kInch / 1016;
double const kCutUnit = kInch / 100;

struct Case
{
    char const* name;
    std::function<Reader()> make;
    char const* key;
    QVariant stored;       // the options as the reader stores them
    QStringList filled;    // the same options filled into a fresh reader's panel
    QStringList shown;     // what a panel made from the stored options shows (fields in order)
    double factor;         // cm per file unit times the scale
};

std::vector<Case> cases()
{
    QStringList const dxfShown = {QStringLiteral("selectUnit=\"Millimeter\""), QStringLiteral("editScale=\"50.00 %\""),
                                  QStringLiteral("checkSewing=on"), QStringLiteral("checkTempletePoint=off")};
    QStringList const dxfFilled = {QStringLiteral("selectUnit=Millimeter"), QStringLiteral("editScale=50 %"),
                                   QStringLiteral("checkSewing=on")};
    QStringList const dxfStored = {"2", "0.5", "1", "0"};
    return {
        {"DXF-AAMA", reader<AAMAProcessor>, AAMAProcessor::kOptionsKey, dxfStored, dxfFilled, dxfShown, 0.05},
        {"DXF-ASTM", reader<ASTMProcessor>, ASTMProcessor::kOptionsKey, dxfStored, dxfFilled, dxfShown, 0.05},
        {"DXF-TIIP", reader<TIIPProcessor>, TIIPProcessor::kOptionsKey, dxfStored, dxfFilled, dxfShown, 0.05},
        {"DXF-Basic", reader<BasicProcessor>, BasicProcessor::kOptionsKey, QStringList{"3", "2"},
         {QStringLiteral("selectUnit=1/32 Inch"), QStringLiteral("editScale=200 %")},
         {QStringLiteral("selectUnit=\"1/32 Inch\""), QStringLiteral("editScale=\"200.00 %\"")}, 2 * kInch / 32},
        {"Plot File HPGL", reader<PlotGGTProcessor>, PlotGGTProcessor::kOptionsKey, 0.25,
         {QStringLiteral("editScale=25 %")}, {QStringLiteral("editScale=\"25.00 %\"")}, 0.25 * kPlotterUnit},
        {"Plot File STD", reader<PlotSTDProcessor>, PlotGGTProcessor::kOptionsKey, QStringList{"1", "1.5"},
         {QStringLiteral("selectUnit=Centimeter"), QStringLiteral("editScale=150 %")},
         {QStringLiteral("selectUnit=\"Centimeter\""), QStringLiteral("editScale=\"150.00 %\"")}, 1.5},
        {"Cut File ANSI", reader<CutFileProcessor>, CutFileProcessor::kOptionsKey, 0.5,
         {QStringLiteral("editScale=50 %")}, {QStringLiteral("editScale=\"50.00 %\"")}, 0.5 * kCutUnit},
    };
}

} // namespace

// Options stored by an earlier import, and the same options filled into the panel as a
// person or the panel verb would, read the file alike and are stored alike; the panel made
// from stored options shows them.
TEST(ReaderOptions, StoredAndFilledOptionsReadAlikeAndThePanelShowsThem)
{
    for (Case const& c : cases()) {
        SCOPED_TRACE(c.name);
        QString const key = QString::fromLatin1(c.key);
        QSettings().clear();
        QSettings().setValue(key, c.stored);
        Reader stored = c.make();
        ASSERT_TRUE(stored.init());
        EXPECT_DOUBLE_EQ(c.factor, stored.factor());
        QString const shown = DialogScript::describeFields(*stored.panel());
        for (QString const& field : c.shown)
            EXPECT_TRUE(shown.contains(field)) << field.toStdString() << " in " << shown.toStdString();
        stored = Reader();
        QVariant const storedAgain = QSettings().value(key);

        QSettings().clear();
        Reader filled = c.make();
        QString error;
        ASSERT_TRUE(DialogScript::fill(*filled.panel(), fields(c.filled), &error)) << error.toStdString();
        ASSERT_TRUE(filled.init());
        EXPECT_DOUBLE_EQ(c.factor, filled.factor());
        filled = Reader();
        EXPECT_EQ(storedAgain, QSettings().value(key));
    }
    // A stored scale reads as the panel shows it: two decimals of a percentage.
    QSettings().clear();
    QSettings().setValue(QString::fromLatin1(AAMAProcessor::kOptionsKey), QStringList{"1", "0.123456", "0", "0"});
    AAMAProcessor processor;
    QBuffer device;
    ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
    EXPECT_NEAR(0.1235, processor.factor(), 1e-12);
}

// Without a panel asked for, making a reader and starting it makes no widget; asking for
// the panel makes it once.
TEST(ReaderOptions, NoWidgetUntilThePanelIsAskedFor)
{
    std::vector<std::function<Reader()>> makers;
    for (Case const& c : cases())
        makers.push_back(c.make);
    for (auto const& make : makers) {
        Testing::WidgetCount count;
        Reader r = make();
        ASSERT_TRUE(r.init());
        EXPECT_EQ(0, count.made());
        QWidget* panel = r.panel();
        EXPECT_GT(count.made(), 0);
        EXPECT_EQ(panel, r.panel());
    }
    Testing::WidgetCount count;
    FrameProcessor frame;
    MeasurementChartProcessor chart;
    EXPECT_FALSE(frame.canImport(nullptr));
    EXPECT_EQ(0, frame.chosenRow());
    EXPECT_EQ(0, count.made());
    EXPECT_TRUE(frame.optionsPanel() && chart.optionsPanel());
    EXPECT_GT(count.made(), 0);
}

// A stored scale of magnitude at most 1e-12 (or none) reads as 100 %; one a hair above is kept.
TEST(ReaderOptions, AStoredScaleAtTheSmallestBoundReadsAsAHundredPercent)
{
    struct Case
    {
        QVariant stored;
        double expected;
    };
    for (Case const& c : {Case{QVariant(), 1.0}, Case{QVariant(0.0), 1.0}, Case{QVariant(1e-12), 1.0},
                          Case{QVariant(QStringLiteral("1e-12")), 1.0}, Case{QVariant(2e-12), 2e-12},
                          Case{QVariant(-0.5), 1.0}, Case{QVariant(QStringLiteral("nan")), 1.0},
                          Case{QVariant(2.5), 2.5}})
        EXPECT_EQ(c.expected, ReaderOptions::storedScale(c.stored)) << c.stored.toString().toStdString();
}

// A list of unit and scale alone leaves the sew-line and point choices as they were.
TEST(ReaderOptions, AListOfUnitAndScaleLeavesTheOtherChoices)
{
    ReaderOptions options;
    options.setImportSewingLine(true);
    options.setPoints(true);
    ASSERT_TRUE(options.restoreOptionList(QStringList() << QStringLiteral("2") << QStringLiteral("1.5"), 2));
    EXPECT_EQ(Processor::Unit(2), options.unit());
    EXPECT_DOUBLE_EQ(1.5, options.scale());
    EXPECT_TRUE(options.importSewingLine());
    EXPECT_TRUE(options.points());
    EXPECT_EQ(QStringList() << QStringLiteral("2") << QStringLiteral("1.5") << QStringLiteral("1") << QStringLiteral("1"),
              options.optionList(4));

    ASSERT_TRUE(options.restoreOptionList(QStringList() << QStringLiteral("2") << QStringLiteral("1.5")
                                                        << QStringLiteral("0") << QStringLiteral("0"),
                                          4));
    EXPECT_FALSE(options.importSewingLine());
    EXPECT_FALSE(options.points());
}

// Each choice of the DXF panel, filled alone into a fresh reader's panel, reaches its own item
// of the stored list (unit, scale, sew lines, import points) and no other.
TEST(ReaderOptions, EachFilledChoiceReachesItsOwnStoredItem)
{
    struct Case { char const* filled; QStringList stored; };
    Case const cases[] = {
        {nullptr, {"0", "1", "0", "0"}},
        {"selectUnit=1/32 Inch", {"3", "1", "0", "0"}},
        {"editScale=50 %", {"0", "0.5", "0", "0"}},
        {"checkSewing=on", {"0", "1", "1", "0"}},
        {"checkTempletePoint=on", {"0", "1", "0", "1"}},
    };
    QString const key = QString::fromLatin1(AAMAProcessor::kOptionsKey);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.filled ? c.filled : "nothing");
        QSettings().clear();
        Reader filled = reader<AAMAProcessor>();
        if (c.filled) {
            QString error;
            ASSERT_TRUE(DialogScript::fill(*filled.panel(), fields({QString::fromUtf8(c.filled)}), &error))
                << error.toStdString();
        }
        ASSERT_TRUE(filled.init());
        EXPECT_EQ(c.stored, QSettings().value(key).toStringList());
    }
}

// The options and both panels take only a positive scale: 0 and a hair below it are refused
// as a programming error, a hair above it is taken.
TEST(ReaderOptions, OnlyAPositiveScaleIsTaken)
{
    ReaderOptions options;
    DXFOptionsWidget dxf;
    FileOptionsWidget plot(true);
    std::vector<std::function<void(double)>> const setters = {
        [&](double s) { options.setScale(s); }, [&](double s) { dxf.setScale(s); },
        [&](double s) { plot.setScale(s); }};
    for (std::size_t i = 0; i < setters.size(); ++i) {
        SCOPED_TRACE(i);
        for (double refused : {0.0, -1e-300, -0.5})
            EXPECT_THROW(setters[i](refused), AssertionError) << refused;
        EXPECT_NO_THROW(setters[i](1e-300));
    }
}
