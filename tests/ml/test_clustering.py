"""The DBSCAN and KMeans classes: construction, fits from every input form,
their outcome and attributes, reprs and help texts."""

import json
import os

import numpy as np
import pytest

import vororo as v
import zavaroza as z


def blobs(seed=0, per=60):
    rng = np.random.default_rng(seed)
    return np.vstack([rng.normal(c, 0.2, (per, 2)) for c in ((0, 0), (4, 4), (-4, 4))])


def test_one_type_in_both_modules():
    assert z.DBSCAN is v.DBSCAN and z.KMeans is v.KMeans
    assert z.DBSCAN.__text_signature__ == "(eps=0.5, min_samples=5)"
    assert z.KMeans.__text_signature__ == (
        "(k=3, max_iter=300, tol=1e-4, mini_batch=False, batch_size=1000, n_init=10, n_clusters=None, "
        "random_state=None)")


def test_reprs_docs_and_fresh_state():
    d, k = v.DBSCAN(), v.KMeans()
    assert repr(d) == "DBSCAN(eps=0.5, min_samples=5) -> 0 clusters, 0 noise"
    assert repr(v.DBSCAN(0.8, 10)) == "DBSCAN(eps=0.8, min_samples=10) -> 0 clusters, 0 noise"
    assert repr(v.DBSCAN(eps=2.0)).startswith("DBSCAN(eps=2, ")
    assert repr(v.DBSCAN(eps=1e-7)).startswith("DBSCAN(eps=0.0000001, ")
    assert repr(v.DBSCAN(eps=float("inf"))).startswith("DBSCAN(eps=inf, ")
    assert repr(k) == "KMeans(k=3, max_iter=300, n_init=10, mini_batch=false) -> inertia=0.00"
    assert "mini_batch=true" in repr(v.KMeans(mini_batch=True))
    assert len(d.doc()) == 708 and d.doc().startswith("DBSCAN(eps=0.5, min_samples=5)\n\nDensity-Based")
    assert len(k.doc()) == 1370 and k.doc().endswith("n_iter_ : int\n    Number of iterations run.")
    assert (d.labels_, d.n_clusters_, d.n_noise_, d.eps, d.min_samples) == ([], 0, 0, 0.5, 5)
    assert (k.labels_, k.cluster_centers_, k.inertia_, k.n_iter_, k.n_clusters_, k.n_clusters, k.k) == (
        [], [], 0.0, 0, 0, 0, 3)
    with pytest.raises(AttributeError):
        k.k = 4


@pytest.mark.parametrize("make, error, fragment", [
    (lambda: v.KMeans(mini_batch=1), TypeError, "argument 'mini_batch'"),
    (lambda: v.KMeans(k=-1), OverflowError, ""),
    (lambda: v.KMeans(random_state=2 ** 63), OverflowError, ""),
    (lambda: v.KMeans(tol="x"), TypeError, "argument 'tol'"),
    (lambda: v.DBSCAN(eps="a"), TypeError, "argument 'eps'"),
    (lambda: v.DBSCAN(min_samples=-1), OverflowError, ""),
    (lambda: v.DBSCAN(1.0, 2, 3), TypeError, ""),
])
def test_constructor_refusals(make, error, fragment):
    with pytest.raises(error) as info:
        make()
    assert fragment in str(info.value)


def test_constructor_rules():
    assert v.KMeans(n_clusters=5).k == 5 and v.KMeans(k=2, n_clusters=None).k == 2
    assert v.KMeans(k=2, n_clusters=7).k == 7
    assert repr(v.KMeans(random_state=42)) == repr(v.KMeans())
    assert v.KMeans(mini_batch=np.bool_(True)).doc()
    assert v.KMeans(k=0).k == 0
    assert v.DBSCAN(min_samples=2 ** 32 + 3).min_samples == 2 ** 32 + 3


def test_dbscan_fits_every_input_form_alike():
    x = blobs()
    d = v.DBSCAN(0.6, 4)
    labels = d.fit_predict(x)
    assert labels.dtype == np.int32 and d.n_clusters_ == 3 and d.n_noise_ == 0
    assert d.labels_ == labels.tolist() and d.fit(x) is None
    for same in (np.asfortranarray(x), x.tolist(), np.repeat(x, 2, axis=0)[::2]):
        assert v.DBSCAN(0.6, 4).fit_predict(same).tolist() == labels.tolist()
    narrow = x.astype(np.float32)
    assert v.DBSCAN(0.6, 4).fit_predict(narrow).tolist() == \
        v.DBSCAN(0.6, 4).fit_predict(narrow.astype(np.float64)).tolist()


