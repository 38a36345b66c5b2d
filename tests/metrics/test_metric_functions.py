"""The metric functions of vororo: worked examples, argument reading and refusals."""

import json
import math

import numpy as np
import pytest

import vororo as v

T, P = [0, 1, 1, 0], [0, 1, 0, 0]

CLASSIFICATION = [
    (v.accuracy_score, (T, P), 0.75),
    (v.hamming_loss, (T, P), 0.25),
    (v.zero_one_loss, (T, P), 0.25),
    (v.balanced_accuracy_score, (T, P), 0.75),
    (v.precision_score, (T, P), 5 / 6),
    (v.recall_score, (T, P), 0.75),
    (v.f1_score, (T, P), 0.7333333333333334),
    (v.precision_score, (T, P, "macro"), 5 / 6),
    (v.f1_score, (T, P, "macro"), 0.7333333333333334),
    (v.precision_score, (T, P, "binary"), 1.0),
    (v.recall_score, (T, P, "binary"), 0.5),
    (v.f1_score, (T, P, "binary"), 2 / 3),
    (v.fbeta_score, (T, P, 2.0, "binary"), 2.5 / 4.5),
    (v.fbeta_score, (T, P, 0.0, "binary"), 1.0),
    (v.fbeta_score, (T, P), 0.7333333333333334),
    (v.jaccard_score, (T, P), 0.5),
    (v.cohen_kappa_score, (T, P), 0.5),
    (v.matthews_corrcoef, (T, P), 4 / math.sqrt(48)),
    (v.cohen_kappa_score, ([1, 1], [1, 1]), 0.0),
    (v.matthews_corrcoef, ([1, 1], [1, 1]), 0.0),
    (v.balanced_accuracy_score, ([0, 1, 1], [1, 1]), 0.25),
    (v.f1_score, ([0, 1, 2, 2], [0, 1, 1, 2], "binary"), 2 / 3),
    (v.f1_score, ([], [1], "macro"), 0.0),
]


@pytest.mark.parametrize("fn,args,expected", CLASSIFICATION)
def test_classification_scores(fn, args, expected):
    assert fn(*args) == pytest.approx(expected, abs=1e-12)


@pytest.mark.parametrize(
    "fn",
    [v.accuracy_score, v.hamming_loss, v.balanced_accuracy_score, v.precision_score, v.recall_score, v.f1_score,
     v.fbeta_score, v.jaccard_score, v.cohen_kappa_score, v.matthews_corrcoef],
)
def test_empty_inputs_score_zero(fn):
    assert fn([], []) == 0.0
    assert v.zero_one_loss([], []) == 1.0


def test_weighted_average_without_true_labels_is_nan():
    for fn in (v.f1_score, v.precision_score, v.recall_score):
        assert math.isnan(fn([], [1]))


# Micro averages from hand counts: TP, FP and FN summed over the labels.
# binary [0,1,1,0,1] vs [0,1,0,0,0]: label 0 tp 2 fp 2 fn 0, label 1 tp 1 fp 0 fn 2 -> 3/(3+2), 3/(3+2)
# three classes: label 0 tp 2 fp 1 fn 0, label 1 tp 1 fp 1 fn 1, label 2 tp 1 fp 1 fn 2 -> 4/7, 4/7
# labels {-3, 2, 7}: only the pairs (7, 7) and (2, 2) agree -> 2/4
# nothing agrees -> 0; y_pred shorter: only the two pairs count -> 1/2
MICRO = [
    ([0, 1, 1, 0, 1], [0, 1, 0, 0, 0], 3 / 5, 3 / 5),
    ([0, 1, 2, 2, 1, 0, 2], [0, 2, 2, 1, 1, 0, 0], 4 / 7, 4 / 7),
    ([-3, 7, 7, 2], [7, 7, -3, 2], 2 / 4, 2 / 4),
    ([4, 4, 4], [5, 5, 5], 0.0, 0.0),
    ([0, 1, 1], [1, 1], 1 / 2, 1 / 2),
    ([], [], 0.0, 0.0),
]


@pytest.mark.parametrize("t,p,precision,recall", MICRO)
def test_micro_average_from_summed_counts(t, p, precision, recall):
    assert v.precision_score(t, p, "micro") == pytest.approx(precision, abs=1e-15)
    assert v.recall_score(t, p, "micro") == pytest.approx(recall, abs=1e-15)
    f1 = 0.0 if precision + recall == 0 else 2 * precision * recall / (precision + recall)
    assert v.f1_score(t, p, "micro") == pytest.approx(f1, abs=1e-15)
    assert v.fbeta_score(t, p, 0.5, "micro") == pytest.approx(f1, abs=1e-15)
    n = min(len(t), len(p))  # single-label data: micro equals accuracy on the pairs
    assert v.f1_score(t, p, "micro") == pytest.approx(v.accuracy_score(t[:n], p[:n]) if n else 0.0, abs=1e-15)


