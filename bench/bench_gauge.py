"""One gauge per call in each style, from the Python call to the page text,
beside plotly (Indicator "gauge+number" with three steps, to_html with
plotly.js inline), pygal (SolidGauge, half_pie) and matplotlib (Wedge arcs, a
needle and the value text, savefig to SVG) in the same run. Case names carry
both page sizes. Every side runs on one thread."""


import zavaroza
from run import best_of, page_size, svg_text_of

STYLES = ["basic", "tick", "radial", "sleek", "arc270", "segmented", "glow", "concentric"]


def _plotly():
    import plotly.graph_objects as go
    steps = [{"range": [0, 60], "color": "#10b981"}, {"range": [60, 80], "color": "#f59e0b"},
             {"range": [80, 100], "color": "#ef4444"}]
    return lambda: go.Figure(go.Indicator(mode="gauge+number", value=75, gauge={"axis": {"range": [0, 100]},
                                                                                "steps": steps})).to_html(
        include_plotlyjs=True, full_html=True)


def _pygal():
    import pygal

    def run():
        chart = pygal.SolidGauge(half_pie=True)
        chart.add("Speed", [{"value": 75, "max_value": 100}])
        return chart.render()
    return run


def _matplotlib():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Wedge

    def run():
        fig, ax = plt.subplots(figsize=(4, 3))
        for lo, hi, c in ((0, 60, "#10b981"), (60, 80, "#f59e0b"), (80, 100, "#ef4444")):
            ax.add_patch(Wedge((0, 0), 1, 180 - hi * 1.8, 180 - lo * 1.8, width=0.2, color=c, alpha=0.3))
        ax.add_patch(Wedge((0, 0), 1, 180 - 75 * 1.8, 180, width=0.2, color="#f59e0b"))
        ax.plot([0, 0.5], [0, 0.5], color="#1e293b")
        ax.text(0, -0.3, "75.0", ha="center")
        ax.set_xlim(-1.2, 1.2)
        ax.set_ylim(-0.5, 1.2)
        return svg_text_of(fig)
    return run


def cases():
    peers = []
    for name, make in (("plotly", _plotly), ("pygal", _pygal), ("matplotlib", _matplotlib)):
        try:
            fn = make()
            page = fn()
            peers.append((name, fn, page_size(page)))
        except ImportError:
            continue
    for style in STYLES:
        ours_fn = lambda: str(zavaroza.build_gauge("bench", value=75, label="Speed", variant=style))
        size = len(ours_fn().encode())
        ours = best_of(ours_fn, repeat=5, number=200)
        for name, fn, peer_size in peers:
            theirs = best_of(fn, repeat=3, number=3)
            yield f"gauge {style} {size}B vs {peer_size}B", ours, name, theirs
