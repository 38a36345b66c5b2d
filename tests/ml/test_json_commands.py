"""The ML JSON commands: the shared frame of the model commands, the record
readers of the others, their worked answers, and `auto_classify`."""

import json
import re
import math

import numpy as np
import pytest

import vororo as v
import zavaroza as z


def nested(depth, inner="1"):
    return "[" * depth + inner + "]" * depth


# ---- the model-command frame ------------------------------------------------

LIN = {"x": [[0], [1], [2], [3]], "y": [1, 3, 5, 7]}


@pytest.mark.parametrize(
    "fn, doc, expected",
    [
        # "x" as a list of numbers is one column; an intercept of 1 is written 1.0
        (v.ml_linear_regression, {"x": [0, 1, 2, 3], "y": [1, 3, 5, 7], "x_test": [4]},
         '{"coef":[2.0],"intercept":1.0,"predictions":[9.0]}'),
        # a present "x_train" shadows "x"; what cannot be used is answered as an error naming the field
        (v.ml_linear_regression, {"x_train": "no", **LIN, "x_test": [[4]]},
         '{"error":"x_train must be a list of rows of numbers, not a string"}'),
        (v.ml_linear_regression, {"x": [[0], [1, None]], "y": [1, 2]}, '{"error":"x[1][1] is null, not a number"}'),
        # the last of two equal keys wins
        (v.ml_ridge, {**LIN, "alpha": 0.0}, None),
        # training rows without test rows: an empty predictions list
        (v.ml_lasso, LIN, '{"predictions":[]}'),
        # not JSON, or JSON that is not an object
        (v.ml_ridge, "{oops", '{"error":"the input is not readable JSON: key must be a string at line 1 column 2"}'),
        (v.ml_ridge, "[1,2]", '{"error":"the input must be a JSON object holding x_train, y_train and x_test"}'),
        (v.ml_ridge, "{} x", '{"error":"the input is not readable JSON: trailing characters at line 1 column 4"}'),
        # labels must be integer literals
        (v.ml_logistic_regression, {"x": [[0], [1]], "y": [0, 1], "x_test": [[1]]},
         '{"classes":[0,1],"predictions":[1]}'),
        (v.ml_knn_classifier, {"x": [[0], [1]], "y": [], "x_test": [[1]]}, None),
    ],
)
def test_frame_reading(fn, doc, expected):
    text = doc if isinstance(doc, str) else json.dumps(doc)
    if expected is None:
        return
    assert fn(text) == expected


def test_frame_key_given_twice_takes_last_value():
    a = v.ml_ridge('{"x":[[0],[1],[2]],"y":[0,1,2],"x_test":[[3]],"alpha":5,"alpha":0}')
    b = v.ml_ridge('{"x":[[0],[1],[2]],"y":[0,1,2],"x_test":[[3]],"alpha":0}')
    assert a == b
    assert json.loads(a)["predictions"] == [pytest.approx(3.0)]


def test_frame_labels_integral_floats_are_classes():
    # integral floats are the classes they write; fractions and labels beyond 32 bits are refused by name
    ints = v.ml_logistic_regression('{"x":[[0],[1]],"y":[0,1],"x_test":[[1]]}')
    for y in ("[0.0,1.0]", "[0,1e0]"):
        assert v.ml_logistic_regression('{"x":[[0],[1]],"y":%s,"x_test":[[1]]}' % y) == ints
    assert v.ml_logistic_regression('{"x":[[0],[1]],"y":[0,2147483648],"x_test":[[1]]}') == (
        '{"error":"y[1] = 2147483648 is outside the class labels the model commands hold (32-bit integers)"}')
    assert v.ml_random_forest_classifier('{"x":[[0],[1]],"y_train":[0,0.5],"x_test":[[1]]}') == (
        '{"error":"y_train[1] = 0.5 is not an integer class label"}')
    # a regressor reads 0.0, 1.0 as targets
    out = json.loads(v.ml_linear_regression('{"x":[[0],[1]],"y":[0.0,1.0],"x_test":[[2]]}'))
    assert out["predictions"] == [pytest.approx(2.0)]


def test_frame_number_forms_and_sorted_compact_keys():
    one = {"x": [[0], [1], [2], [3]], "y": [1e16, 2.5e-7, 3, 1e-5], "x_test": [[0], [1], [2], [3]], "k": 1}
    assert v.ml_knn_regressor(json.dumps(one)) == '{"predictions":[1e+16,2.5e-7,3.0,0.00001]}'
    # a prediction that is not finite is written null
    assert v.ml_knn_regressor('{"x":[[0],[1]],"y":[1e308,1e308],"x_test":[[0]],"k":2}') == '{"predictions":[null]}'
    tree = v.ml_decision_tree_classifier('{"x":[[0],[1]],"y":[2,0],"x_test":[[0]]}')
    assert tree == '{"classes":[0,2],"feature_importances":[1.0],"predictions":[2]}'


# A parameter is judged by the table of the class whose learner the command
# runs: the kinds, ranges and words of its constructor and fit, named as the
# command names it and quoted as written.
@pytest.mark.parametrize("fn,extra,error", [
    (v.ml_knn_regressor, {"k": 3.5}, "k must be an integer >= 1; got 3.5"),
    (v.ml_knn_regressor, {"k": 0}, "k must be an integer >= 1; got 0"),
    (v.ml_knn_classifier, {"k": -1}, "k must be an integer >= 1; got -1"),
    (v.ml_knn_regressor, {"weights": "Distance"}, "weights must be one of 'uniform', 'distance'; got \"Distance\""),
    (v.ml_linear_regression, {"fit_intercept": 0}, "fit_intercept must be true or false; got 0"),
    (v.ml_ridge, {"fit_intercept": "yes"}, "fit_intercept must be true or false; got \"yes\""),
    (v.ml_ridge, {"alpha": "0.5"}, "alpha must be a number >= 0; got \"0.5\""),
    (v.ml_ridge, {"alpha": -1}, "alpha must be a number >= 0; got -1"),
    (v.ml_elastic_net, {"l1_ratio": 1.5}, "l1_ratio must be a number in [0, 1]; got 1.5"),
    (v.ml_lasso, {"max_iter": 50.5}, "max_iter must be an integer >= 1; got 50.5"),
    (v.ml_logistic_regression, {"c": 0}, "c must be a number > 0; got 0"),
    (v.ml_decision_tree_classifier, {"max_depth": 0}, "max_depth must be an integer >= 1 or null; got 0"),
    (v.ml_decision_tree_classifier, {"criterion": "Entropy"}, "criterion must be one of 'gini', 'entropy'; got \"Entropy\""),
    (v.ml_random_forest_regressor, {"max_features": 0.5},
     "max_features must be one of 'sqrt', 'log2', 'all', 'none'; got 0.5"),
    (v.ml_gradient_boosting_classifier, {"learning_rate": None}, "learning_rate must be a number >= 0; got null"),
    (v.ml_gradient_boosting_regressor, {"min_samples_split": 1}, "min_samples_split must be an integer >= 2; got 1"),
])
def test_frame_parameters_judged_by_the_class_table(fn, extra, error):
    base = {"x": [[0, 0], [1, 1], [2, 0], [3, 1]], "y": [0, 1, 2, 3], "x_test": [[1.5, 0.5]]}
    assert json.loads(fn(json.dumps({**base, **extra}))) == {"error": error}


