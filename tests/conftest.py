import os
import subprocess
import sys

import pytest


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
