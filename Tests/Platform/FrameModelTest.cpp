/*
 * Builds one small document with a single frame set and runs the frame model against it: reading
 * records by name, measuring and regrading over three sizes, checking new names, and storing or
 * renaming elements. The set is registered with the document's GestFrames, and the tests reach the
 * same elements both through the fixture's pointers and through the model's names. Changes asked
 * of the model come back as undo commands, which are pushed on the document's stack to take
 * effect. A null command is the model's refusal.
 */
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <Shapebase/DocumentReport.h>
#include <Shapebase/Frames.h>
#include <Shapebase/QorUndoCommand.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>

#include <functional>

using namespace QorSystem;

namespace {

// "Front" of the model fixture with one set: an opened centre segment "Front" from (0, 0) to
// (0, 5) with the frame "Waist" from (10, 5) to (10, 0), the segment "Side" from (10, 0) to
// (10, 5), the link "Link" on Waist, the spec "Chest" and the chart "Chart".
class FrameModelTest : public ::testing::Test
{
protected:
    // Builds the set from the inside out. The piece has to exist first, because at() looks its
    // points up, and Waist joins its centre segment before it is measured, because its measure is
    // taken from the centre line. Side needs only its own two points.
    void SetUp() override
    {
        // The switch is static and so outlives a test; each test starts with commands allowed.
        Frames::setCommandsRefused(false);
        doc = Testing::gradedDocument();
        front = Testing::addFront(*doc);
        GestFrames* manager = doc->database()->gestFrames();
        set.reset(new FrameSet(QStringLiteral("Set 1")));
        manager->insertSet(set);
        center.reset(new FrameCenter(QStringLiteral("Front"), FrameCenter::Opened, at(0, 0), at(0, 5)));
        set->insertElement(center);
        waist.reset(new FrameFrame(QStringLiteral("Waist"), at(10, 5), at(10, 0)));
        center->insertFrame(waist);
        manager->measure(*waist);
        side.reset(new FrameSegment(QStringLiteral("Side"), at(10, 0), at(10, 5)));
        manager->measure(*side);
        set->insertElement(side);
        boost::shared_ptr<FrameLink> link(new FrameLink(QStringLiteral("Link")));
        link->addFrame(waist);
        set->insertElement(link);
        set->insertElement(BaseFramePtr(new FrameSpec(QStringLiteral("Chest"))));
        set->insertElement(BaseFramePtr(new FrameMeasurementChart(QStringLiteral("Chart"))));
        model = Frames(doc);
    }

    // Needed after a test that turns refusal on, such as the rename test, which ends with it still
    // set.
    void TearDown() override { Frames::setCommandsRefused(false); }

    // Finds the point of Front at a base position and records its group, number and position. If
    // two points shared the position, the later one in the list would win.
    FramePoint at(double x, double y) const
    {
        FramePoint point;
        for (CDbPointQOR* p : front->group()->vectors()) {
            if (p->basePosition() == GeoPoint2D(x, y)) {
                point.group = front->group()->identifier();
                point.number = p->number();
                point.position = p->basePosition();
            }
        }
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. Without a
        // match the test goes on with an unset point and is marked as failed.
        EXPECT_TRUE(point.isSet()) << x << ", " << y;
        return point;
    }

    // Pushes a command and checks that the dump changed and undo brings it back.
    void expectUndoable(QUndoCommand* command, std::function<void()> const& checkApplied)
    {
        // Leaves only this helper, not the calling test, when the model refused to make a command.
        ASSERT_NE(nullptr, command);
        // Taken before the push, because push runs the command's redo at once.
        QString before = DocumentReport::dump(*doc);
        doc->undoStack()->push(command);
        EXPECT_NE(before, DocumentReport::dump(*doc));
        checkApplied();
        doc->undoStack()->undo();
        // Compared as std::string so that a mismatch prints as readable text.
        EXPECT_EQ(before.toStdString(), DocumentReport::dump(*doc).toStdString());
        // The command stays applied at the end, so later calls in a test start from its result.
        doc->undoStack()->redo();
        checkApplied();
    }

