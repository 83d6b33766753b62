#!/usr/bin/env python3
"""One naming rule for functions: the given names of the design documents keep their spelling, every
other function is camelCase.

  naming.py given SPEC_DIR...     rewrite scripts/dev/given_names.txt from the design documents
  naming.py check [PATH...]       fail on a PascalCase function that is not a given name
  naming.py rename [--dry-run]    rename the invented PascalCase functions across src/ and tests/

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
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8") as handle:
        return handle.read()


def type_and_macro_names(texts):
    names = set()
    for text in texts:
        names.update(TYPE_DEFINITION.findall(text))
        names.update(MACRO_DEFINITION.findall(text))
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
    with open(path, encoding="utf-8") as handle:
        return {line.strip() for line in handle if line.strip() and not line.startswith("#")}


def invented_pascal_functions(paths, given):
    """{name: [(path, line)]} of the PascalCase functions that are neither given nor types."""
    files = list(source_files(paths))
    texts = {path: read(path) for path in files}
    not_functions = type_and_macro_names(texts.values())
    offenders = {}
    for path, text in texts.items():
        for number, name in declared_functions(text):
            if not PASCAL.match(name) or name in given or name in not_functions:
                continue
            offenders.setdefault(name, []).append((path, number))
    return offenders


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
        return 1
    return 0


def command_rename(args):
    given = load_given_names(args.given)
    offenders = invented_pascal_functions([os.path.join(args.root, "src")], given)
    renames = {name: camel_case(name) for name in offenders}
    trees = [os.path.join(args.root, folder) for folder in ("src", "tests", "bench")]
    files = [path for path in source_files([t for t in trees if os.path.isdir(t)])
             if os.sep + "fixtures" + os.sep not in path]
    texts = {path: read(path) for path in files}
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
    word = re.compile(r"\b(" + "|".join(sorted(map(re.escape, renames), key=len, reverse=True))
                      + r")\b")
    changed = 0
    for path, text in texts.items():
        new_text = rename_outside_literals(text, word, renames)
        if new_text != text:
            changed += 1
            if not args.dry_run:
                with open(path, "w", encoding="utf-8") as handle:
                    handle.write(new_text)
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
        args.paths = [os.path.join(args.root, "src")]
    return {"given": command_given, "check": command_check, "rename": command_rename}[
        args.command](args)


if __name__ == "__main__":
    sys.exit(main())
