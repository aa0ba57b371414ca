"""Tests of the skin kit: the same descriptions give the same bytes, the kit
refuses descriptions the skin readers would misread, and every shipped skin
holds what the programs' windows ask for in a form the readers take as meant.

The shipped skins are read back here with a reader of this test's own (the
packed container, the options text, the fixed-column entry forms and the
picture headers), not with the kit's code.
"""

import os
import re
import struct
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
KIT = os.path.join(ROOT, 'tools', 'skinkit')
DESCRIPTIONS = os.path.join(ROOT, 'skin', 'skins')
sys.dont_write_bytecode = True
sys.path.insert(0, KIT)

import skinkit                                   # noqa: E402
from build import Design                         # noqa: E402
from description import DescriptionError         # noqa: E402


def descriptions():
    return sorted(os.path.join(DESCRIPTIONS, n) for n in os.listdir(DESCRIPTIONS)
                  if n.endswith('.skin'))


def read_tree(folder):
    out = {}
    for base, _, names in os.walk(folder):
        for n in names:
            path = os.path.join(base, n)
            with open(path, 'rb') as f:
                out[os.path.relpath(path, folder)] = f.read()
    return out


def run_kit(out):
    code = skinkit.main(['--out', out] + descriptions())
    assert code == 0, 'the kit refused a shipped description'
    return read_tree(out)


# What the programs' windows ask every skin for: section -> picture keys.
GLOBAL_MASKS = ('BOXCHECKED', 'BOXUNCHECKED', 'BOXGRAYED', 'RADIOCHECKED', 'RADIOUNCHECKED',
                'RADIOGRAYED', 'SMALLCHECKED', 'SMALLUNCHECKED', 'SMALLGRAYED', 'GRIPIMAGE',
                'BICONCLOSE', 'BICONMAX', 'BICONMIN', 'BICONNORM', 'BICONHELP',
                'SICONCLOSE', 'SICONMAX', 'SICONMIN', 'SICONNORM', 'SICONHELP', 'TITLEBUTTON')
WANTED = {
    'GLOBALINFO': GLOBAL_MASKS + ('MASTERBITMAP',),
    'FORM': ('BORDERSMASK', 'TITLEBAR'), 'FORMTITLE': ('BORDERSMASK',), 'DIALOG': (),
    'MAINMENU': ('BORDERSMASK',), 'MENUITEM': ('BORDERSMASK',), 'DIVIDERV': ('BORDERSMASK',),
    'ICOLINE': (), 'EXTRALINE': (), 'EDIT': ('BORDERSMASK',), 'BUTTON': ('BORDERSMASK',),
    'CHECKBOX': (), 'RADIOBUTTON': (), 'GROUPBOX': ('BORDERSMASK',),
    'COMBOBOX': ('BORDERSMASK', 'GLYPHMASK'), 'COMBOBTN': ('BORDERSMASK',),
    'PANEL': ('BORDERSMASK',), 'PANEL_LOW': ('BORDERSMASK',),
    'STATUSBAR': ('STATUSPANELMASK',), 'DIVIDER': ('BORDERSMASK',),
    'TOOLBAR': ('BORDERSMASK',), 'TOOLBUTTON': ('BORDERSMASK',),
    'COLHEADER': ('BORDERSMASK',), 'SPEEDBUTTON_SMALL': ('BORDERSMASK',), 'BAR': (),
    'SCROLLBAR1H': ('BORDERSMASK',), 'SCROLLBAR1V': ('BORDERSMASK',),
    'SCROLLBAR2H': ('BORDERSMASK',), 'SCROLLBAR2V': ('BORDERSMASK',),
    'SCROLLBTNTOP': ('BORDERSMASK', 'GLYPHMASK'), 'SCROLLBTNBOTTOM': ('BORDERSMASK', 'GLYPHMASK'),
    'SCROLLBTNLEFT': ('BORDERSMASK', 'GLYPHMASK'), 'SCROLLBTNRIGHT': ('BORDERSMASK', 'GLYPHMASK'),
    'SCROLLSLIDERH': ('BORDERSMASK', 'GLYPHMASK'), 'SCROLLSLIDERV': ('BORDERSMASK', 'GLYPHMASK'),
}
# Skin name -> (the design's first and last shipped name) as the build lists them.
SHIPPED = ('Basalt', 'Clearwater', 'Meadow', 'Terracotta', 'Heather')


