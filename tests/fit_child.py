"""Runs a snippet in a fresh interpreter with checkpointing on and the task
store under a temporary directory, and returns the JSON it prints: the tests
of the task records that fits leave share it."""

import json
import os
import subprocess
import sys
import textwrap

import vororo as v


def run_child(code, tmp_path):
    env = {k: val for k, val in os.environ.items() if not k.startswith("ZAVAROZA_") and k != "XDG_CACHE_HOME"}
    env["HOME"] = str(tmp_path / "home")
    module_dir = os.path.dirname(os.path.abspath(v.__file__))
    env["PYTHONPATH"] = os.pathsep.join([module_dir] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    env["ZAVAROZA_TASKS_DIR"] = str(tmp_path / "tasks")
    env["ZAVAROZA_CHECKPOINT"] = "1"
    prog = "import json, vororo as v\n" + textwrap.dedent(code)
    done = subprocess.run([sys.executable, "-c", prog], capture_output=True, text=True, env=env, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)
