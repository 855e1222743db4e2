// Frame files read back into a frame set: what the reader accepts and rejects, the sweeps,
// and that every rejection leaves the document as it was.
#include "Dialog/FrameOptionsWidget.h"
#include "FrameImportTesting.h"
#include "Frame/FrameProcessor.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/LengthUnit.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/DocumentReport.h>
#include <Shapemerge/ClonePropagation.h>
#include <TestSupport/DocumentBuilders.h>

#include <QBuffer>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

const char* const kInvalid = "Cannot import, invalid file format.";
const char* const kMissing = "Cannot import, Frame elements are missing or not unique.";
const char* const kCannotApply = "Cannot apply frame import.";

// The writer's five header lines for the three sizes of the framed document.
QByteArray header(QByteArray const& keyword = "Center Name")
{
    return "Style File:\tshirt.dxf\r\rNumber of Sizes:\t3\r\t\t\t\tSmall\tMedium\tLarge\r" + keyword
           + "\tType\tFormula\tName\t1\t2\t3\r";
}

// A record: the measure line and the level line, cells as given.
QByteArray record(QByteArray const& centre, QByteArray const& name, QByteArray const& measures,
                  QByteArray const& levels)
{
    return centre + "\tFolded\t\t" + name + "\t" + measures + "\r\t\t\tLevel\t" + levels + "\r";
}

class FrameProcessorTest : public Testing::FrameImportFixture
{
protected:
    BaseFrame& element(QString const& key) { return *body().foundElementAccordingName(key, false); }

    // Runs the processor on the bytes; answers what buildDocument said.
    bool import(QByteArray bytes, FrameProcessor& processor, bool ask = true)
    {
        buffer.close();
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (ask) {
            EXPECT_TRUE(processor.canImport(document.get()));
        }
        EXPECT_TRUE(processor.createFileContent(buffer));
        return processor.buildDocument(document.get());
    }
    bool import(QByteArray const& bytes)
    {
        FrameProcessor processor;
        bool const built = import(bytes, processor);
        failure = processor.failure();
        return built;
    }
    // The last message box's text, without its line end.
    QString lastMessage() const
    {
        auto const& boxes = MessageBoxCloser::instance()->boxes();
        return boxes.empty() ? QString() : boxes.back().text.trimmed();
    }
    void expectRejected(QByteArray const& bytes, char const* message)
    {
        QString const before = DocumentReport::dump(*document);
        EXPECT_FALSE(import(bytes));
        EXPECT_EQ(lastMessage(), QString::fromLatin1(message));
        EXPECT_EQ(failure, QString::fromLatin1(message));
        EXPECT_EQ(DocumentReport::dump(*document), before);
    }

    QBuffer buffer;
    QString failure;
};