    DocumentPatPtr doc;
    PiecePatPtr front;
    boost::shared_ptr<FrameSet> set;
    // These three are the objects held by the set itself, so a test sees in them what a command
    // changed.
    boost::shared_ptr<FrameCenter> center;
    boost::shared_ptr<FrameFrame> waist;
    boost::shared_ptr<FrameSegment> side;
    // Has no document until SetUp assigns one made from doc.
    Frames model;
};

// Asks for a record of each kind and checks which alternative of the variant comes back. The
// pointer form of boost::get gives null for another kind, so each ASSERT guards the reference form
// below it, which would throw.
TEST_F(FrameModelTest, FrameInfoAnswersTheRecordOfEachKind)
{
    EXPECT_EQ(QStringList {"Set 1"}, model.sets());
    EXPECT_EQ(QStringList {"Waist"}, model.frames("Set 1", "Front"));
    EXPECT_EQ(QStringList {"Chest"}, model.specs("Set 1"));
    EXPECT_EQ(QStringList {"Chart"}, model.measurementcharts("Set 1"));

    Frames::ElementInfo info = model.frameInfo("Set 1", "Front");
    ASSERT_NE(nullptr, boost::get<Frames::CenterInfo>(&info));
    // 2 is the value of FrameCenter::Opened, given to the centre segment in SetUp.
    EXPECT_EQ(2, boost::get<Frames::CenterInfo>(info).characteristic);
    EXPECT_EQ(GeoPoint2D(0, 5), boost::get<Frames::CenterInfo>(info).secondPoint);

    // Names are found again with other letter case and blanks around them.
    info = model.frameInfo(" set 1", "front:WAIST");
    ASSERT_NE(nullptr, boost::get<Frames::FrameInfo>(&info));
    Frames::FrameInfo frame = boost::get<Frames::FrameInfo>(info);
    EXPECT_EQ(QStringLiteral("Waist"), frame.frameName);
    EXPECT_EQ(QStringLiteral("Front"), frame.centerName);
    EXPECT_EQ(2, frame.characteristic);
    // -1 stands for no fixed share: on regrading, the two sides then keep the proportion they
    // have.
    EXPECT_EQ(-1.0, frame.proportion);
    EXPECT_EQ(GeoPoint2D(10, 5), frame.firstPoint);
    EXPECT_EQ(GeoPoint2D(10, 0), frame.secondPoint);

    info = model.frameInfo("Set 1", "Side");
    ASSERT_NE(nullptr, boost::get<Frames::SegmentInfo>(&info));
    EXPECT_EQ(4, boost::get<Frames::SegmentInfo>(info).constraint);
    info = model.frameInfo("Set 1", "Link");
    ASSERT_NE(nullptr, boost::get<Frames::LinkInfo>(&info));
    EXPECT_EQ(QStringList {"Front:Waist"}, boost::get<Frames::LinkInfo>(info).frames);

    // Four ways to get no record: a spec, a name not in the set, a frame without its centre's
    // prefix, and a frame under a centre that does not exist.
    for (char const* other : {"Chest", "Nothing", "Waist", "Back:Waist"}) {
        info = model.frameInfo("Set 1", other);
        EXPECT_NE(nullptr, boost::get<Frames::UnsupportedElement>(&info)) << other;
    }
    info = Frames().frameInfo("Set 1", "Front");
    EXPECT_NE(nullptr, boost::get<Frames::UnsupportedElement>(&info)) << "a model without a document";
}

// The x of 10 becomes 9, 10 and 11 in the three sizes. Waist's measure adds the distances of both
// its points from the centre line, so it is 18, 20 and 22. The y of 5 becomes 4, 5 and 6, which
// gives the levels and the length of Side.
TEST_F(FrameModelTest, ElementsAreMeasuredInEverySizeFromTheirPoints)
{
    // The fixture grades x by (i - 1) / 10 and y by (i - 1) / 5: the centre line stays at x 0.
    EXPECT_EQ((QListEx<double> {18.0, 20.0, 22.0}), waist->measures());
    EXPECT_EQ((QListEx<double> {4.0, 5.0, 6.0}), waist->levels());
    EXPECT_EQ((QListEx<double> {4.0, 5.0, 6.0}), side->measures());

    // Frame points follow the piece through its working copies.
    PiecePatPtr copy = front->workingCopy();
    // The point's number also finds it in the working copy. Once the command is pushed, the record
    // gives (12, 5) and not the (10, 5) that at() filled in.
    copy->group()->vectorByNumber(waist->firstPoint().number)->setPosition(GeoPoint2D(12, 5));
    doc->undoStack()->push(QorUndoCommand::fromWorkingCopy(doc, front, copy, QStringLiteral("Move")));
    Frames::ElementInfo info = model.frameInfo("Set 1", "Front:Waist");
    EXPECT_EQ(GeoPoint2D(12, 5), boost::get<Frames::FrameInfo>(info).firstPoint);
}

// Regrading is the reverse of measuring: values are set on the frame and the points move to fit
// them. Both ways of sharing a measure between the two sides are tried, first a fixed share and
// then the proportion already there.
TEST_F(FrameModelTest, RegradingMovesTheFramePointsToTheValues)
{
    GestFrames* manager = doc->database()->gestFrames();
    // Distance from the centre line in one size, taken along x only, which is enough because that
    // line is vertical.
    auto acrossOf = [&](FramePoint const& point, int size) {
        return std::fabs(manager->position(point, t_0_Based(size)).x()
                         - manager->position(center->firstPoint(), t_0_Based(size)).x());
    };
    // A fixed share: a quarter of 20 on the first side.
    waist->setProportion(0.25);
    // Measures first, then levels, one entry per size. A share of 0.25 puts 5 of the 20 on the
    // first side and leaves 15 for the second.
    waist->setValues({20, 20, 20}, {1, 2, 3});
    manager->regrade(*waist);
    for (int size = 0; size < 3; ++size) {
        EXPECT_NEAR(acrossOf(waist->firstPoint(), size), 5.0, 1e-9);
        EXPECT_NEAR(acrossOf(waist->secondPoint(), size), 15.0, 1e-9);
    }
    // In the base size (M) the point itself moves and keeps no offset.
    CDbPointQOR const* first = manager->findPoint(waist->firstPoint());
    // Size index 1 is the base, whose offset has to stay zero: the change goes into the base
    // position, and the other sizes hold offsets from it.
    EXPECT_NEAR(first->delta(t_0_Based(1)).module(), 0.0, 1e-12);
    EXPECT_NEAR(first->basePosition().x(), manager->position(center->firstPoint()).x() + 5.0, 1e-9);
    // Takes the values back from the moved points: 5 + 15 gives 20 again.
    manager->measure(*waist);
    EXPECT_EQ(waist->measures(), (QListEx<double>{20, 20, 20}));
    EXPECT_EQ(waist->levels(), (QListEx<double>{1, 2, 3}));

    // In proportion: the present 5 and 15 become 10 and 30; the link passes its values on.
    waist->setProportion(-1);
    // This link is never put into the set; regrade works on the element it is handed.
    boost::shared_ptr<FrameLink> link(new FrameLink(QStringLiteral("Both")));
    link->addFrame(waist);
    link->setValues({40, 40, 40}, {1, 2, 3});
    manager->regrade(*link);
    EXPECT_NEAR(acrossOf(waist->firstPoint(), 1), 10.0, 1e-9);
    EXPECT_NEAR(acrossOf(waist->secondPoint(), 1), 30.0, 1e-9);
    manager->measure(*waist);
    EXPECT_EQ(waist->measures(), (QListEx<double>{40, 40, 40}));
}

// Runs a table of proposed names through validateNewName, where an empty message means the name is
// accepted. Clashes are found regardless of letter case and outer blanks, and the message quotes
// the trimmed name. A set that does not exist has nothing to clash with, so "Front" passes in "Set
// 2".
TEST_F(FrameModelTest, NewNamesAreCheckedInTheSet)
{
    struct Case
    {
        char const* set;
        QString name;
        // Lets a blank name through, which is otherwise answered with a request for one.
        bool allowEmpty;
        // Asks for the clash check; without it "Chart" passes although the set has an element of
        // that name.
        bool unique;
        QString message;
    } const cases[] = {
        {"Set 1", "Back", false, true, ""},
        {"Set 1", "  ", false, true, "Please enter a name."},
        {"Set 1", "", true, true, ""},
        {"Set 1", "Front:Back", false, true, "A name may not contain ':', tabs or line breaks."},
        {"Set 1", "Ba\tck", false, true, "A name may not contain ':', tabs or line breaks."},
        {"Set 1", QString(256, QLatin1Char('x')), false, true, "The name is too long."},
        {"Set 1", " front ", false, true, "The name \"front\" is already used in the set \"Set 1\"."},
        {"Set 1", "WAIST", false, true, "The name \"WAIST\" is already used in the set \"Set 1\"."},
        {"Set 1", "Chart", false, false, ""},
        {"Set 2", "Front", false, true, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.message, model.validateNewName(c.set, c.name, c.allowEmpty, c.unique));
    }
    // Case and outer blanks are ignored, but the rest has to match in full.
    EXPECT_TRUE(Frames::identicalNames(" Front", "fRONT "));
    EXPECT_FALSE(Frames::identicalNames("Front", "Fronts"));
}

// Each block reads a record, changes a few fields and hands it back, so the untouched fields keep
// their present values.
TEST_F(FrameModelTest, SetFrameInfoStoresTheRecordUndoably)
{
    Frames::CenterInfo opened = boost::get<Frames::CenterInfo>(model.frameInfo("Set 1", "Front"));
    opened.characteristic = FrameCenter::Half;
    // 3 is the value of FrameCenter::Half.
    expectUndoable(model.setFrameInfo("Set 1", "Front", opened), [this]() { EXPECT_EQ(3, center->type()); });

    Frames::FrameInfo frame = boost::get<Frames::FrameInfo>(model.frameInfo("Set 1", "Front:Waist"));
    // The blanks are there to show that the name is trimmed when stored.
    frame.frameName = QStringLiteral(" Hip ");
    frame.proportion = 0.25;
    frame.onPerimeter = true;
    expectUndoable(model.setFrameInfo("Set 1", "Front:Waist", frame), [this]() {
        EXPECT_EQ(QStringLiteral("Hip"), waist->name());
        EXPECT_EQ(0.25, waist->proportion());
        EXPECT_TRUE(waist->onPerimeter());
    });

    Frames::SegmentInfo segment = boost::get<Frames::SegmentInfo>(model.frameInfo("Set 1", "Side"));
    segment.constraint = 1;
    segment.influence = 0.5;
    expectUndoable(model.setFrameInfo("Set 1", "Side", segment), [this]() {
        EXPECT_EQ(1, side->constraint());
        EXPECT_EQ(0.5, side->influence());
    });
    // Each of the three calls above runs redo, undo and redo, nine changes in all; the last six
    // entries of the record are compared.
    EXPECT_EQ(std::vector<int>(6, StateFrames),
              std::vector<int>(doc->changeRecord().end() - 6, doc->changeRecord().end()))
        << "each redo and undo tells the document";
}

// A command is made only for a record of the element's own kind that holds valid values and really
// differs from what is stored. Each row breaks one of these conditions, or names an element that
// is not there.
TEST_F(FrameModelTest, SetFrameInfoRefusesWhatItCannotStore)
{
    Frames::CenterInfo centerInfo = boost::get<Frames::CenterInfo>(model.frameInfo("Set 1", "Front"));
    Frames::FrameInfo frameInfo = boost::get<Frames::FrameInfo>(model.frameInfo("Set 1", "Front:Waist"));
    Frames::SegmentInfo segmentInfo = boost::get<Frames::SegmentInfo>(model.frameInfo("Set 1", "Side"));
    // Takes the record by value, so each row changes its own copy and the three records read above
    // stay as they were.
    auto with = [](auto info, auto change) {
        change(info);
        return Frames::ElementInfo(info);
    };
    struct Case
    {
        char const* name;
        char const* element;
        Frames::ElementInfo info;
    } const cases[] = {
        {"unchanged centre", "Front", centerInfo},
        {"unknown characteristic", "Front", with(centerInfo, [](Frames::CenterInfo& i) { i.characteristic = 4; })},
        {"record of another kind", "Side", centerInfo},
        {"unknown element", "Back", centerInfo},
        {"unchanged frame", "Front:Waist", frameInfo},
        {"proportion above 1", "Front:Waist", with(frameInfo, [](Frames::FrameInfo& i) { i.proportion = 1.5; })},
        {"name of another element", "Front:Waist", with(frameInfo, [](Frames::FrameInfo& i) { i.frameName = "side"; })},
        {"change below 1e-12", "Side", with(segmentInfo, [](Frames::SegmentInfo& i) { i.influence -= 1e-13; })},
        {"unknown constraint", "Side", with(segmentInfo, [](Frames::SegmentInfo& i) { i.constraint = 0; })},
        {"influence above 1", "Side", with(segmentInfo, [](Frames::SegmentInfo& i) { i.influence = 2.0; })},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is pushed, so the rows do not affect each other.
        EXPECT_EQ(nullptr, model.setFrameInfo("Set 1", c.element, c.info));
    }

    // A centre segment with a locked frame keeps its characteristic.
    waist->setLockCharacteristic(true);
    // Folded differs from the stored Opened and is a known value, so the frame's lock is what is
    // left to refuse it.
    centerInfo.characteristic = FrameCenter::Folded;
    EXPECT_EQ(nullptr, model.setFrameInfo("Set 1", "Front", centerInfo));
}

// The renames build on each other, since expectUndoable leaves each one applied: Front becomes
// Back, then its frame goes from Waist to Hip to Knee. The keys used further down are therefore
// the new names.
TEST_F(FrameModelTest, RenameElementRenamesUndoably)
{
    expectUndoable(model.renameElement("Set 1", "Front", "Back"), [this]() {
        EXPECT_EQ(QStringLiteral("Back"), center->name());
        EXPECT_EQ(waist.get(), set->foundElementAccordingName("Back:Waist", false)) << "frames follow their centre";
    });
    expectUndoable(model.renameElement("Set 1", "Back:Waist", "Back:Hip"),
                   [this]() { EXPECT_EQ(QStringLiteral("Hip"), waist->name()); });
    // A new name without a centre prefix is taken as the frame's own name within the same centre.
    expectUndoable(model.renameElement("Set 1", "Back:Hip", "Knee"),
                   [this]() { EXPECT_EQ(QStringLiteral("Knee"), waist->name()); });
    // A change of letter case alone is allowed: an element does not clash with itself.
    expectUndoable(model.renameElement("Set 1", "Side", "side"),
                   [this]() { EXPECT_EQ(QStringLiteral("side"), side->name()); });

    EXPECT_EQ(nullptr, model.renameElement("Set 1", "Back", "Back")) << "the same name";
    EXPECT_EQ(nullptr, model.renameElement("Set 1", "Back", "CHART")) << "a name in use";
    EXPECT_EQ(nullptr, model.renameElement("Set 1", "Back:Knee", "Other:Hip")) << "another centre";
    EXPECT_EQ(nullptr, model.renameElement("Set 1", "Nothing", "Hip"));
    // "Front" is free again by now, so the next refusal comes from this switch and not from a
    // clash.
    Frames::setCommandsRefused(true);
    EXPECT_EQ(nullptr, model.renameElement("Set 1", "Back", "Front"));
}

// An exact key wins over a tolerant one, and a tolerant key that fits two elements gives null
// instead of picking one. The last argument turns the tolerant search on.
TEST_F(FrameModelTest, KeysFindElementsExactlyBeforeTolerantly)
{
    // Differs from "Waist" only in case and a trailing blank. Inserting it directly bypasses
    // validateNewName, which would report the clash.
    boost::shared_ptr<FrameFrame> other(new FrameFrame(QStringLiteral("waist "), at(10, 5), at(10, 0)));
    center->insertFrame(other);
    EXPECT_EQ(waist.get(), set->foundElementAccordingName("Front:Waist", false));
    EXPECT_EQ(other.get(), set->foundElementAccordingName("Front:waist ", false));
    EXPECT_EQ(nullptr, set->foundElementAccordingName("Front:WAIST", true)) << "two tolerant matches";
    EXPECT_EQ(nullptr, set->foundElementAccordingName("front", false));
    EXPECT_EQ(center.get(), set->foundElementAccordingName("front", true));
    EXPECT_TRUE(doc->database()->gestFrames()->areSetPartiallyDefined());
}

// Fixes the text of the frame section line by line, since other tests compare whole dumps to see
// whether a command or its undo took effect.
TEST_F(FrameModelTest, DumpListsTheFrameSets)
{
    // Set directly on the frame so that the dump has a formula line to show.
    waist->setMeasureFormula(QStringLiteral("Chest / 2"));
    QString dump = DocumentReport::dump(*doc);
    int start = dump.indexOf(QStringLiteral("Frame sets:"));
    // Stops here when the heading is missing, because indexOf then gives -1, which is no position
    // to cut from.
    ASSERT_GE(start, 0);
    // The comparison runs to the end of the dump, so a section added after the frame sets would
    // break it too.
    EXPECT_EQ("Frame sets: 1\n"
              "  Set 1 \"Set 1\"\n"
              "    Center \"Front\" characteristic 2 (0.0000, 0.0000) (0.0000, 5.0000)\n"
              "      Frame \"Waist\" sides yes proportion -1.0000 perimeter no internal no locked no (10.0000, 5.0000) "
              "(10.0000, 0.0000)\n"
              "        measures 18.0000 20.0000 22.0000\n"
              "        levels 4.0000 5.0000 6.0000\n"
              "        measure formula \"Chest / 2\"\n"
              "    Segment \"Side\" constraint 4 influence 1.0000 (10.0000, 0.0000) (10.0000, 5.0000)\n"
              "      measures 4.0000 5.0000 6.0000\n"
              "    Link \"Link\" frames 1 \"Front:Waist\"\n"
              "    Spec \"Chest\"\n"
              "    Chart \"Chart\"\n",
              dump.mid(start).toStdString());
}

} // namespace
