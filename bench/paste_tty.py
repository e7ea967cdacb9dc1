#!/usr/bin/env python3
"""A 10 KB text put into the middle of a 40 KB note in a real pseudo-terminal: once as
one bracketed paste, once typed key by key (each key sent when the screen has answered
the one before; auto-indent off so that both give the same text). Reports the time from
the first byte sent to the last byte drawn and the bytes sent to the terminal, and
checks the saved notes file of both runs byte for byte. "answering" is the time the
program took to answer (for typing: the sum over the keys of send -> last byte drawn,
without the harness's waits between keys).

Usage: bench/paste_tty.py [BUILD_DIR] [RUNS]
Python 3 standard library only.
"""
import fcntl
import os
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET_S = 0.3  # the screen counts as finished after this long without output
KEY_QUIET_S = 0.003  # between typed keys: the answer to one key has ended
PASTE_BEGIN, PASTE_END = b"\x1b[200~", b"\x1b[201~"
FIND_MIDDLE = [b"\x11f", b"MIDDLE\r", b"\r"]  # ^Q F, the text, no options
INDENT_OFF = [b"\x11i"]  # ^Q I
SAVE_AND_EXIT = b"\x1b[21~"  # F10


def make_note():
    lines = []
    for i in range(720):
        word = "MIDDLE" if i == 360 else "line"
        lines.append(f"{word} {i:04d}: the quick brown fox jumps over the lazy dog".encode())
    return b"\r\n".join(lines) + b"\r\n"


def make_paste():
    lines = []
    for i in range(190):
        indent = b"    " * (i % 3)
        lines.append(indent + f"pasted {i:03d} pack my box with five dozen liquor jugs".encode())
    text = b"\n".join(lines)
    return text[:10240]


class Terminal:
    def __init__(self, program, directory):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
               "HOME": directory, "PATH": "/usr/bin:/bin"}
        self.process = subprocess.Popen(
            [program, "/QV", "notes.qvn"], stdin=slave, stdout=slave, stderr=slave,
            cwd=directory, env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.received = 0

    def read_until_quiet(self, quiet_s, first_timeout_s=5.0):
        """Reads until no byte came for quiet_s; returns the time of the last byte."""
        last = None
        deadline = time.perf_counter() + first_timeout_s
        while True:
            wait = quiet_s if last is not None else max(0.0, deadline - time.perf_counter())
            ready, _, _ = select.select([self.master], [], [], wait)
            if not ready:
                return last
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return last
            if not data:
                return last
            self.received += len(data)
            last = time.perf_counter()

    def send(self, data):
        """Writes all of data, draining output meanwhile so neither side blocks."""
        view = memoryview(data)
        while view:
            ready_r, ready_w, _ = select.select([self.master], [self.master], [], 5.0)
            if ready_r:
                data_in = os.read(self.master, 65536)
                self.received += len(data_in)
            if ready_w:
                view = view[os.write(self.master, view[:4096]):]

    def script(self, items):
        for item in items:
            self.send(item)
            self.read_until_quiet(QUIET_S)

    def finish(self):
        self.send(SAVE_AND_EXIT)
        self.read_until_quiet(QUIET_S)
        code = self.process.wait(timeout=10)
        os.close(self.master)
        return code


def run(program, mode, note, paste):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "notes.qvn")
        with open(path, "wb") as f:
            f.write(note)
        term = Terminal(program, directory)
        term.read_until_quiet(QUIET_S)
        term.script(FIND_MIDDLE + (INDENT_OFF if mode == "typed" else []))
        term.received = 0
        start = time.perf_counter()
        if mode == "paste":
            term.send(PASTE_BEGIN + paste + PASTE_END)
            end = term.read_until_quiet(QUIET_S)
            answering = end - start
        else:
            # Answering: the sum over the keys of send -> last byte of the answer.
            end, answering = start, 0.0
            for byte in paste:
                sent = time.perf_counter()
                term.send(b"\r" if byte == 0x0A else bytes([byte]))
                end = term.read_until_quiet(KEY_QUIET_S) or end
                answering += max(0.0, end - sent)
            end = term.read_until_quiet(QUIET_S) or end
        sent_to_terminal = term.received
        code = term.finish()
        with open(path, "rb") as f:
            saved = f.read()
    return (end - start), answering, sent_to_terminal, code, saved


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    program = os.path.abspath(os.path.join(build, "jotter"))
    note, paste = make_note(), make_paste()
    middle = note.index(b"MIDDLE") + len(b"MIDDLE")  # Find leaves the cursor behind it
    expected = note[:middle] + paste.replace(b"\n", b"\r\n") + note[middle:] + b"\x1a"
    lines = paste.count(b"\n") + 1
    print(f"note {len(note)} bytes, paste {len(paste)} bytes ({lines} lines)")
    ok = True
    median = lambda values: sorted(values)[len(values) // 2]
    for mode in ("paste", "typed"):
        walls, answers, sizes = [], [], []
        for _ in range(runs):
            wall, answering, sent, code, saved = run(program, mode, note, paste)
            walls.append(wall)
            answers.append(answering)
            sizes.append(sent)
            if code != 0 or saved != expected:
                ok = False
                print(f"  {mode}: exit code {code}, saved text "
                      f"{'as expected' if saved == expected else 'DIFFERS'}")
        print(f"{mode:6} wall {median(walls) * 1000:9.1f} ms"
              f"  answering {median(answers) * 1000:9.1f} ms"
              f"  {median(sizes):9d} bytes to the terminal   (medians of {runs})")
    print("saved notes byte for byte:", "yes" if ok else "NO")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
