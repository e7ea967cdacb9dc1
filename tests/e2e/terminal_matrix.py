#!/usr/bin/env python3
"""The same short session under every terminal description on the machine, in tmux, and
once in GNU screen: the note editor's frame and status line, rows of box-drawing and
accented characters, typed accents, a line down and up at the window's edges, the help,
the calendar's grid and the way back to the shell. After each step the pane is compared
cell by cell (characters, colours, the cursor) with the same step drawn through a
reference description: the terminal's own, less every capability the renderer could use
to save bytes (repeat, erase, scroll regions, insert and delete, relative moves), so that
it draws each cell where it stands with absolute moves only. GNU screen runs in a tmux
pane: what it shows there is its own reading of the programs' bytes.

Usage: terminal_matrix.py BUILD_DIR SCRATCH_DIR   (tmux sockets below $TMUX_TMPDIR)
Exit status 0 when every session matched, 1 otherwise.
"""
import os
import re
import shutil
import subprocess
import sys
import threading
import time

BUILD, SCRATCH = sys.argv[1], sys.argv[2]
JOTTER = os.path.join(BUILD, "jotter")
CALENDAR = os.path.join(BUILD, "calendar")
TERMINFO = os.path.join(SCRATCH, "terminfo")

NAMED_TERMS = ["xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux", "vt100",
               "rxvt-unicode-256color", "alacritty", "foot", "kitty"]
# What the renderer may use to send fewer bytes: left out of the reference descriptions.
SAVING_CAPS = {"rep", "ech", "csr", "ind", "indn", "ri", "rin", "il", "il1", "dl", "dl1", "ich",
               "ich1", "dch", "dch1", "smir", "rmir", "hpa", "vpa", "cuf", "cuf1", "cub", "cub1",
               "cuu", "cuu1", "cud", "cud1", "sc", "rc"}
# The description the programs fall back on when TERM names none (or none is set).
FALLBACK = "ansi"

TEXT = ("Box row: " + "\u2500" * 40 + "\r\n" + "Accents: éèêëàâäçùûüö\r\n" +
        "".join("line %02d of the notes\r\n" % i for i in range(1, 31)))
WINDOW_ROWS = 8  # text rows of the editor's window at its opening size
STEP_SECONDS = 30  # the longest a step may take to show its end on a loaded machine
QUIET_SECONDS = 0.25  # how long the screen stays the same once a step is done
TMUX_ATTEMPTS = 5

# The steps: keys (tmux key names, or ("text", ...) for literal text), then a text that
# shows when the step is done (in a correct pane; a wrong one is caught by the comparison).
STEPS = [
    ("opened", [], " QV-Jotter "),
    ("ten typed accents", [("text", "é" * 10)], "Col 11"),
    ("line down past the window's bottom", ["C-x"] * (WINDOW_ROWS + 2), "Line 11"),
    ("line up past the window's top", ["C-e"] * (WINDOW_ROWS + 2), "Line 1 "),
    ("help", ["F1"], "Editor Commands"),
    ("calendar", ["Escape", "F10"], "Sun Mon Tue"),
    ("back at the shell", ["Escape"], "shell after"),
]

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
CLOCK = re.compile(r"[0-9]{2}:[0-9]{2}")


def log(message):
    print(message, flush=True)


def description_exists(name):
    return subprocess.run(["infocmp", name], capture_output=True).returncode == 0


def make_reference(label, source, colourless=False):
    """Compiles the reference description for `source`; returns its name."""
    text = subprocess.run(["infocmp", "-1", "-x", source], capture_output=True, text=True,
                          check=True).stdout
    name = "qv-reference-" + label
    lines = [name + "|reference drawing of " + label + ","]
    for line in text.splitlines()[1:]:
        entry = line.strip()
        if not entry or entry.startswith("#"):
            continue
        cap = re.split(r"[=#@,]", entry, maxsplit=1)[0]
        if cap in SAVING_CAPS or (colourless and cap in ("colors", "pairs", "setaf", "setab")):
            continue
        lines.append("\t" + entry)
    if "cup" not in text:  # what the fallback draws with when the description has no moves
        lines += ["\tcup=\\E[%i%p1%d;%p2%dH,", "\tclear=\\E[H\\E[2J,", "\tblink=\\E[5m,",
                  "\tcivis=\\E[?25l,", "\tcnorm=\\E[?25h,"]
    path = os.path.join(SCRATCH, name + ".src")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run(["tic", "-x", "-o", TERMINFO, path], check=True, capture_output=True)
    return name


