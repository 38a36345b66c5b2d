"""Radar charts: the worked pages of every style, the style words, the frame's
anchors and ring labels, opacities, the empty page and the command's rules
for names, alphas, the drawing order and sizes."""

import math
import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

GOLDEN = pathlib.Path(__file__).parent / "golden"
ABC = ["A", "B", "C"]
TWO = {"axes": ["a", "b", "c"], "series": [[1, 2, 3], [3, 2, 1]]}

CASES = {
    "radar_basic": lambda: z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]]),
    "radar_lines": lambda: z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], variant="lines"),
    "radar_polar_bar": lambda: z.build_radar_chart("Bars", axes=["a", "b", "c", "d"],
                                                   series=[[4, 2, 0, -1], [1, 3, 2, 5]], variant="polar"),
    "radar_filled": lambda: z.build_radar_chart("", axes=ABC, series=[[1, 2, 2], [10, 5, 5], [5, 5, 10]],
                                                series_names=["x", "y", "z"], variant="filled"),
    "radar_stacked": lambda: z.build_radar_chart("", **TWO, variant="stacked"),
    "radar_deluxe": lambda: z.build_radar_chart("", **TWO, series_names=["A", "B"], variant="deluxe"),
}


def groups(svg):
    return re.findall(r'<g data-series="(\d+)">(.*?)</g>', svg)


def legend(svg):
    return re.findall(r'<g data-legend="1" data-series="(\d+)"><rect x="(-?\d+)" y="(-?\d+)"[^>]*fill="#(\w+)"', svg)


@pytest.mark.parametrize("name", sorted(CASES))
def test_golden_svg(name):
    page = CASES[name]()
    assert svg_of(page) == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    assert hover_data(page) == []


def test_worked_examples():
    basic = svg_of(CASES["radar_basic"]())
    assert '<polygon points="340.00,232.80 380.88,303.60 299.12,303.60"' in basic
    assert '<text x="565.17" y="422.00" text-anchor="start"' in basic
    assert re.findall(r'font-size="9" fill="#9ca3af">([^<]*)<', basic) == ["1.20", "1.80", "2.40", "3"]
    # The first ring's text stands where the series is filled: written over it, in an ink that reads there.
    assert re.findall(r'font-size="9" fill="#374151">([^<]*)<', basic) == ["0.60"]
    (index, body), = groups(basic)
    assert index == "0" and body.count("<circle") == 3 and 'fill-opacity="0.20"' in body
    assert "data-legend" not in basic

    # With a value below 0 the centre is the axis minimum (-2) and the wedges
    # stand on the marked zero ring (radius 54 of 216), the -1 one inward.
    bars = svg_of(CASES["radar_polar_bar"]())
    paths = re.findall(r'<path d="([^"]*)" fill="#(\w+)" fill-opacity="([\d.]+)"', bars)
    assert len(paths) == 7 and {p[2] for p in paths} == {"0.35"}
    assert re.findall(r'font-size="9" fill="#374151"[^>]*>([^<]*)<', bars) == ["-2", "0", "2", "4", "6"]
    assert 'points="280.00,243.00 334.00,297.00 280.00,351.00 226.00,297.00" fill="none" stroke="#94a3b8"' in bars
    assert paths[0][:2] == ("M 280.00 243.00 L 280.00 135.00 A 162.00 162.00 0 0 0 186.85 164.46 "
                            "L 248.95 252.82 A 54.00 54.00 0 0 1 280.00 243.00 Z", "6366f1")
    assert paths[2][:2] == ("M 253.00 297.00 L 226.00 297.00 A 54.00 54.00 0 0 0 235.82 328.05 "
                            "L 257.91 312.53 A 27.00 27.00 0 0 1 253.00 297.00 Z", "6366f1")
    # Values of 0 and above keep the design's wedges from the centre.
    plain = svg_of(z.build_radar_chart("Bars", axes=["a", "b", "c", "d"], series=[[4, 2, 0, 1], [1, 3, 2, 5]],
                                       variant="polar"))
    paths = re.findall(r'<path d="([^"]*)" fill="#(\w+)" fill-opacity="([\d.]+)"', plain)
    assert paths[0][:2] == ("M 280.00 297.00 L 280.00 124.20 A 172.80 172.80 0 0 0 180.64 155.62 Z", "6366f1")
    assert paths[-1][0] == "M 280.00 297.00 L 103.28 172.80 A 216.00 216.00 0 0 0 64.00 297.00 Z"

    # Totals 5, 20, 20: the largest first, equal totals in list order.
    filled = svg_of(CASES["radar_filled"]())
    assert [g[0] for g in groups(filled)] == ["1", "2", "0"]
    assert [item[0] for item in legend(filled)] == ["0", "1", "2"]

    stacked = svg_of(CASES["radar_stacked"]())
    # The rings' texts on the stack's fills are written over them (dark there); the outer one stands clear.
    assert re.findall(r'font-size="9" fill="#374151">([^<]*)<', stacked) == ["0.80", "1.60", "2.40", "3.20"]
    assert re.findall(r'fill="#9ca3af">([^<]*)<', stacked) == ["4"]
    (first, outer), (second, inner) = groups(stacked)
    assert (first, second) == ("1", "0")
    assert 'points="280.00,64.00 467.06,388.00 92.94,388.00" fill="#f43f5e"' in outer
    assert 'points="280.00,226.00 373.53,334.00 139.70,361.00" fill="#6366f1"' in inner

    deluxe = svg_of(CASES["radar_deluxe"]())
    assert deluxe.index("<defs>") < deluxe.index("<polygon") and 'id="dlxradrg1"' in deluxe
    assert legend(deluxe) == [("0", "570", "258", "22d3ee"), ("1", "570", "282", "a78bfa")]
    assert 'points="280.00,208.00 404.71,352.00 92.94,388.00"' in deluxe
    nine = svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]] * 9, series_names=list("abcdefghi"),
                                      variant="glow"))
    assert 'id="dlxradrg8"' in nine and 'fill="url(#dlxradrg8)" stroke="#22d3ee"' in nine
    assert legend(nine)[8][3] == "22d3ee"