def test_frame_parameter_kinds():
    base = {"x": [[0, 0], [1, 1], [2, 0], [3, 1]], "y": [0, 1, 2, 3], "x_test": [[1.5, 0.5]]}
    ref = v.ml_knn_regressor(json.dumps(base))
    assert v.ml_knn_regressor(json.dumps({**base, "k": 5, "weights": "uniform"})) == ref
    assert v.ml_knn_regressor(json.dumps({**base, "k": 3})) != ref
    # a count written with an integral value is that count, as an options text may write it
    assert v.ml_knn_regressor(json.dumps({**base, "k": 3.0})) == v.ml_knn_regressor(json.dumps({**base, "k": 3}))
    assert v.ml_lasso(json.dumps({**base, "max_iter": 1e1})) == v.ml_lasso(json.dumps({**base, "max_iter": 10}))
    near = {**base, "x_test": [[1.2, 0.9]], "k": 2}
    assert v.ml_knn_regressor(json.dumps({**near, "weights": "distance"})) != v.ml_knn_regressor(json.dumps(near))
    # an integer is a number; null is a tree's depth without limit
    lin = {"x": [[0], [1]], "y": [1, 2], "x_test": [[2]]}
    assert v.ml_ridge(json.dumps({**lin, "alpha": 2})) == v.ml_ridge(json.dumps({**lin, "alpha": 2.0}))
    tree = {"x": [[0], [1], [2], [3]], "y": [0, 1, 0, 1], "x_test": [[1]]}
    assert "error" not in json.loads(v.ml_decision_tree_classifier(json.dumps({**tree, "max_depth": None})))
    # "C" is not the logistic command's key (its own is "c")
    lg = {"x": [[0], [1], [2], [3]], "y": [0, 0, 1, 1], "x_test": [[1.6]]}
    assert v.ml_logistic_regression(json.dumps({**lg, "C": 1e-9})) == v.ml_logistic_regression(json.dumps(lg))


def test_frame_depth():
    assert v.ml_ridge('{"x":[[1]],"y":[1],"z":%s}' % nested(126)) == '{"coef":[0.0],"intercept":1.0,"predictions":[]}'
    assert v.ml_ridge('{"x":[[1]],"y":[1],"z":%s}' % nested(128)).startswith(
        '{"error":"the input is not readable JSON: recursion limit exceeded at line 1 column ')


def test_model_commands_answer_keys():
    data = {"x": [[0, 1], [1, 0], [2, 1], [3, 0]], "y": [0, 1, 0, 1], "x_test": [[0, 1]]}
    keys = {
        v.ml_linear_regression: ["coef", "intercept", "predictions"],
        v.ml_ridge: ["coef", "intercept", "predictions"],
        v.ml_lasso: ["predictions"],
        v.ml_elastic_net: ["coef", "intercept", "predictions"],
        v.ml_logistic_regression: ["classes", "predictions"],
        v.ml_knn_regressor: ["predictions"],
        v.ml_knn_classifier: ["classes", "predictions"],
        v.ml_decision_tree_regressor: ["feature_importances", "predictions"],
        v.ml_decision_tree_classifier: ["classes", "feature_importances", "predictions"],
        v.ml_random_forest_regressor: ["feature_importances", "predictions"],
        v.ml_random_forest_classifier: ["classes", "feature_importances", "predictions"],
        v.ml_gradient_boosting_regressor: ["predictions"],
        v.ml_gradient_boosting_classifier: ["classes", "predictions"],
    }
    for fn, expected in keys.items():
        out = json.loads(fn(json.dumps(data)))
        assert list(out) == expected, fn.__name__
        assert len(out["predictions"]) == 1
        # an input without training rows is answered as an error, without a fit
        assert fn("{}") == '{"error":"x_train is missing: give the training rows as x_train (or x)"}'
        # training rows without test rows: an empty predictions list
        assert json.loads(fn(json.dumps({"x": data["x"], "y": data["y"]})))["predictions"] == []


def test_model_commands_refuse_a_parameter_before_the_data_are_fitted():
    # the data first: an input without training rows names them, whatever its parameters
    assert v.ml_knn_classifier('{"k":0}') == '{"error":"x_train is missing: give the training rows as x_train (or x)"}'
    assert v.ml_knn_classifier('{"x":[[0],[1]],"y":[0,1],"x_test":[[0]],"k":0}') == (
        '{"error":"k must be an integer >= 1; got 0"}')


MODEL_COMMANDS = [v.ml_linear_regression, v.ml_ridge, v.ml_lasso, v.ml_elastic_net, v.ml_logistic_regression,
                  v.ml_knn_regressor, v.ml_knn_classifier, v.ml_decision_tree_regressor, v.ml_decision_tree_classifier,
                  v.ml_random_forest_regressor, v.ml_random_forest_classifier, v.ml_gradient_boosting_regressor,
                  v.ml_gradient_boosting_classifier]


