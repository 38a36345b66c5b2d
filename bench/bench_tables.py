"""Tables against scikit-learn: a scaler fitted on pandas (NumPy and nullable
columns), polars and pyarrow tables, and the one-hot encoder on a pandas
table of text columns, the same table handed to both sides. Each case name
carries the largest difference between the two outputs."""

import os

import numpy as np

from run import best_of


def _diff(a, b):
    return float(np.max(np.abs(np.asarray(a, dtype=float) - np.asarray(b, dtype=float))))


def cases():
    import pandas as pd
    import polars as pl
    import pyarrow as pa
    import vororo as zq
    from sklearn import preprocessing as pre

    rng = np.random.default_rng(0)
    x = rng.normal(size=(200_000, 20))
    frame = pd.DataFrame(x, columns=[f"c{i}" for i in range(20)])
    tables = {"pandas": frame, "pandas Float64": frame.astype("Float64"), "polars": pl.DataFrame(frame),
              "pyarrow": pa.Table.from_pandas(frame)}
    for kind, table in tables.items():
        ours, theirs = zq.StandardScaler(), pre.StandardScaler()
        t_ours = best_of(lambda: ours.fit(table) or ours.transform(table), repeat=5)
        t_theirs = best_of(lambda: theirs.fit(table).transform(table), repeat=5)
        note = _diff(ours.transform(table), theirs.transform(table))
        yield f"StandardScaler {kind} 2e5x20 (max diff {note:.1e})", t_ours, "scikit-learn", t_theirs

    words = np.array([f"w{i}" for i in range(50)])
    text = pd.DataFrame({"a": words[rng.integers(0, 50, 100_000)], "b": words[rng.integers(0, 20, 100_000)]})
    ours, theirs = zq.OneHotEncoder(), pre.OneHotEncoder(sparse_output=False)
    t_ours = best_of(lambda: ours.fit_transform(text), repeat=3)
    t_theirs = best_of(lambda: theirs.fit_transform(text), repeat=3)
    note = _diff(ours.fit_transform(text), theirs.fit_transform(text))
    yield f"OneHotEncoder pandas text 1e5x2 (max diff {note:.1e})", t_ours, "scikit-learn", t_theirs
    print(f"# threads: both sides on the calling thread for these steps ({os.cpu_count()} cores)")
