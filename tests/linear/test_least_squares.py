"""Least squares on the data real tables hold: dependent columns, as many rows
as columns, more columns than rows, values of 1e-150 and 1e150, columns of
1e8 beside columns of 1e-8, measurements near 1e6 and 1e9 with a small
spread. Every fit answers as numpy's lstsq does on the centred problem with
each column and y brought to unit size (a dependent column gets its
minimum-norm share), on one core as on all; every door to the solver (the
classes, the JSON commands, the searches' shortcuts, RidgeClassifier) gives
the same answers."""

import json
import os
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import vororo as v


def dependent(rng):
    x = rng.standard_normal((1000, 60))
    x[:, 1] = 2 * x[:, 0]
    return x, x @ rng.standard_normal(60) + 0.01 * rng.standard_normal(1000)


def square(n):
    def make(rng):
        x = rng.standard_normal((n, n))
        return x, x @ rng.standard_normal(n) + rng.standard_normal(n)
    return make


def wide(rng):
    x = rng.standard_normal((50, 500))
    return x, x @ rng.standard_normal(500)


def scaled(factor):
    def make(rng):
        x = rng.standard_normal((200, 60))
        return x * factor, (x @ rng.standard_normal(60) + 0.1 * rng.standard_normal(200)) * factor
    return make


def mixed(rng):
    x = rng.standard_normal((300, 6)) * np.array([1e8, 1e8, 1e8, 1e-8, 1e-8, 1e-8])
    return x, x @ np.array([1e-8, 2e-8, 3e-8, 1e8, 2e8, 3e8]) + rng.standard_normal(300)


def offset(at, spread, n=2000, p=3):
    def make(rng):
        x = at + spread * rng.standard_normal((n, p))
        return x, (x - at) @ np.linspace(1.0, 3.0, p) + 0.1 * spread * rng.standard_normal(n)
    return make


CASES = {
    "dependent columns": dependent,
    "64 x 64": square(64),
    "65 x 65": square(65),
    "wide 50 x 500": wide,
    "times 1e-150": scaled(1e-150),
    "times 1e150": scaled(1e150),
    "1e8 beside 1e-8": mixed,
    "offset 1e6": offset(1e6, 0.01),
    "offset 1e9": offset(1e9, 1e-3),
    "wide offset 1e6": offset(1e6, 0.01, 50, 500),
}


def case(name):
    return CASES[name](np.random.default_rng(sorted(CASES).index(name)))


def unit_problem(x, y, intercept):
    """The centred (shifted by the first row first, which is exact for data
    near an offset), unit-size problem: its matrix, target, column and target
    sizes. Columns without spread are zero and keep size 1."""
    if intercept:
        xs, ys = x - x[0], y - y[0]
        xc, yc = xs - xs.mean(0), ys - ys.mean()
        flat = x.max(0) == x.min(0)
    else:
        xc, yc = x.copy(), y.copy()
        flat = np.all(x == 0, axis=0)
    # Sizes through a power of two, so 1e-150 and 1e150 square in range.
    col_scale = 2.0 ** -np.floor(np.log2(np.maximum(np.abs(xc).max(0), 1e-300)))
    y_scale = 2.0 ** -np.floor(np.log2(max(np.abs(yc).max(), 1e-300)))
    size = np.linalg.norm(xc * col_scale, axis=0) / col_scale
    size[flat] = 1.0
    xc[:, flat] = 0.0
    y_size = np.linalg.norm(yc * y_scale) / y_scale
    return xc / size, yc / y_size, size, y_size


def lstsq_unit(x, y, intercept):
    """lstsq's solution of the unit-size problem and that problem's condition
    number (over the singular values lstsq keeps)."""
    a, b, _, _ = unit_problem(x, y, intercept)
    solution, _, _, s = np.linalg.lstsq(a, b, rcond=None)
    kept = s[s > np.finfo(float).eps * max(a.shape) * s[0]]
    return solution, kept[0] / kept[-1]


def in_units(x, y, coef, intercept):
    _, _, size, y_size = unit_problem(x, y, intercept)
    return np.asarray(coef) * size / y_size


