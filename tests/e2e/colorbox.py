#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Prints "X Y WIDTH HEIGHT COUNT" of the pixels of one colour in a binary PPM (P6) picture,
the bounding box and the number of them, or "none" when there are none.
Usage: colorbox.py FILE RRGGBB"""
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:  # P6 WIDTH HEIGHT MAXVAL, with comments and any white space
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit("colorbox: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    colour = bytes.fromhex(sys.argv[2])
    pixels = data[pos:pos + width * height * 3]
    left, top, right, bottom, count = width, height, -1, -1, 0
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        x = row.find(colour)
        while x >= 0:
            if x % 3 == 0:
                px = x // 3
                count += 1
                left, right = min(left, px), max(right, px)
                top, bottom = min(top, y), max(bottom, y)
                x = row.find(colour, x + 3)
            else:
                x = row.find(colour, x + 1)
    if count == 0:
        print("none")
    else:
        print(left, top, right - left + 1, bottom - top + 1, count)


if __name__ == "__main__":
    main()
