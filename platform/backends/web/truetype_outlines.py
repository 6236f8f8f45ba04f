"""Rewrites an OpenType face with PostScript (CFF) outlines as a TrueType face with the same glyphs, for
the browser: its FreeType carries only the TrueType driver (the CFF one would add some 40 KB to every
page), and Noto Sans CJK comes with CFF outlines only. Each cubic curve becomes quadratic ones within a
tenth of a font unit; the TrueType face has no hinting program, so its glyphs are drawn unhinted.

Usage: truetype_outlines.py FACE.otf FACE.ttf
"""
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

MAXIMUM_ERROR = 0.1  # font units; a CJK face has 1000 to the em


def main(source, output):
    face = TTFont(source)
    if 'CFF ' not in face:
        sys.exit(f'truetype_outlines: {source} has no CFF outlines')
    order = face.getGlyphOrder()
    outlines = face.getGlyphSet()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(outlines)
        # CFF contours turn the other way round from TrueType's.
        outlines[name].draw(Cu2QuPen(pen, MAXIMUM_ERROR, reverse_direction=True))
        glyphs[name] = pen.glyph()
    glyf = newTable('glyf')
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    face['glyf'] = glyf
    face['loca'] = newTable('loca')
    for table in ('CFF ', 'VORG'):
        if table in face:
            del face[table]
    maxp = newTable('maxp')
    maxp.tableVersion = 0x00010000
    for field in ('maxZones', 'maxTwilightPoints', 'maxStorage', 'maxFunctionDefs', 'maxInstructionDefs',
                  'maxStackElements', 'maxSizeOfInstructions', 'maxComponentElements'):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    face['maxp'] = maxp
    # Glyphs are found by character, never by name: the names are left out.
    post = face['post']
    post.formatType = 3.0
    face.sfntVersion = '\0\1\0\0'
    face.save(output)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: truetype_outlines.py FACE.otf FACE.ttf')
    main(sys.argv[1], sys.argv[2])
