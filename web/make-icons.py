#!/usr/bin/python3
"""Draws the home-screen icons, icon-192.png and icon-512.png, into the given folder: the same
picture as icon.svg (a light ray bent by a prism on the game's dark blue), so no binary image
lives in the repository."""
import os
import struct
import sys
import zlib

BACKGROUND = (17, 23, 34)
PRISM = (232, 238, 247)
RAY_IN = (255, 255, 255)
RAYS_OUT = [(239, 83, 80), (255, 202, 40), (102, 187, 106), (66, 165, 245), (171, 71, 188)]


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def near_segment(x, y, p, q, width):
    px, py = q[0] - p[0], q[1] - p[1]
    t = max(0.0, min(1.0, ((x - p[0]) * px + (y - p[1]) * py) / (px * px + py * py)))
    dx, dy = x - (p[0] + t * px), y - (p[1] + t * py)
    return dx * dx + dy * dy <= width * width


def colour_at(u, v):
    """The picture in unit coordinates (0..1, y down)."""
    a, b, c = (0.5, 0.2), (0.22, 0.72), (0.78, 0.72)
    if inside_triangle(u, v, a, b, c):
        return PRISM
    if near_segment(u, v, (0.02, 0.62), (0.4, 0.46), 0.022):
        return RAY_IN
    for i, colour in enumerate(RAYS_OUT):
        end = (0.98, 0.44 + 0.07 * i)
        if near_segment(u, v, (0.6, 0.46 + 0.012 * i), end, 0.016):
            return colour
    return BACKGROUND


def png(size):
    samples = 2  # per axis, for smooth edges
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    colour = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    total = [t + c for t, c in zip(total, colour)]
            row += bytes(round(t / (samples * samples)) for t in total)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(folder, "icon-%d.png" % size), "wb") as f:
            f.write(png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
