"""Heatmap pages in headless Chromium: the default card of a cell, the
cluster style's cards following their reordered cells, and a large merged
grid that opens at once and finds the card of the cell under the pointer."""

import zavaroza as z


def hover(pg, selector):
    box = pg.locator(selector).bounding_box()
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    return pg.evaluate("() => (document.querySelector('#zq-tip') || {}).textContent || ''")


def test_cell_default_card(open_page):
    pg = open_page(z.build_heatmap("H", ["a", "b"], [1, 2, 3, 4.5], col_labels=["x", "y"]), "heat.html")
    assert hover(pg, 'rect[data-idx="3"]') == "b \u00d7 yValeur4.50LignebColonney"


def test_cluster_cards_follow_cells(open_page):
    cards = z.build_hover_json(["first", "second", "third", "fourth"])
    chart = z.build_heatmap("H", ["p", "q"], [1, 1, 5, 5], col_labels=["x", "y"], variant="cluster",
                            hover_json=cards)
    pg = open_page(chart, "cluster.html")
    assert hover(pg, 'rect[data-idx="0"]').startswith("third")
    assert hover(pg, 'rect[data-idx="3"]').startswith("second")


def grid_edges(pg):
    box = pg.locator("svg").first.bounding_box()
    target = pg.locator("[data-grid-x]")
    xs = [int(v) for v in target.get_attribute("data-grid-x").split(",")]
    ys = [int(v) for v in target.get_attribute("data-grid-y").split(",")]
    return box, xs, ys


def hover_cell(pg, edges, i, j):
    box, xs, ys = edges
    pg.mouse.move(box["x"] + (xs[j] + xs[j + 1]) / 2, box["y"] + (ys[i] + ys[i + 1]) / 2)
    return pg.evaluate("() => (document.querySelector('#zq-tip') || {}).textContent || ''")


def test_large_grid_opens_and_finds_the_hovered_cell(open_page):
    n = 300
    values = [(i * n + j) / 4 for i in range(n) for j in range(n)]
    chart = z.build_heatmap("big", [f"r{i}" for i in range(n)], values, col_labels=[f"c{j}" for j in range(n)])
    pg = open_page(chart, "big.html")
    # It has loaded; how fast (well under a second) is bench/heatmap_cases.py's figure, not a test's.
    load_ms = pg.evaluate("() => performance.getEntriesByType('navigation')[0].loadEventEnd")
    assert load_ms > 0
    edges = grid_edges(pg)
    for i, j in [(0, 0), (150, 77), (299, 299), (3, 298)]:
        v = values[i * n + j]
        assert hover_cell(pg, edges, i, j) == f"r{i} \u00d7 c{j}Valeur{v:.2f}Ligner{i}Colonnec{j}"
    mark = pg.locator("[data-grid-mark]")
    assert mark.get_attribute("visibility") == "visible"
    box, xs, ys = edges
    pg.mouse.move(box["x"] + 5, box["y"] + 5)  # off the grid
    assert pg.evaluate("() => document.querySelector('#zq-tip').classList.contains('zq-vis')") is False


def test_large_grid_cards_by_cell_index(open_page):
    rows, cols = 50, 40
    cards = z.build_hover_json([f"cell {k}" for k in range(rows * cols)])
    chart = z.build_heatmap("H", [f"r{i}" for i in range(rows)], [float(k % 7) for k in range(rows * cols)],
                            col_labels=[f"c{j}" for j in range(cols)], hover_json=cards)
    pg = open_page(chart, "cards.html")
    edges = grid_edges(pg)
    for i, j in [(0, 0), (7, 31), (49, 39)]:
        assert hover_cell(pg, edges, i, j).startswith(f"cell {i * cols + j}")


WEEK = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
LONG = [f"Regional sales office number {i:02d} east" for i in range(30)]


def test_column_labels_stand_clear_of_the_grid(open_page):
    """Slanted column labels are seen whole: none reaches into the grid's cells or leaves the picture."""
    cases = [("basic", WEEK, 3), ("calendar", WEEK, 3), ("bubble", WEEK, 3), ("marginal", WEEK, 3),
             ("basic", LONG, 40), ("bubble", LONG, 40), ("marginal", LONG, 40)]
    for variant, columns, rows in cases:
        values = [float(k % 7) for k in range(rows * len(columns))]
        chart = z.build_heatmap("Title", [f"row {i}" for i in range(rows)], values, col_labels=columns,
                                variant=variant)
        pg = open_page(chart, f"labels_{variant}.html")
        found = pg.evaluate("""() => {
            const svg = document.querySelector('svg').getBoundingClientRect();
            const cells = [...document.querySelectorAll('[data-idx], [data-grid-x]')].map(e => e.getBoundingClientRect());
            const grid = {top: Math.min(...cells.map(r => r.top)), bottom: Math.max(...cells.map(r => r.bottom)),
                          left: Math.min(...cells.map(r => r.left)), right: Math.max(...cells.map(r => r.right))};
            const labels = [...document.querySelectorAll('text[transform]')].map(e => e.getBoundingClientRect());
            return {svg: [svg.left, svg.top, svg.right, svg.bottom], grid, labels: labels.map(r =>
                [r.left, r.top, r.right, r.bottom])};
        }""")
        left, top, right, bottom = found["svg"]
        grid = found["grid"]
        assert len(found["labels"]) >= 5, (variant, columns[0])
        for l, t, r, b in found["labels"]:
            assert left - 1 <= l and r <= right + 1 and top - 1 <= t and b <= bottom + 1, (variant, columns[0])
            assert b <= grid["top"] + 1 or t >= grid["bottom"] - 1, (variant, columns[0], t, b, grid)
