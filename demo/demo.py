"""Demo: writes a few finished chart pages into demo_output/ and fits a few models.

Each page is one self-contained HTML file (inline SVG or canvas, CSS and
script); open it in a browser and hover the bars, points and legend rows.
"""

import math
import pathlib
import random

import vororo
import zavaroza as z

OUT = pathlib.Path(__file__).resolve().parents[1] / "demo_output"


def charts():
    rnd = random.Random(7)
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    sales = [round(800 + 600 * math.sin(i / 2) + rnd.random() * 300, 1) for i in range(12)]
    yield "bar", z.build_bar_chart(
        "Monthly sales", months, sales, show_text=True, gridlines=True, y_label="units",
        color_groups=["H1"] * 6 + ["H2"] * 6, sort_order="desc",
        hover_json=z.build_hover_json(months, None, [[("sales", f"{s:.1f}")] for s in sales]))
    yield "hbar", z.build_hbar("Team sizes", ["Platform", "Data", "Web", "Mobile", "Research"], [14, 9, 21, 7, 4],
                               show_text=True)
    walk = [0.0]
    for _ in range(199):
        walk.append(walk[-1] + rnd.gauss(0, 1))
    yield "line", z.build_line_chart("A random walk", [str(i) for i in range(200)], [w + 20 for w in walk],
                                     gridlines=True, x_label="step", y_label="value")
    xs = [rnd.uniform(0, 10) for _ in range(300)]
    ys = [2.0 * x + rnd.gauss(0, 2) for x in xs]
    yield "scatter", z.plot(xs, ys, kind="scatter", title="y = 2x + noise", x_label="x", y_label="y",
                            gridlines=True)
    big_x = [rnd.gauss(0, 1) for _ in range(20000)]
    big_y = [x * 0.5 + rnd.gauss(0, 0.6) for x in big_x]
    yield "scatter_canvas", z.plot(big_x, big_y, kind="scatter", title="20 000 points on a canvas")
    quarters = ["Q1", "Q2", "Q3", "Q4"]
    yield "line_spline", z.build_line("Smoothed demand", months, sales, variant="spline", gridlines=True)
    yield "multiline", z.build_multiline_chart("Three regions", months,
                                               [[s * f for s in sales] for f in (1.0, 0.7, 0.45)],
                                               series_names=["North", "South", "West"])
    yield "area", z.build_area_chart("Stacked channels", months, [[s * 0.5 for s in sales], [s * 0.3 for s in sales]],
                                     series_names=["Online", "Retail"], stacked=True)
    yield "grouped_bar", z.build_grouped_bar("Revenue by quarter", quarters, [[12, 15, 11, 18], [9, 11, 14, 13]],
                                             series_names=["2025", "2026"])
    yield "stacked_bar", z.build_stacked_bar("Headcount", quarters, [[5, 6, 7, 9], [3, 3, 4, 4], [1, 2, 2, 3]],
                                             series_names=["Eng", "Sales", "Ops"])
    yield "histogram", z.build_histogram("Normal sample", values=[rnd.gauss(0, 1) for _ in range(5000)],
                                         variant="normalized")
    yield "donut", z.build_donut_chart("Market share", ["A", "B", "C", "D"], [42, 27, 18, 13])
    yield "bullet", z.build_bullet("KPIs", ["Revenue", "Profit", "NPS"], [80, 65, 4.2], targets=[90, 70, 4.5],
                                   max_vals=[120, 100, 5])
    yield "funnel", z.build_funnel("Sign-up funnel", ["Visit", "Sign up", "Trial", "Paid"], [1000, 420, 180, 65],
                                   variant="conversion")
    blob_x = [rnd.gauss(c, 0.6) for c in (0, 4, 8) for _ in range(400)]
    blob_y = [rnd.gauss(c, 0.6) for c in (0, 3, 0) for _ in range(400)]
    yield "kmeans", z.build_kmeans_chart("k-means, k = 3", x=blob_x, y=blob_y, k=3)
    yield "dbscan", z.build_dbscan_chart("DBSCAN", x=blob_x, y=blob_y, eps=0.5, min_samples=8)
    groups = [rnd.choice("ABC") for _ in range(1500)]
    samples = [rnd.gauss("ABC".index(g) * 1.5, 1.0) for g in groups]
    yield "violin", z.build_violin("Three samples", labels=groups, values=samples, variant="box")
    yield "kde", z.build_kde_chart("Densities", labels=groups, values=samples)
    yield "ridgeline", z.build_ridgeline_chart("Three ridges", categories=groups, values=samples)
    yield "bubble", z.build_bubble("Cities", labels=["Lyon", "Oslo", "Kyiv", "Lima"], x=[4.5, 10.7, 30.5, -77.0],
                                   y=[45.8, 59.9, 50.4, -12.0], sizes=[0.5, 0.7, 2.9, 9.7])
    yield "waterfall", z.build_waterfall("Profit bridge", ["Start", "Sales", "Costs", "Tax", "Total"],
                                         [100, 40, -25, -10, 105])
    yield "slope", z.build_slope("Before and after", ["North", "South", "East"], left=[12, 18, 9], right=[15, 14, 16])
    yield "dumbbell", z.build_dumbbell("Range by team", ["Web", "Data", "Ops"], start=[3, 5, 2], end=[8, 7, 6])
    opens = [100 + w for w in walk[:60]]
    closes = [o + rnd.gauss(0, 1.5) for o in opens]
    yield "candlestick", z.build_candlestick(
        "Sixty sessions", [f"d{i}" for i in range(60)], open=opens, close=closes,
        high=[max(o, c) + 1 for o, c in zip(opens, closes)], low=[min(o, c) - 1 for o, c in zip(opens, closes)])
    yield "lollipop", z.build_lollipop_chart("Scores", ["a", "b", "c", "d", "e"], [7, 3, 9, 5, 6])
    yield "treemap", z.build_treemap("Disk use", ["src", "tests", "docs", "bench", "demo"], [620, 310, 80, 45, 12])
    yield "choropleth", z.build_choropleth("GDP, trillion USD", ["US", "CN", "JP", "DE", "India", "GB", "FR", "BR"],
                                           [27.4, 17.8, 4.2, 4.5, 3.6, 3.3, 3.0, 2.2])
    yield "bubble_map", z.build_bubble_map("Offices", ["France", "CA", "JP", "AU", "ZA"], [120, 45, 30, 12, 8])
    yield "wordcloud", z.build_wordcloud("Languages", ["python", "rust", "java", "golang", "kotlin", "swift", "zig"],
                                         [42, 38, 30, 28, 25, 22, 5], variant="pack")
    yield "scatter3d", z.build_scatter3d_chart("Points in 3D", x=blob_x[:300], y=blob_y[:300],
                                               z_values=[rnd.gauss(0, 1) for _ in range(300)])
    yield "heatmap3d", z.build_heatmap3d_chart("Load by day", ["mon", "tue", "wed"], x_labels=["6h", "12h", "18h"],
                                               matrix=[[2, 7, 4], [3, 9, 5], [1, 6, 8]])
    yield "globe3d", z.build_globe3d_chart("Cities", lats=[48.9, 40.7, 35.7, -33.9, -22.9],
                                           lons=[2.35, -74.0, 139.7, 151.2, -43.2], values=[2.1, 8.3, 14.0, 5.3, 6.7],
                                           point_labels=["Paris", "New York", "Tokyo", "Sydney", "Rio"])
    stream = z.LiveStream(title="Last 50 of a stream", max_points=50)
    for i in range(120):
        stream.push(i, math.sin(i / 6) * 10 + 12)
    yield "live_stream", stream.render()


