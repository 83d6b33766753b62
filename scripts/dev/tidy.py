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
    """(directory, arguments, file) of each compiler run whose sources all lie under `folders`; the
    headers the build precompiles are read from copies in the folder `copies`."""
    by_run = {}
    for source, (directory, arguments, compiled, _) in compile_alone.commands_by_source(build_dir).items():
        by_run.setdefault(compiled, (directory, arguments, []))[2].append(source)
    roots = [os.path.abspath(folder) + os.sep for folder in folders]
    for compiled, (directory, arguments, sources) in sorted(by_run.items()):
        if all(any(source.startswith(root) for root in roots) for source in sources):
            yield directory, analysed(arguments, copies), compiled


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
    directory, arguments, file = run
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
    with tempfile.TemporaryDirectory() as copies, ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        todo = list(runs(args.build_dir, args.folders, copies))
        findings = sorted({f for found in pool.map(lambda run: tidy(args.clang_tidy, header_filter, run), todo)
                           for f in found})
    for file, line, check, what in findings:
        print(f"{file}:{line}: {what} [{check}]")
    print(f"{len(findings)} finding(s) over {len(todo)} compiler run(s)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
