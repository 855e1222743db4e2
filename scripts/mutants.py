"""Mutation testing of C++ sources: draws small faults into a source file, builds each and
runs the tests of the library the file belongs to, and lists the faults no test caught.

A fault (a mutant) is one change on one line: a relational, arithmetic or logical operator
swapped, a constant moved by one, true and false swapped, a statement deleted, or an if or
while condition negated.  Candidates are found by regular expressions outside comments and
string literals; N of them are drawn per file with a seeded generator, so the same seed
draws the same mutants.  A mutant that does not compile is replaced by the next one drawn.

By default the mutants are built in a copy of the work tree (build-mutants/src, built into
build-mutants/src/build), so the work tree and its build are never touched; --in-place patches
the work tree itself and builds into its build folder.  Either way the mutated file is put
back after each mutant, also on Ctrl-C or a termination signal, and a backup beside it
restores it should the script be killed outright (the next run puts it back first).

Usage: mutants.py [options] FILE...   (see --help)
"""
import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BACKUP_SUFFIX = ".mutant-backup"

# (name, pattern, replacement); a pattern's group "op" is the part replaced.
SWAPS = [
    ("relational", r"(?<=\s)(?P<op><=|>=|==|!=|<|>)(?=\s)",
     {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}),
    ("arithmetic", r"(?<=\s)(?P<op>[-+*/])(?=\s)", {"+": "-", "-": "+", "*": "/", "/": "*"}),
    ("logical", r"(?<=\s)(?P<op>&&|\|\|)(?=\s)", {"&&": "||", "||": "&&"}),
    ("boolean", r"\b(?P<op>true|false)\b", {"true": "false", "false": "true"}),
]
NUMBER = re.compile(r"(?<![\w.])(?P<op>\d+\.\d*|\.\d+|\d+)(?P<suffix>[fFuUlL]*)(?![\w.])")
CONDITION = re.compile(r"\b(?P<kw>if|while)\s*\(")
STATEMENT = re.compile(r"^(?!\s*(?:return|case|default|else|typedef|using|static_assert)\b)"
                       r"\s*[^{}#]*;\s*$")


class Mutant:
    def __init__(self, path, line, operator, original, mutated):
        self.path, self.line, self.operator = path, line, operator
        self.original, self.mutated = original, mutated
        self.status, self.detail = "", ""

    def key(self):
        return (self.line, self.operator, self.mutated)

    def describe(self):
        return "%s:%d: %s: `%s` -> `%s`" % (self.path, self.line, self.operator,
                                            self.original.strip(), self.mutated.strip())


