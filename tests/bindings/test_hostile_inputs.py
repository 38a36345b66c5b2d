"""Hostile and careless inputs over the shared readers: each call runs in a
child interpreter with a 4 GiB address-space limit and a timeout, and must end
with a result or an ordinary exception, never the end of the process, a hang
or the internal-failure exception."""

import json
import re
import subprocess
import sys
import textwrap
import time

import pytest

PRELUDE = textwrap.dedent(
    """
    import resource, sys
    resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))
    import numpy as np, vororo as v, zavaroza as z

    class Liar(list):
        def __len__(self):
            return 2**40

    def shrinking(first_item, rest):
        # A list whose first item, once converted, empties the list.
        items = []
        class Clears:
            def __float__(self):
                items.clear(); return 1.0
            def __index__(self):
                items.clear(); return 1
        items += [Clears()] + [rest] * 2000
        return items

    BIG = range(2**40)
    HUGE = range(sys.maxsize)
    BROADCAST = np.broadcast_to(1.0, (2**40,))
    BROADCAST_2D = np.broadcast_to(1.0, (2**20, 2**20))
    WIDE = [[1.0] * 200000] * 4
    ROW = [1.0] * 10000
    TALL = np.broadcast_to(1.0, (2**31, 2))
    X = [[0.0, 1.0], [1.0, 0.0], [1.0, 1.0], [0.0, 0.0]] * 3
    LABELS = [0, 1, 1, 0] * 3
    TARGETS = [0.0, 1.0, 1.0, 0.0] * 3
    SMALL = '"x": [[0, 1], [1, 0], [1, 1]], "y": [0, 1, 1]'

    def fitted():
        m = v.LinearRegression(); m.fit([[1.0], [2.0]], [1.0, 2.0]); return m
    """
)

CASES = {
    # a list emptied by its own item's conversion
    "bar labels shrink": "z.build_bar_chart('t', shrinking(None, 'a'), [1.0] * 2001)",
    "bar values shrink": "z.build_bar_chart('t', ['a'] * 2001, shrinking(None, 0.5))",
    "bar keyword shrink": "z.build_bar_chart('t', ['a'], [1.0], colors=shrinking(None, 1))",
    "hbar values shrink": "z.build_hbar('t', ['a'] * 2001, shrinking(None, 0.5))",
    "line values shrink": "z.build_line_chart('t', ['a'] * 2001, shrinking(None, 0.5))",
    "line rows shrink": "z.build_line_chart('t', ['a'], [shrinking(None, 0.5), [1.0]])",
    "metric shrink": "v.mean_squared_error(shrinking(None, 0.5), [1.0] * 2001)",
    # sizes that objects claim
    "metric range": "v.mean_squared_error(BIG, BIG)",
    "metric maxsize": "v.mean_squared_error(HUGE, [1.0])",
    "metric broadcast": "v.mean_squared_error(BROADCAST, [1.0])",
    "metric lying len": "v.mean_squared_error(Liar([1.0, 2.0]), [1.0, 2.0])",
    "fit range": "v.LinearRegression().fit(BIG, [1.0])",
    "fit broadcast": "v.LinearRegression().fit(BROADCAST_2D, [1.0])",
    "fit repeated rows": "v.LinearRegression().fit([ROW] * 100000, [1.0] * 100000)",
    "predict range": "fitted().predict(BIG)",
    "pipeline steps": "z.Pipeline(BIG)",
    "export range": "v.export_tableau_csv('n', BIG)",
    "export broadcast": "v.export_tableau_csv('n', BROADCAST_2D)",
    "allreduce": "v.WorkerPool().allreduce_sum(BIG)",
    "allreduce repeated": "v.WorkerPool().allreduce_mean([[1.0] * 10**6] * 10**4)",
    "registry tags": "v.registry_register('n', 'k', '{}', tags=BIG)",
    "plot": "z.plot(BIG)",
    "plot palette": "z.plot([1.0, 2.0], palette=BIG)",
    "stream extend": "z.LiveStream().extend(BIG, BIG)",
    "lttb": "z.lttb(BIG, 10)",
    "drift": "z.drift(BROADCAST, [1.0])",
    "config palette": "z.config(palette=HUGE)",
    "show_labels": "z.build_bar_chart('t', ['a'], [1.0]).show_labels(labels=BIG)",
    "bar labels range": "z.build_bar_chart('t', BIG, [1.0])",
    "bar broadcast": "z.build_bar_chart('t', ['a'], BROADCAST)",
    "bar broadcast 2d": "z.build_bar_chart('t', ['a'], BROADCAST_2D)",
    "bar lying len": "z.build_bar_chart('t', Liar(['a']), Liar([1.0]))",
    # wide data and reservations from counts
    "wide ols": "v.LinearRegression().fit(WIDE, [1.0] * 4)",
    "wide ols no intercept": "v.LinearRegression(fit_intercept=False).fit(WIDE, [1.0] * 4)",
    "wide ridge": "v.Ridge().fit(WIDE, [1.0] * 4)",
    "wide ridge classifier": "v.RidgeClassifier().fit(WIDE, [0, 1, 2, 0])",
    "wide linear svc": "v.LinearSVC().fit(WIDE, [0, 1, 1, 0])",
    "wide pipeline": "z.Pipeline([('m', v.Ridge())]).fit(WIDE, [1.0] * 4)",
    "hover labels": "z.build_hover_json(['a'] * 10**7)",
    "search grid product": "v.GridSearchCV('Ridge', {str(i): list(range(100)) for i in range(12)}).cv_results_",
    # member counts
    "forest count": "v.RandomForestClassifier(n_estimators=10**12).fit(X, LABELS)",
    "boosting count": "v.GradientBoostingRegressor(n_estimators=2**64 - 1).fit(X, TARGETS)",
    "wide svd": "v.TruncatedSVD(n_components=2).fit_transform(np.ones((4, 200000)))",
    # huge canvases: coordinates of eleven digits, spirals of a billion steps
    "violin half huge": "z.build_violin('t', ['a', 'b', 'c'] * 3, [1.0, 2.0, 4.0] * 3, variant='half', "
    "width=10**9, height=10**9)",
    "bubble cloud huge": "z.build_wordcloud('t', words=list('abcdef'), frequencies=[6, 5, 4, 3, 2, 1], "
    "variant='bubble', width=10**8, height=10**8)",
    "word cloud huge fonts": "z.build_wordcloud('t', words=list('abcdef'), frequencies=[6, 5, 4, 3, 2, 1], "
    "width=10**8, height=10**8, max_font=10**9)",
}


