#!/usr/bin/env python3
"""No status is thrown away: a read's, a commit's or any call's result is never cast to void, kept
in a name only to be let go, nor handed to std::ignore, and a commit is never called for nothing.

  dropped_statuses.py check [PATH...]   fail on each such place (src/, tests/ and bench/ by default)

The reads, the commits, the locks and the rewinds are [[nodiscard]], so dropping one plainly does
not compile. What the compiler lets through, this refuses:

- a cast to void of anything that calls: `(void)f()`, `(void)(x.put(...))`, `(void)!t[0].put(...)`,
  `static_cast<void>(f())`, `void(f())`;
- a name given a call's result and then cast to void (`auto s = f(); (void)s;`), or declared
  `[[maybe_unused]]` with a call's result (`[[maybe_unused]] const int16_t s = f();`);
- an assignment to `ignore`, `std::ignore` or one brought in by a using-declaration;
- a statement that calls `commit()` and keeps nothing of it: `file.commit();`, and a commit under
  `&&`, `||`, `?:` or a comma whose statement keeps nothing. QSaveFile's commit returns whether
  the file was written and is not marked; a commit that returns nothing is passed, where the
  object's type, declared in the same source or its header, is a class of the tree whose
  `commit()` is `void`.

What a call answers is used: looked at, reported or returned. The only calls whose result may be
cast away are the system's `read` and `write` on a pipe that only signals, where the bytes
themselves carry nothing. A `compile_checks` folder is passed over: its sources drop statuses on
purpose, to show that the compiler refuses them.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import naming  # noqa: E402

# The postfix chain that names a call's callee: `f`, `::f`, `ns::f`, `a.b->c`, `t[0].put`.
CHAIN = r"(?:::)?[A-Za-z_][\w:]*(?:\s*\[[^\]\[;]*\])*(?:\s*(?:\.|->)\s*[A-Za-z_]\w*(?:\s*\[[^\]\[;]*\])*)*"
CALL = re.compile(r"(?P<callee>" + CHAIN + r")\s*(?:<[^;()]*>)?\s*\(")
# Words followed by a parenthesis that call nothing.
NOT_CALLS = {"sizeof", "alignof", "decltype", "noexcept", "typeid", "void"}
VOID_CAST = re.compile(r"\(\s*void\s*\)|\bstatic_cast\s*<\s*void\s*>\s*\(|(?<![\w:])void\s*\(")
IGNORED = re.compile(r"(?<![\w.>])(?:std\s*::\s*)?ignore\s*=(?!=)")
MAYBE_UNUSED = re.compile(r"\[\[\s*maybe_unused\s*\]\]")
COMMIT = re.compile(r"(?:\.|->)\s*commit\s*\(\s*\)")
CONTROL = {"if", "while", "for", "switch"}
STATEMENT_STARTS = ("return", "co_return", "co_yield", "throw")
# The system calls on a signalling pipe, unqualified or from the global namespace.
SIGNALS = {"read", "write", "::read", "::write"}
OPENERS, CLOSERS = "([{", ")]}"


def first_call(text):
    """The callee of the first call in `text`, or None when it calls nothing."""
    for match in CALL.finditer(text):
        callee = re.sub(r"\s+", "", match.group("callee"))
        if callee not in NOT_CALLS:
            return callee
    return None


def group_end(code, start):
    """The index just past the bracket group that opens at `start`."""
    depth = 0
    for i in range(start, len(code)):
        if code[i] in OPENERS:
            depth += 1
        elif code[i] in CLOSERS:
            depth -= 1
            if depth == 0:
                return i + 1
    return len(code)


def group_start(code, end):
    """The index of the bracket that opens the group closing at `end` (the closer's index)."""
    depth = 0
    for i in range(end, -1, -1):
        if code[i] in CLOSERS:
            depth += 1
        elif code[i] in OPENERS:
            depth -= 1
            if depth == 0:
                return i
    return 0


def expression_end(code, start):
    """Where the expression from `start` ends: at a ";" or "," of its own level, a bracket it did
    not open, or a "{" that begins a block."""
    i = start
    while i < len(code):
        c = code[i]
        if c in "([":
            i = group_end(code, i)
            continue
        if c in ";,{" or c in CLOSERS:
            return i
        i += 1
    return i


def word_before(code, end):
    match = re.search(r"([A-Za-z_]\w*)\s*$", code[:end])
    return match.group(1) if match else ""


def statement_of(code, position):
    """The statement the expression at `position` stands in at its own level: (start, end) when
    what it yields reaches the statement's end, None when it sits inside a bracket it did not
    open (an argument, a condition, an initialiser)."""
    i = position - 1
    while i >= 0:
        c = code[i]
        if c in ";{}":
            break
        if c in ")]":
            opened = group_start(code, i)
            if c == ")" and word_before(code, opened) in CONTROL:
                break
            i = opened - 1
            continue
        if c in "([":
            return None
        if re.match(r"\b(?:else|do)\b", code[i:]) and not re.match(r"\w", code[i - 1] if i else " "):
            i += len(re.match(r"\w+", code[i:]).group(0)) - 1
            break
        i += -1
    start = i + 1
    end = expression_end(code, position)
    if end >= len(code) or code[end] != ";":
        if end < len(code) and code[end] == ",":
            end = expression_end(code, end + 1)
            while end < len(code) and code[end] == ",":
                end = expression_end(code, end + 1)
            if end < len(code) and code[end] == ";":
                return start, end
        return None
    return start, end


def keeps_value(statement):
    """Whether a statement keeps what its expression yields: it returns or throws it, or assigns it."""
    text = re.sub(r"^(?:\s*(?:case\s+(?:[^:]|::)+|default|[A-Za-z_]\w*)\s*:(?!:))*", "", statement).strip()
    if re.match(r"(?:%s)\b" % "|".join(STATEMENT_STARTS), text):
        return True
    depth = 0
    for i, c in enumerate(text):
        if c in OPENERS:
            depth += 1
        elif c in CLOSERS:
            depth -= 1
        elif c == "=" and depth == 0:
            before = text[i - 1] if i else ""
            after = text[i + 1] if i + 1 < len(text) else ""
            if after != "=" and before not in "=!<>":
                return True
            if before in "<>" and i >= 2 and text[i - 2] == before:  # <<= and >>=
                return True
    return False


def void_commit_classes(texts):
    """The classes of the tree whose commit() returns nothing."""
    names = set()
    for code in texts:
        for match in re.finditer(r"\bvoid\s+(?:(?P<owner>\w+)\s*::\s*)?commit\s*\(\s*\)", code):
            if match.group("owner"):
                names.add(match.group("owner"))
                continue
            owner = None
            for head in re.finditer(r"\b(?:struct|class)\s+(\w+)[^;{}()]*\{", code[:match.start()]):
                if group_end(code, head.end() - 1) > match.start():
                    owner = head.group(1)
            if owner:
                names.add(owner)
    return names


def declared_type(name, texts):
    """The type a name is declared with in the first of `texts` that declares it, or None."""
    declaration = re.compile(r"(?P<type>[A-Za-z_][\w:]*(?:\s*<[^;(){}]*>)?)\s*[&*]*\s*\b" + re.escape(name) +
                             r"\s*(?:[;({=\[,)]|$)", re.M)
    for code in texts:
        for match in declaration.finditer(code):
            if match.group("type") not in ("return", "else", "delete", "new", "throw", "case", "goto"):
                return match.group("type")
    return None


def initialiser_calls(code, declaration_end):
    """The callee a declaration's initialiser calls, or None; `declaration_end` is just past the
    declared name."""
    rest = code[declaration_end:]
    match = re.match(r"\s*(=|\{|\()", rest)
    if not match:
        return None
    start = declaration_end + match.end(1)
    if match.group(1) == "=":
        end = expression_end(code, start)
    else:
        end = group_end(code, start - 1) - 1
    return first_call(code[start:end])


def name_from_call(name, code, before):
    """The callee whose result the nearest declaration of `name` before `before` holds, or None."""
    declaration = re.compile(r"(?:[\w>\]]\s+|[&*]\s*)" + re.escape(name) + r"\b(?!\s*::)")
    found = None
    for match in declaration.finditer(code, 0, before):
        found = match
    if not found:
        return None
    return initialiser_calls(code, found.end())


def dropped(text, void_commits=frozenset(), header=""):
    """(line number, what) of every place that throws a status away. `void_commits` names the
    classes whose commit() returns nothing; `header` is the text of the source's own header."""
    code = naming.strip_comments_and_strings(text)
    header_code = naming.strip_comments_and_strings(header)
    found = []
    for match in VOID_CAST.finditer(code):
        if match.group(0).startswith("("):
            operand_start = match.end()
            operand = code[operand_start:expression_end(code, operand_start)]
            if operand.lstrip().startswith("{"):
                continue
        else:
            opening = match.end() - 1
            closing = group_end(code, opening)
            if match.group(0).startswith("void") and not re.match(r"\s*[;,)]", code[closing:]):
                continue  # a function type or declarator, no cast
            operand = code[opening + 1:closing - 1]
        callee = first_call(operand)
        if callee in SIGNALS:
            continue
        if callee:
            found.append((match.start(), f"the result of '{callee}(...)' cast to void"))
            continue
        plain = re.fullmatch(r"\s*([A-Za-z_]\w*)\s*", operand)
        if plain:
            held = name_from_call(plain.group(1), code, match.start())
            if held:
                found.append((match.start(), f"'{plain.group(1)}', the result of '{held}(...)', cast to void"))
    for match in IGNORED.finditer(code):
        found.append((match.start(), "a result handed to std::ignore"))
    for match in MAYBE_UNUSED.finditer(code):
        declared = re.match(r"\s*[^;{}=()]*?\b([A-Za-z_]\w*|\[[^\]]*\])\s*(?=[={(])", code[match.end():])
        if not declared:
            continue
        name_end = match.end() + declared.end()
        if code[name_end] == "(" and not re.match(r"\s*;", code[group_end(code, name_end):]):
            continue  # a function: its parameters come in brackets, and its body after them
        held = initialiser_calls(code, name_end)
        if held:
            found.append((match.start(), f"the result of '{held}(...)' kept [[maybe_unused]]"))
    for match in COMMIT.finditer(code):
        object_match = re.search(r"(" + CHAIN + r")\s*$", code[:match.start()])
        if not object_match:
            continue
        statement = statement_of(code, object_match.start())
        if statement is None or keeps_value(code[statement[0]:statement[1]]):
            continue
        subject = re.sub(r"\s+", "", object_match.group(1))
        base = re.sub(r"\[.*?\]", "", re.split(r"\.|->", subject)[-1])
        declared = declared_type(base, [code, header_code])
        if declared and any(re.search(r"\b%s\b" % re.escape(owner), declared) for owner in void_commits):
            continue
        found.append((object_match.start(), f"'{subject.replace('->', '.')}.commit()' called for nothing"))
    return [(code.count("\n", 0, position) + 1, what) for position, what in sorted(found)]


def own_header(path):
    stem, suffix = os.path.splitext(path)
    if suffix == ".h" or not os.path.isfile(stem + ".h"):
        return ""
    return naming.read(stem + ".h")


def command_check(args):
    refused = 0
    paths = [path for path in naming.source_files(args.paths)
             if "compile_checks" not in os.path.relpath(path, args.root).split(os.sep)[:-1]]
    texts = {path: naming.read(path) for path in paths}
    void_commits = void_commit_classes(naming.strip_comments_and_strings(text) for text in texts.values()
                                       if "commit" in text)
    for path in paths:
        for number, what in dropped(texts[path], void_commits, own_header(path)):
            print(f"{os.path.relpath(path, args.root)}:{number}: {what}; look at it, report it or return it")
            refused += 1
    if refused:
        print(f"{refused} status(es) thrown away")
    return 1 if refused else 0


def main(argv=None):
    return naming.run_source_check(argv, __doc__.splitlines()[0], {}, {"check": command_check},
                                   trees=("src", "tests", "bench"))


if __name__ == "__main__":
    sys.exit(main())
