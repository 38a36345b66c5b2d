"""What keeping task records costs: fits and searches with ZAVAROZA_CHECKPOINT=1
(every value of X and y fingerprinted once per call, the record written)
against the same calls without records, each side in its own interpreter
(the switch is read once per process), the two called in turn so that a
change in the machine's load falls on both. The case names carry a result
of each side, which must agree."""

import json
import os
import statistics
import subprocess
import sys
import tempfile

TIMED = r"""
import json, sys, time
import numpy as np
import vororo as v
rng = np.random.default_rng(0)
x = rng.normal(size=(100_000, 50)); y = x @ rng.uniform(-1, 1, 50) + 0.5 * rng.normal(size=100_000)
xs = rng.normal(size=(1_000_000, 10))
xl = rng.normal(size=(3000, 8)); yl = (xl[:, 0] + xl[:, 1] + 0.5 * rng.normal(size=3000) > 0).astype(np.int64)
def ridge():
    m = v.Ridge(); m.fit(x, y); return m.coef_[0]
def scaler():
    m = v.StandardScaler(); m.fit(xs); return m.mean_[0]
def grid():
    g = v.GridSearchCV("Ridge", {"alpha": list(np.logspace(-3, 3, 50))}); g.fit(x, y); return g.best_score_
def logistic_grid():
    g = v.GridSearchCV("LogisticRegression", {"C": list(np.logspace(-3, 3, 16)), "tol": [1e-4, 1e-3, 1e-2, 1e-1]})
    g.fit(xl, yl); return g.best_score_
out = {}
for name, fn in [("Ridge.fit 1e5x50", ridge), ("StandardScaler.fit 1e6x10", scaler),
                 ("GridSearchCV Ridge 50 alphas x 5 folds, 1e5x50", grid),
                 ("GridSearchCV LogisticRegression 64 combinations, 3000x8", logistic_grid)]:
    fn()
    best = float("inf")
    for _ in range(3):
        time.sleep(0.1)
        start = time.perf_counter(); result = fn(); best = min(best, time.perf_counter() - start)
    out[name] = [best, result]
print(json.dumps(out))
"""


def _run(records, tasks):
    env = {k: val for k, val in os.environ.items() if not k.startswith("ZAVAROZA_")}
    env["ZAVAROZA_TASKS_DIR"] = tasks
    if records:
        env["ZAVAROZA_CHECKPOINT"] = "1"
    done = subprocess.run([sys.executable, "-c", TIMED], env=env, capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def cases():
    rounds = {True: [], False: []}
    with tempfile.TemporaryDirectory() as tasks:
        for r in range(4):
            for records in ((True, False) if r % 2 == 0 else (False, True)):
                rounds[records].append(_run(records, tasks))
    for name in rounds[True][0]:
        on = statistics.median(run[name][0] for run in rounds[True])
        off = statistics.median(run[name][0] for run in rounds[False])
        result_on, result_off = rounds[True][0][name][1], rounds[False][0][name][1]
        yield (f"{name}, records kept ({result_on:.6g} vs {result_off:.6g})", on, "no records", off)
