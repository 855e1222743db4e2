/*
 * Checks what an export rests on: the option values with their storage in the preferences, and the
 * bridge that lets a host knowing only a base document type drive an exporter for one derived
 * type. Options are saved and loaded again to show that they come back unchanged. For the bridge,
 * small stand-alone shapes serve as documents, and a recording exporter notes each call in a list
 * owned by the test. That list shows which calls got through, in what order, and when the exporter
 * was destroyed.
 */
#include <QorCore/PlotOptions.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/DXFOptions.h>
#include <QorImpExp/ExporterBridge.h>
#include <QorImpExp/TextIndexList.h>

#include <QFile>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// Fields are compared one by one so that a failure names the one that differs. The doubles are
// compared exactly, since storing them must not round.
void expectSameOptions(DXFOptions const& expected, DXFOptions const& actual)
{
    EXPECT_EQ(expected.unit, actual.unit);
    EXPECT_EQ(expected.scale, actual.scale);
    EXPECT_EQ(expected.flags, actual.flags);
    EXPECT_EQ(expected.curveLimit, actual.curveLimit);
    EXPECT_EQ(expected.folder, actual.folder);
}

} // namespace

TEST(DXFOptions, DefaultsAndFactorPerUnit)
{
    DXFOptions options;
    EXPECT_EQ(DXFOptions::Centimeter, options.unit);
    EXPECT_EQ(1.0, options.scale);
    EXPECT_EQ(DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers, options.flags);
    EXPECT_EQ(0.05, options.curveLimit);
    EXPECT_TRUE(options.folder.isEmpty());

    struct Case
    {
        int unit;
        double scale;
        // The factor is the unit's length in centimetres divided by the scale. Centimetres at
        // scale 2 give 0.5, and inches at scale 0.5 give two inches' worth.
        double factor;
        bool metric;
    } const cases[] = {
        {DXFOptions::Centimeter, 1.0, 1.0, true},
        {DXFOptions::Inch, 1.0, kInchInCm, false},
        {DXFOptions::Millimeter, 1.0, 0.1, true},
        {DXFOptions::ThirtySecondInch, 1.0, kInchInCm / 32.0, false},
        {DXFOptions::Centimeter, 2.0, 0.5, true},
        {DXFOptions::Inch, 0.5, 2.0 * kInchInCm, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " scale " << c.scale);
        options.unit = c.unit;
        options.scale = c.scale;
        EXPECT_DOUBLE_EQ(c.factor, options.factor());
        EXPECT_EQ(c.metric, options.isMetric());
    }
}

TEST(DXFOptions, ScaleThatIsNotAPositiveNumberIsInvalidAndNeverMakesAnInfiniteFactor)
{
    // Zero would make the factor infinite, infinity would make it zero, and NaN would spread into
    // each coordinate multiplied by it.
    double const scales[] = {0.0, -1.5, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (double scale : scales) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        DXFOptions options;
        options.unit = DXFOptions::Inch;
        options.scale = scale;
        EXPECT_FALSE(options.hasValidScale());
        // An invalid scale counts as 1 here, leaving the plain inch. A caller has to ask
        // hasValidScale() to learn that the scale was bad.
        EXPECT_DOUBLE_EQ(kInchInCm, options.factor());
    }
}

TEST(DXFOptions, SurvivesTheSettingsInANewSettingsObject)
{
    DXFOptions stored;
    stored.unit = DXFOptions::ThirtySecondInch;
    stored.scale = 1.25;
    stored.flags = DXFOptions::Grading | DXFOptions::OnePiecePerFile | DXFOptions::NameBySequence | DXFOptions::AutoSave;
    stored.curveLimit = 0.125;
    stored.folder = QString::fromUtf8("/tmp/Schnittmuster Ü");
    QString fileName;
    {
        // The block closes the settings object so that its changes are written out before the file
        // is opened directly below.
        QSettings settings;
        settings.setValue(QStringLiteral("aama_export_options"), QVariant::fromValue(stored));
        fileName = settings.fileName();
    }

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Qt marks a streamed custom type in an ini file this way, so the options were stored as one
    // typed value and not as plain text.
    EXPECT_TRUE(file.readAll().contains("@Variant("));

    QVariant read = QSettings().value(QStringLiteral("aama_export_options"));
    // The type is checked before the fields, because value() on an unrelated type would quietly
    // give default options.
    ASSERT_EQ(qMetaTypeId<DXFOptions>(), read.userType());
    EXPECT_STREQ("QorSystem::DXFOptions", read.typeName());
    expectSameOptions(stored, read.value<DXFOptions>());
}

TEST(TextIndexList, SavedListIsTheNextLoadedList)
{
    // This needs preferences with no saved list, for which loading gives an empty one.
    EXPECT_TRUE(TextIndexList::loadFromPreferences().isEmpty());
    TextIndexList chosen;
    // The numbers are out of order and include 0, so a load that sorted them or took 0 for "none"
    // would fail the comparison.
    chosen << 11 << 0 << 34 << 7;
    chosen.saveAsPreferences();
    EXPECT_EQ(chosen, TextIndexList::loadFromPreferences());
}

