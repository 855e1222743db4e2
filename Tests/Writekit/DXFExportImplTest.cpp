// The DXF-AAMA and DXF-ASTM exporters as the host drives them.
#include "ExportFixture.h"

#include <AAMAExportImpl.h>
#include <ASTMExportImpl.h>
#include <DXFExportRoads.h>
#include <Dialogs/AAMAExportOptionsWidget.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/QorApplication.h>
#include <QorCore/ReplacingFile.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// Answers the save dialogs from a queue and records what each was asked with.
class SaveDialogs
{
public:
    // The fields keep the order in which the script receives its arguments, so the brace
    // initialisation below must follow it too.
    struct Request
    {
        QString filters;
        QString caption;
        QString start;
    };

    // The script captures this, so the object must stay where it is for as long as exports run.
    // The tests therefore keep it as a local that lives across the export call.
    explicit SaveDialogs(std::deque<QString> answers) : m_answers(std::move(answers))
    {
        QorApplication::instance()->setSaveFileScript(
            [this](QString const& filters, QString const& caption, QString const& start, int*) {
                // Recorded before the queue is looked at, so a dialog beyond the prepared answers
                // is still counted and shows up in the size checks of the tests.
                requests.push_back(Request{filters, caption, start});
                // An empty queue answers with a null string, which the exporters take as a
                // cancelled dialog.
                QString answer = m_answers.empty() ? QString() : m_answers.front();
                if (!m_answers.empty())
                    m_answers.pop_front();
                return answer;
            });
    }
    // Puts back an empty script and the interactive mode. A test that switches to the command line
    // relies on this, since nothing else sets the mode back for the tests after it.
    ~SaveDialogs()
    {
        QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
        QorApplication::instance()->setInteractive(true);
    }

    std::vector<Request> requests;

private:
    std::deque<QString> m_answers;
};

// Both exporters behind the interface the host uses.
struct Dialect
{
    // Used to label failures, whereas key is the settings entry and standard is the name expected
    // inside the warning texts.
    char const* name;
    char const* key;
    char const* standard;
    // A plain function pointer to an instance of make(), so the table can stay a constant array
    // while each call hands the caller a new exporter to own.
    std::unique_ptr<Exporter<DocumentPat>> (*create)();
};

template <typename Adapter>
std::unique_ptr<Exporter<DocumentPat>> make()
{
    return std::unique_ptr<Exporter<DocumentPat>>(new Adapter);
}

// Order matters: some tests pick a row by its index, 0 for AAMA and 1 for ASTM.
Dialect const kDialects[] = {
    {"DXF-AAMA", "aama_export_options", "DXF-AAMA", &make<AAMAExportImpl>},
    {"DXF-ASTM", "astm_export_options", "DXF-ASTM", &make<ASTMExportImpl>},
};

// Call it before create(): the tests pass options to an exporter only through the settings, and
// make a new exporter after they store other flags.
void store(Dialect const& dialect, DXFOptions const& options)
{
    QSettings().setValue(QLatin1String(dialect.key), QVariant::fromValue(options));
}

// Sets just flags and folder; scale, unit and the rest keep the defaults of DXFOptions, so a test
// that needs another scale changes the returned value before storing it.
DXFOptions withFlags(int flags, QString const& folder = QString())
{
    DXFOptions options;
    options.flags = flags;
    options.folder = folder;
    return options;
}

// Copies the messages of one kind in the order they were shown. The application keeps collecting
// them, so a test that counts must call clearMessages() before the step it checks.
std::vector<QorApplication::Message> messages(QorApplication::Message::Kind kind)
{
    std::vector<QorApplication::Message> found;
    for (QorApplication::Message const& m : QorApplication::instance()->messages())
        if (m.kind == kind)
            found.push_back(m);
    return found;
}

std::vector<QorApplication::Message> errors()
{
    return messages(QorApplication::Message::Error);
}

std::vector<QorApplication::Message> warnings()
{
    return messages(QorApplication::Message::Warning);
}

// Grading is on as well, so a piece file holds the piece in its sizes. AutoSave is left out and is
// added by the one test that needs it.
int const kOnePerFile = DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::OnePiecePerFile |
                        DXFOptions::NameByPieceName;

