"""Chart restyling methods: the exact block each one inserts, and its errors."""

import math
from html.parser import HTMLParser

import pytest

import zavaroza as zq
from zavaroza import Chart

PAGE = "<html><head><title>t</title></head><body><svg width=\"640\" height=\"360\"></svg></body></html>"
HEAD, BODY = "</head>", "</body>"


def inserted(page, marker, block):
    at = page.index(marker)
    return page[:at] + block + page[at:]


STYLE = [
    ("no_axes", (), ".zq-ax-x,.zq-ax-y,.zq-xt,.zq-yt,.zq-xl,.zq-yl{display:none}"),
    ("no_x_axis", (), ".zq-ax-x,.zq-xt,.zq-xl{display:none}"),
    ("no_y_axis", (), ".zq-ax-y,.zq-yt,.zq-yl{display:none}"),
    ("hide_grid", (), ".zq-gl{display:none!important}"),
    ("no_legend", (), "g[data-legend]{display:none!important}"),
    ("responsive", (), "svg{width:100%!important;height:auto!important}"),
    ("font", ("Inter",), "svg text,body{font-family:'Inter',system-ui,sans-serif!important}"),
    ("title_size", (-1,), ".zq-ttl{font-size:-1px!important}"),
    ("set_font_size", (True,), "svg text{font-size:1px!important}"),
    ("scale", (2,), "svg{transform:scale(2);transform-origin:top left}"),
    ("scale", (0.5,), "svg{transform:scale(0.5);transform-origin:top left}"),
    ("rotate_labels", (-45,), ".zq-xt{transform-box:fill-box;transform-origin:center;transform:rotate(-45deg)}"),
    ("set_padding", (8,), "[id^='zqp'],.c3w{padding:8px!important;box-sizing:border-box}"),
    ("border_radius", (6,), "[id^='zqp'],.c3w{border-radius:6px!important;overflow:hidden}"),
    ("inject_css", ("",), ""),
    ("axis_label_angle", (), ""),
    ("axis_label_angle", (None, -30), ".zq-yt{transform-box:fill-box;transform-origin:center;transform:rotate(-30deg)}"),
    ("set_frame", (), "svg{background:transparent!important}.c3w canvas{background:transparent!important}.c3w{background:transparent!important}"),
    ("set_frame", ("none",), "svg{background:transparent!important}.c3w canvas{background:transparent!important}.c3w{background:transparent!important}"),
    ("set_frame", ("None",), "svg{background:None!important}.c3w canvas{background:None!important}.c3w{background:None!important}"),
]
OPACITY = "svg rect[data-idx],svg circle[data-idx],svg path.zq-area{opacity:%s!important}"
STYLE += [("set_opacity", (v,), OPACITY % w) for v, w in ((1.5, "1"), (-2, "0"), (0.25, "0.25"), (math.nan, "NaN"))]

SCRIPT_PREFIX = [
    ("sort_by", ("ASC",), 'window.__zq_sort__="desc";'),
    ("sort_by", ("alpha_desc",), 'window.__zq_sort__="alpha_desc";'),
    ("bar_gap", (-1,), "window.__zq_bar_gap__=0.0000;"),
    ("bar_gap", (2,), "window.__zq_bar_gap__=0.9500;"),
    ("bar_gap", (), "window.__zq_bar_gap__=0.3000;"),
    ("corner_radius_bars", (6,), "window.__zq_bar_r__=6;"),
    ("corner_radius_bars", (2.5,), "window.__zq_bar_r__=2.5;"),
    ("corner_radius_bars", ("4.0",), "window.__zq_bar_r__=4;"),
    ("corner_radius_bars", ("50%",), 'window.__zq_bar_r__="50%";'),
    ("corner_radius_bars", ("2px",), 'window.__zq_bar_r__="2px";'),
    ("corner_radius_bars", (None,), "window.__zq_bar_r__=0;"),
    ("text_auto", (), 'window.__zq_text__={format:"",};'),
    ("text_auto", (False,), "window.__zq_text__={};"),
    ("text_auto", (5, "top", 45, 12, "#f00"), 'window.__zq_text__={format:"",position:"top",angle:45,font_size:12,color:"#f00",};'),
    ("text_auto", (".1%",), 'window.__zq_text__={format:".1%",};'),
    ("text_position", ("</script>",), 'window.__zq_text__=Object.assign(window.__zq_text__||{},{position:"\\u003c/script>"});'),
    ("text_angle", (45,), "window.__zq_text__=Object.assign(window.__zq_text__||{},{angle:45});"),
    ("text_font", (), "window.__zq_text__=Object.assign(window.__zq_text__||{},{});"),
    ("text_font", ("Mono", 9, "red"), 'window.__zq_text__=Object.assign(window.__zq_text__||{},{font_family:"Mono",font_size:9,color:"red",});'),
    ("uniform_text", (), 'window.__zq_text__=Object.assign(window.__zq_text__||{},{uniform_min:8,uniform_mode:"hide"});'),
    ("legend", ("top",), 'window.__zq_legend_pos__="top";'),
    ("legend", ("NONE",), 'window.__zq_legend_pos__="right";'),
    ("legend_position", (), 'window.__zq_legend_pos__="right";'),
]


