"""The catalogue's samples in headless Chromium: every sample page shows marks."""

import pytest
from browser_support import chromium_browser, settle
from catalogue_samples import MARK_TAGS, catalogue_samples, demo_title, sample_chart

FAMILIES = sorted({family for family, _ in catalogue_samples()})

# Shown drawing elements with an extent in the chart's SVG (the one with the
# most elements), its full-size background and its title left out.
SHOWN_MARKS = """([tags, title]) => {
  const svgs = [...document.querySelectorAll('svg')];
  if (!svgs.length) return 0;
  const svg = svgs.reduce((a, b) => b.querySelectorAll('*').length > a.querySelectorAll('*').length ? b : a);
  const shown = e => { for (let n = e; n; n = n.parentElement) { const s = getComputedStyle(n);
    if (s.display === 'none' || s.visibility === 'hidden') return false; if (n === svg) break; } return true; };
  return [...svg.querySelectorAll(tags.join(','))].filter(e => {
    if (e.closest('defs,clipPath,mask,pattern,marker,symbol')) return false;
    if (e.tagName === 'rect' && e.getAttribute('width') === '100%') return false;
    if (e.tagName === 'text' && e.textContent === title) return false;
    const b = e.getBBox();
    return shown(e) && (b.width > 0 || b.height > 0);
  }).length;
}"""


@pytest.fixture(scope="module")
def shown_marks(tmp_path_factory):
    """Every sample page loaded at once, each in its own frame of one host
    page; the count of shown marks per (family, style)."""
    folder = tmp_path_factory.mktemp("samples")
    frames = []
    for family, style in catalogue_samples():
        name = f"{family}-{style}"
        try:
            page = str(sample_chart(family, style))
        except ValueError:  # a sample that raises shows nothing; its family's test says so
            page = ""
        (folder / f"{name}.html").write_text(page, encoding="utf-8")
        frames.append(f'<iframe name="{name}" src="{name}.html" width="1000" height="700"></iframe>')
    host = folder / "host.html"
    host.write_text("<!DOCTYPE html><html><body>" + "".join(frames) + "</body></html>", encoding="utf-8")
    with chromium_browser() as browser:
        pg = browser.new_page(viewport={"width": 1000, "height": 700})
        errors = []
        pg.on("pageerror", lambda e: errors.append(str(e)))
        pg.goto(host.as_uri())
        settle(pg)
        counts = {}
        for frame in pg.frames[1:]:
            style = frame.name.split("-", 1)[1]
            counts[frame.name] = frame.evaluate(SHOWN_MARKS, [list(MARK_TAGS), demo_title(style)])
        yield counts, errors


@pytest.mark.parametrize("family", FAMILIES)
def test_every_sample_page_shows_marks(shown_marks, family):
    counts, errors = shown_marks
    blank = [style for fam, style in catalogue_samples() if fam == family and counts.get(f"{fam}-{style}", 0) < 3]
    assert blank == []
    assert errors == []
