"""The plot module's function layer: builder call path and usage events, plot,
LiveStream, composition, export and display, hover JSON, set_bg."""

import base64
import gc
import json
import re

import pytest

import zavaroza as z
from page_support import svg_of


@pytest.fixture
def events(tmp_path, monkeypatch):
    """Usage events recorded during the test, read back from the event log."""
    home = tmp_path / "home"
    home.mkdir()
    monkeypatch.setenv("HOME", str(home))
    monkeypatch.delenv("USERPROFILE", raising=False)
    monkeypatch.delenv("ZAVAROZA_TELEMETRY_ENDPOINT", raising=False)
    monkeypatch.delenv("ZAVAROZA_TELEMETRY_TOKEN", raising=False)
    z.telemetry_consent(True)
    log = home / ".zavaroza" / "telemetry.jsonl"

    def read():
        if not log.exists():
            return []
        return [json.loads(line) for line in log.read_text().splitlines() if line]
    yield read
    z.telemetry_consent(False)


@pytest.mark.parametrize("call, method, count", [
    (lambda: z.build_bar_chart("t", ["a", "b", "c"], [1, 2, 3]), "build_bar_chart", 3),
    (lambda: z.bar_chart("t", ["a", "b", "c"], [1, 2, 3]), "build_bar_chart", 3),
    (lambda: z.hbar("t", ("a", "b", "c"), [1, 2, 3]), "build_hbar", 3),
    (lambda: z.build_histogram("t", None, [1, 2, 3]), "build_histogram", None),
    (lambda: z.build_histogram("t", [], [1, 2]), "build_histogram", None),
    (lambda: z.plot([1, 2, 3]), "plot", 3),
    (lambda: z.plot([1, 2], [3, 4]), "plot", 2),
])
def test_usage_event_fields(events, call, method, count):
    chart = call()
    assert chart.doc() == ""
    (event,) = events()
    assert event["method"] == method and event["duration_ms"] >= 0.0
    if count is None:
        assert "data_count" not in event and "data_size_mb" not in event
    else:
        assert event["data_count"] == count and event["data_size_mb"] == 0.0
    for absent in ("input_shape", "output_shape", "algorithm"):
        assert absent not in event


def test_no_event_without_consent_or_for_other_functions(events):
    c = z.build_bar_chart("t", ["a"], [1])
    z.facet([c])
    z.export_svg(c)
    z.LiveStream().render()
    assert [e["method"] for e in events()] == ["build_bar_chart"]


def test_unreadable_options_raise_and_record_nothing(events):
    with pytest.raises(ValueError, match="^argument 'labels': "):
        z.build_bar_chart("t", 5, [1])
    assert events() == []


class Frame:
    """The parts of a table object that plot reads: columns and subscription."""

    def __init__(self, **cols):
        self._cols = cols
        self.columns = list(cols)

    def __getitem__(self, key):
        return self._cols[key]


def test_plot_table_path(events):
    page = z.plot(Frame(a=[1, 2], b=[3, 4], c=[5, 6]), [9, 9], kind="line")
    assert "<circle data-idx" in svg_of(page) and "<polyline" not in svg_of(page)
    assert "<title>a vs b</title>" in str(page)
    (event,) = events()
    assert event["method"] == "plot" and "data_count" not in event


@pytest.mark.parametrize("x, error, message", [
    (Frame(a=[1, 2]), TypeError, "Expected list, numpy array, or pandas Series of numbers"),
    ("123", TypeError, "Expected list, numpy array, or pandas Series of numbers"),
    ([1.0, float("nan")], ValueError, r"^x\[1\] is NaN: chart values must be finite numbers$"),
    ([float("-inf"), 1.0], ValueError, r"^x\[0\] is -inf: chart values must be finite numbers$"),
])
def test_plot_data_errors(x, error, message):
    with pytest.raises(error, match=message):
        z.plot(x)


