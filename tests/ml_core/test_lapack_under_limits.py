"""LAPACK calls under an address-space limit: every fit answers or raises
MemoryError naming the call and the size that memory could not give, never
hangs (the BLAS retries a work space it cannot map without end, so the
work space is mapped before the call's own arrays can take its room), and a
small fit after a failed big one answers, or names its own needs where even
one work space has no room. Each limit in a child process
with a timeout: a fit that hangs is far past it."""

import os
import subprocess
import sys
import textwrap

import pytest

import vororo as v

CHILD = textwrap.dedent("""
    import resource, sys
    import numpy as np, vororo as v
    margin = int(sys.argv[1]) << 20
    rng = np.random.default_rng(0)
    big = {"square": rng.standard_normal((1500, 1500)), "dependent": rng.standard_normal((1500, 1200))}[sys.argv[2]]
    small = rng.standard_normal((200, 20))
    held = int(dict(l.split(":", 1) for l in open("/proc/self/status"))["VmSize"].split()[0]) * 1024
    soft, hard = resource.getrlimit(resource.RLIMIT_AS)
    resource.setrlimit(resource.RLIMIT_AS, (held + margin, hard))
    def attempt(fit):
        try:
            fit()
            return "answered"
        except MemoryError as e:
            return "MemoryError " + str(e)
    if sys.argv[2] == "square":
        print(attempt(lambda: v.PCA(5, svd_solver="full").fit(big)), flush=True)
    else:
        big[:, 1] = big[:, 0]
        print(attempt(lambda: v.LinearRegression().fit(big, big[:, 2] + big[:, 3])), flush=True)
    print(attempt(lambda: v.PCA(5, svd_solver="full").fit(small)), flush=True)
""")


# Margins beside what the process holds, from none to room for everything,
# in steps narrower than the call's arrays: each lies somewhere between the
# room for a work space and the room for its call. The last is room to spare
# on any machine (work spaces come one a pool thread, and cores differ).
MARGINS = list(range(96, 449, 32)) + [2048]


@pytest.mark.parametrize("case, call", [("square", "PCA.fit"), ("dependent", "LinearRegression.fit")])
def test_every_limit_gets_an_answer_or_a_memory_error(case, call):
    env = dict(os.environ, PYTHONPATH=os.path.dirname(v.__file__))
    outcomes, smalls = [], []
    for margin in MARGINS:
        done = subprocess.run([sys.executable, "-c", CHILD, str(margin), case], capture_output=True, text=True,
                              env=env, timeout=60)
        assert done.returncode == 0, (margin, done.stderr)
        big, small = done.stdout.strip().splitlines()
        outcomes.append(big)
        assert big == "answered" or (big.startswith(f"MemoryError {call}: ") and
                                     big.endswith("MB, more than memory can give")), (margin, big)
        # The small fit answers, or names its own routine and its own needs
        # (a work space where even one has no room), never the big call's.
        assert small == "answered" or small.startswith("MemoryError PCA.fit: the work spaces of LAPACK's dgeqrf "), (
            margin, big, small)
        smalls.append(small)
    assert outcomes[-1] == smalls[-1] == "answered" and any(o != "answered" for o in outcomes), outcomes
