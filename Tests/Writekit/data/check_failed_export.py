"""Checks that a DXF-AAMA or DXF-ASTM export of qorhost that fails after its grade rule table
is written leaves both old files as they were.

Usage: check_failed_export.py QORHOST SAMPLE WORKDIR
A directory stands at the drawing's name (the drawing cannot be put in place after the table
was written), then at the table's name (the table cannot be put in place after the drawing);
each export must fail and leave the old drawing and the old table, and no partial file.
Exits 0 when both stay, else prints what changed and exits 1.
"""
import os
import shutil
import subprocess
import sys

from hostcheck import expect, problems


def main(qorhost, sample, workdir):
    config = os.path.join(workdir, "config")
    for form in ("DXF-AAMA", "DXF-ASTM"):
        for blocked in ("dxf", "rul"):
            shutil.rmtree(workdir, ignore_errors=True)
            os.makedirs(config)
            files = os.path.join(workdir, "files")
            os.makedirs(files)
            paths = {kind: os.path.join(files, "coat." + kind) for kind in ("dxf", "rul")}
            for kind, path in paths.items():
                if kind == blocked:
                    os.makedirs(os.path.join(path, "inside"))
                else:
                    with open(path, "w") as f:
                        f.write("old " + kind)
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=config, XDG_CONFIG_HOME=config)
            run = subprocess.run([qorhost, "import", "DXF-AAMA", sample, "export", form, paths["dxf"]],
                                 capture_output=True, text=True, env=env, timeout=120)
            where = "%s with a directory at the .%s" % (form, blocked)
            expect(run.returncode != 0, "%s: the export did not fail" % where)
            for kind, path in paths.items():
                if kind != blocked:
                    with open(path) as f:
                        expect(f.read() == "old " + kind, "%s: the old .%s changed" % (where, kind))
            left = sorted(os.listdir(files))
            expect(left == ["coat.dxf", "coat.rul"], "%s: files left %s" % (where, left))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
