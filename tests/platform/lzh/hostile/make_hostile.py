#!/usr/bin/env python3
"""Writes the hostile LZH archives of this folder from raw bytes.

Each archive tries one way of harming the machine that unpacks it (names escaping the target
folder, links, devices, lying sizes, damaged data). The expected outcome of each is in
lzh_hostile_test.cpp. Run from anywhere: python3 make_hostile.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def crc16(data, crc=0):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def level0(name, data, method=b"-lh0-", size=None, packed=None, crc=None):
    """A level-0 header entry with the given raw name bytes."""
    size = len(data) if size is None else size
    packed = len(data) if packed is None else packed
    crc = crc16(data) if crc is None else crc
    body = method + struct.pack("<IIIBBB", packed, size, 0x00210000, 0x20, 0, len(name)) + name
    body += struct.pack("<H", crc)
    return bytes([len(body), sum(body) & 0xFF]) + body + data


def level2(ext, data, method=b"-lh0-", size=None, packed=None, crc=None):
    """A level-2 header entry; ext is a list of (type, bytes) extended headers."""
    size = len(data) if size is None else size
    packed = len(data) if packed is None else packed
    crc = crc16(data) if crc is None else crc
    exts = [(0x00, b"\0\0")] + list(ext)
    tail = b""
    for kind, payload in exts:
        tail += struct.pack("<H", 3 + len(payload)) + bytes([kind]) + payload
    tail += struct.pack("<H", 0)
    head = method + struct.pack("<IIIBBH", packed, size, 1700000000, 0x20, 2, crc) + b"U"
    total = 2 + len(head) + len(tail)
    pad = b"\0" if total % 256 == 0 else b""
    total += len(pad)
    header = bytearray(struct.pack("<H", total) + head + tail + pad)
    # The common extended header carries the CRC of the whole header.
    at = 2 + len(head) + 2 + 1
    struct.pack_into("<H", header, at, crc16(bytes(header)))
    return bytes(header) + data


def name2(name, folder=None):
    ext = []
    if folder is not None:
        ext.append((0x02, folder))
    ext.append((0x01, name))
    return ext


def unix_mode(mode):
    return (0x50, struct.pack("<H", mode))


END = b"\0"
GOOD = b"good data\r\n" * 3

ARCHIVES = {
    # Names that climb out of the target folder, in every spelling.
    "dotdot_level0.lzh": level0(b"..\\..\\tw-hostile-evil.txt", b"evil") + END,
    "dotdot_slash_level0.lzh": level0(b"../tw-hostile-evil.txt", b"evil") + END,
    "dotdot_level2.lzh": level2(name2(b"tw-hostile-evil.txt", b"..\xff..\xff"), b"evil") + END,
    "dotdot_inner.lzh": level2(name2(b"tw-hostile-evil.txt", b"sub\xff..\xff..\xff"), b"evil") + END,
    "absolute_level0.lzh": level0(b"/tmp/tw-hostile-evil.txt", b"evil") + END,
    "absolute_backslash.lzh": level0(b"\\tw-hostile-evil.txt", b"evil") + END,
    "drive_letter.lzh": level0(b"C:\\tw-hostile-evil.txt", b"evil") + END,
    "drive_relative.lzh": level0(b"C:tw-hostile-evil.txt", b"evil") + END,
    # One good file beside a climbing one: the good one is unpacked, the other skipped.
    "mixed.lzh": level2(name2(b"good.txt"), GOOD) + level0(b"..\\tw-hostile-evil.txt", b"evil") + END,
    # A link to outside, then a file "through" it.
    "symlink.lzh": level2([unix_mode(0o120777), (0x01, b"link|/tmp")], b"", method=b"-lhd-")
    + level2(name2(b"tw-hostile-evil.txt", b"link\xff"), b"evil") + END,
    # A character device.
    "device.lzh": level2([unix_mode(0o020644), (0x01, b"tw-hostile-dev")], b"") + END,
    # Sizes and data that lie.
    "huge_declared.lzh": level0(b"huge.txt", b"x" * 16, method=b"-lh5-", size=1 << 30) + END,
    # Twenty entries that each stay under the entry limit but together declare 1.2 GiB.
    "huge_total.lzh": b"".join(
        level0(b"part%02d.txt" % i, b"x" * 16, method=b"-lh5-", size=60 << 20) for i in range(20)) + END,
    "crc_mismatch.lzh": level0(b"bad.txt", GOOD, crc=crc16(GOOD) ^ 0x1234) + END,
    "truncated_data.lzh": level0(b"cut.txt", GOOD)[:-10],
    "truncated_header.lzh": level2(name2(b"good.txt"), GOOD) + level2(name2(b"second.txt"), GOOD)[:14],
    "short_stored.lzh": level0(b"short.txt", GOOD[:10], size=len(GOOD), packed=10) + END,
    "bad_method.lzh": level0(b"odd.txt", GOOD, method=b"-zz9-") + END,
    "garbage.lzh": bytes((i * 73 + 11) & 0xFF for i in range(300)),
}

if __name__ == "__main__":
    for name, data in ARCHIVES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print(f"{len(ARCHIVES)} archives written to {HERE}")
