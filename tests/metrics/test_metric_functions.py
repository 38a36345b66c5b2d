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
    # a beta whose square overflows gives the limit, the recall
    (v.fbeta_score, (T, P, 1e200, "binary"), 0.5),
    (v.fbeta_score, (T, P, 1e200, "macro"), 0.75),
    (v.fbeta_score, ([0, 0, 1], [0, 0, 0], 1e200, "binary"), 0.0),
    (v.jaccard_score, (T, P), 0.5),
    (v.cohen_kappa_score, (T, P), 0.5),
    (v.matthews_corrcoef, (T, P), 4 / math.sqrt(48)),
    (v.cohen_kappa_score, ([1, 1], [1, 1]), 0.0),
    (v.matthews_corrcoef, ([1, 1], [1, 1]), 0.0),
    (v.balanced_accuracy_score, ([0, 1, 1], [1, 1, 0]), 0.25),
    (v.f1_score, ([0, 1, 2, 2], [0, 1, 1, 2], "binary"), 2 / 3),
    # labels are read exactly, also beyond 32 bits
    (v.accuracy_score, ([2**40, 2**40 + 1], [2**40 + 2**32, 2**40 + 1]), 0.5),
    (v.accuracy_score, (np.array([2**40, 2**40 + 1]), np.array([2**40 + 2**32, 2**40 + 1])), 0.5),
    (v.f1_score, ([2**53, 2**53 + 2], [2**53, 2**53], "macro"), (2 / 3 + 0) / 2),
]


@pytest.mark.parametrize("fn,args,expected", CLASSIFICATION)
def test_classification_scores(fn, args, expected):
    assert fn(*args) == pytest.approx(expected, abs=1e-12)


LABEL_METRICS = [v.accuracy_score, v.hamming_loss, v.zero_one_loss, v.balanced_accuracy_score, v.precision_score,
                 v.recall_score, v.f1_score, v.fbeta_score, v.jaccard_score, v.cohen_kappa_score, v.matthews_corrcoef,
                 v.confusion_matrix, v.classification_report, v.homogeneity_score, v.completeness_score,
                 v.v_measure_score, v.adjusted_rand_score, v.normalized_mutual_info_score, v.fowlkes_mallows_score]
LABEL_REFUSALS = [
    (([0, 1, 1, 0, 1], [0, 1, 0, 0]), r"inconsistent numbers of samples: \[5, 4\]$"),
    (([], []), "is empty: a metric needs at least one sample$"),
    (([0, 1], [0.5, 1]), r"^y_pred contains fractional values \(0.5\) at index 0: class labels must be integers$"),
    (([0, float("nan")], [0, 1]), "^y_true contains NaN at index 1: class labels must be integers$"),
    ((np.array([0.0, 1.5]), [0, 1]), r"^y_true contains fractional values \(1.5\) at index 1"),
    ((["a", "b"], [0, 1]), "^y_true: string class labels are not supported; encode them as integers first"),
    ((np.array(["a", "b"]), [0, 1]), "^y_true: string class labels are not supported"),
    (([0, 2**64], [0, 1]), r"^y_true\[1\]: the class label is beyond the 64-bit integer range$"),
    ((np.array([0, 2**63], dtype=np.uint64), [0, 1]), r"^y_true\[1\]: the class label is beyond the 64-bit"),
]


@pytest.mark.parametrize("fn", LABEL_METRICS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("args,says", LABEL_REFUSALS)
def test_label_metrics_refuse_what_they_cannot_score(fn, args, says):
    clustering = fn.__name__.endswith("_score") and fn.__name__.split("_")[0] in (
        "homogeneity", "completeness", "v", "adjusted", "normalized", "fowlkes")
    if clustering:
        says = says.replace("y_true", "labels_true").replace("y_pred", "labels_pred")
    with pytest.raises(ValueError, match=says):
        fn(*args)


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
    ([0, 1, 1], [1, 1, 1], 2 / 3, 2 / 3),
]


