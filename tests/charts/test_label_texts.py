"""Timestamps and narrow floats as labels: each axis of timestamps in the shortest ISO 8601 form that
shows them all whole (the date alone at midnight, the time of day to the minute or finer where needed,
the offset with it), whatever library holds them, in every family that takes labels; shortened labels
never read alike; float32 and float16 in their own shortest form."""

import datetime as dt
import re

import numpy as np
import pandas as pd
import polars as pl
import pyarrow as pa
import pytest

import zavaroza as z
from axis_truth import label_texts, labels_read_apart
from page_support import mark_facts, normalised, parse_svg


def bar_labels(chart):
    """The category texts a bar page states for its bars, in drawing order."""
    return mark_facts(parse_svg(chart))["data-lbl"]


def values(n):
    return [float(1 + (3 * i) % 7) for i in range(n)]


# Builders that take labels, called as users call them with n labels.
FAMILIES = {
    "line": lambda labels, n: z.build_line("t", labels, values(n)),
    "line spline": lambda labels, n: z.build_line("t", labels, values(n), variant="spline"),
    "line chart": lambda labels, n: z.build_line_chart("t", labels, values(n)),
    "multiline": lambda labels, n: z.build_multiline_chart("t", labels, [values(n), values(n)[::-1]]),
    "area": lambda labels, n: z.build_area_chart("t", labels, values(n)),
    "bar": lambda labels, n: z.build_bar("t", labels, values(n)),
    "hbar": lambda labels, n: z.build_hbar("t", labels, values(n)),
    "grouped bar": lambda labels, n: z.build_bar("t", labels, variant="grouped", series=[values(n), values(n)[::-1]]),
    "marimekko": lambda labels, n: z.build_bar("t", labels, variant="marimekko", series=[values(n), values(n)[::-1]]),
    "candlestick": lambda labels, n: z.build_candlestick(
        "t", labels, open=values(n), high=[9.0] * n, low=[0.0] * n, close=values(n)[::-1]),
    "heatmap rows": lambda labels, n: z.build_heatmap("t", labels, values(2 * n), col_labels=["a", "b"]),
    "heatmap columns": lambda labels, n: z.build_heatmap("t", ["p", "q"], values(2 * n), col_labels=labels),
    "lollipop": lambda labels, n: z.build_lollipop_chart("t", labels, values(n)),
    "waterfall": lambda labels, n: z.build_waterfall("t", labels, values(n)),
}

# (first, frequency, zone) of three timestamps and the texts they are drawn as.
CADENCES = {
    "daily": (("2024-01-01", "D", None), ["2024-01-01", "2024-01-02", "2024-01-03"]),
    "hourly": (("2024-03-31", "h", None), ["2024-03-31T00:00", "2024-03-31T01:00", "2024-03-31T02:00"]),
    "minutely": (("2024-03-31 09:00", "min", None), ["2024-03-31T09:00", "2024-03-31T09:01", "2024-03-31T09:02"]),
    "seconds": (("2024-03-31 09:00:58", "s", None),
                ["2024-03-31T09:00:58", "2024-03-31T09:00:59", "2024-03-31T09:01:00"]),
    # Clocks go back at 03:00 CEST: 02:30 comes twice, told apart by its offset.
    "zoned across DST": (("2024-10-27 01:30", "h", "Europe/Berlin"),
                         ["2024-10-27T01:30+02:00", "2024-10-27T02:30+02:00", "2024-10-27T02:30+01:00"]),
    # One offset for all: written with every time of day, as the timestamps carry it.
    "zoned UTC": (("2024-01-01 09:00", "h", "UTC"),
                  ["2024-01-01T09:00+00:00", "2024-01-01T10:00+00:00", "2024-01-01T11:00+00:00"]),
}