def test_micro_average_in_the_metric_command():
    doc = {"name": "f1_score", "y_true": [0, 1, 2, 2], "y_pred": [0, 2, 2, 1], "average": "micro"}
    assert json.loads(v.ml_metric_score(json.dumps(doc))) == {"value": 0.5}


@pytest.mark.parametrize("word", ["Micro", "Weighted", "", "samples"])
def test_unknown_average_word_is_refused(word):
    for call in (lambda: v.f1_score(T, P, word), lambda: v.fbeta_score(T, P, 1.0, word)):
        with pytest.raises(ValueError, match='"binary", "macro", "micro", "weighted"'):
            call()


def test_average_none_is_refused_with_the_argument_name():
    with pytest.raises(TypeError, match=r"^argument 'average': 'NoneType' object cannot be converted"):
        v.f1_score(T, P, None)


def test_confusion_matrix_and_report():
    assert v.confusion_matrix([2, 0, 2], [0, 0, 2]) == ([0, 2], [1, 0, 1, 1])
    assert v.confusion_matrix([1, 5], [1]) == ([1, 5], [1, 0, 0, 0])
    assert v.confusion_matrix([], []) == ([], [])
    assert v.classification_report(T, P) == (
        "              precision    recall  f1-score   support\n"
        "\n"
        "           0    0.6667    1.0000    0.8000        2\n"
        "           1    1.0000    0.5000    0.6667        2\n"
        "\n"
        "    accuracy                        0.7500        4\n"
        "   macro avg    0.8333    0.7500    0.7333        4\n"
        "weighted avg    0.8333    0.7500    0.7333        4\n"
    )
    report = v.classification_report([0, 1, 1], [1, 1])
    assert "           1    0.5000    1.0000    0.6667        2\n" in report
    assert report.endswith("    3\n")


def test_confusion_matrix_with_too_many_labels_is_a_value_error():
    labels = np.arange(0, 60000, dtype=np.int64) * 7
    with pytest.raises(ValueError, match="more than a table can hold"):
        v.confusion_matrix(labels, labels)


RANKING = [
    (v.roc_curve, ([1, 0], [0.9, 0.1]), ([0, 0, 0, 1], [0, 0, 1, 1], [0.9, 0.1])),
    (v.roc_curve, ([1, 0, 1, 0], [0.8, 0.8, 0.3, 0.1]), ([0, 0, 0.5, 0.5, 1], [0, 0, 0.5, 1, 1], [0.8, 0.3, 0.1])),
    (v.roc_curve, ([1, 1], [0.3, 0.2]), ([0, 1], [0, 1], [])),
    (v.roc_curve, ([], []), ([], [], [])),
    (v.precision_recall_curve, ([1, 0], [0.9, 0.1]), ([1.0, 0.5, 1.0], [1.0, 1.0, 0.0], [0.9, 0.1])),
    (v.precision_recall_curve, ([0, 1], [0.9, 0.1]), ([0.0, 0.5, 1.0], [0.0, 1.0, 0.0], [0.9, 0.1])),
    (v.precision_recall_curve, ([0, 0], [0.9, 0.1]), ([1.0], [0.0], [])),
]


@pytest.mark.parametrize("fn,args,expected", RANKING)
def test_curves(fn, args, expected):
    got = fn(*args)
    assert isinstance(got, tuple) and all(isinstance(part, list) for part in got)
    assert got == expected