// Exports as the host does, to a buffer standing for the host's file.
QByteArray exportTo(Exporter<DocumentPat>& exporter, DocumentPat const& document, QString const& fileName)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    exporter.exportDocument(document, &device, fileName);
    device.close();
    return device.data();
}

} // namespace

TEST(DXFExportImpl, PrepareRefusesABadScaleAndMissingOrRepeatedSpecialNames)
{
    // The two special names differ only by spaces and a comma and are expected to count as the
    // same name. The valid case uses this document too, which shows that the clash matters only
    // when sizes are named by their specials.
    DocumentPatPtr graded = document({{36, QStringLiteral("M")}, {38, QStringLiteral(" M, ")}}, 38);
    addRectangle(*graded, QStringLiteral("Back"), 0.0, 10.0);
    DocumentPatPtr empty = threeSizes();

    struct Case
    {
        char const* what;
        DocumentPatPtr document;
        int flags;
        double scale;
        bool prepared;
        // A null pointer means that no error may be shown. The case without pieces is refused in
        // silence, so prepared is false there although error is null.
        char const* error;
    } const cases[] = {
        {"valid", graded, DXFOptions::Grading | DXFOptions::SizeNumbers, 1.0, true, nullptr},
        {"scale 0", graded, DXFOptions::Grading | DXFOptions::SizeNumbers, 0.0, false, "greater than 0"},
        {"negative scale", graded, DXFOptions::Grading | DXFOptions::SizeNumbers, -2.0, false, "greater than 0"},
        {"specials repeated", graded, DXFOptions::Grading | DXFOptions::Specials, 1.0, false,
         "Cannot export because some special names are missing or repeated in the grading nest."},
        {"no pieces", empty, DXFOptions::Grading | DXFOptions::SizeNumbers, 1.0, false, nullptr},
    };
    for (Dialect const& dialect : kDialects) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << dialect.name << ": " << c.what);
            // Messages pile up over cases and dialects, and the count of errors below is exact.
            QorApplication::instance()->clearMessages();
            DXFOptions options = withFlags(c.flags);
            options.scale = c.scale;
            store(dialect, options);
            std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
            // canExport() depends here on the document alone: it is true for the document with a
            // piece even at scale 0, and false for the one without pieces. The options are judged
            // by prepare().
            EXPECT_EQ(c.document == graded, exporter->canExport(*c.document));
            EXPECT_EQ(c.prepared, exporter->prepare(*c.document));
            // None of these cases has one piece per file with auto-save, the combination for which
            // another test expects prompt() to be true.
            EXPECT_FALSE(exporter->prompt());
            ASSERT_EQ(c.error ? 1u : 0u, errors().size());
            if (c.error) {
                EXPECT_TRUE(errors()[0].text.contains(QLatin1String(c.error))) << errors()[0].text.toStdString();
                EXPECT_TRUE(errors()[0].detail.isEmpty());
            }
        }
    }
}

// A rule table takes both Grading and GradeRuleTable to be asked for. The flag sets here have one
// of them or neither, so the drawing goes to the host's device without a dialog.
TEST(DXFExportImpl, OneFileWithoutARuleTableAsksForNothing)
{
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    for (Dialect const& dialect : kDialects) {
        for (int flags : {int(DXFOptions::Grading | DXFOptions::SizeNumbers), int(DXFOptions::GradeRuleTable), 0}) {
            SCOPED_TRACE(testing::Message() << dialect.name << " flags " << flags);
            store(dialect, withFlags(flags));
            // The answer is there so that an unwanted dialog would go through and be seen in
            // requests, rather than look like a cancel.
            SaveDialogs dialogs({QStringLiteral("/tmp/never.rul")});
            std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
            Drawing const drawing = Drawing::parse(QString::fromLatin1(exportTo(*exporter, *document, "/tmp/coat.dxf")));
            EXPECT_TRUE(dialogs.requests.empty());
            EXPECT_TRUE(drawing.complete);
            // One piece drawn in three sizes gives 3 blocks when Grading is set. With
            // GradeRuleTable alone or no flag, the piece is drawn once.
            EXPECT_EQ(flags & DXFOptions::Grading ? 3u : 1u, drawing.blocks.size());
        }
    }
}