def test_plot_arguments_and_style():
    with pytest.raises(OverflowError):
        z.plot([1, 2], color_hex=4294967296)
    with pytest.raises(TypeError, match="^argument 'color_hex'"):
        z.plot([1, 2], color_hex=1.5)
    with pytest.raises(TypeError, match="^argument 'gridlines'"):
        z.plot([1, 2], gridlines=1)
    page = z.plot([1, 2], [3, 4], kind="scatter", palette=[0x112233], gridlines=True, background="#abcdef")
    assert 'class="zq-gl"' in svg_of(page) and "#abcdef" in str(page)
    assert 'fill="#112233"' not in svg_of(page)  # plot's scatter colours come from color_hex
    line = z.plot([1, 2, 3], show_points=False)
    assert "<circle" not in svg_of(line) and 'points="52,300 466,168 880,36"' in svg_of(line)


@pytest.mark.parametrize("call", [
    lambda: z.plot([1, 2], background="red;}</style>"),
    lambda: z.build_bar_chart("t", ["a"], [1], background="#fff}body{x"),
    lambda: z.build_line_chart("t", ["a", "b"], [1, 2], bg_color="<b>"),
])
def test_css_backgrounds_are_checked(call):
    with pytest.raises(ValueError, match="CSS value"):
        call()


def test_live_stream_trimming_and_refusals():
    s = z.LiveStream(max_points=3)
    for i in range(1, 5):
        s.push(i, 10 * i)
    assert s.n == 3
    assert re.findall(r'data-lbl="(\d+)"', svg_of(s.render())) == ["2", "3", "4"]
    s.extend([5, 6], [50, 60])
    assert re.findall(r'data-lbl="(\d+)"', svg_of(s.render())) == ["4", "5", "6"]
    for bad in (lambda: s.extend([1, 2, 3], [1]), lambda: s.push(float("inf"), 1),
                lambda: s.extend([1.0], [float("nan")])):
        with pytest.raises(ValueError):
            bad()
    with pytest.raises(TypeError, match="^argument 'y'"):
        s.push(1, "a")
    with pytest.raises(TypeError, match="^argument 'xs'"):
        s.extend("12", [1, 2])
    assert re.findall(r'data-lbl="(\d+)"', svg_of(s.render())) == ["4", "5", "6"]
    s.clear()
    assert s.n == 0 and s.render().html == ""
    zero = z.LiveStream(max_points=0)
    zero.extend([1, 2], [3, 4])
    assert zero.n == 0
    with pytest.raises(OverflowError):
        z.LiveStream(max_points=-1)
    with pytest.raises(TypeError, match="^argument 'max_points'"):
        z.LiveStream(max_points=None)


def test_live_stream_kinds():
    s = z.LiveStream(kind="scatter", height=300)
    s.extend([1, 2, 3], [3, 1, 2])
    page = svg_of(s.render())
    assert 'data-zq="56,36,' in page and 'height="300"' in page and page.count("<circle data-idx") == 3
    b = z.LiveStream(kind="bar")
    b.extend([1, 2], [1, 2])
    assert "<polyline" in svg_of(b.render())


def test_facet_and_slideshow():
    a = z.build_bar_chart("A", ["x"], [1])
    b = z.build_line_chart("B", ["x", "y"], [1, 2])
    before = a.html
    grid = str(z.facet([a, b, a], cols=0))
    assert grid.count("<iframe") == 3 and a.html == before
    assert z.facet([]).doc() == ""
    with pytest.raises(TypeError, match="^argument 'charts'"):
        z.facet(a)
    with pytest.raises(TypeError, match="^argument 'charts'"):
        z.facet([a, "x"])
    with pytest.raises(ValueError, match="'bg'"):
        z.facet([a], bg="red;}</style>")
    show = z.build_slideshow([a, b], title="S")
    doc = show.doc()
    assert len(doc.encode()) == 467 and doc.splitlines()[0] == (
        "build_slideshow(charts, interval_ms=2500, title='', width=900, height=520) -> Chart")
    with pytest.raises(TypeError, match="^argument 'title'"):
        z.build_slideshow([a], title=None)


