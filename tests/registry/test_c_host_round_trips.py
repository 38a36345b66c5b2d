"""A C host built here with cc checks the quick pictures, the chart state
round trip and the page path through dlopen, without Python in between."""

import pathlib
import shutil
import subprocess

import pytest
import zavaroza

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The C interface without the interpreter, built beside the module.
LIBRARY = pathlib.Path(zavaroza.__file__).resolve().parent.parent / "lib" / "libquon.so"


@pytest.mark.skipif(shutil.which("cc") is None, reason="no C compiler")
@pytest.mark.skipif(not LIBRARY.exists(), reason="the C library is not built beside the module")
def test_c_host_gets_back_what_it_handed_over(tmp_path):
    host = tmp_path / "host"
    subprocess.run(["cc", "-std=c11", "-Wall", "-Werror", "-I", str(ROOT / "src"), str(ROOT / "tests/c/round_trip_host.c"),
                    "-o", str(host), "-ldl", "-lm"], check=True)
    pages = tmp_path / "pages"
    pages.mkdir()
    done = subprocess.run([str(host), str(LIBRARY), str(pages)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert "all answers held" in done.stdout