TEST(DXFExportImpl, RuleTableIsAskedForBesideTheDrawingAndCancelWritesNothing)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    // The name has two dots on purpose: only the last suffix may be exchanged, so coat.spring.dxf
    // must propose coat.spring.rul and not coat.rul.
    QString const drawingPath = folder.filePath(QStringLiteral("coat.spring.dxf"));
    QString const chosen = folder.filePath(QStringLiteral("chosen.rul"));
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        store(dialect, withFlags(DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers));
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        {
            SaveDialogs dialogs({chosen});
            QString const text = QString::fromLatin1(exportTo(*exporter, *document, drawingPath));
            ASSERT_EQ(1u, dialogs.requests.size());
            EXPECT_EQ(QStringLiteral("Grade Rule Table File (*.rul);;All Files (*.*)"), dialogs.requests[0].filters);
            EXPECT_EQ(QStringLiteral("Save Grade Rule Table"), dialogs.requests[0].caption);
            EXPECT_EQ(folder.filePath(QStringLiteral("coat.spring.rul")), dialogs.requests[0].start);
            // The drawing must refer to the file the user picked, not to the proposed name, or a
            // reader would look for coat.spring.rul.
            EXPECT_TRUE(text.contains(QStringLiteral("rule table: chosen\n"), Qt::CaseInsensitive))
                << "the drawing names the chosen table";
            // Removing the table proves that it was written, and it leaves the folder empty for
            // the cancel cases, which expect no file at all.
            EXPECT_TRUE(QFile::remove(chosen));
        }
        // A name that is nothing but the suffix has no base name and is handled like an empty
        // answer: no drawing, no table and no message.
        for (QString const& cancel : {QString(), folder.filePath(QStringLiteral(".rul"))}) {
            SaveDialogs dialogs({cancel});
            EXPECT_TRUE(exportTo(*exporter, *document, drawingPath).isEmpty());
            EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
            EXPECT_TRUE(QorApplication::instance()->messages().empty());
        }
        {
            // On the command line the answer names the folder; the table keeps the proposed name.
            SaveDialogs dialogs({folder.filePath(QStringLiteral("sub/answer.dxf"))});
            // The folder has to exist before the export writes into it. For the second dialect it
            // is already there and the call has no effect.
            QDir(folder.path()).mkdir(QStringLiteral("sub"));
            // Off until the end of this block, where the destructor of dialogs turns it on again
            // for the next dialect.
            QorApplication::instance()->setInteractive(false);
            exportTo(*exporter, *document, drawingPath);
            EXPECT_TRUE(QFile::remove(folder.filePath(QStringLiteral("sub/coat.spring.rul"))));
        }
    }
}

