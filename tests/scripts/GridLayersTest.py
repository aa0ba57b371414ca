#!/usr/bin/env python3
"""The string grid's two halves stay layered: nothing in grid/core (the cell
model, layout and painting) includes a file of grid/interaction (input,
editors and data transfer). The interaction half builds on the core, never
the other way round; what the core needs of the input half it reaches through
the grid's own members and events."""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# An include directive, quoted or angled, with any spacing after the '#'.
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def upward_includes(core, interaction):
    """Each include of a file in core that names a file of interaction, as
    (file relative to core, line number, included path): a path through an
    interaction folder, or the bare name of a file that only interaction has."""
    own = set(os.listdir(core))
    theirs = set(os.listdir(interaction)) - own
    found = []
    for dirpath, _, names in os.walk(core):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = m.group(1).replace("\\", "/")
                    parts = included.split("/")
                    if "interaction" in parts[:-1] or (len(parts) == 1 and included in theirs):
                        found.append((os.path.relpath(path, core), number, included))
    return found


class GridLayersTest(unittest.TestCase):
    def test_core_includes_nothing_of_interaction(self):
        found = upward_includes(os.path.join(ROOT, "grid", "core"), os.path.join(ROOT, "grid", "interaction"))
        self.assertEqual(found, [], "grid/core includes grid/interaction:\n" + "\n".join(
            "  grid/core/%s:%d includes %s" % f for f in found))

    def test_the_check_finds_each_form_of_an_upward_include(self):
        # A small tree of both halves: each upward form once, beside includes
        # of the core's own files, of other folders and mere mentions.
        with tempfile.TemporaryDirectory() as d:
            core, interaction = os.path.join(d, "core"), os.path.join(d, "interaction")
            os.makedirs(os.path.join(core, "sub"))
            os.makedirs(interaction)
            for name in ("Panel.h", "Shared.h"):
                open(os.path.join(interaction, name), "w").close()
            files = {
                "Grid.cpp": ['#include "grid/core/Grid.h"', '#include "grid/interaction/Panel.h"',
                             '#include "framework/Control.h"'],
                "Grid.h": ['#pragma once', '  #  include <grid/interaction/Panel.h>',
                           '// see grid/interaction/Panel.h', '#include "Shared.h"'],
                "Shared.h": ['#pragma once'],
                "Paint.cpp": ['#include "Panel.h"', '#include "..\\interaction\\Panel.h"',
                              'const char* P = "#include \\"grid/interaction/Panel.h\\"";'],
                "sub/Deep.h": ['#include "../../interaction/Panel.h"'],
                "notes.txt": ['#include "grid/interaction/Panel.h"'],
            }
            for name, lines in files.items():
                with open(os.path.join(core, name), "w") as f:
                    f.write("\n".join(lines) + "\n")
            found = sorted(upward_includes(core, interaction))
            self.assertEqual(found, sorted([
                ("Grid.cpp", 2, "grid/interaction/Panel.h"),
                ("Grid.h", 2, "grid/interaction/Panel.h"),
                ("Paint.cpp", 1, "Panel.h"),
                ("Paint.cpp", 2, "../interaction/Panel.h"),
                (os.path.join("sub", "Deep.h"), 1, "../../interaction/Panel.h"),
            ]))


if __name__ == "__main__":
    unittest.main()
