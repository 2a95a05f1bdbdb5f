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


# fuzz_message_codecs: one whole frame per seed, of the account, login and common families.
def text(s):
    return s.encode() + b"\x00"


def login_reply(friends, notices):
    body = b"\x00\x4d" + struct.pack("<i", 5) + text("Budi") + bytes([1, 30, 4, 9, 6])
    body += struct.pack("<5i", 120, 300, 15, 900, 4) + b"\x02" + text("Halo") + struct.pack("<4H", 10, 3, 0, 0)
    body += b"\x0a" + struct.pack("<3f", 12.5, 299.0, 0.0) + struct.pack("<4i", 0, 0, 0, 0)
    body += struct.pack("<ii", 10, len(friends))
    for i, nick in enumerate(friends):
        body += struct.pack("<i", 100 + i) + text(nick) + bytes([i % 2, 1, 3, 0]) + struct.pack("<H", 50) + bytes(7)
    body += bytes(range(14)) + b"\x0a\x05"
    for r in range(6):
        body += struct.pack("<4iHfHf", 1000 * (r + 1), 10, 5, 20, 0, 0.0, r + 1, 9.5)
    body += struct.pack("<i", len(notices)) + b"".join(text(n) for n in notices)
    body += struct.pack("<4i", 5, 0, 0, 0) + struct.pack("<HH", 3, 7) + struct.pack("<4i", 0, 2, 0, 1) + struct.pack("<i", 0)
    return frame(10, body)


codec_seeds = {
    "account_create_cs": frame(5, text("ani@example.id") + text("rahasia1") + text("Ani") + bytes([0, 20, 5, 7])
                               + struct.pack("<i", 0)),
    "account_create_sc": frame(6, b"\x00" + struct.pack("<i", 1234)),
    "account_chk_cs": frame(7, text("ani@example.id") + text("rahasia1")),
    "account_chk_sc": frame(8, b"\x01"),
    "login_cs": frame(9, b"\x02\x03" + text("ani@example.id") + text("rahasia1") + b"\x00"),
    "login_sc": login_reply(["Sari", "Teman"], ["Selamat datang!", "a\\b"]),
    "login_sc_refused": frame(10, b"\xf0"),
    "account_dup_cs": frame(15, text("ani@example.id")),
    "find_email_sc": frame(126, b"\x00" + text("an*@e*****e.id")),
    "find_email_cs": frame(125, text("Ani")),
    "find_pass_cs": frame(127, text("ani@example.id")),
    "login_dup_cs": frame(108, text("ani@example.id") + text("rahasia1")),
    "push_token": frame(14, b"\x05" + struct.pack("<i", 2) + text("token-abc")),
    "friend_update_add": frame(73, b"\x00\x0a" + struct.pack("<i", 42) + text("Sari") + b"\x01\x03" + bytes(range(7))),
    "friend_update_state": frame(73, b"\x00\x1e" + struct.pack("<i", 42) + b"\x01"),
    "friend_update_remove": frame(73, b"\x00\x14" + struct.pack("<i", 42)),
    "double_login": frame(11, b"\x00"),
    "logout": frame(110, b"\x00"),
}


# The OX room family.
def room_player(i, name):
    return (struct.pack("<ii", 2000 + i, i) + bytes([i == 0]) + text(name) + struct.pack("<iff", 10 * i, 0.2, 0.3)
            + bytes([i % 2]) + bytes(range(i, i + 7)))


