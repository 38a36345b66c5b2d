"""The page layer stands on the ground floor only: files under src/html
include nothing but their own headers and those of src/core."""
import pathlib
import re

import pytest

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


@pytest.mark.parametrize("layer, allowed", [("html", ("html/", "core/")), ("core", ("core/",))])
def test_a_layer_includes_only_what_lies_below(layer, allowed):
    above = [
        f"{path.relative_to(SRC)}: {name}"
        for path in sorted((SRC / layer).rglob("*.[ch]pp"))
        for name in INCLUDE.findall(path.read_text())
        if not name.startswith(allowed)
    ]
    assert above == []