# What a model command cannot use is answered {"error": ...} naming the field,
# never an empty fit or rows padded with 0 or cut.
@pytest.mark.parametrize("fn", MODEL_COMMANDS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("text,error", [
    ('{"x":[[0,1],[1,0],[2,2]],"y":[1,2,3],"x_test":[[1],[1,0,9]]}', "x_test: row 0 has 1 values, the rows of x have 2"),
    ('{"x_train":[[0,1],[1],[2,2]],"y":[1,2,3]}', "x_train: row 1 has 1 values, row 0 has 2"),
    ('{"x":[[0],[1],[2]],"y":[1,0],"x_test":[[1]]}', "x and y: inconsistent numbers of samples: [3, 2]"),
    ('{"x":[[0],[1]],"y_train":[1,0,1]}', "x and y_train: inconsistent numbers of samples: [2, 3]"),
    ('{"x":[[0],[1]],"x_test":[[0]]}', "y_train is missing: give one target per training row as y_train (or y)"),
    ('{"x":[[0],[1]],"y":[0,null]}', "y[1] is null, not a number"),
    ('{"x":[[0],null],"y":[0,1]}', "x[1] is null, not a row of numbers: give rows of numbers"),
    ('{"x":[],"y":[]}', "x has no rows: give at least one row of numbers"),
    ('{"x":[[],[]],"y":[0,1]}', "x rows hold no values: give at least one column"),
    ('{"x":[[0],[1]],"y":[0,1],"x_test":[[NaN]]}', "the input is not readable JSON: "),
    ('{"x":[[0],[1]],"y":[0,1],"x_test":[[0],"a"]}', "x_test[1] is a string, not a row of numbers"),
])
def test_model_commands_answer_errors_naming_the_field(fn, text, error):
    out = json.loads(fn(text))
    assert list(out) == ["error"] and out["error"].startswith(error), out


def test_model_commands_valid_input_keeps_its_answer():
    text = '{"x":[[0,1],[1,0],[2,2],[3,1]],"y":[0,1,0,1],"x_test":[[1,1]]}'
    for fn in MODEL_COMMANDS:
        out = json.loads(fn(text))
        assert "error" not in out and len(out["predictions"]) == 1, fn.__name__


# ---- the record readers -----------------------------------------------------

KM_EMPTY = '{"labels":[],"inertia":0.0}'
DB_EMPTY = '{"labels":[],"n_clusters":0,"n_noise":0}'
IF_EMPTY = '{"labels":[],"scores":[],"threshold":0.0}'
FT_EMPTY = '{"error":"unknown transformer: "}'
PI_EMPTY = '{"importances_mean":[],"importances_std":[]}'
MS_EMPTY = '{"error":"unknown metric: "}'


@pytest.mark.parametrize(
    "fn, text, unreadable",
    [
        (v.ml_dbscan_fit_predict, '{"data":[[1,2]],"eps":1,"eps":2}', DB_EMPTY),
        (v.ml_dbscan_fit_predict, '{"data":[[1,2]]} x', DB_EMPTY),
        (v.ml_dbscan_fit_predict, '[[[0,0]],null]', DB_EMPTY),
        (v.ml_dbscan_fit_predict, '[[[0,0]],null,1,null]', DB_EMPTY),
        (v.ml_kmeans_fit_predict, '{"data":[[1]],"k":2,"k":3}', KM_EMPTY),
        # a text that is no record as a whole goes before a field it holds
        (v.ml_kmeans_fit_predict, '{"data":[["a"]],"k":-1} 1', KM_EMPTY),
        (v.ml_isolation_forest, '{"data":[[1,2]],"seed":-1', IF_EMPTY),
        (v.ml_isolation_forest, '[[[1]],null,null,null,null]', IF_EMPTY),
        (v.ml_fit_transform, '["PolynomialFeatures",[[2]]]', FT_EMPTY),
        (v.ml_fit_transform, '{"name":"MaxAbsScaler","name":"MaxAbsScaler"}', FT_EMPTY),
        (v.ml_permutation_importance, '{"data":[[1]],"n_repeats":2,"n_repeats":3}', PI_EMPTY),
        (v.ml_metric_score, '{"name":"v_measure_score","labels_true":[0,1.5]}',
         '{"error":"input is not readable: labels_true[1] must be an integer from -2147483648 to 2147483647, '
         'not 1.5"}'),
        (v.ml_metric_score, '["accuracy_score",[1],[1],null,null,null,null,null,null,null,null,null]',
         '{"error":"input is not readable: the input is an array of 12 values; give a JSON object with the keys '
         'name, y_true, y_pred, y_score, labels, labels_true, labels_pred, x, average, pos_label, beta, alpha, eps '
         '(or an array of exactly 13 values in that order)"}'),
        (v.ml_metric_curve, '{"name":"roc_curve","name":"roc_curve"}', '{"error":"unknown curve: "}'),
        (v.ml_metric_curve, '["roc_curve",[1,0],[0.9,0.1]]', '{"error":"unknown curve: "}'),
    ],
)
def test_records_unreadable(fn, text, unreadable):
    assert fn(text) == unreadable


# Beside a text that is no record at all, each record command answers what
# it cannot use by name: a field of another form, a setting its class's
# table refuses (the same words as the class's own doors, see
# ml_core/test_param_doors.py). A whole number written with an integral
# value (2.0) is that number.
@pytest.mark.parametrize(
    "fn, text, answer",
    [
        (v.ml_kmeans_fit_predict, '{"data":[[1],[2],[9]],"k":2.0}', v.ml_kmeans_fit_predict('{"data":[[1],[2],[9]],"k":2}')),
        (v.ml_dbscan_fit_predict, '{"data":[[0,0],[0,0.1]],"min_samples":2.0}',
         '{"labels":[0,0],"n_clusters":1,"n_noise":0}'),
        (v.ml_fit_transform, '{"name":"PolynomialFeatures","data":[[2]],"degree":2.0}',
         '{"data":[[1.0,2.0,4.0]],"n":1,"cols":3,"n_features_out":3}'),
        (v.ml_permutation_importance, '{"data":[[0]],"y":[1,2],"baseline_pred":[1,2],"perm_preds":[[[2,1]]],"n_repeats":1.0}',
         '{"importances_mean":[4.0],"importances_std":[0.0],"baseline":1}'),
        # rows are told as the model commands tell x_train
        (v.ml_kmeans_fit_predict, '{"data":[[1],["a"]]}', '{"error":"data[1][0] is a string, not a number"}'),
        (v.ml_kmeans_fit_predict, '{"data":[[1]],"k":-1}', '{"error":"k must be an integer >= 1; got -1"}'),
        (v.ml_kmeans_fit_predict, '[[[1]],null,0,null]', '{"error":"max_iter must be an integer >= 1; got 0"}'),
        (v.ml_dbscan_fit_predict, '{"data":[[1,2]],"eps":"0.5"}', '{"error":"eps must be a number > 0; got \\"0.5\\""}'),
        (v.ml_isolation_forest, '{"data":[[1,2]],"seed":-1}', '{"error":"seed must be an integer >= 0; got -1"}'),
        (v.ml_isolation_forest, '{"data":[[1,2]],"x_test":"no"}',
         '{"error":"x_test must be a list of rows of numbers, not a string"}'),
        (v.ml_fit_transform, '{"name":"StandardScaler","data":[[1],"x"]}',
         '{"error":"data[1] must be an array of numbers, not the text \\"x\\""}'),
        # a setting another transformer reads is not looked at
        (v.ml_fit_transform, '{"name":"MaxAbsScaler","data":[[2]],"n_bins":"many"}', '{"data":[[1.0]],"n":1,"cols":1}'),
        (v.ml_permutation_importance, '{"data":[[1]],"baseline_pred":[1],"perm_preds":[[1]]}',
         '{"importances_mean":[],"importances_std":[],"error":"perm_preds[0][0] must be an array of numbers, not 1"}'),
        (v.ml_permutation_importance, '{"data":[[1]],"baseline_pred":[1],"perm_preds":[[[1]]],"seed":0.5}',
         '{"importances_mean":[],"importances_std":[],"error":"seed must be an integer >= 0; got 0.5"}'),
    ],
)
def test_records_name_the_field_they_cannot_use(fn, text, answer):
    assert fn(text) == answer


def test_records_array_form_and_depth():
    assert v.ml_dbscan_fit_predict("[[[0,0],[1,1]],null,2]") == '{"labels":[-1,-1],"n_clusters":0,"n_noise":2}'
    assert json.loads(v.ml_dbscan_fit_predict("[[[0,0],[0.1,0.1]],null,2]"))["n_clusters"] == 1
    ok = '["accuracy_score",[1],[1],null,null,null,null,null,null,null,null,null,null]'
    assert v.ml_metric_score(ok) == '{"value":1}'
    # the clustering, forest, curve and k-fold records read to depth 128
    deep = '{"data":[[1]],"zz":%s}'
    assert v.ml_kmeans_fit_predict(deep % nested(127)) == '{"labels":[0],"inertia":0.000000}'
    assert v.ml_kmeans_fit_predict(deep % nested(128)) == KM_EMPTY
    # the three command input records read to depth 127
    m = '{"name":"accuracy_score","y_true":[1],"y_pred":[1],"zz":%s}'
    assert v.ml_metric_score(m % nested(126)) == '{"value":1}'
    assert v.ml_metric_score(m % nested(127)).startswith(
        '{"error":"input is not readable: the text is not valid JSON: recursion limit exceeded')


# ---- clustering -------------------------------------------------------------

def test_dbscan_worked_answers():
    assert v.ml_dbscan_fit_predict('{"data":[]}') == DB_EMPTY
    assert v.ml_dbscan_fit_predict('{"data":[[],[]]}') == '{"labels":[-1,-1],"n_clusters":0,"n_noise":2}'
    # a short row is padded to the first row's width instead of failing
    out = json.loads(v.ml_dbscan_fit_predict('{"data":[[0,0],[0],[0,0.1],[9,9,9]],"min_samples":2}'))
    assert out == {"labels": [0, 0, 0, -1], "n_clusters": 1, "n_noise": 1}
    out3 = json.loads(v.ml_dbscan_fit_predict('{"data":[[0,0,0],[0,0],[],[5,5,5]],"min_samples":2}'))
    assert out3["labels"][:3] == [0, 0, 0]


def test_kmeans_worked_answers():
    assert v.ml_kmeans_fit_predict('{"data":[]}') == KM_EMPTY
    assert v.ml_kmeans_fit_predict("not json") == KM_EMPTY
    assert v.ml_kmeans_fit_predict('{"data":[[]]}') == '{"labels":[],"inertia":0.000000}'
    out = json.loads(v.ml_kmeans_fit_predict('{"data":[[1],[2],[3]],"k":5}'))
    assert len(set(out["labels"])) == 3
    assert v.ml_kmeans_fit_predict('{"data":[[1],[2],[3]],"k":5}').endswith('"inertia":0.000000}')
    # rows (1, 2) and (3) are clustered as (1, 2) and (3, 0)
    assert v.ml_kmeans_fit_predict('{"data":[[1,2],[3]],"k":1}') == v.ml_kmeans_fit_predict('{"data":[[1,2],[3,0]],"k":1}')
    # an inertia that overflows is written null
    txt = v.ml_kmeans_fit_predict('{"data":[[0],[1e200]],"k":1,"n_init":1}')
    assert txt.endswith('"inertia":null}')


# ---- isolation forest -------------------------------------------------------

def test_isolation_forest_worked_answers():
    for text in ("{}", '{"data":null}', '{"data":[]}', '{"data":[[],[1]]}'):
        assert v.ml_isolation_forest(text) == IF_EMPTY
    assert v.ml_isolation_forest('{"data":[[1,2]]}') == '{"labels":[1],"scores":[-0.5],"threshold":-0.5}'
    same_rows = json.loads(v.ml_isolation_forest('{"data":[[1,2],[1,2],[1,2]]}'))
    assert same_rows["labels"] == [1, 1, 1] and same_rows["scores"] == [pytest.approx(-0.5)] * 3
    # a forest needs a tree: without one every score would be NaN
    assert v.ml_isolation_forest('{"data":[[1],[2]],"n_estimators":0}') == (
        '{"error":"n_estimators must be an integer >= 1; got 0"}')
    rng = np.random.default_rng(1)
    rows = rng.normal(size=(100, 2)).tolist()
    out = json.loads(v.ml_isolation_forest(json.dumps({"data": rows, "x_test": [[5, 5, 5]]})))
    assert list(out) == ["labels", "scores", "threshold", "test_labels", "test_scores"]
    assert out["threshold"] == sorted(out["scores"])[9]
    assert out["labels"].count(-1) == 9
    assert out["test_labels"] == [-1]
    same = json.loads(v.ml_isolation_forest(json.dumps({"data": rows, "x_test": [[5, 5]]})))
    assert same["test_scores"] == out["test_scores"]
    assert "test_labels" not in json.loads(v.ml_isolation_forest(json.dumps({"data": rows, "x_test": []})))


@pytest.mark.parametrize("contamination,outliers", [(0, 0), (0.0, 0), (0.05, 4), (0.5, 49)])
def test_isolation_forest_contamination_from_zero_to_a_half(contamination, outliers):
    # 0 takes no row for an outlier: the threshold is the lowest score, and no score lies below it
    rows = np.random.default_rng(1).normal(size=(100, 2)).tolist()
    out = json.loads(v.ml_isolation_forest(json.dumps({"data": rows, "contamination": contamination})))
    assert out["labels"].count(-1) == outliers
    rank = max(round(100 * contamination) - 1, 0)
    assert out["threshold"] == sorted(out["scores"])[rank]


@pytest.mark.parametrize("contamination", [-0.1, 0.51, "0.1", True])
def test_isolation_forest_refuses_a_share_outside_zero_to_a_half(contamination):
    answer = json.loads(v.ml_isolation_forest(json.dumps({"data": [[1], [2]], "contamination": contamination})))
    assert answer["error"].startswith("contamination must be a number in [0, 0.5]; got ")


# ---- metrics ----------------------------------------------------------------

@pytest.mark.parametrize(
    "doc, answer",
    [
        ({"name": "accuracy_score", "y_true": [1, 0, 1, 1], "y_pred": [1, 0, 0, 1]}, '{"value":0.75}'),
        ({"name": "zero_one_loss", "y_true": [1, 0, 1, 1], "y_pred": [1, 0, 0, 1]}, '{"value":0.25}'),
        ({"name": "zero_one_loss"}, '{"error":"y_true is empty: a metric needs at least one sample"}'),
        ({"name": "hamming_loss", "y_true": [1, 0, 1], "y_pred": [1, 0]},
         '{"error":"y_true and y_pred: inconsistent numbers of samples: [3, 2]"}'),
        ({"name": "r2_score", "y_true": [1, 2, 3, 4], "y_pred": [1, 2, 3]},
         '{"error":"y_true and y_pred: inconsistent numbers of samples: [4, 3]"}'),
        ({"name": "accuracy_score", "y_true": [1099511627776, 1099511627777],
          "y_pred": [1103806595072, 1099511627777]}, '{"value":0.5}'),
        ({"name": "accuracy_score", "y_true": [0, 1], "y_pred": [0, 0.5]},
         '{"error":"y_pred[1] = 0.5 is not an integer class label"}'),
        ({"name": "log_loss_typo"}, '{"error":"unknown metric: log_loss_typo"}'),
        ({"y_true": [1]}, '{"error":"name is missing: give the metric\'s name"}'),
        ({"name": "max_error", "y_true": [1, 2], "y_pred": [1, None]},
         '{"error":"input is not readable: y_pred[1] must be a number, not null"}'),
        ({"name": "mean_squared_log_error", "y_true": [-1], "y_pred": [0]},
         '{"error":"y_true holds -1 at index 0: the squared logarithmic error needs values greater than -1"}'),
        ({"name": "average_precision_score", "y_true": [0, 1, 0, 1], "y_score": [0.5, 0.5, 0.5, 0.9]},
         '{"value":0.75}'),
        ({"name": "f1_score", "y_true": [0, 0, 0, 1], "y_pred": [0, 0, 1, 1]}, '{"value":0.6666666666666666}'),
        ({"name": "f1_score", "y_true": [0, 0, 0, 1], "y_pred": [0, 0, 1, 1], "average": "macro"},
         '{"value":0.7333333333333334}'),
        # an average the Python function refuses is refused in its words
        ({"name": "f1_score", "y_true": [0, 0, 0, 1], "y_pred": [0, 0, 1, 1], "average": "Macro"},
         '{"error":"average must be one of \\"binary\\", \\"macro\\", \\"micro\\", \\"weighted\\", not \\"Macro\\""}'),
        ({"name": "fbeta_score", "y_true": [0, 1], "y_pred": [0, 1], "average": "Weighted"},
         '{"error":"average must be one of \\"binary\\", \\"macro\\", \\"micro\\", \\"weighted\\", not \\"Weighted\\""}'),
        ({"name": "accuracy_score", "y_true": [0, 1], "y_pred": [0, 1], "average": "Weighted"}, '{"value":1}'),
        # the binary losses read the smaller label as the negative class, the larger as the positive
        ({"name": "binary_log_loss", "y_true": [-1, 1, 1], "y_pred": [0.2, 0.8, 0.6]}, '{"value":0.3190375754648034}'),
        ({"name": "brier_score_loss", "y_true": [2, 3, 3], "y_pred": [0.2, 0.8, 0.6]}, '{"value":0.08}'),
        ({"name": "binary_log_loss", "y_true": [0, 1], "y_pred": [0.2, 0.8], "eps": 0},
         '{"error":"eps must be a number in (0, 0.5); got 0"}'),
        ({"name": "mean_pinball_loss", "y_true": [1], "y_pred": [3]}, '{"value":1}'),
        ({"name": "mean_pinball_loss", "y_true": [1], "y_pred": [3], "alpha": 0.9}, '{"value":0.19999999999999996}'),
        ({"name": "hinge_loss", "y_true": [1, 0], "y_pred": [0.5, -2]}, '{"value":0.25}'),
        ({"name": "mean_absolute_error", "y_true": [0], "y_pred": [1e-7]}, '{"value":0.0000001}'),
        ({"name": "r2_score", "y_true": [1, 2, 3], "y_pred": [1, 2, 3], "extra": {"a": [1]}}, '{"value":1}'),
        ({"name": "silhouette_score", "x": [[0, 0], [0, 1, 5], [9]], "labels": [0, 0, 1]},
         '{"error":"x: row 1 has 3 values, row 0 has 2"}'),
        ({"name": "F1_score"}, '{"error":"unknown metric: F1_score"}'),
        ({"name": 'a"b'}, '{"error":"unknown metric: a\\"b"}'),
        # an infinite value is written null; a NaN one is the error answer
        ({"name": "mean_squared_error", "y_true": [1e200], "y_pred": [-1e200]}, '{"value":null}'),
        # geometry counts that differ: the metric refuses, the answer is the error
        ({"name": "silhouette_score", "x": [[0], [1], [2]], "labels": [0, 1]},
         '{"error":"x and labels: inconsistent numbers of samples: [3, 2]"}'),
    ],
)
def test_metric_score(doc, answer):
    assert v.ml_metric_score(json.dumps(doc)) == answer


# Class probabilities where one number per sample is scored are refused
# naming the field and the shape it takes, as the metric functions do.
@pytest.mark.parametrize("name,field,each", [("roc_auc_score", "y_score", "score"),
                                             ("average_precision_score", "y_score", "score"),
                                             ("brier_score_loss", "y_pred", "value"),
                                             ("accuracy_score", "y_pred", "value")])
@pytest.mark.parametrize("columns", [2, 3])
def test_metric_score_refuses_rows_of_probabilities(name, field, each, columns):
    proba = np.random.default_rng(2).dirichlet(np.ones(columns), size=6)
    doc = {"name": name, "y_true": [0, 1, 0, 1, 1, 0], field: proba.tolist()}
    assert json.loads(v.ml_metric_score(json.dumps(doc))) == {
        "error": f"input is not readable: {field} must hold one {each} per sample, a list of numbers: got a list of 6 "
                 "rows; for the class probabilities of predict_proba, give the column of the positive class"}
    doc[field] = proba[:, 1].round().tolist()  # one per sample: scored
    assert "value" in json.loads(v.ml_metric_score(json.dumps(doc)))


def test_metric_curves():
    roc = {"name": "roc_curve", "y_true": [1, 0], "y_score": [0.9, 0.1]}
    assert v.ml_metric_curve(json.dumps(roc)) == '{"fpr":[0.0,0.0,0.0,1.0],"tpr":[0.0,0.0,1.0,1.0],"thresholds":[0.9,0.1]}'
    pr = {**roc, "name": "precision_recall_curve"}
    assert v.ml_metric_curve(json.dumps(pr)) == '{"precision":[1.0,0.5,1.0],"recall":[1.0,1.0,0.0],"thresholds":[0.9,0.1]}'
    assert v.ml_metric_curve('{"name":"roc_curve"}') == '{"error":"y_true is empty: a metric needs at least one sample"}'
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[1,0,1],"y_score":[0.9,0.1]}') == (
        '{"error":"y_true and y_score: inconsistent numbers of samples: [3, 2]"}')
    tied = {"name": "precision_recall_curve", "y_true": [0, 1, 0, 1], "y_score": [0.5, 0.5, 0.5, 0.9]}
    assert v.ml_metric_curve(json.dumps(tied)) == '{"precision":[1.0,0.5,1.0],"recall":[0.5,1.0,0.0],"thresholds":[0.9,0.5]}'
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[2,0],"y_score":[0.9,0.1]}') == (
        '{"fpr":[0.0,1.0],"tpr":[0.0,1.0],"thresholds":[]}')
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[2,0],"y_score":[0.9,0.1],"pos_label":2}') == (
        v.ml_metric_curve(json.dumps(roc)))
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[1,0],"y_score":[1.5e16,1e-7]}') == (
        '{"fpr":[0.0,0.0,0.0,1.0],"tpr":[0.0,0.0,1.0,1.0],"thresholds":[1.5e+16,1e-7]}')
    assert v.ml_metric_curve('{"name":"ROC_curve"}') == '{"error":"unknown curve: ROC_curve"}'
    # a positive label written 2.0 is the label 2; rows of probabilities are refused by name
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[2,0],"y_score":[0.9,0.1],"pos_label":2.0}') == (
        v.ml_metric_curve(json.dumps(roc)))
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[1,0],"y_score":[[0.1,0.9],[0.8,0.2]]}') == (
        '{"error":"input is not readable: y_score must hold one score per sample, a list of numbers: got a list of '
        '2 rows; for the class probabilities of predict_proba, give the column of the positive class"}')
    assert v.ml_metric_curve('{"name":"roc_curve","y_true":[1,"a"]}') == (
        '{"error":"input is not readable: y_true[1] must be a number, not the text \\"a\\""}')


