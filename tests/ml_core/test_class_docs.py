"""Every estimator's help text against its constructor: each parameter the
help or the signature names is accepted with the values the help gives, the
help's defaults are the constructor's, and the attributes it lists exist."""

import ast
import re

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