SOURCES = {
    "pandas index": lambda idx: idx,
    "pandas series": lambda idx: pd.Series(idx),
    "numpy": lambda idx: idx.to_numpy(),
    "numpy seconds": lambda idx: idx.to_numpy().astype("datetime64[s]"),
    "timestamps": lambda idx: list(idx),
    "datetimes": lambda idx: [t.to_pydatetime() for t in idx],
    "polars": lambda idx: pl.Series(idx),
    "pyarrow": lambda idx: pa.array(idx),
}
DATE_SOURCES = {
    "dates": lambda days: days,
    "polars dates": lambda days: pl.Series(days),
    "pyarrow dates": lambda days: pa.array(days, type=pa.date32()),
    "numpy days": lambda days: np.array(days, dtype="datetime64[D]"),
}


def time_forms():
    for cadence, ((first, freq, zone), texts) in CADENCES.items():
        idx = pd.date_range(first, periods=3, freq=freq, tz=zone)
        for source, make in SOURCES.items():
            if zone and source.startswith("numpy"):
                continue  # NumPy's datetime64 holds no zone
            yield pytest.param(make(idx), texts, id=f"{cadence}-{source}")
    days = [dt.date(2024, 1, 1), dt.date(2024, 1, 2), dt.date(2024, 1, 3)]
    for source, make in DATE_SOURCES.items():
        yield pytest.param(make(days), CADENCES["daily"][1], id=f"daily-{source}")


def same_page(a, b):
    return normalised(str(a)) == normalised(str(b))


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("given, texts", list(time_forms()))
def test_timestamps_draw_the_page_of_their_shortest_iso_texts(family, given, texts):
    build = FAMILIES[family]
    assert same_page(build(given, 3), build(texts, 3))


def day_of_hours(n=24):
    return pd.date_range("2024-03-31", periods=n, freq="h")


def dst_hours():
    return pd.date_range("2024-10-27 00:00", periods=6, freq="h", tz="Europe/Berlin")


@pytest.mark.parametrize("family", FAMILIES)
@pytest.mark.parametrize("stamps", [day_of_hours, dst_hours], ids=["a day of hours", "hours across DST"])
def test_shortened_timestamps_never_read_alike(family, stamps):
    """Where labels do not fit whole they are thinned, slanted or shortened, and what is drawn still
    tells every two apart: the hour of each, the offset of the repeated one."""
    idx = stamps()
    written = [t.isoformat(timespec="minutes") for t in idx]
    root = parse_svg(FAMILIES[family](idx, len(idx)))
    texts = label_texts(root, written)
    assert len(texts) >= 2
    labels_read_apart(texts)


def test_candlestick_hours_keep_their_hour_where_dates_alone_stay_cut():
    labels = lambda chart: [t.text for t in label_texts(parse_svg(chart), written)]  # noqa: E731
    hours = dst_hours()
    written = [t.isoformat(timespec="minutes") for t in hours]
    prices = dict(open=values(6), high=[9.0] * 6, low=[0.0] * 6, close=values(6))
    assert labels(z.build_candlestick("t", hours, **prices)) == written
    # Texts that differ within their first ten bytes keep the family's cut to ten.
    written = ["2024-01-15 09:30", "2024-01-16 09:30", "2024-01-17 09:30"]
    page = str(z.build_candlestick("t", written, open=[1, 2, 3], high=[4, 4, 4], low=[0, 0, 0], close=[2, 3, 1]))
    assert re.findall(r'class="zq-xt">([^<]*)<title>', page) == ["2024-01-15\u2026", "2024-01-16\u2026", "2024-01-17\u2026"]


