// The "Frame", "Specs" and "Measurement Charts" exporters as the host drives them.
#include "ExportFixture.h"
#include "FrameTextTesting.h"

#include <Exporter/Frame/FrameExportImpl.h>
#include <Exporter/Specs/MeasurementChartsExportImpl.h>
#include <Exporter/Specs/SpecsExportImpl.h>
#include <PatternExporterFactory.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorDialog.h>
#include <QorImpExp/ExporterBridge.h>
#include <TestSupport/DocumentBuilders.h>

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace QorSystem;

namespace {

// The adapters behind the interface the host uses, with the writer each one calls.
struct Format
{
    // Serves as the key for the factory, as the name of the test instance and as the switch for
    // the one expectation that differs between formats.
    char const* name;
    // Makes a new adapter on each call, so no test sees the sets another one chose.
    std::unique_ptr<FrameSetExportImpl> (*create)();
    // Runs the writer directly, without the adapter. Tests compare the adapter's file with these
    // bytes, so they check which set goes where and leave the text itself to the writers' own
    // tests.
    QByteArray (*write)(DocumentPat const&, QString const&);
};

// googletest finds this overload through the argument's type and prints the name in failure
// messages; without it the struct would appear as raw bytes.
void PrintTo(Format const& format, std::ostream* out)
{
    *out << format.name;
}

// Gives each adapter type a plain function with the same signature, which is what the create
// pointer in Format needs.
template <typename Adapter>
std::unique_ptr<FrameSetExportImpl> make()
{
    return std::unique_ptr<FrameSetExportImpl>(new Adapter);
}

// Each row runs through all the TEST_P cases below, so a new format needs one row here and a
// factory entry of the same name.
const Format kFormats[] = {
    {"Frame", &make<FrameExportImpl>, &FrameTextTesting::written<FrameExporter, DocumentPat>},
    {"Specs", &make<SpecsExportImpl>, &FrameTextTesting::written<SpecsExporter, DocumentPat>},
    {"Measurement Charts", &make<MeasurementChartsExportImpl>,
     &FrameTextTesting::written<MeasurementChartsExporter, DocumentPat>},
};

// Plays the user of the set dialog and the save dialogs; counts the set dialogs shown.
class User
{
public:
    // `chooses`: what the set dialog gets (null: Select All and OK); `answers`: the save
    // dialogs' answers in order (then cancel).
    User(std::function<bool(QDialog&)> chooses, std::deque<QString> answers, bool interactive = true)
        : m_chooses(std::move(chooses)), m_answers(std::move(answers)), m_previous(QorDialog::execHook())
    {
        // The hook stands in for the dialog's own event loop, so no window waits for input. It
        // captures this, so the User must stay in place and outlive every dialog shown while it is
        // installed.
        QorDialog::setExecHook([this](QDialog& dialog) {
            ++setDialogs;
            // The comma expression clicks Select All and then yields true, so a null chooser means
            // every set and OK.
            bool const ok = m_chooses ? m_chooses(dialog)
                                      : (dialog.findChild<QPushButton*>(QStringLiteral("buttonSelectAll"))->click(), true);
            ok ? dialog.accept() : dialog.reject();
            return dialog.result();
        });
        QorApplication* application = QorApplication::instance();
        application->setInteractive(interactive);
        application->setSaveFileScript([this](QString const& filters, QString const& caption, QString const&, int*) {
            lastFilters = filters;
            captions << caption;
            // An empty string is the answer of a cancelled dialog, and it is also what remains
            // once the queue has run out.
            QString const answer = m_answers.empty() ? QString() : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            return answer;
        });
        // Drops messages of earlier tests, so errors() reports only what happens from here on.
        application->clearMessages();
    }
    ~User()
    {
        // Both callbacks point into this object, so they have to go before it does. The earlier
        // hook comes back, while interactive is set to true whatever it was before.
        QorDialog::setExecHook(m_previous);
        QorApplication::instance()->setSaveFileScript(QorApplication::SaveFileScript());
        QorApplication::instance()->setInteractive(true);
    }