def models():
    """Fits the linear models on a small synthetic problem and prints held-out scores."""
    import numpy as np

    rng = np.random.default_rng(3)
    x = rng.normal(size=(2000, 5))
    y = x @ np.array([1.5, -2.0, 0.5, 0.0, 3.0]) + 0.7 + rng.normal(scale=0.3, size=2000)
    labels = (x[:, 0] + x[:, 1] > 0).astype(np.int32)
    train, test = slice(0, 1600), slice(1600, None)
    for model in (vororo.LinearRegression(), vororo.Ridge(alpha=1.0), vororo.Lasso(alpha=0.01),
                  vororo.SGDRegressor()):
        model.fit(x[train], y[train])
        r2 = vororo.r2_score(y[test], model.predict(x[test]))
        print(f"  {model!r:<60} R² {r2:.4f}")
    for model in (vororo.LogisticRegression(), vororo.LinearSVC(), vororo.RidgeClassifier()):
        model.fit(x[train], labels[train])
        acc = vororo.accuracy_score(labels[test], model.predict(x[test]))
        print(f"  {model!r:<60} accuracy {acc:.4f}")
    scaled = vororo.StandardScaler()
    scaled.fit(x[train])
    pca = vororo.PCA(n_components=2)
    pca.fit(scaled.transform(x[train]))
    print(f"  PCA on scaled features: explained variance ratio {pca.explained_variance_ratio_}")
    clusters = vororo.KMeans(k=3)
    clusters.fit(x[train])
    print(f"  {clusters!r}")
    density = vororo.DBSCAN(eps=1.2, min_samples=8)
    density.fit(x[train])
    print(f"  {density!r}")
    search = vororo.GridSearchCV("Ridge", {"alpha": [0.01, 0.1, 1.0, 10.0]}, cv=5)
    search.fit(x[train], y[train])
    print(f"  GridSearchCV over Ridge: best {search.best_params_}, score {search.best_score_:.4f}")


def main():
    print(f"zavaroza {zavaroza_version()}, vororo {vororo.__version__}")
    OUT.mkdir(exist_ok=True)
    made = dict(charts())
    made["facet"] = z.facet([made["bar"], made["line"], made["scatter"], made["hbar"]], cols=2, cell_height=500)
    for name, chart in made.items():
        path = OUT / f"{name}.html"
        z.savefig(chart, str(path))
        print(f"  {path}  ({len(chart)} bytes)")
    print(f"{len(made)} chart pages written to {OUT}")
    print("models (fit on 1600 rows, scored on 400):")
    models()


def zavaroza_version():
    return z.__version__


if __name__ == "__main__":
    main()
