"""Resumable searches, each case in a fresh interpreter with its own task folder."""

import json
import os
import signal
import subprocess
import sys
import time

import pytest

import vororo


def edit_task(tmp_path, task_id, change):
    path = os.path.join(tmp_path, "tasks", f"{task_id}.json")
    with open(path) as f:
        record = json.load(f)
    change(record)
    with open(path, "w") as f:
        json.dump(record, f)


FIT = """
import numpy as np
rng = np.random.default_rng(1)
x = rng.normal(size=(60, 3)); y = x @ np.array([1.0, 2.0, -1.0]) + 0.1 * rng.normal(size=60)
y = y + SHIFT
g = v.GridSearchCV(ESTIMATOR, {"alpha": [0.1, 1.0, 10.0, 100.0]}, cv=3)
tid = TID if TID else v.task_new("GridSearchCV.fit")
g.fit(x, y, task_id=tid)
print(json.dumps([tid, g.best_score_, g.cv_results_["mean_test_score"], v.task_info(tid)["status"]]))
"""


def fit(run_with_tasks, tid=0, shift=0.0, estimator='"Ridge"'):
    return run_with_tasks(FIT.replace("TID", str(tid)).replace("SHIFT", repr(shift)).replace("ESTIMATOR", estimator))


def test_stopped_search_resumes_and_ends_equal(run_with_tasks, tmp_path):
    tid, best, means, status = fit(run_with_tasks)
    assert status == "completed"

    # As if stopped after one chunk: Running with two of four combinations memoised.
    def stop_midway(record):
        record["status"] = {"status": "Running", "progress": 0.5}
        memo = record["partial"]["combo_fold_scores"]
        record["partial"]["combo_fold_scores"] = {"0": memo["0"], "1": memo["1"]}

    edit_task(tmp_path, tid, stop_midway)
    _, best2, means2, status2 = fit(run_with_tasks, tid)
    assert (best2, means2, status2) == (best, means, "completed")

    # The memo is really used: a planted score for combination 3 comes back.
    def plant(record):
        record["status"] = {"status": "Running", "progress": 0.25}
        record["partial"]["combo_fold_scores"] = {"3": [5.0, 5.0, 5.0]}

    edit_task(tmp_path, tid, plant)
    _, best3, means3, _ = fit(run_with_tasks, tid)
    assert best3 == 5.0 and means3[:3] == means[:3]


# Another y, or an instance whose base parameters differ (its alpha is replaced
# by the grid, so the scores are Ridge's): another fingerprint, a fresh run.
@pytest.mark.parametrize("change", [dict(shift=1.0), dict(estimator="v.Ridge(alpha=5.0)")])
def test_memo_of_other_work_is_not_reused(run_with_tasks, tmp_path, change):
    tid, best, means, _ = fit(run_with_tasks)

    def plant(record):
        record["status"] = {"status": "Running", "progress": 0.25}
        record["partial"]["combo_fold_scores"] = {"3": [5.0, 5.0, 5.0]}

    edit_task(tmp_path, tid, plant)
    _, best2, means2, status = fit(run_with_tasks, tid, **change)
    assert best2 < 1.0 and status == "completed"
    assert means2 == pytest.approx(means, rel=1e-12)  # the same scores, so only the memo could differ


HALVING = """
import numpy as np
rng = np.random.default_rng(2)
x = rng.normal(size=(100, 2)); y = x[:, 0] - x[:, 1]
tid = TID if TID else v.task_new("HalvingGridSearchCV.fit")
h = v.HalvingGridSearchCV("Ridge", {"alpha": [10.0 ** k for k in range(-3, 7)]}, factor=3)
h.fit(x, y, task_id=tid)
print(json.dumps([tid, h.n_iterations_, h.best_params_, v.task_info(tid)["status"]]))
"""


def test_halving_resumes_from_its_survivors(run_with_tasks, tmp_path):
    tid, n_iter, best, status = run_with_tasks(HALVING.replace("TID", "0"))
    assert n_iter == 2 and status == "completed"

    def survivors(record):
        record["status"] = {"status": "Running", "progress": 0.9}
        record["partial"].update(halving_candidates=[7], halving_resource=50, halving_iteration=4)

    edit_task(tmp_path, tid, survivors)
    _, n_iter2, best2, _ = run_with_tasks(HALVING.replace("TID", str(tid)))
    assert (n_iter2, best2) == (4, {"alpha": 1e4})


