"""Where the metric functions sit in vororo and that both modules answer with them."""

import pytest

import vororo
import zavaroza

METRICS = [
    "accuracy_score", "mean_squared_error", "mean_absolute_error", "r2_score", "root_mean_squared_error",
    "classification_report", "f1_score", "precision_score", "recall_score", "confusion_matrix",
    "balanced_accuracy_score", "matthews_corrcoef", "cohen_kappa_score", "hamming_loss", "zero_one_loss",
    "jaccard_score", "fbeta_score", "log_loss", "binary_log_loss", "brier_score_loss", "hinge_loss", "roc_curve",
    "roc_auc_score", "precision_recall_curve", "average_precision_score", "median_absolute_error",
    "mean_squared_log_error", "root_mean_squared_log_error", "mean_pinball_loss", "mean_absolute_percentage_error",
    "explained_variance_score", "max_error", "silhouette_score", "davies_bouldin_score", "calinski_harabasz_score",
    "adjusted_rand_score", "normalized_mutual_info_score", "fowlkes_mallows_score", "homogeneity_score",
    "completeness_score", "v_measure_score",
]


def test_positions_in_all():
    names = vororo.__all__
    assert len(names) == 139
    assert names[38:49] == ["accuracy_score", "mean_squared_error", "mean_absolute_error", "r2_score",
                            "root_mean_squared_error", "cross_val_score", "classification_report", "f1_score",
                            "precision_score", "recall_score", "confusion_matrix"]
    assert names[50] == "ml_registry"
    assert names[60] == "OneHotEncoder" and names[66] == "QuantileTransformer"
    assert names[67] == "balanced_accuracy_score" and names[97] == "v_measure_score"
    assert names[98] == "registry_register"


@pytest.mark.parametrize("name", METRICS)
def test_both_modules_answer(name):
    if name in ("silhouette_score", "davies_bouldin_score", "calinski_harabasz_score"):
        args = ([[0.0], [1.0]], [0, 1])
    elif name == "log_loss":
        args = ([0, 1], [[0.8, 0.2], [0.3, 0.7]])
    else:
        args = ([0, 1], [0, 1])
    ours, plot = getattr(vororo, name), getattr(zavaroza, name)
    assert ours is not plot and plot.__module__ == "zavaroza"
    assert ours(*args) == plot(*args)
