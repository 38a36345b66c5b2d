"""Ctrl-C stops long native work: a child process running a long fit gets
SIGINT two seconds after it says it is ready, raises KeyboardInterrupt at
once, and its estimator (or search task) is left as it was before the call.

Time limits: KeyboardInterrupt must reach the child's Python code within
1 s of the signal, plus GRACE for a loaded runner (on two busy cores the
child may wait seconds for a core before its own threads even run); the
process must be gone within 1 s + GRACE + EXIT_GRACE, the extra time covering
interpreter shutdown, which frees the data and the partly built model. The
bounds are loose on purpose: each long call would run for a long while
(minutes for most), so one that does not heed the signal is far past them."""

import json
import math
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

GRACE = 5.0
EXIT_GRACE = 5.0


def child_env(tmp_path):
    import vororo

    env = {k: val for k, val in os.environ.items() if not k.startswith("ZAVAROZA_")}
    env["PYTHONPATH"] = os.path.dirname(os.path.abspath(vororo.__file__))
    env["ZAVAROZA_TASKS_DIR"] = str(tmp_path / "tasks")
    env["ZAVAROZA_CHECKPOINT"] = "1"
    env["HOME"] = str(tmp_path / "home")
    return env


def run_quiet(code, tmp_path):
    """A fresh interpreter that runs to its end; its last printed line as JSON."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          env=child_env(tmp_path), cwd=tmp_path, timeout=300)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout.strip().splitlines()[-1])


def interrupt(code, tmp_path, when=None, after=2.0):
    """Runs `code` (which prints "ready" right before its long call) in a
    fresh interpreter, sends SIGINT `after` s after "ready" (or once `when()`
    holds) and returns the seconds to KeyboardInterrupt, to the end of the
    process, and the JSON the child printed in its handler."""
    # A runner may start us with SIGINT ignored, and the child would inherit
    # that: it installs Python's own handler before anything else.
    prog = "import signal\nsignal.signal(signal.SIGINT, signal.default_int_handler)\n" + textwrap.dedent(code)
    p = subprocess.Popen([sys.executable, "-c", prog], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                         env=child_env(tmp_path), cwd=tmp_path)
    try:
        assert p.stdout.readline().strip() == "ready", p.stderr.read()
        if when is None:
            time.sleep(after)
        else:
            while not when() and p.poll() is None:
                time.sleep(0.02)
        sent = time.monotonic()
        p.send_signal(signal.SIGINT)
        out, err = p.communicate(timeout=60)
        gone = time.monotonic() - sent
    finally:
        if p.poll() is None:
            p.kill()
            p.communicate()
    # Unhandled KeyboardInterrupt: the interpreter ends itself by SIGINT.
    assert p.returncode == -signal.SIGINT and err.rstrip().endswith("KeyboardInterrupt"), err
    report = json.loads(out.strip().splitlines()[-1])
    return report.pop("caught") - sent, gone, report


# Each child prints the state its estimator shows before the long call and
# after the interrupt; both must be equal. "before" fits the instance first
# (then sets the long parameters) or leaves it unfitted.
PREAMBLE = """
import json, time
import numpy as np, vororo as v
rng = np.random.default_rng(0)

def shown(m, x):
    out = {name: np.asarray(getattr(m, name)).tolist() for name in ATTRS}
    try:
        answer = m.predict if hasattr(m, "predict") else m.transform
        out["predict"] = np.asarray(answer(x[:5])).tolist()
    except ValueError:
        out["predict"] = "refused"
    return out

def long_call(call, m, x):
    before = shown(m, x)
    print("ready", flush=True)
    try:
        call()
    except KeyboardInterrupt:
        caught = time.monotonic()
        print(json.dumps({"caught": caught, "same": shown(m, x) == before}), flush=True)
        raise
    print(json.dumps({"caught": 0.0, "finished": True}), flush=True)