@pytest.mark.parametrize(
    "fn,args,expected",
    [
        (v.roc_auc_score, ([1, 0], [0.9, 0.1]), 1.0),
        (v.roc_auc_score, ([1, 0, 1, 0], [0.8, 0.8, 0.3, 0.1]), 0.625),
        (v.roc_auc_score, ([1, 1], [0.1, 0.2]), 0.5),
        (v.roc_auc_score, ([], []), 0.0),
        (v.average_precision_score, ([1, 0], [0.9, 0.1]), 1.0),
        (v.average_precision_score, ([0, 1], [0.9, 0.1]), 0.5),
        (v.average_precision_score, ([0, 0], [0.9, 0.1]), 0.0),
        (v.roc_auc_score, ([0, 2, 2, 0], [0.1, 0.9, 0.8, 0.2], 2), 1.0),
        (v.roc_auc_score, ([0, 2], [0.1, 0.9]), 0.5),
        (v.binary_log_loss, ([1, 0], [0.8, 0.3]), 0.2899092476264711),
        (v.log_loss, ([0, 1], [[0.9, 0.1], [0.2, 0.8]]), 0.164252033486018),
        (v.log_loss, ([0, 2], [[0.9, 0.1], [0.2, 0.8]]), 0.05268025782891314),
        (v.log_loss, ([], []), 0.0),
        (v.brier_score_loss, ([1, 0], [0.8, 0.3]), 0.065),
        (v.hinge_loss, ([1, 0], [0.5, -2.0]), 0.25),
        (v.hinge_loss, ([1, -1], [0.5, -2.0]), 0.25),
    ],
)
def test_ranking_scores_and_losses(fn, args, expected):
    assert fn(*args) == pytest.approx(expected, abs=1e-15)


def test_curve_rates_stay_within_unit_range_with_extra_labels():
    fpr, tpr, _ = v.roc_curve([1, 0, 1, 1, 1], [0.9, 0.1])
    _, recall, _ = v.precision_recall_curve([1, 0, 1, 1], [0.9, 0.1])
    assert all(0.0 <= r <= 1.0 for r in fpr + tpr + recall)
    assert recall[0] == 1.0


def test_log_loss_with_fewer_labels_than_rows_is_refused():
    with pytest.raises(ValueError, match="one label per row"):
        v.log_loss([0, 1], [[0.5, 0.5]] * 3)


REGRESSION = [
    (v.mean_absolute_error, ([1, 3, 100], [2, 2]), 1.0),
    (v.r2_score, ([1, 3, 100], [2, 2]), 0.0),
    (v.r2_score, ([1, 2, 3], [2, 3, 4]), -0.5),
    (v.explained_variance_score, ([1, 2, 3], [2, 3, 4]), 1.0),
    (v.explained_variance_score, ([5, 5], [1, 9]), 0.0),
    (v.median_absolute_error, ([1, 4, 2, 3], [0, 0, 0, 0]), 2.5),
    (v.median_absolute_error, ([5, 1, 3], [0, 0, 0]), 3.0),
    (v.mean_squared_log_error, ([-1, 0], [0, 0]), 0.0),
    (v.mean_squared_log_error, ([0, 0], [-1, math.e - 1]), 0.5),
    (v.root_mean_squared_log_error, ([0, 0], [-1, math.e - 1]), math.sqrt(0.5)),
    (v.mean_pinball_loss, ([10], [8], 0.9), 1.8),
    (v.mean_pinball_loss, ([10], [12], 0.9), 0.2),
    (v.mean_pinball_loss, ([1, 5], [3, 2]), 1.25),
    (v.mean_pinball_loss, ([10], [8], 2.0), 4.0),
    (v.mean_absolute_percentage_error, ([0], [1]), 4503599627370496.0),
    (v.mean_absolute_percentage_error, ([100], [110]), 0.1),
    (v.max_error, ([1, float("nan"), 3], [2, 0, 3]), 1.0),
    (v.root_mean_squared_error, ([0, 0], [3, 4]), math.sqrt(12.5)),
    (v.mean_squared_error, ([0, 0], [3, 4]), 12.5),
]


@pytest.mark.parametrize("fn,args,expected", REGRESSION)
def test_regression_metrics(fn, args, expected):
    assert fn(*args) == pytest.approx(expected, rel=1e-12)


@pytest.mark.parametrize(
    "fn",
    [v.mean_squared_error, v.mean_absolute_error, v.r2_score, v.root_mean_squared_error, v.mean_squared_log_error,
     v.median_absolute_error, v.explained_variance_score, v.root_mean_squared_log_error, v.mean_pinball_loss,
     v.mean_absolute_percentage_error, v.max_error],
)
def test_regression_empty_is_zero(fn):
    assert fn([], []) == 0.0


def test_regression_argument_refusals():
    with pytest.raises(TypeError, match="^argument 'y_true': Can't extract `str` to `Vec`$"):
        v.max_error("12", [1.0])
    with pytest.raises(TypeError, match="^Can't extract `str` to `Vec`$"):
        v.mean_squared_error("12", [1.0])
    with pytest.raises(TypeError, match="^argument 'alpha': "):
        v.mean_pinball_loss([1.0], [1.0], None)


