#!/usr/bin/env python3
"""The string grid's two halves stay layered: nothing in grid/core (the cell
model, layout and painting) includes a file of grid/interaction (input,
editors and data transfer), and no code of grid/core calls a member that only
grid/interaction defines. The interaction half builds on the core, never the
other way round; what the core needs of the input half it reaches through
interfaces the core declares (grid/core/GridInputLinks.h), the grid's own
members the core defines, and events.

The grid class itself (TProStringGrid, grid/core/ProGrid.h) names no friend:
its parts in grid/interaction reach it through its public members and the
host interface it hands them, never through its private state. And no
member of the grid is defined in a file of grid/interaction: what the input
half does, a part of it owns, and the grid's own members of those subjects
are forwards to the parts that the core defines."""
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


# Comments, string and character literals, blanked (line breaks kept).
LITERAL_OR_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
# An out-of-line member definition: at the start of a line, a type, then
# Class::Name( .
MEMBER_DEFINITION = re.compile(r'^[A-Za-z_][^;=(\n]*?\b[A-Za-z_]\w*(?:<[^<>]*>)?::(~?[A-Za-z_]\w*)\s*\(', re.M)
# A body or a pure declaration in a class: Name(parameters) [qualifiers] { or = 0;
PARAMS = r'\((?:[^;{}()]|\([^;{}()]*\))*\)'
QUALIFIERS = r'(?:\s*(?:const|noexcept|override|final|volatile|&))*'
INLINE_BODY = re.compile(r'\b(~?[A-Za-z_]\w*)\s*' + PARAMS + QUALIFIERS + r'\s*(?::[^;{}]*)?\{')
PURE = re.compile(r'\b(~?[A-Za-z_]\w*)\s*' + PARAMS + QUALIFIERS + r'\s*=\s*0\s*;')
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "static_assert",
            "noexcept", "throw", "new", "delete", "else", "case", "do", "co_return", "requires", "operator",
            # conversion operators (operator bool() { ... }) and casts (bool(X))
            "bool", "char", "int", "unsigned", "long", "short", "float", "double", "void", "auto"}
# A name followed by "(" after one of these words is called, not declared.
CALLING_WORDS = {"return", "else", "case", "throw", "co_return", "do", "new", "delete"}
# A variable or parameter (a callable one is called like a function): a type,
# then the name and what follows a declared name; or a function pointer.
VARIABLE = re.compile(r'[\w>&*\]]\s+[*&]*\s*([A-Za-z_]\w*)\s*(?=[,)=;\[{])|\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\(')
# The one function of the input half the core calls: the factory that makes
# the grid's input parts as the grid is made (grid/core/GridInputLinks.h).
CORE_ENTRIES = {"MakeGridInputParts"}


def stripped(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return LITERAL_OR_COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), f.read())


def sources(folder):
    for dirpath, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def defined_names(folders):
    """The names of functions the folders define: out of line (Class::Name),
    with a body in a class, or declared pure (an interface)."""
    names = set()
    for folder in folders:
        for path in sources(folder):
            text = stripped(path)
            names.update(MEMBER_DEFINITION.findall(text))
            names.update(n for n in INLINE_BODY.findall(text) if n not in KEYWORDS)
            names.update(PURE.findall(text))
    return names


def calls_of(text, names):
    """Each call in text of a function of names, as (line, name): a name (maybe
    qualified) followed by "(", where what stands before it is no type."""
    found = []
    variables = {a or b for a, b in VARIABLE.findall(text)}
    for m in re.finditer(r'((?:[A-Za-z_]\w*::)*)(~?[A-Za-z_]\w*)\s*\(', text):
        if m.group(2) not in names or (m.group(2) in variables and not m.group(1)):
            continue
        before = text[:m.start()].rstrip()
        word = re.search(r'([A-Za-z_]\w*)$', before)
        if word and word.group(1) not in CALLING_WORDS:
            continue   # a type before the name: a declaration or definition
        if before.endswith(("*", "~")) or (before.endswith(">") and not before.endswith("->")) or \
                (before.endswith("&") and not before.endswith("&&")):
            continue
        found.append((text.count("\n", 0, m.start()) + 1, m.group(2)))
    return found


def core_calls_into_interaction(core, interaction, elsewhere):
    """Each call in a file of core to a function that interaction defines and
    neither core nor the folders of elsewhere do, as (file relative to core,
    line number, name)."""
    only_interaction = defined_names([interaction]) - defined_names([core] + list(elsewhere)) - CORE_ENTRIES
    found = []
    for path in sources(core):
        for line, name in calls_of(stripped(path), only_interaction):
            found.append((os.path.relpath(path, core), line, name))
    return found


