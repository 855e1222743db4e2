// Measurement-chart files read into a frame set: charts set or created, names made unique,
// and a failed import that takes out again what it created.
#include "FrameImportTesting.h"
#include "Frame/FrameFileReader.h"
#include "Frame/MeasurementChartProcessor.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/FrameSpec.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/LengthUnit.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/DocumentReport.h>
#include <Shapemerge/ClonePropagation.h>
#include <TestSupport/DocumentBuilders.h>

#include <QBuffer>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

QByteArray header()
{
    return "Style File:\tshirt.dxf\r\rNumber of Sizes:\t3\r\tSmall\tMedium\tLarge\rName\t1\t2\t3\r";
}

class MeasurementChartProcessorTest : public Testing::FrameImportFixture
{
protected:
    QStringList chartNames()
    {
        QStringList names;
        for (FrameMeasurementChart* chart : body().measurementCharts())
            names << chart->name();
        return names;
    }
    QListEx<double> measuresOf(QString const& chart)
    {
        return body().findFrameMeasurementChartAccordingName(chart)->measures();
    }
    bool import(QByteArray const& bytes)
    {
        MeasurementChartProcessor processor;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_TRUE(processor.canImport(document.get()));
        processor.createFileContent(buffer);
        bool const built = processor.buildDocument(document.get());
        failure = processor.failure();
        return built;
    }
    void expectRejected(QByteArray const& bytes, QString const& message)
    {
        QString const before = DocumentReport::dump(*document);
        EXPECT_FALSE(import(bytes));
        EXPECT_EQ(failure, message);
        ASSERT_FALSE(MessageBoxCloser::instance()->boxes().empty());
        EXPECT_EQ(MessageBoxCloser::instance()->boxes().back().text, message + QStringLiteral("\n"));
        EXPECT_EQ(DocumentReport::dump(*document), before);
    }

    QString failure;
};

TEST_F(MeasurementChartProcessorTest, SetsChartsAndCreatesTheOthersUnderFreeNames)
{
    // "Across" is a spec of the set: new charts of that name become Across_1, then Across_2.
    EXPECT_TRUE(import(header() + "Bust\t81\t85\t89\rAcross\t1\t2\t3\rAcross\t4\t5\t6\rNew\t7\r\rNew\t8\t9\t10\r"));
    EXPECT_TRUE(MessageBoxCloser::instance()->boxes().empty());
    EXPECT_EQ(chartNames(), (QStringList{"Bust", "Old", "Waist", "Across_1", "Across_2", "New"}));
    EXPECT_EQ(measuresOf("Bust"), (QListEx<double>{81, 85, 89}));
    EXPECT_EQ(measuresOf("Across_1"), (QListEx<double>{1, 2, 3}));
    EXPECT_EQ(measuresOf("Across_2"), (QListEx<double>{4, 5, 6}));
    EXPECT_EQ(measuresOf("New"), (QListEx<double>{8, 9, 10}));
    EXPECT_EQ(body().revaluations(), 1);
    // Each chart made is refreshed once, before its values are set.
    for (char const* made : {"Across_1", "Across_2", "New"})
        EXPECT_EQ(1, body().findFrameMeasurementChartAccordingName(made)->refreshCount()) << made;
}

// Names are matched as the set matches them: exactly, else the one match blanks and case aside.
// The document is told of the change once when charts come in, not when the file is refused.
TEST_F(MeasurementChartProcessorTest, TheDocumentIsToldOfAnImportOnce)
{
    int told = 0;
    document->database()->setChangeNotification([&told]() { ++told; });
    EXPECT_TRUE(import(header() + "Bust\t81\t85\t89\r"));
    EXPECT_EQ(1, told);
    EXPECT_FALSE(import(header() + "Bust\t81\tabc\t89\r"));
    EXPECT_EQ(1, told);
    document->database()->setChangeNotification(boost::function0<void>());
}