@pytest.mark.parametrize("t,p,precision,recall", MICRO)
def test_micro_average_from_summed_counts(t, p, precision, recall):
    assert v.precision_score(t, p, "micro") == pytest.approx(precision, abs=1e-15)
    assert v.recall_score(t, p, "micro") == pytest.approx(recall, abs=1e-15)
    f1 = 0.0 if precision + recall == 0 else 2 * precision * recall / (precision + recall)
    assert v.f1_score(t, p, "micro") == pytest.approx(f1, abs=1e-15)
    assert v.fbeta_score(t, p, 0.5, "micro") == pytest.approx(f1, abs=1e-15)
    # single-label data: micro equals accuracy
    assert v.f1_score(t, p, "micro") == pytest.approx(v.accuracy_score(t, p), abs=1e-15)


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
    assert v.confusion_matrix([2**33, 1], [1, 1]) == ([1, 2**33], [1, 0, 1, 0])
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
    report = v.classification_report([0, 1, 1], [1, 1, 1])
    assert "           1    0.6667    1.0000    0.8000        2\n" in report
    assert report.endswith("    3\n")


def test_confusion_matrix_with_too_many_labels_is_a_value_error():
    labels = np.arange(0, 60000, dtype=np.int64) * 7
    with pytest.raises(ValueError, match="more than a table can hold"):
        v.confusion_matrix(labels, labels)


RANKING = [
    (v.roc_curve, ([1, 0], [0.9, 0.1]), ([0, 0, 0, 1], [0, 0, 1, 1], [0.9, 0.1])),
    (v.roc_curve, ([1, 0, 1, 0], [0.8, 0.8, 0.3, 0.1]), ([0, 0, 0.5, 0.5, 1], [0, 0, 0.5, 1, 1], [0.8, 0.3, 0.1])),
    (v.roc_curve, ([1, 1], [0.3, 0.2]), ([0, 1], [0, 1], [])),
    (v.precision_recall_curve, ([1, 0], [0.9, 0.1]), ([1.0, 0.5, 1.0], [1.0, 1.0, 0.0], [0.9, 0.1])),
    (v.precision_recall_curve, ([0, 1], [0.9, 0.1]), ([0.0, 0.5, 1.0], [0.0, 1.0, 0.0], [0.9, 0.1])),
    (v.precision_recall_curve, ([0, 0], [0.9, 0.1]), ([1.0], [0.0], [])),
    # samples of one score are one threshold, whatever their order
    (v.precision_recall_curve, ([0, 1, 0, 1], [0.5, 0.5, 0.5, 0.9]), ([1.0, 0.5, 1.0], [0.5, 1.0, 0.0], [0.9, 0.5])),
    (v.precision_recall_curve, ([1, 1, 0, 0], [0.9, 0.5, 0.5, 0.5]), ([1.0, 0.5, 1.0], [0.5, 1.0, 0.0], [0.9, 0.5])),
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
        (v.average_precision_score, ([0, 1, 0, 1], [0.5, 0.5, 0.5, 0.9]), 0.75),
        (v.average_precision_score, ([1, 0, 0, 1], [0.5, 0.5, 0.5, 0.9]), 0.75),
        (v.average_precision_score, ([1, 0], [0.9, 0.1]), 1.0),
        (v.average_precision_score, ([0, 1], [0.9, 0.1]), 0.5),
        (v.average_precision_score, ([0, 0], [0.9, 0.1]), 0.0),
        (v.roc_auc_score, ([0, 2, 2, 0], [0.1, 0.9, 0.8, 0.2], 2), 1.0),
        (v.roc_auc_score, ([0, 2], [0.1, 0.9]), 0.5),
        (v.binary_log_loss, ([1, 0], [0.8, 0.3]), 0.2899092476264711),
        (v.log_loss, ([0, 1], [[0.9, 0.1], [0.2, 0.8]]), 0.164252033486018),
        # the sorted labels name the columns
        (v.log_loss, ([0, 2], [[0.9, 0.1], [0.2, 0.8]]), 0.164252033486018),
        (v.log_loss, ([10, 20], [[0.9, 0.1], [0.2, 0.8]]), 0.164252033486018),
        (v.log_loss, ([-1, 1], [[0.9, 0.1], [0.2, 0.8]]), 0.164252033486018),
        # one probability per sample: that of the larger label
        (v.log_loss, ([0, 1], [0.1, 0.8]), 0.164252033486018),
        (v.log_loss, ([10, 20], np.array([0.1, 0.8])), 0.164252033486018),
        (v.log_loss, ([0, 1], [[0.1], [0.8]]), 0.164252033486018),
        (v.brier_score_loss, ([1, 0], [0.8, 0.3]), 0.065),
        (v.hinge_loss, ([1, 0], [0.5, -2.0]), 0.25),
        (v.hinge_loss, ([1, -1], [0.5, -2.0]), 0.25),
    ],
)
def test_ranking_scores_and_losses(fn, args, expected):
    assert fn(*args) == pytest.approx(expected, abs=1e-15)