GRID_CLASS = "TProStringGrid"
GRID_HEADER = os.path.join("grid", "core", "ProGrid.h")


def class_body(text, name):
    """The text between the braces of the definition of class name in text
    (comments and literals blanked), and the offset it starts at; None
    when text does not define it."""
    m = re.search(r'\bclass\s+' + name + r'\b[^;{]*\{', text)
    if not m:
        return None
    depth, i = 1, m.end()
    while depth and i < len(text):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[m.end():i - 1], m.end()


def members_by_access(text, name):
    """The member functions and fields the class declares at its top level,
    each with its access: {name: set of accesses} (an overloaded name may
    have several). A class starts private."""
    found = class_body(text, name)
    if found is None:
        return {}
    body, _ = found
    members = {}
    access, depth, statement = "private", 0, ""
    for c in body:
        if depth == 0:
            label = re.match(r'\s*(public|private|protected)\s*:(?!:)$', statement + c)
            if label:
                access, statement = label.group(1), ""
                continue
        statement += c
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0 and not re.match(r'\s*(struct|class|union|enum)\b', statement):
                member_of(statement, access, members)
                statement = ""
        elif c == ";" and depth == 0:
            member_of(statement, access, members)
            statement = ""
    return members


def member_of(statement, access, members):
    s = statement.strip().rstrip(";").strip()
    if not s or re.match(r'(using|friend|typedef|struct|class|union|enum|static_assert)\b', s):
        return
    head = s.split("{", 1)[0].split("=", 1)[0]
    call = re.search(r'(~?\b[A-Za-z_]\w*)\s*\(', head)
    if call and not re.match(r'[^(]*\b(std::function|decltype)\b', head):
        name = call.group(1)
    else:
        field = re.search(r'\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*$', head.strip())
        if not field:
            return
        name = field.group(1)
    members.setdefault(name, set()).add(access)


def friends_of(text, name):
    """Each friend the class names, as (line number, declaration)."""
    found = class_body(text, name)
    if found is None:
        return []
    body, start = found
    return [(text.count("\n", 0, start + m.start()) + 1, " ".join(m.group(0).split()))
            for m in re.finditer(r'\bfriend\b[^;{]*', body)]


def members_defined_in(header, folder, name):
    """Each out-of-line definition in a file of folder of a member of class
    name, as (file relative to folder, line number, member, its access in
    the class: "private" when the class declares it only privately, else
    "public or protected", or "undeclared")."""
    access = members_by_access(stripped(header), name)
    found = []
    definition = re.compile(r'\b' + name + r'\s*::\s*(~?[A-Za-z_]\w*)\s*\(')
    for path in sources(folder):
        text = stripped(path)
        for m in definition.finditer(text):
            member = m.group(1)
            kind = ("undeclared" if member not in access else
                    "private" if access[member] == {"private"} else "public or protected")
            found.append((os.path.relpath(path, folder), text.count("\n", 0, m.start()) + 1, member, kind))
    return found