WORDS = {
    "basic": ["basic", "default", "classic"],
    "lines": ["lines", "stroke", "outline", "no_fill"],
    "filled": ["fill", "area", "solid", "filled"],
    "markers": ["dots", "points", "marker", "markers"],
    "dashed": ["dash", "dashed", "dotted"],
    "stacked": ["stack", "stacked", "cumulative"],
    "polar_bar": ["bar", "polar", "polar_bar", "radial_bar"],
    "gradient": ["fade", "shade", "gradient", "radial_gradient"],
    "deluxe": ["neon", "glow", "deluxe", "premium"],
}
# What each style's first series group starts with (three axes, series [1, 2, 3]).
SIGNATURE = {
    "basic": 'fill="#6366f1" fill-opacity="0.20" stroke="#6366f1" stroke-width="2"',
    "lines": 'fill="none" stroke="#6366f1" stroke-width="2.4" stroke-linejoin="round"/>',
    "filled": 'fill="#6366f1" fill-opacity="0.29" stroke="none"',
    "markers": 'stroke-opacity="0.7"/><circle',
    "dashed": 'stroke-dasharray="6,4"',
    "stacked": 'fill-opacity="0.33" stroke="#6366f1" stroke-width="1.5"',
    "polar_bar": "<path d=",
    "gradient": 'fill="url(#zq-rad-0)"',
    "deluxe": 'fill="url(#dlxradrg0)"',
}


def style_of(svg):
    body = groups(svg)[0][1]
    found = [name for name, sig in SIGNATURE.items() if sig in body]
    return found[0] if len(found) == 1 else found


def test_style_words_and_near_misses():
    assert sum(len(w) for w in WORDS.values()) == 33
    cases = [(w, style) for style, words in WORDS.items() for w in words]
    cases += [(w, "basic") for w in ["BASIC", "LINES", "line", "marks", " basic", "basic ", "", "Glow"]]
    for word, style in cases:
        assert style_of(svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], variant=word))) == style, word
    assert style_of(svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]]))) == "basic"


def axis_labels(svg):
    return re.findall(r'<text x="([-\d.]+)" y="([-\d.]+)" text-anchor="(\w+)"[^>]*font-size="11"', svg)


