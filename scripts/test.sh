#!/usr/bin/env bash
# Sets everything up, installs the library into .venv with pip, and runs all
# tests: the C++ unit tests through ctest and the Python tests with pytest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
py="$root/.venv/bin/python"
build_dir="build/release"

# One CMake build serves both: pip installs the module from it, and ctest runs
# the C++ tests built beside it.
"$py" -m pip install -q --no-build-isolation --no-deps \
  -Cbuild-dir="$build_dir" -Ccmake.define.ZQ_TESTS=ON .
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
# The JSON reader under libFuzzer for a short, bounded time.
bash scripts/fuzz.sh 20

# pytest runs from the tests folder so the installed package is the one tested.
cd "$root/tests"
"$py" -m pytest -q -p no:cacheprovider "$@"
