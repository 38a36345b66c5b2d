"""A single-root sunburst in headless Chromium: its full-turn sector paints
a ring that the pointer finds anywhere around it."""

import zavaroza as z


def test_single_root_paints_its_ring(open_page):
    chart = z.build_sunburst("", ["R"], [1], parents=[""], width=500, height=500)
    pg = open_page(chart, "sunburst.html")
    pg.wait_for_function("() => document.querySelector('path[data-idx=\"0\"]')")
    hits = pg.evaluate("""() => {
        const r = document.querySelector('svg').getBoundingClientRect();
        const cx = r.left + 250, cy = r.top + 250;
        return [[150, 0], [-150, 0], [0, 150], [0, -150]].map(([dx, dy]) => {
            const e = document.elementFromPoint(cx + dx, cy + dy);
            return e && e.getAttribute('data-idx');
        });
    }""")
    assert hits == ["0", "0", "0", "0"]
