"""Builder input reading at the sizes users bring: a long list of numbers, a
long NumPy array, a wide DataFrame and a list of named Series, timed per call
(median of repeats). Run under each build's PYTHONPATH, interleaved."""
import statistics
import sys
import time

import numpy as np
import pandas as pd

import zavaroza as z

N = 200_000
labels = [f"d{i}" for i in range(N)]
values_list = [float(i % 97) for i in range(N)]
values_array = np.asarray(values_list)
frame = pd.DataFrame(np.random.default_rng(0).normal(size=(2_000, 12)),
                     columns=pd.date_range("2022-01-01", periods=12, freq="MS"))
series = [frame.iloc[:, j].rename(f"store {j}") for j in range(12)]


def timed(call, repeats=5):
    out = []
    for _ in range(repeats):
        t = time.perf_counter()
        call()
        out.append(time.perf_counter() - t)
    return statistics.median(out) * 1e3


cases = {
    "line list 2e5": lambda: z.build_line_chart("t", labels, values_list),
    "line array 2e5": lambda: z.build_line_chart("t", labels, values_array),
    "grouped frame 2000x12": lambda: z.build_grouped_bar("t", list(map(str, frame.index)), frame),
    "multiline 12 Series": lambda: z.build_multiline_chart("t", list(map(str, frame.index)), series),
}
for name, call in cases.items():
    print(f"{name}\t{timed(call):.1f} ms", flush=True)
sys.stdout.flush()
