"""The data of the interaction benchmark: every family and style of the
catalogue, its sample call grown to about n categories (or points, words,
rows: the sample's own unit), so that a page of 10^2, 10^3 and 10^4 marks of
every layout can be built from the same call the catalogue shows.

`case_call(family, style, n)` answers (function name, keyword arguments); the
arguments are plain lists, the same for every build that is measured."""

import math
import re

import zavaroza as zq

# The keys that name the sample's categories (its unit), in the order looked for.
UNIT_KEYS = ("labels", "x_labels", "x", "words", "points_x")
# Lists whose entries index another list: tiled as they stand.
INDEX_KEYS = ("category_indices",)


def demo_call(family, style):
    """(function name, keyword arguments) of the catalogue's sample call."""
    text = zq.demo(family, style)
    match = re.search(r"c = zq\.(\w+)\(", text)
    name = match.group(1)
    seen = {}

    class Recorder:
        def __getattr__(self, attr):
            def call(*args, **kwargs):
                seen["args"], seen["kwargs"] = args, kwargs
            return call

    exec(text.replace("import zavaroza as zq", ""), {"zq": Recorder()})
    kwargs = dict(seen["kwargs"])
    if seen["args"]:
        kwargs["title"] = seen["args"][0]
    return name, kwargs


def _grow_text(items, k, rep_suffix):
    out = []
    for rep in range(k):
        for t in items:
            out.append(t if rep == 0 or t == "" else f"{t}{rep_suffix}{rep}")
    return out


def _grow_numbers(items, k):
    # Each copy scaled as a whole, so that the relations within a copy
    # (high above low, end after start) hold and the values differ.
    out = []
    for rep in range(k):
        f = 1.0 + 0.05 * (rep % 7) + 0.001 * (rep % 13)
        out.extend(v * f if isinstance(v, (int, float)) and not isinstance(v, bool) else v for v in items)
    return out


def _grow(value, unit, k):
    if isinstance(value, list) and value and all(isinstance(v, str) for v in value):
        return _grow_text(value, k, "_") if len(value) == unit else value
    if isinstance(value, list) and value and all(isinstance(v, list) for v in value):
        return [_grow(row, unit, k) for row in value]
    if isinstance(value, list) and len(value) == unit:
        return _grow_numbers(value, k)
    return value


def case_call(family, style, n):
    """The sample call of (family, style) grown to about n of its unit."""
    name, kwargs = demo_call(family, style)
    if family == "heatmap":
        side = max(2, int(round(math.sqrt(n))))
        kwargs["labels"] = [f"r{i}" for i in range(side)]
        kwargs["col_labels"] = [f"c{j}" for j in range(side)]
        kwargs["values"] = [float((i * 7 + j * 3) % 17 + 1) for i in range(side) for j in range(side)]
        return name, kwargs
    if family == "gauge":
        return name, kwargs
    if family == "parallel":
        rows = kwargs["series"]
        k = max(1, math.ceil(n / len(rows)))
        kwargs["series"] = [[v * (1 + 0.01 * (r % 11)) for v in row] for r in range(k) for row in rows]
        kwargs["series_names"] = [f"s{i}" for i in range(len(kwargs["series"]))]
        return name, kwargs
    if family == "boxplot":
        rows = kwargs["series"]
        k = max(1, math.ceil(n / len(rows)))
        kwargs["labels"] = _grow_text(kwargs["labels"], k, "_")
        kwargs["series"] = [[v * (1 + 0.01 * (r % 11)) for v in row] for r in range(k) for row in rows]
        return name, kwargs
    if family == "violin":
        # Categories grow; each keeps its six values.
        k = max(1, math.ceil(n / 3))
        kwargs["labels"] = _grow_text(kwargs["labels"], k, "_")
        kwargs["categories"] = _grow_text(kwargs["categories"], k, "_") if len(kwargs["categories"]) else []
        kwargs["values"] = _grow_numbers(kwargs["values"], k)
        # _grow_text suffixes per copy of the whole list: the categories of a
        # copy name the labels of the same copy.
        return name, kwargs
    unit_key = next((k for k in UNIT_KEYS if k in kwargs), None)
    if unit_key is None:
        return name, kwargs
    unit = len(kwargs[unit_key])
    k = max(1, math.ceil(n / unit))
    grown = {}
    for key, value in kwargs.items():
        if key in INDEX_KEYS:
            grown[key] = list(value) * k
        elif key == "parents":
            grown[key] = _grow_text(value, k, "_")
        else:
            grown[key] = _grow(value, unit, k)
    return name, grown


def all_cases(only=None):
    """(family, style) of every style in the catalogue, `only` a list of
    "family" or "family:style" words keeping those."""
    out = []
    for family, entry in zq.chart_variants().items():
        for v in entry["variants"]:
            key = f"{family}:{v['key']}"
            if only and family not in only and key not in only:
                continue
            out.append((family, v["key"]))
    return out


# The families whose every style the core set measures: the layouts of bars,
# pies and plots; of the others their first style.
CORE_FAMILIES = ("bar", "pie", "line")


def core_cases():
    out = []
    for family, entry in zq.chart_variants().items():
        keys = [v["key"] for v in entry["variants"]]
        out += [(family, k) for k in (keys if family in CORE_FAMILIES else keys[:1])]
    return out
