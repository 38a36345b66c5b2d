"""The globe from the Python call to the page text: build_globe3d_chart with
10^3 and 10^5 pins beside plotly's orthographic Scattergeo (to_html with
plotly.js inline) on the same positions and values in the same run; case
names carry both page sizes. plotly's page fetches its world map when it is
displayed, ours carries the outlines (about 340 kB) inside the page. The
first call of a process, which parses the embedded map and writes the
outline declaration once, is timed apart in a fresh interpreter. Both sides
single-threaded. Goal: 10x plotly at 10^5 pins.

Then the native globe (3D kind 23, every ring of the map on the sphere, 50
countries coloured): mean frame time over 100 frames under Xvfb with Mesa's
software renderer, through the window's private test script, beside one
matplotlib Agg `canvas.draw()` of the same rings projected orthographically
(projection included) as a PolyCollection. Both single-threaded."""

import os
import pathlib
import subprocess
import sys

import numpy as np
from run import median_of, native_frame_report
from run import page_size as _size

import zavaroza

ROOT = pathlib.Path(__file__).resolve().parents[1]


def _data(n):
    rng = np.random.default_rng(11)
    return rng.uniform(-60, 75, n), rng.uniform(-180, 180, n), rng.gamma(2.0, 10.0, n)


def _plotly(lats, lons, values):
    import plotly.graph_objects as go
    fig = go.Figure(go.Scattergeo(lat=lats, lon=lons, mode="markers", marker={"color": values, "size": 5}))
    fig.update_geos(projection_type="orthographic")
    return fig.to_html(include_plotlyjs=True, full_html=True)


def _first_call_seconds():
    code = ("import time, zavaroza as z; t = time.perf_counter(); "
            "z.build_globe3d_chart(lats=[0], lons=[0], values=[1]); print(time.perf_counter() - t)")
    env = dict(os.environ)
    env.setdefault("PYTHONPATH", str(ROOT / "build" / "dev" / "python"))
    out = subprocess.run([sys.executable, "-c", code], check=True, env=env, capture_output=True, text=True)
    return float(out.stdout.strip())


FRAMES = 100
CODES = ("US CN JP DE IN GB FR IT BR CA RU KR AU ES MX ID NL SA TR CH PL SE BE AR NO AT AE IL IE TH "
         "NG EG DK SG PH MY ZA CO BD VN CL FI RO CZ PT NZ PE GR IQ KZ").split()


def _native_frame_seconds(values):
    chart = {"title": "bench", "group": "map", "labels": CODES, "values": list(values)}
    report = native_frame_report(chart, [{"frame": 0, "action": "Toggle3d"}], FRAMES)
    if not report["is_3d_mode"]:
        raise RuntimeError("the window did not switch to 3D")
    return report["mean_frame_ms"] / 1000.0


def _map_rings():
    """Every ring of the embedded map (full detail), in radians."""
    import re
    svg = (ROOT / "src" / "plot" / "map" / "world_map.svg").read_text()
    out = []
    for d in re.findall(r'<path d="([^"]*)"', svg):
        x = y = 0.0
        for sub in d.split("z"):
            nums = [float(v) for v in re.split(r"[ ,]+", sub.replace("m", " ").strip()) if v]
            if len(nums) < 6:
                continue
            steps = np.asarray(nums).reshape(-1, 2)
            pts = np.cumsum(steps, axis=0) + (x, y)
            x, y = pts[0]  # the next ring starts from this one's start
            lon = -169.110266 + pts[:, 0] / 1009.6727 * 359.596545
            lat = 83.600842 - pts[:, 1] / 665.96301 * 142.109315
            out.append(np.radians(np.column_stack([lon, lat])))
    return out


def _agg_frame_seconds(rings, yaw=0.785, pitch=0.785):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.collections import PolyCollection

    from run import best_of
    fig, ax = plt.subplots(figsize=(12, 6), dpi=100)
    ax.set_xlim(-1, 1)
    ax.set_ylim(-1, 1)
    ax.set_aspect("equal")

    def draw():
        for c in list(ax.collections):
            c.remove()
        polys = []
        for r in rings:
            lon, lat = r[:, 0] + yaw, r[:, 1]
            x = np.cos(lat) * np.sin(lon)
            y = np.sin(lat) * np.cos(pitch) - np.cos(lat) * np.cos(lon) * np.sin(pitch)
            polys.append(np.column_stack([x, y]))
        ax.add_collection(PolyCollection(polys, facecolors="#1a1a2e", edgecolors="#3c3c64", linewidths=0.3))
        fig.canvas.draw()
    seconds = best_of(draw, repeat=3)
    plt.close(fig)
    return seconds, sum(len(r) for r in rings)


def _native_cases():
    values = np.random.default_rng(5).uniform(1, 100, len(CODES)).round(1)
    try:
        ours = _native_frame_seconds(values)
        rings = _map_rings()
        theirs, points = _agg_frame_seconds(rings)
    except (ImportError, subprocess.CalledProcessError, RuntimeError) as e:
        print(f"  globe native frame skipped: {e}")
        return
    yield (f"globe native frame (kind 23, {ours * 1e3:.1f} ms; Agg {len(rings)} rings {points} points)", ours,
           "matplotlib Agg draw", theirs)


def cases():
    print(f"  globe first call of a process (map parse + outline declaration): {_first_call_seconds() * 1e3:.1f} ms")
    for n in (1_000, 100_000):
        lats, lons, values = _data(n)
        ours_page = str(zavaroza.build_globe3d_chart(lats=lats, lons=lons, values=values))
        ours = median_of(lambda: str(zavaroza.build_globe3d_chart(lats=lats, lons=lons, values=values)))
        try:
            page = _plotly(lats, lons, values)
        except ImportError:
            continue
        theirs = median_of(lambda: _plotly(lats, lons, values), repeat=3)
        yield f"globe n={n} {_size(ours_page)}/{_size(page)}B", ours, "plotly Scattergeo", theirs
    yield from _native_cases()
