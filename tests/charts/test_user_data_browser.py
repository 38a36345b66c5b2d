"""Charts drawn from the data users bring (user_data_cases), opened in one
headless Chromium and measured in the page (user_data_support): marks and
texts inside their SVG, numeric axes distinct, increasing, readable and
covering the data, labels apart, legends inside, texts standing out. The
cases main still draws wrong are listed in user_data_known and expected to
fail with exactly the checks listed there."""

import os
import re

import pytest
from user_data_cases import DATA, FAMILIES, cases
from user_data_known import KNOWN
from user_data_support import Viewer, judge, label_drawn, open_viewer

import zavaroza as z

MEASURED = {}


class KnownFailure(Exception):
    """The case fails with exactly the checks its known-failure line lists."""


def _params():
    for family, case in cases() + [("heatmap.basic", "cells_300")]:
        known = KNOWN.get((family, case))
        marks = [pytest.mark.xfail(strict=True, raises=KnownFailure, reason=known[1])] if known else []
        yield pytest.param(family, case, id=f"{family}-{case}", marks=marks)


@pytest.fixture(scope="module")
def viewer(tmp_path_factory):
    with open_viewer(tmp_path_factory.mktemp("user_data")) as viewer:
        yield viewer
    report = os.environ.get("ZQ_USER_DATA_REPORT")
    if report:
        with open(report, "w", encoding="utf-8") as out:
            for key, failed in sorted(MEASURED.items()):
                if failed:
                    reason = "; ".join(f"{c}: {failed[c][0][:50]}" for c in sorted(failed))
                    out.write(f"    {key!r}: ({sorted(failed)!r}, {reason[:110]!r}),\n")


def failures(family, case, viewer):
    """{check: [details]} of one family drawn with one case's data."""
    f, d = FAMILIES[family], DATA[case]
    try:
        chart = f.build(d)
    except ValueError as e:
        if case in f.refuse and re.search(f.refuse[case], str(e)):
            return {}
        return {"draws": [f"ValueError: {e}"]}
    records, errors, _ = viewer.open(chart, f"{family}-{case}", marks=bool(f.sized or f.bars))
    failed = judge(records, errors, {"axes": f.axes, "spans": f.spans(d) if f.spans else {}, "down": f.down,
                                     "bars": f.bars(d) if f.bars else None, "sized": f.sized,
                                     "tiny": all(0 < abs(v) < 1e-3 for v in d.values)})
    if records:
        texts = [t["text"] for t in records[0]["texts"]]
        if f.named:
            missing = [n for n in d.names if not label_drawn(n, texts)]
            if missing:
                failed.setdefault("series_named", []).append(f"no text names {missing}")
        if f.labels:
            shown = sum(label_drawn(label, texts) for label in d.labels)
            if shown < min(len(d.labels), 5):
                failed.setdefault("labels_shown", []).append(f"{shown} of {len(d.labels)} category labels drawn")
        if f.extra:
            for check, details in f.extra(records[0], d).items():
                failed.setdefault(check, []).extend(details)
    return failed


@pytest.mark.parametrize("family, case", list(_params()))
def test_user_data(viewer, family, case, capsys):
    if case == "cells_300":
        failed = big_heatmap_failures(viewer, capsys)
    else:
        failed = failures(family, case, viewer)
    MEASURED[(family, case)] = failed
    known = KNOWN.get((family, case))
    summary = "\n".join(f"  {c}: {' | '.join(details)[:600]}" for c, details in sorted(failed.items()))
    if known and sorted(failed) == sorted(known[0]):
        raise KnownFailure(summary)
    assert sorted(failed) == sorted(known[0] if known else []), (
        f"failing checks changed from {sorted(known[0]) if known else []} (user_data_known.py):\n{summary}")


# Only a page that never opens fails here: how fast it opens (about a second
# is the aim) is a figure of bench/bench_heatmap_open.py, printed here too,
# since a loaded runner can take many times as long.
LOAD_BOUND = 120.0  # seconds


def big_heatmap_failures(viewer, capsys):
    """A 300 x 300 heatmap opens and paints (the time it took is printed),
    with every cell inside its SVG."""
    d = DATA["cells_300"]
    chart = FAMILIES["heatmap.basic"].build(d)
    page = Viewer(viewer.page.context, viewer.folder)  # a fresh page, as a user opens it
    try:
        try:
            records, errors, seconds = page.open(chart, "heatmap-cells_300", timeout_ms=LOAD_BOUND * 1000)
        except Exception as e:  # the page did not load within the bound
            with capsys.disabled():
                print(f"\n300 x 300 heatmap: not loaded within {LOAD_BOUND:g} s")
            return {"load_time": [f"not loaded within {LOAD_BOUND:g} s ({type(e).__name__})"]}
    finally:
        page.close()
    with capsys.disabled():
        print(f"\n300 x 300 heatmap: loaded and painted in {seconds:.2f} s")
    return judge(records, errors, {"axes": lambda texts: [], "spans": {}})


def test_cases_cover_every_family_of_the_catalogue():
    offered = set(z.chart_variants())
    drawn = {key.split(".")[0] for key in FAMILIES}
    assert offered - drawn == set()