@pytest.mark.parametrize("method,args,css", STYLE)
def test_style_blocks(method, args, css):
    c = Chart(PAGE)
    out = getattr(c, method)(*args)
    assert str(out) == inserted(PAGE, HEAD, "<style>" + css + "</style>")
    assert str(c) == PAGE


@pytest.mark.parametrize("method,args,prefix", SCRIPT_PREFIX)
def test_script_blocks(method, args, prefix):
    out = str(getattr(Chart(PAGE), method)(*args))
    start = out.index("<script>") + len("<script>")
    assert out[start:].startswith(prefix)
    assert out.endswith("</script>" + BODY + "</html>") and out.count("<script>") == 1
    assert out[:start - len("<script>")] + "</body></html>" == PAGE


def test_two_part_blocks():
    out = str(Chart(PAGE).set_margin(40))
    assert "<style>body{padding:40px!important;box-sizing:border-box}[id^='zqp'],.c3w{margin:40px!important}</style></head>" in out
    assert "<script>window.__zq_margin_px__=40;window.__zq_bar_gap__=0.5000;" in out
    for px, ratio in ((1, "0.0125"), (100, "0.7000"), (0, "0.0000"), (-5, "0.0000")):
        assert f"window.__zq_bar_gap__={ratio};" in str(Chart(PAGE).set_margin(px))
    anim = str(Chart(PAGE).animate())
    assert "animation:zq-in 300ms ease-out both}</style></head>" in anim
    assert "window.__zqa__=1;var els=document.querySelectorAll('svg [data-idx]');" in anim
    # a page with a head but no body gets only the style half
    head_only = "<head></head>"
    assert str(Chart(head_only).animate()).count("<script>") == 0
    assert str(Chart(head_only).inject_js("x")) == head_only


def test_inject_js_is_verbatim_and_later_blocks_follow_earlier():
    out = str(Chart(PAGE).inject_js("a('</script>')"))
    assert "<script>a('</script>')</script></body>" in out
    out = str(Chart(PAGE).no_title().show_title())
    assert out.index(".zq-ttl{display:none") < out.index(".zq-ttl{display:block")


def test_first_marker_only_and_numpy_flags():
    page = "<head></head><head></head><body></body>"
    assert str(Chart(page).no_title()) == "<head><style>.zq-ttl{display:none!important}</style></head><head></head><body></body>"
    np = pytest.importorskip("numpy")
    assert "window.__zq_text__={};" in str(Chart(PAGE).text_auto(np.bool_(False)))
    assert 'window.__zq_text__={format:"",};' in str(Chart(PAGE).text_auto(np.bool_(True)))


def test_missing_marker_gives_copy():
    c = Chart("<p>no markers</p>")
    for method in ("no_axes", "crosshair", "zoom", "flip", "export_button", "responsive"):
        assert str(getattr(c, method)()) == "<p>no markers</p>"


# Two labelled marks: a page the label overlay finds chips on.
LABELLED = PAGE.replace("</svg>", '<rect data-idx="0" data-lbl="a"/><rect data-idx="1" data-lbl="b"/></svg>')


SCENE = "<html><head><title>t</title></head><body><div class=\"c3w\"><canvas></canvas></div></body></html>"


def chips(page):
    """The root SVG's size and its chips: each one's key, whether by label, and text."""
    import xml.etree.ElementTree as ET
    root = ET.fromstring(page[page.index("<svg"):page.index("</svg>") + 6])
    text = lambda g: "".join(next(e for e in g.iter() if e.tag.endswith("text")).itertext())
    found = [(g.get("data-chip-se"), g.get("data-chip-by"), text(g)) for g in root.iter() if g.get("class") == "zq-chip"]
    return (root.get("width"), root.get("height")), found