// Parts are joined by spaces in the fixed order pattern number, sequence, piece name. An unused
// sequence between the two others still leaves its separators, hence the two spaces in "P12
// Front". Characters such as / and : are dropped, and outer spaces are trimmed.
TEST(DXFExportImpl, PieceFileNames)
{
    struct Case
    {
        char const* patternNumber;
        char const* name;
        // Counted from 1. It also stands in for a name that would be empty: piece 4 without a
        // pattern number becomes "4".
        int position;
        int pieces;
        int flags;
        char const* expected;
    } const cases[] = {
        {"P1", "Back", 1, 3, DXFOptions::NameByPatternNumber | DXFOptions::NameBySequence | DXFOptions::NameByPieceName,
         "P1 1 Back"},
        {"P2", "Front", 2, 3, DXFOptions::NameByPatternNumber | DXFOptions::NameBySequence | DXFOptions::NameByPieceName,
         "P2 2 Front"},
        {"P2", "Front", 2, 12,
         DXFOptions::NameByPatternNumber | DXFOptions::NameBySequence | DXFOptions::NameByPieceName, "P2 02 Front"},
        {"P12", "Front", 2, 3, DXFOptions::NameByPatternNumber | DXFOptions::NameByPieceName, "P12  Front"},
        {"", "Back", 4, 9, DXFOptions::NameByPatternNumber, "4"},
        {"P7", "A/B:C", 1, 1, DXFOptions::NameByPieceName, "ABC"},
        {" %2 ", "x", 3, 10, DXFOptions::NameByPatternNumber | DXFOptions::NameBySequence, "%2 3"},
        {"", "", 7, 10, DXFOptions::NameBySequence, "7"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expected);
        CDbPieceInfo info;
        info.patternNumber = QString::fromLatin1(c.patternNumber);
        info.name = QString::fromLatin1(c.name);
        EXPECT_EQ(QString::fromLatin1(c.expected).toStdString(),
                  DXFExportRoads::pieceFileName(withFlags(c.flags), info, c.position,
                                                DXFExportRoads::sequenceWidth(c.pieces))
                      .toStdString());
    }
    // The width is the number of digits of pieces - 1, with 0 for a single piece: 10 pieces give 9
    // and so one digit, 11 give 10 and so two. With 12 pieces, position 2 is therefore written as
    // 02.
    int const widths[][2] = {{1, 0}, {2, 1}, {10, 1}, {11, 2}, {100, 2}, {101, 3}, {1000, 3}};
    for (auto const& width : widths)
        EXPECT_EQ(width[1], DXFExportRoads::sequenceWidth(width[0])) << width[0];
}

TEST(DXFExportImpl, AutoSaveInTheFolderAndTheDialogForTheRest)
{
    struct Case
    {
        // Index into kDialects. The two exporters differ on purpose here: AAMA asks before it
        // touches an existing file and opens dialogs in the folder, while ASTM overwrites and
        // starts from the bare piece name.
        int dialect;
        bool existingAsked;       // the piece whose file exists gets the dialog
        bool dialogStartsInFolder; // when the dialog opens without auto-save
    } const cases[] = {{0, true, true}, {1, false, false}};
    for (Case const& c : cases) {
        Dialect const& dialect = kDialects[c.dialect];
        SCOPED_TRACE(dialect.name);
        QTemporaryDir folder;
        DocumentPatPtr document = threeSizes();
        addPiece(*document, QStringLiteral("Front"), 0.0);
        addPiece(*document, QStringLiteral("Back"), 20.0);
        QString const existing = folder.filePath(QStringLiteral("Back.dxf"));
        {
            // The inner scope closes the file, so its content is on disk before the export looks
            // at it.
            QFile older(existing);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        QString const elsewhere = folder.filePath(QStringLiteral("elsewhere.dxf"));

        // The folder is stored with native separators, so the exporter has to turn it back into a
        // Qt path before it can compare or join it.
        store(dialect, withFlags(kOnePerFile | DXFOptions::AutoSave, QDir::toNativeSeparators(folder.path())));
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        // With a file per piece and auto-save the exporter finds its own target names, and this is
        // the case in which prompt() reports true.
        EXPECT_TRUE(exporter->prompt());
        {
            // One answer is enough: Front.dxf does not exist and is saved without asking, so a
            // dialog can come only for Back.
            SaveDialogs dialogs({elsewhere});
            QBuffer host;
            host.open(QIODevice::WriteOnly);
            exporter->exportDocument(*document, &host, QStringLiteral("ignored.dxf"));
            EXPECT_TRUE(host.data().isEmpty()) << "the host's device is left alone";
            EXPECT_TRUE(readFile(folder.filePath(QStringLiteral("Front.dxf"))).endsWith(QStringLiteral("EOF\n")));
            ASSERT_EQ(c.existingAsked ? 1u : 0u, dialogs.requests.size());
            if (c.existingAsked) {
                EXPECT_EQ(QStringLiteral("Export 'Back' as"), dialogs.requests[0].caption);
                EXPECT_EQ(QStringLiteral("DXF File (*.dxf);;All Files (*.*)"), dialogs.requests[0].filters);
                EXPECT_EQ(QDir(folder.path()).absolutePath(), dialogs.requests[0].start);
                // The old file stays as it was, because the answer sent the piece to another name.
                EXPECT_EQ(QStringLiteral("older"), readFile(existing));
                EXPECT_TRUE(readFile(elsewhere).contains(QStringLiteral("PIECE NAME: Back")));
            } else {
                EXPECT_TRUE(readFile(existing).contains(QStringLiteral("PIECE NAME: Back")));
            }
        }
        // Same folder but no auto-save: now both pieces get a dialog, even though the folder is
        // set.
        store(dialect, withFlags(kOnePerFile, QDir::toNativeSeparators(folder.path())));
        exporter = dialect.create();
        SaveDialogs dialogs({elsewhere, elsewhere});
        // In this mode the host's device is not used, so a null device and an empty file name must
        // be accepted.
        exporter->exportDocument(*document, nullptr, QString());
        ASSERT_EQ(2u, dialogs.requests.size());
        EXPECT_EQ(c.dialogStartsInFolder ? QDir(folder.path()).absolutePath() : QStringLiteral("Front"),
                  dialogs.requests[0].start);
        EXPECT_TRUE(errors().empty());
    }
}

TEST(DXFExportImpl, CancelOfAPieceFileEndsTheExportWithoutWarnings)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    // Five unnamed pieces would normally cause the warning about created names, so the empty
    // message list below shows that a cancel suppresses it.
    for (int i = 0; i < 5; ++i)
        addRectangle(*document, QString(), 20.0 * i, 10.0);
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        QorApplication::instance()->clearMessages();
        store(dialect, withFlags(kOnePerFile | DXFOptions::NameBySequence));
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        QString const first = folder.filePath(QStringLiteral("first.dxf"));
        // The second answer is a cancel. The third must stay unused, which is why exactly 2
        // requests are expected for 5 pieces.
        SaveDialogs dialogs({first, QString(), folder.filePath(QStringLiteral("third.dxf"))});
        exporter->exportDocument(*document, nullptr, QString());
        EXPECT_EQ(2u, dialogs.requests.size());
        // A cancel stops what is still to come but does not take back the piece file already
        // written.
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_EQ(1, QDir(folder.path()).entryList(QDir::Files).size());
        EXPECT_TRUE(QorApplication::instance()->messages().empty());
        // Without this the next dialect would find the file of the previous one, and the check
        // that it exists would prove nothing.
        QFile::remove(first);
    }
}

