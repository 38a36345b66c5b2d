"""The iterative linear fits reach the optimum of their own objective whatever
the data's units and offsets.

Each fit is checked against a reference solved tightly in NumPy on the same
objective (an exact active-set solve for the elastic net, Newton's method for
the logistic loss and the squared hinge), at offsets 0 ... 1e6 and scales
1e-16 ... 1e16, with relative tolerances on the objective and on the
predictions. The references share nothing with the library's solvers but the
objective."""

import json

import numpy as np
import pytest

import vororo as v

SCALES = [1.0, 1e-5, 1e-16, 1e6, 1e16]


# ---------------------------------------------------------------- elastic net

def correlated(n=500, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.normal(size=(n, 6))
    x[:, 1] = x[:, 0] + 0.1 * rng.normal(size=n)
    y = x @ np.array([1.0, 2.0, 0.0, -1.0, 0.5, 0.0]) + 0.3 * rng.normal(size=n)
    return x, y


def enet_reference(x, y, alpha, l1_ratio):
    """Coefficients and intercept of (1/2n)||yc - Xs v||^2 + l1 |v|_1 + (l2/2)|v|^2
    on the columns standardised by their population std: cyclic descent to
    find the signs, then the exact solve on the active set, checked by its
    optimality conditions."""
    n = len(y)
    mu, sd = x.mean(0), x.std(0)
    xs, yc = (x - mu) / sd, y - y.mean()
    l1, l2 = alpha * l1_ratio, alpha * (1 - l1_ratio)
    g, c = xs.T @ xs / n, xs.T @ yc / n
    w = np.zeros(x.shape[1])
    for _ in range(3000):
        for j in range(len(w)):
            rho = c[j] - g[j] @ w + g[j, j] * w[j]
            w[j] = np.sign(rho) * max(abs(rho) - l1, 0.0) / (g[j, j] + l2)
    active = w != 0
    a = g[np.ix_(active, active)] + l2 * np.eye(active.sum())
    w[active] = np.linalg.solve(a, c[active] - l1 * np.sign(w[active]))
    grad = c - g @ w - l2 * w
    assert np.all(np.abs(grad[~active]) <= l1 * (1 + 1e-9))
    assert np.allclose(grad[active], l1 * np.sign(w[active]), rtol=0, atol=1e-12 * np.abs(c).max())
    coef = w / sd
    return coef, y.mean() - coef @ mu


@pytest.fixture(scope="module")
def enet_case():
    x, y = correlated()
    refs = {}

    def reference(ratio, scale):
        # The lasso's optimum scales with s; the ridge part of the elastic
        # net does not (l2 * s against s^2), so each scale has its own.
        key = (ratio, 1.0 if ratio == 1.0 else scale)
        if key not in refs:
            coef, b = enet_reference(x, y * key[1], 1e-3 * key[1], ratio)
            refs[key] = (coef / key[1], b / key[1])
        return refs[key]

    return x, y, reference


@pytest.mark.parametrize("scale", SCALES)
@pytest.mark.parametrize("tol", [1e-4, 0.0])
@pytest.mark.parametrize("name,ratio", [("Lasso", 1.0), ("ElasticNet", 0.5)])
@pytest.mark.parametrize("offset", [0.0, 1e6])
def test_coordinate_descent_in_any_units(enet_case, name, ratio, scale, tol, offset):
    """alpha and y scaled together scale the lasso's coefficients; an offset on X
    changes nothing (the columns are centred beside the intercept). The old
    absolute stop ended after one sweep at 1e-5 and left every coefficient 0
    at 1e-16, also with tol=0."""
    x, y, reference = enet_case
    coef_ref, b_ref = reference(ratio, scale)
    params = {"alpha": 1e-3 * scale, "tol": tol, "max_iter": 1000}
    if name == "ElasticNet":
        params["l1_ratio"] = ratio
    m = getattr(v, name)(**params)
    xo = x + offset
    m.fit(xo, y * scale)
    want = x @ coef_ref + b_ref
    got = m.predict(xo) / scale
    # tol=1e-4 stops at a duality gap of 1e-4 ||y||^2; tol=0 runs every sweep.
    # (Two correlated columns: their coefficients settle more slowly than the predictions.)
    rtol, coef_rtol = (2e-3, 2e-2) if tol else (1e-6, 1e-4)
    assert np.max(np.abs(got - want)) <= rtol * np.max(np.abs(want))
    assert np.max(np.abs(np.asarray(m.coef_) / scale - coef_ref)) <= coef_rtol * np.abs(coef_ref).max()
    if tol:
        assert m.n_iter_ < 1000  # stopped by the relative rule, not by max_iter


def test_coordinate_descent_doors_agree_at_tiny_units(enet_case):
    """The JSON command and the fold shortcut of a search run the same sweeps and stop as the class."""
    x, y, _ = enet_case
    s = 1e-16
    m = v.Lasso(alpha=1e-3 * s)
    m.fit(x, y * s)
    doc = {"x": x.tolist(), "y": (y * s).tolist(), "x_test": x[:20].tolist(), "alpha": 1e-3 * s}
    assert np.allclose(json.loads(v.ml_lasso(json.dumps(doc)))["predictions"], m.predict(x[:20]),
                       rtol=1e-9, atol=0)
    # "f1" on a regressor means R^2 from full fits; "auto" takes the fold shortcut.
    means = []
    for scoring in ("auto", "f1"):
        search = v.GridSearchCV("Lasso", {"alpha": [1e-3 * s, 2e-3 * s]}, cv=3, seed=2, scoring=scoring)
        search.fit(x, y * s)
        means.append(np.array(search.cv_results_["mean_test_score"]))
    assert np.allclose(means[0], means[1], rtol=0, atol=1e-6)
    assert means[0].min() > 0.9  # R^2, as at s = 1


# ------------------------------------------------------------------ logistic

def logistic_objective(x, t, coef, intercept, c):
    """Mean log-loss + (1 / (2 n C)) ||w||^2 over raw columns; coef is p x K
    for K classes (softmax) or a vector (two classes, sigmoid)."""
    n = len(t)
    lam = 1.0 / (n * c)
    z = x @ coef + intercept
    if z.ndim == 1:
        loss = np.mean(np.logaddexp(0, z) - t * z)
    else:
        zmax = z.max(1, keepdims=True)
        lse = zmax[:, 0] + np.log(np.exp(z - zmax).sum(1))
        loss = np.mean(lse - z[np.arange(n), t])
    return loss + 0.5 * lam * np.sum(coef * coef)


def logistic_reference(x, t, c, k, fit_intercept=True):
    """Newton's method with backtracking, on columns centred (beside the
    intercept) and standardised, mapped back; k classes (k=2: sigmoid)."""
    n, p = x.shape
    mu = x.mean(0) if fit_intercept else np.zeros(p)
    sd = np.sqrt(((x - mu) ** 2).mean(0))
    sd[sd == 0] = 1.0
    xs = (x - mu) / sd
    lam = 1.0 / (n * c)
    pen = lam / sd ** 2  # the raw penalty, on the standardised weights
    kk = 1 if k == 2 else k
    a = np.hstack([xs, np.ones((n, 1))]) if fit_intercept else xs
    q = a.shape[1]
    pw = np.concatenate([pen, [0.0]]) if fit_intercept else pen
    y1 = np.eye(k)[t] if kk > 1 else t.astype(float)

    def f_g_h(theta):
        th = theta.reshape(q, kk)
        z = a @ th
        if kk == 1:
            pr = 1 / (1 + np.exp(-z[:, 0]))
            f = np.mean(np.logaddexp(0, z[:, 0]) - y1 * z[:, 0])
            r = (pr - y1)[:, None]
            hess = (a.T * (pr * (1 - pr))) @ a / n
        else:
            zm = z - z.max(1, keepdims=True)
            pr = np.exp(zm) / np.exp(zm).sum(1, keepdims=True)
            f = np.mean(np.log(np.exp(zm).sum(1)) - zm[np.arange(n), t])
            r = pr - y1
            hess = np.zeros((q * kk, q * kk))
            for i in range(kk):
                for j in range(kk):
                    wgt = pr[:, i] * ((i == j) - pr[:, j])
                    hess[i::kk, j::kk] = (a.T * wgt) @ a / n
        f += 0.5 * np.sum(pw[:, None] * th * th)
        grad = (a.T @ r / n + pw[:, None] * th).ravel()
        hess = hess + np.diag(np.repeat(pw, kk))
        return f, grad, hess

    theta = np.zeros(q * kk)
    f, g, h = f_g_h(theta)
    for _ in range(100):
        # Jacobi-scaled: penalty and data curvatures may differ by 1e30; the
        # softmax's intercepts are free up to a common shift (lstsq's minimum norm).
        dh = 1 / np.sqrt(np.diag(h))
        step = dh * np.linalg.lstsq(h * np.outer(dh, dh), -g * dh, rcond=None)[0]
        s = 1.0
        while s > 1e-12:
            f2, g2, h2 = f_g_h(theta + s * step)
            if f2 <= f + 1e-4 * s * (g @ step):
                break
            s /= 2
        if s <= 1e-12 or np.max(np.abs(g2)) < 1e-15:
            theta = theta + s * step if s > 1e-12 else theta
            break
        theta, f, g, h = theta + s * step, f2, g2, h2
    th = theta.reshape(q, kk)
    coef = th[:p] / sd[:, None]
    intercept = (th[p] if fit_intercept else np.zeros(kk)) - mu @ coef
    if kk == 1:
        return coef[:, 0], intercept[0]
    return coef, intercept


def logistic_model_coefs(m, k):
    if k == 2:
        return np.asarray(m.coef_, dtype=float).ravel(), float(np.ravel(m.intercept_)[0])
    return np.asarray(m.coef_, dtype=float).T, np.asarray(m.intercept_, dtype=float)


def gaussian_classes(k, n=2000, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.normal(size=(n, 5))
    if k == 2:
        t = (x @ np.array([1.0, -1.0, 0.5, 0.0, 2.0]) + rng.logistic(size=n) > 0).astype(np.int64)
    else:
        t = np.digitize(x[:, 0] + 0.7 * x[:, 1] + 0.5 * rng.normal(size=n), [-0.6, 0.6]).astype(np.int64)
    return x, t


LOGISTIC_CASES = [  # classes, offset, scale, C, fit_intercept
    (2, 0.0, 1.0, 1.0, True),
    (2, 1e4, 1.0, 1.0, True),
    (2, 1e5, 1.0, 1.0, True),
    (2, 1e6, 1.0, 1.0, True),
    (2, 1e6, 1e-3, 1.0, True),
    (2, 0.0, 1e6, 1.0, True),
    (2, 0.0, 1e-6, 1.0, True),
    (2, 0.0, 1e16, 1.0, True),
    (2, 0.0, 1e-16, 1.0, True),
    (2, 1e5, 1.0, 1e-3, True),
    (2, 0.0, 1e6, 1e4, True),
    (2, 3.0, 1.0, 1.0, False),
    (2, 0.0, 1e6, 1.0, False),
    (3, 0.0, 1.0, 1.0, True),
    (3, 1e5, 1.0, 1.0, True),
    (3, 0.0, 1e-6, 1.0, True),
    (3, 1e6, 1e6, 1.0, True),
]


@pytest.mark.parametrize("k,offset,scale,c,fit_intercept", LOGISTIC_CASES)
def test_logistic_reaches_its_optimum_in_any_units(k, offset, scale, c, fit_intercept):
    """At +1e5 the old fit stopped after three iterations at accuracy 0.50."""
    x, t = gaussian_classes(k)
    xo = offset + scale * x
    m = v.LogisticRegression(C=c, fit_intercept=fit_intercept)
    m.fit(xo, t)
    coef, b = logistic_model_coefs(m, k)
    coef_ref, b_ref = logistic_reference(xo, t, c, k, fit_intercept)
    f = logistic_objective(xo, t, coef, b, c)
    f_ref = logistic_objective(xo, t, coef_ref, b_ref, c)
    assert f <= f_ref * (1 + 1e-6) + 1e-12
    p = np.asarray(m.predict_proba(xo))
    z = xo @ coef_ref + b_ref
    if k == 2:
        p_ref = 1 / (1 + np.exp(-z))
        assert np.max(np.abs(p[:, 1] - p_ref)) < 2e-3
    else:
        e = np.exp(z - z.max(1, keepdims=True))
        assert np.max(np.abs(p - e / e.sum(1, keepdims=True))) < 2e-3


def churn_like(n=16000, seed=3):
    """Raw columns in their units (age, income 1e4-5e5, tenure in days, a
    year, a balance up to 1e7) beside one-hot columns: 217 columns."""
    rng = np.random.default_rng(seed)
    age = rng.integers(18, 90, n).astype(float)
    income = rng.uniform(1e4, 5e5, n)
    tenure = rng.integers(0, 4000, n).astype(float)
    year = rng.integers(1990, 2024, n).astype(float)
    balance = rng.exponential(1e6, n).clip(0, 1e7)
    onehot = np.eye(212)[rng.integers(0, 212, n)]
    z = -4.0 + 0.08 * (age - 50) - 1e-5 * (income - 2e5) + 1.5e-3 * (tenure - 2000) + 6e-7 * (balance - 1e6) \
        + 2.0 * onehot[:, :10].sum(1)
    t = (z + rng.logistic(size=n) > 0).astype(np.int64)
    return np.column_stack([age, income, tenure, year, balance, onehot]), t


@pytest.fixture(scope="module")
def churn():
    return churn_like()


def test_logistic_on_raw_churn_columns(churn):
    """The old fit ran to max_iter and ended with a log loss of 31.9 (zero
    weights give 0.693): every row predicted positive."""
    x, t = churn
    tr, te = slice(0, 12000), slice(12000, None)
    m = v.LogisticRegression()
    m.fit(x[tr], t[tr])
    coef, b = logistic_model_coefs(m, 2)
    coef_ref, b_ref = logistic_reference(x[tr], t[tr], 1.0, 2)
    f, f_ref = (logistic_objective(x[tr], t[tr], cf, bb, 1.0) for cf, bb in ((coef, b), (coef_ref, b_ref)))
    assert f < np.log(2) and f <= f_ref * (1 + 1e-5)
    acc = np.mean(m.predict(x[te]) == t[te])
    acc_ref = np.mean(((x[te] @ coef_ref + b_ref) >= 0).astype(np.int64) == t[te])
    assert acc >= acc_ref - 0.005
    # One column in its units alone: the intercept of the rate, not -3412.
    one = v.LogisticRegression()
    one.fit(x[tr, 1:2], t[tr])
    rate = t[tr].mean()
    assert abs(float(np.ravel(one.intercept_)[0])) < 10
    assert np.asarray(one.predict_proba(x[te, 1:2]))[:, 1].mean() == pytest.approx(rate, rel=0.2)


@pytest.mark.parametrize("max_iter", [1, 2, 3, 5, 8, 13, 1000])
def test_logistic_never_ends_above_its_start(churn, max_iter):
    """Whatever the iteration limit, the objective is at most that of zero
    weights (a point is taken only after its line-search test)."""
    x, t = churn
    m = v.LogisticRegression(C=1e3, max_iter=max_iter)
    m.fit(x[:4000], t[:4000])
    coef, b = logistic_model_coefs(m, 2)
    assert logistic_objective(x[:4000], t[:4000], coef, b, 1e3) <= np.log(2)


def test_logistic_folds_agree_on_a_small_c(churn):
    """Inside cross-validation the old folds scored 0.92, 0.12, 0.92, 0.92, 0.52."""
    x, t = churn
    scores = v.cross_val_score(v.LogisticRegression(C=0.001), x[:8000], t[:8000], cv=5)
    assert max(scores) - min(scores) < 0.03
    assert min(scores) >= 1 - t[:8000].mean() + 0.01  # every fold learns more than the larger class


def test_year_and_price_table():
    """A table with a year and a price column scored 0.52 where a tight fit scores 0.68."""
    rng = np.random.default_rng(5)
    n = 3000
    year = rng.integers(1995, 2024, n).astype(float)
    price = rng.lognormal(10, 0.6, n)
    t = ((year - 2010) / 8 - (np.log(price) - 10) + rng.logistic(size=n) > 0).astype(np.int64)
    x = np.column_stack([year, price])
    m = v.LogisticRegression()
    m.fit(x, t)
    coef_ref, b_ref = logistic_reference(x, t, 1.0, 2)
    acc_ref = np.mean(((x @ coef_ref + b_ref) >= 0) == t)
    assert m.score(x, t) >= acc_ref - 0.005
    assert acc_ref > 0.6


# ------------------------------------------------------------------ LinearSVC

def squared_hinge(x, s, w, b, c):
    return 0.5 * w @ w + c * np.sum(np.maximum(0.0, 1 - s * (x @ w + b)) ** 2)


def squared_hinge_reference(x, s, c):
    """Generalised Newton with backtracking on the centred columns (the
    intercept is not penalised), to a gradient 1e-13 of the starting one."""
    mu = x.mean(0)
    xc = x - mu
    n, p = x.shape
    a = np.hstack([xc, np.ones((n, 1))])
    pen = np.concatenate([np.ones(p), [0.0]])

    def fg(th):
        m = 1 - s * (a @ th)
        act = m > 0
        f = 0.5 * np.sum(pen * th * th) + c * np.sum(m[act] ** 2)
        g = pen * th - 2 * c * a[act].T @ (s[act] * m[act])
        return f, g, act

    th = np.zeros(p + 1)
    f, g, act = fg(th)
    g0 = np.linalg.norm(g)
    for _ in range(200):
        h = np.diag(pen) + 2 * c * a[act].T @ a[act] + 1e-12 * np.eye(p + 1)
        d = np.linalg.solve(h, -g)
        st = 1.0
        while st > 1e-14:
            f2, g2, act2 = fg(th + st * d)
            if f2 <= f + 1e-4 * st * (g @ d):
                break
            st /= 2
        th, f, g, act = th + st * d, f2, g2, act2
        if np.linalg.norm(g) <= 1e-13 * g0:
            break
    w = th[:p]
    return w, th[p] - mu @ w


SVC_CASES = [(0.0, 1.0), (1e5, 1.0), (1e6, 1.0), (1e6, 1e-3), (0.0, 1e-3), (0.0, 1e6), (0.0, 1e-6), (1e6, 1e6)]


@pytest.mark.parametrize("offset,scale", SVC_CASES)
def test_linear_svc_reaches_its_optimum_in_any_units(offset, scale):
    """LinearSVC().fit(1e6 + 1e-3 * X, y) scored 0.50: its Newton system on
    the raw columns could not be factorised."""
    rng = np.random.default_rng(1)
    x = rng.normal(size=(2000, 5))
    t = (x @ np.array([1.0, -1.0, 0.5, 0.0, 2.0]) + 0.5 * rng.normal(size=2000) > 0).astype(np.int64)
    s = 2.0 * t - 1
    xo = offset + scale * x
    m = v.LinearSVC()
    m.fit(xo, t)
    w, b = np.asarray(m.coef_, dtype=float).ravel(), float(np.ravel(m.intercept_)[0])
    w_ref, b_ref = squared_hinge_reference(xo, s, 1.0)
    f, f_ref = squared_hinge(xo, s, w, b, 1.0), squared_hinge(xo, s, w_ref, b_ref, 1.0)
    assert f <= f_ref * (1 + 1e-6)
    dec, dec_ref = np.asarray(m.decision_function(xo)), xo @ w_ref + b_ref
    assert np.max(np.abs(dec - dec_ref)) <= 1e-3 * max(1.0, np.max(np.abs(dec_ref)))


def test_linear_svc_one_against_rest_at_an_offset():
    x, t = gaussian_classes(3)
    base = v.LinearSVC()
    base.fit(x, t)
    shifted = v.LinearSVC()
    shifted.fit(x + 1e6, t)
    assert np.allclose(shifted.decision_function(x + 1e6), base.decision_function(x), rtol=0, atol=1e-5)


# ------------------------------------------------------------------ SGD, LinearSVR

@pytest.mark.parametrize("offset", [1e4, 1e6])
def test_sgd_the_same_at_any_offset(offset):
    """The steps run on columns centred beside the unpenalised intercept: from
    centred columns, the same path up to rounding. The old fits overflowed at +1e5."""
    x, t = gaussian_classes(2)
    x = x - x.mean(0)
    y = x @ np.array([1.0, -1.0, 0.5, 0.0, 2.0]) + 3 + 0.3 * np.random.default_rng(2).normal(size=len(t))
    for make, target, method in ((v.SGDClassifier, t, "decision_function"), (v.SGDRegressor, y, "predict")):
        a, b = make(), make()
        a.fit(x, target)
        b.fit(x + offset, target)
        pa, pb = np.asarray(getattr(a, method)(x)), np.asarray(getattr(b, method)(x + offset))
        assert np.max(np.abs(pa - pb)) <= 1e-6 * np.max(np.abs(pa))


@pytest.mark.parametrize("scale", [1e-16, 1e-6, 1e6, 1e16])
def test_sgd_regressor_in_any_units_of_y(scale):
    """The squared-error objective scales with y^2 and its steps with y, so
    only the stops could tell the units apart: they are relative to the loss
    of predicting the mean."""
    x, _ = gaussian_classes(2)
    y = x @ np.array([1.0, -1.0, 0.5, 0.0, 2.0]) + 3 + 0.3 * np.random.default_rng(2).normal(size=len(x))
    a, b = v.SGDRegressor(), v.SGDRegressor()
    a.fit(x, y)
    b.fit(x, y * scale)
    assert b.n_iter_ == a.n_iter_
    assert np.allclose(b.predict(x) / scale, a.predict(x), rtol=1e-9, atol=0)


@pytest.mark.parametrize("scale", [1e-16, 1e-6, 1e6, 1e16])
def test_linear_svr_in_any_units_of_y(scale):
    """With y, epsilon and C scaled together the objective scales by s^2 and
    its optimum by s; the old absolute floor under an update left every
    weight 0 at 1e-16."""
    x, _ = gaussian_classes(2, n=600)
    y = x @ np.array([1.0, -1.0, 0.5, 0.0, 2.0]) + 3 + 0.3 * np.random.default_rng(2).normal(size=len(x))
    a, b = v.LinearSVR(C=1.0, epsilon=0.1), v.LinearSVR(C=scale, epsilon=0.1 * scale)
    a.fit(x, y)
    b.fit(x, y * scale)
    assert np.allclose(b.predict(x) / scale, a.predict(x), rtol=1e-6, atol=1e-9)
    assert a.score(x, y) > 0.9
