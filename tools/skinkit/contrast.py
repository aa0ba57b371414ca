"""Legibility of a skin's texts: the contrast of every text colour a section
gives against every colour that text is drawn on.

The contrast of two colours is (L1 + 0.05) / (L2 + 0.05), L1 the lighter one's
relative luminance (sRGB channels made linear, weighted 0.2126, 0.7152,
0.0722). Every text needs 4.5, hot (also selected) text too. Disabled text is
not checked: the engine draws it as 40 % of the font colour over the
background, faint on purpose.

Where the windows draw a section's text:
- FONTCOLOR on the section's colour and on every colour of its shown
  gradient (each band's two colours and the rows between them, which the
  engine draws channel by channel in a straight line), HOTFONTCOLOR likewise
  on the hot colour and gradient; the text shadow, where the section has one
  on, lies under the text.
- A section that shows what lies under it (TRANSPARENCY 100) draws its text on
  the colour of its parent window (SHOWS_THROUGH), not on its own colour.
- The edits, combo boxes' edits, grids and lists take the EDIT section's
  HOTFONTCOLOR as their normal text colour, drawn on its COLOR.
- Values missing in a section come from its PARENTCLASS, as the reader takes
  them.
- The edits, the drop-down lists (closed, and the rows of the open list)
  and the grids draw their text through the platform's own controls, whose
  small numbers ("9600", "20", "01") show on the screen thinner than the
  text colour: their darkest stroke pixel is about 60 % of the text colour
  over 40 % of the box, channel by channel, for dark text on a light box
  (measured under Wine; light text on a dark box comes nearer its colour).
  These texts (the list sections' FONTCOLOR and HOTFONTCOLOR on their COLOR)
  are checked as that stroke (STROKE) on the box, at 4.5:1.
- The about box's effect labels: GLOBALINFO's TCLEFT on the window colour,
  or, when the skin gives none (absent or -1), each label's own colour; under
  the skin's shadow colour when SHADOW1BLUR is above 0, under each label's own
  shadow when it is -1, under none when it is 0.
"""

NORMAL = 4.5
# A colour value that means "no colour" to the section reader.
NO_COLOUR = (-1, 0xFF00FF)
# The about box's effect labels when the skin gives no label colour: each
# label's own text colour with its own shadow colour (white over black, and
# the program name green over silver).
LABELS_OWN = ((0xFFFFFF, 0x000000), (0x008000, 0xC0C0C0))
# The section whose colour shows through a transparent section: the window a
# control of that section sits on (tool buttons on the tool bar, everything
# else on the form).
SHOWS_THROUGH = {'TOOLBUTTON': 'TOOLBAR'}
SHOWS_THROUGH_DEFAULT = 'FORM'
# Sections whose controls write HOTFONTCOLOR as their normal text on COLOR.
HOT_AS_NORMAL = ('EDIT',)
# Sections whose texts the platform's edits and lists draw, judged by their
# thinnest stroke: the text's share of that stroke's pixel, channel by channel.
LIST_SECTIONS = ('EDIT', 'COMBOBOX')
STROKE = 0.6
# Rows between a band's two colours that are checked besides its ends: the
# engine steps each channel in a straight line, and a row between two
# passing ends can still be fainter where the channels move apart.
BAND_STEPS = 32


def channel(c):
    c /= 255.0
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4


def luminance(number):
    """Relative luminance of a colour number (red in the low byte)."""
    r, g, b = number & 255, (number >> 8) & 255, (number >> 16) & 255
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def _number(text):
    try:
        return int(text.strip())
    except (ValueError, AttributeError):
        return None


def _colour(text):
    v = _number(text)
    return None if v is None or v in NO_COLOUR or v < 0 else v


def _lookup(sections, name, key):
    """A key's value through the section's parents, as the reader inherits it."""
    seen = set()
    while name in sections and name not in seen:
        seen.add(name)
        keys = sections[name]
        if key in keys:
            return keys[key]
        name = keys.get('PARENTCLASS')
    return None


def _transparent(sections, name, hot):
    return _number(_lookup(sections, name, ('HOT' if hot else '') + 'TRANSPARENCY')) == 100


def _shown_through(sections, name):
    """The colour that shows through a transparent section: its parent
    window's section colour, through transparent parents in turn."""
    seen = set()
    while name not in seen:
        seen.add(name)
        name = SHOWS_THROUGH.get(name, SHOWS_THROUGH_DEFAULT)
        if not _transparent(sections, name, False):
            return _colour(_lookup(sections, name, 'COLOR'))
    return None


