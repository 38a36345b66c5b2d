"""LTTB thinning to 2000 points at 10^4, 10^5 and 10^6 points.

Ours from a list of (x, y) tuples and from the (n, 2) array, beside
tsdownsample from the x and y arrays (its fastest input, one thread; ours
uses the oneTBB pool from 2x10^5 points). The two are called in turn and
each row gives the median of those calls and the threads each side may
use. x is 0 .. n-1, so the kept x values are the kept indices, and the case
reports how many of the 2000 indices agree. The last row of each size sets
`lttb` from tuples beside the bare cost of reading those tuples in Python
(`for x, y in points: pass`). Goals: from 10^6 tuples within 1.5x of that
bare read; from a 10^6 array at least 1.5x faster than the peer.
"""

import os

import numpy as np
from run import interleaved_medians

import zavaroza


def cases():
    from tsdownsample import LTTBDownsampler
    rng = np.random.default_rng(12)
    peer = LTTBDownsampler()
    pool = len(os.sched_getaffinity(0))
    for n in (10**4, 10**5, 10**6):
        x = np.arange(n, dtype=np.float64)
        y = np.cumsum(rng.standard_normal(n))
        points = np.column_stack([x, y])
        tuples = list(zip(x.tolist(), y.tolist()))
        ours_idx = [int(px) for px, _ in zavaroza.lttb(tuples, 2000)]
        assert ours_idx == [int(px) for px, _ in zavaroza.lttb(points, 2000)]
        theirs_idx = peer.downsample(x, y, n_out=2000)
        agree = len(set(ours_idx) & set(int(i) for i in theirs_idx))
        repeat = 15 if n < 10**6 else 9
        threads = f"ours <={pool if n >= 2 * 10**5 else 1}t"

        def theirs():
            return peer.downsample(x, y, n_out=2000)

        from_tuples, peer_t = interleaved_medians(lambda: zavaroza.lttb(tuples, 2000), theirs, repeat=repeat)
        yield (f"n={n:.0e} tuples, {agree}/2000 indices agree [{threads}]", from_tuples, "tsdownsample 1t", peer_t)
        from_array, peer_a = interleaved_medians(lambda: zavaroza.lttb(points, 2000), theirs, repeat=repeat)
        yield (f"n={n:.0e} (n, 2) array [{threads}]", from_array, "tsdownsample 1t", peer_a)

        def bare_read():
            for _x, _y in tuples:
                pass

        from_tuples, bare = interleaved_medians(lambda: zavaroza.lttb(tuples, 2000), bare_read, repeat=repeat)
        yield (f"n={n:.0e} tuples vs reading them [{threads}]", from_tuples, "bare tuple read", bare)