    int setDialogs = 0;
    // One entry for each save dialog, the cancelled ones included, so its size tells how far the
    // export went.
    QStringList captions;
    QString lastFilters;

private:
    std::function<bool(QDialog&)> m_chooses;
    std::deque<QString> m_answers;
    // Read in the initialiser list, before the constructor body installs the new hook; read later,
    // it would hold our own hook.
    QorDialog::ExecHook m_previous;
};

// Selects the rows of the set dialog and answers OK.
std::function<bool(QDialog&)> selecting(std::vector<int> const& rows)
{
    // The rows are copied into the lambda because it runs after the caller's temporary vector is
    // gone. With no rows it still answers OK, which is an empty choice and not a cancel.
    return [rows](QDialog& dialog) {
        QListWidget* list = dialog.findChild<QListWidget*>(QStringLiteral("listSets"));
        for (int row : rows)
            list->item(row)->setSelected(true);
        return true;
    };
}

QStringList errors()
{
    // Warnings and other kinds are passed over.
    QStringList texts;
    for (QorApplication::Message const& message : QorApplication::instance()->messages())
        if (message.kind == QorApplication::Message::Error)
            texts << message.text;
    return texts;
}

// Each test runs once per format, with a new document, adapter and folder. The document starts
// with the sets Body and Skirt, in that order; Skirt has no specs and no charts.
class FrameSetExportImplTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        document = Testing::framedDocument();
        adapter = GetParam().create();
    }
    GestFrames& manager() { return *document->database()->gestFrames(); }
    // The set gets a spec and a chart but no centre, so the specs and the charts writers both have
    // something to write for it.
    void addSet(QString const& name)
    {
        boost::shared_ptr<FrameSet> set(new FrameSet(name));
        set->insertElement(BaseFramePtr(new FrameSpec(QStringLiteral("Only"))));
        set->insertElement(BaseFramePtr(new FrameMeasurementChart(QStringLiteral("Only"))));
        manager().insertSet(set);
    }
    // Worked out from the document as it is at the call, so a test that edits or renames a set has
    // to ask with the current name.
    QByteArray expected(QString const& set) const { return GetParam().write(*document, set); }

    DocumentPatPtr document;
    std::unique_ptr<FrameSetExportImpl> adapter;
    QTemporaryDir dir;
};

TEST_P(FrameSetExportImplTest, TheFactoryMakesTheAdapterBehindTheBridge)
{
    boost::shared_ptr<Exporter<Document>> made =
        PatternExporterFactory::instance()->createExporter(QLatin1String(GetParam().name));
    // The factory returns the general exporter interface; the adapter sits behind the bridge, and
    // target() is the way to reach it.
    ExporterBridge* bridge = dynamic_cast<ExporterBridge*>(made.get());
    ASSERT_NE(nullptr, bridge);
    EXPECT_NE(nullptr, dynamic_cast<FrameSetExportImpl*>(bridge->target().get()));
    EXPECT_EQ(nullptr, made->optionsPanel());
    EXPECT_TRUE(made->canExport(*document));
}

TEST_P(FrameSetExportImplTest, OneSetIsWrittenToTheHostsDeviceWithoutADialog)
{
    // Leaves Body as the only set, so there is nothing to choose.
    manager().takeSet(manager().findSet(QStringLiteral("Skirt")));
    User user(nullptr, {});
    ASSERT_TRUE(adapter->prepare(*document));
    EXPECT_EQ(0, user.setDialogs);
    // False means the adapter needs no file names of its own: the host opens the device and the
    // set goes there.
    EXPECT_FALSE(adapter->prompt());
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    adapter->exportDocument(*document, &device, QStringLiteral("coat.txt"));
    EXPECT_EQ(expected(QStringLiteral("Body")).toStdString(), device.data().toStdString());
    EXPECT_TRUE(user.captions.isEmpty());
}

TEST_P(FrameSetExportImplTest, ThereIsNothingToExportWithoutSetsOrWithoutTheirElements)
{
    DocumentPatPtr empty = Testing::gradedDocument();
    User user(nullptr, {});
    EXPECT_FALSE(adapter->canExport(*empty));
    // prepare refuses as well, so a host that skips canExport still gets no export.
    EXPECT_FALSE(adapter->prepare(*empty));
    // Only the set without specs or charts is left: the frame export still applies.
    manager().takeSet(manager().findSet(QStringLiteral("Body")));
    // Skirt is left, with centres but no specs or charts, so only the frame format may say yes.
    EXPECT_EQ(std::string(GetParam().name) == "Frame", adapter->canExport(*document));
}

