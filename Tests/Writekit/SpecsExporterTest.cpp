// The specs and measurement chart text writers: the whole file, byte for byte.
#include "ExportFixture.h"
#include "FrameTextTesting.h"

#include <Exporter/Specs/MeasurementChartsExporter.h>
#include <Exporter/Specs/SpecsExporter.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/QorLocale.h>
#include <TestSupport/DocumentBuilders.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using FrameTextTesting::crLines;

namespace {

// Both writers behind one face: what they write, and the lines of Body they write.
struct Table
{
    char const* name;
    // A plain function pointer, so one test body can drive exporters of different types; the
    // string is the name of the frame set to write.
    QByteArray (*write)(DocumentPat const&, QString const&);
    std::vector<char const*> bodyLines;
    std::vector<char const*> bodyLinesInMillimetres;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of Table.
void PrintTo(Table const& table, std::ostream* out)
{
    *out << table.name;
}

// The part both writers have in common: one column per size, and the file name without its
// folders.
const QByteArray kHeader =
    crLines({"Style File:\tcoat.qor", "", "Number of Sizes:\t3", "\tSmall\tMedium\tLarge", "Name\t36\t38\t40"});

const Table kTables[] = {
    {"Specs", &FrameTextTesting::written<SpecsExporter, DocumentPat>,
     {"Chest Spec\t42\t44\t46", "Across\t30.25\t31\t31.75"},
     {"Chest Spec\t420\t440\t460", "Across\t302.5\t310\t317.5"}},
    {"Measurement Charts", &FrameTextTesting::written<MeasurementChartsExporter, DocumentPat>,
     {"Bust\t80\t84\t88", "Waist\t60.5\t64\t67.5"},
     {"Bust\t800\t840\t880", "Waist\t605\t640\t675"}},
};

class SpecsExporterTest : public ::testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // Each test gets its own document, so renamed sets and changed values do not reach the
        // next test.
        document = Testing::framedDocument();
        document->setFilePath(QStringLiteral("/patterns/winter/coat.qor"));
    }
    // The user unit is global; left in millimetres it would change the values expected by later
    // tests.
    void TearDown() override { QorLocale::setUserUnit(LengthUnit::centimeter()); }

    QByteArray write(QString const& set) const { return GetParam().write(*document, set); }
    // The result of findSet is dereferenced unchecked, so the name must be that of a set in the
    // document.
    FrameSet& set(QString const& name) { return *document->database()->gestFrames()->findSet(name); }

    DocumentPatPtr document;
};

TEST_P(SpecsExporterTest, WritesTheSelectedElementsOfTheSetInItsOrder)
{
    EXPECT_EQ((kHeader + crLines(GetParam().bodyLines)).toStdString(), write(QStringLiteral("Body")).toStdString());
}

TEST_P(SpecsExporterTest, ASetWithoutElementsOrANameOfNoSetGivesTheHeaderAlone)
{
    // "Skirt" is a set without elements and "Nothing" names no set. "body" shows that the lookup
    // heeds case.
    for (char const* name : {"Skirt", "Nothing", "body"})
        EXPECT_EQ(kHeader.toStdString(), write(QLatin1String(name)).toStdString()) << name;
    // Without a path the cell is empty, but its tab remains.
    document->setFilePath(QString());
    EXPECT_TRUE(write(QStringLiteral("Skirt")).startsWith("Style File:\t\r\rNumber"));
}

TEST_P(SpecsExporterTest, MillimetresChangeOnlyTheValues)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    EXPECT_EQ((kHeader + crLines(GetParam().bodyLinesInMillimetres)).toStdString(),
              write(QStringLiteral("Body")).toStdString());
}

TEST_P(SpecsExporterTest, OnlyTheFirstOfTwoSetsOfOneNameIsWritten)
{
    // Taken before the renaming, after which the document has two sets called "Skirt". The text
    // must still be that of the former "Body", not of the empty set.
    QByteArray const body = write(QStringLiteral("Body"));
    set(QStringLiteral("Body")).setName(QStringLiteral("Skirt"));
    EXPECT_EQ(body.toStdString(), write(QStringLiteral("Skirt")).toStdString());
}

TEST_P(SpecsExporterTest, MissingValuesOfAShortListAreEmptyCells)
{
    FrameSet& body = set(QStringLiteral("Body"));
    // The cast gives both branches the common type BaseFrame*, which the conditional operator
    // needs here.
    BaseFrame* first = std::string(GetParam().name) == "Specs" ? static_cast<BaseFrame*>(body.specs()[0])
                                                               : body.measurementCharts()[0];
    // One value for three sizes: 1.5 fills the first column, and the other two keep their tabs so
    // that the columns still line up.
    first->setValues({1.5}, {});
    EXPECT_TRUE(write(QStringLiteral("Body")).mid(kHeader.size()).startsWith(first->name().toUtf8() + "\t1.5\t\t\r"));
}

TEST_P(SpecsExporterTest, ZeroSizesGiveNamesAlone)
{
    DocumentPatPtr bare = ExportFixture::document({}, 0);
    boost::shared_ptr<FrameSet> only(new FrameSet(QStringLiteral("Only")));
    bare->database()->gestFrames()->insertSet(only);
    // The set holds one element of each kind under the same name. "One" is expected a single time,
    // so a writer that also took the other kind would fail.
    only->insertElement(BaseFramePtr(new FrameSpec(QStringLiteral("One"))));
    only->insertElement(BaseFramePtr(new FrameMeasurementChart(QStringLiteral("One"))));
    EXPECT_EQ(crLines({"Style File:\t", "", "Number of Sizes:\t0", "", "Name", "One"}).toStdString(),
              GetParam().write(*bare, QStringLiteral("Only")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Writers, SpecsExporterTest, ::testing::ValuesIn(kTables),
                         [](::testing::TestParamInfo<Table> const& info) {
                             // GoogleTest allows no spaces in these names, so "Measurement Charts"
                             // cannot be used as it is.
                             return std::string(info.param.name) == "Specs" ? "Specs" : "MeasurementCharts";
                         });

} // namespace
