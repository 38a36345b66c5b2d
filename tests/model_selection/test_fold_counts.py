"""Fold counts that would leave a fold without test or training rows are
refused naming the argument; every fold that is scored holds both."""

import re

import numpy as np
import pytest

import vororo as v


def _data(n=50, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.normal(size=(n, 3))
    return x, (x[:, 0] > 0).astype(np.int64), x @ [1.0, -2.0, 0.5]


LARGEST = int(max(np.bincount(_data()[1])))


@pytest.mark.parametrize("call,says", [
    (lambda x, y, t: v.cross_val_score("LogisticRegression", x, y, cv=1), "cv must be at least 2 (got 1)"),
    (lambda x, y, t: v.cross_val_score("Ridge", x, t, cv=0), "cv must be at least 2 (got 0)"),
    (lambda x, y, t: v.cross_val_score("Ridge", x, t, cv=51), "cv = 51 asks for more folds than there are rows (50)"),
    (lambda x, y, t: v.cross_val_score("LogisticRegression", x, y, cv=100),
     "cv = 100 asks for more folds than there are rows (50)"),
    (lambda x, y, t: v.cross_val_score("LogisticRegression", x, y, cv=LARGEST + 1),
     f"cv = {LARGEST + 1} asks for more stratified folds than the largest class has members ({LARGEST})"),
    (lambda x, y, t: v.GridSearchCV("LogisticRegression", {"C": [1.0]}, cv=100).fit(x, y),
     "cv = 100 asks for more folds than there are rows (50)"),
    (lambda x, y, t: v.RandomizedSearchCV("Ridge", {"alpha": [1.0]}, cv=1).fit(x, t), "cv must be at least 2 (got 1)"),
    (lambda x, y, t: v.HalvingGridSearchCV("Ridge", {"alpha": [1.0, 2.0]}, cv=60).fit(x, t),
     "cv = 60 asks for more folds than there are rows (50)"),
    (lambda x, y, t: v.StratifiedKFold(n_splits=60).split(x, y), "n_splits = 60 asks for more folds than there are rows"),
    (lambda x, y, t: v.StratifiedKFold(n_splits=1).split(x, y), "n_splits must be at least 2 (got 1)"),
    (lambda x, y, t: v.StratifiedKFold(n_splits=LARGEST + 1).split(x, y),
     f"n_splits = {LARGEST + 1} asks for more stratified folds than the largest class has members"),
])
def test_fold_counts_that_leave_a_fold_empty_are_refused(call, says):
    x, y, t = _data()
    with pytest.raises(ValueError, match=re.escape(says)):
        call(x, y, t)


def test_as_many_folds_as_the_data_allow():
    x, y, t = _data()
    # 50 folds of one test row each: every fold is scored on its row (one
    # row has no variance, so R² takes its convention's 0).
    scores = v.cross_val_score("Ridge", x, t, cv=50)
    assert len(scores) == 50 and np.all(np.isfinite(scores))
    # A largest class of LARGEST members allows LARGEST stratified folds,
    # each with test and training rows; no fold's zero pulls the mean down.
    labels = v.cross_val_score("LogisticRegression", x, y, cv=LARGEST)
    assert len(labels) == LARGEST and np.mean(labels) > 0.8
    for train, test in v.StratifiedKFold(n_splits=LARGEST).split(x, y):
        assert train and test and sorted(train + test) == list(range(50))
