"""The C interface through ctypes: the fast bar page (quon_fast_build_html)
and the fast SVG picture (quon_create_fast_chart, kind 2) with 10^4 and 10^5
values beside pygal (Bar.render) and matplotlib (bars, savefig to SVG), and
the exporter page (quon_html_export_set_data + build) with 10^5 labels and
values beside orjson.dumps of the same page state with sorted keys. Argument
arrays are built before the clock; every side runs on one thread. Each case
gives both output sizes in bytes.
"""

import ctypes
import pathlib

import numpy as np
from run import best_of, svg_text_of

import zavaroza

lib = ctypes.CDLL(zavaroza.__file__)
TEXT = ctypes.POINTER(ctypes.c_char)
for name, res, args in [
    ("quon_fast_export_create", ctypes.c_void_p, [ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p]),
    ("quon_fast_build_html", TEXT, [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]),
    ("quon_fast_export_destroy", None, [ctypes.c_void_p]),
    ("quon_create_fast_chart", TEXT, [ctypes.c_int32, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p,
                                      ctypes.c_uint32]),
    ("quon_html_export_create_light", ctypes.c_void_p, [ctypes.c_int32, ctypes.c_int32]),
    ("quon_html_export_set_data", None, [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]),
    ("quon_html_export_build", TEXT, [ctypes.c_void_p]),
    ("quon_html_export_free", None, [ctypes.c_void_p]),
    ("quon_free_html", None, [TEXT]),
]:
    getattr(lib, name).restype = res
    getattr(lib, name).argtypes = args


libc = ctypes.CDLL(None)
libc.strlen.argtypes = [ctypes.c_void_p]
libc.strlen.restype = ctypes.c_size_t


def _text_size(ptr):
    """A host gets the text in place: its size is read, not copied out."""
    size = libc.strlen(ctypes.cast(ptr, ctypes.c_void_p))
    lib.quon_free_html(ptr)
    return size


def _pygal(labels, values):
    import pygal
    values = [float(v) for v in values]

    def run():
        chart = pygal.Bar()
        chart.x_labels = labels
        chart.add("s", values)
        return chart.render()
    return run


def _matplotlib(labels, values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    x = np.arange(len(values))

    def run():
        fig, ax = plt.subplots(figsize=(12, 6))
        ax.bar(x, values)
        return svg_text_of(fig)
    return run


def cases():
    rng = np.random.default_rng(7)
    handle = lib.quon_fast_export_create(1200, 600, b"Bench")
    for n in (10_000, 100_000):
        labels = [f"item {i}" for i in range(n)]
        values = rng.uniform(0, 100, n)
        c_labels = (ctypes.c_char_p * n)(*[s.encode() for s in labels])
        c_values = values.ctypes.data_as(ctypes.c_void_p)
        page_size = [0]
        svg_size = [0]

        def page():
            page_size[0] = _text_size(lib.quon_fast_build_html(handle, c_labels, c_values, n))

        def picture():
            svg_size[0] = _text_size(lib.quon_create_fast_chart(2, b"Bench", c_labels, c_values, n))

        ours_page = best_of(page, repeat=5)
        ours_svg = best_of(picture, repeat=5)
        peers = [("pygal Bar.render", _pygal(labels, values)), ("matplotlib svg", _matplotlib(labels, values))]
        for peer, fn in peers:
            sizes = []
            theirs = best_of(lambda: sizes.append(len(fn())), repeat=1 if n > 10_000 else 2)
            yield f"fast_build_html n={n} {page_size[0]}B/{sizes[-1]}B", ours_page, peer, theirs
            yield f"create_fast_chart n={n} {svg_size[0]}B/{sizes[-1]}B", ours_svg, peer, theirs
    lib.quon_fast_export_destroy(handle)

    import orjson
    n = 100_000
    labels = [f"item {i}" for i in range(n)]
    values = rng.uniform(0, 100, n)
    c_labels = (ctypes.c_char_p * n)(*[s.encode() for s in labels])
    c_values = values.ctypes.data_as(ctypes.c_void_p)
    exporter = lib.quon_html_export_create_light(800, 600)
    built = [0]

    def export():
        lib.quon_html_export_set_data(exporter, c_labels, c_values, n)
        built[0] = _text_size(lib.quon_html_export_build(exporter))

    state = {"hover_data": None, "labels": labels, "values": values.tolist(), "visible_count": n}
    dumped = [b""]

    def dump():
        dumped[0] = orjson.dumps(state, option=orjson.OPT_SORT_KEYS)

    ours = best_of(export, repeat=15)
    theirs = best_of(dump, repeat=15)
    lib.quon_html_export_free(exporter)
    yield f"html_export_build n={n} {built[0]}B/{len(dumped[0])}B", ours, "orjson.dumps sorted", theirs