TEST_F(FrameProcessorTest, AcceptedFilesSetTheNamedElements)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* key;
        QListEx<double> measures;
        QListEx<double> levels;
    } const cases[] = {
        {"frame key is centre:name", header() + record("CF", "Waist", "11\t12.5\t13", "0\t0\t0"), "CF:Waist",
         {11, 12.5, 13}, {0, 0, 0}},
        {"link key is its name alone", header() + record("", "Waist Neck", "31\t32\t33", "2\t2\t2"), "Waist Neck",
         {31, 32, 33}, {2, 2, 2}},
        {"lower-case header", header("center name") + record("CF", "Hip", "20\t21\t22", "5\t6\t7"), "CF:Hip",
         {20, 21, 22}, {5, 6, 7}},
        {"CR LF line ends", QByteArray(header() + record("CF", "Hip", "20\t21\t22", "5\t6\t7")).replace("\r", "\r\n"),
         "CF:Hip", {20, 21, 22}, {5, 6, 7}},
        {"400 is in range", header() + record("CF", "Hip", "400\t0\t1", "5\t6\t7"), "CF:Hip", {400, 0, 1}, {5, 6, 7}},
        {"empty cells repeat the size before", header() + record("CF", "Hip", "20\t25", "\t6\t"), "CF:Hip",
         {20, 25, 25}, {0, 6, 6}},
        {"extra fields are dropped", header() + record("CF", "Hip", "20\t21\t22\t99\t98", "5\t6\t7\t1"), "CF:Hip",
         {20, 21, 22}, {5, 6, 7}},
        {"NUL and form feed dropped from a name", header() + record("CF", QByteArray("H\0i\fp", 5), "1\t2\t3", "5\t6\t7"),
         "CF:Hip", {1, 2, 3}, {5, 6, 7}},
        {"blank lines between records", header() + "\r\r" + record("CF", "Hip", "1\t2\t3", "5\t6\t7") + "\r",
         "CF:Hip", {1, 2, 3}, {5, 6, 7}},
        {"a key the set matches loosely, in another case", header() + record("cf", "hip", "1\t2\t3", "5\t6\t7"),
         "CF:Hip", {1, 2, 3}, {5, 6, 7}},
        {"levels below 0, as frames measure them", header() + record("CF", "Hip", "1\t2\t3", "-5\t-0.5\t-9999"),
         "CF:Hip", {1, 2, 3}, {-5, -0.5, -9999}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_TRUE(import(c.bytes));
        EXPECT_TRUE(MessageBoxCloser::instance()->boxes().empty());
        EXPECT_EQ(element(c.key).measures(), c.measures);
        EXPECT_EQ(element(c.key).levels(), c.levels);
    }

    // A last line without its CR may be cut short: read, with a warning.
    SetUp();
    EXPECT_TRUE(import(QByteArray(header() + record("CF", "Hip", "1\t2\t3", "5\t6\t7")).chopped(1)));
    EXPECT_EQ(QStringLiteral("The file ends without the line end of its last line: it may be cut short."),
              lastMessage());
    EXPECT_EQ(element("CF:Hip").levels(), (QListEx<double>{5, 6, 7}));
    // A last line of a lone blank (a level line of no values) or a lone tab lacks its CR too.
    for (QByteArray const& bytes : {header() + "CF\tFolded\t\tHip\t1\t2\t3\r ",
                                    header() + record("CF", "Hip", "1\t2\t3", "5\t6\t7") + "\t"}) {
        SCOPED_TRACE(bytes.right(1).toStdString());
        SetUp();
        EXPECT_TRUE(import(bytes));
        EXPECT_EQ(QStringLiteral("The file ends without the line end of its last line: it may be cut short."),
                  lastMessage());
        EXPECT_EQ(element("CF:Hip").measures(), (QListEx<double>{1, 2, 3}));
    }
}

TEST_F(FrameProcessorTest, RejectedFilesLeaveTheDocumentAsItWas)
{
    QByteArray const longName(300, 'W');
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* message;
    } const cases[] = {
        {"empty file", QByteArray(), kInvalid},
        {"LF line ends only", QByteArray(header() + record("CF", "Hip", "1\t2\t3", "5\t6\t7")).replace("\r", "\n"),
         kInvalid},
        {"no header", record("CF", "Hip", "1\t2\t3", "5\t6\t7"), kInvalid},
        {"unknown element", header() + record("CF", "Knee", "1\t2\t3", "0\t0\t0"), kMissing},
        {"repeated key", header() + record("CF", "Hip", "1\t2\t3", "0\t0\t0") + record("CF", "Hip", "1\t2\t3", "0\t0\t0"),
         kMissing},
        {"300-character name", header() + record("CF", longName, "1\t2\t3", "0\t0\t0"), kMissing},
        {"measure above 400", header() + record("CF", "Hip", "1\t400.01\t3", "0\t0\t0"), kInvalid},
        {"measure below 0", header() + record("CF", "Hip", "1\t-0.5\t3", "0\t0\t0"), kInvalid},
        {"measure nan", header() + record("CF", "Hip", "1\tnan\t3", "0\t0\t0"), kInvalid},
        {"level nan", header() + record("CF", "Hip", "1\t2\t3", "0\tnan\t0"), kInvalid},
        {"level inf", header() + record("CF", "Hip", "1\t2\t3", "0\t-inf\t0"), kInvalid},
        {"level beyond the coordinate bound", header() + record("CF", "Hip", "1\t2\t3", "0\t-10000.5\t0"), kInvalid},
        {"a record without its level line", header() + record("CF", "Waist", "9\t9\t9", "0\t0\t0") + "CF\t\t\tHip\t1\t2\t3\r",
         "Cannot import, the file ends inside a record: it may be cut short."},
        {"a value that is not a number", header() + record("CF", "Hip", "1\tabc\t3", "0\t0\t0"), kInvalid},
        // A mend, as for measures: text that is not a number is refused, not read as 0.
        {"a level that is not a number", header() + record("CF", "Hip", "1\t2\t3", "0\tabc\t0"), kInvalid},
        {"a spec named by a record", header() + record("CF", "Waist", "9\t9\t9", "0\t0\t0") + record("", "Across", "1\t2\t3", "0\t0\t0"),
         kCannotApply},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        expectRejected(c.bytes, c.message);
    }
}

