"""ML JSON commands end to end (input text to answer text) on 10^4 and 10^5
rows of 20 columns, beside the Python route on the same text: json.loads,
NumPy arrays, the scikit-learn estimator or metric (n_jobs=-1 where it has
one), json.dumps. Last, reading the input text beside orjson.loads.

Same problems on both sides: ridge alpha 1; logistic C 1, 100 iterations,
tol 1e-4; forest of 20 trees, depth 32, sqrt features (fewer trees than the
default keeps the run short); k-means k 8, 3 runs, 300 iterations, tol 1e-4;
isolation forest 100 trees of 256 samples, contamination 0.1, seed 42.
Ours uses the library's pool (all cores); scikit-learn n_jobs=-1 where it has it.
"""

import json
import os

import numpy as np

import vororo as v
from run import best_of

COLS = 20
# Row counts and repeats can be narrowed for a quick run on a busy machine.
ROWS = [int(r) for r in os.environ.get("ZQ_BENCH_ML_ROWS", "10000,100000").split(",")]
REPEAT = int(os.environ.get("ZQ_BENCH_ML_REPEAT", "3"))
ONLY = set(filter(None, os.environ.get("ZQ_BENCH_ML_ONLY", "").split(",")))


def data(n):
    rng = np.random.default_rng(0)
    x = rng.normal(size=(n, COLS))
    w = rng.normal(size=COLS)
    target = x @ w + rng.normal(scale=0.5, size=n)
    labels = (target > 0).astype(int)
    return x, target, labels


def texts(n):
    x, target, labels = data(n)
    rows = x.tolist()
    return {
        "ridge": json.dumps({"x_train": rows, "y_train": target.tolist(), "x_test": rows, "alpha": 1.0}),
        "logistic": json.dumps({"x_train": rows, "y_train": labels.tolist(), "x_test": rows, "c": 1.0,
                                "max_iter": 100}),
        "forest": json.dumps({"x_train": rows, "y_train": labels.tolist(), "x_test": rows, "n_estimators": 20}),
        "kmeans": json.dumps({"data": rows, "k": 8, "n_init": 3, "max_iter": 300}),
        "isolation": json.dumps({"data": rows}),
        "roc_auc": json.dumps({"name": "roc_auc_score", "y_true": labels.tolist(),
                               "y_score": (target + x[:, 0]).tolist()}),
    }


def py_ridge(text):
    from sklearn.linear_model import Ridge
    d = json.loads(text)
    m = Ridge(alpha=d["alpha"]).fit(np.array(d["x_train"]), np.array(d["y_train"]))
    return json.dumps({"coef": m.coef_.tolist(), "intercept": float(m.intercept_),
                       "predictions": m.predict(np.array(d["x_test"])).tolist()})


def py_logistic(text):
    from sklearn.linear_model import LogisticRegression
    d = json.loads(text)
    m = LogisticRegression(C=d["c"], max_iter=d["max_iter"], tol=1e-4)
    m.fit(np.array(d["x_train"]), np.array(d["y_train"]))
    return json.dumps({"classes": m.classes_.tolist(), "predictions": m.predict(np.array(d["x_test"])).tolist()})


def py_forest(text):
    from sklearn.ensemble import RandomForestClassifier
    d = json.loads(text)
    m = RandomForestClassifier(n_estimators=d["n_estimators"], max_depth=32, max_features="sqrt", n_jobs=-1,
                               random_state=0)
    m.fit(np.array(d["x_train"]), np.array(d["y_train"]))
    return json.dumps({"classes": m.classes_.tolist(), "feature_importances": m.feature_importances_.tolist(),
                       "predictions": m.predict(np.array(d["x_test"])).tolist()})


def py_kmeans(text):
    from sklearn.cluster import KMeans
    d = json.loads(text)
    m = KMeans(n_clusters=d["k"], n_init=d["n_init"], max_iter=d["max_iter"], tol=1e-4, random_state=0)
    m.fit(np.array(d["data"]))
    return json.dumps({"labels": m.labels_.tolist(), "inertia": round(float(m.inertia_), 6)})


def py_isolation(text):
    from sklearn.ensemble import IsolationForest
    d = json.loads(text)
    x = np.array(d["data"])
    m = IsolationForest(n_estimators=100, max_samples=256, contamination=0.1, random_state=42, n_jobs=-1).fit(x)
    return json.dumps({"labels": m.predict(x).tolist(), "scores": m.score_samples(x).tolist(),
                       "threshold": float(m.offset_)})


def py_roc_auc(text):
    from sklearn.metrics import roc_auc_score
    d = json.loads(text)
    return json.dumps({"value": float(roc_auc_score(np.array(d["y_true"]), np.array(d["y_score"])))})


COMMANDS = {
    "ridge": (v.ml_ridge, py_ridge),
    "logistic": (v.ml_logistic_regression, py_logistic),
    "forest": (v.ml_random_forest_classifier, py_forest),
    "kmeans": (v.ml_kmeans_fit_predict, py_kmeans),
    "isolation": (v.ml_isolation_forest, py_isolation),
    "roc_auc": (v.ml_metric_score, py_roc_auc),
}


def check(name, ours, theirs):
    a, b = json.loads(ours), json.loads(theirs)
    if name == "roc_auc":
        return f"auc {a['value']:.4f}/{b['value']:.4f}"
    if name in ("logistic", "forest"):
        return f"{len(a['predictions'])} labels"
    if name == "ridge":
        return f"max |dcoef| {max(abs(p - q) for p, q in zip(a['coef'], b['coef'])):.1e}"
    if name == "kmeans":
        return f"inertia {a['inertia']:.0f}/{b['inertia']:.0f}"
    return f"{a['labels'].count(-1)}/{b['labels'].count(-1)} outliers"


def cases():
    try:
        import orjson
    except ImportError:
        orjson = None
    for n in ROWS:
        t = texts(n)
        for name, (ours, theirs) in COMMANDS.items():
            if ONLY and name not in ONLY:
                continue
            repeat = 1 if n >= 100_000 and name in ("forest", "kmeans") else REPEAT
            note = check(name, ours(t[name]), theirs(t[name]))
            yield (f"ml_{name} {n} x {COLS} ({note})", best_of(lambda: ours(t[name]), repeat), "python+sklearn",
                   best_of(lambda: theirs(t[name]), repeat))
        # Reading alone: a model command whose fit only keeps the rows (no test rows).
        reading = json.dumps({"x_train": json.loads(t["ridge"])["x_train"], "y": json.loads(t["ridge"])["y_train"]})
        if orjson is not None:
            yield (f"read {len(reading) >> 20} MiB ({n} x {COLS})", best_of(lambda: v.ml_knn_regressor(reading), 3),
                   "orjson.loads", best_of(lambda: orjson.loads(reading), 3))


if __name__ == "__main__":
    for row in cases():
        print(row)