TEST_P(FrameSetExportImplTest, SeveralSetsGoToAFileEachUntilASaveDialogIsCancelled)
{
    addSet(QStringLiteral("Third"));
    QString const first = dir.filePath(QStringLiteral("first.txt"));
    // The second answer is a cancel. The third path is there to show that the export stops and
    // never asks for it.
    User user(nullptr, {first, QString(), dir.filePath(QStringLiteral("third.txt"))});
    ASSERT_TRUE(adapter->prepare(*document));
    EXPECT_EQ(1, user.setDialogs);
    // The dialog offers Skirt in the Specs and Charts formats too, although it has nothing for
    // them: canExport asks about the document as a whole, not about each set.
    EXPECT_EQ(QStringList({"Body", "Skirt", "Third"}), adapter->chosenSets());
    ASSERT_TRUE(adapter->prompt());
    // No device is passed, since with prompt() true the adapter opens a file for each set itself.
    adapter->exportDocument(*document, nullptr, QString());
    // Third is missing because the cancel at Skirt ended the loop; the file already written for
    // Body stays.
    EXPECT_EQ(QStringList({"Body", "Skirt"}), user.captions) << "the set names the save dialog";
    EXPECT_EQ(QStringLiteral("Text File (*.txt);;All Files (*.*)"), user.lastFilters);
    EXPECT_EQ(expected(QStringLiteral("Body")).toStdString(), ExportFixture::readFile(first).toStdString());
    EXPECT_EQ(QStringList({"first.txt"}), QDir(dir.path()).entryList(QDir::Files));
}

TEST_P(FrameSetExportImplTest, AFileNameWithAnEmptyBaseNameEndsTheExportLikeACancel)
{
    // The base name of ".txt" is empty, as the name starts with the dot. The second answer would
    // be valid but must not be asked for.
    User user(nullptr, {dir.filePath(QStringLiteral(".txt")), dir.filePath(QStringLiteral("skirt.txt"))});
    ASSERT_TRUE(adapter->prepare(*document));
    adapter->exportDocument(*document, nullptr, QString());
    EXPECT_EQ(1, user.captions.size());
    // Hidden is needed here, as a file called .txt would not be listed without it on Unix.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_P(FrameSetExportImplTest, AFileThatCannotBeWrittenIsReportedAndTheNextSetGoesOn)
{
    // The folder "missing" does not exist, so the file cannot be opened.
    QString const unwritable = dir.filePath(QStringLiteral("missing/body.txt"));
    QString const skirt = dir.filePath(QStringLiteral("skirt.txt"));
    User user(nullptr, {unwritable, skirt});
    ASSERT_TRUE(adapter->prepare(*document));
    adapter->exportDocument(*document, nullptr, QString());
    QStringList const reported = errors();
    ASSERT_EQ(1, reported.size());
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("Cannot write the file '%1': ").arg(unwritable)))
        << reported[0].toStdString();
    // The fixed text has 26 characters, 23 before the path and 3 after it, so anything longer
    // carries a reason.
    EXPECT_GT(reported[0].size(), unwritable.size() + 26) << "with the reason";
    EXPECT_EQ(expected(QStringLiteral("Skirt")).toStdString(), ExportFixture::readFile(skirt).toStdString());
}