PARTITIONS = [
    # labels_true, labels_pred, homogeneity, completeness, v, nmi, ari, fmi
    ([0, 0, 1, 1], [1, 1, 0, 0], 1, 1, 1, 1, 1, 1),
    ([0, 0, 1, 1], [0, 1, 0, 1], 0, 0, 0, 0, -0.5, 0),
    ([0, 0, 1, 1], [0, 0, 0, 0], 0, 1, 0, 0, 0, 1 / math.sqrt(3)),
    ([0, 0, 0, 0], [0, 0, 0, 0], 1, 1, 1, 0, 0, 1),
    ([0, 1, 2, 3], [0, 1, 2, 3], 1, 1, 1, 1, 0, 0),
    ([0, 0, 1, 2], [0, 0, 1, 1], 2 / 3, 1, 0.8, 0.816496580927726, 4 / 7, 1 / math.sqrt(2)),
    ([], [], 0, 0, 0, 0, 0, 0),
    ([5], [5], 1, 1, 1, 0, 0, 0),
    ([0, 0, 1, 7], [0, 0, 1], 1, 1, 1, 1, 1, 1),
]


@pytest.mark.parametrize("t,p,h,c,vm,nmi,ari,fmi", PARTITIONS)
def test_partition_comparisons(t, p, h, c, vm, nmi, ari, fmi):
    got = [v.homogeneity_score(t, p), v.completeness_score(t, p), v.v_measure_score(t, p),
           v.normalized_mutual_info_score(t, p), v.adjusted_rand_score(t, p), v.fowlkes_mallows_score(t, p)]
    assert got == pytest.approx([h, c, vm, nmi, ari, fmi], abs=1e-12)


def test_internal_cluster_scores():
    x = [[0.0], [1.0], [10.0], [11.0]]
    assert v.silhouette_score(x, [0, 0, 1, 1]) == pytest.approx(0.8997, abs=1e-4)
    assert v.silhouette_score([[0.0], [1.0], [5.0]], [0, 0, 1]) == pytest.approx(0.5166666666666667)
    assert v.silhouette_score(x, [0, 1, 2, 3]) == 0.0
    assert v.silhouette_score([[0.0], [1.0], [2.0]], [4]) == 0.0
    assert v.davies_bouldin_score(x, [0, 0, 1, 1]) == pytest.approx(0.1)
    assert v.calinski_harabasz_score(x, [0, 0, 1, 1]) == pytest.approx(200.0)
    assert v.calinski_harabasz_score(x, [0, 1, 2, 3]) == 0.0
    for fn in (v.silhouette_score, v.davies_bouldin_score, v.calinski_harabasz_score):
        assert fn([[], [], [], []], [0, 0, 1, 1]) == 0.0
        with pytest.raises(ValueError, match="one label per row"):
            fn(x, [0, 1, 0])


def test_clustering_label_arguments_take_the_sequence_rule():
    with pytest.raises(TypeError, match="^argument 'labels_pred': "):
        v.adjusted_rand_score([0, 1], [0.5, 1.0])
    with pytest.raises(TypeError, match="^argument 'labels': "):
        v.silhouette_score([[0.0], [1.0]], "01")
    with pytest.raises(OverflowError):
        v.adjusted_rand_score(np.array([0, 2**40]), [0, 1])


def test_numpy_inputs_give_the_same_results_as_lists():
    rng = np.random.default_rng(1)
    t = rng.integers(0, 4, 500)
    p = rng.integers(0, 4, 500)
    s = rng.random(500)
    for fn in (v.accuracy_score, v.f1_score, v.cohen_kappa_score, v.adjusted_rand_score,
               v.fowlkes_mallows_score, v.balanced_accuracy_score):
        assert fn(t, p) == fn(t.tolist(), p.tolist())
        assert fn(t.astype(np.int32), p[::-1].copy()) == fn(t.tolist(), p[::-1].tolist())
    for fn in (v.roc_auc_score, v.average_precision_score, v.brier_score_loss):
        assert fn(t % 2, s) == fn((t % 2).tolist(), s.tolist())
        assert fn(t % 2, s.astype(np.float32)) == fn((t % 2).tolist(), s.astype(np.float32).tolist())


def test_ml_registry():
    first, second = v.ml_registry(), v.ml_registry()
    assert first == second and first is not second
    assert list(first) == ["regression", "classification", "preprocessing", "dimensionality_reduction",
                           "model_selection", "metrics"]
    assert len(first["regression"]) == 11 and len(first["classification"]) == 13
    assert first["metrics"][-1] == "classification_report"
    first["metrics"].clear()
    assert len(v.ml_registry()["metrics"]) == 9
    with pytest.raises(TypeError):
        v.ml_registry(1)
