#!/usr/bin/env python3
"""The skin library stays in layers (skin/ARCHITECTURE.md): no include loop
between two units of skin/ (a unit is a header with the sources of the same
name), none between two of its folders, no include from a folder to one of a
higher layer or to another folder of its own layer, and none of the tree's
files outside skin/ but the framework's (the skin library rests on the
framework alone).

Run as a test (the default) or as a report of what the rules find:
  SkinLayersTest.py --report [--root TREE] [--map MOVES]
where MOVES is a file of "old path -> new path" lines: the tree is then judged
as if its files stood where the lines put them (a tree before a move of its
files, judged by the layers it is moving to)."""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The folders of skin/ by layer, lowest first. A file may include files of
# its own folder and of the folders of lower layers only.
LAYERS = [
    ("model", ["skin/model"]),
    ("paint", ["skin/paint"]),
    ("behaviour", ["skin/behaviour", "skin/host"]),
    ("windows", ["skin/windows", "skin/toolcontrols"]),
    ("startup", ["skin/windows/startup"]),
]

# What the rules still find on this tree, each with the reason it stays for
# now. The test fails on anything found that is not listed and on a listed
# finding that is gone (the list only shrinks).
KNOWN = {
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_moves(path):
    """The "old -> new" lines of a move file (comments and blanks skipped)."""
    moves = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                old, new = (p.strip() for p in line.split("->"))
                moves[old] = new
    return moves


def skin_files(root):
    """The source files under root/skin, as paths relative to root."""
    found = []
    for dirpath, _, names in os.walk(os.path.join(root, "skin")):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return sorted(found)


def includes_of(root, path):
    """The files of the tree that path includes, as (line, path relative to
    root): a path from the tree's root, or one relative to path's folder."""
    found = []
    folder = os.path.dirname(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1).replace("\\", "/")
            for candidate in (os.path.normpath(os.path.join(folder, name)), os.path.normpath(name)):
                candidate = candidate.replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, candidate)):
                    found.append((number, candidate))
                    break
    return found


# The folders of the tree that skin/ may include besides its own.
BELOW_SKIN = ("framework/",)


def unit_of(path):
    return os.path.splitext(path)[0]


def include_graph(root, moves=None):
    """Arrows between units of skin/: {(from unit, to unit): [(file, line)]},
    with each path first put where moves puts it."""
    moves = moves or {}
    where = lambda p: moves.get(p, p)
    arrows = {}
    for path in skin_files(root):
        for line, included in includes_of(root, path):
            if not included.startswith("skin/"):
                continue
            a, b = unit_of(where(path)), unit_of(where(included))
            if a != b:
                arrows.setdefault((a, b), []).append((where(path), line))
    return arrows


def loops(arrows):
    """The strongly connected sets of more than one node, each sorted."""
    graph = {}
    for a, b in arrows:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        # Tarjan's algorithm, iterative: the deep include chains of a big
        # tree would pass Python's recursion limit.
        work = [(v, iter(sorted(graph[v])))]
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        w = stack.pop()
                        on_stack.discard(w)
                        group.append(w)
                        if w == node:
                            break
                    if len(group) > 1:
                        found.append(sorted(group))
            elif child not in index:
                index[child] = low[child] = len(index)
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(graph[child]))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(found)


def layer_of(folder, layers):
    for rank, (name, folders) in enumerate(layers):
        if folder in folders:
            return rank, name
    return None, None


def findings(root, moves=None, layers=LAYERS):
    """What the rules find, as sorted lines of text:
      unit loop: A B ...          units that include each other in a loop
      folder loop: F G ...        folders that include each other in a loop
      no layer: F                 a folder of skin/ that no layer holds
      upward: A -> B              a unit including one of a higher layer
      sideways: A -> B            a unit including one of another folder of its layer
      outside: A -> P             a unit including P, a file of the tree outside skin/ and framework/
    """
    arrows = include_graph(root, moves)
    out_of_skin = set()
    for path in skin_files(root):
        for _, included in includes_of(root, path):
            if not included.startswith(("skin/",) + BELOW_SKIN):
                out_of_skin.add("outside: %s -> %s" % (unit_of((moves or {}).get(path, path)), included))
    out = ["unit loop: " + " ".join(group) for group in loops(arrows)]
    folder_arrows = {(os.path.dirname(a), os.path.dirname(b)) for a, b in arrows
                     if os.path.dirname(a) != os.path.dirname(b)}
    out += ["folder loop: " + " ".join(group) for group in loops(folder_arrows)]
    folders = {os.path.dirname(u) for arrow in arrows for u in arrow}
    folders |= {os.path.dirname((moves or {}).get(p, p)) for p in skin_files(root)}
    out += ["no layer: " + f for f in sorted(folders) if layer_of(f, layers)[0] is None]
    for a, b in sorted(arrows):
        fa, fb = os.path.dirname(a), os.path.dirname(b)
        ra, rb = layer_of(fa, layers)[0], layer_of(fb, layers)[0]
        if fa == fb or ra is None or rb is None:
            continue
        if rb > ra:
            out.append("upward: %s -> %s" % (a, b))
        elif rb == ra:
            out.append("sideways: %s -> %s" % (a, b))
    return sorted(out + sorted(out_of_skin))


