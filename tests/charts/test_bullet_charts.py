"""Bullet charts: the eight styles' rows, the shared layout and number forms,
the style words, and the hover card of a bar in headless Chromium."""

import re

import pytest
from page_support import centre, nothing_to_draw, parse_svg, svg_of

import zavaroza as z
from browser_support import settle

KPIS = dict(labels=["Revenue", "Profit", "Satisfaction"], values=[80, 65, 4.2], targets=[90, 70, 4.5],
            max_vals=[120, 100, 5])


def bullet(variant=None, title="KPIs", **kw):
    args = dict(KPIS)
    args.update(kw)
    if variant:
        args["variant"] = variant
    return z.build_bullet(title, **args)


# Row 0 of the three-row example on the default 800 x 300 canvas, per style.
@pytest.mark.parametrize("variant, parts", [
    ("basic", ['<rect x="130" y="62" width="640" height="46" fill="#e5e7eb" rx="3"/>',
               '<rect x="130" y="62" width="480" height="46" fill="#c7d2fe" rx="3"/>',
               'data-lbl="Revenue" x="130" y="70" width="426" height="29" fill="#6366f1" rx="2" opacity="0.90"/>',
               '<line x1="610" y1="62" x2="610" y2="108" stroke="#1a202c" stroke-width="2.5"/>',
               'y="88" text-anchor="end"', '<text x="561" y="88" font-family="Arial,sans-serif" font-size="9"']),
    ("dot", ['<rect x="130" y="82" width="640" height="6" fill="#e5e7eb" rx="3"/>',
             'cx="556" cy="85" r="17" fill="#6366f1" stroke="#fff" stroke-width="2"/>',
             '<line x1="610" y1="66" x2="610" y2="104" stroke="#0f172a" stroke-width="2.2" stroke-dasharray="3 2"/>']),
    ("minimal", ['<line x1="130" y1="85" x2="770" y2="85" stroke="#e2e8f0" stroke-width="1"/>',
                 'x="130" y="78" width="426" height="14" fill="#6366f1" rx="7" opacity="1.00"/>',
                 '<line x1="610" y1="72" x2="610" y2="98" stroke="#0f172a" stroke-width="2"/>']),
    ("stacked", ['<rect x="130" y="61" width="256" height="48" fill="#cbd5e1"/>',
                 '<rect x="386" y="61" width="224" height="48" fill="#e0e7ff"/>',
                 '<rect x="610" y="61" width="160" height="48" fill="#c7d2fe"/>']),
    ("segmented", ['<rect x="131" y="62" width="254" height="46" fill="#fca5a5" rx="3"/>',
                   '<rect x="387" y="62" width="222" height="46" fill="#fcd34d" rx="3"/>',
                   '<rect x="611" y="62" width="158" height="46" fill="#86efac" rx="3"/>']),
    ("thermo", ['<rect x="118" y="50" width="83" height="159" fill="#e5e7eb" rx="41"/>',
                '<circle cx="159" cy="254" r="47" fill="#6366f1"/>',
                '<line x1="76" y1="90" x2="242" y2="90" stroke="#1a202c" stroke-width="2.2"/>',
                '<text x="400" y="26"']),
])
def test_worked_rows(variant, parts):
    svg = svg_of(bullet(variant))
    for part in parts:
        assert part in svg, part
    parse_svg(bullet(variant))


