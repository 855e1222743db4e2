/*
 * Tests the choice of a processor from a file name and the guard around a conversion, which must
 * leave the application and, on failure, the document as they were. The fixture takes a snapshot
 * of a prepared document, then runs convertDocument with a maker that returns a TestProcessor
 * acting out one outcome. What the processor sees goes into the global g_record, since it is
 * deleted before the call returns. The checks then compare the document with the snapshot and look
 * at the cursor, the info box, the messages and the session count, which belong to the application
 * and outlive a single test.
 */
#include "FileConverter.h"
#include "Processor.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/DocumentReport.h>
#include <TestSupport/DocumentBuilders.h>
#include <TestSupport/PluginLoader.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QorSystem;
using Converter::ProcessorKind;

namespace {

struct EndingCase
{
    char const* path;
    ProcessorKind kind;
};

// The last ending decides, without regard to case: "piece.iba.zip" goes to Gerber and
// "archive.zip.vet" to Lectra. A name that is nothing but the ending counts, while "zip" without
// its dot and the longer "piece.vets" don't.
TEST(FileConverter, ChoosesTheProcessorByTheEndingAlone)
{
    EndingCase const cases[] = {
        {"a/b/PATTERN.ZIP", ProcessorKind::Gerber},  {"piece.Vet", ProcessorKind::Lectra},
        {"piece.iBA", ProcessorKind::Lectra},        {"piece.iba.zip", ProcessorKind::Gerber},
        {"archive.zip.vet", ProcessorKind::Lectra},  {".zip", ProcessorKind::Gerber},
        {".iba", ProcessorKind::Lectra},             {"piece.vets", ProcessorKind::None},
        {"piece", ProcessorKind::None},              {"", ProcessorKind::None},
        {"zip", ProcessorKind::None},                {".vet", ProcessorKind::Lectra},
        {"a.ZiP", ProcessorKind::Gerber},            {"piece.ib", ProcessorKind::None},
    };
    for (EndingCase const& c : cases)
        EXPECT_EQ(c.kind, Converter::processorKind(QString::fromLatin1(c.path))) << c.path;
}

// What the test processors did, across their lives.
struct Record
{
    int built = 0;
    int deleted = 0;
    bool cursorDuringBuild = false;
    // It stays at -1 until a build reports, which among the outcomes only SetSizesAndFail does.
    int updatesAtEnd = -1; // the document's update calls when the last build ended
    bool cursorAtDeletion = false;
};

// The tests can't ask a processor anything after the conversion, as it is gone by then. SetUp
// resets this record, so counts run over all conversions of one test.
Record g_record;

// The ways a build can end: a plain answer, a thrown exception of three kinds, or a change to the
// document followed by a throw or by a false answer.
enum class Outcome { True, False, StdException, Assertion, Int, AddPieceAndThrow, SetSizesAndFail };

class TestProcessor : public Processor
{
public:
    TestProcessor(QString const& path, Outcome outcome) : Processor(path), m_outcome(outcome) {}
    // Runs while convertDocument is still at work, so it can tell whether the wait cursor was
    // still up at that moment.
    ~TestProcessor() override
    {
        ++g_record.deleted;
        g_record.cursorAtDeletion = QApplication::overrideCursor() != nullptr;
    }

