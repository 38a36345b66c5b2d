#!/usr/bin/env bash
# Builds the reader fuzz target with clang's libFuzzer (with address and
# undefined-behaviour checks) and runs it for a bounded time.
#   scripts/fuzz.sh [seconds]     (default 20)
# Skips with a message when clang++-14 or its fuzzer runtime is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-20}"
cxx="$(command -v clang++-14 || true)"
if [ -z "$cxx" ]; then
  echo "fuzz: clang++-14 not found; skipping the reader fuzz run"
  exit 0
fi
out="build/fuzz"
mkdir -p "$out" "$out/corpus"
bin="$out/json_reader_fuzz"
sources=(
  tests/fuzz/json_reader_fuzz.cpp
  src/core/text/number_text.cpp
  src/core/text/shortest_digits.cpp
  src/core/text/digit_writers.cpp
  src/core/text/json/reader.cpp
  src/core/text/json/typed.cpp
  src/core/text/json/value.cpp
  src/core/text/json/writer.cpp
  src/bindings/commands/charts/options/annotation.cpp
  src/bindings/commands/charts/options/options.cpp
  src/bindings/commands/charts/options/command_inputs.cpp
  src/bindings/commands/charts/ml_json/frame.cpp
  src/bindings/commands/charts/ml_json/plain_record.cpp
  src/bindings/utils/chart_state.cpp
  src/ml/cache/json_rules.cpp
)
stamp_newer=1
if [ -x "$bin" ]; then
  stamp_newer=0
  for s in "${sources[@]}" src/core/text/json/*.hpp src/bindings/commands/charts/options/*.hpp src/bindings/utils/chart_state.hpp; do
    if [ "$s" -nt "$bin" ]; then stamp_newer=1; break; fi
  done
fi
if [ "$stamp_newer" = 1 ]; then
  if ! "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -Isrc "${sources[@]}" -o "$bin" 2>"$out/build.log"; then
    if grep -q -e 'libclang_rt.fuzzer' -e 'cannot find' "$out/build.log"; then
      echo "fuzz: libFuzzer runtime not available; skipping the reader fuzz run"
      exit 0
    fi
    cat "$out/build.log" >&2
    exit 1
  fi
fi
echo "fuzz: running the JSON reader for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$bin" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=0 \
  -artifact_prefix="$out/" "$out/corpus" tests/fuzz/corpus 2>"$out/run.log" || {
  tail -50 "$out/run.log" >&2
  echo "fuzz: the reader failed on an input (see $out/)" >&2
  exit 1
}
tail -1 "$out/run.log"
