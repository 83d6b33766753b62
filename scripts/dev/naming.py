#!/usr/bin/env python3
"""One naming rule for functions: the given names of the design documents keep their spelling, every
other function is camelCase, and no two functions differ only in case.

  naming.py given SPEC_DIR...     rewrite scripts/dev/given_names.txt from the design documents
  naming.py check [PATH...]       fail on a PascalCase function that is not a given name, and on two
                                  functions whose names differ only in case (src/, tests/, bench/)
  naming.py rename [--dry-run]    rename the invented PascalCase functions across src/, tests/, bench/

The check reads only the committed list, so the test run never needs the design documents. The
rename is driven by the same scanner as the check, so it can be run again after a merge.
"""

import argparse
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GIVEN_NAMES = os.path.join(ROOT, "scripts", "dev", "given_names.txt")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
TREES = ("src", "tests", "bench")

# Names a framework spells for us: the GoogleTest hooks a fixture overrides or a printer it finds by
# name, the benchmark library's reporter hook, and the program's entry point.
FRAMEWORK_NAMES = {
    "SetUp", "TearDown", "SetUpTestSuite", "TearDownTestSuite", "SetUpTestCase", "TearDownTestCase",
    "TestBody", "PrintTo", "ReportRuns", "main",
}
# A benchmark's function is its name in the report: `BENCHMARK(Engine_FindPrimary)` keeps it.
BENCHMARK_REGISTRATION = re.compile(
    r"\bBENCHMARK(?:_CAPTURE|_TEMPLATE\d*|_DEFINE_F|_F|_REGISTER_F)?\s*\(\s*(?:\w+\s*,\s*)?(\w+)")

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# A name that starts with a capital and has a lower-case letter: `OpenDataFile`, not `TEST_F`,
# `Q_OBJECT` or an all-capitals constant.
PASCAL = re.compile(r"^[A-Z][A-Za-z0-9_]*[a-z][A-Za-z0-9_]*$")

# A declaration or definition: a return type (possibly qualified, templated, a pointer or a
# reference, with specifiers in front) and then the name, possibly Class::name, then "(".
DECLARATION = re.compile(
    r"^\s*(?:template\s*<[^;{}()]*>\s*)?"
    r"(?P<type>(?:[A-Za-z_][\w:]*(?:\s*<[^;{}()=]*>)?[\s*&]+)+)"
    r"(?P<scope>(?:[A-Za-z_]\w*(?:<[^;{}()=]*>)?::)*)"
    r"(?P<name>[A-Za-z_]\w*)\s*\(")
# Words that can stand before a name and "(" without making the line a declaration.
NOT_TYPES = {
    "return", "new", "else", "case", "throw", "delete", "explicit", "emit", "Q_EMIT", "using",
    "typedef", "co_return", "co_await", "co_yield", "goto", "sizeof", "decltype", "operator",
    "public", "private", "protected", "signals", "slots", "if", "while", "for", "switch", "do",
    "and", "or", "not", "typename", "class", "struct", "enum", "union", "friend", "namespace",
}
TYPE_DEFINITION = re.compile(
    r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?|namespace|using|typedef)\s+"
    r"(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)")
MACRO_DEFINITION = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)", re.M)


def strip_comments_and_strings(text):
    """Blanks comments and literals so that a name inside a message is never taken for code."""
    pattern = re.compile(
        r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"'
        r"|'(?:\\.|[^'\\\n])*'",
        re.S)

    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))

    return pattern.sub(blank, text)


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            dirs[:] = [d for d in dirs if d != "fixtures"]
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def listed_lines(path):
    """The entries of a committed list: one a line, blank lines and "#" comments left out."""
    return [line.strip() for line in read(path).splitlines()
            if line.strip() and not line.lstrip().startswith("#")]


def findings(paths, word, find):
    """(path, line number, what) for each finding of `find(text)` in the source files under
    `paths` that mention `word`; `find` gives (line number, what) pairs."""
    for path in source_files(paths):
        text = read(path)
        if word not in text:
            continue
        for number, what in find(text):
            yield path, number, what


