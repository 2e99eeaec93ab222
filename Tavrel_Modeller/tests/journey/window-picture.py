#!/usr/bin/env python3
"""Reads an X window dump (xwd, 24/32-bit true colour) of POV-Ray's window, writes it as a PNG and
tells how much of the picture area povray has drawn.

    window-picture.py DUMP PNG

Prints "drawn N of M": M pixels of the picture, N of them drawn. The picture is what differs from
the background around it in the window's middle (menu bar, status bar and frame left out; the
background is the colour at that area's left edge); the undrawn rest of it is the placeholder,
the colour of its bottom row's middle, which povray draws last."""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    header_size, version = struct.unpack(">II", data[:8])
    if version != 7:
        raise SystemExit("not an X11 window dump")
    fields = struct.unpack(">25I", data[:100])
    width, height = fields[4], fields[5]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    byte_order, ncolors = fields[7], fields[19]
    if bits_per_pixel != 32:
        raise SystemExit("only 32-bit window dumps are read")
    start = header_size + 12 * ncolors
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        row = []
        for x in range(width):
            b = line[4 * x:4 * x + 4]
            # LSBFirst: blue, green, red, unused.
            row.append((b[2], b[1], b[0]) if byte_order == 0 else (b[1], b[2], b[3]))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def main():
    width, height, rows = read_xwd(sys.argv[1])
    write_png(sys.argv[2], width, height, rows)
    # The menu bar above, the status bar below and the scroll area's frame are left out.
    top, bottom, left, right = 40, height - 45, 8, width - 8
    if bottom <= top or right <= left:
        raise SystemExit("the window is too small")
    background = rows[(top + bottom) // 2][left]
    # The window fits a picture that fits the screen: the picture then fills the area, and its
    # left edge is the placeholder too (not yet drawn, like the bottom row's middle).
    if background == rows[bottom - 1][(left + right) // 2]:
        first_x, last_x, first_y, last_y = left, right - 1, top, bottom - 1
    else:
        inside = [(x, y) for y in range(top, bottom) for x in range(left, right)
                  if rows[y][x] != background]
        if not inside:
            print("drawn 0 of 0")
            return
        first_x = min(x for x, _ in inside)
        last_x = max(x for x, _ in inside)
        first_y = min(y for _, y in inside)
        last_y = max(y for _, y in inside)
    placeholder = rows[last_y][(first_x + last_x) // 2]
    looked = drawn = 0
    for y in range(first_y, last_y + 1):
        for x in range(first_x, last_x + 1):
            looked += 1
            if rows[y][x] != placeholder:
                drawn += 1
    print("drawn %d of %d" % (drawn, looked))


main()
