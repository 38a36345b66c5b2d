#!/usr/bin/env python3
"""Write src/core/text/pow10_table.inc, the powers of ten behind the shortest
round-trip digits of a double (core/text/shortest_digits.cpp).

Run by hand; the build uses the committed file. Entry k (k from -324 to 292)
stands for 10^-k as g = floor(10^-k * 2^(125 - floor(log2 10^-k))) + 1,
a 126-bit integer (2^125 <= g < 2^126) split as g = hi * 2^63 + lo.
"""

import pathlib

K_MIN, K_MAX = -324, 292


def flog2pow10(e):
    # floor(e * log2(10)), in the same integer form the C++ side uses
    return (e * 913124641741) >> 38


def entry(k):
    e = -k
    r = flog2pow10(e) - 125
    if e >= 0:
        num, den = 10**e, 1
    else:
        num, den = 1, 10**-e
    if r >= 0:
        den <<= r
    else:
        num <<= -r
    g = num // den + 1
    assert 2**125 <= g < 2**126, k
    return g >> 63, g & (2**63 - 1)


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "src" / "core" / "text" / "pow10_table.inc"
    lines = ["// Written by scripts/make_pow10_table.py: {hi, lo} of 10^-k for k from -324 to 292."]
    for k in range(K_MIN, K_MAX + 1):
        hi, lo = entry(k)
        lines.append(f"{{0x{hi:016x}u, 0x{lo:016x}u}},  // {k}")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
