"""Variant catalogue, demo samples and the grid page."""

import re

import pytest
from catalogue_samples import catalogue_samples, demo_title, mark_count, sample_chart
from page_support import normalised

import zavaroza as zq
from zavaroza import Chart


def test_catalogue_shape():
    cat = zq.chart_variants()
    assert len(cat) == 24 and list(cat)[0] == "bar" and list(cat)[-1] == "wordcloud"
    assert sum(len(v["variants"]) for v in cat.values()) == 210
    bar = cat["bar"]
    assert bar["default"] == "basic" and len(bar["variants"]) == 11
    assert bar["variants"][0] == {"key": "basic", "aliases": []}
    assert bar["variants"][1] == {"key": "horizontal", "aliases": ["h", "hbar"]}
    assert cat["violin"]["default"] == "box"
    cat["bar"]["default"] = "x"
    assert zq.chart_variants()["bar"]["default"] == "basic"


def test_params():
    everything = zq.params()
    assert len(everything) == 24 and sum(len(v) for v in everything.values()) == 211
    assert zq.params(variant="x") == everything
    bar = zq.params("bar")
    assert len(bar) == 11 and bar["horizontal"] == bar["basic"] and bar["stacked"] == bar["grouped"]
    assert zq.params("violin", "with_box") == zq.params("violin", "box") == zq.params("violin", "basic")
    assert zq.params("gauge", "basic") == 'value=72, min_val=0, max_val=100, label="Score"'
    with pytest.raises(KeyError) as info:
        zq.params("violin", "boxed")
    assert info.value.args[0] == "unknown variant 'boxed' for 'violin'"
    with pytest.raises(KeyError) as info:
        zq.params("Bar")
    assert info.value.args[0] == "unknown chart 'Bar'"
    with pytest.raises(TypeError, match="^argument 'chart': "):
        zq.params(1)


def test_demo():
    assert zq.demo("gauge") == ('import zavaroza as zq\n\nc = zq.gauge(\n    "Basic demo",\n'
                                '    value=72, min_val=0, max_val=100, label="Score"\n)\n')
    deluxe = zq.demo("bar", "deluxe")
    assert '    "Deluxe demo",\n' in deluxe and deluxe.endswith(
        'values=[24,38,17,42,29],\n    variant="deluxe"\n)\n')
    assert '"Grouped_stacked demo"' in zq.demo("bar", "grouped_stacked")
    assert '    variant="horizontal"\n)\n' in zq.demo("bar", "horizontal")
    for chart, variant in (("bar", "hbar"), ("Bar", None), ("line", "multiline")):
        with pytest.raises(ValueError) as info:
            zq.demo(chart, variant)
        assert str(info.value) == f"unknown chart '{chart}' / variant '{variant or 'basic'}'"
    with pytest.raises(TypeError):
        zq.demo()
    demos = zq.demos()
    assert len(demos) == 24 and demos[:3] == ["bar", "boxplot", "bubble"] and demos == sorted(demos)


GRID_HEAD = ('<!DOCTYPE html><html><head><meta charset="UTF-8"><meta name="viewport" '
             'content="width=device-width,initial-scale=1"><meta name="zq-page-height" content="32">'
             '<style>*{box-sizing:border-box}html,body{margin:0;padding:0;'
             'background:#0a0f1c;font-family:system-ui,-apple-system,Arial,sans-serif}body{padding:16px}.zq-gtitle{'
             'color:#e2e8f0;font-size:22px;line-height:28px;font-weight:700;text-align:center;margin:0 0 16px;'
             'letter-spacing:-.01em;border:none}.zq-grid{display:grid;grid-template-columns:repeat(3,1fr);gap:16px}.zq-gc{border-radius:'
             '10px;overflow:hidden;background:#fff;box-shadow:0 4px 20px rgba(0,0,0,.5)}</style></head><body>')


@pytest.fixture(autouse=False)
def quiet():
    zq.set_auto_display(False)
    zq.reset_config()
    yield
    zq.set_auto_display(True)


def test_grid_text(quiet):
    page = zq.grid([]).html
    assert page.startswith(GRID_HEAD + '<div class="zq-grid"></div><script>')
    assert page.endswith("</script></body></html>")
    chart = Chart('<p a="b">&amp; x</p><svg width="900" height="480"></svg>')
    page = zq.build_grid([chart], 0, -4, "#fff", "a<b>&c").html
    assert "repeat(1,1fr);gap:-4px}" in page and "background:#fff;" in page
    # The heading is also the document's title; an untitled chart's frame is
    # named by its place.
    assert '<meta name="zq-page-height" content="556"><title>a&lt;b&gt;&amp;c</title><style>' in page
    assert ('<h1 class="zq-gtitle">a&lt;b&gt;&amp;c</h1><div class="zq-grid"><div class="zq-gc"><iframe title="Chart 1" '
            'srcdoc="') in page
    assert ('srcdoc="&lt;p' not in page and
            'srcdoc="<p a=&quot;b&quot;>&amp;amp; x</p><svg width=&quot;900&quot; height=&quot;480&quot;></svg>" '
            'style="width:100%;height:480px;border:none;display:block" frameborder="0" loading="lazy" data-zq-fit>'
            '</iframe></div><script>(function(){if(window.__zqnf__)return;') in page
    # A height given for every cell is kept: no cell fits its frame.
    assert " data-zq-fit>" not in zq.build_grid([chart], cell_height=300).html


@pytest.mark.parametrize("bg, heading", [("#0a0f1c", "#e2e8f0"), ("#fff", "#1a202c"), ("rgb(240,240,240)", "#1a202c"),
                                         ("white", "#1a202c"), ("navy", "#e2e8f0")])