"""

LONG_FITS = {
    # 20,000 trees grow in parallel; a fitted 5-tree forest must survive.
    "forest": """
        ATTRS = ["feature_importances_"]
        x = rng.uniform(-1, 1, (5000, 8)); y = x[:, 0] + np.sin(3 * x[:, 1])
        m = v.RandomForestRegressor(n_estimators=5); m.fit(x, y)
        m.set_params({"n_estimators": 20000})
        long_call(lambda: m.fit(x, y), m, x)
    """,
    # 2x10^5 sequential stages on an unfitted instance.
    "boosting": """
        ATTRS = []
        x = rng.uniform(-1, 1, (2000, 8)); y = x[:, 0] + np.sin(3 * x[:, 1])
        m = v.GradientBoostingRegressor(n_estimators=200000)
        long_call(lambda: m.fit(x, y), m, x)
    """,
    # Epochs without end, on a fitted instance.
    "svr": """
        ATTRS = ["coef_", "intercept_"]
        x = rng.uniform(-1, 1, (2000, 8)); y = x @ np.arange(1.0, 9.0)
        m = v.LinearSVR(); m.fit(x, y)
        m.set_params({"max_iter": 10**9, "tol": 0.0})
        long_call(lambda: m.fit(x, y), m, x)
    """,
    # 10^12 starts, each tiny, on an unfitted instance.
    "kmeans": """
        ATTRS = ["cluster_centers_", "labels_", "inertia_"]
        x = rng.uniform(-1, 1, (2000, 4))
        m = v.KMeans(n_init=10**12)
        long_call(lambda: m.fit(x), m, x)
    """,
    # One against the rest on 1.2x10^4 rows of 2,000 columns, one of them
    # repeated: the SVD solver of tens of seconds, on a fitted instance.
    "ridge_classifier": """
        ATTRS = ["coef_", "intercept_", "classes_"]
        x = rng.uniform(-1, 1, (12000, 2000)); x[:, 1] = x[:, 0]; y = np.arange(12000) % 3
        m = v.RidgeClassifier(alpha=0.0); m.fit(x[:50], y[:50])
        long_call(lambda: m.fit(x, y), m, x)
    """,
    # A 4,500 x 4,500 eigenproblem: seconds in one LAPACK call, on a fitted instance.
    "truncated_svd": """
        ATTRS = ["components_", "singular_values_"]
        x = rng.uniform(-1, 1, (4500, 4500))
        m = v.TruncatedSVD(n_components=2); m.fit(x[:, :5])
        long_call(lambda: m.fit(x), m, x[:, :5])
    """,
    # Five forests of 100 trees on 3.2x10^5 rows each, the folds side by
    # side: seconds of work even on many cores, interrupted after half of one.
    "cross_val_score": """
        ATTRS = []
        x = rng.uniform(-1, 1, (400000, 10)); y = x[:, 0] + np.sin(3 * x[:, 1])
        m = v.Ridge()
        long_call(lambda: v.cross_val_score("RandomForestRegressor", x, y), m, x)
    """,
}


# Seconds from "ready" to the signal where the default two could see the
# call finish on a machine with many cores.
SIGNAL_AFTER = {"cross_val_score": 0.5}


@pytest.mark.parametrize("kind", list(LONG_FITS))
def test_long_call_stops_on_sigint_and_keeps_the_estimator(kind, tmp_path):
    to_raise, gone, report = interrupt(PREAMBLE + textwrap.dedent(LONG_FITS[kind]), tmp_path,
                                       after=SIGNAL_AFTER.get(kind, 2.0))
    assert report == {"same": True}
    assert to_raise < 1.0 + GRACE, f"KeyboardInterrupt {to_raise:.3f} s after the signal"
    assert gone < 1.0 + GRACE + EXIT_GRACE, f"process gone {gone:.3f} s after the signal"


# A grid whose every candidate is one LinearSVR fit of 0.3-0.5 s per fold;
# two combinations per chunk, so the memo grows chunk by chunk.
SEARCH = """
import json, time
import numpy as np, vororo as v
rng = np.random.default_rng(3)
x = rng.uniform(-1, 1, (600, 8)); y = x @ np.arange(1.0, 9.0) + 0.1 * rng.normal(size=600)
C = [0.25 * (i + 1) for i in range(8)]
def search(values):
    return v.GridSearchCV("LinearSVR", {"C": values, "max_iter": [40000], "tol": [0.0]}, cv=2)