TEST_F(MeasurementChartProcessorTest, NamesMatchBlanksAndCaseAside)
{
    EXPECT_TRUE(import(header() + " bust\t82\t86\t90\rACROSS\t1\t2\t3\r"));
    EXPECT_EQ(chartNames(), (QStringList{"Bust", "Old", "Waist", "ACROSS_1"}));
    EXPECT_EQ(measuresOf("Bust"), (QListEx<double>{82, 86, 90}));
}

// A name an element has exactly is taken even when another element has it blanks and case
// aside (the set's lookup then finds the exact one): "Across" and "ACROSS" are both specs.
TEST_F(MeasurementChartProcessorTest, ANameTakenExactlyIsTakenBesideItsLooseTwin)
{
    body().insertElement(BaseFramePtr(new FrameSpec(QStringLiteral("ACROSS"))));
    EXPECT_TRUE(import(header() + "Across\t1\t2\t3\r"));
    EXPECT_EQ(chartNames(), (QStringList{"Bust", "Old", "Waist", "Across_1"}));
}

// A name with a colon is free unless the set finds an element by it, loosely too: "cf:waist"
// names the frame CF:Waist, so its chart becomes cf:waist_1.
TEST_F(MeasurementChartProcessorTest, ANameWithAColonIsFreeOnlyWhenTheSetFindsNothingByIt)
{
    EXPECT_TRUE(import(header() + "cf:waist\t1\t2\t3\rCF:Knee\t4\t5\t6\r"));
    EXPECT_EQ(chartNames(), (QStringList{"Bust", "Old", "Waist", "cf:waist_1", "CF:Knee"}));
}

// An exact chart name wins over charts whose names differ only in case.
TEST_F(MeasurementChartProcessorTest, AnExactChartNameWinsOverLooseOnes)
{
    body().insertElement(BaseFramePtr(new FrameMeasurementChart(QStringLiteral("BUST"))));
    EXPECT_TRUE(import(header() + "Bust\t81\t85\t89\r"));
    EXPECT_EQ(chartNames(), (QStringList{"Bust", "Old", "Waist", "BUST"}));
    EXPECT_EQ(measuresOf("Bust"), (QListEx<double>{81, 85, 89}));
    EXPECT_TRUE(body().findFrameMeasurementChartAccordingName("BUST")->measures().isEmpty());
}

// Unlike the frame import, the chart import treats a master that is itself a clone when its
// walk reaches it; the backup plan goes again afterwards.
TEST_F(MeasurementChartProcessorTest, EveryMasterTheWalkReachesIsTreated)
{
    std::vector<CDbGroupObject*> const chain = Testing::addMirroredCloneChain(*document);
    CDbGroupObject* front = chain[0];
    CDbGroupObject* clone = chain[1];
    clonePropagationLog().clear();
    EXPECT_TRUE(import(header() + "Bust\t81\t85\t89\r"));
    QString const frontId = QString::number(front->identifier());
    QString const cloneId = QString::number(clone->identifier());
    EXPECT_EQ(clonePropagationLog(), (QStringList{"TreatMirror " + frontId, "buildStock " + frontId,
                                                  "propagateToClones " + frontId, "buildStock " + cloneId,
                                                  "propagateToClones " + cloneId}));
    EXPECT_EQ(0, document->database()->newPlanCount());
}

TEST_F(MeasurementChartProcessorTest, EmptyFirstValueEndsTheImport)
{
    EXPECT_TRUE(import(header() + "Bust\t81\t85\t89\rWaist\t\t1\t1\rBust\t1\t1\t1\r"));
    EXPECT_EQ(measuresOf("Bust"), (QListEx<double>{81, 85, 89}));
    EXPECT_EQ(measuresOf("Waist"), (QListEx<double>{60.5, 64, 67.5}));
}

TEST_F(MeasurementChartProcessorTest, ValuesAreInTheUsersUnit)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    EXPECT_TRUE(import(header() + "Bust\t55\t\t60\r"));
    EXPECT_EQ(measuresOf("Bust"), (QListEx<double>{5.5, 5.5, 6}));
}

