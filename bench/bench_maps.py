"""World maps from the Python call to the page text: the choropleth and the
bubble map with 50 countries and with every country of the embedded map,
beside plotly (Choropleth and Scattergeo by country name, to_html with
plotly.js inline; note that plotly's page fetches its map outlines from a CDN
when it is displayed, so its page does not hold the map while ours does),
pygal_maps_world (World.render) and matplotlib (a PolyCollection of the same
rings, savefig to SVG), on the same data in the same run. Case names carry
both page sizes (ours/peer). The first map call of a process (the parse of
the embedded map and the ring texts of one drawing size) is timed apart, in a
fresh interpreter, beside a warm call. Then the native window's frame of the
choropleth and the bubble map (kinds 20 and 21, under Xvfb with Mesa's
software renderer, 100 frames) beside one matplotlib Agg draw of the same
rings. Every side runs on one thread.

Goal: at every country at least 10x faster than each peer, pages no larger
than plotly's."""

import os
import pathlib
import re
import subprocess
import sys

import numpy as np

import zavaroza
from run import best_of, native_frame_report, page_size, svg_text_of

ROOT = pathlib.Path(__file__).resolve().parents[1]
MAP = ROOT / "src" / "plot" / "map" / "world_map.svg"


def _countries():
    """(code, name, rings) of the committed map, rings as (k, 2) arrays."""
    out = []
    for d, title, code in re.findall(r'<path d="([^"]*)" title="([^"]*)" id="([A-Z]{2})"/>', MAP.read_text("utf-8")):
        rings, start = [], np.zeros(2)
        for part in d.split("z"):
            nums = [float(v) for v in re.findall(r"-?[\d.]+", part)]
            if len(nums) < 6:
                continue
            steps = np.array(nums).reshape(-1, 2)
            pts = start + np.cumsum(steps, axis=0)
            start = pts[0].copy()
            rings.append(pts)
        out.append((code, title, rings))
    return out


def _plotly(kind, names, values):
    import plotly.graph_objects as go
    if kind == "choropleth":
        trace = go.Choropleth(locations=names, locationmode="country names", z=values)
    else:
        trace = go.Scattergeo(locations=names, locationmode="country names", marker=dict(size=values / values.max() * 30))
    return lambda: go.Figure(trace).to_html(include_plotlyjs=True, full_html=True)


def _pygal(kind, codes, values):
    from pygal_maps_world.maps import World

    def run():
        chart = World()
        chart.add("values", {c.lower(): float(v) for c, v in zip(codes, values)})
        return chart.render()
    return run


def _mpl_figure(countries, chosen, values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.collections import PolyCollection

    fig, ax = plt.subplots(figsize=(12, 6), dpi=100)
    colour = dict(zip(chosen, values / max(values.max(), 1.0)))
    polys, faces = [], []
    cmap = plt.get_cmap("jet")
    for code, _, rings in countries:
        face = cmap(colour[code]) if code in colour else (0.1, 0.1, 0.18, 1)
        for ring in rings:
            polys.append(ring)
            faces.append(face)
    ax.add_collection(PolyCollection(polys, facecolors=faces, edgecolors=(1, 1, 1, 0.3), linewidths=0.5))
    ax.set_xlim(0, 1009.6727)
    ax.set_ylim(665.96301, 0)
    ax.set_axis_off()
    return fig, plt


def _matplotlib(countries, chosen, values):
    def run():
        fig, _ = _mpl_figure(countries, chosen, values)
        return svg_text_of(fig)
    return run


def _first_call():
    # A bar chart first, so the figure holds the map's own first-use work only.
    code = ("import time, zavaroza as z\n"
            "z.build_bar_chart('t', ['a'], [1.0])\n"
            "t = time.perf_counter(); z.build_choropleth('t', ['FR'], [1.0]); a = time.perf_counter() - t\n"
            "t = time.perf_counter(); z.build_choropleth('t', ['FR'], [1.0]); b = time.perf_counter() - t\n"
            "print(a, b)")
    env = dict(os.environ)
    env.setdefault("PYTHONPATH", str(ROOT / "build" / "dev" / "python"))
    out = subprocess.run([sys.executable, "-c", code], check=True, env=env, capture_output=True, text=True).stdout
    first, warm = (float(v) for v in out.split())
    return first, warm


def _frame_seconds(kind, codes, values):
    chart = {"title": "bench", "group": "map", "labels": list(codes), "values": values.tolist()}
    report = native_frame_report(chart, [{"frame": 0, "kind": kind}], 100, timeout=600)
    return report["mean_frame_ms"] / 1000.0, report["current_chart_kind"]


def _agg_seconds(countries, chosen, values):
    fig, plt = _mpl_figure(countries, chosen, values)
    seconds = best_of(fig.canvas.draw, repeat=3)
    plt.close(fig)
    return seconds


def cases():
    first, warm = _first_call()
    yield "first map call of a process (parse + ring texts)", first, "our warm call", warm

    countries = _countries()
    rng = np.random.default_rng(11)
    for n in (50, len(countries)):
        picked = sorted(rng.choice(len(countries), n, replace=False))
        codes = [countries[i][0] for i in picked]
        names = [countries[i][1] for i in picked]
        values = rng.uniform(1, 100, n)
        vlist = values.tolist()
        for kind, build in (("choropleth", zavaroza.build_choropleth), ("bubble_map", zavaroza.build_bubble_map)):
            def ours():
                return str(build("bench", codes, vlist))
            mine = page_size(ours())
            t_ours = best_of(ours, repeat=9)
            for peer, make in (("plotly", lambda: _plotly(kind, names, values)),
                               ("pygal_maps_world", lambda: _pygal(kind, codes, values)),
                               ("matplotlib", lambda: _matplotlib(countries, codes, values))):
                try:
                    fn = make()
                    theirs = page_size(fn())
                except ImportError:
                    continue
                yield (f"{kind} n={n} ({mine}/{theirs} B)", t_ours, peer, best_of(fn, repeat=3))

    codes = [c for c, _, _ in countries]
    values = rng.uniform(1, 100, len(codes))
    for kind in (20, 21):
        ours, drawn = _frame_seconds(kind, codes, values)
        yield (f"native frame kind {drawn}, n={len(codes)}", ours, "matplotlib Agg draw",
               _agg_seconds(countries, codes, values))
