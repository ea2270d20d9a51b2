#!/usr/bin/env python3
"""Draws the lessons' pictures (24-bit BMP, ours) into LESSON_FOLDER at build time.

bilder/l01.bmp .. l12.bmp: one picture for each lesson; l03 (a family) and l06 (a town) are the
picture maps of their lessons, so the figures and buildings stand where the pages' AREA tags expect
them. bilder/m-*.bmp: the mosaic tiles (60 x 40, and 30 x 20 halves) of the food and colour
lessons. bilder/laut.bmp: the speaker of the exercises' sound links, black on white for the pages to
tint. recorder/rec0.bmp, rec1.bmp, play0.bmp, play1.bmp: the recorder's buttons, idle and
active. The marker bilder/.drawn is written last.

Usage: make-pictures.py LESSON_FOLDER
"""
import math
import os
import struct
import sys

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0x1F, 0x4E, 0x9C)
LIGHT = (0xE8, 0xEE, 0xF8)
RED = (0xD0, 0x30, 0x30)
SKIN = (0xF4, 0xC8, 0xA0)
GREEN = (0x3A, 0x9A, 0x4A)
YELLOW = (0xF2, 0xC8, 0x30)
BROWN = (0x8A, 0x5A, 0x2E)
GREY = (0x80, 0x80, 0x80)
SKY = (0xCF, 0xE4, 0xF7)