def unpack(data):
    """The packed container's entries in order, each zlib stream read to its end."""
    assert data[:4] == b'ZVpk', 'magic'
    n, = struct.unpack_from('<i', data, 4)
    pos, entries = 8, []
    for _ in range(n):
        ln, = struct.unpack_from('<i', data, pos)
        name = data[pos + 4:pos + 4 + ln].decode('ascii')
        size, = struct.unpack_from('<i', data, pos + 4 + ln)
        pos += 8 + ln
        d = zlib.decompressobj()
        body = d.decompress(data[pos:])
        assert d.eof and len(body) == size, name
        header = data[pos:pos + 2]
        pos = len(data) - len(d.unused_data)
        entries.append((name, body, header))
    assert pos == len(data), 'bytes after the last entry'
    return entries


def parse_options(text):
    """Sections in order, each a list of (key, value) as an INI reader sees them."""
    sections, current = [], None
    for line in text.split('\r\n'):
        if not line.strip() or line.startswith(';'):
            continue
        if line.startswith('[') and line.endswith(']'):
            current = (line[1:-1], [])
            sections.append(current)
        else:
            key, eq, value = line.partition('=')
            assert eq and current is not None, line
            current[1].append((key.strip(), value.strip()))
    return sections


def bmp_size(data):
    assert data[:2] == b'BM' and struct.unpack_from('<H', data, 28)[0] == 24
    w, h = struct.unpack_from('<ii', data, 18)
    return w, abs(h)


def bmp_pixel(data, x, y):
    w, h = bmp_size(data)
    stride = (w * 3 + 3) & ~3
    off = 54 + (h - 1 - y) * stride + 3 * x
    b, g, r = data[off:off + 3]
    return r, g, b