TEST_P(FrameSetExportImplTest, TheChosenRowsAreWrittenAndAnEmptyChoiceWritesNothing)
{
    addSet(QStringLiteral("Third"));
    {
        // Rows count from 0, so 1 and 2 are Skirt and Third; a.txt belongs to Skirt and b.txt to
        // Third.
        User user(selecting({1, 2}), {dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b.txt"))});
        ASSERT_TRUE(adapter->prepare(*document));
        EXPECT_EQ(QStringList({"Skirt", "Third"}), adapter->chosenSets());
        adapter->exportDocument(*document, nullptr, QString());
        EXPECT_EQ(expected(QStringLiteral("Third")).toStdString(),
                  ExportFixture::readFile(dir.filePath(QStringLiteral("b.txt"))).toStdString());
    }
    {
        User user(selecting({}), {});
        // OK with nothing selected still passes prepare. prompt() is then false, as for a single
        // set, yet the device must stay empty, so the adapter has to tell no set from one set.
        ASSERT_TRUE(adapter->prepare(*document));
        EXPECT_FALSE(adapter->prompt());
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        adapter->exportDocument(*document, &device, QStringLiteral("x.txt"));
        EXPECT_TRUE(device.data().isEmpty());
        EXPECT_TRUE(user.captions.isEmpty());
    }
    {
        User user([](QDialog&) { return false; }, {});
        EXPECT_FALSE(adapter->prepare(*document)) << "a cancelled choice stops the export";
    }
}

TEST_P(FrameSetExportImplTest, OnTheCommandLineEachSetGoesBesideTheNamedFile)
{
    // The characters / : * ? are dropped and the dots stay, so "../Sk:i*rt?" ends as "..Skirt" in
    // the file name and cannot lead to another folder.
    manager().findSet(QStringLiteral("Skirt"))->setName(QStringLiteral("../Sk:i*rt?"));
    // Only the last extension is split off: coat.frames.txt gives coat.frames-Body.txt and not
    // coat-Body.frames.txt.
    QString const named = dir.filePath(QStringLiteral("coat.frames.txt"));
    // Both answers are the same path; without the set name in it, the second set would overwrite
    // the first.
    User user(nullptr, {named, named}, false);
    ASSERT_TRUE(adapter->prepare(*document));
    adapter->exportDocument(*document, nullptr, QString());
    EXPECT_EQ(QStringList({"coat.frames-..Skirt.txt", "coat.frames-Body.txt"}),
              QDir(dir.path()).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(expected(QStringLiteral("Body")).toStdString(),
              ExportFixture::readFile(dir.filePath(QStringLiteral("coat.frames-Body.txt"))).toStdString());
    // A name without an extension just gets the set name at its end.
    EXPECT_EQ(QDir(dir.path()).filePath(QStringLiteral("out-Body")),
              FrameSetExportImpl::setFilePath(dir.filePath(QStringLiteral("out")), QStringLiteral("Body")));
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameSetExportImplTest, ::testing::ValuesIn(kFormats),
                         [](::testing::TestParamInfo<Format> const& info) {
                             std::string name = info.param.name;
                             // googletest allows only letters, digits and underscores in these
                             // names, so "Measurement Charts" becomes MeasurementCharts.
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST(MeasurementChartsExportImpl, ChartMeasuresTheImportRefusesAreWrittenWithAWarning)
{
    DocumentPatPtr document = Testing::framedDocument();
    GestFrames* manager = document->database()->gestFrames();
    // With Body alone, prepare needs no dialog, so this test gets along without a User.
    manager->takeSet(manager->findSet(QStringLiteral("Skirt")));
    FrameSet* body = manager->findSet(QStringLiteral("Body"));
    MeasurementChartsExportImpl adapter;
    ASSERT_TRUE(adapter.prepare(*document));
    struct Case
    {
        double measure;
        bool warned;
    };
    // Both ends of the range count as inside: 0 and 400 give no warning, while -0.25 and 400.5 do.
    for (Case const& c : {Case{400.0, false}, Case{0.0, false}, Case{400.5, true}, Case{-0.25, true}}) {
        body->measurementCharts()[0]->setValues({80, c.measure, 88}, {});
        QorApplication::instance()->clearMessages();
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        adapter.exportDocument(*document, &device, QStringLiteral("charts.txt"));
        // The value is written unchanged in every case, so a warning never alters or drops the
        // row.
        EXPECT_TRUE(device.data().contains(QByteArray("\rBust\t80\t") + QByteArray::number(c.measure) + "\t88\r"));
        std::vector<QorApplication::Message> const& messages = QorApplication::instance()->messages();
        EXPECT_EQ(c.warned ? 1u : 0u, messages.size()) << c.measure;
        // A failed EXPECT does not end the test, so the emptiness check keeps messages[0] from
        // being read when there is none.
        if (c.warned && !messages.empty()) {
            EXPECT_EQ(QorApplication::Message::Warning, messages[0].kind);
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("'Body'")));
        }
    }
}

TEST(FrameExportImpl, AWriterThatThrowsLeavesNoPartialFileAndTheFilesBeforeIt)
{
    DocumentPatPtr document = Testing::framedDocument();
    // prepare does not look at centre types, so the bad one comes to light only when Skirt is
    // written, after Body.
    document->database()->gestFrames()->findSet(QStringLiteral("Skirt"))->centers()[0]->setType(7);
    QTemporaryDir dir;
    User user(nullptr, {dir.filePath(QStringLiteral("body.txt")), dir.filePath(QStringLiteral("skirt.txt"))});
    FrameExportImpl adapter;
    ASSERT_TRUE(adapter.prepare(*document));
    EXPECT_THROW(adapter.exportDocument(*document, nullptr, QString()), AssertionError);
    // The exception passes through the adapter, yet body.txt stays and neither skirt.txt nor a
    // hidden temporary file is left.
    EXPECT_EQ(QStringList({"body.txt"}), QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
}

} // namespace
