"""Metric functions on 10^6 samples (silhouette on 10^4 points) beside scikit-learn's, same arrays.

Ours and the peer are called in turn (medians of interleaved calls), each
row names the threads each side may use and checks the two answers agree.
Labels come as integers and, for the equality scores, as the same labels
held as floats (as a model's predictions often are)."""

import os

import numpy as np
from sklearn import metrics as sk

import vororo as v
from run import interleaved_medians

N = 1_000_000


def cases():
    rng = np.random.default_rng(0)
    y_true = rng.integers(0, 5, N)
    y_pred = np.where(rng.random(N) < 0.7, y_true, rng.integers(0, 5, N))
    true_f, pred_f = y_true.astype(np.float64), y_pred.astype(np.float64)
    binary = (y_true == 1).astype(np.int64)
    score = np.clip(binary * 0.3 + rng.random(N) * 0.7, 1e-6, 1 - 1e-6)
    proba = rng.random((N, 5))
    proba /= proba.sum(axis=1, keepdims=True)
    target = rng.normal(size=N)
    estimate = target + rng.normal(scale=0.3, size=N)
    points = rng.normal(size=(10_000, 8))
    clusters = rng.integers(0, 5, 10_000)
    points += clusters[:, None] * 1.5
    pool = len(os.sched_getaffinity(0))

    # name, ours, theirs, the peer's threads (NumPy's loops run on one; its
    # distances go through BLAS, which may use every core).
    rows = [
        ("accuracy", lambda: v.accuracy_score(y_true, y_pred), lambda: sk.accuracy_score(y_true, y_pred), 1),
        ("accuracy, labels as floats", lambda: v.accuracy_score(true_f, pred_f),
         lambda: sk.accuracy_score(true_f, pred_f), 1),
        ("zero-one loss, labels as floats", lambda: v.zero_one_loss(true_f, pred_f),
         lambda: sk.zero_one_loss(true_f, pred_f), 1),
        ("precision macro", lambda: v.precision_score(y_true, y_pred, "macro"),
         lambda: sk.precision_score(y_true, y_pred, average="macro"), 1),
        ("recall weighted", lambda: v.recall_score(y_true, y_pred, "weighted"),
         lambda: sk.recall_score(y_true, y_pred, average="weighted"), 1),
        ("f1 macro", lambda: v.f1_score(y_true, y_pred, "macro"),
         lambda: sk.f1_score(y_true, y_pred, average="macro"), 1),
        ("f1 weighted", lambda: v.f1_score(y_true, y_pred, "weighted"),
         lambda: sk.f1_score(y_true, y_pred, average="weighted"), 1),
        ("roc auc", lambda: v.roc_auc_score(binary, score), lambda: sk.roc_auc_score(binary, score), 1),
        ("log loss (5 classes)", lambda: v.log_loss(y_true, proba), lambda: sk.log_loss(y_true, proba), 1),
        ("r2", lambda: v.r2_score(target, estimate), lambda: sk.r2_score(target, estimate), 1),
        ("median absolute error", lambda: v.median_absolute_error(target, estimate),
         lambda: sk.median_absolute_error(target, estimate), 1),
        ("silhouette 10^4 x 8", lambda: v.silhouette_score(points, clusters),
         lambda: sk.silhouette_score(points, clusters), pool),
        ("adjusted rand", lambda: v.adjusted_rand_score(y_true, y_pred),
         lambda: sk.adjusted_rand_score(y_true, y_pred), 1),
    ]
    for name, ours, theirs, peer_threads in rows:
        repeat = 3 if "silhouette" in name else 9
        a, b = ours(), theirs()
        assert abs(a - b) <= 1e-6 * max(1.0, abs(b)), (name, a, b)
        check = "equal" if a == b else f"|d|={abs(a - b):.1e}"
        t_ours, t_theirs = interleaved_medians(ours, theirs, repeat=repeat, pause=0.05)
        yield (f"{name} [{check}; ours <={pool}t]", t_ours, f"scikit-learn {peer_threads}t", t_theirs)
