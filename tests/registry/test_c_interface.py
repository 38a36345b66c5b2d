"""The C interface as a host sees it: every name exported, a round trip per
family, texts released with quon_free_html and buffers with free."""

import ctypes
import json
import os
import re
import stat
import textwrap

import pytest
import zavaroza as z
from quon_ctypes import SIGNATURES, header_names, libc, load, numbers, take_text, texts


@pytest.fixture(scope="module")
def lib():
    return load()


def test_all_53_names_are_exported():
    names = header_names()
    assert len(names) == 53
    assert sorted(SIGNATURES) == names
    lib = ctypes.CDLL(z.__file__)
    for name in names:
        assert getattr(lib, name) is not None


def test_controller_and_registries_from_a_fresh_process(run_python):
    code = textwrap.dedent("""
        import ctypes, sys
        sys.path.insert(0, %r)
        from quon_ctypes import load, libc, take_text, texts, numbers
        lib = load()
        print(lib.quon_get_current_chart_kind(), lib.quon_get_chart_orientation(), lib.quon_get_chart_sort(),
              lib.quon_is_variant_selector_enabled())
        n = ctypes.c_int32(-1)
        names = lib.quon_list_chart_groups(ctypes.byref(n))
        print(take_text(lib, lib.quon_get_current_chart_group()), n.value, bool(names))
        libc.free(names)
        n = ctypes.c_int32(-1)
        print(bool(lib.quon_get_chart_group_types(b"default", ctypes.byref(n))), n.value)
        print(lib.quon_list_chart_types(), lib.quon_list_plot_3d_types())
        # The built-in kinds draw before any group is registered.
        svg = take_text(lib, lib.quon_create_fast_chart(2, b"T", texts(["a", "b"]), numbers([1, 2]), 2))
        print(svg.count("interactive-bar"), lib.quon_list_chart_types())
    """ % str(__import__("pathlib").Path(__file__).parent))
    assert run_python(code).split("\n")[:5] == ["1 1 0 False", "default 0 True", "False 0", "0 0", "2 0"]


def test_controller_round_trip(lib):
    lib.quon_set_chart_sort(-1)
    assert lib.quon_get_chart_sort() == 0
    lib.quon_set_chart_sort(3)
    assert lib.quon_get_chart_sort() == 2
    assert lib.quon_add_chart_variant(2, b"fancy") and not lib.quon_add_chart_variant(2, None)
    assert lib.quon_show_with_variants(True, 42)
    assert lib.quon_get_current_chart_kind() == 42 and lib.quon_is_variant_selector_enabled()
    assert lib.quon_show_chart() and not lib.quon_register_plot_3d_type(1, b"x", 0)


def test_python_setters_reach_the_controller(lib):
    assert z.set_chart_kind(255) is True
    assert lib.quon_get_current_chart_kind() == 255
    for bad in (256, -1):
        with pytest.raises(OverflowError, match="out of range integral type conversion attempted"):
            z.set_chart_kind(bad)
    with pytest.raises(OverflowError):
        z.set_chart_kind(1 << 70)
    with pytest.raises(TypeError, match="kind"):
        z.set_chart_kind("2")
    assert lib.quon_get_current_chart_kind() == 255
    assert z.set_chart_kind(kind=3) is True and lib.quon_get_current_chart_kind() == 3

    assert z.set_chart_orientation(False) is True
    assert lib.quon_get_chart_orientation() == 0
    np = pytest.importorskip("numpy")
    assert z.set_chart_orientation(np.bool_(True)) is True
    assert lib.quon_get_chart_orientation() == 1
    for bad in (1, 0, None, "yes"):
        with pytest.raises(TypeError, match="vertical"):
            z.set_chart_orientation(bad)
    assert lib.quon_get_chart_orientation() == 1


