#!/usr/bin/env python3
"""No status is thrown away: a read's, a commit's or any call's result is never cast to void, kept
in a name only to be let go, nor handed to std::ignore, and a commit is never called for nothing.

  dropped_statuses.py check [PATH...]   fail on each such place (src/, tests/ and bench/ by default)

The compiler is the proof: the reads, the commits, the locks and the rewinds are [[nodiscard]], so
dropping one plainly does not compile. This is a net for the usual spellings of what the compiler
lets through, not a reading of C++:

- a cast to void of anything that calls: `(void)f()`, `static_cast<void>(f())`, `void(f())`,
  `Q_UNUSED(f())`;
- `Q_UNUSED` of anything but a bare name, and a name given a call's result then cast to void or
  handed to `Q_UNUSED`: `auto s = f(); (void)s;`, `bool ok = file.commit(); Q_UNUSED(ok);`;
- every use of a macro of the tree whose body casts to void or hands to `ignore`;
- `[[maybe_unused]]` on a name given a call's result;
- an assignment to `ignore`, `std::ignore` or one brought in by a using-declaration;
- a statement that calls `commit()` and keeps nothing of it (alone, or under `&&`, `||`, `?:` or a
  comma): QSaveFile's commit returns whether the file was written and is not marked. Passed only
  where the commit is the whole statement and the object's declared type (in the source, its
  header or any header of the tree; for `auto`, that of the name it is taken from) is a class of
  the tree, whose commit the compiler judges: under an operator the compiler sees the result used.
  So a `commit(...)` of the tree that answers a value is refused where declared unless it is
  marked `[[nodiscard]]` (with or without a reason) or `Q_REQUIRED_RESULT`;
- an `if` whose body is empty and that has no `else`, on a condition that calls: what the call
  answered is looked at and let go;
- an assertion (`Q_ASSERT`, `Q_ASSERT_X`, `assert`) whose condition has an effect: an assignment,
  an increment or a call whose name is a verb that writes, moves or locks (`commit`, `put`,
  `lock`, `write`, a given `Vmx...` procedure: EFFECT_VERBS). The project builds its tests and the
  installed program without debug (`QT_NO_DEBUG`, `NDEBUG`), where an assertion's condition is
  never evaluated: the call would silently not run.

The only calls whose result may be cast away are the system's `read` and `write` on a pipe that only
signals. A `compile_checks` folder is passed over: its sources drop statuses on purpose.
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
NOT_CALLS = {"sizeof", "alignof", "decltype", "noexcept", "typeid", "void"}
VOID_CAST = re.compile(r"\(\s*void\s*\)|\bstatic_cast\s*<\s*void\s*>\s*\(|(?<![\w:])void\s*\(|\bQ_UNUSED\s*\(")
IGNORED = re.compile(r"(?<![\w.>])(?:std\s*::\s*)?ignore\s*=(?!=)")
MAYBE_UNUSED = re.compile(r"\[\[\s*maybe_unused\s*\]\]\s*([^;{}()=]*?\b\w+\s*)(?:=|\{)")
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)(?:\\\n|.)*", re.M)
COMMIT = re.compile(r"(?:\.|->)\s*commit\s*\(")
CLASS = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)[^;{}()]*\{")
# A commit declared with its parameters, whatever they are (a default value's call among them).
DECLARED_COMMIT = re.compile(r"(?:(?<=[;{}])|\A)(?P<head>[^;{}]*?)\b(?P<type>[\w:<>]+)[\s&*]+commit\s*"
                             r"\((?:[^;{}()]|\([^;{}()]*\))*\)")
MARKED = re.compile(r"\[\[[^\]]*\bnodiscard\b|\bQ_REQUIRED_RESULT\b")
ASSERTION = re.compile(r"\b(?:Q_ASSERT|Q_ASSERT_X|assert)\s*\(")
# The verbs whose calls write, move a position or take a lock: the names (after their last `.`,
# `->` or `::`) that are one of EFFECT_VERBS or begin with one and go on with a capital or `_`, or
# begin with one of EFFECT_PREFIXES and go on with a capital (`beginUnit`, `VmxGet`: a container's
# `begin()` and `end()` are no effect).
EFFECT_VERBS = ("commit", "rollback", "put", "remove", "erase", "insert", "emplace", "push", "pop", "append",
                "prepend", "clear", "reset", "lock", "unlock", "release", "flush", "sync", "write", "save",
                "store", "open", "close", "rename", "set", "take", "rewind", "scan", "walk", "exec", "execute",
                "run", "start", "stop", "send", "update", "create", "mark", "apply", "load", "read")
EFFECT_PREFIXES = ("begin", "end", "Vmx")
EFFECT_CALL = re.compile(r"(?:^|[.>:])(?:(?:%s)(?:[A-Z_]\w*)?|(?:%s)[A-Z]\w*)$" %
                         ("|".join(EFFECT_VERBS), "|".join(EFFECT_PREFIXES)))
# An assignment (not a comparison), or an increment or decrement.
EFFECT_OPERATOR = re.compile(r"(?<![=!<>])=(?!=)|\+\+|--|[-+*/%&|^]=|<<=|>>=")
EMPTY_IF = re.compile(r"\bif\s*(?:constexpr\s*)?\(")
# The system calls on a signalling pipe, unqualified or from the global namespace.
SIGNALS = {"read", "write", "::read", "::write"}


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
        depth += (code[i] in "([{") - (code[i] in ")]}")
        if depth == 0:
            return i + 1
    return len(code)


def up_to_block(text):
    """`text` up to its statement's end or a block's start: a lambda's body is no part of a value."""
    return re.match(r"[^;{]*", text).group(0)