    bool buildDocument(DocumentPat& doc) override
    {
        ++g_record.built;
        g_record.cursorDuringBuild = QApplication::overrideCursor() != nullptr
                                  && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // Leaves progress standing in field 0x80000, the field that convert() later expects to be
        // hidden.
        GetInfoBox()->setIntValue(0x80000, 50);
        switch (m_outcome) {
        case Outcome::True:
            Testing::addSquare(doc, 0, 0, 2);
            return true;
        case Outcome::False:
            return false;
        case Outcome::StdException:
            throw std::runtime_error("the file ends early");
        case Outcome::Assertion:
            // The macro has to throw, since there is no break to keep control from running on into
            // the next case.
            QOR_THROW_ASSERTION(QString::fromUtf8("Ung\xC3\xBCltige Operation"));
        case Outcome::Int:
            throw 7;
        case Outcome::AddPieceAndThrow:
            Testing::addSquare(doc, 0, 0, 2);
            throw std::runtime_error("broken piece");
        // Changes sizes, summary and pieces before it answers false, so a guard that puts back
        // just some of them is caught. The update calls are counted last, after all these changes.
        case Outcome::SetSizesAndFail: {
            GradingNest nest;
            nest.insertSize(GradingSize(1, SizeBreak::medium, QStringLiteral("A")), false);
            doc.setGradingNest(nest);
            SummaryInfo summary;
            summary.comments = QStringLiteral("from the file");
            doc.setSummaryInfo(summary);
            Testing::addSquare(doc, 5, 5, 1);
            g_record.updatesAtEnd = doc.updateCalls().size();
            return false;
        }
        }
        return false;
    }

private:
    Outcome m_outcome;
};

// The outcome is captured by value, so the maker stays valid after this function returns. The
// caller of the maker owns the raw pointer and has to delete it, which the deletion counts check.
Converter::ProcessorMaker makerOf(Outcome outcome)
{
    return [outcome](QString const& path) -> Processor* { return new TestProcessor(path, outcome); };
}

// Holds the prepared document and the values to compare with after a conversion. A test that
// changes the document itself must renew the matching snapshot first.
class ConvertGuard : public testing::Test
{
protected:
    void SetUp() override
    {
        g_record = Record();
        doc = Testing::gradedDocument();
        SummaryInfo summary;
        summary.comments = QStringLiteral("mine");
        doc->setSummaryInfo(summary);
        piecesBefore = doc->pieces();
        nestBefore = doc->gradingNest();
        // The session count belongs to the application and carries over from earlier tests, so
        // tests compare it with this starting value and not with a fixed number.
        sessionsBefore = QorApplication::instance()->compatSessions();
    }

    // Runs one conversion and checks what must hold after each, whatever the outcome: no wait
    // cursor is left, and the last call to the info box hides the progress field.
    bool convert(Converter::ProcessorMaker const& make)
    {
        bool answer = Converter::convertDocument(QStringLiteral("p.vet"), *doc, make);
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
        EXPECT_FALSE(GetInfoBox()->calls().empty());
        InfoBox::Call const& last = GetInfoBox()->calls().back();
        EXPECT_EQ(InfoBox::Call::Hide, last.kind);
        EXPECT_EQ(0x80000u, last.field);
        return answer;
    }

    void expectDocumentAsBefore()
    {
        EXPECT_EQ(piecesBefore, doc->pieces());
        EXPECT_TRUE(nestBefore == doc->gradingNest());
        EXPECT_EQ(QStringLiteral("mine"), doc->summaryInfo().comments);
    }

    // Picks the texts of the error messages in the order they were shown and leaves out messages
    // of other kinds.
    std::vector<QString> errorTexts() const
    {
        std::vector<QString> texts;
        for (QorApplication::Message const& message : QorApplication::instance()->messages())
            if (message.kind == QorApplication::Message::Error)
                texts.push_back(message.text);
        return texts;
    }