def test_registry_round_trip(lib):
    assert lib.quon_register_chart_type(7, b"seven", 1) and lib.quon_get_chart_type(7)
    assert not lib.quon_register_chart_type(8, b"eight", 3)
    kinds = (ctypes.c_uint8 * 3)(2, 99, 0)
    assert lib.quon_register_chart_group(b"host", kinds, 3)
    n = ctypes.c_int32()
    buf = lib.quon_get_chart_group_types(b"host", ctypes.byref(n))
    assert [buf[i] for i in range(n.value)] == [2, 99, 0]
    libc.free(buf)
    names = lib.quon_list_chart_groups(ctypes.byref(n))
    listed = [take_text(lib, names[i]) for i in range(n.value)]
    libc.free(names)
    assert "host" in listed
    assert lib.quon_set_current_chart_group(b"host")
    assert take_text(lib, lib.quon_get_current_chart_group()) == "host"
    assert not lib.quon_set_current_chart_group(b"nothing")
    # Invalid UTF-8 in a name becomes U+FFFD.
    assert lib.quon_register_plot_3d_group(b"g\xff", kinds, 1)
    assert lib.quon_set_current_plot_3d_group(b"g\xfe")
    assert take_text(lib, lib.quon_get_current_plot_3d_group()) == "g\ufffd"


def test_fast_export_round_trip(lib):
    svg = take_text(lib, lib.quon_create_fast_chart(1, b"T", texts(["a", None]), numbers([0, 10]), 2))
    assert svg.startswith('<svg xmlns="http://www.w3.org/2000/svg" width="1600"') and svg.endswith("</svg>")
    assert svg.count('class="interactive-point"') == 2
    handle = lib.quon_fast_export_create(10, 10, b"Bars")
    page = lib.quon_fast_build_html(handle, texts(["x", "y"]), numbers([1, 2]), 2)
    text = ctypes.cast(page, ctypes.c_char_p).value.decode()
    lib.quon_fast_chart_free(page)
    assert 'window.__ZAVAROZA_STATE__={"l":["x","y"],"v":[1.00,2.00]}' in text
    empty = lib.quon_fast_build_html(handle, texts(["x"]), numbers([1]), 0)
    assert ctypes.cast(empty, ctypes.c_char_p).value == b""
    lib.quon_string_free_html(empty)
    lib.quon_fast_export_destroy(handle)
    lib.quon_fast_export_destroy(None)


@pytest.mark.parametrize("values", [[10, 20, 40, -100], [10, 20, 40]])
@pytest.mark.parametrize("kind,radii,top_fill", [
    (20, ["6", "8", "12"], ' fill="rgb(255,0,0)"'),   # 4 + 8 x ratio, the largest value pure red
    (21, ["12", "15", "21"], ' fill="#2ca02c"'),        # 3 + 18 x sqrt(ratio), palette by index
])
def test_fast_maps_scale_by_the_largest_value_whatever_the_signs(lib, kind, radii, top_fill, values):
    # A negative value gives the value axis a rounded end (50) that the maps
    # must not scale by: 40 is the largest value, drawn at full size.
    svg = take_text(lib, lib.quon_create_fast_chart(kind, b"M", texts([f"c{i}" for i in range(len(values))]),
                                                    numbers(values), len(values)))
    circles = re.findall(r'<circle [^>]*data-idx="(\d+)"/>', svg)
    assert circles == [str(i) for i in range(len(values))]
    found = {i: re.search(rf'<circle [^>]*data-idx="{i}"/>', svg).group(0) for i in range(3)}
    assert [re.search(r' r="(\d+)"', found[i]).group(1) for i in range(3)] == radii
    assert top_fill in found[2]


