import json
import os
import subprocess
import sys
import textwrap

import pytest


def pytest_configure(config):
    config.addinivalue_line("markers", "frontend: runs real notebook front ends (JupyterLab, Notebook 7, nbconvert) in a browser")


@pytest.fixture
def run_python():
    """Runs a snippet in a fresh interpreter (for import-order and per-process state)."""

    def run(code, env=None):
        full_env = dict(os.environ)
        if env:
            full_env.update(env)
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=full_env)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run


@pytest.fixture
def run_with_tasks(tmp_path):
    """Runs a snippet (after `import json, vororo as v`) in a fresh interpreter
    with task records switched on under tmp_path; returns its printed JSON."""

    def run(code):
        import vororo

        env = {k: val for k, val in os.environ.items() if not k.startswith("ZAVAROZA_") and k != "XDG_CACHE_HOME"}
        env["HOME"] = str(tmp_path / "home")
        module_dir = os.path.dirname(os.path.abspath(vororo.__file__))
        env["PYTHONPATH"] = os.pathsep.join([module_dir] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
        env["ZAVAROZA_TASKS_DIR"] = str(tmp_path / "tasks")
        env["ZAVAROZA_CHECKPOINT"] = "1"
        prog = "import json, vororo as v\n" + textwrap.dedent(code)
        done = subprocess.run([sys.executable, "-c", prog], capture_output=True, text=True, env=env, cwd=tmp_path)
        assert done.returncode == 0, done.stderr
        return json.loads(done.stdout)

    return run