"""


def search_task(tmp_path):
    """The one task file of the folder, once written and readable."""
    folder = tmp_path / "tasks"
    names = [f for f in os.listdir(folder) if f.endswith(".json")] if folder.exists() else []
    if len(names) != 1:
        return None, None
    try:
        with open(folder / names[0]) as f:
            return names[0][: -len(".json")], json.load(f)
    except (OSError, ValueError):
        return None, None  # caught mid-write


def test_interrupted_search_keeps_its_progress_and_resumes(tmp_path):
    prog = SEARCH + """
g = search(C)
print("ready", flush=True)
try:
    g.fit(x, y)
except KeyboardInterrupt:
    print(json.dumps({"caught": time.monotonic(), "best": g.best_score_}), flush=True)
    raise
"""

    # The signal comes once the first chunk is recorded, while the next one runs.
    def progressed():
        _, task = search_task(tmp_path)
        return task is not None and task["status"].get("progress", 0.0) > 0.0

    to_raise, gone, report = interrupt(prog, tmp_path, when=progressed)
    assert report == {"best": float("-inf")}  # the search object kept its empty results
    assert to_raise < 1.0 + GRACE and gone < 1.0 + GRACE + EXIT_GRACE, (to_raise, gone)

    # The search's own task stays Running with the combinations it finished.
    task_id, task = search_task(tmp_path)
    memo = task["partial"]["combo_fold_scores"]
    assert task["status"]["status"] == "Running" and 2 <= len(memo) < 8, task
    assert task["status"]["progress"] == pytest.approx(len(memo) / 8)

    # Each kept score is the true one (a search of those candidates alone
    # agrees), and a new process resumes the task to its end.
    kept = sorted(int(k) for k in memo)
    alone, means, status = run_quiet(SEARCH + f"""
alone = search([C[i] for i in {kept}]); alone.fit(x, y)
g = search(C); g.fit(x, y)
print(json.dumps([alone.cv_results_["mean_test_score"], g.cv_results_["mean_test_score"],
                  v.task_info({task_id})["status"]]))
""", tmp_path)
    assert alone == [sum(memo[str(i)]) / 2 for i in kept]
    assert [means[i] for i in kept] == alone and all(math.isfinite(m) for m in means)
    assert status == "completed"


# A process whose last line ran ends at once, though the LAPACK call its
# interrupted fit started (a 6,000 x 6,000 eigenproblem, tens of seconds on
# one core) is still running: the
# call is left on its own thread, which the exit neither waits for nor lets
# run while the libraries are torn down; the exit status is the program's.
ABANDONED = """
import os, signal, sys, time
import numpy as np, vororo as v
signal.signal(signal.SIGINT, signal.default_int_handler)
rng = np.random.default_rng(0)
x = rng.uniform(-1, 1, (200, 6000))
m = v.TruncatedSVD(n_components=2); m.fit(x[:, :5])
threads = len(os.listdir("/proc/self/task"))
print("ready", flush=True)
try:
    m.fit(x)
    print("finished", flush=True)
except KeyboardInterrupt:
    print("left", len(os.listdir("/proc/self/task")) - threads, flush=True)
print("last line", flush=True)
sys.exit(3)
"""


def test_a_process_ends_at_once_beside_an_interrupted_lapack_call(tmp_path):
    p = subprocess.Popen([sys.executable, "-c", ABANDONED], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, env=child_env(tmp_path), cwd=tmp_path)
    try:
        assert p.stdout.readline().strip() == "ready", p.stderr.read()
        time.sleep(2.0)
        p.send_signal(signal.SIGINT)
        interrupted = p.stdout.readline().split()
        assert p.stdout.readline().strip() == "last line"
        last = time.monotonic()
        p.wait(timeout=1.0 + EXIT_GRACE)
        gone = time.monotonic() - last
        err = p.stderr.read()
    finally:
        if p.poll() is None:
            p.kill()
            p.communicate()
    assert interrupted[0] == "left" and int(interrupted[1]) >= 1, interrupted  # the call was still running
    assert p.returncode == 3 and err == "", err
    assert gone < 1.0 + EXIT_GRACE
