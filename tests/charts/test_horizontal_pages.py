"""The horizontal styles and their upright twins, over the options that move
their marks (negative and mixed values, value labels, gridlines, sorts, long
labels, colour groups, many bars, themes), each page held by its digest. The
two draw their marks through one writer turned by its orientation: a change
to that writer that moves a byte of either shows here. Run this file with
`--write` to write the table anew after a change that is meant to alter pages."""

import hashlib
import pathlib
import re
import sys

import zavaroza as zq
from page_support import normalised

TABLE = pathlib.Path(__file__).with_name("horizontal_digests.tsv")

LABELS = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon"]
LONG = [f"A very long category label number {i} for fitting" for i in range(5)]
VALUES = {"pos": [24, 38, 17, 42, 29], "neg": [-24, -38, -17, -42, -29], "mix": [24, -38, 17, -42.5, 0],
          "wide": [1e-9, 2e-9, 5e12, 0.5, 3]}
MANY = 3000
MANY_LABELS = [f"c{i}" for i in range(MANY)]
MANY_VALUES = [((i * 7919) % 150) - 50 + (i % 7) / 8 for i in range(MANY)]
SERIES = [[24, 38, 17, 42], [18, -29, 33, 21], [12, 15, -28, 30]]
QUARTERS = ["Q1", "Q2", "Q3", "Q4"]
SAMPLES = [2.1, 2.3, 2.7, 3.1, 3.4, 3.6, 3.9, 4.0, 4.2, 4.5, 4.6, 4.8, 5.0, 5.3, 5.7, 6.1, 6.3, 6.5, 6.8, 7.0,
           -3.2, 4.1, 5.2, 4.7, 3.8, 14.4, 5.1, 4.9, 5.5, 6.2]
GROUPS = [k for k in "ABC" for _ in range(10)]


def _bar_cases(name, build, lit=False):
    for word, values in VALUES.items():
        yield f"{name} {word}", lambda v=values: build(LABELS, v)
        yield f"{name} {word} values grid", lambda v=values: build(LABELS, v, show_text=True, gridlines=True)
    yield f"{name} long labels titled", lambda: build(LONG, VALUES["pos"], x_label="X", y_label="Y")
    yield f"{name} small", lambda: build(LABELS, VALUES["mix"], width=300, height=200, show_text=True)
    yield f"{name} many", lambda: build(MANY_LABELS, MANY_VALUES)
    yield f"{name} aurora", lambda: build(LABELS, VALUES["mix"], theme="aurora", show_text=True)
    if lit:  # the lit style keeps the given order and its own colours
        return
    for order in ["asc", "desc", "label"]:
        yield f"{name} sort {order}", lambda o=order: build(LABELS, VALUES["mix"], sort_order=o, show_text=True)
    yield f"{name} groups", lambda: build(LABELS, VALUES["pos"], color_groups=["g", "h", "g", "k", "h"])
    yield f"{name} dark", lambda: build(LABELS, VALUES["mix"], theme="dark", show_text=True)


def _series_cases(name, build):
    yield f"{name} mixed", lambda: build(QUARTERS, SERIES)
    yield f"{name} mixed values grid", lambda: build(QUARTERS, SERIES, show_values=True, gridlines=True)
    yield f"{name} positive", lambda: build(QUARTERS, [[abs(v) for v in row] for row in SERIES], show_values=True)
    yield f"{name} sort desc", lambda: build(QUARTERS, SERIES, sort_order="desc")
    yield f"{name} many", lambda: build(MANY_LABELS[:300], [MANY_VALUES[:300], MANY_VALUES[300:600]])


