#!/usr/bin/env python3
"""check-layers.py [--root DIR]: fails when the program's sources break the
library order of cmake/layers.txt.

Every `#include "folder/..."` of a program source (runtime/, host/,
input/, graphics/, audio/, music/, game/) is matched to the library whose
source prefix is the longest that fits, for the including file and for the
included one. A library may include its own headers and those of the
libraries its line names; anything else is reported with file and line, and
so is a cycle among the libraries as the includes connect them. Each
`only <header-prefix> places...` line limits a system header (the window
system's) to the places it names. The layer file itself must name only
libraries listed above the one that uses them.

Exits 0 when all is in order, 1 with one line a fault otherwise.
"""
import argparse
import os
import re
import sys

LAYER_FILE = os.path.join("cmake", "layers.txt")
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")
LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")


class Layers:
    def __init__(self):
        self.order = []  # library names, lowest first
        self.prefix = {}  # library -> source prefix
        self.uses = {}  # library -> set of libraries it may use
        self.only = []  # (header prefix, [places])


def read_layers(path):
    """Parses the layer file; returns (Layers, faults)."""
    layers = Layers()
    faults = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            where = f"{LAYER_FILE}:{number}"
            if words[0] == "only":
                if len(words) < 3:
                    faults.append(f"{where}: 'only' needs a header prefix and places")
                    continue
                layers.only.append((words[1], words[2:]))
                continue
            if len(words) < 2:
                faults.append(f"{where}: a library line needs a name and a source prefix")
                continue
            name, prefix, uses = words[0], words[1], words[2:]
            if name in layers.prefix:
                faults.append(f"{where}: library {name} is listed twice")
                continue
            for used in uses:
                if used not in layers.prefix:
                    faults.append(
                        f"{where}: {name} uses {used}, which is not listed above it"
                    )
            layers.order.append(name)
            layers.prefix[name] = prefix
            layers.uses[name] = set(uses)
    return layers, faults


def library_of(layers, path):
    """The library whose prefix is the longest that fits path, or None."""
    best = None
    for name in layers.order:
        prefix = layers.prefix[name]
        fits = path == prefix if not prefix.endswith("/") else path.startswith(prefix)
        if fits and (best is None or len(prefix) > len(layers.prefix[best])):
            best = name
    return best


def program_sources(root, layers):
    """Paths (relative, with '/') of every source under a library prefix."""
    tops = sorted({layers.prefix[n].split("/", 1)[0] for n in layers.order})
    for top in tops:
        base = os.path.join(root, top)
        if os.path.isfile(base):
            yield top
            continue
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    rel = os.path.relpath(os.path.join(folder, name), root)
                    yield rel.replace(os.sep, "/")


def find_cycle(edges):
    """One cycle of the library graph as a list of names, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    layers, faults = read_layers(os.path.join(root, LAYER_FILE))
    edges = {}
    checked = 0
    for rel in program_sources(root, layers):
        owner = library_of(layers, rel)
        if owner is None:
            continue
        checked += 1
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = LOCAL_INCLUDE.match(line)
            if m:
                target = m.group(1)
                if "/" not in target:
                    continue
                used = library_of(layers, target)
                if used is None or used == owner:
                    continue
                edges.setdefault(owner, set()).add(used)
                if used in layers.uses[owner]:
                    continue
                above = layers.order.index(used) > layers.order.index(owner)
                why = "a library above it" if above else "a library it does not name"
                faults.append(
                    f"{rel}:{number}: {owner} includes {target}, a header of {used}, "
                    f"{why} ({LAYER_FILE})"
                )
                continue
            m = SYSTEM_INCLUDE.match(line)
            if m:
                header = m.group(1)
                for prefix, places in layers.only:
                    if header.startswith(prefix.lstrip("<")) and not any(
                        rel == p or (p.endswith("/") and rel.startswith(p)) for p in places
                    ):
                        faults.append(
                            f"{rel}:{number}: includes <{header}>, which only "
                            f"{' '.join(places)} may include ({LAYER_FILE})"
                        )
    cycle = find_cycle(edges)
    if cycle:
        faults.append("cycle among the libraries: " + " -> ".join(cycle))
    return faults, checked


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="source tree")
    args = parser.parse_args()
    faults, checked = check(args.root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s) in {checked} sources", file=sys.stderr)
        return 1
    print(f"check-layers: {checked} sources follow {LAYER_FILE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
