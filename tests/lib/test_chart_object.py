"""The Chart record: construction, slots, pickling and saving."""

import copy
import pickle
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


def test_iframe_escaping():
    html = Chart('a&amp;"b').__repr__  # noqa: B018 - the object exists
    frame = Chart('a&amp;"b')._repr_html_()
    assert frame.startswith('<iframe srcdoc="a&amp;amp;&quot;b" style="width:100%;height:584px;')
    assert frame.endswith('frameborder="0"></iframe>')
    assert html


def test_ipython_display(capsys):
    pytest.importorskip("IPython")
    Chart("<p>x</p>")._ipython_display_(include=None)
    with pytest.raises(TypeError):
        Chart("<p>x</p>")._ipython_display_(1)
