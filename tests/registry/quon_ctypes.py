"""The C interface through ctypes, with every signature of quon.h, loaded from
the module file itself (its interpreter symbols are already resolved here)."""

import ctypes
import pathlib
import re

import zavaroza

HEADER = pathlib.Path(__file__).resolve().parents[2] / "src" / "bindings" / "c_api" / "quon.h"

c = ctypes
P = c.c_void_p
TEXT = c.POINTER(c.c_char)  # a text the caller must release
SIGNATURES = {
    "quon_get_current_chart_kind": (c.c_uint8, []),
    "quon_set_current_chart_kind": (None, [c.c_uint8]),
    "quon_get_chart_orientation": (c.c_uint8, []),
    "quon_set_chart_orientation": (None, [c.c_uint8]),
    "quon_get_chart_sort": (c.c_int32, []),
    "quon_set_chart_sort": (None, [c.c_int32]),
    "quon_enable_variant_selector": (None, [c.c_bool]),
    "quon_is_variant_selector_enabled": (c.c_bool, []),
    "quon_add_chart_variant": (c.c_bool, [c.c_uint8, c.c_char_p]),
    "quon_show_with_variants": (c.c_bool, [c.c_bool, c.c_uint8]),
    "quon_show_chart": (c.c_bool, []),
    "quon_register_plot_3d_type": (c.c_bool, [c.c_uint8, c.c_char_p, c.c_uint32]),
    "quon_register_chart_type": (c.c_bool, [c.c_uint8, c.c_char_p, c.c_uint32]),
    "quon_get_chart_type": (c.c_bool, [c.c_uint8]),
    "quon_list_chart_types": (c.c_int32, []),
    "quon_register_chart_group": (c.c_bool, [c.c_char_p, c.POINTER(c.c_uint8), c.c_uint32]),
    "quon_get_chart_group_types": (c.POINTER(c.c_uint8), [c.c_char_p, c.POINTER(c.c_int32)]),
    "quon_list_chart_groups": (c.POINTER(TEXT), [c.POINTER(c.c_int32)]),
    "quon_get_current_chart_group": (TEXT, []),
    "quon_set_current_chart_group": (c.c_bool, [c.c_char_p]),
    "quon_get_plot_3d_type": (c.c_bool, [c.c_uint8]),
    "quon_list_plot_3d_types": (c.c_int32, []),
    "quon_register_plot_3d_group": (c.c_bool, [c.c_char_p, c.POINTER(c.c_uint8), c.c_uint32]),
    "quon_get_plot_3d_group_types": (c.POINTER(c.c_uint8), [c.c_char_p, c.POINTER(c.c_int32)]),
    "quon_list_plot_3d_groups": (c.POINTER(TEXT), [c.POINTER(c.c_int32)]),
    "quon_get_current_plot_3d_group": (TEXT, []),
    "quon_set_current_plot_3d_group": (c.c_bool, [c.c_char_p]),
    "quon_create_fast_chart": (TEXT, [c.c_int32, c.c_char_p, c.POINTER(c.c_char_p), c.POINTER(c.c_double), c.c_uint32]),
    "quon_fast_export_create": (P, [c.c_int32, c.c_int32, c.c_char_p]),
    "quon_fast_build_html": (TEXT, [P, c.POINTER(c.c_char_p), c.POINTER(c.c_double), c.c_size_t]),
    "quon_fast_export_destroy": (None, [P]),
    "quon_state_storage_create": (P, []),
    "quon_state_storage_free": (None, [P]),
    "quon_state_storage_save": (c.c_bool, [P, c.c_char_p, c.c_char_p]),
    "quon_state_storage_load": (TEXT, [P, c.c_char_p]),
    "quon_html_export_create": (P, [c.c_int32, c.c_int32, c.c_char_p, c.c_uint8]),
    "quon_html_export_create_dark": (P, [c.c_int32, c.c_int32]),
    "quon_html_export_create_light": (P, [c.c_int32, c.c_int32]),
    "quon_html_export_free": (None, [P]),
    "quon_html_export_set_title": (None, [P, c.c_char_p]),
    "quon_html_export_set_svg": (None, [P, c.c_char_p]),
    "quon_html_export_set_data": (None, [P, c.POINTER(c.c_char_p), c.POINTER(c.c_double), c.c_size_t]),
    "quon_html_export_set_state_json": (c.c_bool, [P, c.c_char_p]),
    "quon_html_export_build": (TEXT, [P]),
    "quon_html_export_build_fast": (TEXT, [P]),
    "quon_html_export_save": (c.c_bool, [P, c.c_char_p]),
    "quon_free_html": (None, [TEXT]),
    "quon_string_free_html": (None, [TEXT]),
    "quon_fast_chart_free": (None, [TEXT]),
    "quon_show_chart_data": (c.c_bool, [c.POINTER(c.c_char_p), c.POINTER(c.c_double), c.c_uint32, c.c_char_p,
                                        c.c_char_p, P]),
    "quon_show_chart_data_full": (c.c_bool, [c.POINTER(c.c_char_p), c.POINTER(c.c_double), c.c_uint32, c.c_char_p,
                                             c.c_char_p, P] + [c.c_uint8] * 8),
    "quon_show_chart_data_json": (c.c_bool, [c.POINTER(c.c_char_p), c.POINTER(c.c_double), c.c_uint32, c.c_char_p,
                                             c.c_char_p, c.c_char_p]),
    "quon_show_chart_value": (c.c_bool, [c.c_char_p]),
}


def header_names():
    return sorted(set(re.findall(r"\b(quon_[a-z0-9_]+)\(", HEADER.read_text())))


def load(path=None):
    lib = ctypes.CDLL(path or zavaroza.__file__)
    for name, (res, args) in SIGNATURES.items():
        fn = getattr(lib, name)
        fn.restype = res
        fn.argtypes = args
    return lib


libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]
libc.free.restype = None


def take_text(lib, ptr):
    """The text of a result, released with quon_free_html; None for NULL."""
    if not ptr:
        return None
    text = ctypes.cast(ptr, ctypes.c_char_p).value.decode()
    lib.quon_free_html(ptr)
    return text


def texts(items):
    return (ctypes.c_char_p * len(items))(*[None if s is None else s.encode() for s in items])


def numbers(items):
    return (ctypes.c_double * len(items))(*items)
