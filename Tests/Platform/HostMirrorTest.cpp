// A mirror line on the imported sample through the host: the Alt road's dialog, dump, undo
// and redo.
#include "HostSampleTesting.h"

using namespace QorSystem;

namespace {
using Testing::HostRun;

// An empty fixture that gives the suite its own name and takes its helpers from the base.
class HostMirrorTest : public Testing::HostSampleTest
{
};

TEST_F(HostMirrorTest, AnAltClickSetsTheMirrorLineAndUndoRestoresTheDump)
{
    // The sleeve's right edge runs along x = 30.4762 from y 79.60 to 99.92.
    QString const mirror = script("mirror.txt", "key alt down\n"
                                                "dialog accept editCutDistance=1.5 checkSameValue=on\n"
                                                "press 30.4762 86\n");
    HostRun plain = host({QStringLiteral("dump")});
    // One dump each with the mirror line set, after the undo and after the redo, in the order in
    // which they are indexed below.
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("miror"), mirror, QStringLiteral("dump"),
                        QStringLiteral("undo"), QStringLiteral("dump"), QStringLiteral("redo"), QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList const dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(3, dumps.size());
    // Field 0 is the text before the first piece, so field 1 is the first piece of the document.
    QString const sleeve = dumps[0].section(QStringLiteral("Piece "), 1, 1);
    // One press at y 86 is enough to pick the whole edge: the line runs between its two ends, not
    // from the point pressed.
    EXPECT_TRUE(sleeve.contains(QStringLiteral("Mirror line: (30.4762, 79.5979) (30.4762, 99.9153) cut 1.5000 same value yes\n")))
        << sleeve.toStdString();
    EXPECT_TRUE(sleeve.contains(QStringLiteral("feature 1 mirror line cut 1.5000 same value yes"))) << sleeve.toStdString();
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
              dumps[1].toStdString());
    // Redo has to give the identical dump, not just a mirror line again.
    EXPECT_EQ(dumps[0].toStdString(), dumps[2].toStdString());
}

} // namespace