TEST(DXFExportImpl, APieceFileThatCannotBeOpenedIsReportedAndTheOthersWritten)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Front"), 0.0, 10.0);
    addRectangle(*document, QStringLiteral("Back"), 20.0, 10.0);
    // The folder named missing is never created, so opening the file fails. A failed open is not a
    // cancel: the export reports it once and goes on to the next piece.
    QString const unwritable = folder.filePath(QStringLiteral("missing/Front.dxf"));
    QString const back = folder.filePath(QStringLiteral("Back.dxf"));
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        QorApplication::instance()->clearMessages();
        store(dialect, withFlags(kOnePerFile));
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        SaveDialogs dialogs({unwritable, back});
        exporter->exportDocument(*document, nullptr, QString());
        ASSERT_EQ(1u, errors().size());
        // The path in the message uses native separators, as the user would see it on the
        // platform.
        EXPECT_TRUE(errors()[0].text.contains(QDir::toNativeSeparators(unwritable))) << errors()[0].text.toStdString();
        EXPECT_TRUE(readFile(back).contains(QStringLiteral("PIECE NAME: Back")));
        QFile::remove(back);
    }
}

TEST(DXFExportImpl, NameWarningsOncePerExportTheNumberingOneFirst)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Front"), 0.0, 10.0);
    // Differs from the first name only in case, yet has to be numbered: names are compared without
    // regard to case.
    addRectangle(*document, QStringLiteral("front"), 20.0, 10.0);
    addRectangle(*document, QString(), 40.0, 10.0);
    addRectangle(*document, QString(), 60.0, 10.0);
    for (Dialect const& dialect : kDialects) {
        for (bool onePerFile : {false, true}) {
            SCOPED_TRACE(testing::Message() << dialect.name << (onePerFile ? " one piece per file" : " one file"));
            QorApplication::instance()->clearMessages();
            store(dialect, withFlags(onePerFile ? kOnePerFile | DXFOptions::NameBySequence : 0));
            std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
            // Four answers for four pieces. They stay unused when everything goes into one file.
            SaveDialogs dialogs({folder.filePath("1.dxf"), folder.filePath("2.dxf"), folder.filePath("3.dxf"),
                                 folder.filePath("4.dxf")});
            exportTo(*exporter, *document, folder.filePath(QStringLiteral("all.dxf")));
            std::vector<QorApplication::Message> const shown = warnings();
            // Each file holds one piece: no name is repeated there, but unnamed ones are named.
            ASSERT_EQ(onePerFile ? 1u : 2u, shown.size());
            if (!onePerFile) {
                EXPECT_EQ(QStringLiteral("Some piece names have had numbers appended because the %1 standard does "
                                         "not permit pieces with identical names.")
                              .arg(QLatin1String(dialect.standard))
                              .toStdString(),
                          shown[0].text.toStdString());
            }
            // back() suits both modes: it is the only warning with one piece per file, and the
            // second one, after the numbering warning, with a single file.
            EXPECT_EQ(QStringLiteral("Some piece names have been created because the %1 standard does not permit "
                                     "unnamed pieces.")
                          .arg(QLatin1String(dialect.standard))
                          .toStdString(),
                      shown.back().text.toStdString());
        }
    }
}