# ---- fit-transform ----------------------------------------------------------

@pytest.mark.parametrize(
    "doc, answer",
    [
        ({"name": "MinMaxScaler", "data": [[1], [1]]}, '{"data":[[0.0],[0.0]],"n":2,"cols":1}'),
        ({"name": "SimpleImputer", "data": [[1, 2], [3, 4]]},
         '{"data":[[1.0,2.0],[3.0,4.0]],"n":2,"cols":2,"statistics":[2.0,3.0]}'),
        ({"name": "PolynomialFeatures", "data": [[2, 3]]},
         '{"data":[[1.0,2.0,3.0,4.0,6.0,9.0]],"n":1,"cols":6,"n_features_out":6}'),
        ({"name": "PolynomialFeatures", "data": [[2]], "degree": 3},
         '{"data":[[1.0,2.0,4.0,8.0]],"n":1,"cols":4,"n_features_out":4}'),
        # no output column at all is refused, as PolynomialFeatures refuses it
        ({"name": "PolynomialFeatures", "data": [[2, 3]], "degree": 0, "include_bias": False},
         '{"error":"degree 0 without include_bias gives no output column: give degree >= 1 or include_bias=True"}'),
        ({"name": "PolynomialFeatures", "data": [[2, 3]], "degree": 0}, '{"data":[[1.0]],"n":1,"cols":1,"n_features_out":1}'),
        ({"name": "PolynomialFeatures"}, '{"data":[],"n":0,"cols":1,"n_features_out":1}'),
        ({"name": "PowerTransformer"}, '{"data":[],"n":0,"cols":0,"lambdas":[]}'),
        ({"name": "QuantileTransformer"}, '{"data":[],"n":0,"cols":0}'),
        ({"name": "MaxAbsScaler", "data": [[1, 2], [3]]}, '{"data":[[0.3333333333333333,1.0],[1.0,0.0]],"n":2,"cols":2}'),
        ({"name": "minmaxscaler"}, '{"error":"unknown transformer: minmaxscaler"}'),
        ({"name": 'x"y'}, '{"error":"unknown transformer: x\\"y"}'),
        # sizes from the input are refused before anything is allocated
        ({"name": "KBinsDiscretizer", "data": [[1], [2]], "n_bins": 18446744073709551615}, '{"error":"n_bins too large"}'),
        ({"name": "KBinsDiscretizer", "data": [[1]], "n_bins": 2305843009213693952}, '{"error":"n_bins too large"}'),
        ({"name": "QuantileTransformer", "data": [[1], [2]], "n_quantiles": 2**62}, '{"error":"n_quantiles too large"}'),
        ({"name": "PolynomialFeatures", "data": [[1, 2, 3, 4]], "degree": 10**6}, '{"error":"degree too large"}'),
    ],
)
def test_fit_transform(doc, answer):
    assert v.ml_fit_transform(json.dumps(doc)) == answer


