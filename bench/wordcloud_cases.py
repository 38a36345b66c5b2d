"""Word-cloud rows of bench_charts: build_wordcloud from the Python call to the
page text. The placed styles (basic, pack, neuron) with 100 and 1,000 words
and the context style with 300 words and 600 edges on 900 x 500, beside PyPI
wordcloud (generate_from_frequencies, then to_svg; horizontal words only, as
ours) on the same frequencies; the datamap with 10^4 and 10^5 points beside
plotly (Scatter with one text per category, to_html with plotly.js inline)
and matplotlib (scatter and text, savefig to SVG). Each case gives both page
sizes and, for the placed styles, how many words each side drew. Then the
spiral placement alone, timed in the C++ test binary, beside a linear-scan
build of it (every candidate against every placed box, sines and cosines at
every step), with a check that both place the same words at the same
positions. Every side runs on one thread.
"""

import re
import subprocess

import numpy as np
from run import best_of, cpp_tests_binary
from run import page_size as _size
from run import svg_text_of as _svg_text

import zavaroza


def _words(n):
    # Zipf-like frequencies over distinct words of 3 to 10 letters.
    rng = np.random.default_rng(n)
    letters = np.array(list("abcdefghijklmnopqrstuvwxyz"))
    words = ["".join(rng.choice(letters, 3 + i % 8)) + str(i) for i in range(n)]
    return words, [1000.0 / (i + 1) for i in range(n)]


def _peer_cloud(words, freqs):
    from wordcloud import WordCloud
    table = dict(zip(words, freqs))

    def draw():
        wc = WordCloud(width=900, height=500, max_words=len(words), prefer_horizontal=1.0, random_state=1)
        wc.generate_from_frequencies(table)
        draw.placed = len(wc.layout_)
        return wc.to_svg()
    return draw


def _placed_styles():
    for style, n in [("basic", 100), ("pack", 100), ("neuron", 100), ("basic", 1000), ("pack", 1000),
                     ("neuron", 1000), ("context", 300)]:
        words, freqs = _words(n)
        extra = {}
        if style == "context":
            rng = np.random.default_rng(3)
            extra = dict(edges_i=rng.integers(0, n, 600).tolist(), edges_j=rng.integers(0, n, 600).tolist())
        ours_fn = lambda: str(zavaroza.build_wordcloud("bench", words=words, frequencies=freqs, variant=style,
                                                       **extra))
        page = ours_fn()
        drawn = len(re.findall(r'<text data-idx=|<g data-idx=', page))
        ours = best_of(ours_fn, repeat=3)
        try:
            peer = _peer_cloud(words, freqs)
            peer_page = peer()
        except ImportError:
            continue
        theirs = best_of(peer, repeat=1)
        yield (f"wordcloud {style} words={n} drawn {drawn}/{peer.placed} {_size(page)}B vs {_size(peer_page)}B",
               ours, "wordcloud", theirs)


def _datamap_plotly(x, y, cats, names, centroids):
    import plotly.graph_objects as go
    fig = go.Figure(go.Scatter(x=x, y=y, mode="markers", marker=dict(size=3, color=cats, opacity=0.55)))
    fig.add_trace(go.Scatter(x=centroids[:, 0], y=centroids[:, 1], mode="text", text=names))
    return lambda: fig.to_html(include_plotlyjs=True, full_html=True)


def _datamap_matplotlib(x, y, cats, names, centroids):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def draw():
        fig, ax = plt.subplots(figsize=(9, 5))
        ax.scatter(x, y, s=3, c=cats, alpha=0.55)
        for (cx, cy), name in zip(centroids, names):
            ax.text(cx, cy, name, fontweight="bold")
        return _svg_text(fig)
    return draw


def _datamap():
    for n in (10**4, 10**5):
        rng = np.random.default_rng(n)
        k = 12
        cats = rng.integers(0, k, n)
        x = rng.standard_normal(n) + cats * 3.0
        y = rng.standard_normal(n) + (cats % 4) * 2.0
        names = [f"topic {c}" for c in range(k)]
        centroids = np.array([[x[cats == c].mean(), y[cats == c].mean()] for c in range(k)])
        cat_list = cats.tolist()  # our fastest form of an integer list
        ours_fn = lambda: str(zavaroza.build_wordcloud("bench", variant="datamap", points_x=x, points_y=y,
                                                       category_indices=cat_list, cluster_labels=names))
        ours_size = _size(ours_fn())
        ours = best_of(ours_fn, repeat=7)
        for peer, make in [("plotly", _datamap_plotly), ("matplotlib", _datamap_matplotlib)]:
            try:
                fn = make(x, y, cats, names, centroids)
                peer_size = _size(fn())
            except ImportError:
                continue
            yield f"wordcloud datamap n={n:.0e} {ours_size}B vs {peer_size}B", ours, peer, best_of(fn, repeat=1)


def _placement():
    try:
        binary = cpp_tests_binary()
    except ImportError:
        return
    done = subprocess.run([str(binary), "--gtest_filter=DISABLED_WordcloudPlacementBench.*",
                           "--gtest_also_run_disabled_tests"], capture_output=True, text=True, check=True)
    for m in re.finditer(r"wordcloud_place n=(\d+) placed=(\d+) grid_s=([\d.]+) linear_s=([\d.]+) same=(\d)",
                         done.stdout):
        yield (f"wordcloud placement words={m[1]} placed={m[2]} same={'yes' if m[5] == '1' else 'NO'}",
               float(m[3]), "linear scan", float(m[4]))


def cases():
    yield from _placed_styles()
    yield from _datamap()
    yield from _placement()
