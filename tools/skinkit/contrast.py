"""Legibility of a skin's texts: the contrast of every text colour a section
gives against every colour that text is drawn on.

The contrast of two colours is (L1 + 0.05) / (L2 + 0.05), L1 the lighter one's
relative luminance (sRGB channels made linear, weighted 0.2126, 0.7152,
0.0722). Normal text needs 4.5; hot (also selected) text 3.
"""

NORMAL, HOT = 4.5, 3.0
# A colour value that means "no colour" to the section reader.
NO_COLOUR = (-1, 0xFF00FF)
# The effect labels draw their text in this colour when GLOBALINFO gives no
# text contour colour (TCLEFT) of its own.
LABEL_DEFAULT = 0xFFFFFF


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


def _backgrounds(sections, name, hot):
    """The colours a section's text is drawn on: its colour, and the band
    colours of its gradient when the gradient is shown."""
    prefix = 'HOT' if hot else ''
    out = []
    colour = _colour(_lookup(sections, name, prefix + 'COLOR'))
    if colour is not None:
        out.append(colour)
    percent = _number(_lookup(sections, name, prefix + 'GRADIENTPERCENT'))
    data = _lookup(sections, name, prefix + 'GRADIENTDATA')
    if percent and data:
        fields = [f.strip() for f in data.split(';') if f.strip()]
        for i in range(0, len(fields) - 4, 5):
            for f in fields[i:i + 2]:
                c = _colour(f)
                if c is not None and c not in out:
                    out.append(c)
    return out


def pairs(sections):
    """Every (section, what, text colour, background colour, least ratio) a
    skin's written sections give, in section order."""
    out = []
    for name in sections:
        for hot in (False, True):
            key = 'HOTFONTCOLOR' if hot else 'FONTCOLOR'
            if key not in sections[name]:
                continue
            text = _colour(sections[name][key])
            if text is None:
                continue
            for back in _backgrounds(sections, name, hot):
                out.append((name, key, text, back, HOT if hot else NORMAL))
            # A section's text shadow lies under its text.
            enabled = (_lookup(sections, name, 'SHADOWENABLED') or '').upper() == 'TRUE'
            shadow = _colour(sections[name].get('SHADOWCOLOR', ''))
            if enabled and shadow is not None:
                out.append((name, key, text, shadow, HOT if hot else NORMAL))
    info = sections.get('GLOBALINFO')
    if info is not None:
        # The effect labels: their text colour over the window colour, and
        # over their shadow where the skin gives one.
        text = _colour(info.get('TCLEFT', '')) if 'TCLEFT' in info else LABEL_DEFAULT
        back = _colour(info.get('COLOR', ''))
        if text is not None and back is not None:
            out.append(('GLOBALINFO', 'TCLEFT', text, back, NORMAL))
        shadow = _colour(info.get('SHADOW1COLOR', ''))
        blur = _number(info.get('SHADOW1BLUR', '-1'))
        if text is not None and shadow is not None and blur not in (None, -1, 0):
            out.append(('GLOBALINFO', 'SHADOW1COLOR', text, shadow, NORMAL))
    return out


def hex_rgb(number):
    """A colour number as #RRGGBB."""
    return '#%02X%02X%02X' % (number & 255, (number >> 8) & 255, (number >> 16) & 255)


def faults(sections):
    """The pairs below their least ratio, with the ratio found."""
    return [(s, k, t, b, least, ratio(t, b)) for s, k, t, b, least in pairs(sections)
            if ratio(t, b) < least]
