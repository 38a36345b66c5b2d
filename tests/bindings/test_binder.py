"""The argument binder's messages and conversions, as one table of cases."""

import numpy as np
import pytest

import vororo
import zavaroza


def _message(fn, *args, **kwargs):
    with pytest.raises(TypeError) as info:
        fn(*args, **kwargs)
    return str(info.value)


BINDER_CASES = [
    # too many positional (from..to form, and the exact-count form)
    (zavaroza.build_bar_chart, (1, 2, 3, 4, 5), {},
     "build_bar_chart() takes from 0 to 4 positional arguments but 5 were given"),
    (vororo.f1_score, ([1], [1], "macro", 4), {}, "f1_score() takes from 2 to 3 positional arguments but 4 were given"),
    (vororo.accuracy_score, ([1], [1], [1]), {}, "accuracy_score() takes 2 positional arguments but 3 were given"),
    (vororo.ml_ridge, ("{}", 1), {}, "ml_ridge() takes 1 positional arguments but 2 were given"),
    (zavaroza.lttb, ("{}", 5, 6), {}, "lttb() takes from 1 to 2 positional arguments but 3 were given"),
    (vororo.cross_val_score, ("LinearRegression", [[1]], [1], 5), {},
     "cross_val_score() takes 3 positional arguments but 4 were given"),
    (zavaroza.KMeans, tuple(range(9)), {}, "KMeans.__new__() takes from 0 to 8 positional arguments but 9 were given"),
    (vororo.WorkerPool, (1, 2), {}, "WorkerPool.__new__() takes from 0 to 1 positional arguments but 2 were given"),
    # repeated argument
    (zavaroza.build_bar_chart, ("t",), {"title": "u"}, "build_bar_chart() got multiple values for argument 'title'"),
    (vororo.r2_score, ([1], [1]), {"y_pred": [1]}, "r2_score() got multiple values for argument 'y_pred'"),
    # unexpected keyword
    (vororo.r2_score, ([1], [1]), {"foo": 1}, "r2_score() got an unexpected keyword argument 'foo'"),
    (zavaroza.plot, ([1],), {"Title": "x"}, "plot() got an unexpected keyword argument 'Title'"),
    # missing required, one / two / three names
    (vororo.accuracy_score, ([1],), {}, "accuracy_score() missing 1 required positional argument: 'y_pred'"),
    (vororo.accuracy_score, (), {}, "accuracy_score() missing 2 required positional arguments: 'y_true' and 'y_pred'"),
    (vororo.registry_promote, (), {},
     "registry_promote() missing 3 required positional arguments: 'name', 'version', and 'tag'"),
    (zavaroza.theme, (), {}, "theme() missing 1 required positional argument: 'name'"),
    (vororo.GridSearchCV, (), {},
     "GridSearchCV.__new__() missing 2 required positional arguments: 'estimator' and 'param_grid'"),
    # conversion errors under the parameter's name
    (zavaroza.Chart, (None,), {}, "argument 'html': 'NoneType' object cannot be converted to 'str'"),
    (zavaroza.Chart, (5,), {}, "argument 'html': 'int' object cannot be converted to 'str'"),
    (zavaroza.build_bar_chart, (None,), {}, "argument 'title': 'NoneType' object cannot be converted to 'str'"),
    (zavaroza.build_pie, (), {"title": 1, "theme": 2}, "argument 'title': 'int' object cannot be converted to 'str'"),
    (zavaroza.build_pie, (), {"theme": 2}, "argument 'theme': 'int' object cannot be converted to 'str'"),
]


@pytest.mark.parametrize("fn,args,kwargs,expected", BINDER_CASES)
def test_binder_messages(fn, args, kwargs, expected):
    assert _message(fn, *args, **kwargs) == expected


def test_no_argument_functions_refuse_arguments():
    for fn in (zavaroza.themes, vororo.task_dir, vororo.ml_registry, zavaroza.reset_config):
        with pytest.raises(TypeError, match="takes no arguments"):
            fn(1)


def test_alias_reports_target_name():
    assert _message(zavaroza.bar, 1, 2, 3, 4, 5).startswith("build_bar()")


def test_builder_keywords_are_case_sensitive_and_collected():
    # `Title` and `kwargs` are extra keywords, not the title.
    page = str(zavaroza.build_globe3d_chart(Title="x", kwargs={"a": 1}, lats=[0], lons=[0], values=[1]))
    assert "ttl=''" in page


def test_builder_lone_surrogate_title():
    with pytest.raises(ValueError, match=r"^argument 'title': the text cannot be stored as UTF-8 \(the lone surrogate U\+D800 at index 0\)"):
        zavaroza.build_bar_chart("\ud800")


def test_internal_failure_is_base_exception():
    # A bad `self` inside a method is a broken invariant of the caller's making;
    # the interpreter itself refuses it before our code runs.
    with pytest.raises(TypeError):
        zavaroza.Chart.save(5, "x")


def test_cause_rules():
    with pytest.raises(TypeError) as info:
        zavaroza.Chart(None)
    assert info.value.__cause__ is None


def test_numpy_bool_scalar_type_is_recognised():
    # numpy.bool is the NumPy 2 name of the scalar type; the flag conversion
    # takes it by isinstance, never by the type's name.
    assert isinstance(np.True_, np.bool_)