def test_grid_heading_reads_on_the_grid_background(quiet, bg, heading):
    page = zq.grid([], bg_color=bg, title="T").html
    assert f".zq-gtitle{{color:{heading};" in page
    # The cells show their charts on the white the charts are drawn for.
    assert ".zq-gc{border-radius:10px;overflow:hidden;background:#fff;" in page


def test_grid_cells_scale_their_charts(quiet):
    chart = Chart('<html><head><title>t</title></head><body><svg width="900" height="320"></svg></body></html>')
    scaled = chart.responsive().html.replace("&", "&amp;").replace('"', "&quot;")
    page = zq.grid([chart]).html
    assert (f'<div class="zq-gc"><iframe title="t" srcdoc="{scaled}" style="width:100%;height:320px;border:none;'
            'display:block" frameborder="0" loading="lazy" data-zq-fit></iframe></div><script>') in page
    # Without a heading the page is named by its charts' titles.
    assert '<title>t</title><style>*{box-sizing' in page


@pytest.mark.parametrize(
    "page,height",
    [('<svg width="900" height="480">', 480), ('<div height="100%"></div><svg height="320">', 320),
     ('<svg height="100"><rect height="2000"/>', 480), ('<svg height="+300">', 300), ("", 480),
     ('<svg height="1600"><x height="150">', 1600), ('<svg height=" 200"><x height="abc', 480)],
)
def test_grid_height_detection(quiet, page, height):
    out = zq.grid([Chart(page)]).html
    assert f'" style="width:100%;height:{height}px;border:none' in out
    assert f'height:300px;border' in zq.grid([Chart(page)], cell_height=300).html


def page_of_height(h):
    return Chart(f'<svg width="900" height="{h}"></svg>')


@pytest.mark.parametrize(
    "heights, options, total",
    [
        # padding 2 x 16; rows as tall as their tallest cell, 16 between rows
        ([480, 320, 200, 400], {}, 32 + 480 + 16 + 400),
        ([480, 320, 200, 400], {"title": "T"}, 32 + 28 + 16 + 480 + 16 + 400),
        ([480, 320, 200], {"cols": 0, "gap": 10}, 32 + 480 + 320 + 200 + 2 * 10),
        ([480, 320, 200], {"cols": 2, "gap": -4}, 32 + 480 + 200),
        ([480, 320], {"cell_height": 300}, 32 + 300),
        ([], {}, 32),
    ],
)
def test_grid_declares_its_height(quiet, heights, options, total):
    page = zq.grid([page_of_height(h) for h in heights], **options).html
    assert f'<meta name="zq-page-height" content="{total}">' in page
    # A grid inside a grid is as tall as it says.
    outer = zq.grid([Chart(page)]).html
    assert f'height:{total}px;border:none;display:block" frameborder="0" loading="lazy" data-zq-fit>' in outer


def test_grid_errors(quiet):
    with pytest.raises(TypeError, match="^argument 'charts': "):
        zq.grid("abc")
    with pytest.raises(TypeError, match="^'str' object cannot be converted to 'Chart'$"):
        zq.grid([Chart("<p/>"), "x"])
    with pytest.raises(ValueError, match="^argument 'cell_height': "):
        zq.grid([], cell_height=-1)
    with pytest.raises(OverflowError):
        zq.grid([], cols=-1)
    with pytest.raises(ValueError, match="^argument 'bg_color': "):
        zq.grid([], bg_color="red}body{")


def test_grid_settings_stay_out_of_the_cells(quiet):
    zq.config(text_auto=True)
    try:
        page = zq.grid([Chart("<html><head></head><body><svg></svg></body></html>")]).html
    finally:
        zq.reset_config()
    cell = page.split('srcdoc="')[1].split('" style=')[0]
    assert "<script>" not in cell and 'window.__zq_text__={format:"",};' in page.split("</iframe>")[-1]


def test_every_listed_variant_has_a_sample():
    samples = zq.params()
    assert [pair for pair in catalogue_samples() if pair[1] not in samples[pair[0]]] == []


@pytest.mark.parametrize("family,style", catalogue_samples())
def test_every_catalogue_sample_draws(family, style):
    page = str(sample_chart(family, style))
    svg = page[page.find("<svg"):]
    assert page and "<svg" in page
    assert mark_count(svg, demo_title(style)) >= 3


def test_line_single_series_reads_x_labels_and_a_lone_row():
    def points(chart):
        return re.findall(r'<polyline [^>]*points="([^"]*)"', str(chart))

    sample = points(zq.build_line("", labels=list("abc"), values=[1, 3, 2]))
    assert len(sample) == 1 and len(sample[0].split()) == 3
    assert points(zq.build_line("", x_labels=list("abc"), values=[1, 3, 2])) == sample
    assert points(zq.build_line("", labels=list("abc"), series=[[1, 3, 2]])) == sample
    for style in ["spline", "stepped", "neon"]:
        assert normalised(str(zq.build_line("", x_labels=list("abc"), values=[1, 3, 2], variant=style))) == normalised(
            str(zq.build_line("", labels=list("abc"), values=[1, 3, 2], variant=style)))
    # Given labels win over x_labels; given values win over the row.
    short = zq.build_line("", labels=list("ab"), x_labels=list("abcd"), values=[1, 3, 2], series=[[5, 5, 5, 5]])
    assert len(points(short)[0].split()) == 2
    assert re.findall(r'points="([^"]*)"', str(short)) == [points(short)[0]]