def run_source_check(argv, description, options, commands, trees=("src",)):
    """The command line of a check over source files: --root, the check's own options (flag to
    default), then one of `commands` (name to function of the parsed arguments) over the paths
    given, the folders `trees` under the root when none is."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--root", default=ROOT)
    for flag, default in options.items():
        parser.add_argument(flag, default=default)
    subcommands = parser.add_subparsers(dest="command", required=True)
    for command in commands:
        subcommands.add_parser(command).add_argument("paths", nargs="*")
    args = parser.parse_args(argv)
    if not args.paths:
        args.paths = [os.path.join(args.root, tree) for tree in trees]
    return commands[args.command](args)


def read(path):
    """The text of a file, whatever bytes it holds. A byte that is not UTF-8 (a Latin-1 letter in
    an old comment) stands for itself (`surrogateescape`): no pattern of a check matches it, and
    `write` puts it back as it was. A file that cannot be read at all stops the check, naming it."""
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as handle:
            return handle.read()
    except OSError as error:
        raise SystemExit(f"{path}: cannot be read ({error.strerror or error})") from None


def write(path, text):
    """Writes what `read` gave, each byte that was not UTF-8 back as it was."""
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as handle:
        handle.write(text)


def type_and_macro_names(texts):
    names = set()
    for text in texts:
        names.update(TYPE_DEFINITION.findall(text))
        names.update(MACRO_DEFINITION.findall(text))
    return names


def framework_names(texts):
    names = set(FRAMEWORK_NAMES)
    for text in texts:
        names.update(BENCHMARK_REGISTRATION.findall(strip_comments_and_strings(text)))
    return names


def declared_functions(text):
    """(line number, name) of every function declared or defined in the text."""
    found = []
    for number, line in enumerate(strip_comments_and_strings(text).splitlines(), 1):
        match = DECLARATION.match(line)
        if not match:
            continue
        words = IDENTIFIER.findall(match.group("type"))
        if not words or words[0] in NOT_TYPES or words[-1] in NOT_TYPES:
            continue
        name = match.group("name")
        scope = match.group("scope")
        # A constructor defined outside its class: Name::Name(.
        if scope and scope.rstrip(":").split("::")[-1].split("<")[0] == name:
            continue
        found.append((number, name))
    return found


def load_given_names(path=GIVEN_NAMES):
    return {line.strip() for line in read(path).splitlines() if line.strip() and not line.startswith("#")}


def invented_pascal_functions(paths, given):
    """{name: [(path, line)]} of the PascalCase functions that are neither given nor types."""
    files = list(source_files(paths))
    texts = {path: read(path) for path in files}
    not_functions = type_and_macro_names(texts.values()) | framework_names(texts.values())
    offenders = {}
    for path, text in texts.items():
        for number, name in declared_functions(text):
            if not PASCAL.match(name) or name in given or name in not_functions:
                continue
            offenders.setdefault(name, []).append((path, number))
    return offenders


def case_twins(paths):
    """[[(name, [(path, line)])...]] of the function names that differ from another only in case:
    `DeleteAsset` beside `deleteAsset` is one procedure under two spellings, or two that a reader
    cannot tell apart."""
    spellings = {}
    texts = {path: read(path) for path in source_files(paths)}
    # A class's constructors, declared in it, are its name, not a function's.
    types = type_and_macro_names(texts.values())
    for path, text in texts.items():
        for number, name in declared_functions(text):
            if name in FRAMEWORK_NAMES or name in types:
                continue
            spellings.setdefault(name.lower(), {}).setdefault(name, []).append((path, number))
    return [sorted(found.items()) for _, found in sorted(spellings.items()) if len(found) > 1]


def rename_outside_literals(text, word, renames):
    """Renames in code and comments; string and character literals are the program's own texts
    (control names, messages) and stay as they are."""
    literal = re.compile(r'R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"'
                         r"|'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*.*?\*/", re.S)
    out, last = [], 0
    for match in literal.finditer(text):
        out.append(word.sub(lambda m: renames[m.group(1)], text[last:match.start()]))
        piece = match.group(0)
        if piece.startswith(("//", "/*")):
            piece = word.sub(lambda m: renames[m.group(1)], piece)
        out.append(piece)
        last = match.end()
    out.append(word.sub(lambda m: renames[m.group(1)], text[last:]))
    return "".join(out)


def camel_case(name):
    # A leading acronym goes lower case as a whole: "PDFPath" -> "pdfPath".
    match = re.match(r"^([A-Z]+)([A-Z][a-z].*)$", name)
    if match:
        return match.group(1).lower() + match.group(2)
    return name[0].lower() + name[1:]


def command_given(args):
    names = set()
    for spec in args.spec:
        for path in source_files([spec]) if os.path.isfile(spec) else sorted(
                os.path.join(spec, f) for f in os.listdir(spec) if f.endswith(".md")):
            for span in re.findall(r"`([^`\n]+)`", read(path)):
                names.update(IDENTIFIER.findall(span))
    with open(args.output, "w", encoding="utf-8") as handle:
        handle.write("# the given names of the design documents; regenerate with naming.py given.\n")
        for name in sorted(names):
            handle.write(name + "\n")
    print(f"{len(names)} given names written to {args.output}")
    return 0


def command_check(args):
    given = load_given_names(args.given)
    offenders = invented_pascal_functions(args.paths, given)
    for name in sorted(offenders):
        for path, number in offenders[name]:
            print(f"{os.path.relpath(path, args.root)}:{number}: function '{name}' should be "
                  f"'{camel_case(name)}' (only the given names keep a capital)")
    if offenders:
        print(f"{len(offenders)} PascalCase function name(s) outside the given names")
    twins = case_twins(args.paths)
    for twin in twins:
        names = " and ".join(f"'{name}'" for name, _ in twin)
        for name, places in twin:
            for path, number in places:
                print(f"{os.path.relpath(path, args.root)}:{number}: function '{name}' differs from "
                      f"another only in case ({names}): fold them or give the invented one a name of "
                      f"its own")
    if twins:
        print(f"{len(twins)} function name(s) spelt twice with different case")
    return 1 if offenders or twins else 0


def command_rename(args):
    given = load_given_names(args.given)
    trees = [os.path.join(args.root, folder) for folder in TREES]
    trees = [tree for tree in trees if os.path.isdir(tree)]
    offenders = invented_pascal_functions(trees, given)
    renames = {name: camel_case(name) for name in offenders}
    files = list(source_files(trees))
    texts = {path: read(path) for path in files}
    # A name declared only in the tests or the benchmarks is theirs: the same word in src/ is
    # another thing (an event, an enum value) and stays.
    source_tree = os.path.join(args.root, "src") + os.sep
    tests_only = {name for name, places in offenders.items()
                  if not any(path.startswith(source_tree) for path, _ in places)}
    existing = set()
    for text in texts.values():
        existing.update(IDENTIFIER.findall(strip_comments_and_strings(text)))
    for name in sorted(name for name, new in renames.items() if new in existing):
        # Usually a member or a local of the same spelling in another scope; where it is not,
        # the build says so and the other identifier gets a name of its own.
        print(f"note: '{renames[name]}' is also used elsewhere (from {name})", file=sys.stderr)
    if not renames:
        print("nothing to rename")
        return 0
    def pattern(names):
        if not names:
            return None
        return re.compile(r"\b(" + "|".join(sorted(map(re.escape, names), key=len, reverse=True))
                          + r")\b")

    everywhere = pattern(renames)
    outside_src = pattern(set(renames) - tests_only)
    changed = 0
    for path, text in texts.items():
        word = outside_src if path.startswith(source_tree) else everywhere
        new_text = rename_outside_literals(text, word, renames) if word else text
        if new_text != text:
            changed += 1
            if not args.dry_run:
                write(path, new_text)
    for name in sorted(renames):
        print(f"{name} -> {renames[name]}")
    print(f"{len(renames)} function(s) renamed in {changed} file(s)")
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--given", default=GIVEN_NAMES)
    commands = parser.add_subparsers(dest="command", required=True)
    given = commands.add_parser("given")
    given.add_argument("spec", nargs="+")
    given.add_argument("--output", default=GIVEN_NAMES)
    check = commands.add_parser("check")
    check.add_argument("paths", nargs="*")
    rename = commands.add_parser("rename")
    rename.add_argument("--dry-run", action="store_true")
    args = parser.parse_args(argv)
    if args.command == "check" and not args.paths:
        args.paths = [path for path in (os.path.join(args.root, tree) for tree in TREES)
                      if os.path.isdir(path)]
    return {"given": command_given, "check": command_check, "rename": command_rename}[
        args.command](args)


if __name__ == "__main__":
    sys.exit(main())