def run_child(code):
    script = PRELUDE + textwrap.dedent(
        f"""
        try:
            {code}
            print("result")
        except Exception as err:
            print("exception", type(err).__name__, err)
        """
    )
    return subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=240)


@pytest.mark.parametrize("code", CASES.values(), ids=CASES.keys())
def test_hostile_value_ends_in_a_result_or_an_ordinary_exception(code):
    done = run_child(code)
    assert done.returncode == 0, done.stderr[-2000:]
    assert done.stdout.split()[:1] in (["result"], ["exception"]), done.stdout + done.stderr[-2000:]


REFUSED = "items, too many to hold in memory"
TOO_MANY_TREES = "ValueError n_estimators is too large: {} do not fit in memory"


@pytest.mark.parametrize(
    "code,answer",
    [
        # sizes that objects claim, under the name of the argument holding them
        ("v.mean_squared_error(HUGE, [1.0])", f"ValueError y_true holds 9223372036854775807 {REFUSED}"),
        ("v.mean_squared_error([1.0], y_pred=BIG)", f"ValueError y_pred holds 1099511627776 {REFUSED}"),
        ("z.build_bar_chart('t', ['a'], BROADCAST)", f"ValueError values holds 1099511627776 {REFUSED}"),
        ("z.build_bar_chart('t', BIG, [1.0])", f"ValueError labels holds 1099511627776 {REFUSED}"),
        ("z.build_bar_chart('t', ['a'], [1.0], colors=BROADCAST)", f"ValueError colors holds 1099511627776 {REFUSED}"),
        ("z.build_line_chart('t', ['a'], [BIG])", f"ValueError values holds 1099511627776 {REFUSED}"),
        ("v.LinearRegression().fit(BROADCAST_2D, np.broadcast_to(1.0, 2**20))",
         f"ValueError x holds 1099511627776 {REFUSED}"),
        ("z.plot(HUGE)", f"ValueError x holds 9223372036854775807 {REFUSED}"),
        ("z.build_grid(BIG)", f"ValueError charts holds 1099511627776 {REFUSED}"),
        ("z.facet(BIG)", f"ValueError charts holds 1099511627776 {REFUSED}"),
        ("z.build_slideshow(BIG)", f"ValueError charts holds 1099511627776 {REFUSED}"),
        # fold and candidate counts
        ("v.StratifiedKFold(n_splits=10**12).split(X, LABELS)",
         "ValueError n_splits asks for 1000000000000 folds, too many to hold in memory"),
        ("v.cross_val_score('Ridge', X, TARGETS, cv=10**12)",
         "ValueError cv asks for 1000000000000 folds, too many to hold in memory"),
        ("v.GridSearchCV('Ridge', {'alpha': [1.0]}, cv=10**9).fit(X, TARGETS)",
         "ValueError cv asks for 1000000000 folds, too many to hold in memory"),
        ("v.GridSearchCV('Ridge', {str(i): list(range(100)) for i in range(9)}).cv_results_",
         "ValueError param_grid holds 1000000000000000000 combinations, too many to hold in memory"),
        ("v.GridSearchCV('Ridge', {str(i): list(range(100)) for i in range(12)}).cv_results_",
         "ValueError param_grid holds more than 18446744073709551615 combinations, too many to hold in memory"),
        # member counts through the classes, the JSON commands and a search
        ("v.RandomForestClassifier(n_estimators=10**12).fit(X, LABELS)", TOO_MANY_TREES.format("1000000000000 trees")),
        ("v.RandomForestRegressor(n_estimators=2**64 - 1).fit(X, TARGETS)",
         TOO_MANY_TREES.format("18446744073709551615 trees")),
        ("v.GradientBoostingClassifier(n_estimators=10**12).fit(X, LABELS)",
         TOO_MANY_TREES.format("1000000000000 stages of 2 trees")),
        ("v.GradientBoostingRegressor(n_estimators=2**64 - 1).fit(X, TARGETS)",
         TOO_MANY_TREES.format("18446744073709551615 trees")),
        ("v.AdaBoostClassifier(n_estimators=10**12).fit(np.arange(40.0).reshape(20, 2) % 7, [0, 1, 1] * 6 + [0, 0])",
         TOO_MANY_TREES.format("1000000000000 trees")),
        ("v.ml_random_forest_regressor('{' + SMALL + ', \"n_estimators\": 1000000000000}')",
         TOO_MANY_TREES.format("1000000000000 trees")),
        ("v.ml_gradient_boosting_classifier('{' + SMALL + ', \"n_estimators\": 18446744073709551615}')",
         TOO_MANY_TREES.format("18446744073709551615 stages of 2 trees")),
        ("v.GridSearchCV('RandomForestClassifier', {'n_estimators': [10**12]}, cv=2).fit(X, LABELS)",
         TOO_MANY_TREES.format("1000000000000 trees")),
        ("v.GridSearchCV('GradientBoostingRegressor', {'n_estimators': [10**12]}, cv=2).fit(X, TARGETS)",
         TOO_MANY_TREES.format("1000000000000 trees")),
        ("v.TruncatedSVD(n_components=2).fit_transform(np.ones((4, 200000)))",
         "ValueError X has 200000 features: the 200000 x 200000 matrices of this fit need more memory"),
    ],
)
def test_what_memory_cannot_hold_is_refused_naming_the_argument(code, answer):
    assert run_child(code).stdout.startswith("exception " + answer)


