"""Notebook display through IPython, transforms and file exports."""

import json
import re
import struct

import pytest

import zavaroza as zq
from zavaroza import Chart

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><rect width="120" height="80" fill="#123"/></svg>'
PAGE = "<html><head></head><body>" + SVG + "</body></html>"


@pytest.fixture
def shell():
    from IPython.core.interactiveshell import InteractiveShell

    sh = InteractiveShell.instance()
    yield sh
    InteractiveShell.clear_instance()


def outputs_of(cap):
    """The chart outputs a capture holds, each as (its picture beside, its live output)."""
    outs = cap.outputs
    assert len(outs) % 2 == 0, [sorted(o.data) for o in outs]
    pairs = list(zip(outs[0::2], outs[1::2]))
    for picture, live in pairs:
        assert sorted(picture.data) == ["image/svg+xml"] and sorted(live.data) == ["text/html", "text/plain"]
    return pairs


def output_id(live_html):
    return re.search(r'<div class="zq-nb[^"]*" id="(zq-nb-[0-9a-f]{16})"', live_html).group(1)


def test_show_displays_the_picture_and_the_frame(shell):
    from IPython.display import display
    from IPython.utils.capture import capture_output

    with capture_output() as cap:
        assert Chart(PAGE).show() is None
        display(Chart(PAGE))
    pairs = outputs_of(cap)
    assert len(pairs) == 2
    assert [live.data["text/plain"] for _, live in pairs] == ["ZavaRoza.Chart(%d bytes)" % len(PAGE)] * 2
    for picture, live in pairs:
        html = live.data["text/html"]
        ident = output_id(html)
        # The picture beside names the output it belongs to; where styles
        # survive, the output's own picture steps aside for it.
        assert picture.data["image/svg+xml"].startswith(f"<!--{ident}--><svg xmlns=")
        assert f"<style>#{ident} .zq-nb-pic{{display:none!important}}</style>" in html
        assert html.startswith(f'<div class="zq-nb lm-Widget lm-mod-hidden hidden" id="{ident}" '
                               'style="display:block!important">')
        assert '<img class="zq-nb-pic" src="data:image/svg+xml,<svg xmlns=\'' in html
        assert '<iframe srcdoc="<html><head><style>html{background:#fff}</style></head><body><svg xmlns=&quot;' in html


def test_display_bundle():
    # Asked for outside IPython's display, the bundle comes alone: its own
    # picture stays.
    chart = Chart(PAGE)
    bundle = chart._repr_mimebundle_(include=None, exclude=None)
    assert bundle == {"text/html": chart._repr_html_(), "text/plain": repr(chart)}
    assert ".zq-nb-pic{display:none" not in bundle["text/html"]


def test_display_leaves_the_picture_out_where_asked(shell):
    from IPython.display import display
    from IPython.utils.capture import capture_output

    with capture_output() as cap:
        display(Chart(PAGE), include=["text/html", "text/plain"])
        display(Chart(PAGE), exclude=["image/svg+xml"])
    assert [sorted(o.data) for o in cap.outputs] == [["text/html", "text/plain"]] * 2
    assert all(".zq-nb-pic{display:none" not in o.data["text/html"] for o in cap.outputs)


def test_display_handles_update_their_output(shell):
    from IPython.display import display
    from IPython.utils.capture import capture_output

    second = Chart(PAGE.replace("#123", "#456"))
    with capture_output() as cap:
        handle = display(Chart(PAGE), display_id=True)
        handle.update(second)
    (first_picture, first), (update_picture, update) = outputs_of(cap)
    assert first.transient["display_id"] == update.transient["display_id"] == handle.display_id
    # The picture beside is updated with its output.
    picture_id = handle.display_id + "-zq-picture"
    assert first_picture.transient["display_id"] == update_picture.transient["display_id"] == picture_id
    assert not first.update and update.update and not first_picture.update and update_picture.update
    assert update.data["text/plain"] == repr(second)
    assert "#456" in update_picture.data["image/svg+xml"] and "#456" not in first_picture.data["image/svg+xml"]


def test_a_chart_displayed_again_keeps_its_picture(shell):
    from IPython.display import display
    from IPython.utils.capture import capture_output

    chart = zq.build_bar_chart("Kept", ["a", "b"], [1, 2])
    with capture_output() as cap:
        display(chart)
        display(chart)
        display(chart.no_title())
    (p1, _), (p2, _), (p3, _) = outputs_of(cap)
    # Made once per chart: the second display hands out the same text.
    assert p1.data["image/svg+xml"] is p2.data["image/svg+xml"]
    assert p3.data["image/svg+xml"] is not p1.data["image/svg+xml"]


def test_display_gives_no_warning(shell):
    # IPython warns about an HTML object that holds an iframe; the page goes out without it.
    import warnings

    from IPython.utils.capture import capture_output

    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with capture_output() as cap:
            zq.build_bar_chart("t", ["a", "b"], [1, 2]).show()
    # The builder displays its page once by itself in a shell, and show once more.
    assert [live.data["text/html"].count("<iframe srcdoc=") for _, live in outputs_of(cap)] == [1] * 2