@pytest.mark.parametrize("n, expected", [
    (3, [("middle", -4), ("start", 12), ("end", 12)]),
    (4, [("middle", -4), ("start", 4), ("middle", 12), ("end", 4)]),
    (5, [("middle", -4), ("start", -4), ("start", 12), ("end", 12), ("end", -4)]),
])
def test_axis_label_anchor_and_offset(n, expected):
    svg = svg_of(z.build_radar_chart("", axes=[f"x{k}" for k in range(n)], series=[[1] * n]))
    got = []
    for k, (_, y, anchor) in enumerate(axis_labels(svg)):
        a = k * (-2 * math.pi) / n + math.pi / 2
        got.append((anchor, round(float(y) - (280 - 260 * math.sin(a)))))
    assert got == expected


@pytest.mark.parametrize("values, labels", [
    ([100, 0, 3], ["20", "40", "60", "80", "100"]),
    ([7, 0, 3], ["1.40", "2.80", "4.20", "5.60", "7"]),
    ([0.5, 0, 0.1], ["0.20", "0.40", "0.60", "0.80", "1"]),
    # Past the design's rings: the general axis, its minimum at the centre.
    ([5e9, 0, 1], ["1B", "2B", "3B", "4B", "5B"]),
    ([4.1e-6, 0, 1e-6], ["1e-6", "2e-6", "3e-6", "4e-6", "5e-6"]),
    ([100, 0, -1], ["-50", "0", "50", "100"]),
    ([-3, -8, -1], ["-8", "-6", "-4", "-2", "0"]),
])
def test_ring_labels(values, labels):
    # A general axis writes its ring texts over the series, darker and with a halo.
    for variant, fill in [("basic", "#9ca3af|#374151"), ("deluxe", "#334155")]:
        svg = svg_of(z.build_radar_chart("", axes=ABC, series=[values], variant=variant))
        assert re.findall(f'font-size="9" fill="(?:{fill})"[^>]*>([^<]*)<', svg) == labels


ALPHAS = [0, 31, 32, 50, 143, 144, 152, 255]
OPACITY = {
    "basic": ["0.00", "0.12", "0.13", "0.20", "0.56", "0.56", "0.60", "1.00"],
    "filled": ["0.18", "0.18", "0.19", "0.29", "0.84", "0.85", "0.85", "0.85"],
    "stacked": ["0.25", "0.25", "0.25", "0.33", "0.95", "0.95", "0.95", "0.95"],
    "polar_bar": ["0.35", "0.35", "0.35", "0.35", "0.90", "0.90", "0.95", "0.95"],
}


@pytest.mark.parametrize("variant", sorted(OPACITY))
def test_fill_opacity_per_style(variant):
    got = [re.search(r'fill-opacity="([\d.]+)"', svg_of(
        z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], variant=variant, fill_opacity=a))).group(1)
        for a in ALPHAS]
    assert got == OPACITY[variant]
    # The fixed styles ignore the alpha.
    for fixed in ["lines", "dashed", "markers", "gradient", "deluxe"]:
        assert "fill-opacity" not in svg_of(z.build_radar_chart("", axes=ABC, series=[[1]], variant=fixed,
                                                                fill_opacity=200))


def page_id(page):
    return int(re.search(r"zqp(\d+)", str(page)).group(1))


@pytest.mark.parametrize("variant", sorted(WORDS))
def test_nothing_to_draw_gives_the_empty_page_without_an_id(variant):
    before = page_id(z.build_radar_chart("", axes=ABC, series=[[1]]))
    for kwargs in [dict(axes=["a", "b"], series=[[1, 2]]), dict(axes=[], series=[[1]]), dict(axes=ABC, series=[]),
                   dict(axes=ABC), dict(labels=["a", "b"], values=[1, 2])]:
        with nothing_to_draw():
            z.build_radar_chart("T", variant=variant, **kwargs)
    assert page_id(z.build_radar_chart("", axes=ABC, series=[[1]])) == before + 1


