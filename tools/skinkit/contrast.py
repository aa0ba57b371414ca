"""Legibility of a skin's texts: the contrast of every text colour a section
gives against every colour that text is drawn on.

The contrast of two colours is (L1 + 0.05) / (L2 + 0.05), L1 the lighter one's
relative luminance (sRGB channels made linear, weighted 0.2126, 0.7152,
0.0722). Every text needs 4.5, hot (also selected) text too; disabled text,
faint on purpose, DISABLED.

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
- Pictures text sits on: a section's own texture (PATTERN, HOTPATTERN) where
  its IMAGEPERCENT (HOTIMAGEPERCENT) shows it, over its colour by that share;
  what shows through a transparent section is its parent window's colour
  and texture (both the form's states: a control's text shows on an active
  and an inactive form); a group box writes its caption on its parent's
  background whatever its own transparency; the title's text lies on the
  middle of FORMTITLE's BORDERSMASK (between its four borders), in the
  state's frame, besides
  the title's colour and gradient. A picture pixel counts where the engine
  draws it (not the key colour, its mask pixel below half see-through), as
  much of it as its mask draws over the section's colour. Pattern pictures
  count as drawn, before their JPEG compression.
- Disabled text: the engine draws it as 40 % of the font colour over 60 % of
  the background, channel by channel, on the same backgrounds as the
  section's resting text; that colour needs DISABLED on each (the edits'
  and lists' disabled text is the platform's, not checked).
- The about box's effect labels: GLOBALINFO's TCLEFT on the window colour,
  or, when the skin gives none (absent or -1), each label's own colour; under
  the skin's shadow colour when SHADOW1BLUR is above 0, under each label's own
  shadow when it is -1, under none when it is 0.
"""

NORMAL = 4.5
# Disabled text, drawn as DISABLED_SHARE of the font colour over the rest of
# the background: faint enough to read as unavailable, but not gone. The
# shipped skins' faintest reads 1.71:1 (the light skins' group captions and
# inactive titles), a grey text at 4.5:1 on white gives 1.67:1 so, and a
# disabled text that has vanished 1.0:1 to about 1.1:1 (a saturated text
# whose share has the background's luminance, such as #00FFCC on #CC0000,
# 6.9:1 as a text).
DISABLED = 1.5
DISABLED_SHARE = 0.4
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
# Sections that write their caption on their parent window's background
# whatever their own transparency.
CAPTION_ON_PARENT = ('GROUPBOX',)
# The section whose frame picture the title's text lies on.
TITLE = 'FORMTITLE'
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


class Drawn:
    """A picture the kit drew: its frames side by side, each over its mask
    row when rows is 2, with a border picture's borders (left, top, right,
    bottom) or None."""

    def __init__(self, picture, frame, frames, rows, borders):
        self.picture, self.frame, self.frames, self.rows = picture, frame, frames, rows
        self.borders = borders
        self.found = {}

    def colours(self, state, under, middle=False):
        """The colours the engine shows of frame state (the last for a state
        past them), over colour number under where the mask lets some of it
        through; middle: only the middle between the borders."""
        asked = (state, under, middle)
        if asked not in self.found:
            self.found[asked] = self._colours(*asked)
        return self.found[asked]

    def _colours(self, state, under, middle):
        w, h = self.frame
        left = min(state, self.frames - 1) * w
        x0, x1, y0, y1 = left, left + w, 0, h
        if middle and self.borders:
            x0, x1 = left + self.borders[0], left + w - self.borders[2]
            y0, y1 = self.borders[1], h - self.borders[3]
        out = set()
        for y in range(y0, y1):
            for x in range(x0, x1):
                rgb = self.picture.get(x, y)
                if rgb == (255, 0, 255):
                    continue
                keep = 0.0
                if self.rows == 2:
                    m = self.picture.get(x, y + h)
                    if min(m) > 128:
                        continue
                    keep = m[0] / 255.0
                number = 0
                for i, shift in enumerate((0, 8, 16)):
                    u = (under >> shift) & 255 if under is not None else rgb[i]
                    number |= int(round(rgb[i] * (1 - keep) + u * keep)) << shift
                out.add(number)
        return out


def _picture(pictures, sections, name, key):
    """A picture a section has or inherits through its parents."""
    seen = set()
    while name in sections and name not in seen:
        seen.add(name)
        if (name, key) in pictures:
            return pictures[(name, key)]
        name = sections[name].get('PARENTCLASS')
    return None


def _mix(a, b, share):
    """share of colour number a over the rest of b, channel by channel."""
    number = 0
    for shift in (0, 8, 16):
        x, y = (a >> shift) & 255, (b >> shift) & 255
        number |= int(round(share * x + (1 - share) * y)) << shift
    return number


