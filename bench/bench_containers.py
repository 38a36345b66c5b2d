"""Charts drawn from the containers data scientists hand over, beside the
same numbers as a NumPy array (the reading every container should approach).

`plot` of 10^6 points and a 10^5-bar chart from a masked array, a pyarrow
array and chunked array, a polars series and a one-column pandas frame,
without gaps (read as NumPy arrays) and with one null (read value by value).
Each row checks that the page equals the NumPy array's (ids aside; a null
refuses the bar chart, so that row times the refusal). One thread each side.
"""

import re

import numpy as np
from run import interleaved_medians

import zavaroza


def _page(chart):
    return re.sub(r"zqp\d+", "zqpN", str(chart))


def _containers(values):
    import pandas as pd
    import polars as pl
    import pyarrow as pa
    half = len(values) // 2
    return {
        "masked array": np.ma.masked_array(values),
        "pyarrow array": pa.array(values),
        "pyarrow chunked": pa.chunked_array([values[:half], values[half:]]),
        "polars series": pl.Series(values),
        "pandas frame, one column": pd.DataFrame({"v": values}),
    }


def cases():
    import pyarrow as pa
    rng = np.random.default_rng(5)
    y = np.cumsum(rng.standard_normal(10**6))
    bars = rng.uniform(1, 100, 10**5)
    labels = [f"b{i}" for i in range(len(bars))]
    for name, given in _containers(y).items():
        same = _page(zavaroza.plot(given)) == _page(zavaroza.plot(y))
        ours, base = interleaved_medians(lambda: zavaroza.plot(given), lambda: zavaroza.plot(y), repeat=5)
        yield (f"plot 10^6, {name} (same page: {same})", ours, "the NumPy array", base)
    for name, given in _containers(bars).items():
        same = _page(zavaroza.build_bar_chart("t", labels, given)) == _page(zavaroza.build_bar_chart("t", labels, bars))
        ours, base = interleaved_medians(lambda: zavaroza.build_bar_chart("t", labels, given),
                                         lambda: zavaroza.build_bar_chart("t", labels, bars), repeat=5)
        yield (f"bars 10^5, {name} (same page: {same})", ours, "the NumPy array", base)
    with_null = pa.array([None] + bars[1:].tolist())

    def refused():
        try:
            zavaroza.build_bar_chart("t", labels, with_null)
        except ValueError:
            pass
    ours, base = interleaved_medians(refused, lambda: zavaroza.build_bar_chart("t", labels, bars), repeat=5)
    yield ("bars 10^5, pyarrow array with a null (refused)", ours, "the NumPy array (drawn)", base)
