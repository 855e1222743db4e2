// The grading tools on the imported sample shirt, through the host: the dump, and the rule of
// the drawing's grade rule table read back by ezdxf (/usr/bin/python3).
#include "GradingHostTesting.h"

using namespace QorSystem;

namespace {
using Testing::host;
using Testing::HostRun;
using Testing::importSample;

// The edits, each on the front's corner #1 at the origin, whose offsets are S (0.254, 0.254),
// M (0, 0), L (-0.254, -0.254), XL (-0.508, -0.508).
struct Edit
{
    char const* tool;
    char const* script;
    char const* expected; // the checker's name of the edit
};

const Edit kEdits[] = {
    {"grmanip", "press 0 0\nrelease 0 0\npress 0 0\nmove 0.5 0\nmove 1 0\nrelease 1 0\n", "drag:1,0"},
    {"grmanip", "press 0 0\nrelease 0 0\npress 0 0\nwait 0.6\nrelease 0 0\nmove 0 1\nrelease 0 1\n", "drag:0,1"},
    {"grrotate", "press 0 0\nrelease 0 0\npress 2 0\nmove 0 2\nrelease 0 2\n", "turn90"},
    {"grrotate", "key alt down\ndialog accept check90=on\npress 0 0\nkey alt up\n", "turn90"},
    {"gralign", "press 0 0\nmove -3 0\nrelease -3 0\n", "alignx"},
    {"grsymmetry", "press 0 0\nrelease 0 0\nmove 0 -3\npress 0 -3\nrelease 0 -3\n", "mirrory"},
    {"grsymmetry", "key alt down\ndialog accept radioVertical=on\npress 0 0\nkey alt up\n", "mirrory"},
};
} // namespace

TEST(HostGradingTools, EachToolChangesThePointsRuleAndUndoRedoRestoreAndReapplyIt)
{
    QTemporaryDir dir;
    int index = 0;
    for (Edit const& edit : kEdits) {
        SCOPED_TRACE(std::string(edit.tool) + " " + edit.expected);
        QString name = QStringLiteral("edit%1").arg(++index);
        QStringList tool{QStringLiteral("tool"), QString::fromLatin1(edit.tool),
                         Testing::writeFile(dir, name + QStringLiteral(".txt"), edit.script)};
        Testing::checkGradingEdit(dir, name, importSample(), tool, QStringLiteral("check_grading_rules.py"),
                                  {QStringLiteral("FRONT"), QStringLiteral("1"), QString::fromLatin1(edit.expected)});
    }
}

TEST(HostGradingTools, AQuickStillClickDropsTheSubject)
{
    QTemporaryDir dir;
    QString script = Testing::writeFile(dir, QStringLiteral("quick.txt"),
                                        "press 0 0\nrelease 0 0\npress 0 0\nrelease 0 0\nmove 1 0\nrelease 1 0\n");
    HostRun plain = host(importSample() << QStringLiteral("dump"));
    HostRun run = host(importSample() << QStringLiteral("tool") << QStringLiteral("grmanip") << script
                                      << QStringLiteral("dump"));
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(plain.out, run.out);
}