def _texture(sections, pictures, name, hot, colour):
    """The colours of the texture a section's background shows in a state,
    over its colour by the share its image percent leaves the colour."""
    prefix = 'HOT' if hot else ''
    percent = _number(_lookup(sections, name, prefix + 'IMAGEPERCENT')) or 0
    drawn = _picture(pictures, sections, name, prefix + 'PATTERN')
    if percent <= 0 or drawn is None:
        return []
    share = min(percent, 100) / 100.0
    return [c if share == 1 or colour is None else _mix(c, colour, share)
            for c in sorted(drawn.colours(0, None))]


def _parent_window(sections, name):
    """The window a section's control sits on: through transparent parents
    in turn, the first that paints its own background."""
    seen = set()
    while name not in seen:
        seen.add(name)
        name = SHOWS_THROUGH.get(name, SHOWS_THROUGH_DEFAULT)
        if not _transparent(sections, name, False):
            return name
    return None


def _window_background(sections, pictures, name):
    """The colours a window of section name paints behind its controls: its
    colour and the texture of either state."""
    colour = _colour(_lookup(sections, name, 'COLOR'))
    out = [colour] if colour is not None else []
    for hot in (False, True):
        out.extend(_texture(sections, pictures, name, hot, colour))
    return out


def _backgrounds(sections, name, hot, pictures):
    """The colours a section's text is drawn on: its colour and texture (or
    what shows through it), the colours of its gradient when the gradient
    is shown, and for the title its frame picture."""
    prefix = 'HOT' if hot else ''
    out = []
    own = _colour(_lookup(sections, name, prefix + 'COLOR'))
    if name in CAPTION_ON_PARENT or _transparent(sections, name, hot):
        parent = _parent_window(sections, name)
        if parent is not None:
            out.extend(_window_background(sections, pictures, parent))
    else:
        if own is not None:
            out.append(own)
        out.extend(_texture(sections, pictures, name, hot, own))
    percent = _number(_lookup(sections, name, prefix + 'GRADIENTPERCENT'))
    data = _lookup(sections, name, prefix + 'GRADIENTDATA')
    if percent and data:
        fields = [f.strip() for f in data.split(';') if f.strip()]
        for i in range(0, len(fields) - 4, 5):
            out.extend(_band(_colour(fields[i]), _colour(fields[i + 1])))
    if name == TITLE:
        frame = _picture(pictures, sections, name, 'BORDERSMASK')
        if frame is not None:
            out.extend(sorted(frame.colours(1 if hot else 0, own, middle=True)))
    return list(dict.fromkeys(out))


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


def pairs(sections, pictures=None):
    """Every (section, what, text colour, background colour, least ratio) a
    skin's written sections and its drawn pictures ((section, key) -> Drawn)
    give, in section order."""
    pictures = pictures or {}
    out = []
    for name in sections:
        for hot in (False, True):
            key = 'HOTFONTCOLOR' if hot else 'FONTCOLOR'
            text = _colour(_lookup(sections, name, key))
            if text is None:
                continue
            backs = _backgrounds(sections, name, hot, pictures)
            least = NORMAL
            for back in backs:
                out.append((name, key, text, back, least))
            if hot and name in HOT_AS_NORMAL:
                for back in _backgrounds(sections, name, False, pictures) + backs:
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
    return _mix(text, back, STROKE)


def disabled(text, back):
    """A disabled text's colour as the engine draws it on back."""
    return _mix(text, back, DISABLED_SHARE)


def disabled_pairs(sections, pictures=None):
    """The disabled texts: (section, what, font colour, background, least)
    for every section's font colour on the backgrounds of its resting text,
    but the list sections' (the platform draws theirs)."""
    pictures = pictures or {}
    out = []
    for name in sections:
        text = _colour(_lookup(sections, name, 'FONTCOLOR'))
        if text is None or name in LIST_SECTIONS:
            continue
        for back in _backgrounds(sections, name, False, pictures):
            out.append((name, 'FONTCOLOR disabled', text, back, DISABLED))
    return out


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


def faults(sections, pictures=None):
    """The pairs below their least ratio, with the ratio found; the list
    texts' strokes and the disabled texts after them."""
    out = [(s, k, t, b, least, ratio(t, b)) for s, k, t, b, least in pairs(sections, pictures)
           if ratio(t, b) < least]
    for shown, found_pairs in ((stroke, stroke_pairs(sections)), (disabled, disabled_pairs(sections, pictures))):
        for s, k, t, b, least in found_pairs:
            found = ratio(shown(t, b), b)
            if found < least:
                out.append((s, k, t, b, least, found))
    return out