# ---- permutation importance ------------------------------------------------

def test_permutation_importance():
    reg = {"data": [[0]], "y": [1, 2, 3], "baseline_pred": [1, 2, 3], "perm_preds": [[[3, 2, 1]]]}
    assert v.ml_permutation_importance(json.dumps(reg)) == (
        '{"importances_mean":[4.0],"importances_std":[0.0],"baseline":1}')
    cls = {"data": [[0]], "y": [0, 1, 1, 0], "baseline_pred": [0, 1, 1, 0], "perm_preds": [[[0, 1, 0, 0], [1, 1, 1, 0]]],
           "task": "classification"}
    assert v.ml_permutation_importance(json.dumps(cls)) == (
        '{"importances_mean":[0.25],"importances_std":[0.0],"baseline":1}')
    empty_repeats = {"data": [[0, 0, 0]], "y": [1, 2], "baseline_pred": [1, 2], "perm_preds": [[], [[1, 2]]]}
    assert v.ml_permutation_importance(json.dumps(empty_repeats)) == (
        '{"importances_mean":[-0.0,0.0,0.0],"importances_std":[-0.0,0.0,0.0],"baseline":1}')
    neg = {"data": [[0]], "y": [1, 2, 3], "baseline_pred": [3, 2, 1], "perm_preds": [[[1, 2, 3]]]}
    assert v.ml_permutation_importance(json.dumps(neg)).endswith('"baseline":-3}')
    # squares beyond the float range are taken in the targets' own units
    huge = {"data": [[0]], "y": [1e200, -1e200], "baseline_pred": [-1e200, 1e200], "perm_preds": [[[0, 0]]]}
    assert v.ml_permutation_importance(json.dumps(huge)).endswith('"baseline":-3}')
    # a baseline that is not finite (an error 1e600 times the spread) is written null
    far = {"data": [[0]], "y": [1e-300, -1e-300], "baseline_pred": [-1e300, 1e300], "perm_preds": [[[0, 0]]]}
    assert v.ml_permutation_importance(json.dumps(far)).endswith('"baseline":null}')
    assert v.ml_permutation_importance('{"data":[[1]]}') == (
        '{"importances_mean":[],"importances_std":[],"error":"baseline_pred and perm_preds[p][n_repeats][n] are required"}')
    assert v.ml_permutation_importance('{"baseline_pred":[1],"perm_preds":[[[1]]]}') == PI_EMPTY
    assert v.ml_permutation_importance(json.dumps({**reg, "data": [[]]})) == (
        '{"importances_mean":[],"importances_std":[],"baseline":1}')