def test_dbscan_outcome_rules():
    d = v.DBSCAN(0.5, 2)
    d.fit([[0.0], [0.5], [9.0]])
    assert d.labels_ == [0, 0, -1] and (d.n_clusters_, d.n_noise_) == (1, 1)
    # Rows without values, or no rows, give nothing to cluster.
    with pytest.raises(ValueError, match=r"^X has no columns \(shape \(3, 0\)\): at least one feature is needed$"):
        v.DBSCAN().fit_predict(np.zeros((3, 0)))
    e = v.DBSCAN()
    with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 0\)\): at least one sample is needed$"):
        e.fit([])
    assert e.labels_ == [] and e.n_clusters_ == 0
    # The engine counts against the low 32 bits of min_samples: 2^32 + 3 is 3.
    three = [[0.0], [0.1], [0.2], [5.0], [5.1]]
    assert v.DBSCAN(0.5, 2 ** 32 + 3).fit_predict(three).tolist() == [0, 0, 0, -1, -1]
    # A row holding NaN is nobody's neighbour.
    assert v.DBSCAN(1.0, 2).fit_predict([[0.0, 0.0], [0.1, 0.0], [0.2, float("nan")]]).tolist() == [0, 0, -1]


def test_failed_conversion_leaves_the_outcome():
    d = v.DBSCAN(0.5, 2)
    d.fit([[0.0], [0.5]])
    with pytest.raises((TypeError, ValueError)):
        d.fit([[0.0], ["x"]])
    assert d.labels_ == [0, 0]


def test_dbscan_labels_do_not_depend_on_the_processors(run_python, tmp_path):
    x = blobs(3, per=300)
    x += np.random.default_rng(1).uniform(-6, 6, x.shape) * (np.arange(len(x)) % 7 == 0)[:, None]
    np.save(tmp_path / "x.npy", x)
    code = (f"import os, numpy as np, vororo as v\nos.sched_setaffinity(0, {{min(os.sched_getaffinity(0))}})\n"
            f"print(v.DBSCAN(0.3, 5).fit_predict(np.load({str(tmp_path / 'x.npy')!r})).tolist())")
    assert json.loads(run_python(code)) == v.DBSCAN(0.3, 5).fit_predict(x).tolist()


def test_kmeans_fit_and_queries():
    x = blobs()
    k = v.KMeans(k=3)
    labels = k.fit_predict(x)
    assert labels.dtype == np.int32 and sorted(set(labels.tolist())) == [0, 1, 2]
    assert k.labels_ == labels.tolist() and 0 < k.n_iter_ < 300 and k.n_clusters_ == 3 == k.n_clusters
    assert len(k.cluster_centers_) == 3 and k.cluster_centers_ == k.centroids_
    assert k.predict(x).tolist() == labels.tolist()
    assert k.predict(np.repeat(x, 2, axis=0)[::2]).tolist() == k.predict(x.tolist()).tolist()
    dist = k.transform(x[:4])
    assert dist.shape == (4, 3) and np.allclose(dist.min(axis=1), [np.linalg.norm(r - np.array(k.cluster_centers_),
                                                                                   axis=1).min() for r in x[:4]])
    assert k.inertia_ == pytest.approx(float(sum(d.min() ** 2 for d in k.transform(x))), rel=1e-9)
    # The same fit twice gives the same model.
    again = v.KMeans(k=3)
    again.fit(x)
    assert again.labels_ == k.labels_ and again.cluster_centers_ == k.cluster_centers_
    assert v.KMeans(k=3, mini_batch=True, batch_size=50).fit_predict(x).shape == (len(x),)


def test_kmeans_edge_fits():
    unfitted = v.KMeans()
    for call in (unfitted.predict, unfitted.transform):
        with pytest.raises(ValueError, match="^this KMeans is not fitted yet: call fit first$"):
            call([[1.0, 2.0]] * 4)
    # No centres to fit: refused naming the keyword it was given as, and nothing is fitted.
    for zero, name in [(v.KMeans(k=0), "k"), (v.KMeans(n_clusters=0), "n_clusters")]:
        with pytest.raises(ValueError, match=f"^{name} must be an integer >= 1( or None)?; got 0$"):
            zero.fit_predict([[1.0], [2.0]])
        assert (zero.labels_, zero.cluster_centers_, zero.inertia_, zero.n_iter_) == ([], [], 0.0, 0)
    # Fewer distinct rows than centres: every centre is kept, the copies stay empty.
    few = v.KMeans(k=3)
    few.fit([[0.0, 0.0]] * 5 + [[1.0, 1.0]] * 5)
    assert few.n_clusters_ == 3 and set(few.labels_) <= {0, 1, 2} and few.inertia_ == 0.0


def wide_blobs(n=200_000, seed=0):
    """Five overlapping 2-D blobs (spread 2.5 in a box of +-10): many rows lie
    between centres, where stale labels show."""
    rng = np.random.default_rng(seed)
    centres = rng.uniform(-10, 10, (5, 2))
    return centres[rng.integers(0, 5, n)] + rng.normal(0, 2.5, (n, 2))


def direct_labels(x, centres):
    """The nearest centre by direct squared distances; the first wins ties."""
    c = np.asarray(centres)
    return np.argmin(((x[:, None, :] - c[None, :, :]) ** 2).sum(axis=2), axis=1)