// Each bound of a value is in range and a hair beyond it is not: measures from 0 to 400 cm,
// levels within 10000 cm either side of 0.
TEST_F(FrameProcessorTest, EachValueBoundIsInRangeAndAHairBeyondItIsNot)
{
    struct Case { char const* measure; char const* level; bool taken; };
    Case const cases[] = {
        {"0", "0", true},         {"-0.01", "0", false},    {"400", "0", true},      {"400.01", "0", false},
        {"1", "-10000", true},    {"1", "-10000.01", false}, {"1", "10000", true},   {"1", "10000.01", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.measure) + " " + c.level);
        SetUp();
        QByteArray const bytes = header() + record("CF", "Hip", QByteArray("1\t1\t") + c.measure, QByteArray("0\t0\t") + c.level);
        if (!c.taken) {
            expectRejected(bytes, kInvalid);
            continue;
        }
        EXPECT_TRUE(import(bytes));
        EXPECT_EQ(element("CF:Hip").measures().last(), QByteArray(c.measure).toDouble());
        EXPECT_EQ(element("CF:Hip").levels().last(), QByteArray(c.level).toDouble());
    }
}

// A device that cannot go back to its start once read (a pipe): the applying sweeps find no
// header, and the file is refused as of an invalid format, the document as it was.
TEST_F(FrameProcessorTest, AFileThatCannotBeReadAgainIsRefused)
{
    struct OnceOnly : QBuffer
    {
        bool seek(qint64 to) override { return to == 0 && pos() > 0 ? false : QBuffer::seek(to); }
    };
    QString const before = DocumentReport::dump(*document);
    OnceOnly device;
    device.setData(header() + record("CF", "Hip", "1\t2\t3", "5\t6\t7"));
    device.open(QIODevice::ReadOnly);
    FrameProcessor processor;
    EXPECT_TRUE(processor.canImport(document.get()));
    EXPECT_TRUE(processor.createFileContent(device));
    EXPECT_FALSE(processor.buildDocument(document.get()));
    EXPECT_EQ(processor.failure(), QString::fromLatin1(kInvalid));
    EXPECT_EQ(DocumentReport::dump(*document), before);
}

// The document is told of the change once when the values come in, not when the file is refused.
TEST_F(FrameProcessorTest, TheDocumentIsToldOfAnImportOnce)
{
    int told = 0;
    document->database()->setChangeNotification([&told]() { ++told; });
    EXPECT_TRUE(import(header() + record("CF", "Hip", "1\t2\t3", "5\t6\t7")));
    EXPECT_EQ(1, told);
    EXPECT_FALSE(import(header() + record("CF", "Hip", "1\tabc\t3", "5\t6\t7")));
    EXPECT_EQ(1, told);
    document->database()->setChangeNotification(boost::function0<void>());
}

TEST_F(FrameProcessorTest, ARefusalInSweepTwoPutsBackWhatSweepOneApplied)
{
    // Neck has a level but no measure: sweep 2. Waist is at level zero: sweep 1.
    element("Side:Neck").setValues({0, 0, 0}, {1, 2, 3});
    element("Side:Neck").setRefusesValues(true);
    expectRejected(header() + record("Side", "Neck", "8\t9\t10", "1\t2\t3") + record("CF", "Waist", "1\t1\t1", "0\t0\t0"),
                   kCannotApply);
    EXPECT_EQ(body().refreshCount(), 1);
}

// A link applied before a refusal gets its values back: Loose has no frames (sweep 1),
// Neck has measures and levels (sweep 3) and refuses.
TEST_F(FrameProcessorTest, ARefusalPutsBackTheValuesOfALinkAppliedBefore)
{
    element("Side:Neck").setRefusesValues(true);
    frameApplyLog().clear();
    expectRejected(header() + record("", "Loose", "5\t6\t7", "0\t0\t0") + record("Side", "Neck", "8\t9\t10", "1\t2\t3"),
                   kCannotApply);
    EXPECT_EQ(frameApplyLog(), QStringList{"Loose 3"});
    EXPECT_EQ(element("Loose").measures(), (QListEx<double>{1, 1, 1}));
}