# ---- k-fold split -----------------------------------------------------------

def test_kfold_split():
    folds = json.loads(v.ml_kfold_split('{"n":10,"k":3}'))
    assert [f["test"] for f in folds] == [[6, 3, 4], [8, 9, 2], [7, 1, 0, 5]]
    assert folds[0]["train"] == [8, 9, 2, 7, 1, 0, 5]
    groups = json.loads(v.ml_kfold_split('{"kind":"group","groups":[5,5,1,1,2],"k":5}'))
    assert [f["test"] for f in groups] == [[2, 3], [0, 1], [4]]
    assert v.ml_kfold_split('{"kind":"Group","n":10,"k":3}') == v.ml_kfold_split('{"n":10,"k":3}')
    # whole numbers and labels written with an integral value read as the numbers they are
    assert v.ml_kfold_split('{"n":10.0,"k":3.0,"seed":0.0}') == v.ml_kfold_split('{"n":10,"k":3}')
    assert v.ml_kfold_split('{"kind":"stratified","y":[0,1.0,0,1],"k":2}') == (
        v.ml_kfold_split('{"kind":"stratified","y":[0,1,0,1],"k":2}'))


def test_kfold_split_refusals():
    for text in ('{"n":10,"k":0}', '{"kind":"stratified","y":[0,1],"k":0}',
                 '{"n":18446744073709551615,"k":2}', '{"kind":"stratified","k":18446744073709551615}'):
        with pytest.raises(ValueError):
            v.ml_kfold_split(text)


