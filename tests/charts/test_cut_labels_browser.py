"""Shortened labels and legend names, their "…" included, stay inside their picture as
Chromium draws them, in Latin and right-to-left scripts."""

import pytest
from browser_support import chromium_browser, settle
from test_cut_labels import ARABIC, FAMILIES, LATIN_NAME, LEGENDS, long_labels

OUTSIDE_JS = """() => {
  const out = [];
  for (const svg of document.querySelectorAll('svg')) {
    const box = svg.getBoundingClientRect();
    for (const t of svg.querySelectorAll('text')) {
      if (!t.querySelector('title')) continue;
      const r = t.getBoundingClientRect();
      if (r.width === 0) continue;
      if (r.left < box.left - 1 || r.right > box.right + 1 || r.top < box.top - 1 || r.bottom > box.bottom + 1)
        out.push(t.textContent + ' ' + [r.left - box.left, box.right - r.right].map(v => v.toFixed(1)));
    }
  }
  return out;
}"""


@pytest.fixture(scope="module")
def page():
    with chromium_browser() as browser:
        context = browser.new_context(viewport={"width": 1280, "height": 900})
        yield context.new_page()
        context.close()


def cut_texts_outside(page, tmp_path, chart, name):
    path = tmp_path / f"{name}.html"
    path.write_text(str(chart), encoding="utf-8")
    page.goto(path.as_uri(), wait_until="load")
    settle(page)
    return page.evaluate(OUTSIDE_JS)


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("kind", ["latin", "arabic"])
def test_cut_labels_stay_inside(page, tmp_path, family, kind):
    cut, build = FAMILIES[family]
    assert cut_texts_outside(page, tmp_path, build(long_labels(cut)[kind]), family) == []


@pytest.mark.parametrize("family", LEGENDS)
@pytest.mark.parametrize("names", [(LATIN_NAME, ARABIC * 2), (ARABIC * 2, LATIN_NAME)], ids=["latin", "arabic"])
def test_cut_legend_names_stay_inside(page, tmp_path, family, names):
    assert cut_texts_outside(page, tmp_path, LEGENDS[family](*names), family) == []