class GridLayersTest(unittest.TestCase):
    maxDiff = None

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

    def test_core_calls_no_member_defined_only_in_interaction(self):
        found = core_calls_into_interaction(os.path.join(ROOT, "grid", "core"),
                                            os.path.join(ROOT, "grid", "interaction"),
                                            [os.path.join(ROOT, "framework"), os.path.join(ROOT, "visuals")])
        self.assertEqual(found, [], "grid/core calls what only grid/interaction defines:\n" + "\n".join(
            "  grid/core/%s:%d calls %s" % f for f in found))

    def test_the_check_finds_each_call_into_interaction(self):
        # The input half defines Strip and Open (only there), Paint (also in
        # the core) and a part that implements the core's interface.
        with tempfile.TemporaryDirectory() as d:
            core, interaction, base = (os.path.join(d, n) for n in ("core", "interaction", "framework"))
            for folder in (core, interaction, base):
                os.makedirs(folder)
            files = {
                os.path.join(interaction, "Panel.cpp"): [
                    'void TGrid::Strip(int A) {}', 'TControl* TGrid::Open(const char* S)', '{', '}',
                    'void TGrid::Paint() {}', 'void TPart::Repaint() { Strip(1); }'],
                os.path.join(interaction, "Part.h"): [
                    'class TPart : public ILink {', '    bool Shown() const override { return true; }', '};'],
                os.path.join(base, "Control.cpp"): ['void TControl::Invalidate() {}'],
                os.path.join(core, "Link.h"): [
                    'class ILink {', 'public:', '    virtual void Repaint() = 0;',
                    '    virtual bool Shown() const = 0;', '};'],
                os.path.join(core, "Grid.h"): [
                    '#pragma once', 'class TGrid {', '    void Strip(int A);', '    TControl* Open(const char* S);',
                    '    TControl* Made() const { return Open("x"); }', '    void Paint();',
                    '    void Repaint() { Link().Repaint(); }', '};'],
                os.path.join(core, "Grid.cpp"): [
                    'void TGrid::Paint()', '{', '    // Strip(1) is not called here', '    const char* T = "Open(";',
                    '    Link().Repaint();', '    if (Link().Shown())', '        Invalidate();',
                    '    G->Strip(2);', '    auto F = [this](int A) { Strip(A); };', '}',
                    'void Each(void (*Open)(int)) { Open(1); }'],
            }
            for path, lines in files.items():
                with open(path, "w") as f:
                    f.write("\n".join(lines) + "\n")
            found = sorted(core_calls_into_interaction(core, interaction, [base]))
            self.assertEqual(found, [("Grid.cpp", 8, "Strip"), ("Grid.cpp", 9, "Strip"), ("Grid.h", 5, "Open")])

    def test_the_grid_has_no_friend(self):
        found = friends_of(stripped(os.path.join(ROOT, GRID_HEADER)), GRID_CLASS)
        self.assertEqual(found, [], "%s names friends:\n" % GRID_CLASS + "\n".join(
            "  %s:%d %s" % ((GRID_HEADER,) + f) for f in found))

    def test_no_grid_member_is_defined_in_interaction(self):
        found = members_defined_in(os.path.join(ROOT, GRID_HEADER), os.path.join(ROOT, "grid", "interaction"),
                                   GRID_CLASS)
        self.assertEqual(found, [], "grid/interaction defines members of %s:\n" % GRID_CLASS +
                         "\n".join("  grid/interaction/%s:%d defines %s (%s)" % f for f in found))

    def test_the_checks_find_friends_and_private_members(self):
        # A grid with each kind of declaration once: friends (a class, a
        # function), members public, protected and private (one name
        # overloaded across two), a nested type whose members are not the
        # grid's, and an input half defining some of them.
        with tempfile.TemporaryDirectory() as d:
            interaction = os.path.join(d, "interaction")
            os.makedirs(interaction)
            header = os.path.join(d, "Grid.h")
            with open(header, "w") as f:
                f.write("\n".join([
                    'class TOther { void Hidden(); };',
                    'class TGrid : public TBase {',
                    '    friend class TPart;',
                    '    void Early();',
                    'public:',
                    '    void Shown() { Early(); }',
                    '    friend void Swap(TGrid& A, TGrid& B);',
                    '    std::function<void(int)> OnThing;',
                    'protected:',
                    '    void Kept(int A);',
                    'private:',
                    '    struct TState { void Inner(); int Depth = 0; };',
                    '    void Hidden(int A);',
                    '    void Twice();',
                    '    int FCount = 0;',
                    'public:',
                    '    void Twice(int A);',
                    '};']) + "\n")
            with open(os.path.join(interaction, "Input.cpp"), "w") as f:
                f.write("\n".join([
                    'void TGrid::Early() {}', 'void TGrid::Shown2() {}', 'void TGrid::Kept(int A) {}',
                    '// void TGrid::Hidden(int A) {}', 'void TOther::Hidden() {}',
                    'void TGrid :: Hidden(int A)', '{', '}', 'void TGrid::Twice() {}',
                    'void TGrid::TState::Inner() {}']) + "\n")
            text = stripped(header)
            self.assertEqual(members_by_access(text, "TGrid"), {
                "Early": {"private"}, "Shown": {"public"}, "OnThing": {"public"}, "Kept": {"protected"},
                "Hidden": {"private"}, "Twice": {"private", "public"}, "FCount": {"private"}})
            self.assertEqual(friends_of(text, "TGrid"),
                             [(3, "friend class TPart"), (7, "friend void Swap(TGrid& A, TGrid& B)")])
            self.assertEqual(sorted(members_defined_in(header, interaction, "TGrid")), [
                ("Input.cpp", 1, "Early", "private"), ("Input.cpp", 2, "Shown2", "undeclared"),
                ("Input.cpp", 3, "Kept", "public or protected"), ("Input.cpp", 6, "Hidden", "private"),
                ("Input.cpp", 9, "Twice", "public or protected")])


if __name__ == "__main__":
    unittest.main()
