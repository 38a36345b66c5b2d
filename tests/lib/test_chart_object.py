"""The Chart record: construction, slots, pickling and saving."""

import copy
import pickle
import re
import weakref

import pytest

import zavaroza
from zavaroza import Chart


def test_empty_chart():
    c = Chart()
    assert str(c) == "" and len(c) == 0 and not c
    assert repr(c) == "ZavaRoza.Chart(0 bytes)"
    assert c.doc() == ""


def test_length_is_bytes():
    c = Chart(html="é")
    assert len(c) == 2 and c.html == "é" and bool(c)


def test_constructor_refuses_non_text():
    for bad in (None, 5):
        with pytest.raises(TypeError, match=r"^argument 'html': "):
            Chart(bad)


def test_final_no_dict_no_weakref():
    with pytest.raises(TypeError):
        type("Sub", (Chart,), {})
    with pytest.raises(AttributeError):
        Chart().x = 1
    with pytest.raises(TypeError):
        weakref.ref(Chart())


def test_pickle_and_copies():
    c = Chart("<html><body>x</body></html>")
    for proto in range(2, pickle.HIGHEST_PROTOCOL + 1):
        assert str(pickle.loads(pickle.dumps(c, protocol=proto))) == str(c)
    assert str(copy.deepcopy(c)) == str(c)
    for proto in (0, 1):
        with pytest.raises(TypeError):
            pickle.dumps(c, protocol=proto)


def test_setstate_requires_text():
    c = Chart("a")
    with pytest.raises(TypeError, match=r"^argument 'state': "):
        c.__setstate__(5)
    c.__setstate__("bb")
    assert str(c) == "bb"


def test_save(tmp_path):
    c = Chart("<p>é</p>")
    target = tmp_path / "page.html"
    assert c.save(str(target)) is None
    assert target.read_bytes() == "<p>é</p>".encode()
    Chart().save(str(tmp_path / "empty.html"))
    assert (tmp_path / "empty.html").read_bytes() == b""
    with pytest.raises(FileNotFoundError):
        c.save(str(tmp_path / "missing" / "x.html"))
    with pytest.raises(TypeError):
        c.save(target)


@pytest.mark.parametrize("labels", [
    ["caf\u00e9", "na\u00efve", "\u00d7 2"],            # Latin-1: one byte a character
    ["2019\u20132020", "\u041c\u043e\u0441\u043a\u0432\u0430", "\u6771\u4eac"],  # the basic plane
    ["\U0001F600 up", "\U0001D49C", "ok \u00e9"],            # beyond it
])
def test_str_of_a_page_beyond_ascii_is_its_saved_text(tmp_path, labels):
    page = zavaroza.bar("T\u00eate " + labels[0], labels=labels, values=[3.0, 1.0, 2.0])
    path = tmp_path / "page.html"
    page.save(str(path))
    text = str(page)
    assert text == path.read_bytes().decode("utf-8")
    assert len(page) == len(text.encode("utf-8"))
    for label in labels:
        assert label in text


def test_to_svg():
    assert Chart("<svg>a</svg><svg>b</svg>!").to_svg() == "<svg>a</svg><svg>b</svg>"
    with pytest.raises(ValueError, match="^No SVG in chart$"):
        Chart("<p>").to_svg()
    with pytest.raises(ValueError, match="^Malformed SVG$"):
        Chart("<svg>").to_svg()


@pytest.mark.parametrize(
    "page,height",
    [('height="100" height="500"', 524), ('height="1601"', 584), ('height="abc"', 584), ('height="+300"', 324),
     ('height="1600"', 1624), ('height="150"', 174), ("", 584)],
)
def test_iframe_height(page, height):
    assert f"height:{height}px;" in Chart(page)._repr_html_()


@pytest.mark.parametrize("declared, height", [("1900", 1900), ("0", 0), ("19x0", 504), ("", 504), ("99999999999", 504)])
def test_iframe_height_declared_by_composed_pages(declared, height):
    # A grid, facet or slideshow writes its own height: the frame takes it as it is;
    # a tag that says no number leaves the chart's own height.
    page = f'<head><meta name="zq-page-height" content="{declared}"></head><svg height="480">'
    assert f"height:{height}px;" in Chart(page)._repr_html_()