class Picture:
    def __init__(self, width, height, colour=WHITE):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def frame(self, x0, y0, x1, y1, colour, width=1):
        self.rect(x0, y0, x1, y0 + width, colour)
        self.rect(x0, y1 - width, x1, y1, colour)
        self.rect(x0, y0, x0 + width, y1, colour)
        self.rect(x1 - width, y0, x1, y1, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            dy = (y - cy) / ry if ry else 0
            if abs(dy) > 1:
                continue
            half = rx * math.sqrt(1 - dy * dy)
            self.rect(int(round(cx - half)), y, int(round(cx + half)) + 1, y + 1, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    crossings.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                self.rect(int(round(a)), y, int(round(b)) + 1, y + 1, colour)

    def line(self, x0, y0, x1, y1, colour, width=2):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.rect(int(x - width / 2), int(y - width / 2), int(x + width / 2) + 1, int(y + width / 2) + 1,
                      colour)

    def save(self, path):
        # Bottom-up rows of BGR triples, each padded to four bytes.
        pad = (4 - self.width * 3 % 4) % 4
        body = bytearray()
        for row in reversed(self.pixels):
            for r, g, b in row:
                body += bytes((b, g, r))
            body += b"\0" * pad
        header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
        part = path + ".part"
        with open(part, "wb") as f:
            f.write(header + info + body)
        os.replace(part, path)


def person(p, cx, top, height, shirt, hair=BROWN, skirt=False):
    """A standing figure: head at the top, body down to top + height."""
    head = height // 7
    p.ellipse(cx, top + head, head * 0.9, head, SKIN)
    p.rect(int(cx - head * 0.9), top, int(cx + head * 0.9) + 1, top + head // 2, hair)
    body_top = top + 2 * head + 2
    if skirt:
        p.polygon([(cx - head, body_top), (cx + head, body_top), (cx + head * 1.6, top + height * 0.7),
                   (cx - head * 1.6, top + height * 0.7)], shirt)
    else:
        p.rect(int(cx - head * 1.1), body_top, int(cx + head * 1.1), int(top + height * 0.62), shirt)
    p.rect(int(cx - head * 0.8), int(top + height * 0.62), int(cx - head * 0.15), top + height, GREY)
    p.rect(int(cx + head * 0.15), int(top + height * 0.62), int(cx + head * 0.8), top + height, GREY)
    p.line(cx - head * 1.1, body_top + 3, cx - head * 2, top + height * 0.55, SKIN, 3)
    p.line(cx + head * 1.1, body_top + 3, cx + head * 2, top + height * 0.55, SKIN, 3)


def bubble(p, x0, y0, x1, y1, tail_x, tail_down=True):
    p.ellipse((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, BLACK)
    p.ellipse((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - 2, (y1 - y0) / 2 - 2, WHITE)
    y = y1 - 3 if tail_down else y0 + 3
    p.polygon([(tail_x - 6, y), (tail_x + 6, y), (tail_x, y + (14 if tail_down else -14))], WHITE)


def greetings():
    p = Picture(240, 160, SKY)
    p.rect(0, 130, 240, 160, GREEN)
    person(p, 70, 60, 90, BLUE)
    person(p, 170, 64, 86, RED, hair=YELLOW, skirt=True)
    bubble(p, 20, 6, 110, 46, 70)
    bubble(p, 130, 6, 220, 46, 170)
    return p


def articles():
    # A blue (masculine) and a rose (feminine) panel: a book and the sun on the left, a house and a
    # flower on the right.
    p = Picture(240, 140)
    p.rect(0, 0, 120, 140, (0xD6, 0xE4, 0xFA))
    p.rect(120, 0, 240, 140, (0xFA, 0xDA, 0xE4))
    p.rect(20, 70, 70, 110, BLUE)
    p.rect(24, 74, 66, 106, WHITE)
    p.line(45, 74, 45, 106, BLUE, 2)
    p.ellipse(95, 88, 13, 13, YELLOW)  # the sun
    for a in range(0, 360, 45):
        r = math.radians(a)
        p.line(95 + 17 * math.cos(r), 88 + 17 * math.sin(r), 95 + 24 * math.cos(r), 88 + 24 * math.sin(r), YELLOW, 2)
    p.polygon([(140, 70), (170, 44), (200, 70)], RED)
    p.rect(146, 70, 194, 110, (0xF0, 0xE0, 0xC0))
    p.rect(163, 86, 177, 110, BROWN)
    p.line(220, 110, 220, 76, GREEN, 3)
    for a in range(0, 360, 60):
        p.ellipse(220 + 8 * math.cos(math.radians(a)), 70 + 8 * math.sin(math.radians(a)), 5, 5, RED)
    p.ellipse(220, 70, 4, 4, YELLOW)
    return p


# The family picture's people, left to right: (centre x, top, height, shirt, hair, skirt). The
# lesson's picture map has one area per person, 60 pixels wide around each centre.
FAMILY = [
    (40, 40, 130, BROWN, GREY, False),  # grand-père
    (100, 44, 126, (0x90, 0x50, 0xA0), GREY, True),  # grand-mère
    (160, 30, 140, BLUE, BROWN, False),  # père
    (220, 36, 134, RED, YELLOW, True),  # mère
    (280, 80, 90, GREEN, BROWN, False),  # fils
    (340, 90, 80, YELLOW, YELLOW, True),  # fille
]


def family():
    p = Picture(380, 180, (0xFB, 0xF4, 0xE6))
    p.rect(0, 168, 380, 180, (0xC8, 0xB0, 0x90))
    for cx, top, height, shirt, hair, skirt in FAMILY:
        person(p, cx, top, height, shirt, hair, skirt)
    return p


def clock():
    p = Picture(160, 160)
    p.ellipse(80, 80, 74, 74, BLUE)
    p.ellipse(80, 80, 68, 68, WHITE)
    for hour in range(12):
        a = math.radians(hour * 30)
        p.ellipse(80 + 58 * math.sin(a), 80 - 58 * math.cos(a), 4 if hour % 3 == 0 else 2,
                  4 if hour % 3 == 0 else 2, BLACK)
    # Half past three: "Il est trois heures et demie."
    p.line(80, 80, 80 + 30 * math.sin(math.radians(105)), 80 - 30 * math.cos(math.radians(105)), BLACK, 5)
    p.line(80, 80, 80, 132, BLACK, 3)
    p.ellipse(80, 80, 5, 5, RED)
    return p


def cafe():
    p = Picture(240, 150, (0xF6, 0xEC, 0xDC))
    p.rect(0, 110, 240, 150, BROWN)
    # a cup of coffee with a saucer, a croissant and a glass of water
    p.ellipse(70, 108, 46, 7, WHITE)
    p.polygon([(40, 60), (100, 60), (92, 104), (48, 104)], WHITE)
    p.ellipse(70, 62, 30, 6, (0x5A, 0x32, 0x18))
    p.ellipse(106, 78, 12, 12, WHITE)
    p.ellipse(106, 78, 6, 6, (0xF6, 0xEC, 0xDC))
    p.line(60, 50, 64, 30, GREY, 2)
    p.line(76, 50, 80, 28, GREY, 2)
    p.polygon([(130, 100), (150, 80), (175, 74), (200, 80), (220, 100), (175, 92)], (0xD8, 0x98, 0x40))
    p.rect(192, 40, 214, 100, (0xCC, 0xE6, 0xF6))
    p.rect(192, 56, 214, 100, (0x9C, 0xCC, 0xEE))
    return p


# The town picture's buildings: (name, left, top, right, bottom); the lesson's picture map has an
# area over each.
TOWN = [
    ("la gare", 10, 70, 110, 160),
    ("l'église", 130, 20, 200, 160),
    ("la boulangerie", 220, 80, 300, 160),
    ("la poste", 320, 70, 400, 160),
    ("le musée", 420, 60, 530, 160),
]


def town():
    p = Picture(540, 200, SKY)
    p.rect(0, 160, 540, 200, (0x90, 0x90, 0x90))
    p.rect(0, 176, 540, 180, WHITE)
    colours = [(0xB0, 0x60, 0x40), (0xE8, 0xDC, 0xC0), (0xF0, 0xC0, 0x60), YELLOW, (0xD8, 0xD8, 0xE8)]
    for (name, left, top, right, bottom), colour in zip(TOWN, colours):
        p.rect(left, top, right, bottom, colour)
        p.frame(left, top, right, bottom, BLACK)
        for wx in range(left + 12, right - 20, 26):
            p.rect(wx, top + 20, wx + 14, top + 40, SKY)
        p.rect((left + right) // 2 - 9, bottom - 32, (left + right) // 2 + 9, bottom, BROWN)
    p.polygon([(130, 20), (165, 0), (200, 20)], GREY)  # the church's roof
    p.line(165, 0, 165, -10, BLACK, 2)
    p.ellipse(60, 82, 10, 10, WHITE)  # the station clock
    p.line(60, 82, 60, 75, BLACK, 2)
    p.polygon([(420, 60), (475, 36), (530, 60)], (0xB8, 0xB8, 0xC8))  # the museum's pediment
    for cx in range(434, 530, 24):
        p.rect(cx, 64, cx + 8, 128, WHITE)
    return p


def etre_avoir():
    # A happy figure (être: "je suis content") and a figure holding a cat (avoir: "j'ai un chat").
    p = Picture(240, 150, (0xFF, 0xF8, 0xE8))
    person(p, 60, 30, 110, BLUE)
    for a in range(20, 161, 10):  # a smile
        p.rect(int(60 + 7 * math.cos(math.radians(a))), int(48 + 5 * math.sin(math.radians(a))),
               int(60 + 7 * math.cos(math.radians(a))) + 2, int(48 + 5 * math.sin(math.radians(a))) + 2, BLACK)
    person(p, 170, 30, 110, GREEN)
    p.ellipse(200, 96, 18, 12, GREY)
    p.ellipse(214, 84, 9, 9, GREY)
    p.polygon([(208, 78), (211, 70), (214, 78)], GREY)
    p.polygon([(214, 78), (217, 70), (220, 78)], GREY)
    return p


def verbs():
    # Someone who sings (chanter) and someone who dances (danser) under music notes.
    p = Picture(240, 150, (0xF0, 0xF4, 0xFF))
    person(p, 70, 40, 100, RED)
    person(p, 170, 40, 100, (0x90, 0x50, 0xA0), YELLOW, True)
    for x, y in ((30, 30), (110, 18), (200, 26)):
        p.ellipse(x, y, 6, 5, BLACK)
        p.line(x + 5, y, x + 5, y - 20, BLACK, 2)
    return p


def adjectives():
    # A small grey house and a big red one; a little white dog and a big black one.
    p = Picture(240, 150, SKY)
    p.rect(0, 130, 240, 150, GREEN)
    p.rect(20, 100, 60, 130, (0xC8, 0xC8, 0xC8))
    p.polygon([(16, 100), (40, 84), (64, 100)], GREY)
    p.rect(80, 50, 160, 130, RED)
    p.polygon([(72, 50), (120, 14), (168, 50)], (0x80, 0x20, 0x20))
    p.ellipse(180, 124, 10, 6, WHITE)
    p.ellipse(188, 116, 5, 5, WHITE)
    p.ellipse(208, 116, 16, 10, BLACK)
    p.ellipse(222, 102, 8, 8, BLACK)
    return p


def questions():
    p = Picture(200, 150, (0xFF, 0xF6, 0xE0))
    # a big question mark drawn from an arc, a stroke and a dot
    for a in range(-200, 60, 4):
        r = math.radians(a)
        p.ellipse(100 + 38 * math.cos(r), 52 + 34 * math.sin(r), 8, 8, BLUE)
    p.line(126, 78, 100, 96, BLUE, 14)
    p.rect(94, 96, 107, 112, BLUE)
    p.ellipse(100, 130, 9, 9, BLUE)
    return p


PAPER = (0xF6, 0xF6, 0xF6)


def calendar(p, left, header):
    """A calendar leaf 140 x 120 with four weeks of days."""
    p.rect(left, 20, left + 140, 140, PAPER)
    p.frame(left, 20, left + 140, 140, BLACK, 2)
    p.rect(left, 20, left + 140, 44, header)
    for row in range(4):
        for col in range(5):
            p.rect(left + 10 + col * 26, 54 + row * 21, left + 26 + col * 26, 68 + row * 21, (0xC0, 0xC8, 0xD8))


def future():
    # Tomorrow circled and an arrow forward.
    p = Picture(240, 150)
    calendar(p, 30, RED)
    p.ellipse(100, 82, 14, 11, RED)
    p.ellipse(100, 82, 11, 8, PAPER)
    p.rect(182, 74, 214, 88, GREEN)
    p.polygon([(212, 64), (234, 81), (212, 98)], GREEN)
    return p


def past():
    # Yesterday crossed out and an arrow into the past.
    p = Picture(240, 150)
    calendar(p, 70, BLUE)
    p.line(92, 74, 120, 102, RED, 4)
    p.line(120, 74, 92, 102, RED, 4)
    p.rect(26, 74, 58, 88, BROWN)
    p.polygon([(28, 64), (6, 81), (28, 98)], BROWN)
    return p


def tiles():
    """Mosaic tiles: foods (60 x 40 and 30 x 20) and colours (60 x 40 and 30 x 20)."""
    out = {}

    def food(kind, w, h):
        p = Picture(w, h, (0xFF, 0xFA, 0xF0))
        s = w / 60
        if kind == "pomme":
            p.ellipse(30 * s, 22 * s, 13 * s, 13 * s, RED)
            p.line(30 * s, 10 * s, 33 * s, 4 * s, BROWN, max(1, int(2 * s)))
        elif kind == "banane":
            for a in range(200, 340, 3):
                r = math.radians(a)
                p.ellipse(30 * s + 20 * s * math.cos(r), 8 * s - 22 * s * math.sin(r), 4 * s, 4 * s, YELLOW)
        elif kind == "fromage":
            p.polygon([(12 * s, 30 * s), (48 * s, 30 * s), (48 * s, 16 * s), (12 * s, 24 * s)], YELLOW)
            p.ellipse(36 * s, 24 * s, 3 * s, 2 * s, (0xE0, 0xA8, 0x20))
        elif kind == "pain":
            p.ellipse(30 * s, 20 * s, 26 * s, 7 * s, (0xD8, 0x98, 0x40))
            for x in (18, 30, 42):
                p.line(x * s - 3 * s, 17 * s, x * s + 3 * s, 23 * s, (0xA0, 0x60, 0x20), max(1, int(2 * s)))
        elif kind == "raisin":
            for x, y in ((24, 12), (32, 12), (40, 12), (28, 19), (36, 19), (32, 26)):
                p.ellipse(x * s, y * s, 4 * s, 4 * s, (0x80, 0x30, 0x90))
        return p

    for kind in ("pomme", "banane", "fromage", "pain", "raisin"):
        out["m-%s.bmp" % kind] = food(kind, 60, 40)
        out["m-%s-klein.bmp" % kind] = food(kind, 30, 20)
    colours = {"rouge": RED, "bleu": BLUE, "vert": GREEN, "jaune": YELLOW, "noir": BLACK, "blanc": WHITE}
    for name, colour in colours.items():
        for size, suffix in (((60, 40), ""), ((30, 20), "-klein")):
            p = Picture(size[0], size[1], colour)
            p.frame(0, 0, size[0], size[1], (0xD0, 0xD0, 0xD0))
            out["m-%s%s.bmp" % (name, suffix)] = p
    return out


def recorder_buttons():
    """40 x 40: a red dot to record, a green triangle to play; the active ones lit and ringed."""
    out = {}
    for active in (0, 1):
        background = (0xFF, 0xF0, 0xC0) if active else LIGHT
        rec = Picture(40, 40, background)
        rec.frame(0, 0, 40, 40, BLUE)
        if active:
            rec.ellipse(20, 20, 15, 15, RED)
            rec.ellipse(20, 20, 12, 12, background)
        rec.ellipse(20, 20, 9, 9, (0xFF, 0x20, 0x20) if active else (0xA0, 0x30, 0x30))
        out["rec%d.bmp" % active] = rec
        play = Picture(40, 40, background)
        play.frame(0, 0, 40, 40, BLUE)
        play.polygon([(13, 9), (31, 20), (13, 31)], (0x20, 0xC0, 0x40) if active else (0x30, 0x80, 0x40))
        if active:
            play.frame(4, 4, 36, 36, (0x20, 0xC0, 0x40), 2)
        out["play%d.bmp" % active] = play
    return out


def speaker():
    """18 x 16, black on white: the sound links of the exercises, tinted by the pages (IMG COLOR)."""
    p = Picture(18, 16)
    p.rect(1, 5, 5, 11, BLACK)
    p.polygon([(4, 5), (9, 1), (9, 15), (4, 11)], BLACK)
    # Two sound waves: arcs round the cone's mouth.
    for radius in (4.5, 7.5):
        for degrees in range(-50, 51, 5):
            angle = math.radians(degrees)
            x = 9 + radius * math.cos(angle)
            y = 8 + radius * math.sin(angle)
            p.rect(int(x), int(round(y)), int(x) + 2, int(round(y)) + 1, BLACK)
    return p


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-pictures.py LESSON_FOLDER")
    folder = sys.argv[1]
    pictures = os.path.join(folder, "bilder")
    buttons = os.path.join(folder, "recorder")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(buttons, exist_ok=True)
    lessons = [greetings, articles, family, clock, cafe, town, etre_avoir, verbs, adjectives, questions,
               future, past]
    for number, draw in enumerate(lessons, 1):
        draw().save(os.path.join(pictures, "l%02d.bmp" % number))
    speaker().save(os.path.join(pictures, "laut.bmp"))
    for name, picture in tiles().items():
        picture.save(os.path.join(pictures, name))
    for name, picture in recorder_buttons().items():
        picture.save(os.path.join(buttons, name))
    with open(os.path.join(pictures, ".drawn"), "w") as f:
        f.write("drawn by make-pictures.py\n")


if __name__ == "__main__":
    main()
