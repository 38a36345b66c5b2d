import json
import pathlib
import re

import pytest
import zavaroza as z

from window_support import PALETTE, count_colour, run_window

CHART_AREA = (40, 80, 700, 500)
BARS = {"title": "Bars", "labels": ["a", "b", "c", "d"], "values": [4, 8, 6, 2]}


@pytest.mark.parametrize("bad", ["not json", "[1, 2]", '{"title": "a\x00b"}'])
def test_show_chart_value_refuses_what_is_no_chart_object(bad):
    assert z.show_chart_value(bad) is False


@pytest.mark.parametrize("kind", [0, 1, 2])
def test_basic_kinds_draw_their_palette_in_the_chart_area(tmp_path, kind):
    shown, report, shot, _ = run_window(tmp_path, BARS, steps=[{"frame": 0, "kind": kind}])
    assert shown and report["current_chart_kind"] == kind and report["title"] == "Bars"
    assert shot[0] == 1200 and shot[1] == 600
    for colour in PALETTE:
        assert count_colour(shot, colour, CHART_AREA) > 0, colour
    # The toolbar: its buttons' fill along the top row.
    assert count_colour(shot, (0x98, 0xC1, 0xEE), (0, 0, 1200, 36), tolerance=40) > 20


def test_a_drag_over_one_bar_selects_it(tmp_path):
    # Vertical bars: the plot starts at (mx, my) inside the chart painter;
    # element 1 is the second slot of four. Find it from the first frames' layout.
    steps = [
        {"frame": 0, "kind": 2},
        {"frame": 3, "x": 250, "y": 300, "down": False},
        {"frame": 4, "x": 250, "y": 300, "down": True},
        {"frame": 5, "x": 262, "y": 312, "down": True},
        {"frame": 6, "x": 265, "y": 315, "down": True},
        {"frame": 7, "x": 265, "y": 315, "down": False},
    ]
    shown, report, _, _ = run_window(tmp_path, BARS, steps=steps)
    assert shown
    assert report["selected"] == [False, True, False, False]


def test_another_thread_switches_the_kind_while_the_window_is_open(tmp_path):
    before = """
    import threading, zavaroza
    def switch():
        wait_until_open()
        try:
            zavaroza.set_chart_kind(2)
        finally:
            release()
    threading.Thread(target=switch, daemon=True).start()
    """
    # The switch comes once the window shows its first frame, and the window
    # stays open until it has come, however slow the machine.
    shown, report, _, _ = run_window(tmp_path, BARS, frames=400, code_before=before, hold=True)
    assert shown
    assert report["kinds_seen"][0] == 0 and 2 in report["kinds_seen"]


def test_the_export_writes_a_page_whose_marks_lie_inside_its_axes(tmp_path):
    steps = [{"frame": 0, "kind": 2}, {"frame": 2, "action": "SortData"}, {"frame": 3, "action": "ExportHtml"}]
    shown, report, _, _ = run_window(tmp_path, BARS, frames=60, steps=steps)
    assert shown and report["sort_mode"] == 1
    pages = list(tmp_path.glob("zavaroza_export_*.html"))
    assert len(pages) == 1
    page = pages[0].read_text()
    assert '"labels":["d","a","c","b"]' in page
    rects = re.findall(r'<rect x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)"', page)
    assert len(rects) == 4
    assert '<g transform="translate(0,-40)">' in page
    for _x, y, _w, h in rects:
        top = int(y) - 40  # the marks' group moves them up onto the grid
        assert 40 <= top and top + int(h) <= 620


def test_a_show_from_another_thread_switches_the_open_window_and_is_refused_once_it_closed(tmp_path):
    before = """
    import threading, zavaroza
    answers = []
    def show_other():
        wait_until_open()
        try:
            answers.append(zavaroza.show_chart_value('{"title": "Other", "labels": ["x"], "values": [1]}'))
        finally:
            release()
    threading.Thread(target=show_other, daemon=True).start()
    import atexit
    def after():
        late = []
        t = threading.Thread(target=lambda: late.append(zavaroza.show_chart_value('{}')))
        t.start(); t.join()
        print("ANSWERS", answers, late)
    atexit.register(after)
    """
    shown, report, _, out = run_window(tmp_path, BARS, frames=400, code_before=before, hold=True)
    assert shown and report["title"] == "Other" and report["selected"] == [True]
    # The switch answered true; once the window had closed, a show from a
    # thread that does not own the event loop opened nothing and answered false.
    assert "ANSWERS [True] [False]" in out


@pytest.mark.parametrize("kind", [0, 1, 2])
def test_the_3d_view_draws_the_frame_and_every_element_in_its_colour(tmp_path, kind):
    # Two notches of the wheel back the camera off until the nearest floor
    # corner is inside the window.
    steps = [{"frame": 0, "kind": kind}, {"frame": 1, "action": "Toggle3d"}]
    steps += [{"frame": f, "x": 600, "y": 300, "wheel": -1} for f in (3, 5)]
    shown, report, shot, _ = run_window(tmp_path, BARS, steps=steps)
    assert shown and report["is_3d_mode"]
    area = (0, 40, 1200, 600)
    assert count_colour(shot, (255, 0, 0), area, tolerance=30) > 0  # the X axis
    for colour in PALETTE:
        assert count_colour(shot, colour, area) > 0, colour


def test_the_pointer_over_a_3d_point_hovers_its_element(tmp_path):
    # Opening view of four scatter points: element 0 (the far floor corner)
    # shows just above the cube's centre.
    steps = [{"frame": 0, "kind": 1}, {"frame": 1, "action": "Toggle3d"}, {"frame": 3, "x": 408, "y": 352}]
    shown, report, _, _ = run_window(tmp_path, BARS, steps=steps)
    assert shown and report["hovered"] == 0