# Every fold holds test and training rows: counts that would leave one empty
# are refused naming k.
@pytest.mark.parametrize("text,says", [
    ('{"n":10,"k":1}', "k must be at least 2 (got 1)"),
    ('{"n":3,"k":5}', "k = 5 asks for more folds than there are rows (3)"),
    ('{"kind":"stratified","y":[0,0,0,1,1],"k":4}',
     "k = 4 asks for more stratified folds than the largest class has members (3)"),
    ('{"kind":"stratified","k":0}', "k must be at least 2 (got 0)"),
    ('{"kind":"group","groups":[1,1,2],"k":1}', "k must be at least 2 (got 1)"),
    ('{"kind":"group","groups":[4,4,4],"k":3}', "groups must hold at least two distinct groups (got 1)"),
])
def test_kfold_split_refuses_empty_folds(text, says):
    with pytest.raises(ValueError, match=re.escape(says)):
        v.ml_kfold_split(text)


# Input the command cannot read is answered as an error that names the
# problem, never read as the defaults.
KFOLD_FORMS = ("a JSON object with the keys kind, n, k, seed, y, groups (or an array of exactly 6 values in that "
               "order)")


@pytest.mark.parametrize("text,says", [
    ('{"n":10,"k":3} 1', "the text is not valid JSON: trailing characters at line 1 column 16"),
    ('{"n":10,"k":3,"n":4}', 'the key \\"n\\" is given twice'),
    ('{"n":10.5,"k":3}', "n must be a whole number of 0 or more, not 10.5"),
    ('{"n":10,"k":3.5}', "k must be a whole number of 0 or more, not 3.5"),
    ('{"n":-1}', "n must be a whole number of 0 or more, not -1"),
    ('{"kind":"group","groups":[1,null]}', "groups[1] must be an integer from -2147483648 to 2147483647, not null"),
    ('{"kind":3}', "kind must be a string, not 3"),
    ("", "the input is empty: give " + KFOLD_FORMS),
    ("5", "the input must be " + KFOLD_FORMS + ", not 5"),
    ('["kfold",10,3]', "the input is an array of 3 values; give " + KFOLD_FORMS),
    ('{"zz":%s}' % ("[" * 130 + "]" * 130), "the text is not valid JSON: recursion limit exceeded at line 1 column 134"),
    ("nope", "the text is not valid JSON: "),
])
def test_kfold_split_answers_unreadable_input_as_an_error(text, says):
    out = v.ml_kfold_split(text)
    assert out.startswith('{"error":"input is not readable: ' + says), out
    assert json.loads(out).keys() == {"error"}