def test_every_estimator_refuses_a_tall_broadcast_x_by_name():
    # One shared reader: no class may reserve the 2^32 values the view claims.
    code = textwrap.dedent(
        """
        answers = {}
        for name in dir(v):
            cls = getattr(v, name)
            if not (isinstance(cls, type) and hasattr(cls, "fit")) or name.endswith("Encoder"):
                continue
            model = cls("Ridge", {"alpha": [1.0]}) if "Search" in name else cls()
            try:
                model.fit(TALL, [1]) if "y" in inspect.signature(model.fit).parameters else model.fit(TALL)
                answers[name] = "result"
            except Exception as err:
                answers[name] = f"{type(err).__name__} {err}"
        print(json.dumps(answers))
        """
    )
    done = subprocess.run([sys.executable, "-c", PRELUDE + "import inspect, json\n" + code],
                          capture_output=True, text=True, timeout=240)
    assert done.returncode == 0, done.stderr[-2000:]
    answers = json.loads(done.stdout)
    assert len(answers) >= 38
    # A y of one label is refused by its length first, which reserves nothing either.
    refusals = {f"ValueError x holds 4294967296 {REFUSED}",
                "ValueError X and y have inconsistent numbers of samples: [2147483648, 1]"}
    assert {name: a for name, a in answers.items() if a not in refusals} == {}


def test_many_initialisations_run_without_reserving_for_each():
    # 10^12 k-means runs fit the caller's patience, not memory: the fit goes
    # on (bounded memory) instead of reserving a result per run and ending.
    script = PRELUDE + textwrap.dedent(
        """
        print("fitting", flush=True)
        v.KMeans(k=2, n_init=10**12).fit(X)
        """
    )
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "fitting"
        time.sleep(2)
        assert child.poll() is None, child.stderr.read()[-2000:]
    finally:
        child.kill()
        child.wait()


@pytest.mark.parametrize("builder", ["build_bar_chart", "build_hbar"])
def test_a_page_too_large_for_memory_is_a_memory_error_with_its_request(builder):
    # Ten million bars: the page does not fit in 4 GiB, and whichever of its
    # allocations fails first is named in the message.
    script = PRELUDE + textwrap.dedent(
        f"""
        try:
            z.{builder}("t", ["a"] * 10**7, [1.0] * 10**7)
            print("result")
        except MemoryError as err:
            print("MemoryError", str(err))
        """
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=240)
    assert done.returncode == 0, done.stderr[-2000:]
    out = done.stdout.strip()
    # The message names the call, what it was handed and the size that failed.
    assert out == "result" or re.fullmatch(
        rf"MemoryError {builder}: 10000000 items of (labels|values) need about \d+ MB, more than memory can give", out
    ), out


def test_the_interpreters_memory_error_reaches_the_caller():
    code = textwrap.dedent(
        """
        import resource, zavaroza as z
        chart = z.Chart("<html>" + "x" * (600 << 20) + "</html>")
        vm = next(int(l.split()[1]) * 1024 for l in open("/proc/self/status") if l.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, (vm + (200 << 20),) * 2)
        try:
            str(chart)
        except MemoryError:
            print("MemoryError")
        """
    )
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert done.stdout.strip() == "MemoryError", done.stderr[-2000:]
