"""LTTB thinning to 2000 points at 10^4, 10^5 and 10^6 points.

Ours from a list of (x, y) tuples and from the (n, 2) array, beside
tsdownsample from the x and y arrays (its fastest input, one thread; ours
uses the oneTBB pool from 2x10^5 points). x is 0 .. n-1, so the kept x
values are the kept indices, and the case reports how many of the 2000
indices agree. The last row of each size sets `lttb` from tuples beside the
bare cost of reading those tuples in Python (`for x, y in points: pass`).
Goal: from 10^6 tuples within 1.5x of that bare read.
"""

import numpy as np
from run import median_of

import zavaroza


def cases():
    from tsdownsample import LTTBDownsampler
    rng = np.random.default_rng(12)
    peer = LTTBDownsampler()
    for n in (10**4, 10**5, 10**6):
        x = np.arange(n, dtype=np.float64)
        y = np.cumsum(rng.standard_normal(n))
        points = np.column_stack([x, y])
        tuples = list(zip(x.tolist(), y.tolist()))
        ours_idx = [int(px) for px, _ in zavaroza.lttb(tuples, 2000)]
        assert ours_idx == [int(px) for px, _ in zavaroza.lttb(points, 2000)]
        theirs_idx = peer.downsample(x, y, n_out=2000)
        agree = len(set(ours_idx) & set(int(i) for i in theirs_idx))
        repeat = 9 if n < 10**6 else 5
        theirs = median_of(lambda: peer.downsample(x, y, n_out=2000), repeat)
        from_tuples = median_of(lambda: zavaroza.lttb(tuples, 2000), repeat)
        yield (f"n={n:.0e} tuples, {agree}/2000 indices agree", from_tuples, "tsdownsample (arrays)", theirs)
        yield (f"n={n:.0e} (n, 2) array", median_of(lambda: zavaroza.lttb(points, 2000), repeat),
               "tsdownsample (arrays)", theirs)

        def bare_read():
            for _x, _y in tuples:
                pass

        yield (f"n={n:.0e} tuples vs reading them", from_tuples, "bare tuple read", median_of(bare_read, repeat))
