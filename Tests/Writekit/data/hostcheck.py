"""What the export checks share: the list of problems found and a run of the host."""
import os
import subprocess

problems = []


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
