#!/usr/bin/env python3
"""Clients that try to make the message server hold what they send, at the sizes of a real attack.

    html_panel_attacks.py PORT TOKEN [CHANNEL]

Each kind of client comes as many times as its count says, one connection each: fragments of a message never
finished, an unfinished frame of the old draft, a frame one byte short of the largest, a message in chunks in a
channel of its own, and plain connections that send nothing. Given the page's own CHANNEL, two more: clients that join
it and never read ("joiners"), clients that join it and read all they are sent ("readers"), and clients that join it
and then channel after channel of long names ("names"). Prints "ready" once all
of it is sent (or refused), and holds the connections until its standard input closes.
"""

import json
import os
import resource
import socket
import struct
import sys
import threading

MIB = 1024 * 1024


def counts():
    def number(name, fallback):
        return int(os.environ.get(name, fallback))

    return {
        "fragments": (number("ATTACK_FRAGMENTS", 256), int(7.5 * MIB)),
        "draft": (number("ATTACK_DRAFT", 128), int(7.9 * MIB)),
        "frames": (number("ATTACK_FRAMES", 512), MIB - 1),
        "channels": (number("ATTACK_CHANNELS", 200), MIB),
        "plain": (number("ATTACK_PLAIN", 1010), 0),
        "joiners": (number("ATTACK_JOINERS", 0), 0),
        "readers": (number("ATTACK_READERS", 0), 0),
        "names": (number("ATTACK_NAMES", 0), number("ATTACK_NAME_KIB", 600) * 1024),
    }


def frame(payload, opcode=1, fin=True):
    head = bytes([(0x80 if fin else 0) | opcode])
    size = len(payload)
    if size < 126:
        head += bytes([size])
    elif size < 65536:
        head += bytes([126]) + struct.pack(">H", size)
    else:
        head += bytes([127]) + struct.pack(">Q", size)
    return head + payload


def message(command, channel, data):
    return json.dumps({"command": command, "channel": channel, "data": data}).encode()


def requested(port, token, rest):
    """A connection that has sent the opening request for the server's path, ending in `rest`."""
    connection = socket.create_connection(("127.0.0.1", port))
    connection.sendall(f"GET /{token} HTTP/1.1\r\nHost: 127.0.0.1\r\n{rest}".encode())
    return connection


def opened(port, token, receive_buffer=0):
    connection = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer:
        # Set before connecting, so that the window the server sees stays small.
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    connection.connect(("127.0.0.1", port))
    connection.sendall(f"GET /{token} HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                       "Sec-WebSocket-Version: 13\r\n\r\n".encode())
    return connection


def read_all(connection):
    try:
        while connection.recv(1 << 20):
            pass
    except OSError:
        pass


def draft(port, token):
    return requested(port, token, "Sec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n"
                     "Sec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n\r\n^n:ds[4U")


def attack(kind, index, size, port, token, channel):
    if kind == "plain":
        return socket.create_connection(("127.0.0.1", port))
    if kind in ("joiners", "readers"):
        connection = opened(port, token, 4096 if kind == "joiners" else 0)
        connection.sendall(frame(message("ADD_TO_CHANNEL", channel, {})))
        if kind == "readers":
            threading.Thread(target=read_all, args=(connection,), daemon=True).start()
        return connection
    if kind == "names":
        # A member of the page's channel, so that it is not closed for failing to join it, that then joins channel
        # after channel, each named by a long text of its own, as long as the server lets it.
        connection = opened(port, token)
        connection.sendall(frame(message("ADD_TO_CHANNEL", channel, {})))
        try:
            for number in range(int(os.environ.get("ATTACK_NAME_JOINS", 3000))):
                connection.sendall(frame(message("ADD_TO_CHANNEL", f"{number} " + "n" * size, {})))
        except OSError:
            pass
        return connection
    if kind == "draft":
        connection = draft(port, token)
        connection.sendall(b"\0" + b"x" * size)
        return connection
    connection = opened(port, token)
    if kind == "fragments":
        piece = b"x" * MIB
        for at in range(0, size, MIB):
            connection.sendall(frame(piece[: min(MIB, size - at)], 1 if at == 0 else 0, False))
    elif kind == "frames":
        whole = frame(b"x" * (size + 1))
        connection.sendall(whole[:-1])
    elif kind == "channels":
        channel = f"own {index}"
        connection.sendall(frame(message("ADD_TO_CHANNEL", channel, {})))
        piece = "y" * (size // 2)
        for number in range(2):
            text = '["' + piece if number == 0 else piece
            connection.sendall(frame(message("CHUNK", channel,
                                             {"chunk": number, "numChunks": 3, "data": text, "remoteMethod": "x"})))
    return connection


def main():
    port, token = int(sys.argv[1]), sys.argv[2]
    channel = sys.argv[3] if len(sys.argv) > 3 else ""
    # The attacker is not bound by the limit of the program it attacks.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    held = []
    refused = 0
    for kind, (count, size) in counts().items():
        if kind in ("joiners", "readers", "names") and not channel:
            continue
        for index in range(count):
            try:
                held.append(attack(kind, index, size, port, token, channel))
            except OSError:
                refused += 1
    print(f"ready {len(held)} sent, {refused} refused on the way", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