TEST(DXFExportImpl, EachPanelKeepsItsOwnSettings)
{
    store(kDialects[0], withFlags(DXFOptions::SewingLines));
    {
        // The scope ends the life of the exporter and its panel before the settings are read, so
        // whatever they save on the way out is covered by the checks as well.
        std::unique_ptr<Exporter<DocumentPat>> astm = kDialects[1].create();
        // The cast holds because row 1 of kDialects creates an ASTMExportImpl.
        EXPECT_FALSE(static_cast<ASTMExportImpl&>(*astm).panel()->options().has(DXFOptions::SewingLines));
    }
    EXPECT_TRUE(QSettings().value(QStringLiteral("aama_export_options")).value<DXFOptions>().has(DXFOptions::SewingLines));
    EXPECT_TRUE(QSettings().contains(QStringLiteral("astm_export_options")));
}

TEST(DXFExportImpl, OnTheCommandLinePieceFilesTakeTheirNamesInTheFolderOfTheAnswer)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Front"), 0.0, 10.0);
    addRectangle(*document, QStringLiteral("Back"), 20.0, 10.0);
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        store(dialect, withFlags(kOnePerFile));
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        QString const answer = folder.filePath(QStringLiteral("out.dxf"));
        // Both dialogs get the same answer. Taken literally, the second piece would overwrite the
        // first in out.dxf; only the folder of the answer is used, and the names come from the
        // pieces.
        SaveDialogs dialogs({answer, answer});
        QorApplication::instance()->setInteractive(false);
        exporter->exportDocument(*document, nullptr, answer);
        // entryList() sorts by name by default, so Back comes before Front although Front is
        // exported first. The exact list also shows that no out.dxf was made.
        EXPECT_EQ(QStringList({"Back.dxf", "Front.dxf"}), QDir(folder.path()).entryList(QDir::Files));
        for (QString const& file : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(file));
    }
}

