"""WorkerPool shards, handles and reductions."""

import pytest

import vororo as v


def test_workers_and_shards():
    default = v.WorkerPool().n_workers
    assert default >= 1 and v.WorkerPool(0).n_workers == default
    assert v.WorkerPool(3).n_workers == 3
    with pytest.raises(TypeError, match="^argument 'n_workers': "):
        v.WorkerPool(None)
    pool = v.WorkerPool(4)
    h = pool.scatter(10)
    assert h == 1
    assert pool.shards(h) == [
        {"id": 0, "start": 0, "end": 3},
        {"id": 1, "start": 3, "end": 6},
        {"id": 2, "start": 6, "end": 9},
        {"id": 3, "start": 9, "end": 10},
    ]
    assert list(pool.shards(h)[0]) == ["id", "start", "end"]
    assert pool.release(h) is None and pool.shards(h) == [] and pool.release(h) is None
    assert pool.scatter(9) == 2 and len(pool.shards(2)) == 3
    assert pool.scatter(0) == 3 and pool.shards(3) == []
    assert pool.shards(77) == []
    with pytest.raises(OverflowError):
        pool.scatter(-1)
    assert pool.scatter(2) == 4  # the refused call used no handle


def test_huge_counts():
    big = 2**64 - 1
    pool = v.WorkerPool(big)
    assert pool.shards(pool.scatter(3)) == [{"id": i, "start": i, "end": i + 1} for i in range(3)]
    with pytest.raises(ValueError, match="shards"):
        pool.scatter(big)
    assert v.WorkerPool(2).shards(1) == []
    two = v.WorkerPool(2)
    assert two.shards(two.scatter(big))[1] == {"id": 1, "start": 2**63, "end": big}


def test_reductions():
    pool = v.WorkerPool(2)
    assert pool.allreduce_sum([]) == [] and pool.allreduce_mean([]) == []
    assert pool.allreduce_sum([[1, 2, 3], [10]]) == [11.0, 2.0, 3.0]
    assert pool.allreduce_sum([[1], [10, 20]]) == [11.0]
    assert pool.allreduce_mean([[1, 2], [3]]) == [2.0, 1.0]
    assert pool.allreduce_mean([[], [1, 2]]) == []
    for bad in (["ab"], "ab", [[1], "x"]):
        with pytest.raises(TypeError, match="^argument 'vecs': "):
            pool.allreduce_sum(bad)