// Each sweep works out every element's sweep anew: 1 at level zero (a link: all its frames),
// else 2 at measure zero, else 3; each applies with the action 3. A link's values go to its
// frames, which changes their sweep.
TEST_F(FrameProcessorTest, SweepsApplyLevelZeroFirstThenMeasureZeroThenTheRest)
{
    // Hip: sweep 3. Neck: no measure, sweep 2. Waist Neck: Neck has levels, Waist measures:
    // sweep 3. Cuff Link: Cuff at level zero, sweep 1. Waist: level zero, sweep 1.
    element("Side:Neck").setValues({0, 0, 0}, {1, 2, 3});
    frameApplyLog().clear();
    EXPECT_TRUE(import(header() + record("CF", "Hip", "21\t22\t23", "1\t1\t1") +
                       record("Side", "Neck", "9\t9\t9", "2\t2\t2") + record("", "Waist Neck", "31\t32\t33", "3\t3\t3") +
                       record("", "Cuff Link", "8\t8\t8", "4\t4\t4") + record("CF", "Waist", "11\t12\t13", "5\t5\t5")));
    // Sweep 1: Cuff Link (Cuff then has levels), Waist. Sweep 2: Neck. Sweep 3: all of them.
    EXPECT_EQ(frameApplyLog(), (QStringList{"Cuff Link 3", "Waist 3", "Neck 3", "Hip 3", "Neck 3", "Waist Neck 3",
                                            "Cuff Link 3", "Waist 3"}));
    EXPECT_EQ(element("CF:Waist").measures(), (QListEx<double>{11, 12, 13}));
    EXPECT_EQ(element("Side:Neck").measures(), (QListEx<double>{31, 32, 33}));
}

// A link whose frames have levels but no measure goes in sweep 2, after a frame at level zero
// and before the rest; its values then reach its frame, so sweep 3 applies it again.
TEST_F(FrameProcessorTest, ALinkWhoseFramesHaveNoMeasureGoesInSweepTwo)
{
    element("Sleeve:Cuff").setValues({0, 0, 0}, {1, 1, 1});
    frameApplyLog().clear();
    EXPECT_TRUE(import(header() + record("CF", "Hip", "21\t22\t23", "1\t1\t1") +
                       record("", "Cuff Link", "8\t8\t8", "4\t4\t4") + record("CF", "Waist", "11\t12\t13", "5\t5\t5")));
    EXPECT_EQ(frameApplyLog(), (QStringList{"Waist 3", "Cuff Link 3", "Hip 3", "Cuff Link 3", "Waist 3"}));
}

TEST_F(FrameProcessorTest, HeaderAloneSucceedsAndReevaluates)
{
    QString const before = DocumentReport::dump(*document);
    EXPECT_TRUE(import(header()));
    EXPECT_EQ(DocumentReport::dump(*document), before);
    EXPECT_EQ(body().revaluations(), 1);
    EXPECT_EQ(document->database()->gestFrames()->reevaluations(), 1);
    EXPECT_EQ(document->database()->gestFrames()->lastReevaluationMode(), 0);
    EXPECT_EQ(document->database()->quantityCounts(), 1);
}

// The backup of the pieces is a plan of the database; it goes again after a success and after
// a failure of the applying pass.
TEST_F(FrameProcessorTest, TheBackupPlanIsRemovedWhateverTheEnd)
{
    EXPECT_TRUE(import(header() + record("CF", "Hip", "1\t2\t3", "5\t6\t7")));
    EXPECT_EQ(0, document->database()->newPlanCount());
    element("Side:Neck").setRefusesValues(true);
    expectRejected(header() + record("Side", "Neck", "8\t9\t10", "1\t2\t3"), kCannotApply);
    EXPECT_EQ(0, document->database()->newPlanCount());
}

TEST_F(FrameProcessorTest, SuccessTreatsMirrorsAndMastersOnce)
{
    // Front is a mirrored master; the square is its clone and itself the master of a third
    // piece, which the frame import leaves (a master that is a clone).
    CDbGroupObject* front = Testing::addMirroredCloneChain(*document).front();
    clonePropagationLog().clear();
    EXPECT_TRUE(import(header()));
    QString const id = QString::number(front->identifier());
    EXPECT_EQ(clonePropagationLog(),
              (QStringList{"TreatMirror " + id, "buildStock " + id, "propagateToClones " + id}));
}

