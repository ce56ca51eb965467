#!/usr/bin/env python3
"""Compares two outputs of travi (one JSON document, or JSON Lines) number by
number, for a change that may move the last bits of the results.

Usage: compare_results.py [--tol T] OLD NEW

Everything but the numbers must be the same: the members, their order, the
lengths of the lists, every string and every null or boolean. Each number of
NEW must lie within T (default 1e-12) of OLD's, relative to the largest
magnitude of the same quantity in the same document of OLD: the same member
path with the list positions left out (/spans/*/M_max, /points/*/x, ...), so
that a moment is measured against the model's largest moment and an abscissa
against the beam's length, not against itself near a zero. An equilibrium
residual is rounding noise: it is measured against the larger of the applied
load and the reactions beside it (a moment residual against those times the
beam's length, the largest abscissa "x" of the document).

Prints the count of documents and numbers, the largest relative difference
and where it is, and whether the text with its numbers taken out is the same
(a longer or shorter number may move a line break; that is reported, not
failed). Exits 1 when a document differs in anything but its numbers, or a
number moves by more than T.
"""

import argparse
import json
import re
import sys

NUMBER = re.compile(r"-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?")


def flatten(value, path, pattern, out):
    """(pattern, path, leaf) for every leaf, in document order; containers
    leave a mark of their kind and size so that shapes are compared too."""
    if isinstance(value, dict):
        out.append((pattern, path, ("{", tuple(value.keys()))))
        for key, item in value.items():
            flatten(item, path + "/" + key, pattern + "/" + key, out)
    elif isinstance(value, list):
        out.append((pattern, path, ("[", len(value))))
        for i, item in enumerate(value):
            flatten(item, path + "/" + str(i), pattern + "/*", out)
    else:
        out.append((pattern, path, value))


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def documents(path):
    """(document, its text) pairs: the whole file when it is one JSON
    document, else one a line, read as they come (a stream of 100,000
    results is not held in memory)."""
    with open(path, encoding="utf-8") as f:
        first = f.readline()
        rest = f.read(1)
        if not rest:
            yield json.loads(first), first
            return
        try:
            json.loads(first)
            whole = False
        except json.JSONDecodeError:
            whole = True
        if whole:
            text = first + rest + f.read()
            yield json.loads(text), text
            return
        yield json.loads(first), first
        line = rest + f.readline()
        while line:
            yield json.loads(line), line
            line = f.readline()


class Tally:
    def __init__(self, tol):
        self.tol = tol
        self.numbers = 0
        self.worst = (0.0, "", None, None)
        self.failures = []
        self.more = 0

    def fail(self, where, why):
        if len(self.failures) < 20:
            self.failures.append(f"{where}: {why}")
        else:
            self.more += 1

    def compare(self, doc_no, old, new):
        a, b = [], []
        flatten(old, "", "", a)
        flatten(new, "", "", b)
        if len(a) != len(b):
            self.fail(f"document {doc_no}", f"{len(a)} leaves against {len(b)}")
            return
        scale = {}
        length = 1.0
        for pattern, _, v in a:
            if is_number(v):
                scale[pattern] = max(scale.get(pattern, 0.0), abs(float(v)))
                if pattern.endswith("/x"):
                    length = max(length, abs(float(v)))
        residual_scale = {}
        for pattern, path, v in a:
            if is_number(v) and pattern.rsplit("/", 1)[-1] in ("applied", "reactions", "foundation"):
                owner = path.rsplit("/", 1)[0]
                residual_scale[owner] = max(residual_scale.get(owner, 0.0), abs(float(v)))
        for (pattern, path, u), (pattern2, path2, v) in zip(a, b):
            where = f"document {doc_no} {path or '/'}"
            if path != path2:
                self.fail(where, f"member {path2} in its place")
                return
            if is_number(u) and is_number(v):
                self.numbers += 1
                d = abs(float(u) - float(v))
                key = pattern.rsplit("/", 1)[-1]
                if key in ("residual", "moment_residual"):
                    s = residual_scale.get(path.rsplit("/", 1)[0], 0.0) * (length if key == "moment_residual" else 1)
                else:
                    s = scale[pattern]
                rel = d / s if s > 0 else (0.0 if d == 0 else float("inf"))
                if rel > self.worst[0]:
                    self.worst = (rel, where, u, v)
                if rel > self.tol:
                    self.fail(where, f"{u} became {v} ({rel:.3g} of the largest {pattern}, {s:.6g})")
            elif type(u) is not type(v) or u != v:
                self.fail(where, f"{u!r} became {v!r}")


def layout_difference(doc_no, old_text, new_text):
    s, t = NUMBER.sub("#", old_text), NUMBER.sub("#", new_text)
    if s == t:
        return None
    at = next((k for k, (x, y) in enumerate(zip(s, t)) if x != y), min(len(s), len(t)))
    return f"document {doc_no}, character {at} once the numbers are taken out"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--tol", type=float, default=1e-12)
    p.add_argument("old")
    p.add_argument("new")
    args = p.parse_args()
    tally = Tally(args.tol)
    count = 0
    layout = None
    old_docs, new_docs = documents(args.old), documents(args.new)
    sentinel = (None, None)
    while True:
        (old, old_text), (new, new_text) = next(old_docs, sentinel), next(new_docs, sentinel)
        if old_text is None or new_text is None:
            if old_text is not None or new_text is not None:
                tally.fail("the files", "a different count of documents")
            break
        count += 1
        tally.compare(count, old, new)
        if layout is None:
            layout = layout_difference(count, old_text, new_text)

    print(f"documents: {count}, numbers compared: {tally.numbers}")
    rel, where, u, v = tally.worst
    if where:
        print(f"largest difference: {rel:.3g} of its quantity's largest, at {where} ({u} became {v})")
    else:
        print("largest difference: none, every number is the same")
    print("text without its numbers: " + ("the same" if layout is None else "differs at " + layout))
    if tally.failures:
        for line in tally.failures:
            print("  " + line)
        if tally.more:
            print(f"  ... and {tally.more} more")
        print(f"FAILED: differences beyond {args.tol:g} or in the structure")
        return 1
    print(f"within {args.tol:g}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
