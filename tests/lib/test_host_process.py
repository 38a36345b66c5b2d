"""The library as a guest of its host process: importing starts no thread, one
pool starts at the first parallel work (never a second BLAS pool beside
numpy's), a process ends as soon as its work is done whatever its limits,
work under a memory limit returns or raises MemoryError naming the call, and
a sub-interpreter gets a working module or an ImportError, never a wait."""

import os
import subprocess
import sys
import textwrap

import pytest

STATUS = "dict(l.split(':', 1) for l in open('/proc/self/status'))"


def run_child(code, timeout=120, limit=None):
    """Runs `code` in a fresh interpreter (under an address-space limit of
    `limit` bytes from its start, when given); returns (exit code, stdout,
    stderr). A child that does not end within `timeout` fails the test."""
    code = textwrap.dedent(code)
    if limit is not None:
        code = f"import resource\nresource.setrlimit(resource.RLIMIT_AS, ({limit}, {limit}))\n" + code
    try:
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                              timeout=timeout, env=dict(os.environ))
    except subprocess.TimeoutExpired as e:
        pytest.fail(f"the child did not end within {timeout} s; its output: {e.stdout!r} {e.stderr!r}")
    return done.returncode, done.stdout, done.stderr


def test_import_starts_no_thread_and_reserves_little():
    rc, out, err = run_child(f"""
        status = {STATUS}
        before = int(status["VmSize"].split()[0])
        import zavaroza, vororo
        status = {STATUS}
        print(status["Threads"].strip(), (int(status["VmSize"].split()[0]) - before) // 1024)
    """)
    assert rc == 0, err
    threads, megabytes = map(int, out.split())
    assert threads == 1 and megabytes < 300


def test_one_pool_starts_at_the_first_parallel_work_beside_numpy():
    # numpy's own BLAS threads are counted first; the library adds its pool
    # at its first fit, no more threads than cores, and no BLAS pool of its own.
    rc, out, err = run_child(f"""
        import os
        import numpy as np
        np.ones((64, 64)) @ np.ones((64, 64))
        with_numpy = int({STATUS}["Threads"])
        import vororo as v
        after_import = int({STATUS}["Threads"])
        x = np.random.default_rng(0).random((50000, 40))
        v.PCA(n_components=4).fit(x)
        v.KMeans(n_clusters=20, n_init=1, random_state=0).fit(x)
        after_fits = int({STATUS}["Threads"])
        print(with_numpy, after_import, after_fits, len(os.sched_getaffinity(0)))
    """)
    assert rc == 0, err
    with_numpy, after_import, after_fits, cores = map(int, out.split())
    assert after_import == with_numpy
    assert after_fits - with_numpy <= max(cores - 1, 0)


@pytest.mark.parametrize("limit", [1_000_000_000, 1_500_000_000, 2_000_000_000])
def test_a_process_under_an_address_space_limit_ends_when_its_work_is_done(limit):
    rc, out, err = run_child("""
        import numpy as np, zavaroza as z, vororo as v
        x = np.random.default_rng(0).random((20000, 8))
        v.KMeans(n_clusters=4, n_init=1, random_state=0).fit(x)
        v.Ridge().fit(x, x[:, 0])
        z.build_bar_chart("t", ["a", "b"], [1, 2])
        print("done")
    """, timeout=180, limit=limit)
    assert (rc, out.strip()) == (0, "done"), err[-2000:]
    assert "KeyboardInterrupt" not in err


def test_a_fit_under_a_tight_limit_returns():
    # The limit leaves the fit a few hundred MB: fewer pool threads, and BLAS
    # products without room for their work space computed without it.
    rc, out, err = run_child(f"""
        import resource, numpy as np, vororo as v
        x = np.random.default_rng(0).random((300000, 10)).astype(np.float32)
        held = int({STATUS}["VmSize"].split()[0]) * 1024
        limit = held + (350 << 20)
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        try:
            m = v.KMeans(n_clusters=64, n_init=1, max_iter=5, random_state=0)
            m.fit(x)
            print("returned", len(set(list(m.labels_))))
        except MemoryError as e:
            print("MemoryError", e)
    """, timeout=300)
    assert rc == 0, err[-2000:]
    assert out.startswith("returned") or out.startswith("MemoryError KMeans.fit: "), out


# What each call is handed before the limit, the call, and how its MemoryError begins.
MEMORY_CASES = {
    "plot": ("x = np.arange(10_000_000, dtype=float)", "z.plot(x, x)", "plot: 10000000 "),
    "heatmap": ("m = np.random.default_rng(0).random((3000, 3000)); names = [str(i) for i in range(3000)]",
                "z.build_heatmap('h', labels=names, values=m)", "build_heatmap: "),
    "forest": ("X = np.random.default_rng(0).random((400000, 10)); y = (X[:, 0] > 0.5).astype(int)",
               "v.RandomForestClassifier(n_estimators=5).fit(X, y)",
               "RandomForestClassifier.fit: 400000 \u00d7 10 values of x need about "),
}


@pytest.mark.parametrize("case", sorted(MEMORY_CASES))
def test_memory_errors_name_the_call_and_what_it_holds(case):
    setup, call, start = MEMORY_CASES[case]
    rc, out, err = run_child(f"""
        import resource, numpy as np, zavaroza as z, vororo as v
        {setup}
        held = int({STATUS}["VmSize"].split()[0]) * 1024
        resource.setrlimit(resource.RLIMIT_AS, (held + (12 << 20),) * 2)
        try:
            {call}
            print("returned")
        except MemoryError as e:
            print(str(e))
    """, timeout=180)
    assert rc == 0, err[-2000:]
    assert out.startswith(start) and out.rstrip().endswith("MB, more than memory can give"), out


def test_a_sub_interpreter_that_imports_first_gets_a_working_module():
    rc, out, err = run_child("""
        import _xxsubinterpreters as sub
        interp = sub.create()
        sub.run_string(interp, "import zavaroza as z\\n"
                               "c = z.build_bar_chart('t', ['a'], [1])\\n"
                               "assert '<svg' in str(c)\\n"
                               "import vororo\\n")
        try:
            import zavaroza
            print("imported")
        except ImportError as e:
            print("ImportError", "one interpreter" in str(e))
    """, timeout=60)
    assert rc == 0, err[-2000:]
    assert out.split() == ["ImportError", "True"]