@pytest.mark.parametrize("kwargs", [{"n_init": 1}, {}, {"mini_batch": True}], ids=["one-start", "ten-starts", "mini-batch"])
def test_kmeans_agrees_with_itself(kwargs):
    x = wide_blobs()
    k = v.KMeans(n_clusters=5, **kwargs)
    labels = k.fit_predict(x)
    assert np.array_equal(labels, k.predict(x)) and k.labels_ == labels.tolist()
    centres = np.asarray(k.cluster_centers_)
    assert np.array_equal(labels, direct_labels(x, centres))
    assert k.inertia_ == pytest.approx(((x - centres[labels]) ** 2).sum(), rel=1e-12)
    if not kwargs.get("mini_batch"):
        assert 0 < k.n_iter_ < 300  # stopped by the tolerance, counted
    else:
        assert k.n_iter_ == 300  # mini-batch always runs every window


@pytest.mark.parametrize("offset", [0.0, 1e6, 1e9, 1e12])
def test_kmeans_labels_far_from_the_origin(offset):
    # Rows in three blobs, a sixth of them within 1e-6 of a bisector: the fit
    # ends with predict's own labels, and both are the nearest centre by
    # direct distances, also where |c|^2 dwarfs the gaps between centres.
    rng = np.random.default_rng(2)
    x = np.vstack([rng.normal(c, 1.0, (4000, 2)) for c in ((0, 0), (3, 0), (1.5, 3))]) + offset
    x[:2000, 0] = offset + 1.5 + rng.uniform(-1, 1, 2000) * 1e-6
    for kwargs in ({"n_init": 1}, {"mini_batch": True}):
        k = v.KMeans(k=3, **kwargs)
        labels = k.fit_predict(x)
        assert np.array_equal(labels, k.predict(x)) and np.array_equal(labels, k.predict(x[::-1].copy())[::-1])
        centres = np.asarray(k.cluster_centers_)
        assert np.array_equal(labels[2000:], direct_labels(x[2000:], centres))
        assert k.inertia_ == pytest.approx(((x - centres[labels]) ** 2).sum(), rel=1e-9)


@pytest.mark.parametrize("offset", [0.0, 1e4, 1e6, 1e8, -1e12])
@pytest.mark.parametrize("spread", [1e-3, 1.0])
def test_kmeans_transform_gives_true_distances_at_any_offset(offset, spread):
    # Tight blobs far from the origin: every distance, to the row's own
    # centre as to the others, agrees with the differences to a few ulps.
    rng = np.random.default_rng(4)
    corners = np.array([[0.0, 0.0, 0.0], [20.0, 0.0, 0.0], [0.0, 20.0, 5.0]]) * spread
    x = np.vstack([c + rng.normal(0.0, spread, (70, 3)) for c in corners]) + offset
    k = v.KMeans(k=3, n_init=1)
    k.fit(x)
    centres = np.asarray(k.cluster_centers_)
    true = np.sqrt(((x[:, None, :] - centres[None, :, :]) ** 2).sum(axis=2))
    got = np.asarray(k.transform(x))
    assert np.allclose(got, true, rtol=1e-7, atol=0.0)
    at_centre = np.asarray(k.transform(centres))
    assert np.allclose(np.diag(at_centre), 0.0, atol=abs(offset) * 1e-15) and np.all(at_centre >= 0.0)


def test_kmeans_refuses_more_clusters_than_rows():
    x = blobs(per=50)
    for kwargs in ({"n_clusters": 200}, {"k": 151, "mini_batch": True}):
        k = v.KMeans(**kwargs)
        with pytest.raises(ValueError, match=f"^n_samples=150 should be >= n_clusters={k.k}.$"):
            k.fit(x)
        assert k.labels_ == [] and k.n_clusters_ == 0
    assert v.KMeans(k=150, n_init=1).fit_predict(x).shape == (150,)


def test_kmeans_refuses_another_width_and_keeps_its_model():
    k = v.KMeans(k=2)
    k.fit(blobs())
    centres = k.cluster_centers_
    for bad in (np.zeros((3, 1)), np.zeros((3, 3))):
        with pytest.raises(ValueError, match="3 features|1 features"):
            k.predict(bad)
        with pytest.raises(ValueError, match="fitted with 2 features"):
            k.transform(bad)
    assert k.cluster_centers_ == centres


def test_fits_are_recorded_as_tasks(run_python, tmp_path):
    code = ("import vororo as v\nd = v.DBSCAN(0.5, 2)\nd.fit([[0.0], [0.1]])\nd.fit([[0.0], [9.0]])\n"
            "k = v.KMeans(k=2)\nk.fit([[0.0], [1.0], [5.0]])\n"
            "print(d.labels_, sorted(t['task_type'] for t in v.task_list()))")
    out = run_python(code, env={"ZAVAROZA_CHECKPOINT": "1", "ZAVAROZA_TASKS_DIR": str(tmp_path)})
    # Same shape and settings share a fingerprint; the second fit still runs in full.
    assert out.strip() == "[-1, -1] ['DBSCAN.fit', 'KMeans.fit']"
