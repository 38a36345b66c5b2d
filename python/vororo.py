"""The machine-learning face of the library.

`vororo` is served by the very native file that serves `zavaroza`: importing
it loads that file (once per process, whichever module comes first) and asks
it for the `vororo` module, so both modules share one set of native state and
one type object per class.
"""

import importlib.machinery as _machinery
import importlib.util as _util
import sys as _sys


def _load():
    native = _util.find_spec("zavaroza")
    if native is None or not isinstance(native.loader, _machinery.ExtensionFileLoader):
        raise ImportError("vororo needs the native zavaroza library, which is not installed")
    loader = _machinery.ExtensionFileLoader("vororo", native.origin)
    spec = _util.spec_from_file_location("vororo", native.origin, loader=loader)
    module = _util.module_from_spec(spec)
    loader.exec_module(module)
    _sys.modules["vororo"] = module


_load()
