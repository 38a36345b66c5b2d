"""Options JSON text: reading 10^6 doubles into typed arrays, and building the
text from a 10^6-element NumPy array (and from a list), against json and orjson.

The figures come from `zq_bench_json`, a native program that embeds the
interpreter, so ours and the peers' are measured in one process on the same
data. Build it with `bash scripts/dev.sh` (or the test command) first.
"""

import os
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent


def _binary():
    named = os.environ.get("ZQ_BENCH_JSON")
    candidates = [pathlib.Path(named)] if named else []
    candidates += [ROOT / "build" / "release" / "zq_bench_json", ROOT / "build" / "dev" / "zq_bench_json"]
    for path in candidates:
        if path.is_file() and os.access(path, os.X_OK):
            return path
    raise ImportError("zq_bench_json is not built (run scripts/dev.sh)")


def cases():
    out = subprocess.run([str(_binary())], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        case, ours, peer, theirs = line.split("\t")
        if theirs == "missing":
            print(f"json           {case}: peer {peer} not installed, skipped")
            continue
        yield case, float(ours), peer, float(theirs)