@pytest.mark.parametrize("intercept", [True, False], ids=["intercept", "no intercept"])
@pytest.mark.parametrize("name", sorted(CASES))
def test_least_squares_answers_as_lstsq_on_the_unit_size_problem(name, intercept):
    x, y = case(name)
    m = v.LinearRegression(fit_intercept=intercept)
    m.fit(x, y)
    # The unit-size solution is dimensionless: one tolerance serves every
    # scale, as far as the problem's conditioning lets two solvers agree
    # (measurements near 1e9 without an intercept are four columns that
    # coincide to 1e-12).
    want, kappa = lstsq_unit(x, y, intercept)
    tol = max(1e-10, 1e-14 * kappa) * max(1.0, np.abs(want).max())
    assert np.allclose(in_units(x, y, m.coef_, intercept), want, rtol=0, atol=tol)
    if intercept:
        # The intercept puts the fit through the means (measured beside the
        # sizes it is made of, as the offset data cancel in it).
        through = m.intercept_ + x.mean(0) @ np.asarray(m.coef_)
        assert abs(through - y.mean()) <= 1e-12 * (np.abs(x.mean(0)) @ np.abs(m.coef_) + abs(y.mean()))
    else:
        assert m.intercept_ == 0.0
    if not name.startswith("offset"):
        scale = np.abs(y).max()
        assert np.allclose(m.predict(x) / scale, x @ np.asarray(m.coef_) / scale + m.intercept_ / scale, atol=1e-12)


@pytest.mark.parametrize("intercept", [True, False], ids=["intercept", "no intercept"])
@pytest.mark.parametrize("factor", [1e-300, 1e-310, 1e-316, 1e300])
@pytest.mark.parametrize("estimator", ["LinearRegression", "Ridge"])
def test_a_target_in_tiny_or_huge_units_gets_coefficients_in_those_units(estimator, factor, intercept):
    # Coefficients near 1e-310 are subnormal but representable: the fit
    # answers them (as far as y's own subnormal digits go), never blaming X.
    rng = np.random.default_rng(11)
    x = rng.standard_normal((300, 5))
    y = x @ np.arange(1.0, 6.0) + 0.5 + 0.1 * rng.standard_normal(300)
    # The coefficients follow y's unit at any penalty.
    alpha = {"alpha": 3.0} if estimator == "Ridge" else {}
    unit = getattr(v, estimator)(fit_intercept=intercept, **alpha)
    unit.fit(x, y)
    m = getattr(v, estimator)(fit_intercept=intercept, **alpha)
    m.fit(x, y * factor)
    digits_lost = np.finfo(float).smallest_subnormal / (factor * np.abs(y).min())
    tol = max(1e-10, 1e3 * digits_lost)
    assert np.allclose(np.asarray(m.coef_) / factor, unit.coef_, rtol=tol, atol=0)
    assert m.intercept_ / factor == pytest.approx(unit.intercept_, rel=tol, abs=tol)


def test_a_dependent_column_gets_its_minimum_norm_share():
    x, y = case("dependent columns")
    m = v.LinearRegression()
    m.fit(x, y)
    # Column 1 is twice column 0: in unit size they are one column, and share
    # its coefficient equally.
    unit = in_units(x, y, m.coef_, True)
    assert unit[0] == pytest.approx(unit[1], rel=1e-10)
    assert abs(m.coef_[0]) < 10  # not the 1e14 a Cholesky of a rounding pivot gave
    # Two equal columns split one slope.
    two = v.LinearRegression()
    two.fit(np.array([[0.0, 0.0], [0.0, 0.0], [2.0, 2.0], [2.0, 2.0]]), [0.0, 0.0, 2.0, 2.0])
    assert two.coef_ == pytest.approx([0.5, 0.5], abs=1e-15)


