"""The README's "First steps" snippets run as written, and print what their comments say."""

import re
import urllib.parse
import urllib.request
import webbrowser
from pathlib import Path

import pytest

README = Path(__file__).resolve().parents[2] / "README.md"


def first_steps_blocks():
    text = README.read_text(encoding="utf-8")
    section = re.search(r"^## First steps\n(.*?)(?=^## )", text, re.S | re.M)
    assert section, "README has no 'First steps' section"
    return re.findall(r"^```python\n(.*?)^```", section.group(1), re.S | re.M)


def expected_prints(code):
    """The trailing comment of each print line (None where there is none), in order."""
    found = []
    for line in code.splitlines():
        if re.match(r"\s*print\(", line):
            comment = re.search(r"\)\s+#\s*(.+)$", line)
            found.append(comment.group(1).strip() if comment else None)
    return found


def test_first_steps_has_the_three_snippets():
    blocks = first_steps_blocks()
    assert len(blocks) == 3
    assert any(".save(" in b and "webbrowser.open(" in b for b in blocks)
    assert any(".fit(" in b and ".score(" in b and ".predict(" in b for b in blocks)
    assert any("chart_variants()" in b and "demo(" in b for b in blocks)


@pytest.mark.parametrize("index", range(len(first_steps_blocks())))
def test_first_steps_snippet_runs(index, tmp_path, monkeypatch):
    code = first_steps_blocks()[index]
    opened, printed = [], []
    monkeypatch.chdir(tmp_path)
    monkeypatch.setattr(webbrowser, "open", lambda url, *a, **k: opened.append(url) or True)
    scope = {"print": lambda *args: printed.append(" ".join(str(a) for a in args))}
    exec(compile(code, f"README first steps #{index + 1}", "exec"), scope)

    opened_files = []
    for url in opened:
        parts = urllib.parse.urlparse(url)
        assert parts.scheme == "file", url
        opened_files.append(Path(urllib.request.url2pathname(parts.path)))
        assert "<svg" in opened_files[-1].read_text(encoding="utf-8")
    for saved in re.findall(r"\.save\(\"([^\"]+)\"\)", code):
        assert (tmp_path / saved).resolve() in opened_files, f"{saved} is saved but not opened"

    wanted = expected_prints(code)
    assert len(printed) == len(wanted)
    for out, comment in zip(printed, wanted):
        if comment is None:
            continue
        if comment.endswith("...]"):
            assert out.startswith(comment[: -len("...]")]), (out, comment)
        else:
            assert out == comment
