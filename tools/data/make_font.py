#!/usr/bin/env python3
"""Converts the Terminus 8 x 16 font into src/platform/font_8x16.cpp.

Run once; the generated file is committed:

    tools/data/make_font.py [/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz] > src/platform/font_8x16.cpp

The source is the normal-weight 16-pixel Terminus of Debian's xfonts-terminus
package, in its ISO-8859-1 (Latin-1) encoding. Each glyph becomes 16 bytes,
one per pixel row from the top of the 8 x 16 cell, bit 7 the leftmost pixel.
Codes without a glyph in the font stay blank. The licence is in
licenses/terminus-font.txt.
"""

import argparse
import gzip
import struct
import sys

DEFAULT_SOURCE = "/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz"
CELL_WIDTH = 8    # pixels
CELL_HEIGHT = 16  # pixels
CODES = 256       # Latin-1

# PCF table types.
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
# PCF format bits.
PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB_FIRST = 1 << 2
PCF_BIT_MSB_FIRST = 1 << 3
NO_GLYPH = 0xFFFF


class Table:
    """One table of a PCF file, read in its own byte order."""

    def __init__(self, data, offset):
        self.data = data
        self.pos = offset
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.pos += 4
        self.order = ">" if self.format & PCF_BYTE_MSB_FIRST else "<"

    def read(self, kind, count=1):
        values = struct.unpack_from(self.order + kind * count, self.data, self.pos)
        self.pos += struct.calcsize(self.order + kind * count)
        return values if count > 1 else values[0]


def read_tables(data):
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font")
    (count,) = struct.unpack_from("<I", data, 4)
    tables = {}
    for i in range(count):
        kind, _format, _size, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        tables[kind] = offset
    return tables


def read_metrics(data, offset):
    table = Table(data, offset)
    metrics = []
    if table.format & PCF_COMPRESSED_METRICS:
        for _ in range(table.read("h")):
            lsb, rsb, width, ascent, descent = (v - 0x80 for v in table.read("B", 5))
            metrics.append((lsb, rsb, width, ascent, descent))
    else:
        for _ in range(table.read("i")):
            lsb, rsb, width, ascent, descent, _attributes = table.read("h", 6)
            metrics.append((lsb, rsb, width, ascent, descent))
    return metrics


def read_font_ascent(data, tables):
    table = Table(data, tables.get(PCF_BDF_ACCELERATORS, tables[PCF_ACCELERATORS]))
    table.read("B", 8)  # the accelerator flags
    return table.read("i")


def read_bitmaps(data, offset):
    table = Table(data, offset)
    count = table.read("i")
    offsets = [table.read("i") for _ in range(count)]
    table.read("i", 4)  # the bitmap sizes for each padding
    pad = 1 << (table.format & 3)
    msb_bit_first = bool(table.format & PCF_BIT_MSB_FIRST)
    return table.pos, offsets, pad, msb_bit_first


def read_encodings(data, offset):
    table = Table(data, offset)
    min_byte2, max_byte2, min_byte1, max_byte1, _default = table.read("h", 5)
    if min_byte1 != 0 or max_byte1 != 0:
        sys.exit("expected a single-byte encoding")
    glyph_of_code = {}
    for code in range(min_byte2, max_byte2 + 1):
        glyph = table.read("H")
        if glyph != NO_GLYPH:
            glyph_of_code[code] = glyph
    return glyph_of_code


def glyph_rows(data, bitmaps, metric, glyph, font_ascent):
    start, offsets, pad, msb_bit_first = bitmaps
    lsb, rsb, _width, ascent, descent = metric
    stride = ((rsb - lsb + 8 * pad - 1) // (8 * pad)) * pad
    rows = [0] * CELL_HEIGHT
    for y in range(ascent + descent):
        cell_y = font_ascent - ascent + y
        if not 0 <= cell_y < CELL_HEIGHT:
            continue
        row_start = start + offsets[glyph] + y * stride
        for x in range(rsb - lsb):
            byte = data[row_start + x // 8]
            bit = (byte >> (7 - x % 8)) & 1 if msb_bit_first else (byte >> (x % 8)) & 1
            cell_x = lsb + x
            if bit and 0 <= cell_x < CELL_WIDTH:
                rows[cell_y] |= 0x80 >> cell_x
    return rows


def main():
    parser = argparse.ArgumentParser(prog="tools/data/make_font.py",
                                     description="Writes src/platform/font_8x16.cpp, made from the Terminus font, "
                                                 "to standard output.")
    parser.add_argument("source", nargs="?", default=DEFAULT_SOURCE, help="the font (default: %(default)s)")
    source = parser.parse_args().source
    with gzip.open(source) if source.endswith(".gz") else open(source, "rb") as f:
        data = f.read()
    tables = read_tables(data)
    metrics = read_metrics(data, tables[PCF_METRICS])
    bitmaps = read_bitmaps(data, tables[PCF_BITMAPS])
    glyph_of_code = read_encodings(data, tables[PCF_BDF_ENCODINGS])
    font_ascent = read_font_ascent(data, tables)

    out = sys.stdout
    out.write("// The 8 x 16 text font: Terminus (normal weight, 16 pixels, ISO-8859-1) of\n")
    out.write("// Debian's xfonts-terminus, licensed under the SIL Open Font License 1.1\n")
    out.write("// (licenses/terminus-font.txt). Generated once by tools/data/make_font.py from\n")
    out.write("// ter-u16n_iso-8859-1.pcf.gz; do not edit by hand.\n")
    out.write('#include "platform/font.h"\n\n')
    out.write("const std::uint8_t kFont8x16[256][16] = {\n")
    for code in range(CODES):
        glyph = glyph_of_code.get(code)
        rows = [0] * CELL_HEIGHT if glyph is None else glyph_rows(data, bitmaps, metrics[glyph], glyph, font_ascent)
        shown = chr(code) if 33 <= code < 127 and chr(code) != "\\" else ""
        comment = f"  // '{shown}'" if shown else f"  // {code}"
        out.write("    {" + ", ".join(f"0x{r:02x}" for r in rows) + "}," + comment + "\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
