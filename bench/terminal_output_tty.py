#!/usr/bin/env python3
"""What jotter sends to the terminal for the operations that move rows, for its first
screen and its exit, and how often it wakes while idle, beside other terminal editors
on the same 40 KB prose text (nano, mg and vim, each when installed), measured side by
side in one run of ../shared/tools/ttybench.py per workload. jotter runs in its default
window of 10 text rows, the others full screen; jotter reads the text with CR LF ends.

Prints one table: bytes per key (the mean over a run's measured keys, the median over
the runs), bytes of the first screen and after the exit key, wake-ups a minute while
idle, and the target; then jotter's latency and CPU per key for each workload.

Usage: bench/terminal_output_tty.py [--build DIR] [--before JOTTER] [--runs N]
                                    [--idle S] [--idle-runs N] [--term TERM]
  --before JOTTER  a second jotter binary (an older build) measured in the same runs
Python 3 standard library only.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

F9, F10 = "\\x1b[20~", "\\x1b[21~"
# What a terminal's Backspace key sends (^H is the help prefix of some editors).
BACKSPACE = "\\x7f"


def keys(*items):
    """A ttybench key script: each item one write."""
    return "[" + ", ".join("'%s'" % item for item in items) + "]"


# The workloads: for each editor the keys before measuring, the keys typed (cycled),
# how many, and which of the typed keys count (every one, or every other from the first).
# jotter: ^X down, ^E up, ^Q C to the end, ^Y delete line, ^C page down.
WORKLOADS = [
    {"label": "Line down at the window's last row", "target": 120, "keys": 60,
     "jotter": (keys(*["\\x18"] * 9), keys("\\x18")),
     "nano": (keys(*["\\x0e"] * 30), keys("\\x0e")),
     "mg": (keys(*["\\x0e"] * 30), keys("\\x0e")),
     "vim": (keys(*["j"] * 30), keys("j"))},
    {"label": "Line up at the window's top row", "target": 120, "keys": 60,
     "jotter": (keys("\\x11", "c", *["\\x05"] * 8), keys("\\x05")),
     "nano": (keys("\\x1b/", *["\\x10"] * 30), keys("\\x10")),
     "mg": (keys("\\x1b>", *["\\x10"] * 30), keys("\\x10")),
     "vim": (keys("G", *["k"] * 30), keys("k"))},
    {"label": "New line mid-window (then a join)", "target": 72, "keys": 60, "every_other": True,
     "jotter": (keys(*["\\x18"] * 4), keys("\\r", BACKSPACE)),
     "nano": (keys(*["\\x0e"] * 10), keys("\\r", BACKSPACE)),
     "mg": (keys(*["\\x0e"] * 10), keys("\\r", BACKSPACE)),
     "vim": (keys(*["j"] * 10, "i"), keys("\\r", BACKSPACE))},
    {"label": "Delete line mid-window", "target": 116, "keys": 30,
     "jotter": (keys(*["\\x18"] * 4), keys("\\x19")),
     "nano": (keys(*["\\x0e"] * 10), keys("\\x0b")),
     "mg": (keys(*["\\x0e"] * 10), keys("\\x0b\\x0b")),
     "vim": (keys(*["j"] * 10), keys("dd"))},
    {"label": "Page down", "target": 630, "keys": 30,
     "jotter": ("", keys("\\x03")),
     "nano": ("", keys("\\x16")),
     "mg": ("", keys("\\x16")),
     "vim": ("", keys("\\x06"))},
]
TARGET_FIRST_PAINT, TARGET_EXIT, TARGET_IDLE_PER_MINUTE = 1070, 40, 2

PEERS = {
    "nano": {"cmd": "nano {file}", "quit": keys("\\x18", "n")},
    "mg": {"cmd": "mg -n {file}", "quit": keys("\\x18\\x03", "n", "yes\\r")},
    "vim": {"cmd": "vim -u NONE -N -c 'set backspace=2' {file}",
            "quit": keys("\\x1b", ":q!\\r")},
}


def editors(jotter, before, texts):
    """(name, ttybench options without --pre/--type) of every editor to measure."""
    out = []
    for name, binary in (("jotter", jotter), ("before", before)):
        if binary:
            out.append((name, "jotter", ["--cmd", binary + " /QV {file}", "--name", name,
                                         "--file", texts["dos"], "--quit", keys(F9)]))
    for name, peer in PEERS.items():
        if shutil.which(name) is None:
            print("note: %s is not installed: left out" % name, file=sys.stderr)
            continue
        out.append((name, name, ["--cmd", peer["cmd"], "--name", name,
                                 "--file", texts["unix"], "--quit", peer["quit"]]))
    return out


def run_ttybench(tool, arguments, scratch):
    """Runs ttybench; returns its per-run records and the bytes of each run's exit."""
    jsonl = os.path.join(scratch, "runs.jsonl")
    dump = os.path.join(scratch, "dump")
    for path in (jsonl,):
        if os.path.exists(path):
            os.remove(path)
    shutil.rmtree(dump, ignore_errors=True)
    subprocess.run([sys.executable, tool, "--no-json", "--jsonl", jsonl, "--dump", dump,
                    "--all-keys"] + arguments, check=True, stdout=subprocess.DEVNULL)
    records = []
    with open(jsonl) as f:
        for line in f:
            record = json.loads(line)
            if record.get("warmup"):
                continue
            if record.get("errors"):
                print("warning: %s: %s" % (record["name"], record["errors"]), file=sys.stderr)
            record["exit_bytes"] = exit_bytes(dump, record)
            records.append(record)
    return records