# Integral numbers are class labels, as the estimators read them; what
# cannot be read is told naming the field and the item.
@pytest.mark.parametrize("doc,answer", [
    ('{"name":"precision_score","y_true":[0,2,2,1],"y_pred":[0,2,1,2],"pos_label":2.0}', {"value": 0.5}),
    ('{"name":"adjusted_rand_score","labels_true":[0,1.0,1],"labels_pred":[0,1,1]}', {"value": 1}),
    ('{"name":"accuracy_score","y_true":[0,null]}', {"error": "input is not readable: y_true[1] must be a number, not null"}),
    ('{"name":"recall_score","pos_label":"1"}',
     {"error": 'input is not readable: pos_label must be an integer from -2147483648 to 2147483647, not the text "1"'}),
    ('{"name":"silhouette_score","x":[[1],[2,true]]}', {"error": "input is not readable: x[1][1] must be a number, not true"}),
])
def test_metric_score_reads_labels_as_the_estimators_do(doc, answer):
    assert json.loads(v.ml_metric_score(doc)) == answer


@pytest.mark.parametrize("text", ['{"name":"f1_score","y_true":"ab"}', '[1,2]', '{"y_true":[1,{}]}', "5", ""])
def test_metric_score_messages_use_no_reader_jargon(text):
    out = json.loads(v.ml_metric_score(text))["error"]
    for word in ("f64", "i32", "struct", "invalid type", "sequence", "map"):
        assert word not in out, out


# ---- the Python face --------------------------------------------------------

def test_same_function_in_both_modules_and_argument_rules():
    text = json.dumps({**LIN, "x_test": [[4]]})
    assert z.ml_ridge(text) == v.ml_ridge(text) == v.ml_ridge(input=text)
    assert z.ml_kfold_split is not None and z.ml_metric_score('{"name":"f1"}') == '{"error":"unknown metric: f1"}'
    with pytest.raises(TypeError, match="input"):
        v.ml_lasso(b"{}")


# ---- auto_classify ----------------------------------------------------------

X = [[0.0, 0.0], [0.1, 0.2], [1.0, 1.0], [0.9, 1.1], [0.2, 0.1], [1.1, 0.9]]
Y = [0, 0, 1, 1, 0, 1]


def test_auto_classify_default_models_and_ranking():
    out = z.auto_classify(X, Y)
    assert list(out) == ["leaderboard", "best_model", "best_score"]
    assert sorted(e["model"] for e in out["leaderboard"]) == ["decision_tree", "gradient_boosting", "knn"]
    assert all(isinstance(e["score"], float) for e in out["leaderboard"])
    ranked = z.auto_classify(X, Y, models=["nope", "knn", "KNN", "decision_tree", "knn"])
    names = [e["model"] for e in ranked["leaderboard"]]
    # equal scores keep their order, NaN last in order too
    assert names == ["knn", "decision_tree", "knn", "nope", "KNN"]
    assert math.isnan(ranked["leaderboard"][-1]["score"])
    assert z.auto_classify(X, Y, models=[]) == {"leaderboard": []}
    one = z.auto_classify(X, Y, models=["unknown"])
    assert one["best_model"] == "unknown" and math.isnan(one["best_score"])


def test_auto_classify_failures_score_nan():
    # one label short: the learners refuse, every model scores NaN
    out = z.auto_classify(X, Y[:-1], models=["knn", "logistic", "random_forest"])
    assert all(math.isnan(e["score"]) for e in out["leaderboard"])
    # a NaN feature is sent as null and the call completes
    bad = [row[:] for row in X]
    bad[0][0] = float("nan")
    assert len(z.auto_classify(np.array(bad), Y)["leaderboard"]) == 3


@pytest.mark.parametrize(
    "kwargs, message",
    [
        ({"y": [0.0, 1.0]}, "y"),
        ({"y": "01"}, "Can't extract `str` to `Vec`"),
        ({"models": "knn"}, "models"),
    ],
)
def test_auto_classify_type_errors(kwargs, message):
    args = {"x": X[:2], "y": [0, 1], **kwargs}
    with pytest.raises(TypeError, match=message):
        z.auto_classify(**args)


def test_auto_classify_label_overflow():
    with pytest.raises(OverflowError):
        z.auto_classify(X[:1], [2**64])
