#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Draws the library keyboard's arrow pictures for screens with twice the pixels.

Writes keyboard/images/{up,down,left,right}Icon@2x.png: the arrows of the 6 x 8 (and 8 x 6)
JPEG pictures beside them, a black head and shaft on white, drawn again at 12 x 16 (16 x 12)
from their outline rather than scaled up, as 8-bit grey PNG files. The keyboard loads them
under the same resource names with "@2x" added. Run it again after changing the shape; the
output is the same on every machine.
"""
import os
import struct
import zlib

# The up arrow in the units of the 6 x 8 picture: a head from the top centre down to a base
# a little wider than the picture, and a shaft two units wide below it.
WIDTH, HEIGHT = 6, 8
HEAD = ((3.0, 0.0), (6.5, 4.0), (-0.5, 4.0))
SHAFT = (2.0, 4.0, 4.0, 8.0)  # left, top, right, bottom
SCALE = 2
SAMPLES = 8  # per pixel and direction


def inside_head(x, y):
    (ax, ay), (bx, by), (cx, cy) = HEAD
    def side(px, py, qx, qy):
        return (qx - px) * (y - py) - (qy - py) * (x - px)
    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def inside(x, y):
    left, top, right, bottom = SHAFT
    return inside_head(x, y) or (left <= x < right and top <= y < bottom)


def up_arrow():
    """Grey levels, rows of the picture at twice the size: 0 black, 255 white."""
    rows = []
    for py in range(HEIGHT * SCALE):
        row = []
        for px in range(WIDTH * SCALE):
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SCALE
                    y = (py + (sy + 0.5) / SAMPLES) / SCALE
                    covered += inside(x, y)
            row.append(round(255 * (1 - covered / SAMPLES**2)))
        rows.append(row)
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)  # 8-bit grey
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "keyboard", "images")
    up = up_arrow()
    down = up[::-1]
    left = [list(column) for column in zip(*up)]
    right = [row[::-1] for row in left]
    for name, rows in (("up", up), ("down", down), ("left", left), ("right", right)):
        path = os.path.normpath(os.path.join(images, f"{name}Icon@2x.png"))
        write_png(path, rows)
        print(f"wrote {path} ({len(rows[0])} x {len(rows)})")


if __name__ == "__main__":
    main()