def given_value(name, code):
    """The text of the value `name` was last given in `code`, None when it was last declared without
    one, as a parameter is."""
    last = None
    for match in re.finditer(r"(?<![\w.:>])%s\b\s*(?P<value>=(?!=)|\{|\()?" % re.escape(name), code):
        before = re.search(r"(\w*)\s*$", code[:match.start()])
        typed = re.search(r"[\w>\]&*]\s*$", code[:match.start()]) and before.group(1) not in naming.NOT_TYPES
        if match.group("value") == "=" or typed:
            last = match
    if not last or not last.group("value"):
        return None
    return up_to_block(code[last.end():])


def cast_away(code, match):
    """What the cast to void at `match` throws away, or None."""
    if match.group(0).startswith("("):
        operand = code[match.end():code.find(";", match.end())]
        if operand.lstrip().startswith("{"):
            return None  # a parameter list `(void)` before a body
    else:
        closing = group_end(code, match.end() - 1)
        if match.group(0).startswith("void") and not re.match(r"\s*[;,)]", code[closing:]):
            return None  # a function type or declarator, no cast
        operand = code[match.end():closing - 1]
    callee = first_call(operand)
    if callee:
        return None if callee in SIGNALS else f"the result of '{callee}(...)' cast to void"
    plain = re.fullmatch(r"\s*([A-Za-z_]\w*)\s*", operand)
    if not plain:
        return "Q_UNUSED of what is no parameter's name" if match.group(0).startswith("Q_") else None
    held = first_call(given_value(plain.group(1), code[:match.start()]) or "")
    return f"'{plain.group(1)}', the result of '{held}(...)', cast to void" if held else None


def statement_keeps(code, at):
    """Whether the statement around the call at `at` keeps what it yields: the call stands in an
    argument, a condition or an initialiser, or the statement returns, throws or assigns."""
    start = max(code.rfind(c, 0, at) for c in ";{}") + 1
    end = code.find(";", at)
    if end < 0 or re.search(r"[{}]", code[at:end]):
        return True  # no statement of its own: a braced initialiser
    depth = 0
    for i in range(start, end):
        c = code[i]
        depth += (c in "([") - (c in ")]")
        if i + 1 == at and depth > 0:
            return True
        if c == "=" and depth == 0 and code[i + 1] != "=" and (code[i - 1] not in "=!<>" or code[i - 2] in "<>"):
            return True
    return bool(re.search(r"\b(?:return|co_return|co_yield|throw)\b", code[start:at]))


# What may stand before a statement of its own: a label, `else`, `do`.
CONTROL_TAIL = re.compile(r"(?:\belse|\bdo|(?:\bcase\b[^?;]*|\bdefault|^\s*\w+)\s*:)\s*$")
CONTROL_HEAD = re.compile(r"\b(?:if|while|for|switch)\s*(?:constexpr\s*)?$")


def stands_alone(code, at, close):
    """Whether the call from `at` to `close` is its statement's whole expression, which the compiler
    sees dropped, rather than an operand of `&&`, `||`, `?:` or a comma, which it sees used."""
    if not re.match(r"\s*;", code[close:]):
        return False
    prefix = code[max(code.rfind(c, 0, at) for c in ";{}") + 1:at].rstrip()
    while prefix:
        tail = CONTROL_TAIL.search(prefix)
        if tail:
            prefix = prefix[:tail.start()].rstrip()
            continue
        depth, opening = 0, -1
        for i in range(len(prefix) - 1, -1, -1) if prefix.endswith(")") else ():
            depth += (prefix[i] == ")") - (prefix[i] == "(")
            if depth == 0:
                opening = i
                break
        head = CONTROL_HEAD.search(prefix[:opening]) if opening >= 0 else None
        if not head:
            return False
        prefix = prefix[:head.start()].rstrip()
    return True


