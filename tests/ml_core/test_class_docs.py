"""Every estimator's help text against its constructor: each parameter the
help or the signature names is accepted with the values the help gives, the
help's defaults are the constructor's, and the attributes it lists exist."""

import ast
import re

import numpy as np
import pytest

import vororo as v

CLASSES = sorted(n for n in dir(v) if isinstance(getattr(v, n), type) and hasattr(getattr(v, n), "doc"))


def signature_defaults(text):
    """{name: default} of a signature text such as "(k=3, tol=1e-4)"."""
    args = ast.parse(f"def f{text}: pass").body[0].args
    names = [a.arg for a in args.args]
    return dict(zip(names[len(names) - len(args.defaults):], (ast.literal_eval(d) for d in args.defaults)))


def documented_parameters(text):
    """(name, type, description) of each entry of the help's Parameters section."""
    section = text.split("\nParameters\n----------\n", 1)[1].split("\n\n", 1)[0] if "\nParameters\n" in text else ""
    return re.findall(r"^(\w+) : ([^\n]*)\n    ([^\n]*)$", section, re.M)


def documented_attributes(text):
    section = text.split("\nAttributes\n----------\n", 1)[1] if "\nAttributes\n" in text else ""
    return re.findall(r"^(\w+) : ", section, re.M)


def same(a, b):
    return a == b and type(a) is type(b) or isinstance(a, float) and isinstance(b, (int, float)) and a == b


@pytest.mark.parametrize("name", CLASSES)
def test_help_agrees_with_the_constructor(name):
    cls = getattr(v, name)
    defaults = signature_defaults(cls.__text_signature__)
    for key, value in defaults.items():  # every signature default is accepted as given
        cls(**{key: value})
    text = cls().doc()
    head = re.match(rf"{name}(\(.*\))\n", text)
    assert head, text.split("\n")[0]
    for key, value in signature_defaults(head.group(1)).items():
        assert key in defaults and same(defaults[key], value), (key, value)
    for key, kind, description in documented_parameters(text):
        assert key in defaults, key
        default = re.search(r"Default (.+)\.$", description)
        if default:
            assert same(defaults[key], ast.literal_eval(default.group(1))), (key, description)
        if "None" in kind:
            obj = cls(**{key: None})
            params = obj.get_params() if hasattr(obj, "get_params") else {}
            assert key not in params or params[key] is None
        for choice in re.findall(r"'([^']+)'", description):
            cls(**{key: choice})
    obj = cls()
    for attribute in documented_attributes(text):
        assert hasattr(obj, attribute), attribute


def fitted(name):
    rng = np.random.default_rng(2)
    x = np.abs(rng.normal(size=(40, 3)))
    labels = np.arange(40) % 3
    model = getattr(v, name)()
    if "\nfit(X)\n" in model.doc():  # a clustering
        model.fit(x)
    else:
        model.fit(x, labels if "Mean accuracy" in model.doc() else x @ [1.0, 2.0, -1.0])
    return model, x


def holds(value, kind):
    """Whether a value is of the type the help writes ("list[float]", "numpy.ndarray", "A or B")."""
    if " or " in kind:
        return any(holds(value, k) for k in kind.split(" or "))
    if kind == "numpy.ndarray":
        return isinstance(value, np.ndarray)
    if kind.startswith("list[") and kind.endswith("]"):
        return isinstance(value, list) and all(holds(item, kind[5:-1]) for item in value)
    return type(value).__name__ == kind


@pytest.mark.parametrize("name", CLASSES)
def test_help_says_what_the_code_returns(name):
    model, x = fitted(name)
    text = model.doc()
    methods = text.split("\nMethods\n")[1].split("\nAttributes\n")[0]
    for method, returned in re.findall(r"^(\w+)\(X[^)]*\) -> ([^\n]+)$", methods, re.M):
        if method == "score":
            assert isinstance(model.score(x, model.predict(x)), float)
            continue
        got = getattr(model, method)(x)
        assert holds(got, returned), (method, returned, type(got))
        dtype = re.search(rf"^{method}\(X\) -> numpy\.ndarray\n    .*(int32|int64|float64)", methods, re.M)
        if dtype:
            assert got.dtype == np.dtype(dtype.group(1)) and len(got) == len(x), (method, got.dtype)
    section = text.split("\nAttributes\n----------\n", 1)[1] if "\nAttributes\n" in text else ""
    for attribute, kind in re.findall(r"^(\w+) : ([^\n]+)$", section, re.M):
        assert holds(getattr(model, attribute), kind), (attribute, kind, type(getattr(model, attribute)))


@pytest.mark.parametrize("name", CLASSES)
def test_help_lists_every_method_the_class_has(name):
    cls = getattr(v, name)
    methods = cls().doc().split("\nMethods\n-------\n")[1].split("\n\nAttributes\n")[0]
    listed = set(re.findall(r"^(\w+)\(", methods, re.M))
    public = {m for m in dir(cls) if not m.startswith("_") and callable(getattr(cls, m))}
    assert listed == public