def test_failed_search_leaves_its_task_failed(run_with_tasks):
    out = run_with_tasks(
        """
        import numpy as np
        x = np.arange(20.0).reshape(10, 2); y = np.array([0, 1] * 5)
        try:
            # A candidate refused by the estimator's own fit (too many trees for memory), after the task opened.
            v.GridSearchCV("RandomForestClassifier", {"n_estimators": [1, 2**64 - 1]}, cv=2).fit(x, y)
        except ValueError as e:
            print(json.dumps([t["status"] for t in v.task_list() if t["task_type"] == "GridSearchCV.fit"]))
        """
    )
    assert out == ["failed"]


CV_CLS = """
import numpy as np
rng = np.random.default_rng(3)
x = rng.normal(size=(40, 2)); y = (x[:, 0] > 0).astype(int)
folds = [(list(range(20, 40)), list(range(20))), (list(range(20)), list(range(20, 40)))]
tid = TID if TID else v.task_new("parallel_cv_cls")
print(json.dumps([tid, v.parallel_cv_cls(x, y, folds, task_id=tid), v.task_info(tid)["status"]]))
"""


def test_parallel_cv_cls_continues_after_finished_folds(run_with_tasks, tmp_path):
    tid, scores, status = run_with_tasks(CV_CLS.replace("TID", "0"))
    assert len(scores) == 2 and status == "completed"

    def one_fold_done(record):
        record["status"] = {"status": "Running", "progress": 0.5}
        record["partial"].update(fold_scores=[0.25], completed_folds=1)

    edit_task(tmp_path, tid, one_fold_done)
    _, resumed, _ = run_with_tasks(CV_CLS.replace("TID", str(tid)))
    assert resumed == [0.25, scores[1]]


KILLABLE = """
import numpy as np
rng = np.random.default_rng(4)
x = rng.normal(size=(1500, 8)); y = (x @ rng.normal(size=8) + 0.5 * rng.normal(size=1500) > 0).astype(np.int64)
if FLIP:  # a third of the labels, in the middle: the first and last rows are unchanged
    y[500:1000] = 1 - y[500:1000]
grid = {"n_estimators": [10, 20, 30], "max_depth": [2, 3]}
results = []
for _ in range(RUNS):  # a second run in the same process starts afresh: the reference
    g = v.GridSearchCV("GradientBoostingClassifier", grid, cv=3)
    g.fit(x, y)
    results.append(g.cv_results_["mean_test_score"])
print(json.dumps(results))
"""


def killable(flip, runs):
    return KILLABLE.replace("FLIP", str(flip)).replace("RUNS", str(runs))


def running_memo(tasks):
    """The memo of a running search task in `tasks`, once one holds a score."""
    for name in os.listdir(tasks) if os.path.isdir(tasks) else []:
        if name.startswith("."):  # a record being written, renamed into place next
            continue
        try:
            with open(os.path.join(tasks, name)) as f:
                record = json.load(f)
        except (OSError, ValueError):
            continue
        if record.get("status", {}).get("status") == "Running" and record["partial"]["combo_fold_scores"]:
            return name, record
    return None


def test_killed_search_resumes_only_on_the_same_data(run_with_tasks, tmp_path):
    # A search killed outright once some of its candidates were recorded.
    env = {k: val for k, val in os.environ.items() if not k.startswith("ZAVAROZA_")}
    env.update(ZAVAROZA_TASKS_DIR=str(tmp_path / "tasks"), ZAVAROZA_CHECKPOINT="1", HOME=str(tmp_path / "home"),
               PYTHONPATH=os.path.dirname(os.path.abspath(vororo.__file__)))
    child = subprocess.Popen([sys.executable, "-c", "import json, vororo as v\n" + killable(False, 1)], env=env,
                             stdout=subprocess.DEVNULL, cwd=tmp_path)
    found = None
    while found is None and child.poll() is None:
        found = running_memo(tmp_path / "tasks")
        time.sleep(0.002)
    child.send_signal(signal.SIGKILL)
    child.wait()
    assert found is not None, "the search ended before any candidate was recorded"
    name, record = found
    recorded = sorted(int(k) for k in record["partial"]["combo_fold_scores"])
    assert len(recorded) < 6

    # A planted score marks what a resumed run takes from the record.
    edit_task(tmp_path, name[:-5], lambda r: r["partial"]["combo_fold_scores"].update({str(recorded[0]): [5.0] * 3}))

    flipped, fresh_flipped = run_with_tasks(killable(True, 2))
    assert flipped == pytest.approx(fresh_flipped, abs=1e-12) and 5.0 not in flipped
    resumed, fresh = run_with_tasks(killable(False, 2))
    assert resumed[recorded[0]] == 5.0
    others = [i for i in range(6) if i != recorded[0]]
    assert [resumed[i] for i in others] == pytest.approx([fresh[i] for i in others], abs=1e-12)
    assert min(fresh) > max(fresh_flipped) + 0.05  # the stale scores would have been far off