def effect_in(condition):
    """What in an assertion's `condition` has an effect: an effect's call or an assignment; None."""
    for match in CALL.finditer(condition):
        callee = re.sub(r"\s+", "", match.group("callee"))
        if EFFECT_CALL.search(callee):
            return f"a call of '{callee}(...)'"
    return "an assignment" if EFFECT_OPERATOR.search(condition) else None


def of_tree(name, codes, classes, depth=0):
    """Whether `name` is declared, in the first of `codes` that declares it, with a type that names a
    class of the tree; an `auto` takes the type of the first name it is taken from."""
    if name in classes:
        return True
    declaration = re.compile(r"\b(?P<type>[A-Za-z_][\w:]*(?:\s*<[^;(){}]*>)?)\s*[&*]*\s*\b" + re.escape(name) +
                             r"\s*(?:[;({=\[,)]|:(?!:)|$)", re.M)
    for code in codes:
        for match in declaration.finditer(code):
            if match.group("type") in naming.NOT_TYPES:
                continue
            if match.group("type") != "auto":
                return bool(set(re.findall(r"\w+", match.group("type"))) & classes)
            source = re.match(r"[\s&*]*([A-Za-z_]\w*)", code[match.end():])
            return bool(source and depth < 3 and of_tree(source.group(1), codes, classes, depth + 1))
    return False


def dropped(text, classes=frozenset(), macros=frozenset(), headers=()):
    """(line number, what) of every place that throws a status away. `classes` are the classes of
    the tree, `macros` the macros of the tree that cast to void, `headers` the code of the headers
    where the source's names may be declared, its own first."""
    code = DEFINE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), naming.strip_comments_and_strings(text))
    found = []
    for match in VOID_CAST.finditer(code):
        what = cast_away(code, match)
        if what:
            found.append((match.start(), what))
    for name in macros:
        found += [(m.start(), f"'{name}', whose body casts to void") for m in re.finditer(r"\b%s\b" % name, code)]
    found += [(m.start(), "a result handed to std::ignore") for m in IGNORED.finditer(code)]
    for match in MAYBE_UNUSED.finditer(code):
        held = first_call(up_to_block(code[match.end():]))
        if held:
            found.append((match.start(), f"the result of '{held}(...)' kept [[maybe_unused]]"))
    for match in DECLARED_COMMIT.finditer(code):
        if match.group("type") not in naming.NOT_TYPES | {"void"} and not MARKED.search(match.group("head")):
            found.append((match.start("type"), "a commit() that answers a value without [[nodiscard]]"))
    for match in COMMIT.finditer(code):
        chain = re.search(r"(" + CHAIN + r")\s*$", code[:match.start()])
        if not chain or statement_keeps(code, chain.start()):
            continue
        subject = re.sub(r"\s+", "", chain.group(1)).replace("->", ".")
        if not (stands_alone(code, chain.start(), group_end(code, match.end() - 1)) and
                of_tree(re.sub(r"\[.*?\]", "", subject.split(".")[-1]), (code, *headers), classes)):
            found.append((chain.start(), f"'{subject}.commit()' called for nothing"))
    for match in EMPTY_IF.finditer(code):
        close = group_end(code, match.end() - 1)
        body = re.match(r"\s*(?:;|\{\s*\})", code[close:])
        callee = body and first_call(code[match.end():close - 1])
        if callee and not re.match(r"\s*else\b", code[close + body.end():]):
            found.append((match.start(), f"the result of '{callee}(...)' looked at by an empty 'if'"))
    for match in ASSERTION.finditer(code):
        what = effect_in(code[match.end():group_end(code, match.end() - 1) - 1])
        if what:
            found.append((match.start(), f"{what} inside an assertion, which a build without debug never runs"))
    return [(code.count("\n", 0, position) + 1, what) for position, what in sorted(found)]


def discarding_macros(codes):
    """The macros whose body casts to void or hands to ignore, or uses such a macro."""
    bodies = {m.group(1): m.group(0) for code in codes for m in DEFINE.finditer(code)}
    found, grew = set(), True
    while grew:
        grew = False
        for name, body in bodies.items():
            if name not in found and (VOID_CAST.search(body) or IGNORED.search(body) or
                                      any(re.search(r"\b%s\b" % other, body) for other in found)):
                found.add(name)
                grew = True
    return found


def command_check(args):
    paths = [path for path in naming.source_files(args.paths)
             if "compile_checks" not in os.path.relpath(path, args.root).split(os.sep)[:-1]]
    codes = {path: naming.strip_comments_and_strings(naming.read(path)) for path in paths}
    classes = {name for code in codes.values() for name in CLASS.findall(code)}
    macros = discarding_macros(codes.values())
    headers = [code for path, code in codes.items() if path.endswith(".h")]
    refused = 0
    for path in paths:
        own = codes.get(os.path.splitext(path)[0] + ".h", "")
        for number, what in dropped(naming.read(path), classes, macros, [own] + headers):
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
