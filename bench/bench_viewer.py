"""Native window frame time: mean time of one frame (layout, painting and
Mesa's software rendering, under Xvfb) over 200 frames of bar and line data,
through the window's private test script, beside one matplotlib Agg
`canvas.draw()` of the same chart in the same run. Both single-threaded.
Goal: at 10^4 elements a frame within 16 ms and at least 20x faster than Agg.
ZQ_BENCH_VIEWER_SIZES picks the element counts (default 10000,100000); at
10^5 a run takes minutes."""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[1]
FRAMES = 200


def _frame_seconds(kind, values):
    if shutil.which("xvfb-run") is None:
        raise ImportError("xvfb-run not installed")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        script = {"frames": FRAMES, "report": str(tmp / "report.json"), "input": [{"frame": 0, "kind": kind}]}
        (tmp / "script.json").write_text(json.dumps(script))
        chart = {"title": "bench", "labels": [str(i) for i in range(len(values))], "values": values.tolist()}
        (tmp / "chart.json").write_text(json.dumps(chart))
        code = "import sys, zavaroza as z; sys.exit(0 if z.show_chart_value(open(sys.argv[1]).read()) else 3)"
        env = dict(os.environ, ZQ_VIEWER_TEST_SCRIPT=str(tmp / "script.json"), LIBGL_ALWAYS_SOFTWARE="1",
                   OMP_NUM_THREADS="1", LP_NUM_THREADS="1")
        env.setdefault("PYTHONPATH", str(ROOT / "build" / "dev" / "python"))
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", sys.executable, "-c", code,
                        str(tmp / "chart.json")], check=True, env=env, timeout=1800)
        report = json.loads((tmp / "report.json").read_text())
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


def cases():
    rng = np.random.default_rng(7)
    sizes = os.environ.get("ZQ_BENCH_VIEWER_SIZES", "10000,100000")
    for n in (int(v) for v in sizes.split(",")):
        values = rng.uniform(1, 100, n)
        for kind, name in ((2, "bar"), (0, "line")):
            ours, drawn = _frame_seconds(kind, values)
            peer = _agg_seconds(kind, values)
            yield (f"{name} n={n} frame (kind {drawn}, {ours * 1e3:.1f} ms)", ours, "matplotlib Agg draw", peer)
