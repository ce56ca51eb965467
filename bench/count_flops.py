#!/usr/bin/env python3
"""Floating-point operations a program executes, counted from callgrind.

Usage: count_flops.py PROGRAM SHORT.out LONG.out CALLS

SHORT.out and LONG.out are two runs of PROGRAM under
  valgrind --tool=callgrind --dump-instr=yes --compress-pos=no --compress-strings=no
doing the same work CALLS times more in the long run than in the short one.
Each executed scalar add, subtract, multiply, divide or square root counts
1, a packed one 2 (4 in a 256-bit register), a fused multiply-add twice
that. The program's own and libm's (exp, sincos) are given apart, per call.
"""
import collections
import os
import re
import subprocess
import sys

WEIGHTS = [
    (re.compile(r"^v?(add|sub|mul|div|sqrt|min|max)sd$"), 1),
    (re.compile(r"^v?(add|sub|mul|div|sqrt|min|max)pd$"), 2),
    (re.compile(r"^vfn?m(add|sub)\d+sd$"), 2),
    (re.compile(r"^vfn?m(add|sub)\d+pd$"), 4),
]


def executed(path, obj):
    """Execution count of each instruction address of object `obj`."""
    count = collections.Counter()
    current, after_call = None, False
    for line in open(path):
        if line.startswith("ob="):
            current = line[3:].strip()
        elif line.startswith("calls="):
            after_call = True  # the next line is the call's inclusive cost
        elif after_call:
            after_call = False
        else:
            m = re.match(r"^(0x[0-9a-f]+) \d+ (\d+)", line)
            if m and current and os.path.basename(current) == obj:
                count[int(m.group(1), 16)] += int(m.group(2))
    return count


def weights(binary):
    """Flops of each floating-point instruction of `binary`, by address."""
    out = {}
    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", binary],
                             capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        m = re.match(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)", line)
        if not m:
            continue
        for pattern, w in WEIGHTS:
            if pattern.match(m.group(2)):
                out[int(m.group(1), 16)] = w * (2 if "%ymm" in m.group(3) else 1)
    return out


def flops(binary, short, long, calls):
    w = weights(binary)
    obj = os.path.basename(binary)
    a, b = executed(short, obj), executed(long, obj)
    return sum(w[addr] * (b[addr] - a.get(addr, 0)) for addr in b if addr in w) / calls


def main():
    program, short, long, calls = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    libm = "/usr/lib/x86_64-linux-gnu/libm.so.6"
    print(f"{os.path.basename(program)}: {flops(program, short, long, calls):.0f} flops per call")
    print(f"libm: {flops(libm, short, long, calls):.0f} flops per call")


if __name__ == "__main__":
    main()
