"""Heatmap rows of bench_charts: build_heatmap from the Python call to the page
text at 32 x 32 and 316 x 316 cells in six styles, beside plotly (Heatmap,
to_html with plotly.js inline) and matplotlib (pcolormesh, savefig to SVG) on
the same matrix in the same run; pygal has no heatmap. A peer writes value
texts where our page does (the pivot table writes one per cell; at these
sizes the other styles' cells are too small for them). Every side runs on
one thread. Each case gives both page sizes and our bytes per cell.

`open_cases` (bench_heatmap_open) opens the pages of larger grids in headless
Chromium, ours beside plotly's for the same matrix: the time from the start of
the navigation to the load event, then to the next painted frame, then to a
screenshot (which waits for the whole picture); each side in its own fresh
page, the median of three openings.
"""

import pathlib
import statistics
import sys
import tempfile
import time

import numpy as np
from run import HERE, best_of, page_size, svg_text_of

import zavaroza

STYLES = ["basic", "annotated", "diverging", "cluster", "bubble", "pivot"]
SIZES = [32, 316]


def _plotly(style, labels, matrix):
    import plotly.graph_objects as go
    scale = {"diverging": "RdBu_r", "bubble": "Viridis"}.get(style)
    extra = {"texttemplate": "%{z:.2f}"} if style == "pivot" else {}

    def run():
        trace = go.Heatmap(z=matrix, x=labels, y=labels, colorscale=scale, **extra)
        return go.Figure(trace).to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(style, labels, matrix):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    n = len(labels)

    def run():
        fig, ax = plt.subplots(figsize=(7.2, 4.4))
        ax.pcolormesh(matrix, cmap="RdBu_r" if style == "diverging" else "viridis")
        if style == "pivot":
            for i in range(n):
                for j in range(n):
                    ax.text(j + 0.5, i + 0.5, f"{matrix[i, j]:.2f}", ha="center", va="center", fontsize=4)
        return svg_text_of(fig)
    return run


PEERS = [("plotly", _plotly), ("matplotlib", _matplotlib)]


def cases():
    rng = np.random.default_rng(5)
    for n in SIZES:
        labels = [f"r{i}" for i in range(n)]
        matrix = rng.standard_normal((n, n))
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_heatmap("bench", labels, matrix, variant=style))
            ours_size = page_size(ours_fn())
            ours = best_of(ours_fn, repeat=3 if n > 100 else 5)
            for peer, make in PEERS:
                try:
                    fn = make(style, labels, matrix)
                    peer_size = page_size(fn())
                except ImportError:
                    continue
                theirs = best_of(fn, repeat=1 if n > 100 else 3)
                per_cell = ours_size / (n * n)
                yield (f"heatmap {style} {n}x{n} {ours_size}B ({per_cell:.0f}/cell) vs {peer_size}B",
                       ours, peer, theirs)


OPEN_SIZES = [50, 100, 200, 300]


def _open_once(browser, path, timeout_s):
    """(load, first frame, screenshot) seconds of one opening in a new page."""
    pg = browser.new_page(viewport={"width": 1300, "height": 900})
    try:
        start = time.perf_counter()
        pg.goto(path.as_uri(), wait_until="load", timeout=timeout_s * 1000)
        loaded = time.perf_counter()
        pg.evaluate("() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        framed = time.perf_counter()
        pg.screenshot(timeout=timeout_s * 1000)
        shot = time.perf_counter()
        return loaded - start, framed - loaded, shot - framed
    finally:
        pg.close()


def _open_median(browser, page, name, folder, timeout_s=60):
    path = pathlib.Path(folder) / name
    path.write_text(page)
    runs = [_open_once(browser, path, timeout_s) for _ in range(3)]
    return tuple(statistics.median(r[k] for r in runs) for k in range(3))


def open_cases(sizes=OPEN_SIZES):
    sys.path.insert(0, str(HERE.parent / "tests"))
    from browser_support import chromium_browser
    rng = np.random.default_rng(5)
    with chromium_browser() as browser, tempfile.TemporaryDirectory() as folder:
        for n in sizes:
            labels = [f"r{i}" for i in range(n)]
            matrix = rng.standard_normal((n, n))
            ours_page = str(zavaroza.build_heatmap("bench", labels, matrix))
            ours = _open_median(browser, ours_page, f"ours{n}.html", folder)
            try:
                peer_page = _plotly("basic", labels, matrix)()
            except ImportError:
                continue
            theirs = _open_median(browser, peer_page, f"plotly{n}.html", folder)
            yield (f"heatmap open {n}x{n} {page_size(ours_page)}B vs {page_size(peer_page)}B: load/frame/shot "
                   f"ours {ours[0]:.2f}/{ours[1]:.2f}/{ours[2]:.2f}s plotly {theirs[0]:.2f}/{theirs[1]:.2f}/"
                   f"{theirs[2]:.2f}s", sum(ours), "plotly", sum(theirs))