TEST(PlotOptions, NotchLengthDefaultsAndComesFromThePreferences)
{
    // With nothing saved yet the length is 0.5. Setting 0.8 changes only the local object until it
    // is saved.
    EXPECT_EQ(0.5, PlotOptions::loadFromPreferences().notchLength());
    PlotOptions options;
    options.setNotchLength(0.8);
    options.saveAsPreferences();
    EXPECT_EQ(0.8, PlotOptions::loadFromPreferences().notchLength());
}

namespace {

struct Shape
{
    // The virtual destructor makes the shapes polymorphic, which a run-time check of the real type
    // behind a Shape reference needs.
    virtual ~Shape() {}
};
struct Circle : Shape
{
};
struct Square : Shape
{
};

typedef std::vector<std::string> Calls;

// Records every call; answers true wherever it answers.
class CircleExporter : public Exporter<Circle>
{
public:
    // Only the address of the list is kept, and the destructor still writes to it, so the list has
    // to outlive the exporter. The tests declare it first for that reason.
    explicit CircleExporter(Calls& calls) : m_calls(&calls) {}
    ~CircleExporter() override { m_calls->push_back("destroyed"); }

    bool canExport(Circle const&) const override { return record("canExport"); }
    // The panel is a member, so the caller borrows it and must not delete it. The pointer is good
    // only as long as the exporter lives.
    QWidget* optionsPanel() override
    {
        record("optionsPanel");
        return &m_panel;
    }
    bool prepare(Circle const&) override { return record("prepare"); }
    bool prompt() override { return record("prompt"); }
    void exportDocument(Circle const&, QIODevice*, QString const& fileName) override
    {
        record("export " + fileName.toStdString());
    }

private:
    // The list is reached through a pointer, so const calls such as canExport can be recorded too.
    bool record(std::string const& call) const
    {
        m_calls->push_back(call);
        return true;
    }

    Calls* m_calls;
    QWidget m_panel;
};

// Supplies only what an exporter must.
class PlainExporter : public Exporter<Circle>
{
public:
    QWidget* optionsPanel() override { return nullptr; }
    void exportDocument(Circle const&, QIODevice*, QString const&) override {}
};

typedef BasicExporterBridge<Shape, Circle> CircleBridge;

} // namespace

TEST(Exporter, DefaultsAnswerTrueTrueFalse)
{
    PlainExporter exporter;
    Circle circle;
    EXPECT_TRUE(exporter.canExport(circle));
    EXPECT_TRUE(exporter.prepare(circle));
    // An exporter that does not override prompt() answers false, unlike the other two defaults,
    // which let the export go on.
    EXPECT_FALSE(exporter.prompt());
    EXPECT_EQ(nullptr, exporter.optionsPanel());
}

TEST(ExporterBridge, ForwardsForItsDocumentTypeAndRefusesOthers)
{
    Calls calls;
    boost::shared_ptr<CircleExporter> target = boost::make_shared<CircleExporter>(calls);
    CircleBridge bridge(target);
    // From here on the bridge is used only through the base document type, as a host would use it.
    Exporter<Shape>& host = bridge;
    EXPECT_EQ(target, bridge.target());

    Circle circle;
    EXPECT_TRUE(host.canExport(circle));
    EXPECT_NE(nullptr, host.optionsPanel());
    EXPECT_TRUE(host.prepare(circle));
    EXPECT_TRUE(host.prompt());
    host.exportDocument(circle, nullptr, QStringLiteral("a.dxf"));
    EXPECT_EQ((Calls{"canExport", "optionsPanel", "prepare", "prompt", "export a.dxf"}), calls);

    // The list is emptied so that any call passed on for the square would show up in it.
    calls.clear();
    Square square;
    EXPECT_FALSE(host.canExport(square));
    EXPECT_FALSE(host.prepare(square));
    // An export of the wrong type does nothing and reports nothing, so a host has to ask
    // canExport() first.
    host.exportDocument(square, nullptr, QStringLiteral("b.dxf"));
    EXPECT_TRUE(calls.empty());
}

TEST(ExporterBridge, ReleasingTheBridgeDeletesTheTargetThroughItsOwnDestructor)
{
    Calls calls;
    // Each shared pointer is built straight from a new object and remembers that object's own type
    // for deletion. The bridge holds the only reference to the exporter, so releasing the bridge
    // releases both.
    boost::shared_ptr<Exporter<Shape>> held(
        new CircleBridge(boost::shared_ptr<Exporter<Circle>>(new CircleExporter(calls))));
    EXPECT_TRUE(calls.empty());
    held.reset();
    // Exactly one entry shows that the exporter's own destructor ran, and ran once.
    EXPECT_EQ(Calls{"destroyed"}, calls);
}