// A link standing at the rule file's name is replaced by the table, and what it pointed to is
// left as it was; the document's nest is not cut to a short on the way.
TEST(DXFExportImpl, RuleTableReplacesALinkAtItsNameAndOversizedNestsAreRefused)
{
    QTemporaryDir folder;
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    QString const drawingPath = folder.filePath(QStringLiteral("coat.dxf"));
    QString const rulePath = folder.filePath(QStringLiteral("coat.rul"));
    QString const victim = folder.filePath(QStringLiteral("victim.txt"));
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        {
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("keep me");
        }
        // Takes away the table left by the previous dialect, since QFile::link fails when the name
        // is taken.
        QFile::remove(rulePath);
        // The link stands at the rule file's name and points to the victim. Writing through it
        // would overwrite the victim's text, so the table has to be put in place by replacing the
        // name.
        ASSERT_TRUE(QFile::link(victim, rulePath));
        store(dialect, withFlags(DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers));
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        SaveDialogs dialogs({rulePath});
        exportTo(*exporter, *document, drawingPath);
        QFileInfo const written(rulePath);
        EXPECT_FALSE(written.isSymLink());
        QFile table(rulePath);
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        EXPECT_TRUE(table.readAll().contains("NUMBER OF SIZES: 3"));
        QFile kept(victim);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("keep me"), kept.readAll());
    }

    GradingNest wide;
    wide.insertSize(GradingSize(38, SizeBreak::medium, QString()), false);
    // 40000 does not fit a signed 16-bit number, whose largest value is 32767. Cut down it would
    // become -25536, so prepare() must refuse the nest rather than export a wrong size.
    wide.insertSize(GradingSize(40000, SizeBreak::large, QString()), false);
    document->setGradingNest(wide);
    for (Dialect const& dialect : kDialects) {
        SCOPED_TRACE(dialect.name);
        // The options are still those stored by the loop above, with grading and size numbers on.
        std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
        QorApplication::instance()->clearMessages();
        EXPECT_FALSE(exporter->prepare(*document));
        ASSERT_EQ(1u, QorApplication::instance()->messages().size());
        EXPECT_TRUE(QorApplication::instance()->messages().front().text.contains(QStringLiteral("at most 32767")));
    }
}

TEST(DXFExportImpl, AFailedDrawingOrRuleTableLeavesBothOldFiles)
{
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    // Where a directory stands at a name, putting the file in place fails after both are written.
    enum Blocked { DrawingBlocked, RuleTableBlocked, NothingBlocked };
    for (Dialect const& dialect : kDialects) {
        for (Blocked blocked : {DrawingBlocked, RuleTableBlocked, NothingBlocked}) {
            SCOPED_TRACE(testing::Message() << dialect.name << " case " << blocked);
            QTemporaryDir folder;
            QString const drawingPath = folder.filePath(QStringLiteral("coat.dxf"));
            QString const rulePath = folder.filePath(QStringLiteral("coat.rul"));
            for (QString const& path : {drawingPath, rulePath}) {
                // The first comparison pairs the drawing with DrawingBlocked and the rule file
                // with the other values. For RuleTableBlocked the drawing gives true == false, so
                // it is free, and the rule file gives false == false, so it is blocked. The last
                // term keeps NothingBlocked from blocking the rule file.
                bool const isBlocked = (path == drawingPath) == (blocked == DrawingBlocked) && blocked != NothingBlocked;
                if (isBlocked) {
                    // The inner folder keeps the directory from being empty, so it cannot be
                    // removed or replaced by the file.
                    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
                } else {
                    QFile old(path);
                    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                    old.write("old");
                }
            }
            store(dialect, withFlags(DXFOptions::Grading | DXFOptions::GradeRuleTable | DXFOptions::SizeNumbers));
            std::unique_ptr<Exporter<DocumentPat>> exporter = dialect.create();
            SaveDialogs dialogs({rulePath});
            // Plays the host's part: the exporter writes into this device, and the drawing takes
            // its final name only on commit().
            ReplacingFile drawing(drawingPath);
            ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
            exporter->exportDocument(*document, &drawing, drawingPath);
            // A rule table that cannot be put in place must make the commit of the drawing fail as
            // well, or a new drawing would stand beside an old table.
            EXPECT_EQ(blocked == NothingBlocked, drawing.commit());
            // Hidden files are listed too, so that temporary files left behind by a failed export
            // are counted.
            QStringList const left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
            for (QString const& path : {drawingPath, rulePath}) {
                QFile file(path);
                // Skips the name at which the directory stands; there is no content to compare.
                if (!QFileInfo(path).isFile())
                    continue;
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                QByteArray const content = file.readAll();
                EXPECT_EQ(blocked != NothingBlocked, content == "old") << path.toStdString();
            }
            // A blocked case leaves one file, the old one beside the directory. Success leaves the
            // two new files and nothing else.
            EXPECT_EQ(blocked == NothingBlocked ? 2 : 1, left.size()) << left.join(QLatin1Char(' ')).toStdString();
        }
    }
}
