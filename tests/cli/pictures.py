"""Writes small BMP and PNG files for the nimbo end-to-end scripts, without nimbo's help.

Pixels are rows from the top, each a list of (red, green, blue) tuples.
Use from a script: PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - ..., then
`import pictures`.
"""
import struct
import zlib


def bmp(path, pixels, bits=24, top_down=False):
    """An uncompressed 24- or 32-bit BMP, bottom-up unless top_down."""
    h, w = len(pixels), len(pixels[0])
    size = ((w * bits + 31) // 32) * 4
    rows = []
    for row in pixels:
        data = b"".join(bytes([b, g, r]) + (b"\xff" if bits == 32 else b"") for r, g, b in row)
        rows.append(data + b"\0" * (size - len(data)))
    if not top_down:
        rows.reverse()
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bits, 0, len(data), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + info + data)


def png(path, pixels):
    """An 8-bit RGB PNG."""
    h, w = len(pixels), len(pixels[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
