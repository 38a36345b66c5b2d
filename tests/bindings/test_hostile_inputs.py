"""Hostile and careless inputs over the shared readers: each call runs in a
child interpreter with a 4 GiB address-space limit and a timeout, and must end
with a result or an ordinary exception, never the end of the process, a hang
or the internal-failure exception."""

import re
import subprocess
import sys
import textwrap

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
            print("exception", type(err).__name__)
        """
    )
    return subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=240)


@pytest.mark.parametrize("code", CASES.values(), ids=CASES.keys())
def test_hostile_value_ends_in_a_result_or_an_ordinary_exception(code):
    done = run_child(code)
    assert done.returncode == 0, done.stderr[-2000:]
    assert done.stdout.split()[:1] in (["result"], ["exception"]), done.stdout + done.stderr[-2000:]


@pytest.mark.parametrize(
    "code,error",
    [
        ("v.LinearRegression().fit(WIDE, [1.0] * 4)", "ValueError"),
        ("v.mean_squared_error(HUGE, [1.0])", "MemoryError"),
        ("z.build_bar_chart('t', ['a'], BROADCAST)", "MemoryError"),
    ],
)
def test_what_memory_cannot_hold_is_refused_with_its_own_exception(code, error):
    assert run_child(code).stdout.split() == ["exception", error]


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
    assert out == "result" or re.fullmatch(r"MemoryError memory allocation of \d+ bytes failed", out), out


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
