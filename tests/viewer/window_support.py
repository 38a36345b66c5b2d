"""Runs the native window under Xvfb with Mesa's software renderer, in a
subprocess with a timeout, through the window's private test script."""

import json
import os
import shutil
import subprocess
import sys
import textwrap

import pytest

PALETTE = [(0x1F, 0x77, 0xB4), (0xFF, 0x7F, 0x0E), (0x2C, 0xA0, 0x2C), (0xD6, 0x27, 0x28)]


def need_xvfb():
    if shutil.which("xvfb-run") is None or shutil.which("Xvfb") is None:
        pytest.skip("Xvfb is not installed")


def read_ppm(path):
    data = open(path, "rb").read()
    magic, size, _depth, pixels = data.split(b"\n", 3)
    assert magic == b"P6"
    width, height = map(int, size.split())
    return width, height, pixels


def pixel(shot, x, y):
    width, _height, pixels = shot
    i = (y * width + x) * 3
    return tuple(pixels[i : i + 3])


def count_colour(shot, colour, box, tolerance=12):
    x0, y0, x1, y1 = box
    hits = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            p = pixel(shot, x, y)
            if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                hits += 1
    return hits


# What `code_before` can call in the child: `wait_until_open()` returns once
# the window has shown its first frame; `release()` lets a held window close.
CHILD_KIT = """
import json as _json, os as _os, time as _time
_script = _json.load(open(_os.environ["ZQ_VIEWER_TEST_SCRIPT"]))
def wait_until_open(limit=120):
    end = _time.monotonic() + limit
    while not _os.path.exists(_script["opened"]) and _time.monotonic() < end:
        _time.sleep(0.02)
def release():
    if _script.get("hold"):
        try:
            _os.remove(_script["hold"])
        except FileNotFoundError:
            pass
"""


def run_window(tmp_path, chart, frames=12, steps=(), code_before="", timeout=90, min_seconds=0, show=None,
               hold=False):
    """Shows `chart` for `frames` frames (or runs the expression `show`, which
    opens the window another way); returns (show result, report, shot).
    With `hold`, the window stays open past its frames until the file
    `tmp_path / "hold"` is gone (`release()` in the child, or the test)."""
    need_xvfb()
    script = {
        "frames": frames,
        "min_seconds": min_seconds,
        "screenshot": str(tmp_path / "shot.ppm"),
        "report": str(tmp_path / "report.json"),
        "opened": str(tmp_path / "opened"),
        "input": list(steps),
    }
    (tmp_path / "opened").unlink(missing_ok=True)
    if hold:
        script["hold"] = str(tmp_path / "hold")
        (tmp_path / "hold").write_text("")
    (tmp_path / "script.json").write_text(json.dumps(script))
    code = CHILD_KIT + textwrap.dedent(code_before) + textwrap.dedent(
        f"""
        import json, zavaroza as z
        print("SHOWN", {show or f"z.show_chart_value({json.dumps(json.dumps(chart))})"})
        """
    )
    env = dict(os.environ)
    env.update({"ZQ_VIEWER_TEST_SCRIPT": str(tmp_path / "script.json"), "LIBGL_ALWAYS_SOFTWARE": "1"})
    env.pop("DISPLAY", None)
    done = subprocess.run(
        ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", sys.executable, "-c", code],
        capture_output=True,
        text=True,
        env=env,
        cwd=tmp_path,
        timeout=timeout,
    )
    assert done.returncode == 0, done.stderr
    shown = "SHOWN True" in done.stdout
    report = json.loads((tmp_path / "report.json").read_text()) if shown else None
    shot = read_ppm(tmp_path / "shot.ppm") if shown else None
    return shown, report, shot, done.stdout