def parse_capture(text, rows=25, columns=80):
    """The cells of a `capture-pane -e` text as they look: (glyph, pen); a plain blank
    shows only its background."""
    grid = []
    pen = {}
    for line in text.split("\n")[:rows]:
        cells = []
        pos = 0
        for match in list(SGR.finditer(line)) + [None]:
            end = match.start() if match else len(line)
            for ch in line[pos:end]:
                look = dict(pen)
                if ch == " " and 4 not in look and 7 not in look:
                    look = {"bg": look.get("bg", 49)}
                cells.append((ch, tuple(sorted(look.items(), key=str))))
            if match is None:
                break
            pos = match.end()
            codes = [int(c) if c else 0 for c in re.split("[;:]", match.group(1))]
            while codes:
                c = codes.pop(0)
                if c == 0:
                    pen = {}
                elif c in (38, 48):
                    n = 2 if codes and codes[0] == 5 else 4
                    pen["fg" if c == 38 else "bg"] = tuple(codes[:n])
                    codes = codes[n:]
                elif 30 <= c <= 37 or 90 <= c <= 97 or c == 39:
                    pen["fg"] = c
                elif 40 <= c <= 47 or 100 <= c <= 107 or c == 49:
                    pen["bg"] = c
                elif c in (22, 24, 25, 27):
                    pen.pop(c - 20, None)
                else:
                    pen[c] = True
        blank = (" ", (("bg", 49),))
        cells += [blank] * (columns - len(cells))
        grid.append(cells[:columns])
    while len(grid) < rows:
        grid.append([(" ", (("bg", 49),))] * columns)
    # The clock of the bottom row (hh:mm, wherever it stands) may turn between a session
    # and its reference: its digits count as one. A clock drawn wrong still differs.
    bottom = grid[rows - 1]
    for clock in CLOCK.finditer("".join(ch for ch, _ in bottom)):
        for i in range(clock.start(), clock.end()):
            if bottom[i][0].isdigit():
                bottom[i] = ("9", bottom[i][1])
    return grid


