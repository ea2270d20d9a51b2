#!/usr/bin/env python3
"""Draws the pictures of the Free Fall game into course/hqor/freefall/ (4-bit BMP, ours).

s2.bmp .. s8.bmp: the falling figure on levels 0 (fallen) to 6 (on top); s1.bmp and s0.bmp: a word
solved with two or more wrong letters, or with at most one (with a star). p1x..p8x.bmp and
n1x..n8x.bmp: the feedback pictures of a right and a wrong letter, on white (the page makes white
transparent). Run it again after changing it; the pictures are committed.
"""
import math
import os
import struct

PALETTE = [
    (0x10, 0x26, 0x4F),  # 0 page background
    (0xFF, 0xFF, 0xFF),  # 1 white
    (0x70, 0x50, 0x30),  # 2 rock
    (0xFF, 0xE2, 0x7A),  # 3 figure
    (0xFF, 0x70, 0x70),  # 4 red
    (0x30, 0xB0, 0x50),  # 5 green
    (0xC0, 0xD0, 0xFF),  # 6 light blue
    (0xFF, 0xC0, 0x00),  # 7 gold
    (0x20, 0x60, 0x20),  # 8 dark green
    (0xA0, 0x10, 0x10),  # 9 dark red
] + [(0, 0, 0)] * 6


class Picture:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.dot(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.disc(round(x), round(y), width // 2, colour)

    def save(self, path):
        row = (self.width + 1) // 2
        row += (-row) % 4
        data = bytearray()
        for y in range(self.height - 1, -1, -1):
            line = bytearray()
            for x in range(0, self.width, 2):
                hi = self.pixels[y][x]
                lo = self.pixels[y][x + 1] if x + 1 < self.width else 0
                line.append(hi << 4 | lo)
            line += bytes(row - len(line))
            data += line
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
        with open(path, "wb") as f:
            f.write(header + info + palette + data)


def figure(p, x, y, colour, arms_up=False):
    """A stick figure standing with its feet at (x, y)."""
    p.disc(x, y - 44, 7, colour)
    p.line(x, y - 37, x, y - 16, colour, 3)
    p.line(x, y - 16, x - 8, y, colour, 3)
    p.line(x, y - 16, x + 8, y, colour, 3)
    if arms_up:
        p.line(x, y - 30, x - 12, y - 46, colour, 3)
        p.line(x, y - 30, x + 12, y - 46, colour, 3)
    else:
        p.line(x, y - 30, x - 12, y - 20, colour, 3)
        p.line(x, y - 30, x + 12, y - 20, colour, 3)


def level_picture(level):
    p = Picture(160, 220, 0)
    # The cliff's steps, the top one highest.
    for step in range(7):
        top = 200 - step * 28
        p.rect(0, top, 24 + step * 14, 220, 2)
    p.rect(0, 206, 160, 220, 2)
    if level >= 1:
        x = 150 - (6 - level) * 16 - 8
        figure(p, min(x, 24 + level * 14 - 10), 200 - level * 28, 3)
    elif level == 0:
        # Fallen: lying at the foot of the cliff.
        p.disc(150, 200, 7, 4)
        p.line(143, 202, 110, 202, 4, 3)
        p.line(110, 202, 96, 196, 4, 3)
        p.line(110, 202, 96, 206, 4, 3)
        p.line(130, 202, 124, 192, 4, 3)
    else:
        # Solved: on top, arms up; a star with at most one wrong letter.
        figure(p, 100, 110, 5, arms_up=True)
        p.rect(70, 110, 130, 116, 2)
        if level == -2:
            for a in range(5):
                ang = math.pi / 2 + a * 2 * math.pi / 5
                p.line(100, 30, round(100 + 18 * math.cos(ang)), round(30 - 18 * math.sin(ang)), 7, 4)
            p.disc(100, 30, 6, 7)
    return p


def feedback(kind, n):
    p = Picture(64, 64, 1)
    main, dark = (5, 8) if kind == "p" else (4, 9)
    width = 4 + (n % 4) * 2
    if kind == "p":
        p.disc(32, 32, 26 + (n % 3), main if n % 2 else 1)
        colour = 1 if n % 2 else main
        p.line(18, 34, 28, 46, colour, width)
        p.line(28, 46, 48, 18 + n, colour, width)
    else:
        p.disc(32, 32, 26 + (n % 3), main if n % 2 else 1)
        colour = 1 if n % 2 else dark
        d = 14 + n % 3
        p.line(32 - d, 32 - d, 32 + d, 32 + d, colour, width)
        p.line(32 - d, 32 + d, 32 + d, 32 - d, colour, width)
    return p


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(root, "..", "course", "hqor", "freefall")
    for level in range(-2, 7):
        level_picture(level).save(os.path.join(out, "s%d.bmp" % (level + 2)))
    for n in range(1, 9):
        feedback("p", n).save(os.path.join(out, "p%dx.bmp" % n))
        feedback("n", n).save(os.path.join(out, "n%dx.bmp" % n))


if __name__ == "__main__":
    main()
