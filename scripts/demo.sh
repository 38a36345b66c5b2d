#!/usr/bin/env bash
# Sets everything up, installs the library into .venv and runs the demo.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
py="$root/.venv/bin/python"
"$py" -m pip install -q --no-build-isolation --no-deps -Cbuild-dir=build/release .
cd "$root"
"$py" demo/demo.py "$@"