def test_state_store_round_trip(lib):
    store = lib.quon_state_storage_create()
    state = {"labels": ["A"], "values": [1, 2.5], "title": "t", "hover_data": [{"unit": "kg"}],
             "tooltip_bg_color": [1, 2, 3, 4], "tooltip_text_color": [0, 0, 0, 255], "orientation": True,
             "sort_mode": 0, "current_chart_kind": 2, "is_3d_mode": False, "zoom": 1.5, "filter_threshold": 0,
             "visible_elements": [True], "limit_value": 3, "images_base64": []}
    assert lib.quon_state_storage_save(store, b"k", json.dumps(state).encode())
    # Every saved field comes back, in the form a save reads.
    loaded = take_text(lib, lib.quon_state_storage_load(store, b"k"))
    assert json.loads(loaded) == state
    assert list(json.loads(loaded)) == list(state)  # the fifteen members in the order the header gives
    assert lib.quon_state_storage_save(store, b"again", loaded.encode())
    assert take_text(lib, lib.quon_state_storage_load(store, b"again")) == loaded
    state["limit_value"] = 3.0
    assert not lib.quon_state_storage_save(store, b"k2", json.dumps(state).encode())
    assert take_text(lib, lib.quon_state_storage_load(store, b"k2")) is None
    lib.quon_state_storage_free(store)


def test_html_exporter_round_trip(lib, tmp_path):
    e = lib.quon_html_export_create(800, 600, b"Mine", 1)
    lib.quon_html_export_set_svg(e, b'<svg viewBox="0 0 10 10"></svg>')
    lib.quon_html_export_set_data(e, texts(["A", "B"]), numbers([1, 2]), 2)
    page = take_text(lib, lib.quon_html_export_build(e))
    assert '__ZAVAROZA_STATE__={"hover_data":null,"labels":["A","B"],"values":[1.0,2.0],"visible_count":2}' in page
    assert lib.quon_html_export_save(e, str(tmp_path / "out.html").encode())
    assert (tmp_path / "out.html").read_text() == page
    assert {p.name for p in tmp_path.iterdir()} == {"out.html", "s.css", "s.js"}
    lib.quon_html_export_free(e)
    assert not lib.quon_html_export_create(1, 1, None, 0)
    dark = lib.quon_html_export_create_dark(1, 1)
    assert "<title>ZavaRoza</title>" in take_text(lib, lib.quon_html_export_build_fast(dark))
    lib.quon_html_export_free(dark)


@pytest.mark.parametrize("name", [b"caf\xe9.html", b"\xff\xfe\x80.html", "caf\u00e9 \ufffd.html".encode()])
def test_html_exporter_saves_under_the_exact_path_bytes(lib, tmp_path, name):
    folder = os.fsencode(tmp_path)
    e = lib.quon_html_export_create(10, 10, b"caf\xe9", 0)
    try:
        assert lib.quon_html_export_save(e, folder + b"/" + name)
        assert sorted(os.listdir(folder)) == sorted([name, b"s.css", b"s.js"])
        # The title keeps the U+FFFD rule: invalid bytes of a text become U+FFFD.
        assert "<title>caf\ufffd</title>" in (tmp_path / os.fsdecode(name)).read_text()
        assert not lib.quon_html_export_save(e, folder + b"/missing\xe9/" + name)
        assert not os.path.exists(folder + b"/missing\xe9")
    finally:
        lib.quon_html_export_free(e)


def test_html_exporter_save_follows_a_link_at_the_page_and_replaces_links_at_the_side_files(lib, tmp_path):
    # The page goes where its name leads, as every save does; the style sheet
    # and the script take names the caller did not choose, so a link planted
    # there is replaced and nothing is written through it.
    charts, outside = tmp_path / "charts", tmp_path / "outside"
    charts.mkdir()
    outside.mkdir()
    for name in ("s.css", "s.js", "page.html"):
        (outside / name).write_text("keep")
        (charts / name).symlink_to(outside / name)
    e = lib.quon_html_export_create_light(10, 10)
    lib.quon_html_export_set_svg(e, b"<svg></svg>")
    page = take_text(lib, lib.quon_html_export_build(e))
    assert lib.quon_html_export_save(e, str(charts / "page.html").encode())
    lib.quon_html_export_free(e)
    assert [(outside / n).read_text() for n in ("s.css", "s.js")] == ["keep"] * 2
    assert (outside / "page.html").read_text() == page and (charts / "page.html").is_symlink()
    assert not (charts / "s.css").is_symlink() and not (charts / "s.js").is_symlink()
    assert "<style>" + (charts / "s.css").read_text() + "</style>" in page
    assert "<script>" + (charts / "s.js").read_text() + "</script>" in page
    # Nothing but the three names in each folder: no temporary is left
    # behind; ordinary documents, their mode as the umask gives.
    assert sorted(p.name for p in charts.iterdir()) == ["page.html", "s.css", "s.js"]
    assert sorted(p.name for p in outside.iterdir()) == ["page.html", "s.css", "s.js"]
    umask = os.umask(0)
    os.umask(umask)
    assert {p.stat().st_mode & 0o777 for p in charts.iterdir()} == {0o666 & ~umask}