def _cases():
    for orientation in ["h", "v"]:
        yield from _bar_cases(f"bar chart {orientation}", lambda l, v, o=orientation, **k: zq.build_bar_chart(
            "Bars", l, v, orientation=o, **k))
        yield from _bar_cases(f"bar lit {orientation}", lambda l, v, o=orientation, **k: zq.build_bar(
            "Lit", l, v, orientation=o, **{"theme": "dark", **k}), lit=True)
        for style in ["grouped", "stacked"]:
            yield from _series_cases(f"{style} {orientation}", lambda l, s, st=style, o=orientation, **k: zq.build_bar(
                "Series", l, s, variant=st, orientation=o, series_names=["a", "b", "c"][:len(s)], **k))
    for style in ["horizontal", "basic", "normalized"]:
        build = lambda st=style, **k: zq.build_histogram("Bins", values=SAMPLES, variant=st, **k)
        yield f"histogram {style}", build
        yield f"histogram {style} counts grid", lambda b=build: b(show_counts=True, gridlines=True, bins=7)
        yield f"histogram {style} gap", lambda b=build: b(bar_gap=3, show_counts=True, bins=40)
    for style in ["horizontal", "basic", "notched"]:
        build = lambda st=style, **k: zq.build_boxplot("Boxes", labels=GROUPS, values=SAMPLES, variant=st, **k)
        yield f"boxplot {style}", build
        yield f"boxplot {style} grid titled", lambda b=build: b(gridlines=True, x_label="X", y_label="Y")
        yield f"boxplot {style} extreme", lambda st=style: zq.build_boxplot(
            "Boxes", labels=["a"] * 4 + ["b"] * 4, values=[1e300, -1e300, 5e299, 0, 1, 2, 3, 4], variant=st)
    for style in ["horizontal", "kde", "half"]:
        build = lambda st=style, **k: zq.build_violin("Violins", values=SAMPLES, categories=GROUPS, variant=st, **k)
        yield f"violin {style}", build
        yield f"violin {style} one value", lambda st=style: zq.build_violin(
            "Violins", values=[3.0] * 5, categories=["a"] * 5, variant=st)
    steps = ["Start", "Q1", "Q2", "Q3", "Net total"]
    for style in ["horizontal", "basic", "lollipop"]:
        build = lambda l, v, st=style, **k: zq.build_waterfall("Steps", l, v, variant=st, **k)
        yield f"waterfall {style}", lambda b=build: b(steps, [100, 30, -15, 40, 155], show_text=True)
        yield f"waterfall {style} falling", lambda b=build: b(steps, [-100, -30, 15, -40, 0], gridlines=True)
        yield f"waterfall {style} long labels", lambda b=build: b(
            ["x" * 120 + str(i) for i in range(4)], [5, -3, 8, 2], show_text=True)
        yield f"waterfall {style} many", lambda b=build: b(MANY_LABELS[:400], MANY_VALUES[:400], show_text=True)
    for style in ["cleveland", "basic", "diverging", "highlight", "office"]:
        build = lambda l, v, st=style, **k: zq.build_lollipop_chart("Pins", l, v, variant=st, **k)
        yield f"lollipop {style}", lambda b=build: b(LABELS, VALUES["mix"], show_values=True, gridlines=True)
        yield f"lollipop {style} series", lambda b=build: b(
            LABELS, VALUES["pos"], series=[VALUES["pos"], VALUES["mix"]], series_names=["a", "b"])


def _digests():
    out = {}
    for name, build in _cases():
        zq.reset_config()
        page = re.sub(r"-p\d+\b", "-pN", normalised(str(build())))
        out[name] = hashlib.sha256(page.encode()).hexdigest()[:32]
    zq.reset_config()
    return out


def _read_table():
    rows = {}
    for line in TABLE.read_text().splitlines():
        if line and not line.startswith("#"):
            name, digest = line.split("\t")
            rows[name] = digest
    return rows


def test_horizontal_pages_and_their_upright_twins_keep_their_bytes():
    want = _read_table()
    got = _digests()
    assert sorted(got) == sorted(want), "the cases changed"
    moved = [name for name in want if got[name] != want[name]]
    assert not moved, f"{len(moved)} pages changed, first: {moved[:10]}"


if __name__ == "__main__" and "--write" in sys.argv:
    lines = ["# case\tsha256 of the page (ids normalised), first 32 hex"]
    lines += [f"{name}\t{digest}" for name, digest in _digests().items()]
    TABLE.write_text("\n".join(lines) + "\n")
    print(f"{len(lines) - 1} pages")