def test_auto_display_of_finished_pages(shell):
    from IPython.utils.capture import capture_output

    try:
        with capture_output() as cap:
            zq.set_auto_display(True)
            zq.grid([Chart(PAGE)])
            zq.set_auto_display(False)
            zq.grid([Chart(PAGE)])
        ((_, live),) = outputs_of(cap)
        assert "zq-grid" in live.data["text/html"]
    finally:
        zq.set_auto_display(True)


def test_missing_ipython(run_python):
    out = run_python(
        "import sys; sys.modules['IPython.display'] = None\n"
        "import zavaroza as zq\n"
        "try:\n    zq.Chart('<p/>').show()\nexcept ModuleNotFoundError as e: print('missing')\n"
        "zq.grid([])\nprint('grid ok')\n"
    )
    assert out.split() == ["missing", "grid", "ok"]


def test_export_svg(tmp_path):
    target = tmp_path / "c.svg"
    assert Chart("x" + SVG + "y").export_svg(str(target)) is None
    # A page without a background of its own shows white behind its picture: so does the file.
    assert target.read_text() == SVG.replace('80">', '80"><rect width="100%" height="100%" fill="#ffffff"/>', 1)
    with pytest.raises(ValueError, match="^No SVG in chart$"):
        Chart("<p/>").export_svg(str(target))
    with pytest.raises(ValueError, match="^Malformed SVG$"):
        Chart("<svg>").export_svg(str(target))
    with pytest.raises(OSError) as info:
        Chart(PAGE).export_svg(str(tmp_path / "missing" / "c.svg"))
    assert info.value.strerror.endswith("(os error 2)")


def test_export_png_with_cairosvg(tmp_path):
    target = tmp_path / "c.png"
    Chart(PAGE).export_png(str(target), scale=1.5)
    data = target.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    assert struct.unpack(">II", data[16:24]) == (180, 120)
    Chart(PAGE).export_png(str(target))
    assert struct.unpack(">II", target.read_bytes()[16:24]) == (240, 160)


def test_export_png_without_cairosvg(tmp_path, monkeypatch):
    import sys

    monkeypatch.setitem(sys.modules, "cairosvg", None)
    with pytest.raises(ImportError, match="^PNG export requires cairosvg: pip install cairosvg$"):
        Chart(PAGE).export_png(str(tmp_path / "c.png"))
    with pytest.raises(ValueError, match="^No SVG in chart$"):
        Chart("<p/>").export_png(str(tmp_path / "c.png"))


ROT_PAGE = ('<html><head></head><body><div id="zqp1" style="position:relative;display:inline-block;border-radius:12px;'
            'overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)">'
            '<svg width="700" height="560"></svg><div class="zq-sel-ov" style="display:none"></div></div></body></html>')


@pytest.mark.parametrize("deg,angle", [(0, 0), (30, 0), (330, 0), (360, 0), (45, 90), (134, 90), (-90, 270),
                                       (225, 270), (180, 180), (450, 90)])
def test_rotate(deg, angle):
    out = str(Chart(ROT_PAGE).rotate(deg))
    if angle == 0:
        assert out == ROT_PAGE
        return
    w, h = (560, 700) if angle in (90, 270) else (700, 560)
    assert f".zq-rot-wrap{{display:inline-block;position:relative;width:{w}px;height:{h}px;" in out
    assert f"rotate({angle}deg);" in out and f"transform:rotate(-{angle}deg)}}" in out
    assert '<div class="zq-rot-wrap"><div class="zq-rot-inner"><svg' in out
    assert '</svg></div></div><div class="zq-sel-ov"' in out


def test_downsample():
    xs = ",".join(str(i) for i in range(10))
    ys = ",".join(f"{(i * 7) % 5}.50" for i in range(10))
    page = f'<svg><g data-x="{xs}" class="k" data-y="{ys}"></g></svg>'
    out = str(Chart(page).downsample(n=4))
    x_out = out.split('data-x="')[1].split('"')[0].split(",")
    y_out = out.split('data-y="')[1].split('"')[0].split(",")
    assert len(x_out) == 4 and x_out[0] == "0" and x_out[-1] == "9"
    assert '" class="k" data-y="' in out and all(not v.endswith("0") or v == "0" for v in y_out)
    for unchanged in (Chart(page).downsample(n=2), Chart(page).downsample(n=10), Chart(page).downsample()):
        assert str(unchanged) == page
    bad = page.replace('data-x="0,', 'data-x="zero,')
    assert str(Chart(bad).downsample(n=4)) == bad
    short_y = page.replace(',9"', '"')
    assert str(Chart(short_y).downsample(n=4)) == short_y


def test_diff():
    a = Chart("<p><svg>abcd</svg></p>")
    same = json.loads(a.diff(a))
    assert same == {"common_prefix": 15, "identical": True, "ok": True, "similarity": 1.0, "size_a": 15, "size_b": 15}
    assert a.diff(a).startswith('{"common_prefix":15,"identical":true,"ok":true,"similarity":1.0,')
    other = json.loads(a.diff(Chart("<svg>abXYZ</svg>")))
    assert other["common_prefix"] == 7 and other["identical"] is False and other["size_b"] == 16
    assert json.loads(Chart("").diff(Chart("")))["similarity"] == 1.0
