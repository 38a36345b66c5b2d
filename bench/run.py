"""Benchmark runner: `python bench/run.py [name ...]`.

Each `bench/bench_<name>.py` defines `cases()`, an iterable of
`(case, ours_seconds, peer_name, peer_seconds)` rows measured in the same run.
The runner prints one row per case with the ratio peer/ours (above 1: we are
faster). Peers come from bench/requirements.txt; a missing peer is reported as
such and its case skipped.
"""

import importlib.util
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent


def best_of(fn, repeat=5, number=1):
    """Smallest wall time of `repeat` runs of `number` calls, per call."""
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        for _ in range(number):
            fn()
        best = min(best, (time.perf_counter() - start) / number)
    return best


def median_of(fn, repeat=5):
    """Median wall time of `repeat` single calls."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    times.sort()
    return times[len(times) // 2]


def interleaved_medians(ours, theirs, repeat=7, pause=0.0):
    """Median wall times of `repeat` single calls of each, the two called in
    turn, so that a change in the machine's load falls on both sides. A
    `pause` (seconds) before every call lets the other side's BLAS threads,
    which spin for a while after a call, go idle first."""
    a, b = [], []
    for _ in range(repeat):
        time.sleep(pause)
        start = time.perf_counter()
        ours()
        a.append(time.perf_counter() - start)
        time.sleep(pause)
        start = time.perf_counter()
        theirs()
        b.append(time.perf_counter() - start)
    a.sort()
    b.sort()
    return a[len(a) // 2], b[len(b) // 2]


def peak_mb(fn):
    """Resident memory the call adds at its peak, in MB (Linux: the process's
    high-water mark is reset first; elsewhere nan)."""
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
        base = _status_kb("VmRSS")
        fn()
        return (_status_kb("VmHWM") - base) / 1024.0
    except OSError:
        return float("nan")


def _status_kb(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise OSError(field)


def page_size(page):
    """Bytes of a page given as text or bytes."""
    return len(page.encode() if isinstance(page, str) else page)


def grouped_samples(n, groups, seed, centre_step, spread_step=0.0):
    """n normal samples in `groups` groups "g0", "g1", ...: group c centred at
    c * centre_step with deviation 1 + c * spread_step. Returns the label of
    each sample, the samples, each group's samples, and the group names."""
    import numpy as np
    rng = np.random.default_rng(seed)
    cats = rng.integers(0, groups, n)
    values = rng.normal(cats * centre_step, 1.0 + cats * spread_step)
    names = [f"g{c}" for c in range(groups)]
    return [names[c] for c in cats], values, [values[cats == c] for c in range(groups)], names


def native_frame_report(chart, steps, frames, timeout=1800):
    """Shows `chart` (a dict) in the native window under Xvfb with Mesa's
    software renderer on one thread, plays the viewer's test script `steps`
    for `frames` frames and returns the window's report (mean_frame_ms,
    current_chart_kind, is_3d_mode, ...). ImportError when xvfb-run is absent."""
    import json
    import os
    import shutil
    import subprocess
    import tempfile
    if shutil.which("xvfb-run") is None:
        raise ImportError("xvfb-run not installed")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        script = {"frames": frames, "report": str(tmp / "report.json"), "input": list(steps)}
        (tmp / "script.json").write_text(json.dumps(script))
        (tmp / "chart.json").write_text(json.dumps(chart))
        code = "import sys, zavaroza as z; sys.exit(0 if z.show_chart_value(open(sys.argv[1]).read()) else 3)"
        env = dict(os.environ, ZQ_VIEWER_TEST_SCRIPT=str(tmp / "script.json"), LIBGL_ALWAYS_SOFTWARE="1",
                   OMP_NUM_THREADS="1", LP_NUM_THREADS="1")
        env.setdefault("PYTHONPATH", str(HERE.parent / "build" / "dev" / "python"))
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", sys.executable, "-c", code,
                        str(tmp / "chart.json")], check=True, env=env, timeout=timeout)
        return json.loads((tmp / "report.json").read_text())


def peer_page_sizes(peers):
    """Page bytes of each `(name, fn)` peer whose package imports, by name."""
    sizes = {}
    for name, fn in peers:
        try:
            sizes[name] = page_size(fn())
        except ImportError:
            continue
    return sizes


def svg_text_of(fig):
    """A matplotlib figure saved as SVG text (and closed)."""
    import io
    import matplotlib.pyplot as plt
    buf = io.StringIO()
    fig.savefig(buf, format="svg")
    plt.close(fig)
    return buf.getvalue()


def cpp_tests_binary():
    """The C++ test binary whose disabled benchmark tests print figures:
    $ZQ_CPP_TESTS_BIN, else the newest build/*/zq_cpp_tests."""
    import os
    given = os.environ.get("ZQ_CPP_TESTS_BIN")
    if given:
        return pathlib.Path(given)
    found = [p for p in HERE.parent.glob("build/*/zq_cpp_tests") if p.is_file()]
    if not found:
        raise ImportError("zq_cpp_tests not built (bash scripts/dev.sh)")
    return max(found, key=lambda p: p.stat().st_mtime)


def load(path):
    spec = importlib.util.spec_from_file_location(path.stem, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(argv):
    wanted = set(argv)
    files = sorted(HERE.glob("bench_*.py"))
    print(f"{'benchmark':<14} {'case':<58} {'ours':>11} {'peer':<22} {'theirs':>11} {'ratio':>8}")
    for path in files:
        name = path.stem[len("bench_"):]
        if wanted and name not in wanted:
            continue
        try:
            rows = list(load(path).cases())
        except ImportError as missing:
            print(f"{name:<14} skipped: {missing}")
            continue
        for case, ours, peer, theirs in rows:
            ratio = theirs / ours if ours and theirs else float("nan")
            print(f"{name:<14} {case:<58} {ours * 1e3:>9.3f}ms {peer:<22} {theirs * 1e3:>9.3f}ms {ratio:>7.2f}x",
                  flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