def jpeg_size(data):
    pos = 2
    while pos < len(data):
        marker, length = data[pos + 1], struct.unpack_from('>H', data, pos + 2)[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack_from('>HH', data, pos + 5)
            return w, h
        pos += 2 + length
    raise AssertionError('no frame header')


def picture_entry(value):
    """How the options readers classify a value, with the fields they read:
    (form, rect, image count, mask type, borders) or None for a plain value."""
    if value.startswith('~'):
        f = lambda a, b: int(value[a - 1:b])   # noqa: E731  1-based columns
        return ('~', (f(2, 5), f(7, 10), f(12, 15), f(17, 20)), 1,
                int(value[24]) if len(value) > 24 else 0, None)
    if value.startswith('@'):
        f = lambda a, b: int(value[a - 1:b])   # noqa: E731
        return ('@', (f(2, 5), f(7, 10), f(12, 15), f(17, 20)), f(22, 22), f(24, 24), None)
    if value.startswith('^'):
        f = lambda a, b: int(value[a - 1:b])   # noqa: E731
        return ('^', (f(2, 5), f(7, 10), f(12, 15), f(17, 20)), f(42, 42), f(44, 44),
                (f(22, 25), f(27, 30), f(32, 35), f(37, 40)))
    if value.startswith('!'):
        words = value[1:].split('!')
        return ('!', words[0], int(words[1]), int(words[2]), words[4:8] or None)
    up = value.upper()
    if '#' in value or '.BMP' in up:
        return ('?', value, 0, 0, None)
    if '.JPG' in up or '.JPEG' in up:
        return ('jpeg', value, 1, 0, None)
    return None


def luminance(number):
    """Relative luminance of a colour number of the options (red in the low byte)."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return (0.2126 * linear(number & 255) + 0.7152 * linear((number >> 8) & 255)
            + 0.0722 * linear((number >> 16) & 255))


def contrast(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


# Texts the windows draw, on what, and the least contrast each needs: 4.5:1,
# hot and selected text too. The effect labels of the about box
# draw GLOBALINFO's TCLEFT on the window colour over their shadow. The active
# window's title (FORMTITLE's hot text) is the resting text of the window in
# use: normal text.
LEGIBLE = [
    ('GLOBALINFO', 'TCLEFT', 'COLOR', 4.5),
    ('GLOBALINFO', 'TCLEFT', 'SHADOW1COLOR', 4.5),
    ('GLOBALINFO', 'FONTCOLOR', 'COLOR', 4.5),
    ('FORM', 'FONTCOLOR', 'COLOR', 4.5),
    ('FORMTITLE', 'FONTCOLOR', 'COLOR', 4.5),
    ('FORMTITLE', 'HOTFONTCOLOR', 'HOTCOLOR', 4.5),
    ('MAINMENU', 'FONTCOLOR', 'COLOR', 4.5),
    ('MENUITEM', 'FONTCOLOR', 'COLOR', 4.5),
    ('MENUITEM', 'HOTFONTCOLOR', 'HOTCOLOR', 4.5),
    ('MENULINE', 'HOTFONTCOLOR', 'HOTCOLOR', 4.5),
    ('EXTRALINE', 'FONTCOLOR', 'COLOR', 4.5),
    ('EDIT', 'FONTCOLOR', 'COLOR', 4.5),
    ('EDIT', 'HOTFONTCOLOR', 'HOTCOLOR', 4.5),
    # Edits, combo boxes' edits and grids write the hot text colour as their
    # normal text.
    ('EDIT', 'HOTFONTCOLOR', 'COLOR', 4.5),
    ('BUTTON', 'FONTCOLOR', 'COLOR', 4.5),
    ('CHECKBOX', 'FONTCOLOR', 'COLOR', 4.5),
    ('CHECKBOX', 'HOTFONTCOLOR', 'HOTCOLOR', 4.5),
    ('GROUPBOX', 'FONTCOLOR', 'COLOR', 4.5),
    ('COMBOBOX', 'FONTCOLOR', 'COLOR', 4.5),
    ('PANEL', 'FONTCOLOR', 'COLOR', 4.5),
    ('STATUSBAR', 'FONTCOLOR', 'COLOR', 4.5),
    ('COLHEADER', 'FONTCOLOR', 'COLOR', 4.5),
]

# Texts drawn by the platform's edits and lists, whose small numbers show
# on the screen in thin strokes: the darkest pixel of a stroke is about 60 %
# of the text colour over 40 % of the box (measured under Wine), and that
# stroke needs 4.5:1 on the box.
STROKE_LEGIBLE = [
    ('EDIT', 'FONTCOLOR', 'COLOR'),
    ('EDIT', 'HOTFONTCOLOR', 'COLOR'),
    ('COMBOBOX', 'FONTCOLOR', 'COLOR'),
    ('COMBOBOX', 'HOTFONTCOLOR', 'COLOR'),
]


def mix(text, back, share):
    out = 0
    for shift in (0, 8, 16):
        out |= int(round(share * ((text >> shift) & 255) + (1 - share) * ((back >> shift) & 255))) << shift
    return out


def stroke(text, back):
    return mix(text, back, 0.6)


class SameBytes(unittest.TestCase):
    def test_two_runs_write_the_same_files(self):
        # The build's run and one here; two runs here without a build.
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            built = os.environ.get('SKIN_DIR')
            if built and os.path.exists(os.path.join(built, 'skins.txt')):
                first = {n: d for n, d in read_tree(built).items() if n != 'skins.stamp'}
            else:
                first = run_kit(a)
            second = run_kit(b)
        self.assertEqual(sorted(first), sorted(second))
        for name in first:
            self.assertEqual(first[name], second[name], name)
        self.assertIn('Clearwater.zvk', first)
        self.assertIn(os.path.join('sheets', 'Terracotta.png'), first)


BASE = open(os.path.join(DESCRIPTIONS, 'terracotta.skin'), encoding='utf-8').read()


def with_lines(text, after, *lines):
    """The description with lines put after the first line that is `after`."""
    out = []
    done = False
    for line in text.splitlines():
        out.append(line)
        if not done and line == after:
            out.extend(lines)
            done = True
    assert done, after
    return '\n'.join(out) + '\n'


def replaced(text, old, new):
    assert old in text, old
    return text.replace(old, new, 1)


REFUSED = [
    # A plain value that the readers would take for a picture entry.
    ('value starting with ~', with_lines(BASE, 'section BUTTON', '  FONTCOLOR2 = ~12'), 'marker "~"'),
    ('value starting with @', with_lines(BASE, 'section BUTTON', '  NOTE = @home'), 'marker "@"'),
    ('value starting with ^', with_lines(BASE, 'section BUTTON', '  NOTE = ^up'), 'marker "^"'),
    ('value starting with !', with_lines(BASE, 'section BUTTON', '  NOTE = !important'), 'marker "!"'),
    ('author holding #', replaced(BASE, 'author      = Skin kit', 'author      = Team #2'), '"#"'),
    ('value holding .bmp', with_lines(BASE, 'section BUTTON', '  NOTE = see logo.bmp'), '".BMP"'),
    ('description holding .jpg', replaced(BASE, 'bevelled buttons\n', 'photo.Jpg\n'), '".JPG"'),
    ('value holding .jpeg', with_lines(BASE, 'section PANEL', '  NOTE = a.jpeg'), '".JPEG"'),
    # Numbers, flags and gradients the section reader would read otherwise.
    ('colour that is no number', with_lines(BASE, 'section PANEL', '  HOTCOLOR = 0x00FF00'),
     'not a decimal 32-bit number'),
    ('number beyond 32 bits', with_lines(BASE, 'section PANEL', '  HOTCOLOR = 4294967296'),
     'not a decimal 32-bit number'),
    ('strict shadow number', replaced(BASE, 'SHADOW1BLUR         = 3', 'SHADOW1BLUR         = 3px'),
     'not a decimal 32-bit number'),
    ('flag written as 1', replaced(BASE, 'FADINGENABLED      = TRUE', 'FADINGENABLED      = 1'),
     'not TRUE or FALSE'),
    ('bevel beyond 4', replaced(BASE, '  BEVEL        = 1', '  BEVEL        = 5'), 'bevel from 0 to 4'),
    ('gradient with an incomplete band', with_lines(BASE, 'section PANEL', '  GRADIENTDATA = 1;2;100;0'),
     'groups of five'),
    ('gradient with a word', with_lines(BASE, 'section PANEL', '  GRADIENTDATA = 1;red;100;0;0'),
     'not a decimal number'),
    # Parents the section reader would not follow as meant.
    ('parent that is no section', with_lines(BASE, 'section PANEL', '  PARENTCLASS = PANELS'),
     'is no section'),
    ('parents in a ring', with_lines(BASE, 'section PANEL', '  PARENTCLASS = PANEL_LOW'),
     'come back to'),
    ('shadow on through the parent without its colour',
     replaced(BASE, 'section RADIOBUTTON\n  SHADOWCOLOR = $light\n', 'section RADIOBUTTON\n'),
     'RADIOBUTTON has its shadow on but no SHADOWCOLOR'),
    # Texts too faint on the colour under them.
    ('text on its section colour', BASE + 'section NOTEBAR\n  COLOR = $face\n  FONTCOLOR = $shadow\n',
     'in NOTEBAR, FONTCOLOR #9E8468 on #E9DCC6 has a contrast of 2.'),
    ('hot text on a band of its gradient',
     BASE + 'section NOTEBAR\n  HOTCOLOR = $title_b\n  HOTGRADIENTPERCENT = 100\n'
     '  HOTGRADIENTDATA = $title_b;$light;100;0;0\n  HOTFONTCOLOR = $title_text\n',
     'HOTFONTCOLOR #FFF6E9 on #FFF8EC'),
    # The hot text of the menu bar and check boxes as it was: the accent.
    ('hot text at 3.1:1', replaced(BASE, '  hot_text        = #884522', '  hot_text        = #C0622F'),
     'in MENULINE, HOTFONTCOLOR #C0622F on #E9DCC6 has a contrast of 3.09:1, below 4.5:1'),
    # Texts on the pictures the kit draws. Hot text and group captions that
    # pass on the form's colour, not on the darkest threads of its woven
    # picture, which shows through the menu bar and check boxes and lies
    # under a group box's caption.
    ('hot text on the woven form', replaced(BASE, '  hot_text        = #884522', '  hot_text        = #964C25'),
     'in MENULINE, HOTFONTCOLOR #964C25 on #DBCFBA has a contrast of 4.06:1, below 4.5:1'),
    ('group caption on the woven form', replaced(BASE, '  group_text      = #774E34', '  group_text      = #805438'),
     'in GROUPBOX, FONTCOLOR #805438 on #DBCFBA has a contrast of 4.21:1, below 4.5:1'),
    ('status bar text on its own texture',
     replaced(BASE, 'args    = colour=bar depth=0.08 seed=5', 'args    = colour=bar depth=0.5 seed=5'),
     'in STATUSBAR, FONTCOLOR #3B2A1E on #786D5D has a contrast of 2.70:1, below 4.5:1'),
    ('active title on a light title picture',
     BASE + 'entry FORMTITLE BORDERSMASK\n  shape = weave\n  args = colour=light depth=0.06 seed=3\n',
     'in FORMTITLE, HOTFONTCOLOR #FFF6E9 on #F2EBE0 has a contrast of 1.11:1, below 4.5:1'),
    # Disabled text: 40 % of the font colour over the background. A
    # saturated text at 6.9:1 whose disabled colour has the background's
    # luminance.
    ('disabled text that vanishes', BASE + 'section NOTEBAR\n  COLOR = 204\n  FONTCOLOR = 13434624\n',
     'in NOTEBAR, FONTCOLOR disabled #00FFCC on #CC0000 has a contrast of 1.08:1, below 1.5:1'),
    ('active title on a colour at 3.3:1',
     replaced(BASE, '  title_a         = #A35E38', '  title_a         = #C77446'),
     'in FORMTITLE, HOTFONTCOLOR #FFF6E9 on #C77446 has a contrast of 3.26:1, below 4.5:1'),
    ('text on a row between two passing ends of its gradient',
     # Black on red (5.25:1) to blue-green (4.9:1) passes at both ends but
     # reads 2.8:1 on the rows between.
     BASE + 'section NOTEBAR\n  COLOR = 255\n  GRADIENTPERCENT = 100\n'
     '  GRADIENTDATA = 255;12615680;100;0;0\n  FONTCOLOR = 0\n',
     'in NOTEBAR, FONTCOLOR #000000 on #'),
    ('text on its own shadow',
     BASE + 'section NOTEBAR\n  COLOR = $face\n  FONTCOLOR = $text\n  SHADOWENABLED = TRUE\n'
     '  SHADOWCOLOR = $frame\n',
     'FONTCOLOR #3B2A1E on #8A5A3C'),
    ('effect labels white on a light window', replaced(BASE, '  TCLEFT              = $text\n', ''),
     'TCLEFT #FFFFFF on #E9DCC6'),
    ('effect labels on a dark shadow',
     replaced(BASE, 'SHADOW1COLOR        = $light', 'SHADOW1COLOR        = $glyph'),
     'SHADOW1COLOR #3B2A1E on #5E4431'),
    ('text inherited from the parent section',
     BASE + 'section NOTEBAR\n  PARENTCLASS = PANEL\n  COLOR = $shadow\n  TRANSPARENCY = 0\n',
     'in NOTEBAR, FONTCOLOR #3B2A1E on #9E8468'),
    ('edit text (its hot colour) on the edit colour',
     replaced(BASE, '  FONTCOLOR    = $list_text\n  HOTFONTCOLOR = $list_text\n',
              '  FONTCOLOR    = $list_text\n  HOTFONTCOLOR = $shadow\n'),
     'in EDIT, HOTFONTCOLOR #9E8468 on #FFFBF3 has a contrast of 3.42:1, below 4.5:1'),
    # The list text of the skins as they were: well above 4.5:1 as a colour, but its
    # thin strokes show about 4:1 on the screen (4.00:1 measured).
    ('list text whose thin strokes are too faint',
     replaced(BASE, '  list_text       = #140C06', '  list_text       = #33241A'),
     'in EDIT, FONTCOLOR stroke #33241A on #FFFBF3 has a contrast of 4.05:1'),
    ('drop-down list text of its own whose thin strokes are too faint',
     replaced(BASE, 'section COMBOBOX\n  COLOR        = $window\n  HOTCOLOR     = $window\n'
              '  FONTCOLOR    = $list_text\n  HOTFONTCOLOR = $list_text\n',
              'section COMBOBOX\n  COLOR        = $window\n  HOTCOLOR     = $window\n'
              '  FONTCOLOR    = $list_text\n  HOTFONTCOLOR = $window_text\n'),
     'in COMBOBOX, HOTFONTCOLOR stroke #33241A on #FFFBF3'),
    ('transparent section on the form under it',
     BASE + 'section NOTEBAR\n  COLOR = 0\n  TRANSPARENCY = 100\n  FONTCOLOR = 16777215\n',
     'in NOTEBAR, FONTCOLOR #FFFFFF on #E9DCC6'),
    ('effect labels in their own white (TCLEFT -1)',
     replaced(BASE, '  TCLEFT              = $text\n', '  TCLEFT              = -1\n'),
     'TCLEFT #FFFFFF on #E9DCC6'),
    ('effect labels over their own shadow (SHADOW1BLUR -1)',
     replaced(BASE, 'SHADOW1BLUR         = 3', 'SHADOW1BLUR         = -1'),
     'in GLOBALINFO, label shadow #3B2A1E on #000000'),
    # Entries outside the atlas.
    ('atlas too low', replaced(BASE, 'atlas       = 240', 'atlas       = 240x100'), 'outside the atlas'),
    ('atlas too narrow', replaced(BASE, 'atlas       = 240', 'atlas       = 30'), 'outside an atlas'),
    # Frames that do not divide their rectangle.
    ('width not a multiple of the frames',
     BASE + 'entry BUTTON BORDERSMASK\n  size = 61x40\n', 'do not divide 61x40'),
    ('height not a multiple of the rows',
     BASE + 'entry EDIT BORDERSMASK\n  size = 24x25\n', 'do not divide 24x25'),
    # Mask entries without their mask row.
    ('glyph without mask row', BASE + 'entry COMBOBOX GLYPHMASK\n  rows = 1\n  size = 27x9\n',
     'needs its mask row'),
    ('soft border without mask row', BASE + 'entry EDIT BORDERSMASK\n  rows = 1\n  size = 24x12\n',
     'needs its mask row'),
    ('check mask of two frames', BASE + 'entry GLOBALINFO BOXCHECKED\n  frames = 2\n  size = 26x26\n',
     'three frames over a mask row'),
    ('own bitmap of one frame', BASE + 'entry FORM TITLEBAR\n  store = own\n  frames = 1\n  size = 20x40\n',
     'three frames over a mask row'),
    # Names and numbers the readers would not find or could not hold.
    ('lower-case section', with_lines(BASE, 'section PANEL_LOW', '', 'section Button', '  COLOR = 1'),
     'not upper case'),
    ('lower-case own bitmap name', replaced(BASE, 'entry STATUSBAR PATTERN',
                                            'entry GLOBALINFO BICONMIN\n  store = own\n  file = min.bmp\n'
                                            'entry STATUSBAR PATTERN'), 'must be upper case'),
    ('pattern picture below 90000 pixels', replaced(BASE, 'size  = 320x320', 'size  = 299x300'),
     '90000 pixels'),
    ('colour missing from the palette', with_lines(BASE, 'section PANEL', '  HOTCOLOR = $nothing'),
     'no colour "nothing"'),
    ('key given twice', with_lines(BASE, 'section GROUPBOX', '  BORDERSMASK = 1'), 'BORDERSMASK twice'),
    ('borders wider than a frame', BASE + 'entry PANEL BORDERSMASK\n  borders = 6 2 6 2\n',
     'wider than a frame'),
    ('unknown button style', replaced(BASE, 'button          = bevel', 'button          = shiny'),
     'style button = "shiny"'),
    ('shape argument that is no number', replaced(BASE, 'depth=0.08', 'depth=deep'),
     'cannot be drawn'),
    ('ten frames', BASE + 'entry BUTTON BORDERSMASK\n  frames = 10\n  size = 100x40\n', '1 to 9'),
]


# Descriptions whose faint pairs are drawn nowhere.
TAKEN = [
    # A label shadow of no blur is not drawn at all.
    ('label shadow of blur 0 in the text colour',
     replaced(replaced(BASE, 'SHADOW1BLUR         = 3', 'SHADOW1BLUR         = 0'),
              'SHADOW1COLOR        = $light', 'SHADOW1COLOR        = $text')),
]


class Outputs(unittest.TestCase):
    def test_a_skin_no_longer_described_is_taken_away(self):
        with tempfile.TemporaryDirectory() as out:
            source = os.path.join(out, 'a.skin')
            with open(source, 'w', encoding='utf-8') as f:
                f.write(BASE)
            self.assertEqual(skinkit.main(['--out', out, '--no-sheets', source]), 0)
            self.assertTrue(os.path.exists(os.path.join(out, 'Heather.zvk')))
            with open(source, 'w', encoding='utf-8') as f:
                f.write(BASE.replace('  variant     = Heather 255\n', ''))
            self.assertEqual(skinkit.main(['--out', out, '--no-sheets', source]), 0)
            self.assertEqual(sorted(os.listdir(out)),
                             ['Terracotta', 'Terracotta.zvk', 'a.skin', 'skins.txt'])


class Refusals(unittest.TestCase):
    def test_the_base_description_is_taken(self):
        self.assertEqual([s.name for s in Design(BASE, 'base').skins()], ['Terracotta', 'Heather'])

    def test_descriptions_the_readers_would_misread_are_refused(self):
        for name, text, why in REFUSED:
            with self.subTest(name):
                with self.assertRaises(DescriptionError) as caught:
                    list(Design(text, 'case').skins())
                self.assertIn(why, str(caught.exception))

    def test_texts_drawn_nowhere_are_not_checked(self):
        for name, text in TAKEN:
            with self.subTest(name):
                self.assertEqual(len(list(Design(text, 'case').skins())), 2)

    def test_a_refusal_writes_nothing(self):
        with tempfile.TemporaryDirectory() as out:
            bad = os.path.join(out, 'bad.skin')
            with open(bad, 'w', encoding='utf-8') as f:
                f.write(REFUSED[0][1])
            code = skinkit.main(['--out', os.path.join(out, 'skins'), bad])
            self.assertEqual(code, 1)
            self.assertFalse(os.path.exists(os.path.join(out, 'skins')))


class ShippedSkins(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The skins the build wrote, or a fresh run of the kit without a build.
        cls.tmp = None
        folder = os.environ.get('SKIN_DIR')
        if not folder or not os.path.exists(os.path.join(folder, 'skins.txt')):
            cls.tmp = tempfile.TemporaryDirectory()
            folder = cls.tmp.name
            run_kit(folder)
        cls.folder = folder
        with open(os.path.join(folder, 'skins.txt')) as f:
            cls.names = f.read().split()

    @classmethod
    def tearDownClass(cls):
        if cls.tmp:
            cls.tmp.cleanup()

    def packed(self, name):
        with open(os.path.join(self.folder, name + '.zvk'), 'rb') as f:
            return unpack(f.read())

    def test_five_skins_in_build_order(self):
        self.assertEqual(self.names, list(SHIPPED))

    def test_packed_skin_and_folder_hold_the_same_files(self):
        for name in self.names:
            with self.subTest(name):
                entries = self.packed(name)
                self.assertEqual(entries[0][0], 'Options.dat')
                for entry, body, header in entries:
                    self.assertIn(header, (b'\x78\x9c', b'\x78\xda'))
                    with open(os.path.join(self.folder, name, entry), 'rb') as f:
                        self.assertEqual(f.read(), body, entry)
                self.assertEqual(sorted(os.listdir(os.path.join(self.folder, name))),
                                 sorted(e[0] for e in entries))

    def test_every_wanted_section_and_key_is_there_and_reads_as_meant(self):
        for name in self.names:
            with self.subTest(name):
                self.check_skin(name, self.packed(name))

    def check_skin(self, name, entries):
        files = {n.upper(): body for n, body, _ in entries}
        sections = parse_options(files['OPTIONS.DAT'].decode('ascii'))
        names = [s for s, _ in sections]
        self.assertEqual(len(names), len(set(names)), 'a section twice')
        options = dict(sections)
        for section, keys in WANTED.items():
            self.assertIn(section, options)
            present = [k for k, _ in options[section]]
            self.assertEqual(len(present), len(set(present)), section + ' has a key twice')
            for key in keys:
                self.assertIn(key, present, '%s %s' % (section, key))
        master = files[dict(options['GLOBALINFO'])['MASTERBITMAP']]
        aw, ah = bmp_size(master)
        for section, pairs in sections:
            for key, value in pairs:
                if section == 'GLOBALINFO' and key == 'MASTERBITMAP':
                    continue
                where = '%s %s %s=%s' % (name, section, key, value)
                entry = picture_entry(value)
                if entry is None:
                    continue
                form, rect, count, mask, borders = entry
                self.assertNotEqual(form, '?', where)
                if form == 'jpeg':
                    w, h = jpeg_size(files[value.upper()])
                    self.assertGreaterEqual(w * h, 90000, where)
                    continue
                if form == '!':
                    self.assertRegex(rect, r'^[A-Z0-9_]+\.BMP$', where)
                    w, h = bmp_size(files[rect])
                    # The engine measures own bitmaps as three frames over a mask row.
                    self.assertEqual((count, mask, w % 3, h % 2), (3, 1, 0, 0), where)
                    continue
                l, t, r, b = rect
                self.assertTrue(0 <= l < r <= aw and 0 <= t < b <= ah, where)
                self.assertEqual((r - l) % count, 0, where)
                self.assertEqual((b - t) % (mask + 1), 0, where)
                if form == '^':
                    fw, fh = (r - l) // count, (b - t) // (mask + 1)
                    self.assertLessEqual(borders[0] + borders[2], fw, where)
                    self.assertLessEqual(borders[1] + borders[3], fh, where)
                    self.assertGreater(sum(borders), 0, where)
                if section == 'GLOBALINFO' and key in GLOBAL_MASKS:
                    self.assertEqual((count, mask), (3, 1), where)
                if form == '@':
                    self.assertGreaterEqual(mask, 1, where)
        for section, pairs in sections:
            for key, value in pairs:
                if re.fullmatch(r'-?\d+', value) is None and picture_entry(value) is None:
                    self.assertNotIn('#', value)

    def corner_key_pixels(self, name):
        """Key-coloured pixels in the top rows of the title's border corners."""
        entries = dict((n.upper(), body) for n, body, _ in self.packed(name))
        options = dict(parse_options(entries['OPTIONS.DAT'].decode('ascii')))
        _, (l, t, r, b), _, _, borders = picture_entry(dict(options['FORMTITLE'])['BORDERSMASK'])
        master = entries['MASTER.BMP']
        wl, wt = borders[0], borders[1]
        return sum(1 for y in range(t, t + wt) for x in range(l, l + wl)
                   if bmp_pixel(master, x, y) == (255, 0, 255))

    def test_rounded_title_corners_cut_the_window_and_square_ones_do_not(self):
        self.assertGreater(self.corner_key_pixels('Clearwater'), 3)
        self.assertGreater(self.corner_key_pixels('Terracotta'), 0)
        self.assertEqual(self.corner_key_pixels('Basalt'), 0)

    def options(self, name):
        body = dict((n, d) for n, d, _ in self.packed(name))['Options.dat'].decode('ascii')
        return dict((s, dict(p)) for s, p in parse_options(body))

    def test_named_texts_are_legible_in_every_skin(self):
        for name in self.names:
            options = self.options(name)
            for section, text, back, least in LEGIBLE:
                with self.subTest(skin=name, section=section, pair=text + ' on ' + back):
                    keys = options[section]
                    self.assertIn(text, keys)
                    self.assertIn(back, keys)
                    found = contrast(int(keys[text]), int(keys[back]))
                    self.assertGreaterEqual(found, least, '%.2f:1' % found)
                    if text == 'FONTCOLOR' and section not in ('EDIT', 'COMBOBOX'):
                        # Disabled: 40 % of the font colour over the background.
                        shown = mix(int(keys[text]), int(keys[back]), 0.4)
                        found = contrast(shown, int(keys[back]))
                        self.assertGreaterEqual(found, 1.5, 'disabled %.2f:1' % found)
            for section, text, back in STROKE_LEGIBLE:
                with self.subTest(skin=name, section=section, stroke=text + ' on ' + back):
                    keys = options[section]
                    found = contrast(stroke(int(keys[text]), int(keys[back])), int(keys[back]))
                    self.assertGreaterEqual(found, 4.5, '%.2f:1' % found)

    def test_every_text_is_legible_on_every_band_of_its_gradient(self):
        for name in self.names:
            options = self.options(name)
            for section, keys in options.items():
                for prefix, least in (('', 4.5), ('HOT', 4.5)):
                    if prefix + 'FONTCOLOR' not in keys or int(keys.get(prefix + 'GRADIENTPERCENT', '0')) == 0:
                        continue
                    fields = [f for f in keys[prefix + 'GRADIENTDATA'].split(';') if f.strip()]
                    bands = [int(f) for i in range(0, len(fields), 5) for f in fields[i:i + 2]]
                    self.assertTrue(bands, section)
                    for band in bands:
                        with self.subTest(skin=name, section=section, text=prefix + 'FONTCOLOR', band=band):
                            found = contrast(int(keys[prefix + 'FONTCOLOR']), band)
                            self.assertGreaterEqual(found, least, '%.2f:1' % found)

    def test_hue_variants_keep_every_colour_s_luminance(self):
        for base, variant in (('Clearwater', 'Meadow'), ('Terracotta', 'Heather')):
            a, b = self.options(base), self.options(variant)
            for section, keys in a.items():
                for key in ('COLOR', 'FONTCOLOR', 'HOTCOLOR', 'HOTFONTCOLOR', 'TCLEFT'):
                    if key in keys:
                        with self.subTest(variant=variant, section=section, key=key):
                            self.assertAlmostEqual(luminance(int(keys[key])),
                                                   luminance(int(b[section][key])), delta=0.004)

    def test_the_contrast_measure(self):
        import contrast as kit
        for a, b, want in ((0x000000, 0xFFFFFF, 21.0), (0x777777, 0xFFFFFF, 4.48),
                           (0xEEF2F7, 0xEEF2F7, 1.0), (0xF7F2EE, 0xFEFEFE, 1.12)):
            with self.subTest(a='%06X' % a, b='%06X' % b):
                self.assertAlmostEqual(kit.ratio(a, b), want, delta=0.01)
                self.assertAlmostEqual(contrast(a, b), want, delta=0.01)

    def test_hue_variants_keep_the_layout_and_change_the_colours(self):
        for base, variant in (('Clearwater', 'Meadow'), ('Terracotta', 'Heather')):
            with self.subTest(variant):
                a = parse_options(dict((n, d) for n, d, _ in self.packed(base))['Options.dat'].decode())
                b = parse_options(dict((n, d) for n, d, _ in self.packed(variant))['Options.dat'].decode())
                self.assertEqual([(s, [k for k, _ in p]) for s, p in a],
                                 [(s, [k for k, _ in p]) for s, p in b])
                pictures_a = [v for _, p in a for _, v in p if picture_entry(v)]
                pictures_b = [v for _, p in b for _, v in p if picture_entry(v)]
                self.assertEqual(pictures_a, pictures_b)
                colour_a = dict(a)['FORMTITLE']
                colour_b = dict(b)['FORMTITLE']
                self.assertNotEqual(dict(colour_a)['HOTCOLOR'], dict(colour_b)['HOTCOLOR'])


if __name__ == '__main__':
    unittest.main()