@pytest.mark.skipif(os.geteuid() != 0, reason="making device nodes needs root")
def test_html_exporter_save_never_replaces_a_device(lib, tmp_path):
    # A null device node at the page is written in place; one at a side name
    # (not the caller's choice) is left alone and the save answers false.
    os.mknod(tmp_path / "page.html", stat.S_IFCHR | 0o666, os.makedev(1, 3))
    e = lib.quon_html_export_create_light(10, 10)
    try:
        assert lib.quon_html_export_save(e, str(tmp_path / "page.html").encode())
        os.unlink(tmp_path / "s.js")
        os.mknod(tmp_path / "s.js", stat.S_IFCHR | 0o666, os.makedev(1, 3))
        assert not lib.quon_html_export_save(e, str(tmp_path / "page.html").encode())
    finally:
        lib.quon_html_export_free(e)
    for name in ("page.html", "s.js"):
        assert stat.S_ISCHR(os.lstat(tmp_path / name).st_mode)
    assert sorted(os.listdir(tmp_path)) == ["page.html", "s.css", "s.js"]


def test_viewer_entry_points_refuse_missing_data(lib):
    # Nothing here may open a window: every call takes a false path.
    assert not lib.quon_show_chart_value(None)
    assert not lib.quon_show_chart_value(b"[]")
    assert not lib.quon_show_chart_value(b"{")
    assert not lib.quon_show_chart_data(None, numbers([1]), 1, b"t", None, None)
    assert not lib.quon_show_chart_data_full(texts(["a"]), None, 1, b"t", None, None, *([255] * 8))
    assert not lib.quon_show_chart_data_json(texts(["a"]), numbers([1]), 1, None, None, b"[]")


def test_build_html_chart_has_its_body():
    page = str(z.build_html_chart("T", ["a", "b"], [1, -2]))
    # The axis runs from -2 to 1: the negative bar hangs from the zero line
    # down to the base line, inside the 600 px picture.
    assert '<rect x="0" y="50" width="600" height="167"' in page
    assert '<rect x="600" y="217" width="600" height="333"' in page
    assert 'window.__ZAVAROZA_STATE__={"l":["a","b"],"v":[1,-2]}' in page


def test_map_kinds_draw_their_quick_charts(lib):
    # Kind 20: ramp colours, radius 4 + 8 x ratio (never below 4); kind 21:
    # palette colours, radius 3 + 18 x sqrt(ratio) clamped to 0..1.
    circles = {}
    for kind in (20, 21):
        svg = take_text(lib, lib.quon_create_fast_chart(kind, b"T", texts(["FR", "DE", "IT"]), numbers([1, 2, -3]), 3))
        circles[kind] = re.findall(r'<circle cx="(\d+)" cy="(\d+)" r="(\d+)" fill="([^"]*)"[^>]*data-idx="(\d)"/>',
                                   svg)
    assert [c[2:] for c in circles[20]] == [("8", "rgb(127,255,0)", "0"), ("12", "rgb(255,0,0)", "1"),
                                            ("4", "rgb(0,0,255)", "2")]
    assert [c[2:] for c in circles[21]] == [("15", "#1f77b4", "0"), ("21", "#ff7f0e", "1"), ("3", "#2ca02c", "2")]
