#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""A virtual pointer on a wlroots compositor (sway), for taps where the seat has no pointer.

Speaks the Wayland wire protocol itself (no bindings needed): binds the seat and the
compositor's zwlr_virtual_pointer_manager_v1, makes one virtual pointer and keeps it while it
runs, so the seat has a pointer all along. Reads one command a line from standard input and
answers each with "ok" once the compositor has handled it (a wl_display.sync round trip):
    tap X Y      move to output pixel X,Y, press and release the left button
    move X Y     move only
    press/release
Exits at the end of input. Needs WAYLAND_DISPLAY (and XDG_RUNTIME_DIR for a relative name).
Absolute positions are pixels of the layout WIDTHxHEIGHT given as the first argument.
"""
import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""
        self.globals = {}

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def events(self):
        """Yields (object, opcode, payload) for each message the compositor sends."""
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < (struct.unpack_from("<I", self.buffer, 4)[0] >> 16):
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise SystemExit("waylandpointer: the compositor closed the connection")
                self.buffer += chunk
            obj, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            payload, self.buffer = self.buffer[8:size], self.buffer[size:]
            yield obj, word & 0xFFFF, payload

    def roundtrip(self, on_event=None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for obj, opcode, payload in self.events():
            if obj == callback:
                return
            if obj == 1 and opcode == 0:  # wl_display.error
                _, code, length = struct.unpack_from("<III", payload)
                raise SystemExit("waylandpointer: protocol error %d: %s"
                                 % (code, payload[12:12 + length - 1].decode()))
            if on_event:
                on_event(obj, opcode, payload)


def main():
    width, height = (int(v) for v in sys.argv[1].split("x"))
    wl = Connection()
    registry = wl.new_id()
    wl.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry

    def on_global(obj, opcode, payload):
        if obj == registry and opcode == 0:
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            version = struct.unpack_from("<I", payload, 8 + length + (-length % 4))[0]
            wl.globals.setdefault(interface, (name, version))

    wl.roundtrip(on_global)
    manager_name = wl.globals.get("zwlr_virtual_pointer_manager_v1")
    if not manager_name or "wl_seat" not in wl.globals:
        raise SystemExit("waylandpointer: the compositor offers no virtual pointer")

    def bind(interface, version):
        obj = wl.new_id()
        name = wl.globals[interface][0]
        wl.send(registry, 0, struct.pack("<I", name) + wl.string(interface)
                + struct.pack("<II", version, obj))
        return obj

    seat = bind("wl_seat", 1)
    manager = bind("zwlr_virtual_pointer_manager_v1", 1)
    pointer = wl.new_id()
    wl.send(manager, 0, struct.pack("<II", seat, pointer))  # create_virtual_pointer
    wl.roundtrip()
    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000) & 0xFFFFFFFF

    def move(x, y):
        wl.send(pointer, 1, struct.pack("<IIIII", now(), x, y, width, height))  # motion_absolute
        wl.send(pointer, 4)  # frame

    def button(pressed):
        wl.send(pointer, 2, struct.pack("<III", now(), BTN_LEFT, 1 if pressed else 0))
        wl.send(pointer, 4)

    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] in ("tap", "move"):
            move(int(words[1]), int(words[2]))
            if words[0] == "tap":
                wl.roundtrip()
                button(True)
                wl.roundtrip()
                button(False)
        elif words[0] in ("press", "release"):
            button(words[0] == "press")
        wl.roundtrip()
        print("ok", flush=True)


if __name__ == "__main__":
    main()
