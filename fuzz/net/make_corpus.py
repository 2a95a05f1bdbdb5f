#!/usr/bin/env python3
"""Writes the seed corpora of fuzz_frames and fuzz_packet (run from anywhere).

The input layouts are described at the top of each fuzzer's source.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def frame(msg_type, payload):
    return struct.pack("<HH", len(payload), msg_type) + payload


def chunked(stream, sizes):
    """fuzz_frames' read plan: a size byte (n - 1) before each read of n bytes."""
    out, i, j = b"", 0, 0
    while i < len(stream):
        n = sizes[j % len(sizes)]
        j += 1
        piece = stream[i:i + n]
        out += bytes([len(piece) - 1]) + piece
        i += n
    return out


def packet_input(ops, frame_bytes):
    return bytes([len(ops)]) + bytes(ops) + frame_bytes


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


seed = bytes(range(1, 33))
s1 = frame(4, b"\x00" + struct.pack("<i", 1) + seed) + frame(18, b"\x00hello\x00") + frame(13, b"")
write("frames/plain_three", b"\x00" + chunked(s1, [3, 1, 7, 64]))
s2 = frame(28, b"\x00" + b"q" * 300) + frame(12, b"")
write("frames/keyed_two", b"\x01" + seed + chunked(s2, [5, 200, 2]))
s3 = b"".join(frame(50 + i, b"\x00" + bytes([i]) * 900) for i in range(12))
write("frames/burst_queue_full", b"\x02" + chunked(s3, [256]))
write("frames/too_long", b"\x00" + chunked(frame(10, b"ok") + b"\xfd\x1f\x05\x00" + b"x" * 40, [9]))

numbers = (b"\x00\x01" + struct.pack("<hHi", -2, 60000, 7) + struct.pack("<iIf", -3, 4000000000, 1.5)
           + b"name\x00")
write("packet/all_numbers",
      packet_input([0x01, 0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x48, 0x0C, 0x01], frame(18, numbers)))
wide = "h\u00e9".encode("utf-32-le") + b"\x00" * 4
write("packet/texts",
      packet_input([0x38, 0x09, 0x8A, 0x0A, 0x18], frame(20, b"longer text\x00short\x00" + wide + wide + b"x\x00")))
inner = struct.pack("<II", 0x0207, 6) + b"\x05\x00\x00\x00in"
write("packet/nested",
      packet_input([0x01, 0x0B, 0x04, 0x0E, 0x0F, 0x2D], frame(30, b"\x00" + inner + struct.pack("<i", 77))))
write("packet/bad_lengths",
      packet_input([0x0B, 0x08, 0x0A], frame(30, struct.pack("<II", 1, 0xFFFFFFF0))[:6] + b"\xff\xff"))
