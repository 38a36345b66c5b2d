"""SVG writing throughput: 10^5 marks written through the toolkit, beside a
plain memcpy of the same bytes (the physical limit), measured in one run by
the C++ bench in the test binary (test DISABLED_SvgBench). Goal: within 4x."""

import re
import subprocess

from run import cpp_tests_binary


def cases():
    done = subprocess.run([str(cpp_tests_binary()), "--gtest_filter=DISABLED_SvgBench.*", "--gtest_also_run_disabled_tests"],
                          capture_output=True, text=True, check=True)
    m = re.search(r"svg_bench marks=(\d+) bytes=(\d+) ours_s=([\d.]+) pieces_s=([\d.]+) memcpy_s=([\d.]+)", done.stdout)
    if not m:
        raise RuntimeError(done.stdout)
    marks, size = int(m[1]), int(m[2])
    ours, pieces, copy = float(m[3]), float(m[4]), float(m[5])
    yield (f"{marks} marks MarkWriter {size / ours / 1e9:.2f} GB/s", ours, "memcpy", copy)
    yield (f"{marks} marks string appends {size / pieces / 1e9:.2f} GB/s", pieces, "memcpy", copy)
