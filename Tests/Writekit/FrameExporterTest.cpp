// The frame text writer: the whole file, byte for byte.
#include "FrameTextTesting.h"

#include <Exporter/Frame/FrameExporter.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <TestSupport/DocumentBuilders.h>

#include "ExportFixture.h"

#include <gtest/gtest.h>

using namespace QorSystem;
using FrameTextTesting::crLines;

namespace {

// Runs FrameExporter into memory through framesOf and compares the bytes with lines built by
// crLines, so a changed tab, cell or line end fails a test. The fixture gives each test a new
// three-size document, whose sets the test may rename or edit before writing. The user's length
// unit belongs to the program and not to the document, so the fixture puts centimetres back after
// each test.
QByteArray framesOf(DocumentPat const& document, QString const& set)
{
    return FrameTextTesting::written<FrameExporter>(document, set);
}

// Five lines, indexes 0 to 4 once the text is split at CR, so the elements start at index 5. The
// four tabs before Small put the size names above the value columns, past the four text columns.
const QByteArray kHeader = crLines({"Style File:\tcoat.qor", "", "Number of Sizes:\t3", "\t\t\t\tSmall\tMedium\tLarge",
                                    "Center Name\tType\tFormula\tName\t36\t38\t40"});

class FrameExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = Testing::framedDocument();
        // The header expects coat.qor alone, so the folders of this path must not reach the file.
        document->setFilePath(QStringLiteral("/patterns/winter/coat.qor"));
    }
    void TearDown() override { QorLocale::setUserUnit(LengthUnit::centimeter()); }

    // The found set is dereferenced at once, so the name must be that of a set in the document.
    FrameSet& set(QString const& name) { return *document->database()->gestFrames()->findSet(name); }

    DocumentPatPtr document;
};

// An element takes two lines, its values and then its level: Hip gives 20.5, 21, 21.5 and below
// them 5, 6, 7. The second line is labelled Origin Level where the levels are 0 and Level
// otherwise. Links come after the last centre and leave the first cell empty.
TEST_F(FrameExporterTest, WritesTheSelectedFramesOfEachCentreThenEveryLink)
{
    // Hidden is not selected; Chest's associated spec is selected, so Chest is left out; Neck's
    // associated chart is not, so Neck is written.
    QByteArray const expected = kHeader + crLines({
                                              "CF\tFolded\tYes\tWaist\t10\t12\t14",
                                              "\t\t\tOrigin Level\t0\t0\t0",
                                              "CF\tFolded\t\tHip\t20.5\t21\t21.5",
                                              "\t\tYes\tLevel\t5\t6\t7",
                                              "Side\tOpened\t\tNeck\t8\t9\t10",
                                              "\t\t\tLevel\t1\t2\t3",
                                              "Sleeve\tHalf\t\tCuff\t8.25\t8.5\t8.75",
                                              "\t\t\tOrigin Level\t0\t0\t0",
                                              "\tFolded\t\tWaist Neck\t30\t33\t36",
                                              "\t\t\tLevel\t2\t3\t4",
                                              "\tHalf\tYes\tCuff Link\t8\t8\t8",
                                              "\t\tYes\tOrigin Level\t0\t0\t0",
                                              "\t\t\tLoose\t1\t1\t1",
                                              "\t\t\tOrigin Level\t0\t0\t0",
                                          });
    EXPECT_EQ(expected.toStdString(), framesOf(*document, QStringLiteral("Body")).toStdString());
    // Lines end in CR alone, so not one LF may appear.
    EXPECT_EQ(0, framesOf(*document, QStringLiteral("Body")).count('\n'));
    EXPECT_LE(1, document->database()->gestFrames()->reevaluations()) << "the sets are re-evaluated first";
}

TEST_F(FrameExporterTest, ASetNameThatMatchesNoSetGivesTheHeaderAlone)
{
    // An unknown name is no error. "body" shows that case counts, and an empty name does not stand
    // for the first set or for all of them.
    for (char const* name : {"Nothing", "body", ""})
        EXPECT_EQ(kHeader.toStdString(), framesOf(*document, QLatin1String(name)).toStdString()) << name;
    // A document without a file of its own names no style file.
    document->setFilePath(QString());
    EXPECT_TRUE(framesOf(*document, QStringLiteral("None")).startsWith("Style File:\t\r\rNumber"));
}

