#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Brevlinder developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Bad input, handed to the built program as a new user would hand it: each kind shows its message in the
window, with the reason after it, and the program stays up and answers the keyboard. Runs under Xvfb and
reads the window through the accessibility tree; every network address is 127.0.0.1, except a host name
under ".invalid", which never resolves.

Usage: failuretest.py PATH-TO-BREVLINDER
"""

import functools
import http.server
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from xsession import XSession, errors_of, stop  # noqa: E402
from accessibility import wait_until  # noqa: E402

PROGRAM = None
# Short enough for a quick test, long enough to read the message shown while the load waits: the download starts
# while the window is being built, which takes seconds in a sanitizer build on a busy machine.
NO_DATA_TIMEOUT_MS = 15000
DEADLINE = 40
FILE_MESSAGE = "Could not load image from file {}."
STDIN_MESSAGE = "Could not load image from stdin."
# What an image plugin prints when it is asked about data that is not its own.
PROBING_NOISE = "canRead() error"


def png_chunk(kind, content):
    return struct.pack(">I", len(content)) + kind + content + struct.pack(">I", zlib.crc32(kind + content))


def png(width, height, rows):
    """A grey PNG of the given size whose image data holds the given rows."""
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(rows))
            + png_chunk(b"IEND", b""))


class RefusingPort:
    """A port on 127.0.0.1 that refuses connections: bound, and never listened on. It stays bound while the test
    runs, so that no server of a test running beside this one can take it over meanwhile."""

    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.socket.bind(("127.0.0.1", 0))
        self.number = self.socket.getsockname()[1]

    def close(self):
        self.socket.close()


class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the directory; /slow accepts the request and never answers."""

    release = threading.Event()

    def do_GET(self):
        if self.path == "/slow.png":
            self.release.wait(120)
            return
        super().do_GET()

    def log_message(self, format, *args):
        pass


class FailureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp(prefix="brevlinder-failures-")
        gradient = bytes(range(64))
        complete = png(64, 64, b"".join(b"\0" + gradient for _ in range(64)))
        fixtures = {
            "empty.png": b"",
            "truncated.png": complete[:len(complete) // 2],
            "text.png": b"This is a text file with the name of an image.\n",
            # A valid header declaring 10^10 pixels; far beyond what the program may allocate.
            "huge.png": png(100000, 100000, b"\0" * 1024),
        }
        for name, data in fixtures.items():
            with open(os.path.join(cls.directory, name), "wb") as fixture:
                fixture.write(data)
        os.mkdir(os.path.join(cls.directory, "folder"))

        cls.addClassCleanup(shutil.rmtree, cls.directory, ignore_errors=True)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=cls.directory))
        cls.addClassCleanup(cls.server.server_close)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.addClassCleanup(cls.server.shutdown)
        # The silent server's handler lets go of its connection, so that the server shuts down at once.
        cls.addClassCleanup(Handler.release.set)
        cls.base = f"127.0.0.1:{cls.server.server_address[1]}"
        cls.refusing = RefusingPort()
        cls.addClassCleanup(cls.refusing.close)
        cls.session = XSession(with_dbus=True).__enter__()
        cls.addClassCleanup(cls.session.__exit__, None, None, None)

    def path(self, name):
        return os.path.join(self.directory, name)

    def wait_for_name(self, process, pattern):
        """Waits until the window shows an accessible name matching pattern; returns all names shown."""
        shown = wait_until(self.session, process,
                           lambda shown: any(re.fullmatch(pattern, name) for name in shown.names()),
                           f"a text matching {pattern!r}", timeout=DEADLINE)
        return shown.names()

    def run_row(self, args, message, reason, stdin=None, waiting=None):
        """Starts the program, waits for the message with its reason, then closes the window with Escape and
        expects exit code 0. Returns the program's standard error."""
        process = self.session.start(PROGRAM, *args,
                                     stdin=subprocess.DEVNULL if stdin is None else subprocess.PIPE,
                                     # Only the silent server waits for the timeout; other loads keep the full one.
                                     env={"BREVLINDER_LOAD_TIMEOUT_MS": str(NO_DATA_TIMEOUT_MS)} if waiting else None)
        self.addCleanup(stop, process)
        try:
            if stdin is not None:
                process.stdin.write(stdin.decode())
                process.stdin.close()
            window = self.session.wait_for_window(process)
            if waiting is not None:
                self.wait_for_name(process, re.escape(waiting))
            names = self.wait_for_name(process, re.escape(message) + " " + reason)
            self.assertFalse([name for name in names if "secret" in name], "a password was shown")
            # Still up and answering: the window is there and takes the key that closes it.
            self.assertTrue(self.session.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.strip())
            self.session.key(window, "Escape")
            self.assertEqual(process.wait(60), 0)
        except BaseException:
            # Show what the program said, so that the cause of a failure shows.
            print(f"standard error of {args}:\n{errors_of(process)}", file=sys.stderr)
            raise
        return process.stderr.read()

    def test_each_failure_shows_its_reason(self):
        slow = f"http://{self.base}/slow.png"
        rows = [
            # name, arguments, message, reason (a pattern), standard input, message while waiting
            ("directory", [self.path("folder")], FILE_MESSAGE.format("file://" + self.path("folder")),
             re.escape("It is a folder, not a file."), None, None),
            ("empty file", [self.path("empty.png")], FILE_MESSAGE.format("file://" + self.path("empty.png")),
             re.escape("It is empty."), None, None),
            ("truncated png", [self.path("truncated.png")], FILE_MESSAGE.format("file://" + self.path("truncated.png")),
             re.escape("Unable to read image data."), None, None),
            ("text named .png", [self.path("text.png")], FILE_MESSAGE.format("file://" + self.path("text.png")),
             re.escape("It is text, not an image."), None, None),
            ("100000 x 100000 png header", [self.path("huge.png")], FILE_MESSAGE.format("file://" + self.path("huge.png")),
             r"The image is 100.?000 × 100.?000 pixels, too large to load\.", None, None),
            ("refused port", [f"http://127.0.0.1:{self.refusing.number}/x.png"], None, re.escape("Connection refused."), None, None),
            ("unknown host", ["http://user:secret@nonexistent.invalid/x.png"],
             FILE_MESSAGE.format("http://user@nonexistent.invalid/x.png"), re.escape("Host nonexistent.invalid not found."), None, None),
            ("not found", [f"http://user:secret@{self.base}/missing.png"],
             FILE_MESSAGE.format(f"http://user@{self.base}/missing.png"), r"The file or folder http://user@[^ ]*/missing\.png does not exist\.", None, None),
            ("slow server", [slow], FILE_MESSAGE.format(slow), re.escape("No data arrived for 15 seconds."), None,
             f"Loading image from {slow}…"),
            ("empty standard input", [], STDIN_MESSAGE, re.escape("It is empty."), b"", None),
            ("standard input that is not an image", [], STDIN_MESSAGE, re.escape("It is text, not an image."),
             b"Hello, this is not an image.\n", None),
        ]
        for name, args, message, reason, stdin, waiting in rows:
            with self.subTest(name):
                if message is None:
                    message = FILE_MESSAGE.format(args[0])
                errors = self.run_row(args, message, reason, stdin, waiting)
                self.assertNotIn(PROBING_NOISE, errors)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