def coefficients_in_child(names, cores):
    code = textwrap.dedent(f"""
        import os, json, numpy as np, vororo as v, test_least_squares as t
        if {cores} == 1:
            os.sched_setaffinity(0, {{min(os.sched_getaffinity(0))}})
        out = {{}}
        for name in {names!r}:
            x, y = t.case(name)
            for intercept in (True, False):
                m = v.LinearRegression(fit_intercept=intercept); m.fit(x, y)
                out[f"{{name}} {{intercept}}"] = [float(c) for c in m.coef_]
        print(json.dumps(out))
    """)
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(__file__), os.path.dirname(v.__file__)])
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, timeout=300)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def test_one_core_and_all_cores_give_the_same_fits():
    names = sorted(CASES)
    one = coefficients_in_child(names, 1)
    for name in names:
        x, y = case(name)
        for intercept in (True, False):
            m = v.LinearRegression(fit_intercept=intercept)
            m.fit(x, y)
            got, want = np.asarray(m.coef_), np.asarray(one[f"{name} {intercept}"])
            assert np.allclose(got, want, rtol=1e-12, atol=1e-12 * np.abs(want).max()), name


def ridge_reference(x, y, alpha):
    """Ridge with an intercept in numpy: the centred problem (shifted by the
    first row first, exact near an offset) with the penalty as extra rows,
    through lstsq."""
    xs, ys = x - x[0], y - y[0]
    xc, yc = xs - xs.mean(0), ys - ys.mean()
    a = np.vstack([xc, np.sqrt(alpha) * np.eye(x.shape[1])])
    b = np.concatenate([yc, np.zeros(x.shape[1])])
    coef = np.linalg.lstsq(a, b, rcond=None)[0]
    return coef, (y[0] + ys.mean()) - (x[0] + xs.mean(0)) @ coef


@pytest.mark.parametrize("name,alpha,tol", [("wide 50 x 500", 1.0, 1e-10), ("wide 50 x 500", 1e-6, 1e-8),
                                            ("dependent columns", 1e-9, 1e-6), ("65 x 65", 0.5, 1e-10),
                                            ("wide offset 1e6", 1e-4, 1e-8)])
def test_ridge_answers_as_the_penalised_lstsq(name, alpha, tol):
    # More columns than rows: the 50 x 50 form; a tiny penalty on dependent
    # columns: the normal matrix is too ill-conditioned for Cholesky, and the
    # problem itself (condition 1e6 with a residual) lets solvers agree to
    # about 1e-6.
    x, y = case(name)
    m = v.Ridge(alpha=alpha)
    m.fit(x, y)
    coef, intercept = ridge_reference(x, y, alpha)
    assert np.allclose(m.coef_, coef, rtol=0, atol=tol * np.abs(coef).max())
    # The intercept and the predictions, beside the sizes they are made of.
    made_of = np.abs(x.mean(0)) @ np.abs(coef) + abs(y.mean())
    assert m.intercept_ == pytest.approx(intercept, abs=tol * made_of)
    assert np.allclose(m.predict(x), x @ coef + intercept, rtol=0, atol=tol * made_of)


def test_very_wide_data_fit_in_the_memory_of_their_rows():
    # 4 rows of 200,000 columns: no 200,000 x 200,000 matrix is formed (it
    # would need 320 GB); the minimum-norm fit goes through every row.
    rng = np.random.default_rng(9)
    x = rng.standard_normal((4, 200_000))
    y = np.array([1.0, -2.0, 0.5, 3.0])
    for model in (v.LinearRegression(), v.Ridge(alpha=1e-6)):
        model.fit(x, y)
        assert np.allclose(model.predict(x), y, rtol=0, atol=1e-6)
    ols = v.LinearRegression()
    ols.fit(x, y)
    assert np.allclose(in_units(x, y, ols.coef_, True), lstsq_unit(x, y, True)[0], rtol=0, atol=1e-10)


def test_ridge_with_no_penalty_is_least_squares():
    x, y = case("wide 50 x 500")
    r, o = v.Ridge(alpha=0.0), v.LinearRegression()
    r.fit(x, y)
    o.fit(x, y)
    assert np.allclose(r.coef_, o.coef_, rtol=1e-12, atol=1e-14)


@pytest.mark.parametrize("name", ["dependent columns", "wide 50 x 500", "65 x 65", "1e8 beside 1e-8"])
def test_the_json_commands_answer_as_the_classes(name):
    x, y = case(name)
    doc = {"x_train": x.tolist(), "y_train": y.tolist(), "x_test": x[:7].tolist(), "alpha": 0.3}
    for command, model in ((v.ml_linear_regression, v.LinearRegression()), (v.ml_ridge, v.Ridge(alpha=0.3))):
        answer = json.loads(command(json.dumps(doc)))
        model.fit(x, y)
        assert np.allclose(answer["coef"], model.coef_, rtol=1e-12, atol=1e-12 * np.abs(model.coef_).max())
        assert np.allclose(answer["predictions"], model.predict(x[:7]), rtol=1e-12, atol=1e-12 * np.abs(y).max())