    DocumentPatPtr doc;
    QListEx<PiecePatPtr> piecesBefore;
    GradingNest nestBefore;
    int sessionsBefore = 0;
};

TEST_F(ConvertGuard, PassesTheProcessorsAnswerThrough)
{
    EXPECT_TRUE(convert(makerOf(Outcome::True)));
    EXPECT_EQ(piecesBefore.size() + 1, doc->pieces().size());
    EXPECT_EQ(1, g_record.built);
    EXPECT_EQ(1, g_record.deleted);
    EXPECT_TRUE(g_record.cursorDuringBuild);
    EXPECT_TRUE(g_record.cursorAtDeletion) << "deleted before the wait cursor goes";
    // One conversion opens exactly one session.
    EXPECT_EQ(sessionsBefore + 1, QorApplication::instance()->compatSessions());
    EXPECT_TRUE(errorTexts().empty());

    // The second run shares the record with the first, so the deletions add up to 2. A plain false
    // is an answer and no error, and shows no box.
    EXPECT_FALSE(convert(makerOf(Outcome::False)));
    EXPECT_EQ(2, g_record.deleted);
    EXPECT_TRUE(errorTexts().empty());
}

TEST_F(ConvertGuard, ShowsEachExceptionInOneErrorBoxAndAnswersFalse)
{
    // An exception with a text shows that text, one without, such as a thrown int, the general
    // one. The last case has already added a piece, which must be gone again.
    struct Case
    {
        Outcome outcome;
        QString text;
    } const cases[] = {
        {Outcome::StdException, QStringLiteral("the file ends early")},
        {Outcome::Assertion, QString::fromUtf8("Ung\xC3\xBCltige Operation")},
        {Outcome::Int, QStringLiteral("Unexpected Error")},
        {Outcome::AddPieceAndThrow, QStringLiteral("broken piece")},
    };
    int deleted = 0;
    for (Case const& c : cases) {
        // The application keeps its messages between conversions, so they are cleared for each
        // case to show its own alone.
        QorApplication::instance()->clearMessages();
        EXPECT_FALSE(convert(makerOf(c.outcome)));
        EXPECT_EQ(std::vector<QString>(1, c.text), errorTexts());
        EXPECT_EQ(++deleted, g_record.deleted) << "deleted once";
        expectDocumentAsBefore();
    }
}

TEST_F(ConvertGuard, LeavesTheDocumentAsItWasWhenTheProcessorFails)
{
    EXPECT_FALSE(convert(makerOf(Outcome::SetSizesAndFail)));
    expectDocumentAsBefore();
    // With a piece of its own, which is put back but not updated.
    Testing::addSquare(*doc, 20, 20, 3);
    // The added square belongs to the document now, so the snapshot is renewed to include it.
    piecesBefore = doc->pieces();
    EXPECT_FALSE(convert(makerOf(Outcome::SetSizesAndFail)));
    expectDocumentAsBefore();
    // Equal counts mean that putting the document back made no update call after the build had
    // ended.
    EXPECT_EQ(g_record.updatesAtEnd, doc->updateCalls().size());
}

TEST_F(ConvertGuard, TheBaseProcessorTouchesNothingAndAnswersFalse)
{
    QString const before = DocumentReport::dump(*doc);
    Processor base(QStringLiteral("p.vet"));
    EXPECT_FALSE(base.buildDocument(*doc));
    // The same processor run through the guard must give the same silent false as the direct call
    // above.
    EXPECT_FALSE(convert([](QString const& path) { return new Processor(path); }));
    EXPECT_EQ(before, DocumentReport::dump(*doc));
    EXPECT_TRUE(errorTexts().empty());
}

// The maker itself throws here, before there is a processor. The text is still shown, but no
// session has been opened by then.
TEST_F(ConvertGuard, AProcessorThatCannotBeMadeIsReportedWithoutCursorOrSession)
{
    EXPECT_FALSE(convert([](QString const&) -> Processor* { throw std::runtime_error("no memory"); }));
    EXPECT_EQ(std::vector<QString>(1, QStringLiteral("no memory")), errorTexts());
    EXPECT_EQ(sessionsBefore, QorApplication::instance()->compatSessions());
    expectDocumentAsBefore();
}

TEST_F(ConvertGuard, TheLibraryAnswersFalseSilentlyForEveryEndingWithoutProcessor)
{
    typedef bool (*Entry)(QString const&, DocumentPat&);
    // The exported function is looked up by name in the library, and the cast checks nothing, so
    // Entry must match its real signature.
    Entry entry = reinterpret_cast<Entry>(Testing::pluginSymbol(QStringLiteral("Morphkit"), "G_ConvertDoc"));
    ASSERT_TRUE(entry);
    for (char const* path : {"a.txt", ""}) {
        // Clears earlier calls, so the Hide found below belongs to this path.
        GetInfoBox()->clear();
        EXPECT_FALSE(entry(QString::fromLatin1(path), *doc)) << path;
        ASSERT_FALSE(GetInfoBox()->calls().empty());
        EXPECT_EQ(InfoBox::Call::Hide, GetInfoBox()->calls().back().kind);
        EXPECT_EQ(0x80000u, GetInfoBox()->calls().back().field);
    }
    EXPECT_TRUE(errorTexts().empty());
    EXPECT_EQ(sessionsBefore, QorApplication::instance()->compatSessions());
    expectDocumentAsBefore();
}

} // namespace