TEST_F(FrameExporterTest, OnlyTheFirstOfTwoSetsOfOneNameIsWritten)
{
    // Taken while the two names still differ. After the rename both sets are called Skirt, and the
    // former Body, which comes first, must be the one written.
    QByteArray const body = framesOf(*document, QStringLiteral("Body"));
    set(QStringLiteral("Body")).setName(QStringLiteral("Skirt"));
    EXPECT_EQ(body.toStdString(), framesOf(*document, QStringLiteral("Skirt")).toStdString());
}

TEST_F(FrameExporterTest, MillimetresChangeOnlyTheValues)
{
    QList<QByteArray> const cm = framesOf(*document, QStringLiteral("Body")).split('\r');
    QorLocale::setUserUnit(LengthUnit::millimeter());
    QList<QByteArray> const mm = framesOf(*document, QStringLiteral("Body")).split('\r');
    ASSERT_EQ(cm.size(), mm.size());
    // Index 7 is Hip: five header lines, then two for Waist. Its 20.5 cm becomes 205.
    EXPECT_EQ(QByteArray("CF\tFolded\t\tHip\t205\t210\t215"), mm[7]);
    EXPECT_EQ(QByteArray("Sleeve\tHalf\t\tCuff\t82.5\t85\t87.5"), mm[11]);
    for (int line = 0; line < cm.size(); ++line) {
        QList<QByteArray> const cmCells = cm[line].split('\t');
        QList<QByteArray> const mmCells = mm[line].split('\t');
        ASSERT_EQ(cmCells.size(), mmCells.size()) << line;
        for (int cell = 0; cell < cmCells.size(); ++cell) {
            // The header and the four text cells must match as text, the size row 36, 38, 40
            // included; from the fifth cell on, each value is ten times the one in centimetres.
            if (line < 5 || cell < 4)
                EXPECT_EQ(cmCells[cell], mmCells[cell]) << line << ", " << cell;
            else
                EXPECT_DOUBLE_EQ(cmCells[cell].toDouble() * 10.0, mmCells[cell].toDouble()) << line << ", " << cell;
        }
    }
}

TEST_F(FrameExporterTest, MissingValuesOfAShortListAreEmptyCells)
{
    FrameFrame* hip = set(QStringLiteral("Body")).centers()[0]->findFrame(QStringLiteral("Hip"));
    // One value and no levels for three sizes: 20.5 fills the first cell and the other five stay
    // empty, not 0. Without levels the label also turns from Level to Origin Level.
    hip->setValues({20.5}, {});
    QList<QByteArray> const lines = framesOf(*document, QStringLiteral("Body")).split('\r');
    EXPECT_EQ(QByteArray("CF\tFolded\t\tHip\t20.5\t\t"), lines[7]);
    EXPECT_EQ(QByteArray("\t\tYes\tOrigin Level\t\t\t"), lines[8]);
}

TEST_F(FrameExporterTest, ZeroSizesEndEveryElementLineWithATabAfterTheName)
{
    DocumentPatPtr bare = ExportFixture::document({}, 0);
    boost::shared_ptr<FrameSet> only(new FrameSet(QStringLiteral("Only")));
    bare->database()->gestFrames()->insertSet(only);
    boost::shared_ptr<FrameCenter> center(new FrameCenter(QStringLiteral("C"), FrameCenter::Opened, {}, {}));
    only->insertElement(center);
    FrameFramePtr frame(new FrameFrame(QStringLiteral("F"), {}, {}));
    center->insertFrame(frame);
    boost::shared_ptr<FrameLink> link(new FrameLink(QStringLiteral("L")));
    // The type cell of the link's line reads Opened, the type of the centre that holds this frame.
    link->addFrame(frame);
    only->insertElement(link);
    // The size row has three tabs here and four before Small in kHeader, as each size name brings
    // its own tab. In element lines the tab belongs to the name cell, so it stays when no value
    // follows.
    EXPECT_EQ(crLines({"Style File:\t", "", "Number of Sizes:\t0", "\t\t\t", "Center Name\tType\tFormula\tName",
                       "C\tOpened\t\tF\t", "\t\t\tOrigin Level\t", "\tOpened\t\tL\t", "\t\t\tOrigin Level\t"})
                  .toStdString(),
              framesOf(*bare, QStringLiteral("Only")).toStdString());
}

TEST_F(FrameExporterTest, ACentreOfAnUnknownTypeIsRefused)
{
    set(QStringLiteral("Skirt")).centers()[0]->setType(4);
    // setType accepts the 4; the writer throws when it meets it, so only the set that holds this
    // centre fails.
    EXPECT_THROW(framesOf(*document, QStringLiteral("Skirt")), AssertionError);
    EXPECT_NO_THROW(framesOf(*document, QStringLiteral("Body")));
}

} // namespace
