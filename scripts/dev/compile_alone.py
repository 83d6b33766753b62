"""Every source of the given folders compiles alone, outside the unity batch it shares: a name it
uses unqualified or a header it forgets, which an earlier source of its batch happens to bring
in, breaks a build without unity batches (-DZENFO_UNITY_BUILD=OFF) or one where a new source
regroups the batches. Each source is checked for syntax only, with the flags, definitions and
include paths its own target compiles it with, read from the build tree's compile_commands.json;
one the build already compiles alone (first in its batch, outside the batches, or every source
of a build without them) needs no second look. A source that passed is not checked again while
its command and the content of every file it read are unchanged: its stamp, kept in
BUILD/compile_alone, holds a hash of each file the compiler's dependency list names (the source and
every header it includes). Content, not file times: a file put back with an earlier time
(`cp -p`, `rsync -a`, `tar x`) is a change as much as an edit is, and a file touched without a
change is none. As with the build, only what changed costs a compiler run.

    compile_alone.py --build-dir BUILD [--jobs N] FOLDER...
"""

import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import naming

UNITY_SOURCE = re.compile(r'^#include "(.+\.cpp)"$', re.MULTILINE)


def commands_by_source(build_dir):
    """Each source the build compiles, by its absolute path, with the argument list of the
    compiler run that compiles it (its unity batch's, or its own) and whether that run compiles
    sources before it."""
    entries = json.loads(naming.read(os.path.join(build_dir, "compile_commands.json")))
    out = {}
    for entry in entries:
        directory = entry["directory"]
        arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        compiled = os.path.normpath(os.path.join(directory, entry["file"]))
        sources = [compiled]
        if "/Unity/unity_" in compiled:
            sources = UNITY_SOURCE.findall(naming.read(compiled))
        for place, source in enumerate(sources):
            out[os.path.normpath(os.path.join(directory, source))] = (directory, arguments, compiled, place > 0)
    return out


def syntax_only(arguments, compiled, source):
    """The compiler run checking `source` alone: the batch's run with no object written."""
    out = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument in ("-c", "-MD", "-MMD"):
            pass
        elif os.path.normpath(argument) == compiled:
            out.append(source)
        else:
            out.append(argument)
    return out + ["-fsyntax-only"]


def stamp_of(build_dir, command, source):
    """Where the check of `source` by `command` leaves its mark: named by both."""
    key = hashlib.sha1("\0".join([source] + command).encode()).hexdigest()
    return os.path.join(build_dir, "compile_alone", key + ".stamp")


def files_read(depfile):
    """The files a compiler's dependency list (make syntax, as -MD writes it) names."""
    text = naming.read(depfile).replace("\\\n", " ")
    rule = text.split(":", 1)[1]
    # A blank inside a name is written "\ ".
    return [name.replace("\0", " ") for name in rule.replace("\\ ", "\0").split()]


def content_of(path, known):
    """The hash of the file at `path`, taken once per run (`known` keeps them)."""
    if path not in known:
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        known[path] = digest.hexdigest()
    return known[path]


def write_stamp(stamp, directory, depfile, known):
    """Keeps, for the check that passed (run in `directory`), the content of every file it read."""
    read = [os.path.normpath(os.path.join(directory, path)) for path in files_read(depfile)]
    lines = [f"{content_of(path, known)} {path}\n" for path in read]
    naming.write(stamp + ".tmp", "".join(lines))
    os.replace(stamp + ".tmp", stamp)


def unchanged_since(stamp, known):
    """Whether the check that left `stamp` passed over files each of which still holds what it
    held then (none gone)."""
    try:
        with open(stamp, encoding="utf-8", errors="surrogateescape") as f:
            read = [line.rstrip("\n").split(" ", 1) for line in f]
        return bool(read) and all(content_of(path, known) == digest for digest, path in read)
    except (OSError, ValueError):
        return False


def sources_in(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(".cpp"):
                yield os.path.normpath(os.path.join(root, name))


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args(argv)
    commands = commands_by_source(args.build_dir)
    sources = sorted(s for folder in args.folders for s in sources_in(os.path.abspath(folder)))
    failures = [f"{source}: no target of the build compiles it" for source in sources if source not in commands]

    os.makedirs(os.path.join(args.build_dir, "compile_alone"), exist_ok=True)
    unchanged = []
    # Hashes of the files read, taken once a run: most sources share their headers.
    known = {}

    def check(source):
        directory, arguments, compiled, after_others = commands[source]
        if not after_others:
            return None
        command = syntax_only(arguments, compiled, source)
        stamp = os.path.abspath(stamp_of(args.build_dir, command, source))
        if unchanged_since(stamp, known):
            unchanged.append(source)
            return None
        # The compiler lists the files it read; the stamp keeps their content only when the check
        # passes.
        depfile = stamp + ".d"
        run = subprocess.run(command + ["-MD", "-MF", depfile], cwd=directory, capture_output=True, text=True,
                             errors="replace")
        if run.returncode == 0:
            try:
                write_stamp(stamp, directory, depfile, known)
            except (OSError, IndexError):
                pass  # a file gone since it was read: checked again next time
        for leftover in (depfile, stamp + ".tmp") + (() if run.returncode == 0 else (stamp,)):
            if os.path.exists(leftover):
                os.remove(leftover)
        if run.returncode == 0:
            return None
        return f"{source}: does not compile alone\n" + "\n".join((run.stdout + run.stderr).splitlines()[:20])

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        failures += [f for f in pool.map(check, [s for s in sources if s in commands]) if f]
    for failure in failures:
        print(failure)
    print(f"{len(sources) - len(failures)} of {len(sources)} sources compile alone"
          f" ({len(unchanged)} unchanged since they were last checked)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