def test_progress_and_compare_examples():
    svg = svg_of(z.build_bullet("P", labels=["a", "b", "c"], values=[50, 1, 1], targets=[40], variant="progress"))
    assert 'data-lbl="a" x="130" y="65" width="533" height="39" fill="url(#zq-bp-grad)" rx="19"/>' in svg
    assert '<text x="450" y="89" text-anchor="middle"' in svg and ">83.33%<" in svg
    assert '<line x1="556" y1="62" x2="556" y2="107"' in svg
    assert svg.count('id="zq-bp-grad"') == 1 and 'stop-color="#22D3EE"' in svg

    def ghost(**kw):
        s = svg_of(z.build_bullet("C", labels=["a", "b", "c"], values=[50, 1, 1], targets=[80], variant="compare",
                                  **kw))
        m = re.search(r'<rect x="130" y="65" width="(\d+)" height="39" fill="#cbd5e1"', s)
        return int(m.group(1)) if m else None
    assert ghost(max_vals=[100], comparisons=[60]) == 384
    assert ghost(max_vals=[100], ranges=[30]) == 192
    assert ghost(max_vals=[100], comparisons=[60], ranges=[30]) == 384
    assert ghost(ranges=[150]) == 640  # M = 96: the range entry does not raise it
    assert ghost(max_vals=[100]) is None


def test_layout_rules():
    six = svg_of(z.build_bullet("T", labels=list("abcdef"), values=[1] * 6))
    assert 'height="360" viewBox="0 0 800 360"' in six
    untitled = svg_of(z.build_bullet("", labels=["a", "b", "c"], values=[50, 1, 1], targets=[75], max_vals=[100],
                                     variant="minimal"))
    assert "<text x=\"400\"" not in untitled and 'x="130" y="55" width="320" height="15"' in untitled
    # Only min(labels, values) rows; short lists read 0 (no target line on the later rows).
    svg = svg_of(z.build_bullet("T", labels=["a", "b", "c", "d"], values=[1, 2], targets=[1.5]))
    assert svg.count("data-idx=") == 2 and svg.count("<line") == 1
    # No maximum: 1.2 x the largest of value, target and comparison (90 -> 108).
    svg = svg_of(z.build_bullet("T", labels=["a"], values=[80], targets=[90], comparisons=[70]))
    assert 'width="474" height=' in svg
    # A wide tube's bulb lies under its label: the label takes the ink that reads on it.
    assert re.findall(r'font-size="11" fill="(#\w+)">', svg_of(bullet("thermo"))) == ["#ffffff"] * 3
    # A wide-enough canvas for nine thermometers.
    assert 'width="870"' in svg_of(z.build_bullet("T", labels=list("abcdefghi"), values=[1] * 9, variant="thermo"))


@pytest.mark.parametrize("value, text", [(87500, "87.50k"), (-1234567, "-1.23M"), (999.996, "1000.00"),
                                         (-3.456, "-3.46"), (-0.004, "-0.004"), (4.2, "4.20")])
def test_value_texts(value, text):
    svg = svg_of(z.build_bullet("T", labels=["a"], values=[value], max_vals=[1e9]))
    assert f'font-size="9" fill="#374151">{text}</text>' in svg


@pytest.mark.parametrize("values, texts", [([1.2e-6, 3.4e-6, 5e-7], ["1.2e-6", "3.4e-6", "5e-7"]),
                                           ([1.2e9, 3.4e9, 5e8], ["1.2B", "3.4B", "500M"])])
def test_values_too_small_or_large_for_the_compact_form_read_in_the_general_one(values, texts):
    for variant in ("basic", "dot", "compare"):
        svg = svg_of(z.build_bullet("T", labels=["a", "b", "c"], values=values, variant=variant))
        assert [t for t in re.findall(r'font-size="9" fill="#374151">([^<]+)<', svg)] == texts


WORDS = {
    "basic": "basic", "classic": "basic", "default": "basic", "standard": "basic",
    "zones": "stacked", "stacked": "stacked", "qualitative": "stacked", "stacked_ranges": "stacked",
    "column": "thermo", "thermo": "thermo", "vertical": "thermo", "thermometer": "thermo",
    "rag": "segmented", "traffic": "segmented", "segmented": "segmented", "zones_color": "segmented",
    "clean": "minimal", "naked": "minimal", "minimal": "minimal", "sparkline": "minimal",
    "dot": "dot", "pip": "dot", "point": "dot", "marker": "dot",
    "bar": "progress", "pill": "progress", "percent": "progress", "progress": "progress",
    "vs": "compare", "ghost": "compare", "prior": "compare", "compare": "compare",
    "Thermo": "basic", "thermo ": "basic", "THERMO": "basic", "": "basic", "symbol": "basic",
}


