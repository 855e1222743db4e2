"""The host calls each plug-in's "patternplugin" through the function's own type.

Builds, with clang's undefined-behaviour check of indirect calls, stand-ins of the plug-ins
that declare the entry point each as its library does, and a loader program around the
host's own plug-in loading source; the check fails on any call through a pointer of another
function type.  Usage: check_entry_types.py SOURCE_DIR WORK_DIR
"""
import os
import shutil
import subprocess
import sys

# Each plug-in file, with the interface its entry point answers.
PLUGINS = [
    ("libSketchkit.so", "ToolFactory"),
    ("libReadkit.so", "ImporterFactory"),
    ("libWritekit.so", "ExporterFactory"),
    ("libGuidekit.so", "AssistantFactory"),
    ("libExtrakit.so", "ToolFactory"),
    ("libOther.so", None),  # a library of no known kind answers a QObject
]

LOADER = r"""
#include <QorCore/PluginLibrary.h>
#include <QCoreApplication>
#include <cstdio>
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        QString error;
        auto library = QorSystem::PluginLibrary::open(QString::fromLocal8Bit(argv[i]), &error);
        if (!library) {
            std::fprintf(stderr, "cannot load %s\n", argv[i]);
            return 2;
        }
        std::printf("%s %p\n", argv[i], static_cast<void*>(library->factory()));
    }
    return 0;
}
"""


def entry_source(interface):
    if interface is None:
        return 'class QObject;\nextern "C" QObject* patternplugin() { return nullptr; }\n'
    return ("namespace QorSystem { class %s; }\n"
            'extern "C" QorSystem::%s* patternplugin() { return nullptr; }\n' % (interface, interface))


def main():
    source, work = sys.argv[1], sys.argv[2]
    clang = shutil.which("clang++")
    if not clang:
        print("clang++ is missing (scripts/setup.sh installs it)")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    qt = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt5Widgets"], check=True,
                        capture_output=True, text=True).stdout.split()
    sanitize = ["-fsanitize=function", "-fno-sanitize-recover=all"]
    plugins = []
    for name, interface in PLUGINS:
        path = os.path.join(work, name[:-3] + ".cpp")
        with open(path, "w") as out:
            out.write(entry_source(interface))
        plugins.append(os.path.join(work, name))
        subprocess.run([clang, "-shared", "-fPIC"] + sanitize + [path, "-o", plugins[-1]], check=True)
    loader_source = os.path.join(work, "loader.cpp")
    with open(loader_source, "w") as out:
        out.write(LOADER)
    loader = os.path.join(work, "loader")
    includes = ["-I" + os.path.join(source, "Common/Include"), "-I" + os.path.join(source, "Include")]
    subprocess.run([clang, "-std=c++17", "-fPIC"] + sanitize + includes
                   + [loader_source, os.path.join(source, "Platform/QorCore/PluginLibrary.cpp"), "-o", loader]
                   + qt + ["-ldl"], check=True)
    run = subprocess.run([loader] + plugins, capture_output=True, text=True)
    sys.stdout.write(run.stdout)
    if run.returncode != 0 or "runtime error" in run.stderr:
        sys.stdout.write(run.stderr)
        print("FAIL: an entry point was called through a pointer of another type")
        return 1
    if len(run.stdout.splitlines()) != len(PLUGINS):
        print("FAIL: not every plug-in was called")
        return 1
    print("ok: %d entry points, each called through its own type" % len(PLUGINS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