# The binary losses read y_true's two labels as log_loss reads them: the
# smaller is the negative class, the larger the positive, whatever their
# values; a lone 1 is positive, a lone 0 or -1 negative.
@pytest.mark.parametrize("labels", [(0, 1), (-1, 1), (1, 2), (0, 2), (-5, 40), (2**40, 2**40 + 1)])
@pytest.mark.parametrize("fn", [v.binary_log_loss, v.brier_score_loss, v.hinge_loss], ids=lambda f: f.__name__)
def test_binary_losses_take_the_two_labels_they_are_given(fn, labels):
    truth01 = [0, 1, 1, 0, 1]
    scores = [0.2, 0.8, 0.6, 0.4, 0.3]
    truth = [labels[t] for t in truth01]
    assert fn(truth, scores) == fn(truth01, scores)
    if fn is v.binary_log_loss:
        assert fn(truth, scores) == pytest.approx(v.log_loss(truth, scores), rel=1e-15)
    if fn is v.brier_score_loss:
        assert 0.0 <= fn(truth, scores) <= 1.0
    if fn is v.hinge_loss:  # against the {-1, 1} reading of the loss
        signs = np.array([-1, 1, 1, -1, 1])
        assert fn(truth, scores) == pytest.approx(np.mean(np.maximum(0, 1 - signs * np.array(scores))), rel=1e-15)


# Each loss of one sample scored p, as a positive and as a negative.
SAMPLE_LOSS = {
    "binary_log_loss": (lambda p: -math.log(p), lambda p: -math.log(1 - p)),
    "brier_score_loss": (lambda p: (1 - p) ** 2, lambda p: p**2),
    "hinge_loss": (lambda d: max(0.0, 1 - d), lambda d: max(0.0, 1 + d)),
}


@pytest.mark.parametrize("fn", [v.binary_log_loss, v.brier_score_loss, v.hinge_loss], ids=lambda f: f.__name__)
def test_binary_losses_read_a_lone_label_or_refuse_it(fn):
    scores = [0.2, 0.7]
    positive, negative = SAMPLE_LOSS[fn.__name__]
    assert fn([1, 1], scores) == pytest.approx(np.mean([positive(p) for p in scores]), rel=1e-15)
    for lone in (0, -1):
        assert fn([lone, lone], scores) == pytest.approx(np.mean([negative(p) for p in scores]), rel=1e-15)
    for truth, says in [([0, 1, 2], r"^y_true holds 3 labels \(0, 1, 2\): a binary loss scores two classes"),
                        ([2, 2], "^y_true holds only the label 2: ")]:
        with pytest.raises(ValueError, match=says):
            fn(truth, scores[:1] * len(truth))


@pytest.mark.parametrize("eps,shown", [(0.0, "0"), (-1.0, "-1"), (math.nan, "nan"), (0.5, "0.5"), (math.inf, "inf")])
@pytest.mark.parametrize("fn", [v.binary_log_loss, v.log_loss], ids=lambda f: f.__name__)
def test_log_losses_refuse_a_clipping_margin_outside_zero_to_a_half(fn, eps, shown):
    with pytest.raises(ValueError, match=rf"^eps must be a number in \(0, 0\.5\); got {shown}$"):
        fn([0, 1], [0.2, 0.8], eps=eps)
    assert fn([0, 1], [0.0, 1.0], eps=0.25) == pytest.approx(-math.log(0.75), rel=1e-15)


@pytest.mark.parametrize("fn", [v.roc_curve, v.roc_auc_score, v.precision_recall_curve, v.average_precision_score,
                                v.brier_score_loss, v.binary_log_loss, v.hinge_loss], ids=lambda f: f.__name__)