def exit_bytes(dump, record):
    name = "".join(c if c.isalnum() or c in "-_." else "_" for c in record["name"])
    total = 0
    with open(os.path.join(dump, "%s.r%d.log" % (name, record["round"]))) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 3 and fields[1] == "quit":
                total += int(fields[2])
    return total


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def per_key(record, every_other):
    measured = record.get("per_key", [])
    if every_other:
        measured = measured[::2]
    if not measured:
        return None, None, None
    mean = lambda xs: sum(xs) / len(xs) if xs else None
    latency = [k["last_ms"] for k in measured if k["last_ms"] is not None]
    return (mean([k["bytes"] for k in measured]), mean(latency),
            record.get("typing_cpu_ms_per_key"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--before", help="a second jotter binary to measure beside")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=65.0, help="idle seconds (default 65)")
    parser.add_argument("--idle-runs", type=int, default=1)
    parser.add_argument("--term", default="xterm-256color", help="TERM of the pty")
    opt = parser.parse_args()
    jotter = os.path.join(os.path.abspath(opt.build), "jotter")
    if not os.access(jotter, os.X_OK):
        sys.exit("no jotter in %s: build it first" % opt.build)
    tool = os.path.join(ROOT, "..", "shared", "tools", "ttybench.py")
    if not os.path.exists(tool):
        tool = "/work/shared/tools/ttybench.py"
    before = os.path.abspath(opt.before) if opt.before else None

    scratch = tempfile.mkdtemp(prefix="terminal-output-")
    try:
        texts = {"unix": os.path.join(scratch, "notes.txt"),
                 "dos": os.path.join(scratch, "notes-dos.txt")}
        subprocess.run([sys.executable, tool, "--make-text", texts["unix"]], check=True,
                       stdout=subprocess.DEVNULL)
        with open(texts["unix"], "rb") as f, open(texts["dos"], "wb") as out:
            out.write(f.read().replace(b"\n", b"\r\n"))
        measured = editors(jotter, before, texts)
        names = [name for name, _, _ in measured]
        table, timing = [], []
        for workload in WORKLOADS:
            arguments = ["--term", opt.term, "--runs", str(opt.runs), "--warmup", "1", "--keys",
                         str(workload["keys"]), "--idle", "0.1"]
            for _, kind, options in measured:
                pre, typed = workload[kind]
                arguments += options + ["--type", typed] + (["--pre", pre] if pre else [])
            records = run_ttybench(tool, arguments, scratch)
            row, times = {}, {}
            for name in names:
                figures = [per_key(r, workload.get("every_other", False))
                           for r in records if r["name"] == name]
                row[name] = median([f[0] for f in figures])
                times[name] = (median([f[1] for f in figures]), median([f[2] for f in figures]))
            table.append((workload["label"], row, workload["target"]))
            timing.append((workload["label"], times))
            print("measured: %s" % workload["label"], file=sys.stderr)

        arguments = ["--term", opt.term, "--runs", str(opt.idle_runs), "--keys", "0", "--idle",
                     str(opt.idle)]
        for _, kind, options in measured:
            arguments += options
        records = run_ttybench(tool, arguments, scratch)
        paint, leave, idle = {}, {}, {}
        for name in names:
            runs = [r for r in records if r["name"] == name]
            paint[name] = median([r.get("paint_bytes") for r in runs])
            leave[name] = median([r["exit_bytes"] for r in runs])
            idle[name] = median([r["idle"]["wakeups_per_s"] * 60 for r in runs if "idle" in r])
        table.append(("First paint", paint, TARGET_FIRST_PAINT))
        table.append(("Bytes at exit", leave, TARGET_EXIT))
        table.append(("Idle wake-ups a minute", idle, TARGET_IDLE_PER_MINUTE))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    def cell(value, digits=0):
        return "-" if value is None else "%.*f" % (digits, value)

    print("| per key (B) | %s | target |" % " | ".join(names))
    print("|---|%s---|" % ("---|" * len(names)))
    for label, row, target in table:
        digits = 1 if label.startswith("Idle") else 0
        print("| %s | %s | %s |" % (label, " | ".join(cell(row[n], digits) for n in names),
                                    target))
    jotters = [n for n in names if n in ("jotter", "before")]
    print()
    print("| latency to the last byte (ms) / CPU per key (ms) | %s |" % " | ".join(jotters))
    print("|---|%s" % ("---|" * len(jotters)))
    for label, times in timing:
        print("| %s | %s |" % (label, " | ".join(
            "%s / %s" % (cell(times[n][0], 2), cell(times[n][1], 3)) for n in jotters)))


if __name__ == "__main__":
    main()
