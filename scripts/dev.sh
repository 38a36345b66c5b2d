#!/usr/bin/env bash
# Quick loop for developers: incremental CMake build into build/dev, then the
# C++ tests and pytest against the build tree (no pip install).
#   scripts/dev.sh            build + all tests
#   scripts/dev.sh -k binder  build + pytest filtered (arguments go to pytest)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
py="$root/.venv/bin/python"
[ -x "$py" ] || bash scripts/setup.sh
if [ ! -f build/dev/build.ninja ]; then
  cmake -S . -B build/dev -G Ninja -DPython_EXECUTABLE="$py" -DZQ_TESTS=ON >/dev/null
fi
cmake --build build/dev
if [ $# -eq 0 ]; then
  ctest --test-dir build/dev --output-on-failure -j "$(nproc)" | tail -3
fi
cd "$root/tests"
PYTHONPATH="$root/build/dev/python" "$py" -m pytest -q -p no:cacheprovider "$@"