def test_export_functions(tmp_path):
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    svg = z.export_svg(c)
    # The picture with the page's background written into it (white here).
    assert svg == svg_of(c).replace('<rect class="zq-bg"', '<rect fill="#ffffff" class="zq-bg"', 1)
    url = z.export_data_url(c)
    assert url.startswith("data:image/svg+xml;base64,")
    assert base64.b64decode(url.split(",", 1)[1]).decode() == svg
    info = json.loads(z.chart_info(c))
    assert list(info) == ["circles", "has_svg", "paths", "rects", "size"]
    assert info["size"] == len(str(c).encode()) and info["has_svg"] is True
    path = tmp_path / "page.html"
    assert z.savefig(c, str(path)) is None and path.read_text() == str(c)
    assert z.save is z.savefig and z.save_fig is z.savefig
    with pytest.raises(OSError):
        z.savefig(c, str(tmp_path / "missing" / "page.html"))
    with pytest.raises(TypeError, match="^argument 'path'"):
        z.savefig(c, 42)
    with pytest.raises(TypeError, match="^argument 'chart'"):
        z.savefig("page", str(path))
    with pytest.raises(TypeError, match="^argument 'chart'"):
        z.show(1)
    # A page whose picture cannot be cut out says so, in every export.
    no_svg = z.set_bg("<html><svg>")
    for export in (z.export_svg, z.export_data_url):
        with pytest.raises(ValueError, match="^Malformed SVG$"):
            export(no_svg)
    with pytest.raises(ValueError, match="^Malformed SVG$"):
        z.export_png(no_svg, str(tmp_path / "x.png"))


@pytest.mark.parametrize("given, written", [
    ("out.png", "out.png"), ("out", "out.png"), ("out.svg", "out.png"), ("out.PNG", "out.png"),
    ("a.b/out", "a.b/out.png"), (".hidden", ".hidden.png"),
])
def test_export_png_writes_a_png(tmp_path, given, written):
    pytest.importorskip("cairosvg")
    (tmp_path / "a.b").mkdir()
    c = z.build_bar_chart("t", ["a"], [1])
    z.export_png(c, str(tmp_path / given))
    assert (tmp_path / written).read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
    assert sorted(p.name for p in tmp_path.rglob("*") if p.is_file()) == [pathlib_name(written)]


def pathlib_name(path):
    return path.rsplit("/", 1)[-1]


def test_build_hover_json():
    assert z.build_hover_json([]) == "[]"
    cards = json.loads(z.build_hover_json(["a", "b", "c"], ["i.png", None], [[("k", "v"), ("k2", "v2")]]))
    assert cards == [{"title": "a", "kv": [["k", "v"], ["k2", "v2"]], "image": "i.png"},
                     {"title": "b", "kv": []}, {"title": "c", "kv": []}]
    with pytest.raises(TypeError, match="^argument 'descriptions'"):
        z.build_hover_json(["a"], None, [[["k", "v"]]])
    with pytest.raises(ValueError, match="but got tuple of length 3$"):
        z.build_hover_json(["a"], None, [[("k", "v", "w")]])
    with pytest.raises(TypeError, match="^argument 'labels'"):
        z.build_hover_json("ab")


@pytest.mark.parametrize("colour, css", [("red", "#e63946"), ("Red", "Red"), ("grey", "#6c757d"),
                                         ("gray", "#6c757d"), ("none", "transparent"), ("#123456", "#123456")])
def test_set_bg(colour, css):
    c = z.build_bar_chart("t", ["a"], [1])
    before = c.html
    out = str(z.set_bg(c, colour))
    assert f".zq-bg{{fill:{css}}}" in out and f"<style>html,body{{background:{css}!important}}</style></head>" in out
    assert c.html == before


