"""The include graph runs one way: the shared kit under src/core includes nothing above it, and the
charts, models, telemetry and wiki reach the binding layer only from their interpreter-facing files."""

import re
from pathlib import Path

import pytest

SRC = Path(__file__).resolve().parents[2] / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes_of(folder):
    for path in sorted((SRC / folder).rglob("*")):
        if path.suffix in (".cpp", ".hpp", ".h") and not path.name.endswith("_py.cpp"):
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                yield path.relative_to(SRC).as_posix(), name


def test_core_includes_only_core():
    assert list(includes_of("core")), "src/core holds no sources"
    assert [(f, n) for f, n in includes_of("core") if not n.startswith("core/")] == []


@pytest.mark.parametrize("folder", ["core", "plot", "ml", "telemetry", "wiki"])
def test_no_binding_headers_below_the_binding_layer(folder):
    assert [(f, n) for f, n in includes_of(folder) if n.startswith("bindings/")] == []


def test_every_blas_call_goes_through_the_one_door():
    # ml/linalg/blas seats each call on a work space the BLAS can have (a call
    # made elsewhere could wait for ever under an address-space limit) and
    # spreads large products over the pool.
    door = {"ml/linalg/blas.cpp"}
    calls = [
        path.relative_to(SRC).as_posix()
        for path in sorted(SRC.rglob("*"))
        if path.suffix in (".cpp", ".hpp", ".h") and re.search(r"\bcblas_\w+\s*\(", path.read_text(encoding="utf-8"))
    ]
    assert [c for c in calls if c not in door] == []


# A LAPACK routine as its Fortran symbol (dgelsd_, dsyevr_, dpotrf_, ...).
LAPACK_CALL = re.compile(r"\bd(ge|gg|sy|po|pp|tr|or|la|st|bd|hs|pt)[a-z0-9]{2,4}_\s*\(")


def test_every_lapack_call_goes_through_the_one_door():
    # ml/linalg/lapack seats each routine on a BLAS work space (its level-2
    # and level-3 calls take one), sizes its work arrays so that a shortage
    # is a MemoryError naming the routine, and keeps long routines
    # interruptible; its prototypes are declared once, for it alone.
    door = {"ml/linalg/lapack.cpp", "ml/linalg/lapack_symbols.hpp"}
    calls = [
        path.relative_to(SRC).as_posix()
        for path in sorted(SRC.rglob("*"))
        if path.suffix in (".cpp", ".hpp", ".h") and LAPACK_CALL.search(path.read_text(encoding="utf-8"))
    ]
    assert "ml/linalg/lapack.cpp" in calls
    assert [c for c in calls if c not in door] == []
    assert [(f, n) for f, n in includes_of(".") if n == "ml/linalg/lapack_symbols.hpp"] == [
        ("ml/linalg/lapack.cpp", "ml/linalg/lapack_symbols.hpp")]
