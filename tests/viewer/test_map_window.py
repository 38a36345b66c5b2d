"""The map kinds in the native window: the countries named by the labels
drawn in their colours, the country under the pointer hovered (and drawn
highlighted), a click toggling it."""

from window_support import count_colour, pixel, run_window

MAP = {"title": "Map", "group": "map", "labels": ["fr", "Germany", "Atlantis"], "values": [10.0, 40.0, 5.0]}
# The plot rectangle of a 1200 x 600 window (left and top margins of the chart area).
PLOT = (48, 86, 648, 486)


def screen(lon, lat):
    x0, y0, x1, y1 = PLOT
    return (round(x0 + (lon + 169.110266) / 359.596545 * (x1 - x0)),
            round(y0 + (83.600842 - lat) / 142.109315 * (y1 - y0)))


def test_hover_and_click_find_the_country_under_the_pointer(tmp_path):
    paris, berlin = screen(2.35, 47.0), screen(10.5, 51.0)
    steps = [{"frame": 0, "kind": 20}, {"frame": 3, "x": paris[0], "y": paris[1]}]
    shown, report, shot, _ = run_window(tmp_path, MAP, steps=steps)
    assert shown and report["current_chart_kind"] == 20
    assert pixel(shot, PLOT[0] + 2, PLOT[3] - 2) == (15, 15, 30)  # the map's background fills the plot
    assert report["hovered"] == 0
    assert count_colour(shot, (255, 220, 50), (paris[0] - 15, paris[1] - 15, paris[0] + 15, paris[1] + 15)) > 5
    assert count_colour(shot, (255, 0, 0), (berlin[0] - 6, berlin[1] - 6, berlin[0] + 6, berlin[1] + 6)) > 3

    clicks = [{"frame": 0, "kind": 21}, {"frame": 3, "x": berlin[0], "y": berlin[1], "down": False},
              {"frame": 4, "x": berlin[0], "y": berlin[1], "down": True},
              {"frame": 5, "x": berlin[0], "y": berlin[1], "down": False}]
    shown, report, _, _ = run_window(tmp_path, MAP, steps=clicks)
    assert shown and report["current_chart_kind"] == 21
    assert report["visible"] == [True, False, True]