def test_ridge_classifier_is_one_ridge_per_class():
    rng = np.random.default_rng(3)
    x = rng.standard_normal((300, 8))
    x[:, 5] = x[:, 4]  # a dependent column: no penalty leaves the normal equations singular
    labels = np.digitize(x[:, 0] + x[:, 1], [-0.5, 0.5]).astype(np.int32)
    for alpha in (0.0, 2.0):
        rc = v.RidgeClassifier(alpha=alpha)
        rc.fit(x, labels)
        for k, label in enumerate(rc.classes_):
            r = v.Ridge(alpha=alpha)
            r.fit(x, np.where(labels == label, 1.0, -1.0))
            assert np.allclose(rc.coef_[k], r.coef_, rtol=1e-10, atol=1e-12)
            assert rc.intercept_[k] == pytest.approx(r.intercept_, abs=1e-12)


def refit_scores(model, x, y, cv, seed):
    folds = json.loads(v.ml_kfold_split(json.dumps({"n": len(y), "k": cv, "seed": seed})))
    scores = []
    for fold in folds:
        m = model()
        m.fit(x[fold["train"]], y[fold["train"]])
        scores.append(m.score(x[fold["test"]], y[fold["test"]]))
    return scores


@pytest.mark.parametrize("name", ["dependent columns", "offset 1e6", "1e8 beside 1e-8", "times 1e150"])
@pytest.mark.parametrize("estimator", ["LinearRegression", "Ridge"])
def test_the_searches_fold_shortcut_scores_the_fitted_model(name, estimator):
    # The fold statistics solve as the fit does where its test allows and
    # leave the rest to the fit: the scores are those of refits.
    x, y = case(name)
    make = (lambda: v.Ridge(alpha=1e-3)) if estimator == "Ridge" else v.LinearRegression
    scores = v.cross_val_score(make(), x, y, cv=3, seed=2)
    assert scores == pytest.approx(refit_scores(make, x, y, 3, 2), abs=1e-9)
    if estimator == "LinearRegression":
        assert min(scores) > 0.5


def test_under_an_address_space_limit_without_room_for_a_blas_work_space():
    # The normal equations solve without the BLAS (the plain Cholesky and its
    # condition estimate); the SVD solver, which has no such counterpart,
    # raises MemoryError naming the call and the routine, and the model keeps
    # what it had; with room again it fits.
    code = textwrap.dedent("""
        import resource, numpy as np, vororo as v
        rng = np.random.default_rng(0)
        x = rng.standard_normal((40, 3)); y = x @ [1.0, 2.0, 3.0]
        dependent = np.column_stack([x, x[:, 0]])
        m, d = v.LinearRegression(), v.LinearRegression()
        held = int(dict(l.split(':', 1) for l in open('/proc/self/status'))["VmSize"].split()[0]) * 1024
        soft, hard = resource.getrlimit(resource.RLIMIT_AS)
        resource.setrlimit(resource.RLIMIT_AS, (held + (64 << 20), hard))
        m.fit(x, y)
        print([round(c, 9) for c in m.coef_])
        try:
            d.fit(dependent, y)
            print("fitted")
        except MemoryError as e:
            print(str(e))
        print(d.coef_)
        resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
        d.fit(dependent, y)
        print([round(c, 9) for c in d.coef_])
    """)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, PYTHONPATH=os.path.dirname(v.__file__)))
    assert done.returncode == 0, done.stderr
    well_posed, error, before, after = done.stdout.strip().splitlines()
    assert well_posed == "[1.0, 2.0, 3.0]"
    assert error.startswith("LinearRegression.fit: the work spaces of LAPACK's dgelsd need about "), error
    assert error.endswith("MB, more than memory can give")
    assert before == "[]" and after == "[0.5, 2.0, 3.0, 0.5]"