@pytest.mark.parametrize("word", sorted(WORDS))
def test_style_words(word):
    given = z.build_bullet("KPIs", **KPIS, variant=word)
    assert svg_of(given) == svg_of(bullet(WORDS[word]))


def test_labels_cut_and_escaped_but_kept_whole_in_cards():
    svg = svg_of(z.build_bullet("T", labels=["Revenue per customer & co"], values=[1]))
    assert '>Revenue per cust\u2026<title>Revenue per customer &amp; co</title></text>' in svg
    assert 'data-lbl="Revenue per customer &amp; co"' in svg
    thermo = svg_of(z.build_bullet("T", labels=["Revenue per customer"], values=[1], variant="thermo"))
    assert ">Revenue per\u2026<title>Revenue per customer</title>" in thermo
    # A multi-byte letter across the 16-byte mark is not split.
    assert ">\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u2026<title>" in svg_of(
        z.build_bullet("T", labels=["\u00e9" * 9], values=[1]))


def test_no_rows_draw_nothing():
    with nothing_to_draw():
        z.build_bullet("T", labels=["a"])
    with nothing_to_draw():
        z.build_bullet("T", values=[1.0])


def test_negative_values_and_sizes_stay_in_the_picture():
    # The scale reaches 1.2 x the most negative quantity: -72..120 over 640 px,
    # the zero line at 370; the bar runs from it to -60 at 170, the value text
    # follows the zero line, a negative target stands at -30.
    svg = svg_of(z.build_bullet("T", labels=["a"], values=[-60], max_vals=[120], targets=[-30]))
    assert '<line x1="370" y1="93" x2="370" y2="233" stroke="#6b7280"' in svg
    assert 'data-y="-60.00" data-lbl="a" x="170" y="119" width="200"' in svg
    assert '<line x1="270" y1="93" x2="270" y2="233" stroke="#1a202c"' in svg
    assert '<text x="375" y=' in svg and ">-60.00</text>" in svg
    dot = svg_of(z.build_bullet("T", labels=["a"], values=[-60], max_vals=[120], variant="dot"))
    assert 'cx="170"' in dot
    thermo = svg_of(z.build_bullet("T", labels=["a"], values=[-60], max_vals=[120], variant="thermo"))
    assert 'data-lbl="a" x="281" y="97" width="251" height="24"' in thermo
    # A progress bar stays empty while its share text says how far below.
    assert ">-50.00%</text>" in svg_of(z.build_bullet("T", labels=["a"], values=[-60], max_vals=[120],
                                                       variant="progress"))
    # Rows without negatives keep their scale from 0.
    mixed = svg_of(z.build_bullet("T", labels=["a", "b"], values=[-60, 60], max_vals=[120, 120]))
    assert mixed.count('stroke="#6b7280"') == 1
    narrow = svg_of(z.build_bullet("T", labels=["a"], values=[1], width=150))
    assert 'width="-' not in narrow and 'height="-' not in narrow
    short = svg_of(z.build_bullet("T", labels=["a"], values=[1], height=40, variant="thermo"))
    assert 'height="-' not in short


def test_unreadable_options_raise_and_integral_floats_draw():
    with pytest.raises(ValueError, match="ranges"):
        z.build_bullet("T", labels=["a"], values=[1], ranges=[[10, 20, 30]])
    assert 'width="800"' in svg_of(z.build_bullet("T", labels=["a"], values=[1], width=800.0))


def test_hovered_bar_shows_its_fallback_card(open_page):
    pg = open_page(bullet(), "bullet.html")
    pg.mouse.move(*centre(pg, 'rect[data-idx="0"]'))
    settle(pg)
    card = pg.evaluate("() => (document.querySelector('#zq-tip') || {}).textContent || ''")
    assert "Revenue" in card and "80.00" in card
