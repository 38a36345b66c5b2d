"""Native window frame time: mean time of one frame (layout, painting and
Mesa's software rendering, under Xvfb) over 200 frames of bar and line data,
through the window's private test script, beside one matplotlib Agg
`canvas.draw()` of the same chart in the same run. Both single-threaded.
Goal: at 10^4 elements a frame within 16 ms and at least 20x faster than Agg.
Then the 3D mode's line, scatter and bar kinds (3 to 5) on the same values,
beside Agg drawing an mplot3d figure of the same points: the line as one 3D
polyline with markers, the scatter and the bars' tops as one 3D scatter
(mplot3d's bar3d makes six polygons per bar and is no fair peer at these
sizes). Goal: a 3D frame within 16 ms at 10^4. The 3D painters' own share
(projection, depth order and painter calls, then the hit points, with a
painter that only counts) is timed by the C++ bench DISABLED_Native3dBench
and printed beside the same Agg figures.
ZQ_BENCH_VIEWER_FRAMES sets the frames a window runs (default 200).
ZQ_BENCH_VIEWER_SIZES picks the element counts (default 10000,100000); at
10^5 a run takes minutes."""

import os
import pathlib
import re
import subprocess

import numpy as np
from run import native_frame_report

ROOT = pathlib.Path(__file__).resolve().parents[1]
FRAMES = int(os.environ.get("ZQ_BENCH_VIEWER_FRAMES", "200"))


def _frame_seconds(kind, values, steps=()):
    chart = {"title": "bench", "labels": [str(i) for i in range(len(values))], "values": values.tolist()}
    report = native_frame_report(chart, [{"frame": 0, "kind": kind}, *steps], FRAMES)
    assert report["is_3d_mode"] == bool(steps)
    return report["mean_frame_ms"] / 1000.0, report["current_chart_kind"]


def _agg_seconds(kind, values):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    from run import best_of

    fig, ax = plt.subplots(figsize=(12, 6), dpi=100)
    x = np.arange(len(values))
    if kind == 2:
        ax.bar(x, values)
    else:
        ax.plot(x, values, marker="o", markersize=4)
    seconds = best_of(fig.canvas.draw, repeat=3)
    plt.close(fig)
    return seconds


def _scene_points(kind, n):
    """The points the 3D painters place: a line along x, a k^3 lattice, an
    e x e floor grid."""
    t = np.arange(n)
    if kind == 0:
        return t / max(n - 1, 1) - 0.5, np.zeros(n)
    if kind == 1:
        k = int(np.ceil(round(n ** (1 / 3), 9)))
        return t % k, (t % (k * k)) // k
    e = int(np.ceil(np.sqrt(n)))
    return t % e, t // e


def _agg3d_seconds(kind, values):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    from run import best_of

    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(projection="3d")
    x, y = _scene_points(kind, len(values))
    if kind == 0:
        ax.plot(x, y, values, marker="o", markersize=4)
    else:
        ax.scatter(x, y, values, s=20)
    seconds = best_of(fig.canvas.draw, repeat=3)
    plt.close(fig)
    return seconds


def _painter_seconds():
    """{(kind, n): (paint seconds, hit-point seconds)} from the C++ bench."""
    from run import cpp_tests_binary

    done = subprocess.run([str(cpp_tests_binary()), "--gtest_filter=DISABLED_Native3dBench.*",
                           "--gtest_also_run_disabled_tests"], capture_output=True, text=True, check=True)
    rows = re.findall(r"native3d_bench kind=(\w+) n=(\d+) paint_s=([\d.]+) hits_s=([\d.]+)", done.stdout)
    return {(k, int(n)): (float(p), float(h)) for k, n, p, h in rows}


def cases():
    painters = _painter_seconds()
    rng = np.random.default_rng(7)
    sizes = os.environ.get("ZQ_BENCH_VIEWER_SIZES", "10000,100000")
    for n in (int(v) for v in sizes.split(",")):
        values = rng.uniform(1, 100, n)
        for kind, name in ((2, "bar"), (0, "line")):
            ours, drawn = _frame_seconds(kind, values)
            peer = _agg_seconds(kind, values)
            yield (f"{name} n={n} frame (kind {drawn}, {ours * 1e3:.1f} ms)", ours, "matplotlib Agg draw", peer)
        for kind, name in ((0, "line 3D"), (1, "scatter 3D"), (2, "bar 3D")):
            ours, drawn = _frame_seconds(kind, values, [{"frame": 1, "action": "Toggle3d"}])
            peer = _agg3d_seconds(kind, values)
            yield (f"{name} n={n} frame (kind {drawn} + 3, {ours * 1e3:.1f} ms)", ours, "matplotlib Agg mplot3d draw", peer)
            paint, hits = painters.get((name.split()[0], n), (float("nan"), float("nan")))
            yield (f"{name} n={n} painter alone ({paint * 1e3:.2f} ms; hit points {hits * 1e3:.2f} ms)", paint,
                   "matplotlib Agg mplot3d draw", peer)