def code_mask(text):
    """The text with comments and string and character literals blanked, same length."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif c == '"' or c == "'":
            if c == '"' and i > 0 and text[i - 1] == "R":  # raw string R"(...)"
                end = text.find(")\"", i)
                j = n if end < 0 else end + 2
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j = min(j + 1, n)
        else:
            i += 1
            continue
        for k in range(i, j):
            if out[k] != "\n":
                out[k] = " "
        i = j
    return "".join(out)


def matching_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def candidates(path, text):
    """Every mutant of the file, in file order."""
    found = []
    lines = text.split("\n")
    masked = code_mask(text).split("\n")
    for number, (line, code) in enumerate(zip(lines, masked), start=1):
        stripped = code.strip()
        # A plain assert is compiled out of the tested build: every mutant of it is equivalent.
        if not stripped or stripped.startswith("#") or re.match(r"assert\s*\(", stripped):
            continue
        # Text joined with + is no arithmetic.
        text_line = '"' in line or "QString" in line or "QLatin1" in line
        for name, pattern, table in SWAPS:
            for m in re.finditer(pattern, code):
                op = m.group("op")
                if name == "relational" and ("<<" in code[m.start() - 1:m.end() + 1]):
                    continue
                if name == "arithmetic" and op == "+" and text_line:
                    continue
                new = line[:m.start("op")] + table[op] + line[m.end("op"):]
                found.append(Mutant(path, number, name, line, new))
        for m in NUMBER.finditer(code):
            value = m.group("op")
            floating = "." in value
            for delta in (1, -1):
                moved = float(value) + delta if floating else int(value) + delta
                shown = repr(moved) if floating else str(moved)
                new = line[:m.start("op")] + shown + line[m.end("op"):]
                found.append(Mutant(path, number, "constant %+d" % delta, line, new))
        for m in CONDITION.finditer(code):
            open_at = m.end() - 1
            close_at = matching_paren(code, open_at)
            if close_at < 0:
                continue
            inner = line[open_at + 1:close_at]
            new = line[:open_at + 1] + "!(" + inner + ")" + line[close_at:]
            found.append(Mutant(path, number, "negated condition", line, new))
        declaration = re.match(r"^\s*(?!delete\b)[\w:<>,\s*&]+\s+[\w]+\s*(=|;|\{|\()", code)
        if STATEMENT.match(code) and code.count("(") == code.count(")") and not declaration:
            indent = line[:len(line) - len(line.lstrip())]
            found.append(Mutant(path, number, "statement deleted", line, indent + ";"))
    return found


def draw(path, text, count, seed):
    pool = candidates(path, text)
    digest = hashlib.sha256(("%d:%s" % (seed, path)).encode()).hexdigest()
    random.Random(int(digest[:16], 16)).shuffle(pool)
    return pool, count


# --- building and testing --------------------------------------------------------------

def run(command, cwd, timeout=None, log=None, env=None):
    """Runs a command in a process group of its own; on a timeout or an interruption the whole
    group is killed before the caller goes on, so that no compiler still reads a source file
    when it is put back (ccache would file the object of one text under the hash of another)."""
    started = time.time()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace", start_new_session=True,
                               env=dict(os.environ, **env) if env else None)
    try:
        output, _ = process.communicate(timeout=timeout)
        code = process.returncode
    except subprocess.TimeoutExpired:
        kill_group(process)
        code, output = None, ""
    except BaseException:
        kill_group(process)
        raise
    if log is not None:
        log.write("$ %s   (%.0f s, exit %s)\n%s\n" % (" ".join(command), time.time() - started, code,
                                                       output[-4000:]))
        log.flush()
    return code, output


def kill_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def digest_of(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


def library_of(path):
    parts = path.replace("\\", "/").split("/")
    if len(parts) < 3 or parts[0] != "Source":
        raise SystemExit("%s: not a source of a library under Source/" % path)
    return parts[1]


class Workplace:
    """The tree the mutants are written into and the build folder they are built in."""

    def __init__(self, args):
        self.jobs = str(args.jobs)
        if args.in_place:
            self.src, self.build = ROOT, os.path.join(ROOT, args.build_dir or "build")
        else:
            # The copy's build folder lies where build/ lies in the work tree, so that ccache
            # sees the same relative paths and the first build comes from the cache.
            self.src = os.path.join(ROOT, args.work_dir, "src")
            self.build = os.path.join(self.src, "build")
        self.in_place = args.in_place
        self.log = None

    def restore_leftovers(self):
        for folder, _, files in os.walk(os.path.join(self.src, "Source")):
            for name in files:
                if name.endswith(BACKUP_SUFFIX):
                    backup = os.path.join(folder, name)
                    shutil.copy2(backup, backup[:-len(BACKUP_SUFFIX)])
                    os.remove(backup)
                    print("restored %s from its backup" % backup[:-len(BACKUP_SUFFIX)])

    def prepare(self):
        os.makedirs(self.build, exist_ok=True)
        self.log = open(os.path.join(self.build, "mutants.log"), "a")
        if not self.in_place:
            os.makedirs(self.src, exist_ok=True)
            self.restore_leftovers()
            # Tracked files as they stand in the work tree; unchanged ones keep their times.
            files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True,
                                   stdout=subprocess.PIPE).stdout
            pack = subprocess.Popen(["tar", "--null", "-T", "-", "-cf", "-"], cwd=ROOT,
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            unpack = subprocess.Popen(["tar", "-xf", "-", "--keep-newer-files"], cwd=self.src,
                                      stdin=pack.stdout, stderr=subprocess.DEVNULL)
            pack.stdin.write(files)
            pack.stdin.close()
            unpack.wait()
            pack.wait()
        else:
            self.restore_leftovers()
        if not os.path.exists(os.path.join(self.build, "build.ninja")):
            launcher = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"] if shutil.which("ccache") else []
            code, out = run(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja",
                             "-DCMAKE_BUILD_TYPE=RelWithDebInfo"] + launcher, ROOT, log=self.log)
            if code != 0:
                raise SystemExit("cannot configure %s:\n%s" % (self.build, out[-3000:]))
        # Everything once: the tests of a library also run the host and the other plug-ins.
        code, out = self.build_targets(["all"], None)
        if code != 0:
            raise SystemExit("the unchanged tree does not build in %s:\n%s" % (self.build, out[-3000:]))

    def build_targets(self, targets, timeout, env=None):
        return run(["cmake", "--build", self.build, "--parallel", self.jobs, "--target"] + targets,
                   ROOT, timeout=timeout, log=self.log, env=env)

    def object_of(self, path):
        """The object file a source below Source/LIBRARY/ compiles to."""
        parts = path.replace("\\", "/").split("/")
        return os.path.join(self.build, "Source", parts[1], "CMakeFiles", parts[1] + ".dir",
                            *parts[2:]) + ".o"

    def test(self, regex, per_test_timeout, timeout):
        env_command = ["ctest", "--test-dir", self.build, "-R", regex, "-j", self.jobs,
                       "--timeout", str(per_test_timeout), "--stop-on-failure", "--output-on-failure"]
        return run(env_command, ROOT, timeout=timeout, log=self.log)


class Patch:
    """Writes a mutant into a file and always puts the original back."""

    def __init__(self, path, original):
        self.path, self.original = path, original
        self.backup = path + BACKUP_SUFFIX

    def __enter__(self):
        with open(self.backup, "w") as out:
            out.write(self.original)
        return self

    def write(self, text):
        with open(self.path, "w") as out:
            out.write(text)

    def __exit__(self, *exc):
        with open(self.path, "w") as out:
            out.write(self.original)
        if os.path.exists(self.backup):
            os.remove(self.backup)
        return False


def failed_tests(output):
    names = re.findall(r"\d+ - (\S+) \((?:Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|"
                       r"Exception|OTHER_FAULT)", output)
    if not names:
        names = re.findall(r"Test\s+#\d+: (\S+) \.+\**\s*(?:Failed|Timeout|Exception|Subprocess|Child)",
                           output)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="+", help="sources below Source/, relative to the top folder")
    parser.add_argument("-n", "--count", type=int, default=40, help="mutants that build, per file (40)")
    parser.add_argument("-s", "--seed", type=int, default=1, help="seed of the draw (1)")
    parser.add_argument("-R", "--tests", help="ctest regex tried first; survivors are then run "
                        "against all tests of the file's library")
    parser.add_argument("--timeout", type=int, default=120, help="seconds per test (120)")
    parser.add_argument("--run-timeout", type=int, default=1200, help="seconds per test run (1200)")
    parser.add_argument("-j", "--jobs", type=int, default=int(os.environ.get("BUILD_JOBS", "4")))
    parser.add_argument("--in-place", action="store_true", help="patch the work tree and build in its build folder")
    parser.add_argument("--build-dir", help="with --in-place: the build folder (build)")
    parser.add_argument("--work-dir", default="build-mutants", help="the copy's folder (build-mutants)")
    parser.add_argument("--list", action="store_true", help="only print the drawn mutants")
    parser.add_argument("--report", help="append one tab-separated line per mutant to this file")
    args = parser.parse_args()

    place = Workplace(args)
    if args.list:
        for path in args.files:
            with open(os.path.join(ROOT, path)) as source:
                pool, count = draw(path, source.read(), args.count, args.seed)
            for mutant in pool[:count]:
                print(mutant.describe())
        return 0

    interrupted = []

    def stop(signum, _frame):
        interrupted.append(signum)
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, stop)
    place.prepare()
    report = open(args.report, "a") if args.report else None
    survivors, totals = [], {}
    try:
        for path in args.files:
            library = library_of(path)
            targets = [library, library + "Tests"]
            prefix = "^%s\\." % library
            target_file = os.path.join(place.src, path)
            with open(target_file) as source:
                original = source.read()
            code, out = place.build_targets(targets, args.run_timeout)
            if code != 0:
                print("%s: the unchanged tree does not build; skipped" % path)
                continue
            # A test that fails without a mutant would count every mutant as killed.
            code, out = place.test(prefix, args.timeout, args.run_timeout)
            if code != 0:
                print("%s: the unchanged tree fails %s; skipped" % (path, ", ".join(failed_tests(out)) or prefix))
                continue
            unmutated = digest_of(place.object_of(path))
            pool, count = draw(path, original, args.count, args.seed)
            tally = {"killed": 0, "survived": 0, "stillborn": 0, "timeout": 0, "same code": 0}
            built = 0
            with Patch(target_file, original) as patch:
                for mutant in pool:
                    if built >= count:
                        break
                    lines = original.split("\n")
                    lines[mutant.line - 1] = mutant.mutated
                    patch.write("\n".join(lines))
                    code, out = place.build_targets(targets, args.run_timeout)
                    if code != 0:
                        mutant.status = "stillborn"
                        tally["stillborn"] += 1
                        if report:
                            report.write("\t".join([path, str(mutant.line), mutant.operator, mutant.original.strip(),
                                                    mutant.mutated.strip(), mutant.status, ""]) + "\n")
                        continue
                    built += 1
                    if unmutated and digest_of(place.object_of(path)) == unmutated:
                        # The object of the unmutated text: either ccache holds a stale object
                        # for this text, or the change compiles to the same code.  Compile it
                        # for real, replacing what the cache holds.
                        os.utime(target_file)
                        code, out = place.build_targets(targets, args.run_timeout, env={"CCACHE_RECACHE": "1"})
                        if code == 0 and digest_of(place.object_of(path)) == unmutated:
                            mutant.status, mutant.detail = "same code", "the object does not change"
                    regexes = [] if mutant.status else [args.tests, prefix] if args.tests else [prefix]
                    for regex in regexes:
                        code, out = place.test(regex, args.timeout, args.run_timeout)
                        if code is None:
                            mutant.status, mutant.detail = "timeout", regex
                            break
                        if code != 0:
                            names = failed_tests(out)
                            mutant.status = "killed"
                            mutant.detail = names[0] if names else "(test run failed)"
                            break
                        if "No tests were found" in out:
                            mutant.status, mutant.detail = "survived", "no tests matched " + regex
                            continue
                        mutant.status = "survived"
                    tally[mutant.status] += 1
                    print("%-9s %s %s" % (mutant.status, mutant.describe(), mutant.detail), flush=True)
                    if mutant.status == "survived":
                        survivors.append(mutant)
                    if report:
                        report.write("\t".join([path, str(mutant.line), mutant.operator, mutant.original.strip(),
                                                mutant.mutated.strip(), mutant.status, mutant.detail]) + "\n")
                        report.flush()
            # Put the library back as it was before the next file's tests load it.
            place.build_targets(targets, args.run_timeout)
            totals[path] = (built, tally)
            print("%s: %d built, %d killed, %d survived, %d compiled to the same code, %d timed out, "
                  "%d did not build" % (path, built, tally["killed"], tally["survived"], tally["same code"],
                                        tally["timeout"], tally["stillborn"]), flush=True)
    except KeyboardInterrupt:
        print("interrupted; the mutated file is back as it was", file=sys.stderr)
        if not place.in_place:
            print("(the copy's build holds the last mutant until its next build)", file=sys.stderr)
        return 130
    finally:
        if report:
            report.close()
    print("\nSurvivors:")
    for mutant in survivors:
        print("  " + mutant.describe())
    if not survivors:
        print("  none")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
