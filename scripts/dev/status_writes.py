#!/usr/bin/env python3
"""One place writes the engine status: a call's status is what it returns, and `IsamStatus` is set
only by the given-name procedures that leave their last status there for the windows.

  status_writes.py check [PATH...]   fail on a write of IsamStatus outside the listed procedures
  status_writes.py list [PATH...]    print every write with the function that holds it

The procedures allowed to write are listed in scripts/dev/status_writers.txt, one function name a
line; each must be a given name (scripts/dev/given_names.txt), so an invented helper can never be
added to the list to pass the check.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import naming  # noqa: E402

ROOT = naming.ROOT
WRITERS = os.path.join(ROOT, "scripts", "dev", "status_writers.txt")

# An assignment of any kind, an increment, the address taken (by "&" or std::addressof) or a
# reference bound: every way a statement can change the variable.
WRITE = re.compile(
    r"\bIsamStatus\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)"
    r"|\bIsamStatus\s*(?:\+\+|--)|(?:\+\+|--)\s*IsamStatus\b"
    r"|(?:[(,=]|\breturn)\s*&\s*IsamStatus\b"
    r"|^[ \t]*(?!const\b)[\w:<>]+[ \t]*&[ \t]*\w+[ \t]*(?:=|\{|\()[ \t]*IsamStatus\b[ \t]*[;)}]"
    r"|\bstd::(?:exchange|addressof|ref)\s*\(\s*IsamStatus\b", re.M)
# A function (or lambda) handing out a writing reference: whoever calls it writes the variable.
RETURNED_REFERENCE = re.compile(
    r"(?<!const )(?<!const std::)(?<!const isam::)(?:\bstd::|\bisam::)?\b(?:int16_t|Status)\s*&\s*[\w:]+\s*\([^()]*\)[^{};]*\{[^{}]*?\breturn\s+(IsamStatus)\b"
    r"|->\s*(?:(?:std::)?int16_t|(?:isam::)?Status)\s*&\s*\{[^{}]*?\breturn\s+(IsamStatus)\b")
# A function's (or a named lambda's) parameter list: the callee of a call that may write through a
# reference parameter.
PARAMETERS = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*)\)")
# A parameter that writes the variable it is handed: a reference to a status (the engine's type or
# the number it holds) that is not const.
WRITING_PARAMETER = re.compile(r"^\s*(?:(?:std::)?int16_t|(?:isam::)?Status)\s*&(?!&)")
# A call's callee: the name before its opening parenthesis.
CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
# The variable's own definition.
DEFINITION = re.compile(r"\s*(?:(?:inline|extern|static|thread_local)\s+)*(?:(?:std::)?int16_t|(?:isam::)?Status)\s+IsamStatus\b")
# The words before a "{" that open a scope rather than a function body.
SCOPE = re.compile(r"^\s*(?:template\s*<[^{}]*>\s*)?(?:namespace\b|extern\s+\"?|(?:class|struct|union|enum)\b)")
DEFINITION_NAME = re.compile(r"((?:[A-Za-z_]\w*\s*(?:<[^(){};]*>)?\s*::\s*)*~?[A-Za-z_]\w*)\s*\($")


def blank_literals(text):
    """Blanks comments and every literal, also the quotes of `extern "C"`."""
    return naming.strip_comments_and_strings(text)


def function_name(header):
    """The name a function definition's header declares, or None for a header that declares no
    function (an initializer, a lambda outside any function)."""
    # Cut a constructor's initializer list and trailing specifiers: keep up to the parenthesis
    # that closes the parameter list.
    depth, start = 0, None
    for index, char in enumerate(header):
        if char == "(":
            if depth == 0 and start is None:
                start = index
            depth += 1
        elif char == ")":
            depth -= 1
    if start is None:
        return None
    before = header[:start + 1]
    if re.search(r"[=\[]\s*\($|\]\s*\($", before) or re.search(r"=\s*\[", header[:start]):
        return None
    match = DEFINITION_NAME.search(before.rstrip())
    if not match:
        return None
    return re.sub(r"\s+", "", match.group(1))


def reference_parameters(texts):
    """The functions that take a writing reference to an int16_t, by unqualified name: the
    positions of those parameters, over the declarations and definitions of every text."""
    found = {}
    for text in texts:
        for match in PARAMETERS.finditer(blank_literals(text)):
            for position, parameter in enumerate(match.group(2).split(",")):
                if WRITING_PARAMETER.match(parameter):
                    found.setdefault(match.group(1), set()).add(position)
    return found


def arguments_at(code, start):
    """The top-level arguments of the call whose "(" is at `start`, each as (offset, text)."""
    depth, begin, found = 0, start + 1, []
    for index in range(start, len(code)):
        char = code[index]
        if char in "([{":
            depth += 1
        elif char in ")]}":
            depth -= 1
            if depth == 0:
                found.append((begin, code[begin:index]))
                return found
        elif char == "," and depth == 1:
            found.append((begin, code[begin:index]))
            begin = index + 1
    return found


def passed_to_references(code, references):
    """The offsets where IsamStatus is handed whole to a parameter of `references`."""
    positions = []
    for call in CALL.finditer(code):
        wanted = references.get(call.group(1))
        if not wanted:
            continue
        for position, (offset, argument) in enumerate(arguments_at(code, call.end() - 1)):
            if position in wanted and argument.strip() == "IsamStatus":
                positions.append(offset + argument.index("IsamStatus"))
    return positions


def writes(text, references=None):
    """(line number, function) of every write of IsamStatus; the function is the outermost
    function body around it (a lambda inside a function counts as that function), or None at
    namespace scope. `references` names the functions whose parameters write what they are
    handed (reference_parameters); by default those the text itself declares."""
    code = blank_literals(text)
    if references is None:
        references = reference_parameters([text])
    # Each open brace: the name of the function it opens, None for a scope or a nested block.
    stack = []
    frames = []  # (position, name): the outermost function in force from this position
    last_boundary = 0
    current = None
    for index, char in enumerate(code):
        if char == "{":
            header = code[last_boundary:index]
            inside_function = any(kind == "function" for kind, _ in stack)
            if inside_function:
                stack.append(("block", None))
            elif SCOPE.match(header) or header.strip().startswith(("#", "=")) or \
                    header.rstrip().endswith("="):
                stack.append(("scope", None))
            else:
                name = function_name(" ".join(header.split()))
                if name is None:
                    stack.append(("scope", None))
                else:
                    stack.append(("function", name))
                    current = name
                    frames.append((index, name))
            last_boundary = index + 1
        elif char == "}":
            if stack:
                kind, _ = stack.pop()
                if kind == "function":
                    current = None
                    frames.append((index, None))
            last_boundary = index + 1
        elif char == ";":
            last_boundary = index + 1
        elif char == "\n":
            # A preprocessor line is never part of a header.
            line_start = code.rfind("\n", 0, index) + 1
            if code[line_start:index].lstrip().startswith("#"):
                last_boundary = index + 1
        elif char == ":" and not any(kind == "function" for kind, _ in stack):
            # "public:" and the like end whatever stood before them.
            label = code[last_boundary:index].strip()
            if label in ("public", "private", "protected", "signals", "slots", "public slots",
                         "private slots", "protected slots", "Q_SIGNALS", "Q_SLOTS"):
                last_boundary = index + 1
    del current
    found = []
    positions = [match.start() for match in WRITE.finditer(code)]
    positions += [match.start(1) if match.group(1) else match.start(2) for match in RETURNED_REFERENCE.finditer(code)]
    positions += passed_to_references(code, references)
    for position in sorted(positions):
        if DEFINITION.match(code, code.rfind("\n", 0, position) + 1):
            continue
        name = None
        for start, frame in frames:
            if start > position:
                break
            name = frame
        found.append((code.count("\n", 0, position) + 1, name))
    return found


def unqualified(name):
    return name.split("::")[-1] if name else name


def load_writers(path=WRITERS):
    return set(naming.listed_lines(path))


def all_writes(paths):
    # A call in one file may reach a function declared in any other.
    references = reference_parameters(naming.read(path) for path in naming.source_files(paths))
    return naming.findings(paths, "IsamStatus", lambda text: writes(text, references))


def command_list(args):
    for path, number, name in all_writes(args.paths):
        print(f"{os.path.relpath(path, args.root)}:{number}: {name or '(no function)'}")
    return 0


def command_check(args):
    writers = load_writers(args.writers)
    given = naming.load_given_names(args.given)
    failures = 0
    for name in sorted(writers - given):
        print(f"{os.path.relpath(args.writers, args.root)}: '{name}' is not a given name; only a "
              f"given procedure may leave its status in IsamStatus")
        failures += 1
    refused = 0
    for path, number, name in all_writes(args.paths):
        if unqualified(name) in writers and name == unqualified(name):
            continue
        where = f"in '{name}'" if name else "outside any function"
        print(f"{os.path.relpath(path, args.root)}:{number}: IsamStatus written {where}; return "
              f"the status instead (only the procedures in status_writers.txt set it)")
        refused += 1
    if refused:
        print(f"{refused} write(s) of IsamStatus outside the listed procedures")
    return 1 if failures or refused else 0


def main(argv=None):
    return naming.run_source_check(argv, __doc__.splitlines()[0],
                                   {"--writers": WRITERS, "--given": naming.GIVEN_NAMES},
                                   {"check": command_check, "list": command_list})

if __name__ == "__main__":
    sys.exit(main())