def test_scored_metrics_refuse_what_they_cannot_score(fn):
    second = "pred_decision" if fn is v.hinge_loss else "y_score"
    for args, says in [
        (([1, 0, 1, 1, 1], [0.9, 0.1]), rf"^y_true and {second}: inconsistent numbers of samples: \[5, 2\]$"),
        (([], []), "^y_true is empty: a metric needs at least one sample$"),
        (([1, 0, 1], [0.2, float("nan"), 0.5]), rf"^{second} (contains|holds) NaN at index 1"),
        (([1, "a"], [0.2, 0.5]), "^y_true: string class labels are not supported"),
    ]:
        with pytest.raises(ValueError, match=says):
            fn(*args)


@pytest.mark.parametrize("t,proba,says", [
    ([0, 1], [[0.5, 0.5]] * 3, r"^y_true and y_proba: inconsistent numbers of samples: \[2, 3\]$"),
    ([], [], "^y_true is empty"),
    ([0, 1], [[0.5, 0.5], [0.3, 1.7]], "^y_proba holds 1.7 at index 3: probabilities lie between 0 and 1$"),
    ([0, 1], [[0.5, 0.5], [float("nan"), 0.5]], "^y_proba holds NaN at index 2"),
    ([0, 1], [1.2, 0.5], "^y_proba holds 1.2 at index 0"),
    ([0, 1, 2], [[0.5, 0.5]] * 3, "^y_true holds 3 labels but y_proba has 2 columns"),
    ([0, 1, 2], [0.5] * 3, "^y_true holds 3 labels but y_proba has 1 column"),
    ([1, 1], [[0.5, 0.5]] * 2, r"^y_true holds only one label \(1\)"),
])
def test_log_loss_refuses_what_it_cannot_score(t, proba, says):
    with pytest.raises(ValueError, match=says):
        v.log_loss(t, proba)


REGRESSION = [
    (v.r2_score, ([2, 2, 2], [1, 5, 3]), 0.0),
    (v.r2_score, ([1, 2, 3], [2, 3, 4]), -0.5),
    (v.explained_variance_score, ([1, 2, 3], [2, 3, 4]), 1.0),
    (v.explained_variance_score, ([5, 5], [1, 9]), 0.0),
    (v.median_absolute_error, ([1, 4, 2, 3], [0, 0, 0, 0]), 2.5),
    (v.median_absolute_error, ([5, 1, 3], [0, 0, 0]), 3.0),
    (v.mean_squared_log_error, ([0, 0], [0, math.e - 1]), 0.5),
    (v.mean_squared_log_error, ([-0.5], [0]), math.log(0.5) ** 2),
    (v.root_mean_squared_log_error, ([0, 0], [0, math.e - 1]), math.sqrt(0.5)),
    (v.mean_pinball_loss, ([10], [8], 0.9), 1.8),
    (v.mean_pinball_loss, ([10], [12], 0.9), 0.2),
    (v.mean_pinball_loss, ([1, 5], [3, 2]), 1.25),
    (v.mean_absolute_percentage_error, ([0], [1]), 4503599627370496.0),
    (v.mean_absolute_percentage_error, ([100], [110]), 0.1),
    (v.max_error, ([1, 5, 3], [2, 0, 3]), 5.0),
    (v.root_mean_squared_error, ([0, 0], [3, 4]), math.sqrt(12.5)),
    (v.mean_squared_error, ([0, 0], [3, 4]), 12.5),
]


@pytest.mark.parametrize("fn,args,expected", REGRESSION)
def test_regression_metrics(fn, args, expected):
    assert fn(*args) == pytest.approx(expected, rel=1e-12)


# A score of a spread judges "constant" by the target's values, not by an
# absolute 1e-15: the same score at every scale, 0 only where every value is
# the same (and then whatever the predictions).
@pytest.mark.parametrize("scale", [1e-150, 1e-20, 1e-8, 1.0, 1e8, 1e150])
def test_scores_of_a_spread_do_not_depend_on_its_units(scale):
    y = np.random.default_rng(2).standard_normal(200)
    guess = 1.5 * y + 0.1
    for fn in (v.r2_score, v.explained_variance_score):
        assert fn(y * scale, guess * scale) == pytest.approx(fn(y, guess), rel=1e-12)
    assert v.explained_variance_score(y * scale, 1.5 * y * scale) == pytest.approx(0.75, rel=1e-12)
    assert v.r2_score([scale, 2 * scale, 3 * scale], [1.5 * scale, 3 * scale, 4.5 * scale]) == pytest.approx(-0.75)
    for fn in (v.r2_score, v.explained_variance_score):
        assert fn([scale] * 4, [0.0, scale, 2 * scale, 1.0]) == 0.0