def framed_page(frame):
    """The page inside a notebook output's live frame, unescaped, and the
    delimiter its srcdoc attribute was written with."""
    import html as html_lib

    m = re.search(r"""<iframe srcdoc=(["'])(.*?)\1 style=""", frame, re.S)
    return html_lib.unescape(m.group(2)), m.group(1)


def test_iframe_escaping():
    frame = Chart('a&amp;"b && c&&d')._repr_html_()
    # The page gets a white background of its own first and its frame-fitting
    # script last. Only what the attribute needs is escaped: the delimiter (the
    # rarer quote) and an "&" that could start a reference.
    assert "srcdoc=\"<style>html{background:#fff}</style>a&amp;amp;&quot;b && c&&amp;d<script>" in frame
    assert ('</script>" style="width:100%;height:584px;border:none;display:block;border-radius:8px;'
            'overflow:hidden" frameborder="0"></iframe></div></div>') in frame
    page, _ = framed_page(frame)
    assert page.startswith('<style>html{background:#fff}</style>a&amp;"b && c&&d<script>')


@pytest.mark.parametrize(
    "page, framed",
    [
        ("<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>",
         "<!DOCTYPE html><html><head>{bg}<title>t</title></head><body><p>x</p>{fit}</body></html>"),
        ("<!DOCTYPE html><p>x</p>", "<!DOCTYPE html>{bg}<p>x</p>{fit}"),
        # The grid's own body ends last; the first "</body>" belongs to a page in a cell.
        ("<html><head></head><body><iframe srcdoc='<body></body>'></iframe></body></html>",
         "<html><head>{bg}</head><body><iframe srcdoc='<body></body>'></iframe>{fit}</body></html>"),
    ],
)
def test_iframe_blocks(page, framed):
    srcdoc, _ = framed_page(Chart(page)._repr_html_())
    fit = re.search(r"<script>\(function\(\)\{if\(window.__zqnf__\).*?</script>", srcdoc).group(0)
    assert srcdoc == framed.format(bg="<style>html{background:#fff}</style>", fit=fit)


def test_display_goes_through_the_html_repr():
    # IPython's display machinery shows a chart by its frame; a method of its own
    # that displayed the chart would lose display ids and updates.
    assert not hasattr(Chart("<p>x</p>"), "_ipython_display_")
    assert "<iframe srcdoc=" in Chart("<p>x</p>")._repr_html_()


def _picture(chart):
    out = chart._repr_html_()
    found = re.search(r'<img class="zq-nb-pic" src="([^"]*)"', out)
    return found.group(1) if found else None


@pytest.mark.parametrize("method", [
    lambda c: c.sort_by("desc"), lambda c: c.flip(), lambda c: c.bar_gap(0.6), lambda c: c.set_margin(40),
    lambda c: c.text_auto(), lambda c: c.show_labels(), lambda c: c.legend("top"), lambda c: c.corner_radius_bars(6),
], ids=["sort_by", "flip", "bar_gap", "set_margin", "text_auto", "show_labels", "legend", "corner_radius_bars"])
def test_a_page_without_its_drawing_shows_no_picture_older_than_the_page(method):
    # A page this process did not make (here: one byte more) keeps no drawing:
    # a method whose script changes the drawing at load leaves a page no
    # picture of its markup shows, so its output says the page's script
    # draws it, and so does a Chart made from that page, or a copy.
    zavaroza.set_auto_display(False)
    try:
        foreign = Chart(zavaroza.build_bar_chart("T", ["a", "b", "c"], [1, 3, 2]).html + " ")
        assert _picture(foreign) is not None
        assert _picture(foreign.no_title()) is not None  # rules: the picture shows them
        changed = method(foreign)
        for held in (changed, Chart(changed.html), copy.deepcopy(changed), changed.no_title()):
            out = held._repr_html_()
            assert _picture(held) is None
            assert "drawn by its page's script" in out
    finally:
        zavaroza.set_auto_display(True)