@pytest.mark.parametrize("variant", sorted(WORDS))
def test_every_style_parses_and_toggles_only_series_groups(variant):
    chart = z.build_radar_chart("Cars <&>", axes=["Speed", "P<wer", "R&nge", "Cost", "Style"],
                                series=[[80, 65, 70, 40, 75], [60, 80, 55, 60, 70], [1, 2]],
                                series_names=["A", "B\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"],
                                variant=variant)
    root = parse_svg(chart)
    carriers = [el for el in root.iter() if "data-series" in el.attrib]
    assert {el.tag.split("}")[1] for el in carriers} == {"g"}
    plain = sorted(el.get("data-series") for el in carriers if "data-legend" not in el.attrib)
    assert plain == ["0", "1", "2"]
    assert sorted(el.get("data-series") for el in carriers if "data-legend" in el.attrib) == ["0", "1"]
    svg = svg_of(chart)
    assert ">P&lt;wer<" in svg and ">R&amp;nge<" in svg
    # A cut name stays whole UTF-8 within 16 bytes, ends in "…" and is whole in its <title>.
    name = re.search(r'data-legend="1" data-series="1">.*?<text[^>]*>([^<]*)<title>([^<]*)</title></text>', svg)
    assert name.groups() == ("B" + "\u00e9" * 7 + "…", "B" + "\u00e9" * 9)


def test_demo_samples_draw():
    samples = z.params("radar")
    assert sorted(samples) == sorted(WORDS)
    for variant, arguments in samples.items():
        svg = svg_of(eval(f"z.radar('Demo', variant={variant!r}, {arguments})"))
        assert len(groups(svg)) == 2 and len(legend(svg)) == 2, variant


def test_natural_call_labels_and_values():
    natural = svg_of(z.build_radar_chart("", ABC, [1, 2, 3]))
    assert natural == svg_of(CASES["radar_basic"]())
    # The family's own keys come first.
    own = svg_of(z.build_radar_chart("", ["x", "y", "z"], [9, 9, 9], axes=ABC, series=[[1, 2, 3]]))
    assert own == natural
    assert svg_of(z.build_radar_chart("", labels=["x", "y", "z"], series=[[1, 2, 3]])).count("<g data-series") == 1
    assert z.radar is z.build_radar_chart and z.radar_chart is z.build_radar_chart


def test_series_past_the_names_are_drawn_unnamed():
    svg = svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3], [2, 2, 2], [3, 1, 1]],
                                     series_names=["a", "b"]))
    assert [g[0] for g in groups(svg)] == ["0", "1", "2"]
    assert [item[0] for item in legend(svg)] == ["0", "1"]
    more_names = svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], series_names=["a", "b"]))
    assert len(groups(more_names)) == 1 and legend(more_names) == []


@pytest.mark.parametrize("alpha, opacity", [(300, "1.00"), (256, "1.00"), (255, "1.00"), (-1, "0.00"),
                                            (-300, "0.00"), (0, "0.00"), (128, "0.50")])
def test_fill_opacity_is_clamped(alpha, opacity):
    svg = svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], fill_opacity=alpha))
    assert f'fill-opacity="{opacity}"' in svg


def test_unreadable_options_raise_and_integral_numbers_draw():
    with pytest.raises(ValueError, match="fill_opacity"):
        z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], fill_opacity=0.3)
    with pytest.raises(ValueError, match="palette"):
        z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], palette=["red"])
    wide = svg_of(z.build_radar_chart("", axes=ABC, series=[[1, 2, 3]], width=700.0, palette=[0x123456]))
    assert wide == svg_of(CASES["radar_basic"]()).replace("6366f1", "123456")


def test_too_many_vertices_raise():
    with pytest.raises(ValueError, match="5000 axes and 2001 series has more than 10000000 vertices"):
        z.build_radar_chart("", axes=["a"] * 5000, series=[[]] * 2001)
    assert svg_of(z.build_radar_chart("", axes=["a"] * 5000, series=[[]] * 2000)).count("<g data-series") == 2000


def test_layout_of_titles_legends_and_small_canvases():
    svg = svg_of(z.build_radar_chart("Title", **TWO, series_names=["A", "B"]))
    assert '<text x="280" y="24" text-anchor="middle"' in svg
    assert '<line x1="280.00" y1="297.00"' in svg  # the title band moves the centre down 17 px
    tiny = svg_of(z.build_radar_chart("", axes=ABC, series=[[1]], width=10, height=10))
    assert '<line x1="-5.00" y1="5.00" x2="-5.00" y2="-15.00"' in tiny  # radius stays 20
    colours = [item[3] for item in legend(svg_of(z.build_radar_chart(
        "", axes=ABC, series=[[1]] * 12, series_names=list("abcdefghijkl"))))]
    assert colours[10:] == ["6366f1", "f43f5e"]
