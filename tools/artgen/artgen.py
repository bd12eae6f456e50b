#!/usr/bin/env python3
"""Generates the plug-in's bitmap artwork: the four toolbar image strips with their masks,
the context-menu item bitmaps, the About bitmap, the window icon and the client window's
cursors.

Usage: artgen.py OUTDIR [--preview FILE.png] [--cursor-preview FILE.png]

Toolbar cells are 16 x 15 pixel art in the 16 standard VGA colours, because the
toolbar's image list is created without a colour depth flag and so holds 4-bit images.
Strip images are black wherever their mask is white (the image list ORs the image over
the masked background). Unused cells are left empty. Standard library only.
"""

import math
import os
import struct
import sys
import zlib

VGA = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
# Letters of the pixel-art grids; '.' is transparent.
INK = {'k': 0, 'm': 1, 'g': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, 's': 7,
       'd': 8, 'r': 9, 'l': 10, 'y': 11, 'b': 12, 'f': 13, 'c': 14, 'w': 15}
BLACK, GRAY, SILVER, WHITE = 0, 8, 7, 15
CELL_W, CELL_H = 16, 15


class Picture:
    """A grid of VGA palette indices; None is transparent."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[None] * width for _ in range(height)]

    @staticmethod
    def from_rows(rows, width=CELL_W, height=CELL_H):
        if len(rows) != height:
            raise ValueError('grid has %d rows, expected %d' % (len(rows), height))
        pic = Picture(width, height)
        for y, row in enumerate(rows):
            if len(row) != width:
                raise ValueError('row %d %r has %d columns, expected %d' % (y, row, len(row), width))
            for x, ch in enumerate(row):
                pic.px[y][x] = None if ch == '.' else INK[ch]
        return pic

    def copy(self):
        pic = Picture(self.width, self.height)
        pic.px = [row[:] for row in self.px]
        return pic

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, left, top, right, bottom, edge, fill=None):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                border = x in (left, right) or y in (top, bottom)
                if border:
                    self.set(x, y, edge)
                elif fill is not None:
                    self.set(x, y, fill)

    def polyline(self, points, colour):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, colour)


def disabled(pic):
    """The classic engraved look: the dark parts of the face in grey over a white
    shadow one pixel down and right; light fills vanish."""
    shape = [[c is not None and c not in (WHITE, SILVER, INK['y'], INK['c'], INK['l'])
              for c in row] for row in pic.px]
    out = Picture(pic.width, pic.height)
    for y in range(pic.height):
        for x in range(pic.width):
            if shape[y][x]:
                out.set(x + 1, y + 1, WHITE)
    for y in range(pic.height):
        for x in range(pic.width):
            if shape[y][x]:
                out.set(x, y, GRAY)
    return out


def recolour(pic, mapping):
    out = pic.copy()
    for row in out.px:
        for x, c in enumerate(row):
            if c in mapping:
                row[x] = mapping[c]
    return out


# ----------------------------------------------------------------------------------
# Toolbar faces (16 x 15)

ZOOM = Picture.from_rows([
    "................",
    "...kkkkk........",
    "..kwwccck.......",
    ".kwcccccck......",
    ".kwcccccck......",
    ".kccccccck......",
    ".kccccccck......",
    ".kccccccck......",
    "..kccccck.......",
    "...kkkkkmm......",
    "........mmm.....",
    ".........mmm....",
    "..........mmm...",
    "...........mmm..",
    "............mm..",
])

PAN = Picture.from_rows([
    ".......kk.......",
    "...kk.kwwk......",
    "..kwwkkwwkkk....",
    "..kwwkkwwkwwk...",
    "..kwwkkwwkwwk.k.",
    "..kwwkkwwkwwkkwk",
    "kk.kwwwwwwwwkwwk",
    "kwkkwwwwwwwwwwwk",
    "kwwkwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "...kwwwwwwwwk...",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
])

ZOOM_EXTENTS_ALL = Picture.from_rows([
    "kkkk........kkkk",
    "k..............k",
    "k.....bbbb.....k",
    "k.....bccb.....k",
    "......bbbb......",
    ".......kk.......",
    "....kkkkkkkk....",
    "....k......k....",
    "..bbbb....bbbb..",
    "..bccb....bccb..",
    "..bbbb....bbbb..",
    "k..............k",
    "k..............k",
    "k..............k",
    "kkkk........kkkk",
])

ZOOM_EXTENTS_SELECTED = Picture.from_rows([
    "kkkk........kkkk",
    "k..............k",
    "k..............k",
    "k..............k",
    "....rrrrrrrr....",
    "....rwwwwwwr....",
    "....rwwwwwwr....",
    "....rwwwwwwr....",
    "....rwwwwwwr....",
    "....rwwwwwwr....",
    "....rrrrrrrr....",
    "k..............k",
    "k..............k",
    "k..............k",
    "kkkk........kkkk",
])

LINK = Picture.from_rows([
    "...bbbbbbbb.....",
    "...bccccccb.....",
    "...bbbbbbbb.....",
    ".......k........",
    "......kkk.......",
    ".....k...k......",
    ".....k...k......",
    "......kkk.......",
    "......kkk.......",
    ".....k...k......",
    ".....k...k......",
    "......kkk.......",
    ".......k........",
    "...bbbbbbbb.....",
    "...bccccccb.....",
])

UNLINK = Picture.from_rows([
    "...bbbbbbbb.....",
    "...bccccccb.....",
    "...bbbbbbbb.....",
    ".......k........",
    "......kkk.......",
    ".....k...k......",
    "......k.k.......",
    ".r...........r..",
    "..r.........r...",
    "......k.k.......",
    ".....k...k......",
    "......kkk.......",
    ".......k........",
    "...bbbbbbbb.....",
    "...bccccccb.....",
])

SELECT = Picture.from_rows([
    "...k............",
    "...kk...........",
    "...kwk..........",
    "...kwwk.........",
    "...kwwwk........",
    "...kwwwwk.......",
    "...kwwwwwk......",
    "...kwwwwwwk.....",
    "...kwwwwwwwk....",
    "...kwwwwkkkkk...",
    "...kwwkwwk......",
    "...kwk.kwwk.....",
    "...kk...kwwk....",
    "...k.....kwwk...",
    "..........kk....",
])

MOVE = Picture.from_rows([
    ".......k........",
    "......kkk.......",
    ".....kkkkk......",
    ".......k........",
    "...k...k...k....",
    "..kk...k...kk...",
    ".kkkkkkkkkkkkk..",
    "..kk...k...kk...",
    "...k...k...k....",
    ".......k........",
    ".....kkkkk......",
    "......kkk.......",
    ".......k........",
    "................",
    "................",
])

CROSSING = Picture.from_rows([
    "................",
    ".k.k.k.k.k.k....",
    "................",
    ".k.........k....",
    "................",
    ".k......bbbbbbb.",
    "........bcccccb.",
    ".k......bcccccb.",
    "........bcccccb.",
    ".k......bbbbbbb.",
    "................",
    ".k.k.k.k.k.k....",
    "................",
    "................",
    "................",
])

WINDOW = Picture.from_rows([
    "................",
    ".k.k.k.k.k.k....",
    "................",
    ".k.........k....",
    "....bbbbb.......",
    ".k..bcccb..k....",
    "....bcccb.......",
    ".k..bcccb..k....",
    "....bbbbb.......",
    ".k.........k....",
    "................",
    ".k.k.k.k.k.k....",
    "................",
    "................",
    "................",
])


def sync_face(toward_diagram, arrow):
    """Host viewport on the left, diagram box on the right, an arrow saying whose
    selection wins."""
    if toward_diagram:
        middle = ["...a..", "...aa.", "aaaaaa", "...aa.", "...a.."]
    else:
        middle = ["..a...", ".aa...", "aaaaaa", ".aa...", "..a..."]
    left = ["kcctk", "ktttk", "ktttk", "ktttk", "kkkkk"]
    right = ["bcccb", "bcccb", "bcccb", "bcccb", "bbbbb"]
    rows = ["." * 16] * 4 + ["kkkkk......bbbbb"]
    for i in range(5):
        rows.append(left[i] + middle[i].replace('a', arrow) + right[i])
    rows += ["..k.............", ".kkk............"] + ["." * 16] * 3
    return Picture.from_rows(rows)


CUBE = Picture.from_rows([
    "................",
    "................",
    "....kkkkkkkkk...",
    "...kccccccckk...",
    "..kcccccccknk...",
    ".kkkkkkkkknnk...",
    ".kbbbbbbbknnk...",
    ".kbbbbbbbknnk...",
    ".kbbbbbbbknnk...",
    ".kbbbbbbbknnk...",
    ".kbbbbbbbknnk...",
    ".kbbbbbbbknk....",
    ".kbbbbbbbkk.....",
    ".kkkkkkkkk......",
    "................",
])

BULB = Picture.from_rows([
    ".....kkkkk......",
    "....kyyyyyk.....",
    "...kyywyyyyk....",
    "...kywyyyyyk....",
    "...kyyyyyyyk....",
    "...kyyyyyyyk....",
    "....kyyyyyk.....",
    ".....kyyyk......",
    ".....kyyyk......",
    ".....kdddk......",
    ".....ksssk......",
    ".....kdddk......",
    "......kkk.......",
    "................",
    "................",
])

CAMERA = Picture.from_rows([
    "................",
    "................",
    "..kkk..kkk......",
    ".kdddkkdddk.....",
    ".kdddkkdddk.....",
    "..kkk..kkk......",
    "kkkkkkkkkkkk....",
    "kddddddddddk..kk",
    "kdwwdddddddk.kdk",
    "kdwddddddddkkddk",
    "kddddddddddkkddk",
    "kddddddddddk.kdk",
    "kkkkkkkkkkkk..kk",
    "................",
    "................",
])


def spline_face():
    pic = Picture(CELL_W, CELL_H)
    points = [(x, 7 - int(round(4.5 * math.sin((x - 1) * 2 * math.pi / 13)))) for x in range(1, 15)]
    pic.polyline(points, INK['n'])
    pic.polyline([(x, y + 1) for x, y in points], INK['b'])
    for x, y in (points[0], points[len(points) // 2], points[-1]):
        pic.rect(x - 1, y - 1, x + 1, y + 1, BLACK, BLACK)
    return pic


def helper_face():
    """The wire-frame dummy box of helper objects."""
    return recolour(CUBE, {INK['c']: None, INK['b']: None, INK['n']: None, BLACK: INK['g']})


def space_warp_face():
    pic = Picture(CELL_W, CELL_H)
    for base in (3, 7, 11):
        points = [(x, base + int(round(1.6 * math.sin(x * 2 * math.pi / 8)))) for x in range(0, 16)]
        pic.polyline(points, INK['p'])
        pic.polyline([(x, y + 1) for x, y in points], INK['f'])
    return pic


# Cells of each strip by index within the strip; every other cell stays empty.
def strip_cells():
    sync_host_on = sync_face(True, 'r')
    sync_host_off = sync_face(True, 'd')
    sync_diagram_on = sync_face(False, 'r')
    sync_diagram_off = sync_face(False, 'd')
    strip1 = {0: ZOOM, 1: disabled(ZOOM),
              4: ZOOM_EXTENTS_ALL, 5: disabled(ZOOM_EXTENTS_ALL),
              6: ZOOM_EXTENTS_SELECTED, 7: disabled(ZOOM_EXTENTS_SELECTED),
              14: PAN, 15: disabled(PAN)}
    strip2 = {48 - 44: LINK, 49 - 44: disabled(LINK),
              50 - 44: UNLINK, 51 - 44: disabled(UNLINK),
              54 - 44: SELECT, 55 - 44: disabled(SELECT),
              64 - 44: MOVE, 65 - 44: disabled(MOVE),
              # synchronisation: pressed, pressed disabled, released, released disabled
              122 - 44: sync_host_on, 123 - 44: disabled(sync_host_on),
              124 - 44: sync_host_off, 125 - 44: disabled(sync_host_off),
              126 - 44: sync_diagram_on, 127 - 44: disabled(sync_diagram_on),
              128 - 44: sync_diagram_off, 129 - 44: disabled(sync_diagram_off)}
    strip3 = {134 - 130: WINDOW, 135 - 130: disabled(WINDOW),
              136 - 130: CROSSING, 137 - 130: disabled(CROSSING)}
    strip4 = {0: CUBE, 1: spline_face(), 2: BULB, 3: CAMERA, 4: helper_face(), 5: space_warp_face()}
    # (image resource, mask resource, cell count, cells)
    return [(279, 280, 44, strip1), (103, 104, 86, strip2), (118, 117, 32, strip3), (153, 155, 7, strip4)]


def compose_strip(count, cells):
    pic = Picture(CELL_W * count, CELL_H)
    for index, cell in cells.items():
        if not 0 <= index < count:
            raise ValueError('cell %d outside a strip of %d' % (index, count))
        for y in range(CELL_H):
            for x in range(CELL_W):
                pic.px[y][index * CELL_W + x] = cell.px[y][x]
    return pic


# ----------------------------------------------------------------------------------
# Context-menu item bitmaps (13 x 13)

MENU_MOVE = [
    "......k......",
    ".....kkk.....",
    "....kkkkk....",
    "......k......",
    "..k...k...k..",
    ".kk...k...kk.",
    "kkkkkkkkkkkkk",
    ".kk...k...kk.",
    "..k...k...k..",
    "......k......",
    "....kkkkk....",
    ".....kkk.....",
    "......k......",
]
MENU_ZOOM = [
    "..kkkk.......",
    ".kwccck......",
    "kwccccck.....",
    "kcccccck.....",
    "kcccccck.....",
    "kcccccck.....",
    ".kcccck......",
    "..kkkkmm.....",
    "......mmm....",
    ".......mmm...",
    "........mmm..",
    ".........mmm.",
    "..........mm.",
]
MENU_PAN = [
    ".....k.......",
    "..k.kwk.k....",
    ".kwkkwkkwk...",
    ".kwkkwkkwkk..",
    ".kwkkwkkwkwk.",
    ".kwwwwwwwkwk.",
    "kkwwwwwwwwwk.",
    "kwkwwwwwwwwk.",
    "kwwwwwwwwwwk.",
    ".kwwwwwwwwk..",
    "..kwwwwwwwk..",
    "...kwwwwwk...",
    "...kkkkkkk...",
]
MENU_UNLINK = [
    "bbbbb........",
    "bcccb........",
    "bbbbb........",
    "..k..........",
    "..k...r......",
    "..kkk.r.kkk..",
    "......r...k..",
    "..........k..",
    "..........k..",
    "........bbbbb",
    "........bcccb",
    "........bbbbb",
    ".............",
]
MENU_RING = [
    "....kkkkk....",
    "..kk.....kk..",
    ".k.........k.",
    ".k.........k.",
    "k...........k",
    "k...........k",
    "k...........k",
    "k...........k",
    "k...........k",
    ".k.........k.",
    ".k.........k.",
    "..kk.....kk..",
    "....kkkkk....",
]


def menu_bitmaps():
    ring = Picture.from_rows(MENU_RING, 13, 13)
    struck = ring.copy()
    struck.line(1, 11, 11, 1, INK['r'])
    struck.line(2, 11, 11, 2, INK['r'])
    pics = {139: Picture.from_rows(MENU_MOVE, 13, 13), 140: Picture.from_rows(MENU_ZOOM, 13, 13),
            282: Picture.from_rows(MENU_PAN, 13, 13), 281: Picture.from_rows(MENU_UNLINK, 13, 13),
            142: ring, 148: struck}
    return pics


# ----------------------------------------------------------------------------------
# The About bitmap and the icon: a small hierarchy diagram.

def diagram_rgb(width, height):
    """24-bit picture: a soft vertical gradient with a tree of boxes and parent lines."""
    top, bottom = (0x2B, 0x4C, 0x7E), (0xE8, 0xEE, 0xF6)
    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        rows.append([tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))] * width)
    rows = [r[:] for r in rows]

    def put(x, y, c):
        if 0 <= x < width and 0 <= y < height:
            rows[y][x] = c

    def box(cx, cy, w, h, fill):
        for y in range(cy - h // 2, cy + h // 2 + 1):
            for x in range(cx - w // 2, cx + w // 2 + 1):
                edge = y in (cy - h // 2, cy + h // 2) or x in (cx - w // 2, cx + w // 2)
                put(x, y, (0, 0, 0) if edge else fill)

    def line(x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            put(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps, (0x20, 0x20, 0x20))

    s = width / 80.0
    bw, bh = int(16 * s), int(9 * s) | 1
    levels = [[(40, 18)], [(20, 52), (60, 52)], [(10, 86), (30, 86), (60, 86)], [(50, 120), (70, 120)]]
    parents = {(20, 52): (40, 18), (60, 52): (40, 18), (10, 86): (20, 52), (30, 86): (20, 52),
               (60, 86): (60, 52), (50, 120): (60, 86), (70, 120): (60, 86)}
    fills = [(0xFF, 0xE0, 0x80), (0x9C, 0xD8, 0xFF), (0xB8, 0xF0, 0xB0), (0xFF, 0xB8, 0xD0)]
    scale_y = height / 140.0
    for child, parent in parents.items():
        line(int(parent[0] * s), int(parent[1] * scale_y) + bh // 2,
             int(child[0] * s), int(child[1] * scale_y) - bh // 2)
    for depth, level in enumerate(levels):
        for cx, cy in level:
            box(int(cx * s), int(cy * scale_y), bw, bh, fills[depth])
    return rows


def icon_picture(size):
    """The icon in VGA colours: three boxes and their links on a transparent ground."""
    pic = Picture(size, size)
    u = size / 16.0

    def box(x0, y0, x1, y1, fill):
        pic.rect(int(x0 * u), int(y0 * u), int(x1 * u) - 1, int(y1 * u) - 1, BLACK, fill)

    pic.line(int(8 * u), int(5 * u), int(4 * u), int(11 * u), BLACK)
    pic.line(int(8 * u), int(5 * u), int(12 * u), int(11 * u), BLACK)
    box(4.5, 0.5, 11.5, 5.5, INK['y'])
    box(0.5, 10.5, 7.5, 15.5, INK['c'])
    box(8.5, 10.5, 15.5, 15.5, INK['l'])
    return pic



# ----------------------------------------------------------------------------------
# Cursors (32 x 32, black and white over transparency, with a hot spot)

CUR = 32

ARROW = [
    "k...........",
    "kk..........",
    "kwk.........",
    "kwwk........",
    "kwwwk.......",
    "kwwwwk......",
    "kwwwwwk.....",
    "kwwwwwwk....",
    "kwwwwwwwk...",
    "kwwwwwwwwk..",
    "kwwwwwwwwwk.",
    "kwwwwwwkkkkk",
    "kwwwkwwk....",
    "kwwkkwwk....",
    "kwk..kwwk...",
    "kk...kwwk...",
    "k.....kwwk..",
    "......kwwk..",
    ".......kk...",
]


def blank_cursor():
    return Picture(CUR, CUR)


def stamp(pic, rows, x0, y0):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                pic.set(x0 + x, y0 + y, INK[ch])


def outlined_line(pic, x0, y0, x1, y1):
    """A black line with a white edge on either side, readable on any ground."""
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        pic.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, WHITE)
    pic.line(x0, y0, x1, y1, BLACK)


def arrow_cursor():
    pic = blank_cursor()
    stamp(pic, ARROW, 0, 0)
    return pic


def sign_cursor(plus):
    """The arrow with a plus (adds to the selection) or a minus (removes from it)."""
    pic = arrow_cursor()
    pic.rect(14, 16, 24, 26, BLACK, WHITE)
    pic.line(16, 21, 22, 21, BLACK)
    if plus:
        pic.line(19, 18, 19, 24, BLACK)
    return pic


def cross_cursor():
    """A thin cross with an open centre; the hot spot is the centre."""
    pic = blank_cursor()
    for a, b in ((0, 12), (18, 31)):
        outlined_line(pic, a, 15, b, 15)
        outlined_line(pic, 15, a, 15, b)
    return pic


def move_cursor():
    """Four arrows out from the centre."""
    pic = blank_cursor()
    outlined_line(pic, 4, 15, 26, 15)
    outlined_line(pic, 15, 4, 15, 26)
    heads = [[(15, 1), (11, 5), (19, 5)], [(15, 29), (11, 25), (19, 25)],
             [(1, 15), (5, 11), (5, 19)], [(29, 15), (25, 11), (25, 19)]]
    for tip, a, b in heads:
        for (x0, y0), (x1, y1) in ((tip, a), (tip, b), (a, b)):
            outlined_line(pic, x0, y0, x1, y1)
    fill_triangle(pic, (15, 2), (12, 5), (18, 5))
    fill_triangle(pic, (15, 28), (12, 25), (18, 25))
    fill_triangle(pic, (2, 15), (5, 12), (5, 18))
    fill_triangle(pic, (28, 15), (25, 12), (25, 18))
    return pic


def fill_triangle(pic, a, b, c):
    xs = [p[0] for p in (a, b, c)]
    ys = [p[1] for p in (a, b, c)]

    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])

    for y in range(min(ys), max(ys) + 1):
        for x in range(min(xs), max(xs) + 1):
            s1, s2, s3 = side(a, b, (x, y)), side(b, c, (x, y)), side(c, a, (x, y))
            if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                pic.set(x, y, BLACK)


def small_box(pic, left, top, hatched=False):
    """A diagram box of 9 x 6 pixels: white, or hatched like a hidden box."""
    pic.rect(left, top, left + 8, top + 5, BLACK, WHITE)
    if hatched:
        for y in range(top + 1, top + 5):
            for x in range(left + 1, left + 8):
                if (x - y) % 3 == 0:
                    pic.set(x, y, BLACK)


def chain(pic, x, y0, y1):
    """Two chain links standing on each other between y0 and y1."""
    mid = (y0 + y1) // 2
    pic.rect(x - 1, y0, x + 1, mid, BLACK, WHITE)
    pic.rect(x - 1, mid, x + 1, y1, BLACK, WHITE)


def no_sign(pic, cx, cy, r):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = math.hypot(x - cx, y - cy)
            if r - 1.5 <= d <= r + 0.5:
                pic.set(x, y, BLACK)
            elif d < r - 1.5:
                pic.set(x, y, WHITE)
    pic.line(cx - r + 2, cy + r - 2, cx + r - 2, cy - r + 2, BLACK)
    pic.line(cx - r + 3, cy + r - 2, cx + r - 2, cy - r + 3, BLACK)


QUESTION = [
    ".kkkk.",
    "kk..kk",
    "....kk",
    "...kk.",
    "..kk..",
    "..kk..",
    "......",
    "..kk..",
]


def linked_cursor(upper):
    """The arrow, and below it a glyph chained to a box: upper draws the glyph at the top."""
    pic = arrow_cursor()
    upper(pic)
    chain(pic, 23, 19, 25)
    small_box(pic, 19, 25)
    return pic


def link_selected_cursor():
    return linked_cursor(lambda pic: small_box(pic, 19, 13))


def link_target_cursor():
    return linked_cursor(lambda pic: small_box(pic, 19, 13, hatched=True))


def link_refused_cursor():
    return linked_cursor(lambda pic: no_sign(pic, 23, 14, 5))


def line_cursor():
    def question(pic):
        pic.rect(19, 9, 27, 19, WHITE, WHITE)
        stamp(pic, QUESTION, 20, 10)
    return linked_cursor(question)


HAND = [
    "..........kk.........",
    "......kk.kwwkkk......",
    ".....kwwkkwwkwwk.....",
    ".....kwwkkwwkwwk.k...",
    "......kwwkkwwkwwkwk..",
    "......kwwkkwwkwwkwwk.",
    "..kk...kwwkwwkwwkwwk.",
    ".kwwk..kwwkwwkwwkwwk.",
    ".kwwwk.kwwwwwwwwwwwk.",
    "..kwwwkkwwwwwwwwwwwk.",
    "...kwwwkwwwwwwwwwwwk.",
    "....kwwwwwwwwwwwwwk..",
    "....kwwwwwwwwwwwwwk..",
    ".....kwwwwwwwwwwwwk..",
    "......kwwwwwwwwwwk...",
    ".......kwwwwwwwwwk...",
    "........kwwwwwwwk....",
    "........kwwwwwwwk....",
    "........kkkkkkkkk....",
]


def hand_cursor():
    pic = blank_cursor()
    stamp(pic, HAND, 5, 6)
    return pic


def magnifier_cursor():
    pic = blank_cursor()
    cx, cy, r = 12, 12, 9
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = math.hypot(x - cx, y - cy)
            if r - 1.5 <= d <= r + 0.5:
                pic.set(x, y, BLACK)
            elif d < r - 1.5:
                pic.set(x, y, WHITE)
    for i in range(9):
        for w in range(-1, 2):
            pic.set(19 + i + w, 19 + i, BLACK)
            pic.set(19 + i, 19 + i + w, BLACK)
    return pic


def cursors():
    """Resource number: (picture, hot spot)."""
    return {
        112: (link_selected_cursor(), (0, 0)),
        113: (link_target_cursor(), (0, 0)),
        114: (move_cursor(), (15, 15)),
        115: (link_refused_cursor(), (0, 0)),
        132: (sign_cursor(True), (0, 0)),
        133: (arrow_cursor(), (0, 0)),
        134: (cross_cursor(), (15, 15)),
        190: (hand_cursor(), (15, 15)),
        191: (magnifier_cursor(), (12, 12)),
        315: (sign_cursor(False), (0, 0)),
        316: (line_cursor(), (0, 0)),
    }


def masked_rows(pic, xor_row_bytes, put):
    """The XOR and AND masks of an icon or cursor image, bottom-up: transparent pixels set
    in the AND mask and black in the XOR image; put(row, x, colour) writes the others."""
    xor, andm = bytearray(), bytearray()
    and_row = ((pic.width + 31) // 32) * 4
    for y in range(pic.height - 1, -1, -1):
        row, mrow = bytearray(xor_row_bytes), bytearray(and_row)
        for x in range(pic.width):
            c = pic.px[y][x]
            if c is None:
                mrow[x // 8] |= 0x80 >> (x % 8)
                c = BLACK
            put(row, x, c)
        xor += row
        andm += mrow
    return xor, andm


def cur(pic, hotspot):
    """A cursor file of one 32 x 32 monochrome image: white and black over transparency."""
    def put(row, x, c):
        if c != BLACK:
            row[x // 8] |= 0x80 >> (x % 8)

    xor, andm = masked_rows(pic, ((pic.width + 31) // 32) * 4, put)
    palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    header = struct.pack('<IiiHHIIiiII', 40, pic.width, pic.height * 2, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
    data = header + palette + bytes(xor) + bytes(andm)
    entry = struct.pack('<BBBBHHII', pic.width, pic.height, 2, 0, hotspot[0], hotspot[1], len(data), 6 + 16)
    return struct.pack('<HHH', 0, 2, 1) + entry + data


def cursor_preview(zoom=4):
    """Every cursor on a grey ground, enlarged, in resource order; the hot spot in red."""
    items = sorted(cursors().items())
    gap = 4
    width = len(items) * (CUR + gap) * zoom
    height = (CUR + gap) * zoom
    rows = [[(0x80, 0x80, 0x80)] * width for _ in range(height)]
    for i, (_, (pic, hot)) in enumerate(items):
        for y in range(CUR):
            for x in range(CUR):
                c = pic.px[y][x]
                colour = None if c is None else VGA[c]
                if (x, y) == hot:
                    colour = (0xFF, 0, 0)
                if colour is None:
                    continue
                for dy in range(zoom):
                    for dx in range(zoom):
                        rows[y * zoom + dy][(i * (CUR + gap) + x) * zoom + dx] = colour
    return rows


# ----------------------------------------------------------------------------------
# File writers

def bmp_4bit(pic, transparent=BLACK):
    """A bottom-up 4-bit BMP with the VGA palette; transparent pixels get the given index."""
    row_bytes = ((pic.width + 7) // 8) * 4
    pixels = bytearray()
    for y in range(pic.height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(pic.width):
            c = pic.px[y][x]
            c = transparent if c is None else c
            row[x // 2] |= (c << 4) if x % 2 == 0 else c
        pixels += row
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in VGA)
    header = struct.pack('<IiiHHIIiiII', 40, pic.width, pic.height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(palette)
    return struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset) + header + palette + bytes(pixels)


def mask_of(pic):
    out = Picture(pic.width, pic.height)
    out.px = [[WHITE if c is None else BLACK for c in row] for row in pic.px]
    return out


def bmp_24bit(rows):
    height, width = len(rows), len(rows[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x, (r, g, b) in enumerate(rows[y]):
            row[x * 3:x * 3 + 3] = bytes((b, g, r))
        pixels += row
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    return struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset) + header + bytes(pixels)


def ico(pictures):
    """An icon file of 4-bit images with their AND masks."""
    images = []

    def put(row, x, c):
        row[x // 2] |= (c << 4) if x % 2 == 0 else c

    for pic in pictures:
        xor, andm = masked_rows(pic, ((pic.width + 7) // 8) * 4, put)
        palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in VGA)
        header = struct.pack('<IiiHHIIiiII', 40, pic.width, pic.height * 2, 1, 4, 0,
                             len(xor) + len(andm), 0, 0, 16, 0)
        images.append((pic, header + palette + bytes(xor) + bytes(andm)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pic, data in images:
        out += struct.pack('<BBBBHHII', pic.width % 256, pic.height % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b''.join(data for _, data in images)


def png(rows):
    """A plain RGB PNG, for looking at the artwork."""
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def preview(strips, zoom=4):
    """The used cells of every strip on a button-grey ground, enlarged, one strip a row."""
    used = [(sorted(cells.items())) for _, _, _, cells in strips]
    columns = max(len(u) for u in used)
    gap = 4
    width = columns * (CELL_W + gap) * zoom
    height = len(used) * (CELL_H + gap) * zoom
    rows = [[VGA[SILVER]] * width for _ in range(height)]
    for s, cells in enumerate(used):
        for i, (_, cell) in enumerate(cells):
            for y in range(CELL_H):
                for x in range(CELL_W):
                    c = cell.px[y][x]
                    if c is None:
                        continue
                    for dy in range(zoom):
                        for dx in range(zoom):
                            rows[(s * (CELL_H + gap) + y) * zoom + dy][(i * (CELL_W + gap) + x) * zoom + dx] = VGA[c]
    return rows


def write(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    strips = strip_cells()
    for image_id, mask_id, count, cells in strips:
        pic = compose_strip(count, cells)
        write(os.path.join(outdir, 'strip%d.bmp' % image_id), bmp_4bit(pic))
        write(os.path.join(outdir, 'strip%d.bmp' % mask_id), bmp_4bit(mask_of(pic)))
    for bitmap_id, pic in menu_bitmaps().items():
        write(os.path.join(outdir, 'menu%d.bmp' % bitmap_id), bmp_4bit(pic, transparent=WHITE))
    write(os.path.join(outdir, 'about159.bmp'), bmp_24bit(diagram_rgb(80, 140)))
    write(os.path.join(outdir, 'quillo137.ico'), ico([icon_picture(32), icon_picture(16)]))
    for cursor_id, (pic, hotspot) in cursors().items():
        write(os.path.join(outdir, 'cursor%d.cur' % cursor_id), cur(pic, hotspot))
    if '--cursor-preview' in argv:
        write(argv[argv.index('--cursor-preview') + 1], png(cursor_preview()))
    if '--preview' in argv:
        write(argv[argv.index('--preview') + 1], png(preview(strips)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