def _backgrounds(sections, name, hot):
    """The colours a section's text is drawn on: its colour (or what shows
    through it), and the band colours of its gradient when the gradient is
    shown."""
    prefix = 'HOT' if hot else ''
    out = []
    if _transparent(sections, name, hot):
        colour = _shown_through(sections, name)
    else:
        colour = _colour(_lookup(sections, name, prefix + 'COLOR'))
    if colour is not None:
        out.append(colour)
    percent = _number(_lookup(sections, name, prefix + 'GRADIENTPERCENT'))
    data = _lookup(sections, name, prefix + 'GRADIENTDATA')
    if percent and data:
        fields = [f.strip() for f in data.split(';') if f.strip()]
        for i in range(0, len(fields) - 4, 5):
            a, b = _colour(fields[i]), _colour(fields[i + 1])
            for c in _band(a, b):
                if c not in out:
                    out.append(c)
    return out


def _band(a, b):
    """Every colour of a gradient band from colour a to colour b: its two
    ends, then the rows between them, each channel stepped in a straight line
    and rounded as the engine draws them."""
    ends = [c for c in (a, b) if c is not None]
    if len(ends) < 2:
        return ends
    rows = []
    for step in range(1, BAND_STEPS):
        number = 0
        for shift in (0, 8, 16):
            x, y = (a >> shift) & 255, (b >> shift) & 255
            number |= int(round(x + (y - x) * step / BAND_STEPS)) << shift
        rows.append(number)
    return ends + rows


def pairs(sections):
    """Every (section, what, text colour, background colour, least ratio) a
    skin's written sections give, in section order."""
    out = []
    for name in sections:
        for hot in (False, True):
            key = 'HOTFONTCOLOR' if hot else 'FONTCOLOR'
            text = _colour(_lookup(sections, name, key))
            if text is None:
                continue
            backs = _backgrounds(sections, name, hot)
            least = NORMAL
            for back in backs:
                out.append((name, key, text, back, least))
            if hot and name in HOT_AS_NORMAL:
                for back in _backgrounds(sections, name, False) + backs:
                    out.append((name, key, text, back, NORMAL))
            # A section's text shadow lies under its text.
            enabled = (_lookup(sections, name, 'SHADOWENABLED') or '').upper() == 'TRUE'
            shadow = _colour(_lookup(sections, name, 'SHADOWCOLOR') or '')
            if enabled and shadow is not None:
                out.append((name, key, text, shadow, least))
    info = sections.get('GLOBALINFO')
    if info is not None:
        out.extend(_label_pairs(info))
    return out


def stroke(text, back):
    """The thinnest stroke of a text as the screen shows it: STROKE of the
    text colour over the rest of the background, channel by channel."""
    number = 0
    for shift in (0, 8, 16):
        t, b = (text >> shift) & 255, (back >> shift) & 255
        number |= int(round(STROKE * t + (1 - STROKE) * b)) << shift
    return number


def stroke_pairs(sections):
    """The list texts as strokes: (section, what, text, background, least),
    for every text colour of the list sections on their box colour."""
    out = []
    for name in LIST_SECTIONS:
        if name not in sections:
            continue
        back = _colour(_lookup(sections, name, 'COLOR'))
        if back is None:
            continue
        for key in ('FONTCOLOR', 'HOTFONTCOLOR'):
            text = _colour(_lookup(sections, name, key))
            if text is not None:
                out.append((name, key + ' stroke', text, back, NORMAL))
    return out


def _label_pairs(info):
    """The about box's effect labels: their text over the window colour and
    over the shadow under it."""
    out = []
    back = _colour(info.get('COLOR', ''))
    skin_text = _colour(info.get('TCLEFT', ''))
    blur = _number(info.get('SHADOW1BLUR', '-1'))
    skin_shadow = _colour(info.get('SHADOW1COLOR', ''))
    for own_text, own_shadow in LABELS_OWN:
        text = skin_text if skin_text is not None else own_text
        if back is not None:
            out.append(('GLOBALINFO', 'TCLEFT', text, back, NORMAL))
        if blur == -1 or blur is None:
            out.append(('GLOBALINFO', 'label shadow', text, own_shadow, NORMAL))
        elif blur > 0 and skin_shadow is not None:
            out.append(('GLOBALINFO', 'SHADOW1COLOR', text, skin_shadow, NORMAL))
    return sorted(set(out), key=out.index)


def hex_rgb(number):
    """A colour number as #RRGGBB."""
    return '#%02X%02X%02X' % (number & 255, (number >> 8) & 255, (number >> 16) & 255)


def faults(sections):
    """The pairs below their least ratio, with the ratio found; the list
    texts' strokes after them."""
    out = [(s, k, t, b, least, ratio(t, b)) for s, k, t, b, least in pairs(sections)
           if ratio(t, b) < least]
    for s, k, t, b, least in stroke_pairs(sections):
        found = ratio(stroke(t, b), b)
        if found < least:
            out.append((s, k, t, b, least, found))
    return out
