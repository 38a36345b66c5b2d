"""Metric functions on 10^6 samples (silhouette on 10^4 points) beside scikit-learn's, same arrays."""

import numpy as np
from sklearn import metrics as sk

import vororo as v
from run import best_of

N = 1_000_000


def cases():
    rng = np.random.default_rng(0)
    y_true = rng.integers(0, 5, N)
    y_pred = np.where(rng.random(N) < 0.7, y_true, rng.integers(0, 5, N))
    binary = (y_true == 1).astype(np.int64)
    score = np.clip(binary * 0.3 + rng.random(N) * 0.7, 1e-6, 1 - 1e-6)
    proba = rng.random((N, 5))
    proba /= proba.sum(axis=1, keepdims=True)
    target = rng.normal(size=N)
    estimate = target + rng.normal(scale=0.3, size=N)
    points = rng.normal(size=(10_000, 8))
    clusters = rng.integers(0, 5, 10_000)
    points += clusters[:, None] * 1.5

    rows = [
        ("accuracy", lambda: v.accuracy_score(y_true, y_pred), lambda: sk.accuracy_score(y_true, y_pred)),
        ("precision macro", lambda: v.precision_score(y_true, y_pred, "macro"),
         lambda: sk.precision_score(y_true, y_pred, average="macro")),
        ("recall weighted", lambda: v.recall_score(y_true, y_pred, "weighted"),
         lambda: sk.recall_score(y_true, y_pred, average="weighted")),
        ("f1 macro", lambda: v.f1_score(y_true, y_pred, "macro"),
         lambda: sk.f1_score(y_true, y_pred, average="macro")),
        ("f1 weighted", lambda: v.f1_score(y_true, y_pred, "weighted"),
         lambda: sk.f1_score(y_true, y_pred, average="weighted")),
        ("roc auc", lambda: v.roc_auc_score(binary, score), lambda: sk.roc_auc_score(binary, score)),
        ("log loss (5 classes)", lambda: v.log_loss(y_true, proba), lambda: sk.log_loss(y_true, proba)),
        ("r2", lambda: v.r2_score(target, estimate), lambda: sk.r2_score(target, estimate)),
        ("silhouette 10^4 x 8", lambda: v.silhouette_score(points, clusters),
         lambda: sk.silhouette_score(points, clusters)),
        ("adjusted rand", lambda: v.adjusted_rand_score(y_true, y_pred),
         lambda: sk.adjusted_rand_score(y_true, y_pred)),
    ]
    for name, ours, theirs in rows:
        repeat = 3 if "silhouette" in name else 5
        a, b = ours(), theirs()
        assert abs(a - b) <= 1e-6 * max(1.0, abs(b)), (name, a, b)
        yield (name, best_of(ours, repeat), "scikit-learn", best_of(theirs, repeat))
