"""LTTB thinning of 10^6 and 10^7 points down to 2000, beside tsdownsample.

Both run on the same values: ours takes the (n, 2) array of points, the peer
the x and y columns of it. x is 0 .. n-1, so the kept x values are the kept
indices, and the last column reports how many of the 2000 indices agree.
"""

import numpy as np
from run import best_of

import zavaroza
from tsdownsample import LTTBDownsampler


def cases():
    rng = np.random.default_rng(12)
    peer = LTTBDownsampler()
    for n in (10**6, 10**7):
        x = np.arange(n, dtype=np.float64)
        y = np.cumsum(rng.standard_normal(n))
        points = np.column_stack([x, y])
        ours_idx = [int(px) for px, _ in zavaroza.lttb(points, 2000)]
        theirs_idx = peer.downsample(x, y, n_out=2000)
        agree = len(set(ours_idx) & set(int(i) for i in theirs_idx))
        ours = best_of(lambda: zavaroza.lttb(points, 2000), repeat=5)
        theirs = best_of(lambda: peer.downsample(x, y, n_out=2000), repeat=5)
        yield (f"n={n:.0e} to 2000, {agree}/2000 indices agree", ours, "tsdownsample", theirs)