def write_tree(root, files):
    for path, lines in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write("\n".join(lines) + "\n")


class SkinLayersTest(unittest.TestCase):
    def test_skin_is_layered(self):
        found = set(findings(ROOT))
        new = sorted(found - set(KNOWN))
        gone = sorted(set(KNOWN) - found)
        self.assertEqual(new, [], "the skin library's layers are broken:\n" + "\n".join("  " + f for f in new))
        self.assertEqual(gone, [], "these findings are gone; take them off KNOWN:\n" +
                         "\n".join("  " + f for f in gone))

    def test_the_check_finds_each_kind_of_fault(self):
        # A small tree: a loop of three units through a header and a source,
        # two folders including each other, an upward and a sideways include,
        # a folder of no layer, an include of a library above skin, and
        # includes that are no fault (own unit, own folder, downward, the
        # framework, relative, a missing file).
        layers = [("low", ["skin/low"]), ("high", ["skin/high", "skin/side"])]
        with tempfile.TemporaryDirectory() as d:
            write_tree(d, {
                "skin/low/A.h": ['#pragma once', '#include "skin/low/B.h"', '#include "framework/X.h"',
                                 '#include <vector>'],
                "skin/low/A.cpp": ['#include "skin/low/A.h"', '#include "grid/G.h"'],
                "skin/low/B.h": ['#include "C.h"'],
                "skin/low/C.h": ['#pragma once'],
                "skin/low/C.cpp": ['  #  include "skin/low/A.h"', '#include "skin/high/H.h"',
                                   '// #include "skin/side/S.h"', '#include "skin/low/Missing.h"'],
                "skin/low/D.h": ['#pragma once'],
                "skin/high/H.h": ['#include "../low/D.h"', '#include "skin/side/S.h"'],
                "skin/side/S.h": ['#pragma once'],
                "skin/odd/O.cpp": ['#include "skin/low/A.h"'],
                "framework/X.h": ['#include "skin/high/H.h"'],
                "grid/G.h": ['#pragma once'],
            })
            self.assertEqual(findings(d, layers=layers), sorted([
                "unit loop: skin/low/A skin/low/B skin/low/C",
                "folder loop: skin/high skin/low",
                "no layer: skin/odd",
                "upward: skin/low/C -> skin/high/H",
                "sideways: skin/high/H -> skin/side/S",
                "outside: skin/low/A -> grid/G.h",
            ]))
            # Judged where a move would put the files: C beside H, whose
            # include of it is then within one folder, and O into the low layer.
            moves = {"skin/low/C.h": "skin/high/C.h", "skin/low/C.cpp": "skin/high/C.cpp",
                     "skin/odd/O.cpp": "skin/low/O.cpp"}
            self.assertEqual(findings(d, moves, layers), sorted([
                "unit loop: skin/high/C skin/low/A skin/low/B",
                "folder loop: skin/high skin/low",
                "sideways: skin/high/H -> skin/side/S",
                "upward: skin/low/B -> skin/high/C",
                "outside: skin/low/A -> grid/G.h",
            ]))


def report(argv):
    root, moves = ROOT, None
    if "--root" in argv:
        root = os.path.abspath(argv[argv.index("--root") + 1])
    if "--map" in argv:
        moves = read_moves(argv[argv.index("--map") + 1])
    found = findings(root, moves)
    for line in found:
        print(line)
    kinds = {}
    for line in found:
        kinds[line.split(":")[0]] = kinds.get(line.split(":")[0], 0) + 1
    print("; ".join("%s: %d" % k for k in sorted(kinds.items())) or "nothing found")


if __name__ == "__main__":
    if "--report" in sys.argv:
        report(sys.argv)
    else:
        unittest.main()