def test_label_chips_are_drawn_into_the_picture():
    out = str(Chart(PAGE).show_labels(labels=["A's", "x<y"], colors=[]))
    # Under the picture, which grows by the band; the script only wires them.
    assert chips(out) == (("640", "392"), [("0", None, "A's"), ("1", None, "x<y")])
    assert "var FRC=" not in out and "zqChips" in out
    assert chips(str(Chart(LABELLED).show_labels(labels=[])))[1] == [("a", "label", "a"), ("b", "label", "b")]
    assert chips(str(Chart(LABELLED).show_labels("Top")))[0] == ("640", "392")  # an unknown side is the foot
    assert chips(str(Chart(LABELLED).label_position("left")))[0][1] == "360"
    once = Chart(LABELLED).show_labels()
    assert str(once.show_labels("top")) == str(once)
    # A page without a picture of its own to draw on keeps the chips' script.
    scene = str(Chart(SCENE).show_labels(labels=["A's", "x<y"], colors=[]))
    assert "var POS='bottom';var FRC=[{l:'A\\'s',c:'',s:0},{l:'x\\u003cy',c:'',s:1}];" in scene
    zq.set_auto_display(False)
    try:
        bar = zq.build_bar_chart("B", ["a", "b"], [1, 2])
        grid = str(zq.grid([bar, bar], cols=2).show_labels(labels=["x", "y"]))
    finally:
        zq.set_auto_display(True)
    assert "var FRC=[" in grid and "zq-chips" not in grid
    assert str(Chart(PAGE).legend("none")) == inserted(PAGE, HEAD, "<style>g[data-legend]{display:none!important}</style>")


@pytest.mark.parametrize("page, why", [
    (PAGE, "fewer than two labelled marks"),
    (PAGE.replace("</svg>", '<rect data-idx="0" data-lbl="a"/><rect data-idx="1" data-lbl="a"/></svg>'),
     "fewer than two labelled marks"),
    ("<html><head></head><body><p>text</p></body></html>", "no chart picture"),
])
def test_label_overlay_that_would_draw_no_chip_says_why(page, why):
    for call in (lambda c: c.show_labels(), lambda c: c.show_labels(labels=[]), lambda c: c.label_position("top")):
        with pytest.raises(ValueError, match=why):
            call(Chart(page))


# Labels stated once in the page's facts count as the marks' own.
def test_label_overlay_reads_the_labels_a_page_states_once():
    assert "window.__SL__" in str(zq.build_bar_chart("", ["a", "b"], [1, 2]).show_labels())
    for labels in (["a"], ["a", "a"]):
        with pytest.raises(ValueError, match="fewer than two labelled marks"):
            zq.build_bar_chart("", labels, [1] * len(labels)).show_labels()


@pytest.mark.parametrize(
    "call,error,match",
    [
        (lambda c: c.set_font_size(-1), OverflowError, None),
        (lambda c: c.set_font_size(2**32), OverflowError, "out of range integral type conversion attempted"),
        (lambda c: c.set_font_size(2**64), OverflowError, "18446744073709551616 is too large: it must be at most 4294967295$"),
        (lambda c: c.animate(duration=None), TypeError, "^argument 'duration': "),
        (lambda c: c.title_size(1.5), TypeError, "^argument 'px': "),
        (lambda c: c.inject_css(5), TypeError, "^argument 'css': "),
        (lambda c: c.show_labels(labels="ab"), TypeError, "^argument 'labels': "),
        (lambda c: c.legend(None), TypeError, "^argument 'position': "),
        (lambda c: c.font("x;}body{"), ValueError, "^argument 'name': "),
        (lambda c: c.set_frame("red}<"), ValueError, "^argument 'color': "),
        (lambda c: c.set_bg("a{b"), ValueError, "^argument 'color': "),
        (lambda c: c.uniform_text(mode=None), TypeError, "^argument 'mode': "),
        (lambda c: c.no_axes(1), TypeError, None),
        (lambda c: c.diff("page"), TypeError, "^argument 'other': "),
        (lambda c: c.downsample(-1), OverflowError, None),
    ],
)
def test_argument_errors(call, error, match):
    with pytest.raises(error, match=match):
        call(Chart(PAGE))


