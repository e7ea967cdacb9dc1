#!/usr/bin/env python3
"""Find and replace all of 1,000 matches in a 46 KB text (47,000 bytes), jotter beside vim, in real
pseudo-terminals (80 x 25), runs interleaved. jotter: ^Q A, "cat", "tiger", options GN;
vim: ":%s/cat/tiger/g". The time is from the write of the last Enter to the last byte
drawn (the quiet wait after it not counted); the bytes are those drawn in that time, and
the frames how many separate bursts they came in (a gap of FRAME_GAP_MS or more between
two reads ends one). Each run's saved text is checked: 1,000 tigers, no cat.

Usage: bench/replace_all_tty.py [BUILD_DIR] [RUNS]
Python 3 standard library only; vim is looked up on PATH.
"""
import fcntl
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET_S = 0.25  # the screen counts as finished after this long without output
FRAME_GAP_MS = 4.0
MATCHES = 1000


def make_text():
    """MATCHES lines of 47 bytes (46 KB), a cat in each, CR LF ends."""
    lines = [f"line {n:04d} of the benchmark text, a cat in it.\r\n".encode()
             for n in range(MATCHES)]
    assert all(len(line) == 47 for line in lines)
    return b"".join(lines)


class Terminal:
    def __init__(self, argv, directory):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
               "HOME": directory, "PATH": "/usr/bin:/bin"}
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=slave, cwd=directory, env=env,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)

    def read_until_quiet(self, quiet_s=QUIET_S, first_timeout_s=5.0):
        """Reads until no byte came for quiet_s: [(time, byte count)] of each read."""
        reads = []
        deadline = time.perf_counter() + first_timeout_s
        while True:
            wait = quiet_s if reads else max(0.0, deadline - time.perf_counter())
            ready, _, _ = select.select([self.master], [], [], wait)
            if not ready:
                return reads
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return reads
            if not data:
                return reads
            reads.append((time.perf_counter(), len(data)))

    def send(self, data):
        os.write(self.master, data)

    def close(self):
        try:
            self.process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            self.process.wait()
        os.close(self.master)


def frames(reads):
    count, last = 0, None
    for at, _ in reads:
        if last is None or (at - last) * 1000 >= FRAME_GAP_MS:
            count += 1
        last = at
    return count


PROGRAMS = {
    # name: (argv with {file}, keys before the measured Enter, the Enter, the quit keys)
    "jotter": (["{jotter}", "/QV", "{file}"], [b"\x11a", b"cat\r", b"tiger\r", b"GN"], b"\r",
               [b"\x1b[21~"]),  # F10: save and exit
    "vim": (["vim", "-u", "NONE", "-N", "-i", "NONE", "-n", "{file}"], [b":%s/cat/tiger/g"], b"\r",
            [b":wq\r"]),
}


def run_once(name, jotter, text):
    argv, before, enter, quit_keys = PROGRAMS[name]
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "notes.txt")
        with open(path, "wb") as out:
            out.write(text)
        argv = [a.replace("{file}", path).replace("{jotter}", jotter) for a in argv]
        term = Terminal(argv, directory)
        term.read_until_quiet()
        for keys in before:
            term.send(keys)
            term.read_until_quiet(0.1)
        sent = time.perf_counter()
        term.send(enter)
        reads = term.read_until_quiet()
        for keys in quit_keys:
            term.send(keys)
            term.read_until_quiet(0.1)
        term.close()
        with open(path, "rb") as saved:
            result = saved.read()
    if result.count(b"tiger") != MATCHES or b"cat" in result:
        raise SystemExit(f"{name}: the saved text is not the replaced one")
    elapsed_ms = (reads[-1][0] - sent) * 1000 if reads else float("nan")
    return elapsed_ms, sum(n for _, n in reads), frames(reads)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    jotter = os.path.abspath(os.path.join(build, "jotter"))
    names = [n for n in PROGRAMS if n != "vim" or shutil.which("vim")]
    text = make_text()
    figures = {n: [] for n in names}
    run_once(names[0], jotter, text)  # warm-up
    for _ in range(runs):
        for name in names:
            figures[name].append(run_once(name, jotter, text))
    print(f"replace all of {MATCHES} matches in {len(text)} bytes, medians of {runs} runs")
    print(f"{'program':8} {'ms':>8} {'bytes':>7} {'frames':>6}")
    medians = {}
    for name in names:
        ms, size, count = (statistics.median(f[i] for f in figures[name]) for i in range(3))
        medians[name] = ms
        print(f"{name:8} {ms:8.2f} {size:7.0f} {count:6.0f}")
    if "vim" in medians:
        print(f"jotter / vim: {medians['jotter'] / medians['vim']:.2f}")


if __name__ == "__main__":
    main()