// Each bound of a measure, 0 and 400 cm, is in range and a hair beyond it is not.
TEST_F(MeasurementChartProcessorTest, EachMeasureBoundIsInRangeAndAHairBeyondItIsNot)
{
    struct Case { char const* measure; bool taken; };
    Case const cases[] = {{"0", true}, {"-0.01", false}, {"400", true}, {"400.01", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.measure);
        SetUp();
        QByteArray const bytes = header() + "Bust\t1\t1\t" + c.measure + "\r";
        if (!c.taken) {
            expectRejected(bytes, QStringLiteral("Cannot import, invalid file format."));
            continue;
        }
        EXPECT_TRUE(import(bytes));
        EXPECT_EQ(measuresOf("Bust"), (QListEx<double>{1, 1, QByteArray(c.measure).toDouble()}));
    }
}

TEST_F(MeasurementChartProcessorTest, RejectionsLeaveTheDocumentAsItWas)
{
    QString const invalid = QStringLiteral("Cannot import, invalid file format.");
    SCOPED_TRACE("LF only");
    expectRejected(QByteArray(header() + "Bust\t1\t2\t3\r").replace("\r", "\n"), invalid);
    SCOPED_TRACE("over 400 in a line never applied");
    expectRejected(header() + "Bust\t1\t2\t3\rWaist\t\t1\t1\rBust\t1\t400.5\t1\r", invalid);
    SCOPED_TRACE("a refusal after a chart was created");
    body().findFrameMeasurementChartAccordingName("Waist")->setRefusesValues(true);
    int const refreshes = body().refreshCount();
    expectRejected(header() + "Fresh\t1\t2\t3\rBust\t2\t2\t2\rWaist\t1\t2\t3\r",
                   QStringLiteral("Cannot apply frame import."));
    EXPECT_EQ(refreshes + 1, body().refreshCount()) << "the set is refreshed once after the refusal";
    EXPECT_EQ(chartNames(), (QStringList{"Bust", "Old", "Waist"}));
}

// A chart new to a target set the frame manager lacks goes into a set of the target's name,
// made at the end of the manager's sets; a refusal later in the file takes the chart and the
// made set out again (a mend: kept, they would be half an import).
TEST_F(MeasurementChartProcessorTest, ASetTheManagerLacksIsMadeForNewChartsAndTakenOutOnARefusal)
{
    GestFrames& manager = *document->database()->gestFrames();
    FrameSet target(QStringLiteral("Loose"));
    BaseFramePtr stiff(new FrameMeasurementChart(QStringLiteral("Stiff")));
    stiff->setRefusesValues(true);
    target.insertElement(stiff);
    auto read = [&](QByteArray const& bytes, QString* message) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream.setVersion(QDataStream::Qt_4_7);
        stream.setByteOrder(QDataStream::BigEndian);
        return controlImportReadFileMeasurementCharts(target, stream, *document->database(), *document, message);
    };

    QString const before = DocumentReport::dump(*document);
    QString message;
    EXPECT_FALSE(read(header() + "Fresh\t1\t2\t3\rStiff\t1\t1\t1\r", &message));
    EXPECT_EQ(message, QStringLiteral("Cannot apply frame import."));
    EXPECT_EQ(manager.setNames(), (QStringList{"Body", "Skirt"}));
    EXPECT_EQ(DocumentReport::dump(*document), before);

    EXPECT_TRUE(read(header() + "Fresh\t1\t2\t3\r", &message));
    EXPECT_EQ(manager.setNames(), (QStringList{"Body", "Skirt", "Loose"}));
    FrameSet* made = manager.findSet(QStringLiteral("Loose"));
    ASSERT_TRUE(made);
    ASSERT_EQ(made->measurementCharts().size(), 1);
    EXPECT_EQ(made->measurementCharts().at(0)->name(), QStringLiteral("Fresh"));
    EXPECT_EQ(made->measurementCharts().at(0)->measures(), (QListEx<double>{1, 2, 3}));
    EXPECT_EQ(target.measurementCharts().size(), 1) << "the target keeps its own charts";
}

} // namespace