class TmuxSession:
    """One program run in a detached 80 x 25 tmux pane of a server of its own."""

    def __init__(self, label, env, in_screen=False):
        self.socket = "qv-matrix-%d-%s" % (os.getpid(), label)
        work = os.path.join(SCRATCH, label)
        os.makedirs(work)
        with open(os.path.join(work, "notes.qvn"), "w") as f:
            f.write(TEXT)
        exports = "".join("export %s='%s'; " % kv for kv in env.items() if kv[1] is not None)
        unsets = "".join("unset %s; " % k for k, v in env.items() if v is None)
        command = ("cd '%s'; export XDG_STATE_HOME='%s/state'; %s%sprintf 'shell before\\n'; "
                   "'%s' /QV notes.qvn; '%s' /qv; printf 'shell after\\n'; exec sleep 600"
                   % (work, work, exports, unsets, JOTTER, CALENDAR))
        if in_screen:
            command = self.in_screen(work, command)
        self.tmux("new-session", "-d", "-s", "m", "-x", "80", "-y", "25", command, ";",
                  "set-option", "-g", "status", "off", ";", "set-option", "-sg", "escape-time",
                  "10")

    @staticmethod
    def in_screen(work, command):
        """The command in GNU screen (which sets TERM=screen for it), screen in the pane."""
        with open(os.path.join(work, "screenrc"), "w") as f:
            f.write("startup_message off\ndefutf8 on\nterm screen\naltscreen on\n"
                    "escape ^]]\nmaptimeout 10\n")
        os.makedirs(os.path.join(work, "sockets"), mode=0o700)
        with open(os.path.join(work, "session"), "w") as f:
            f.write(command)
        return ("cd '%s'; export SCREENDIR='%s/sockets'; exec screen -U -c screenrc sh session"
                % (work, work))

    def tmux(self, *args):
        """The command's output. A command that did not reach the server (a client that
        could not start or connect on a loaded machine) did nothing, so it is tried again;
        one that keeps failing ends the session, never a key silently lost."""
        for attempt in range(TMUX_ATTEMPTS):
            done = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                                  capture_output=True, text=True)
            if done.returncode == 0:
                return done.stdout
            time.sleep(0.1 * (attempt + 1))
        raise RuntimeError("tmux %s failed: %s" % (args[0], done.stderr.strip()))

    def send(self, keys):
        for key in keys:
            if isinstance(key, tuple):
                self.tmux("send-keys", "-t", "m", "-l", "--", key[1])
            else:
                self.tmux("send-keys", "-t", "m", key)

    def screen(self):
        cursor = self.tmux("display-message", "-p", "-t", "m",
                           "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return self.tmux("capture-pane", "-p", "-e", "-t", "m"), tuple(cursor)

    def close(self):
        self.tmux("kill-server")


def settle(read, step, done_text):
    """Waits for the step's text, then until the screen has not changed for QUIET_SECONDS
    (a loaded machine may pause a program between two updates). The waits are long: on a
    loaded machine (a whole parallel test run) a program may take seconds to start or to
    save; a step that never ends is an error of its own, named as such."""
    deadline = time.monotonic() + STEP_SECONDS
    while done_text not in read()[0]:
        if time.monotonic() > deadline:
            raise RuntimeError("%s: %r not shown after %d s" % (step, done_text, STEP_SECONDS))
        time.sleep(0.03)
    current, since = read(), time.monotonic()
    while time.monotonic() - since < QUIET_SECONDS:
        if time.monotonic() > deadline:
            raise RuntimeError("%s: the screen did not stop changing" % step)
        time.sleep(0.05)
        shown = read()
        if shown != current:
            current, since = shown, time.monotonic()
    return current


def run_tmux(label, env, results, errors, in_screen=False):
    shots = []
    session = None
    try:
        session = TmuxSession(label, env, in_screen)
        for step, keys, done_text in STEPS:
            session.send(keys)
            (colours, cursor) = settle(lambda: session.screen(), step, done_text)
            shots.append((parse_capture(colours), cursor))
    except RuntimeError as error:
        errors.append("%s: %s" % (label, error))
    finally:
        if session:
            session.close()
    results[label] = shots


def text_rows(grid):
    return ["".join(ch for ch, _ in row).rstrip() for row in grid]


def compare(label, shots, reference):
    """The first step at which one session differs from its reference, if any."""
    if len(shots) != len(STEPS) or len(reference) != len(STEPS):
        return ["%s: the session or its reference did not run to its end" % label]
    for (step, _, _), (grid, cursor), (want, want_cursor) in zip(STEPS, shots, reference):
        wrong = [(r, c) for r in range(25) for c in range(80) if grid[r][c] != want[r][c]]
        if wrong:
            r, c = wrong[0]
            return ["%s: %s: %d cells differ, first at row %d column %d: %r, wants %r\n"
                    "  shows: %s\n  wants: %s" % (label, step, len(wrong), r + 1, c + 1,
                                                   grid[r][c], want[r][c], text_rows(grid)[r],
                                                   text_rows(want)[r])]
        if cursor != want_cursor:
            return ["%s: %s: cursor %s, wants %s" % (label, step, cursor, want_cursor)]
    return []


def main():
    os.makedirs(TERMINFO)
    # label: (environment of the session, environment of its reference)
    sessions = {}
    missing = []
    for name in NAMED_TERMS:
        if not description_exists(name):
            missing.append(name)
            continue
        sessions[name] = ({"TERM": name}, make_reference(name, name))
    sessions["TERM unset"] = ({"TERM": None}, make_reference("unset", FALLBACK))
    sessions["TERM without a description"] = ({"TERM": "qv-no-such-terminal"},
                                              make_reference("unknown", FALLBACK))
    sessions["dumb"] = ({"TERM": "dumb"}, make_reference("dumb", "dumb", colourless=True))
    runs = {}
    for label, (env, reference) in sessions.items():
        key = re.sub(r"[^a-z0-9-]", "-", label.lower())
        runs[key] = env
        runs[key + "-reference"] = {"TERM": reference, "TERMINFO": TERMINFO}
    has_screen = shutil.which("screen") is not None and description_exists("screen")
    if has_screen:
        runs["in-screen-reference"] = {"TERM": make_reference("screen", "screen"),
                                       "TERMINFO": TERMINFO}
    results = {}
    errors = []
    threads = [threading.Thread(target=run_tmux, args=(key, env, results, errors)) for key, env
               in runs.items()]
    if has_screen:
        threads.append(threading.Thread(target=run_tmux,
                                        args=("in-screen", {}, results, errors, True)))
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    failures = list(errors)
    for label in sessions:
        key = re.sub(r"[^a-z0-9-]", "-", label.lower())
        reference = results.get(key + "-reference")
        if len(results.get(key, [])) != len(STEPS) or len(reference or []) != len(STEPS):
            failures.append("%s: the session or its reference did not run to its end" % label)
            continue
        # The reference itself shows what the session is about.
        rows = text_rows(reference[0][0])
        if not any("\u2500" * 40 in row for row in rows) or not any(
                "éèêëàâäçùûüö" in row for row in rows):
            failures.append("%s: the reference does not show the text" % label)
        found = compare(label, results[key], reference)
        failures += found
        log(("FAIL: " if found else "ok: ") + label)
    if has_screen:
        found = compare("in GNU screen", results.get("in-screen", []),
                        results.get("in-screen-reference", []))
        failures += found
        log(("FAIL: " if found else "ok: ") + "in GNU screen")
    else:
        log("not run: GNU screen (not installed)")
    for name in missing:
        log("not run: %s (no description on this machine)" % name)
    for failure in failures:
        log("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