@pytest.mark.parametrize("given, texts", [
    ([dt.datetime(2024, 1, 1), dt.datetime(2024, 1, 1, 0, 0, 0, 500000)],
     ["2024-01-01T00:00:00.0", "2024-01-01T00:00:00.5"]),
    (pd.DatetimeIndex(["2024-01-01", "2024-01-01 00:00:00.000000001"]),
     ["2024-01-01T00:00:00.000000000", "2024-01-01T00:00:00.000000001"]),
    (np.array(["2024-01-01T22", "2024-01-02T00"], dtype="datetime64[h]"), ["2024-01-01T22:00", "2024-01-02T00:00"]),
    (np.array(["2024-01", "2024-02"], dtype="datetime64[M]"), ["2024-01", "2024-02"]),
    ([dt.time(9, 0), dt.time(9, 30)], ["09:00", "09:30"]),
    # Midnights across a DST change are days.
    (pd.date_range("2024-10-26", periods=3, tz="Europe/Berlin"), ["2024-10-26", "2024-10-27", "2024-10-28"]),
    # Extreme dates as NumPy and pandas write them.
    (np.array(["-1000-01-01", "10000-01-01"], dtype="datetime64[D]"), ["-1000-01-01", "10000-01-01"]),
    ([pd.Timestamp.min, pd.Timestamp.max], ["1677-09-21T00:12:43.145224193", "2262-04-11T23:47:16.854775807"]),
    # Texts are the caller's own: never rewritten.
    (["2024-01-01T00:00:00", "2024-01-02T00:00:00"], ["2024-01-01T00:00:00", "2024-01-02T00:00:00"]),
])
def test_timestamp_forms_at_their_edges(given, texts):
    chart = z.build_bar("t", given, [1.0] * len(texts))
    assert bar_labels(chart) == texts


@pytest.mark.parametrize("given, missing", [
    (pd.DatetimeIndex(["2024-01-01", None, "2024-01-03"]), "NaT"),
    (np.array(["2024-01-01", "NaT", "2024-01-03"], dtype="datetime64[ns]"), "NaT"),
    (pl.Series([dt.datetime(2024, 1, 1), None, dt.datetime(2024, 1, 3)]), "null"),
    (pa.array([dt.datetime(2024, 1, 1), None, dt.datetime(2024, 1, 3)]), "null"),
])
def test_missing_timestamps_are_refused_by_place(given, missing):
    with pytest.raises(ValueError, match=rf"^labels\[1\] is missing \({missing}\): a label is a text, a number or a date$"):
        z.build_line("t", given, [1.0, 2.0, 3.0])


# ---- narrow floats ----------------------------------------------------------------------------

NARROW = [
    np.array([0.1, 0.2, 3.0], dtype=np.float32),
    np.array([0.1, 0.2, 3.0], dtype=np.float16),
    [np.float32(0.1), np.float16(0.2), np.float32(3)],
    pd.Series([0.1, 0.2, 3.0], dtype="float32"),
    pd.Index([0.1, 0.2, 3.0], dtype="float32"),
    pd.Series([0.1, 0.2, 3.0], dtype="Float32"),
    pl.Series([0.1, 0.2, 3.0], dtype=pl.Float32),
    pa.array([0.1, 0.2, 3.0], type=pa.float32()),
    pa.array(np.array([0.1, 0.2, 3.0], dtype=np.float16)),
]


@pytest.mark.parametrize("family", ["bar", "line", "heatmap rows"])
@pytest.mark.parametrize("given", NARROW, ids=[f"narrow{i}" for i in range(len(NARROW))])
def test_narrow_floats_are_labelled_as_numpy_prints_them(family, given):
    build = FAMILIES[family]
    assert same_page(build(given, 3), build(["0.1", "0.2", "3"], 3))


@pytest.mark.parametrize("dtype, count", [(np.float16, 0x7C00), (np.float32, 3000)])
def test_narrow_float_texts_are_numpys_shortest(dtype, count):
    if dtype is np.float16:  # every finite half, both signs
        bits = np.arange(0, count, 7, dtype=np.uint16)
        numbers = np.concatenate([bits, bits | 0x8000]).view(np.float16)
    else:
        rng = np.random.default_rng(3)
        numbers = rng.integers(0, 2**32, count, dtype=np.uint64).astype(np.uint32).view(np.float32)
        numbers = numbers[np.isfinite(numbers)]
    written = bar_labels(z.build_bar("t", numbers, [1.0] * len(numbers)))
    assert len(written) == len(numbers)
    for text, number in zip(written, numbers):
        shortest = str(number)
        # The same decimal as NumPy's shortest text, in the labels' own layout.
        assert float(text) == float(shortest) and dtype(text) == number, (text, shortest)
        assert not text.endswith(".0")