def test_set_bg_edge_cases():
    assert str(z.set_bg("plain text", "red")) == "plain text"
    two = ".zq-bg{fill:transparent}" * 2 + "</head>"
    assert str(z.set_bg(two, "red")).startswith(".zq-bg{fill:#e63946}.zq-bg{fill:transparent}")
    assert str(z.set_bg(two, "")) == two and str(z.set_bg(two)) == two
    with pytest.raises(ValueError, match="'color'"):
        z.set_bg(two, "red}body{x")
    with pytest.raises(TypeError) as err:
        z.set_bg(5)
    assert not str(err.value).startswith("argument")
    with pytest.raises(TypeError, match="^argument 'color'"):
        z.set_bg(two, 5)


def test_module_surface():
    implemented = ["set_bg", "build_bar_chart", "build_hbar", "build_line_chart", "build_slideshow",
                   "build_hover_json", "plot", "savefig", "export_svg", "export_data_url", "export_png",
                   "chart_info", "facet", "drift", "lttb", "show"]
    for name in implemented:
        assert name in z.__all__ and getattr(z, name).__doc__ is None
    assert z.bar_chart is z.build_bar_chart and z.barh is z.build_hbar and z.horizontal_bar is z.build_hbar
    assert z.build_bar_chart.__text_signature__ == '(title="", labels=None, values=None, theme=None, **kwargs)'
    assert "LiveStream" in z.__all__ and z.LiveStream.__text_signature__ is not None


STR_REFUSED = "Can't extract `str` to `Vec`"


@pytest.mark.parametrize(
    "call,argument",
    [
        (lambda: z.plot([1.0, 2.0], palette="abc"), "palette"),
        (lambda: z.facet("ab"), "charts"),
        (lambda: z.build_slideshow("ab"), "charts"),
        (lambda: z.lttb("ab", 3), "input"),
        (lambda: z.drift("abc", [1.0]), "reference"),
        (lambda: z.build_hover_json("abc"), "labels"),
        (lambda: z.LiveStream().extend("12", [1, 2]), "xs"),
    ],
)
def test_a_str_is_never_a_sequence(call, argument):
    with pytest.raises(TypeError) as err:
        call()
    assert str(err.value) == f"argument '{argument}': {STR_REFUSED}"


def _dicts_holding(value):
    return [d for d in gc.get_referrers(value) if isinstance(d, dict) and "width" in d]


class _AddsKey:
    def __float__(self):
        for d in _dicts_holding(self):
            d["zz_added"] = 1
        return 400.0


class _SwapsKey:
    def __index__(self):
        for d in _dicts_holding(self):
            del d["zz_first"]
            d["zz_second"] = 2
        return 400


@pytest.mark.parametrize(
    "value,extra,message",
    [
        (_AddsKey(), {}, "dictionary changed size during iteration"),
        (_SwapsKey(), {"zz_first": 1}, "dictionary keys changed during iteration"),
    ],
)
def test_keywords_changed_by_a_conversion_end_the_call(value, extra, message):
    caught = None
    try:
        try:
            z.build_bar_chart("t", ["a"], [1.0], width=value, **extra)
        except Exception:  # must not be an ordinary exception
            pytest.fail("an ordinary exception was raised")
    except BaseException as err:  # noqa: B036
        caught = err
    assert type(caught).__name__ == "InternalFailure" and str(caught) == message


@pytest.mark.parametrize(
    "write",
    [
        lambda c, p: z.savefig(c, p),
        lambda c, p: z.export_png(c, p),
        lambda c, p: c.save(p),
        lambda c, p: c.export_svg(p),
        lambda c, p: c.export_png(p),
    ],
    ids=["savefig", "export_png", "Chart.save", "Chart.export_svg", "Chart.export_png"],
)
def test_a_path_with_nul_writes_no_file(tmp_path, write):
    chart = z.build_bar_chart("t", ["a"], [1.0])
    with pytest.raises(ValueError, match="^embedded null character$"):
        write(chart, str(tmp_path / "report.html\x00.png"))
    assert list(tmp_path.iterdir()) == []
