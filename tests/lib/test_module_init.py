"""What each module holds after import, in which order, and how names are shared."""

import importlib
import inspect
import sys

import pytest

import vororo
import zavaroza


def test_versions():
    assert zavaroza.__version__ == "2.7.5"
    assert vororo.__version__ == "1.0.0"


def test_same_module_object_on_reimport_and_reload():
    for name in ("zavaroza", "vororo"):
        mod = sys.modules[name]
        count = len(mod.__all__)
        assert importlib.reload(mod) is mod
        del sys.modules[name]
        again = importlib.import_module(name)
        assert again is mod
        assert len(again.__all__) == count


def test_vororo_all():
    names = vororo.__all__
    assert len(names) == 139
    assert names[0] == "__version__"
    assert names[1] == "LinearRegression"
    assert names[38] == "accuracy_score"
    assert names[115] == "WorkerPool"
    assert names[116:118] == ["KMeans", "DBSCAN"]
    assert names[118] == "ml_dbscan_fit_predict"
    assert names[138] == "ml_permutation_importance"
    assert len(set(names)) == 139
    for missing in ("Chart", "LiveStream", "Pipeline"):
        assert not hasattr(vororo, missing)


def test_zavaroza_all_beginning_and_duplicates():
    names = zavaroza.__all__
    assert names[:3] == ["Chart", "__version__", "set_global_background"]
    assert names.count("build_grid") == 2
    assert names.count("grid") == 2
    # Chart + version + 12 + 98 functions + 4 classes + 108 aliases + 115 ML + 8
    assert len(names) == 1 + 1 + 12 + 98 + 4 + 108 + 115 + 8
    classes = {n for n in names if isinstance(getattr(zavaroza, n), type)}
    assert len(classes) == 50


def test_grid_replaced_and_facet_kept():
    three_col = '(charts, cols=3, gap=16, bg_color="#0a0f1c", title="", cell_height=None)'
    assert zavaroza.build_grid.__text_signature__ == three_col
    assert zavaroza.grid.__text_signature__ == three_col
    assert zavaroza.grid is not zavaroza.build_grid
    assert zavaroza.facet.__text_signature__ == "(charts, cols=2, gap=16, bg=None, cell_height=520)"


@pytest.mark.parametrize(
    "alias,target",
    [("bar", "build_bar"), ("save", "savefig"), ("save_fig", "savefig"), ("kmeans", "build_kmeans_chart"),
     ("dbscan", "build_dbscan_chart"), ("wordCloud", "build_wordcloud"), ("dbscan3d", "build_dbscan_chart_3d")],
)
def test_alias_identity(alias, target):
    assert getattr(zavaroza, alias) is getattr(zavaroza, target)
    assert getattr(zavaroza, alias).__name__ == target


def test_plot_is_its_own_function():
    assert zavaroza.plot.__name__ == "plot"
    assert not hasattr(zavaroza, "plot_chart")
    assert zavaroza.KMeans is not zavaroza.kmeans


def test_builder_signature_and_doc():
    sig = inspect.signature(zavaroza.build_bar)
    assert list(sig.parameters) == ["title", "labels", "values", "theme", "kwargs"]
    assert sig.parameters["title"].default == ""
    assert sig.parameters["kwargs"].kind is inspect.Parameter.VAR_KEYWORD
    assert zavaroza.build_bar.__doc__ is None
    assert zavaroza.build_bar.__self__ is zavaroza


def test_class_signatures_and_module():
    assert zavaroza.Chart.__text_signature__ == "(html=...)"
    assert vororo.NearestCentroid.__text_signature__ == "()"
    assert zavaroza.KMeans.__text_signature__ == (
        "(k=3, max_iter=300, tol=1e-4, mini_batch=False, batch_size=1000, n_init=10, "
        "n_clusters=None, random_state=None)"
    )
    assert vororo.LinearRegression.__module__ == "zavaroza"
    assert zavaroza.Chart.__module__ == "zavaroza"
    assert str(inspect.signature(vororo.Ridge)) == "(alpha=1.0, fit_intercept=True)"


def test_shared_functions_are_distinct_objects_per_module():
    assert zavaroza.f1_score is not vororo.f1_score
    assert zavaroza.f1_score.__module__ == "zavaroza"
    assert vororo.f1_score.__module__ == "vororo"
    assert zavaroza.ml_ridge.__text_signature__ == vororo.ml_ridge.__text_signature__ == "(input)"


@pytest.mark.parametrize("first", ["vororo", "zavaroza"])
def test_shared_type_objects_whichever_first(run_python, first):
    second = "zavaroza" if first == "vororo" else "vororo"
    out = run_python(
        f"import {first}, {second}\n"
        "shared = [n for n in vororo.__all__ if isinstance(getattr(vororo, n), type)]\n"
        "print(len(shared), all(getattr(vororo, n) is getattr(zavaroza, n) for n in shared))"
    )
    assert out.split() == ["47", "True"]


def test_config_function_errors():
    with pytest.raises(TypeError):
        zavaroza.themes(1)
    with pytest.raises(TypeError, match=r"theme\(\) missing 1 required positional argument: 'name'"):
        zavaroza.theme()


def test_import_survives_odd_version_info(run_python):
    out = run_python(
        "import sys\n"
        "class Info:\n"
        "    major = 3\n"
        "    minor = -1\n"
        "sys.version_info = Info()\n"
        "import zavaroza\n"
        "print(zavaroza.__version__)"
    )
    assert out.strip() == "2.7.5"


def test_sub_interpreter_is_refused(run_python):
    out = run_python(
        "import zavaroza, _xxsubinterpreters as sub\n"
        "interp = sub.create()\n"
        "try:\n"
        "    sub.run_string(interp, 'import zavaroza')\n"
        "    print('imported')\n"
        "except Exception as e:\n"
        "    print('refused', type(e).__name__, 'sub-interpreters' in str(e))\n"
    )
    assert out.split()[0] == "refused"
    assert out.split()[-1] == "True"