@pytest.mark.parametrize("offset,spread", [(1e6, 1e-2), (1e9, 1e-3), (1e9, 1.0)])
def test_scores_of_a_small_spread_on_a_large_offset(offset, spread):
    z = np.random.default_rng(3).standard_normal(300)
    y = offset + spread * z
    guess = offset + spread * (0.9 * z)
    unit_truth, unit_guess = (y - offset) / spread, (guess - offset) / spread
    for fn in (v.r2_score, v.explained_variance_score):
        assert fn(y, guess) == pytest.approx(fn(unit_truth, unit_guess), rel=1e-9)


REGRESSION_METRICS = [v.mean_squared_error, v.mean_absolute_error, v.r2_score, v.root_mean_squared_error,
                      v.mean_squared_log_error, v.median_absolute_error, v.explained_variance_score,
                      v.root_mean_squared_log_error, v.mean_pinball_loss, v.mean_absolute_percentage_error,
                      v.max_error]
NAN, INF = float("nan"), float("inf")


@pytest.mark.parametrize("fn", REGRESSION_METRICS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("t,p,says", [
    ([1, 2, 3, 4], [1, 2, 3], r"^y_true and y_pred: inconsistent numbers of samples: \[4, 3\]$"),
    ([], [], "^y_true is empty: a metric needs at least one sample$"),
    ([1, 2, 3], [1, NAN, 3], "^y_pred contains NaN at index 1$"),
    (np.array([2.0, 2.0, NAN]), np.array([1.0, 2.0, 3.0]), "^y_true contains NaN at index 2$"),
    ([1, 2], [1, INF], "^y_pred contains infinity at index 1$"),
    (["a"], [1.0], "^y_true"),
    (np.ones((5, 2)), np.ones((5, 2)), r"^y_true and y_pred must each hold one value per sample \(1-D arrays of the "
                                       r"same length\): got \(5, 2\) and \(5, 2\); targets of several outputs are "
                                       r"scored one column at a time$"),
    (np.ones(5), np.ones((5, 3)), r"^y_true and y_pred must each hold one value per sample .*: got \(5,\) and \(5, 3\)"),
    ([1.0, 2.0], np.ones((2, 2, 1)), r"^y_true and y_pred must .*: got a sequence and \(2, 2, 1\)"),
])
def test_regression_metrics_refuse_what_they_cannot_score(fn, t, p, says):
    with pytest.raises((ValueError, TypeError), match=says):
        fn(t, p)


def test_regression_domains_and_argument_refusals():
    for t, p, says in [([-1, 0], [0, 0], "^y_true holds -1 at index 0: the squared logarithmic error needs values "
                                         "greater than -1$"),
                       ([0], [-2], "^y_pred holds -2 at index 0")]:
        for fn in (v.mean_squared_log_error, v.root_mean_squared_log_error):
            with pytest.raises(ValueError, match=says):
                fn(t, p)
    with pytest.raises(ValueError, match="^alpha must be a number from 0 to 1, not 2$"):
        v.mean_pinball_loss([10], [8], 2.0)
    with pytest.raises(TypeError, match="^y_true must be a sequence of numbers, not a string$"):
        v.max_error("12", [1.0])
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
    ([5], [5], 1, 1, 1, 0, 0, 0),
    ([2**40, 2**40, 0, 0], [2**40 + 1, 2**40 + 1, 3, 3], 1, 1, 1, 1, 1, 1),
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
    assert v.silhouette_score(x, [7, 7, 7, 7]) == 0.0
    assert v.davies_bouldin_score(x, [0, 0, 1, 1]) == pytest.approx(0.1)
    assert v.calinski_harabasz_score(x, [0, 0, 1, 1]) == pytest.approx(200.0)
    assert v.calinski_harabasz_score(x, [0, 1, 2, 3]) == 0.0
    for fn in (v.silhouette_score, v.davies_bouldin_score, v.calinski_harabasz_score):
        assert fn([[], [], [], []], [0, 0, 1, 1]) == 0.0
        with pytest.raises(ValueError, match=r"^x and labels: inconsistent numbers of samples: \[4, 3\]$"):
            fn(x, [0, 1, 0])
        with pytest.raises(ValueError, match="^x contains NaN at index 1$"):
            fn([[0.0], [NAN], [2.0]], [0, 1, 1])


def test_clustering_label_arguments_name_the_argument():
    with pytest.raises(ValueError, match="^labels_pred contains fractional values"):
        v.adjusted_rand_score([0, 1], [0.5, 1.0])
    with pytest.raises(ValueError, match="^labels: string class labels are not supported"):
        v.silhouette_score([[0.0], [1.0]], "01")
    assert v.adjusted_rand_score(np.array([0, 0, 2**40, 2**40]), [0, 0, 1, 1]) == 1.0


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


# A probability matrix where one score per sample is expected is refused in
# words that name the argument and the shape it takes (a column (n, 1) is
# one score per sample).
@pytest.mark.parametrize("fn", [v.roc_curve, v.roc_auc_score, v.precision_recall_curve, v.average_precision_score,
                                v.brier_score_loss, v.binary_log_loss, v.hinge_loss], ids=lambda f: f.__name__)
@pytest.mark.parametrize("columns", [2, 3])
def test_scored_metrics_refuse_a_matrix_of_scores(fn, columns):
    second = "pred_decision" if fn is v.hinge_loss else "y_score"
    rng = np.random.default_rng(1)
    proba = rng.dirichlet(np.ones(columns), size=20)
    truth = np.arange(20) % 2
    for given, got in [(proba, rf"an array of shape \(20, {columns}\)"), (proba.tolist(), "a list of 20 rows")]:
        with pytest.raises(ValueError, match=rf"^{second} must hold one score per sample, a 1-D array of shape "
                                             rf"\(n_samples,\): got {got}; "):
            fn(truth, given)
    column = fn(truth, proba[:, 1:2])
    one = fn(truth, proba[:, 1])
    assert column == one if not isinstance(one, tuple) else [list(a) for a in column] == [list(b) for b in one]
    if fn is v.roc_auc_score:
        with pytest.raises(ValueError, match=r"such as y_score\[:, 1\]$"):
            fn(truth, proba)


# Labels held as floats are compared as they are: the answer of the labels
# read as integers, and the same refusals when some float is no label.
@pytest.mark.parametrize("fn", [v.accuracy_score, v.hamming_loss, v.zero_one_loss])
def test_labels_held_as_floats_score_as_their_integers(fn):
    rng = np.random.default_rng(4)
    t = rng.integers(-3, 4, 1001)
    p = np.where(rng.random(1001) < 0.6, t, rng.integers(-3, 4, 1001))
    assert fn(t.astype(float), p.astype(float)) == fn(t, p)
    big = np.array([2.0**60, -2.0**53, -0.0, 2.0**52 + 1.0])
    assert fn(big, np.array([2.0**60, -2.0**53, 0.0, 2.0**52])) == fn(big.astype(np.int64), np.array(
        [2**60, -2**53, 0, 2**52], dtype=np.int64))
    for bad, says in [(0.5, r"y_pred contains fractional values \(0.5\) at index 7"),
                      (np.nan, "y_pred contains NaN at index 7"), (np.inf, "y_pred contains infinity at index 7"),
                      (2.0**63, "y_pred holds 9223372036854776000, beyond the 64-bit integer range at index 7")]:
        q = p.astype(float)
        q[7] = bad
        with pytest.raises(ValueError, match=f"^{says}: class labels must be integers$"):
            fn(t.astype(float), q)
    with pytest.raises(ValueError, match=r"inconsistent numbers of samples: \[1001, 1000\]"):
        fn(t.astype(float), p[:-1].astype(float))
    assert fn(t[::2].astype(float), p[::2].astype(float)) == fn(t[::2], p[::2])  # strided: read as labels