TEST_F(FrameProcessorTest, ValuesAreInTheUsersUnit)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    EXPECT_TRUE(import(header() + record("CF", "Hip", "55\t4000\t0", "5\t6\t7")));
    EXPECT_EQ(element("CF:Hip").measures(), (QListEx<double>{5.5, 400, 0}));
    expectRejected(header() + record("CF", "Hip", "4000.1\t1\t1", "0\t0\t0"), kInvalid);
}

TEST_F(FrameProcessorTest, PanelRowPicksTheSetAndARowOutsideIsRefused)
{
    FrameProcessor processor;
    FrameOptionsWidget* panel = static_cast<FrameOptionsWidget*>(processor.optionsPanel());
    ASSERT_TRUE(processor.canImport(document.get()));
    panel->chooseRow(1);
    EXPECT_TRUE(import(header() + record("SK", "Length", "70\t71\t72", "0\t0\t0"), processor, false));
    EXPECT_EQ(processor.targetSet()->name(), QStringLiteral("Skirt"));

    // A mend: an index past the last set is refused, where it would be used unchecked (the
    // panel's list gives no such row).
    FrameProcessor past;
    short const sets = short(document->database()->gestFrames()->sets().size());
    EXPECT_TRUE(past.setFrameSet(document.get(), sets - 1));
    EXPECT_FALSE(past.setFrameSet(document.get(), sets));
    EXPECT_FALSE(past.setFrameSet(document.get(), -1));

    // No current row once the list is filled: no set is named.
    FrameProcessor other;
    ASSERT_TRUE(other.canImport(document.get()));
    static_cast<FrameOptionsWidget*>(other.optionsPanel())->chooseRow(-1);
    buffer.close();
    buffer.setData(header());
    buffer.open(QIODevice::ReadOnly);
    other.createFileContent(buffer);
    QString const before = DocumentReport::dump(*document);
    EXPECT_FALSE(other.buildDocument(document.get()));
    EXPECT_FALSE(other.failure().isEmpty());
    EXPECT_EQ(DocumentReport::dump(*document), before);
}

TEST(FrameOptionsWidgetTest, ListsTwoOrMoreSetsTrimmedOnceWithRowZero)
{
    FrameOptionsWidget panel;
    QListWidget* list = panel.findChild<QListWidget*>(QStringLiteral("listSet"));
    QWidget* box = panel.findChild<QWidget*>(QStringLiteral("groupBox"));
    ASSERT_TRUE(list && box);
    panel.setFrameName({QStringLiteral("Body")});
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(panel.chosenRow(), 0) << "a single set is row 0 without a list";

    panel.setFrameName({QStringLiteral("  Body "), QStringLiteral("Skirt")});
    panel.setFrameName({QStringLiteral("  Body "), QStringLiteral("Skirt")});
    EXPECT_FALSE(box->isHidden());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Body"));
    EXPECT_EQ(panel.chosenRow(), 0);
    list->setCurrentRow(1);
    EXPECT_EQ(panel.chosenRow(), 1);
}

// A panel asked for after the documents were looked at lists what a panel there from the
// start would: the last two or more names; a document of one set leaves that list as it was.
TEST_F(FrameProcessorTest, APanelAskedForLaterListsTheLastTwoOrMoreSets)
{
    DocumentPatPtr single = Testing::framedDocument();
    GestFrames* manager = single->database()->gestFrames();
    while (manager->sets().size() > 1)
        manager->takeSet(manager->sets().last());
    int const sets = document->database()->gestFrames()->sets().size();
    ASSERT_GE(sets, 2);

    FrameProcessor processor;
    ASSERT_TRUE(processor.canImport(document.get()));
    ASSERT_TRUE(processor.canImport(single.get()));
    QWidget* panel = processor.optionsPanel();
    QListWidget* list = panel->findChild<QListWidget*>(QStringLiteral("listSet"));
    ASSERT_TRUE(list);
    EXPECT_EQ(sets, list->count());
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("groupBox"))->isHidden());

    FrameProcessor one;
    ASSERT_TRUE(one.canImport(single.get()));
    EXPECT_EQ(0, one.optionsPanel()->findChild<QListWidget*>(QStringLiteral("listSet"))->count());
}

TEST_F(FrameProcessorTest, DocumentWithoutSizesOrElementsCannotTakeAnImport)
{
    FrameProcessor processor;
    EXPECT_FALSE(processor.canImport(nullptr));
    EXPECT_FALSE(processor.buildDocument(nullptr));
    document->database()->setGradingData(GradationData());
    EXPECT_FALSE(processor.canImport(document.get()));
}

} // namespace
