"""What the export checks share: the list of problems found, a run of the host and a run of
ghostscript over an Illustrator drawing."""
import os
import subprocess

problems = []

# The Illustrator operators as PostScript that draws.
DRAWING_PROLOG = b"""
/m {moveto} def /L {lineto} def /C {curveto} def /V {currentpoint 6 2 roll curveto} def
/S {stroke} def /s {closepath stroke} def /k {setcmykcolor} def /K {setcmykcolor} def
/d {setdash} def /i {setflat} def /J {setlinecap} def /j {setlinejoin} def
/w {setlinewidth} def /M {setmiterlimit} def
/u {} def /U {} def /e {pop} def /z {pop pop pop pop pop} def /t {pop pop} def /T {} def
"""


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


def run_host(qorhost, verbs, config):
    """Runs the host offscreen with its settings in `config`; answers its output."""
    # A UTF-8 locale: the writers encode with the locale's codec.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=config, XDG_CONFIG_HOME=config,
               LC_ALL="C.UTF-8", LANG="C.UTF-8")
    run = subprocess.run([qorhost] + verbs, capture_output=True, text=True, env=env, timeout=120)
    expect(run.returncode == 0, "qorhost %s failed: %s" % (" ".join(verbs), run.stderr.strip()))
    return run.stdout


def run_ghostscript(data, wrapped, prolog, ending, options):
    """Writes the Illustrator drawing `data` as PostScript to `wrapped`, its operators defined
    by `prolog` and `ending` after it, and runs ghostscript with `options` over it."""
    with open(wrapped, "wb") as f:
        f.write(b"%!PS\n" + prolog + data.replace(b"\r", b"\n") + ending)
    return subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"] + options + [wrapped],
                          capture_output=True, text=True, timeout=120)