def test_set_bg_uses_colour_words():
    page = "<head></head><style>.zq-bg{fill:transparent}</style>"
    out = str(Chart(page).set_bg("black"))
    assert "<style>html,body{background:#1a1a2e!important}</style></head>" in out and ".zq-bg{fill:#1a1a2e}" in out
    assert str(Chart(page).set_bg()) == page and str(Chart(page).set_bg("")) == page


def test_csp_safe_collects_scripts_with_fresh_nonce():
    page = "<html><body><script>a()</script><p>x</p><script>b()</script></body></html>"
    first, second = str(Chart(page).csp_safe()), str(Chart(page).csp_safe())
    body = '<script type="application/json" id="zq-csp-10">a();\nb();\n</script><script nonce="'
    for out in (first, second):
        assert out.startswith("<html><body><p>x</p>" + body)
        assert out.endswith("\">eval(document.getElementById('zq-csp-10').textContent)</script></body></html>")
    nonce = lambda out: out.split('nonce="')[1].split('"')[0]
    assert len(nonce(first)) == 32 and nonce(first) != nonce(second)
    again = Chart(first).csp_safe()
    assert str(again) == first
    assert str(Chart("<p>none</p>").csp_safe()) == "<p>none</p>"


def test_a11y():
    page = '<div><svg width="10" height="5"><rect/></svg></div>'
    out = str(Chart(page).a11y('Say "hi" <b>', "d<e"))
    assert out == ('<div><svg role="img" aria-label="Say &quot;hi&quot; &lt;b&gt;" width="10" height="5">'
                   "<title>Say &quot;hi&quot; &lt;b&gt;</title><desc>d&lt;e</desc><rect/></svg></div>")
    assert '<svg role="img" aria-label="" width' in str(Chart(page).a11y())
    assert str(Chart("<p/>").a11y("t")) == "<p/>"


class FrameReader(HTMLParser):
    """The document title, the frames' srcdoc documents and the first SVG's
    opening attributes of a page, as a browser's parser reads them."""

    def __init__(self, page):
        super().__init__(convert_charrefs=True)
        self.title, self.frames, self.svg, self._in_title = "", [], None, False
        self.feed(page)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "iframe":
            self.frames.append(attrs.get("srcdoc"))
        elif tag == "svg" and self.svg is None:
            self.svg = attrs
        self._in_title = tag == "title" and not self.frames and self.svg is None

    def handle_data(self, data):
        if self._in_title:
            self.title += data

    def handle_endtag(self, tag):
        self._in_title = False


TITLE = 'Q "1" <b>&amp;'


@pytest.mark.parametrize("nesting", [1, 2])
def test_a11y_on_a_composed_page_writes_through_its_frames(nesting):
    chart = zq.build_bar_chart("Sales", ["a", "b"], [1, 2])
    page = chart
    for _ in range(nesting):
        page = zq.build_grid([page, zq.build_pie("Share", ["x", "y"], [1, 2])])
    named = FrameReader(str(page.a11y(TITLE, "d<e")))
    assert named.title == TITLE
    frame = named
    for _ in range(nesting):
        assert len(frame.frames) == 2
        source = frame.frames[0]
        frame = FrameReader(source)
    # The first chart's document reads whole, its picture named as given:
    # the page the chart itself gives when named.
    assert frame.svg["role"] == "img" and frame.svg["aria-label"] == TITLE
    assert frame.svg["width"] == "900" and frame.title == "Sales"
    assert source == str(chart.responsive().a11y(TITLE, "d<e"))


def test_a11y_names_a_canvas_page():
    scene = zq.build_bar3d_chart("Bars 3D", ["a", "b"], [1, 2])
    once = str(scene.a11y(TITLE, "d<e"))
    canvas = once[once.index("<canvas"):once.index("</canvas>")]
    # The builder's name is replaced, not doubled; a second call replaces again.
    assert canvas.count("aria-label=") == 1 and canvas.count('role="img"') == 1
    assert 'aria-label="Q &quot;1&quot; &lt;b&gt;&amp;amp;"' in canvas and 'aria-description="d&lt;e"' in canvas
    twice = str(Chart(once).a11y("Bars", "two"))
    canvas = twice[twice.index("<canvas"):twice.index("</canvas>")]
    assert 'aria-label="Bars"' in canvas and 'aria-description="two"' in canvas and canvas.count("aria-") == 2
    # The document keeps the chart's own title, as a 2D page does.
    assert "<title>Bars 3D</title>" in twice
