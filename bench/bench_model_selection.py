"""Cross-validation and the parameter searches against scikit-learn's
(n_jobs=-1) on the same data in the same run; the case names carry the best
parameters and best scores of both sides (their folds differ, so the scores
agree only roughly)."""

import os
import time

import numpy as np

from run import best_of, interleaved_medians


def _settled(fn, repeat=1):
    time.sleep(0.3)
    return best_of(fn, repeat=repeat)


def _regression(n, p, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.normal(size=(n, p))
    return x, x @ rng.uniform(-1, 1, p) + 0.5 * rng.normal(size=n)


def _classes(n, p, seed=1):
    rng = np.random.default_rng(seed)
    x = rng.normal(size=(n, p))
    return x, (x[:, 0] + 0.5 * x[:, 1] + 0.5 * rng.normal(size=n) > 0).astype(np.int64)


def _short(params):
    return ",".join(f"{k}={v:.3g}" if isinstance(v, float) else f"{k}={v}" for k, v in sorted(params.items()))


def _search(label, ours, theirs, x, y):
    t_ours = _settled(lambda: ours.fit(x, y))
    t_theirs = _settled(lambda: theirs.fit(x, y))
    name = (f"{label} (best {_short(ours.best_params_)} {ours.best_score_:.4f} vs "
            f"{_short(theirs.best_params_)} {theirs.best_score_:.4f})")
    return name, t_ours, "scikit-learn", t_theirs


def cases():
    import vororo as zq
    from sklearn import linear_model as lm, neighbors, ensemble
    from sklearn.experimental import enable_halving_search_cv  # noqa: F401
    from sklearn.model_selection import (GridSearchCV, HalvingGridSearchCV, KFold, StratifiedKFold,
                                         cross_val_score)

    kfold = KFold(5, shuffle=True, random_state=42)
    strat = StratifiedKFold(5, shuffle=True, random_state=42)

    x, y = _regression(100_000, 50)
    alphas = list(np.logspace(-3, 3, 50))
    yield _search("GridSearchCV Ridge 50 alphas x 5 folds, 1e5x50",
                  zq.GridSearchCV("Ridge", {"alpha": alphas}),
                  GridSearchCV(lm.Ridge(), {"alpha": alphas}, cv=kfold, n_jobs=-1), x, y)
    ours, theirs = [], []
    t_ours, t_theirs = interleaved_medians(
        lambda: ours.append(zq.cross_val_score("Ridge", x, y)),
        lambda: theirs.append(cross_val_score(lm.Ridge(), x, y, cv=kfold, n_jobs=-1)), repeat=9, pause=0.3)
    yield (f"cross_val_score Ridge 1e5x50, 5 folds, interleaved medians (mean {np.mean(ours[0]):.4f} vs "
           f"{np.mean(theirs[0]):.4f})", t_ours, "scikit-learn", t_theirs)

    # Every fold scored by the class's own solver on both sides (lbfgs, C 1,
    # 100 iterations, tol 1e-4); scikit-learn's folds in worker processes.
    xl, yl = _classes(100_000, 20)
    ours, theirs = [], []
    zq.cross_val_score("LogisticRegression", xl, yl)  # warm both sides' pools
    cross_val_score(lm.LogisticRegression(), xl, yl, cv=strat, n_jobs=-1)
    t_ours, t_theirs = interleaved_medians(
        lambda: ours.append(zq.cross_val_score("LogisticRegression", xl, yl)),
        lambda: theirs.append(cross_val_score(lm.LogisticRegression(), xl, yl, cv=strat, n_jobs=-1)), repeat=9)
    yield (f"cross_val_score LogisticRegression 1e5x20, 5 folds, interleaved medians, load "
           f"{os.getloadavg()[0]:.1f} (mean {np.mean(ours[0]):.4f} vs {np.mean(theirs[0]):.4f})",
           t_ours, "scikit-learn", t_theirs)

    xc, yc = _classes(100_000, 10)
    cs = [0.001, 0.01, 0.1, 1.0, 10.0, 100.0]
    yield _search("GridSearchCV LogisticRegression 6 C, two classes, 1e5x10",
                  zq.GridSearchCV("LogisticRegression", {"C": cs}),
                  GridSearchCV(lm.LogisticRegression(), {"C": cs}, cv=strat, n_jobs=-1), xc, yc)
    ks = [1, 5, 15]
    yield _search("GridSearchCV KNeighborsClassifier k in 1,5,15, 1e5x10",
                  zq.GridSearchCV("KNeighborsClassifier", {"n_neighbors": ks}),
                  GridSearchCV(neighbors.KNeighborsClassifier(), {"n_neighbors": ks}, cv=strat, n_jobs=-1), xc, yc)

    xs, ys = xc[:10_000], yc[:10_000]
    forest = {"n_estimators": [20, 40], "max_depth": [4, 8]}
    yield _search("GridSearchCV RandomForestClassifier 2x2 grid, 1e4x10",
                  zq.GridSearchCV("RandomForestClassifier", forest),
                  GridSearchCV(ensemble.RandomForestClassifier(random_state=0), forest, cv=strat, n_jobs=-1), xs, ys)
    yield _search("HalvingGridSearchCV RandomForestClassifier 2x2 grid, 1e4x10",
                  zq.HalvingGridSearchCV("RandomForestClassifier", forest),
                  HalvingGridSearchCV(ensemble.RandomForestClassifier(random_state=0), forest, cv=strat,
                                      factor=3, n_jobs=-1), xs, ys)
