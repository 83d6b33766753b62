#!/usr/bin/env python3
"""A maintained analyser over the program's sources, for the statuses the compiler cannot see dropped.

    tidy.py --build-dir BUILD [--jobs N] [--clang-tidy PATH] FOLDER...

Runs clang-tidy with two checks over every compiler run of the build (compile_commands.json)
that compiles only sources under the folders (src/ for the test), a unity batch as one run, and
fails naming each finding once, by file and line:

- `clang-analyzer-deadcode.DeadStores`: a value stored and never read, a status among them: a
  put's status overwritten by the next put before anyone looked at it, or kept in a name nothing
  reads afterwards. `-Wunused-variable` sees only a name never read at all;
- `bugprone-assert-side-effect` over `assert`, `Q_ASSERT` and `Q_ASSERT_X`: a condition that
  assigns, increments or calls what may change something, which a build without debug never
  runs. The tree holds no assertion (status.never_dropped refuses one); this is the second net.

The runs are the build's own, with what only GCC reads left out (its warnings taken for errors,
its precompiled header: the header's text is read from a copy instead) and debug put back (`QT_NO_DEBUG`, `NDEBUG` undefined) so that the
assertions expand to the conditions the check reads. The runs go side by side, `--jobs` at a time.

A run that passed is not run again while its command and the content of every file the build's
compile of it read (ninja's record of its dependencies, the precompiled header's among them) are
unchanged: its stamp, kept in `BUILD/tidied/`, holds the digest of each of those files, as
compile.sources_alone keeps its own. A run the build holds no current record of is analysed
every time.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import compile_alone
import naming

CHECKS = "-*,clang-analyzer-deadcode.DeadStores,bugprone-assert-side-effect"
CONFIG = ("{CheckOptions: [{key: bugprone-assert-side-effect.AssertMacros, value: 'assert,Q_ASSERT,Q_ASSERT_X'},"
          " {key: bugprone-assert-side-effect.CheckFunctionCalls, value: false}]}")
FINDING = re.compile(r"^(?P<file>[^\s:][^:]*):(?P<line>\d+):(?P<column>\d+): (?P<kind>warning|error): "
                     r"(?P<what>.*?) \[(?P<check>[\w.,-]+)\]$", re.M)
# What only GCC reads: its precompiled header and its warnings taken for errors.
DROPPED = ("-Werror", "-Winvalid-pch")


def runs(build_dir, folders, copies):
    """(directory, arguments, file, the build's own arguments) of each compiler run whose sources all
    lie under `folders`; the headers the build precompiles are read from copies in the folder
    `copies`."""
    by_run = {}
    for source, (directory, arguments, compiled, _) in compile_alone.commands_by_source(build_dir).items():
        by_run.setdefault(compiled, (directory, arguments, []))[2].append(source)
    roots = [os.path.abspath(folder) + os.sep for folder in folders]
    for compiled, (directory, arguments, sources) in sorted(by_run.items()):
        if all(any(source.startswith(root) for root in roots) for source in sources):
            yield directory, analysed(arguments, copies), compiled, arguments


def stamp_of(build_dir, clang_tidy, run):
    """Where a run that passed leaves its mark: named by the analyser, its checks, the file and the
    build's own command (the copies' names change from one run to the next)."""
    directory, _, file, arguments = run
    key = hashlib.sha1("\0".join([clang_tidy, CHECKS, CONFIG, directory, file] + arguments).encode()).hexdigest()
    return os.path.join(os.path.abspath(build_dir), "tidied", key + ".stamp")


def ninja_deps(build_dir, output):
    """The files ninja recorded the build of `output` (a path under the build folder) read, as full
    paths; None when it holds none that are current."""
    done = subprocess.run(["ninja", "-C", build_dir, "-t", "deps", output], capture_output=True, text=True,
                          errors="replace")
    lines = done.stdout.splitlines()
    if done.returncode != 0 or not lines or not lines[0].endswith("(VALID)"):
        return None
    return [os.path.normpath(os.path.join(build_dir, line.strip())) for line in lines[1:] if line.strip()]


def files_read(build_dir, run):
    """Every file the build's compile of the run read, the headers it precompiled included (the
    analyser reads their text), as full paths; None when the build does not say."""
    directory, _, _, arguments = run
    build_dir = os.path.abspath(build_dir)
    outputs = []
    for at, argument in enumerate(arguments[:-1]):
        if argument == "-o":
            outputs.append(os.path.join(directory, arguments[at + 1]))
        elif argument == "-include":
            outputs.append(os.path.join(directory, arguments[at + 1]) + ".gch")
    read = []
    for output in outputs:
        deps = ninja_deps(build_dir, os.path.relpath(os.path.normpath(output), build_dir))
        if deps is None:
            return None
        read += deps
    return read or None


def write_stamp(stamp, read, known):
    """Keeps, for the run that passed, the content of every file it read."""
    lines = [f"{compile_alone.content_of(path, known)} {path}\n" for path in read]
    naming.write(stamp + ".tmp", "".join(lines))
    os.replace(stamp + ".tmp", stamp)


def analysed(arguments, copies):
    """The compiler's arguments as clang-tidy takes them: no output, no GCC-only flags, debug on,
    a header the build precompiles for GCC read from a copy in `copies`, where no GCC file of it
    lies beside it."""
    out, skip = [], False
    for at, argument in enumerate(arguments[1:], 1):
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument == "-include" and at + 1 < len(arguments):
            header = arguments[at + 1]
            copy = os.path.join(copies, hashlib.sha1(header.encode()).hexdigest() + os.path.splitext(header)[1])
            if not os.path.exists(copy):
                naming.write(copy, naming.read(header))
            out += ["-include", copy]
            skip = True
        elif argument in ("-c", "-MD", "-MMD") or argument.startswith(DROPPED):
            pass
        else:
            out.append(argument)
    return out + ["-UQT_NO_DEBUG", "-UNDEBUG", "-Wno-unknown-warning-option"]


def tidy(clang_tidy, header_filter, run):
    """The findings of clang-tidy over one compiler run: (file, line, check, what), each in a file
    the header filter takes, or an error wherever it is. An assertion's finding is told where Qt's
    macro is spelt, a system header, which clang-tidy leaves out unless it is asked for them."""
    directory, arguments, file = run[:3]
    command = [clang_tidy, f"-checks={CHECKS}", f"-config={CONFIG}", f"-header-filter={header_filter}",
               "-system-headers", "-quiet", file, "--"] + [a for a in arguments if os.path.normpath(os.path.join(directory, a)) != file]
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True, errors="replace")
    found = [(m.group("file"), int(m.group("line")), m.group("check"), m.group("what"))
             for m in FINDING.finditer(done.stdout + done.stderr)
             if re.match(header_filter, m.group("file")) or m.group("kind") == "error"]
    if done.returncode != 0 and not found:
        found.append((file, 0, "clang-tidy", f"ended with {done.returncode}: "
                      + " ".join((done.stdout + done.stderr).split()[-40:])))
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--clang-tidy", default="clang-tidy")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args(argv)
    header_filter = "^(" + "|".join(re.escape(os.path.abspath(f)) for f in args.folders) + ")/"
    os.makedirs(os.path.join(args.build_dir, "tidied"), exist_ok=True)
    known, unchanged = {}, []

    def analyse(run):
        stamp = stamp_of(args.build_dir, args.clang_tidy, run)
        if compile_alone.unchanged_since(stamp, known):
            unchanged.append(run[2])
            return []
        found = tidy(args.clang_tidy, header_filter, run)
        read = None if found else files_read(args.build_dir, run)
        if read:
            try:
                write_stamp(stamp, read, known)
            except OSError:
                pass  # a file gone since it was read: analysed again next time
        elif os.path.exists(stamp):
            os.remove(stamp)
        return found

    with tempfile.TemporaryDirectory() as copies, ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        todo = list(runs(args.build_dir, args.folders, copies))
        findings = sorted({f for found in pool.map(analyse, todo) for f in found})
    for file, line, check, what in findings:
        print(f"{file}:{line}: {what} [{check}]")
    print(f"{len(findings)} finding(s) over {len(todo)} compiler run(s), "
          f"{len(unchanged)} of them unchanged since they last passed")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