codec_seeds.update({
    "room_list_cs": frame(17, b"\x05"),
    "room_list_sc": frame(18, b"\x00" + struct.pack("<i", 2) + b"\x01" + struct.pack("<i", 7) + b"\x03"
                          + b"\x01" + struct.pack("<i", 9) + b"\x0a"),
    "room_list_sc_huge_count": frame(18, b"\x00" + struct.pack("<i", 1000000) + b"\x01" + struct.pack("<i", 7) + b"\x03"),
    "room_create_cs": frame(113, b"\x05\x01"),
    "room_create_sc": frame(114, b"\x00\x01" + struct.pack("<i", 42)),
    "room_in_cs": frame(21, b"\x05"),
    "room_in_my_sc": frame(22, b"\x00" + struct.pack("<iii", 2100, 2, 42) + b"\x00" + struct.pack("<ffi", 0.375, 0.25, 2)
                           + room_player(0, "Ani") + room_player(1, "Budi")),
    "room_in_my_no_heart": frame(22, b"\x02"),
    "room_in_other_sc": frame(23, b"\x00" + room_player(3, "Citra")),
    "room_out_cs": frame(24, b"\x05"),
    "room_out_sc": frame(25, b"\x00" + struct.pack("<i", 3)),
    "room_out_sc_own": frame(25, b"\x00" + struct.pack("<iiff", 3, 4, 10.0, 299.5)),
    "ox_select_cs": frame(26, b"\x05\x01" + struct.pack("<ff", 0.375, 0.3)),
    "ox_select_cs_nan": frame(26, b"\x05\x00" + struct.pack("<ff", float("nan"), float("inf"))),
    "ox_select_sc": frame(27, b"\x00" + struct.pack("<i", 3) + b"\x00" + struct.pack("<ff", 0.8, 0.4)),
    "quiz_question": frame(28, b"\x00\x00" + text("Candi Borobudur terletak di Jawa Tengah.") + b"\x00\x01"),
    "quiz_answer": frame(28, b"\x00\x01" + struct.pack("<i", 20) + b"\x07" + struct.pack("<6i", 340, 500, 4, 1000, 500, 5)),
    "quiz_waiting": frame(28, b"\x00\x02"),
    "chat_cs": frame(29, b"\x05" + text("Halo semua!")),
    "chat_sc": frame(30, b"\x00" + struct.pack("<i", 1) + text("AVATAR_FEEL_HAPPY")),
    "grade_stop_cs": frame(35, b"\x05"),
    "grade_stop_sc": frame(36, b"\x00" + struct.pack("<Hi", 5, 12345)),
    "grade_continue_cs": frame(37, b"\x05"),
    "grade_continue_sc": frame(38, b"\x00" + struct.pack("<i", 17)),
    "level_up": frame(39, b"\x00" + struct.pack("<i", 2)),
    "mc_start": frame(115, b"\x05\x01"),
    "invite_list_cs": frame(117, b"\x05" + struct.pack("<i", 1)),
    "invite_list_sc": frame(118, b"\x00" + struct.pack("<i", 2) + struct.pack("<i", 3000) + text("Dewi") + b"\x00\x01\x05"
                            + struct.pack("<H", 0) + struct.pack("<i", -1) + text("") + b"\x00\x00\x00" + struct.pack("<H", 0)),
    "room_request_cs": frame(119, b"\x05" + struct.pack("<ii", 3000, 2100)),
    "room_ask_sc": frame(120, b"\x03"),
    "room_admin": frame(124, b"\x00" + struct.pack("<i", 1)),
})


# The multiple-choice room family (a single room's entries carry a host byte after the seat).
def couple_player(i, name, host=None):
    head = struct.pack("<ii", 4000 + i, i) + (b"" if host is None else bytes([host]))
    return head + text(name) + bytes([3 + i, i % 2]) + bytes(range(i, i + 7)) + bytes([1, 2, 3, 1, 2, 3, 1])


codec_seeds.update({
    "couple_in_cs": frame(42, b"\x05"),
    "couple_in_my_sc": frame(43, b"\x00" + struct.pack("<iii", 4100, 2, 2) + couple_player(0, "Ani")
                             + couple_player(1, "Budi")),
    "couple_in_my_single": frame(43, b"\x00" + struct.pack("<ii", 4100, 1) + b"\x00" + struct.pack("<i", 1)
                                 + couple_player(0, "Ani", 1)),
    "couple_in_other_sc": frame(44, b"\x00" + couple_player(3, "Citra")),
    "couple_in_other_single": frame(44, b"\x00" + couple_player(3, "Citra", 0)),
    "couple_out_cs": frame(45, b"\x05"),
    "couple_out_sc": frame(46, b"\x00" + struct.pack("<i", 3)),
    "couple_out_sc_own": frame(46, b"\x00" + struct.pack("<iiff", 3, 4, 10.0, 299.5)),
    "couple_select_cs": frame(47, b"\x05\x02"),
    "couple_select_sc": frame(48, b"\x00" + struct.pack("<i", 1) + b"\x02"),
    "couple_quiz_waiting": frame(49, b"\x00\x00\x00"),
    "couple_quiz_question": frame(49, b"\x00\x02\x0a\x03" + text("Ibu kota Jawa Barat adalah?") + b"\x02\x00"
                                  + text("Bandung") + text("Semarang") + text("Surabaya") + text("Serang")),
    "couple_quiz_answer": frame(49, b"\x00\x03\x04\x01" + struct.pack("<4i", 20, 0, 11, 30)),
    "couple_quiz_end": frame(49, b"\x00\x04\x00\x00" + struct.pack("<ii", 350, 12000) + struct.pack("<4H", 0, 3, 0, 0)
                             + struct.pack("<i", 0)),
    "couple_quiz_called_off": frame(49, b"\x00\x04\x00\x0a"),
    "couple_chat_cs": frame(50, b"\x05" + text("Ayo tim!")),
    "couple_chat_sc": frame(51, b"\x00" + struct.pack("<i", 2) + text("AVATAR_FEEL_HAPPY")),
    "couple_start": frame(116, b"\x05\x01"),
})
for name, data in codec_seeds.items():
    write("message_codecs/" + name, data)
