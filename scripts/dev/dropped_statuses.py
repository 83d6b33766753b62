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
- a statement with an effect inside an assertion. The project builds its tests and the installed
  program without debug (`QT_NO_DEBUG`, `NDEBUG`), where an assertion's condition is never
  evaluated: nothing in it may do more than read. The assertions are `Q_ASSERT`, `Q_ASSERT_X`,
  `assert` and every macro of the tree whose body asserts (assertion_macros); in them an
  assignment, an increment or a call of anything but a reader (READERS: a question, a getter, a
  conversion, a cast; the making of a value of a Qt class or a class of the tree; a function of
  the tree declared `[[gnu::pure]]` or `[[gnu::const]]`) is refused. So is a name given a call's
  result that only assertions read afterwards, and an `if` without `else` that holds only
  assertions: without debug, both let the status go;
- a function that answers a `std::optional`, where it is first declared, without `[[nodiscard]]`
  (or `Q_REQUIRED_RESULT`): the lack of a value, a refusal's reason, is what a caller must not
  drop, and the mark has the compiler refuse dropping it;
- a function declared in a header of src/ that answers an `int16_t`, without `[[nodiscard]]` (or
  `Q_REQUIRED_RESULT`): that is the engine's and the tree's status, whose failure a caller must
  handle; a function whose failure is of no interest to anyone answers nothing instead.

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
# The assertions: a build without debug (QT_NO_DEBUG, NDEBUG) never evaluates their condition.
# The tree's own macros whose body asserts (assertion_macros) are assertions too.
ASSERTIONS = ("Q_ASSERT", "Q_ASSERT_X", "assert")
# Inside an assertion nothing but reading: the calls known to read only are those of an accessor,
# by its name (after its last `.`, `->` or `::`): a question (`isOpen`, `hasValue`, `contains`), a
# getter of the containers, the files and the tables (`size`, `openMode`, `readChannelCount`,
# `handle`), a conversion (`toInt`), a cast, or the making of a value of a Qt class or a class of
# the tree. Every other call is taken for an effect: nobody can tell it has none from its name.
READERS = re.compile(
    r"(?:^|[.>:])(?:(?:is|has|can|contains|startsWith|endsWith|to)(?:[A-Z_]\w*)?|contains|startsWith|endsWith"
    r"|size|count|length|empty|capacity|at|value|data|constData|begin|end|cbegin|cend|rbegin|rend|front|back|first"
    r"|last|get|handle|status|error|errorString|fileName|filePath|path|absolutePath|absoluteFilePath|openMode"
    r"|readChannelCount|writeChannelCount|currentReadChannel|bytesAvailable|bytesToWrite|pos|key|indexOf"
    r"|lastIndexOf|has_value|holds_alternative|compare|min|max|abs|qAbs|qFuzzyCompare|qMin|qMax|strlen|strcmp"
    r"|strncmp|memcmp|static_cast|const_cast|reinterpret_cast|dynamic_cast|qobject_cast|thread|currentThread)$")
# A function the compiler is told has no effect: GCC's and clang's `pure` or `const` attribute.
PURE = re.compile(r"\[\[[^\]]*\bgnu::(?:pure|const)\b[^\]]*\]\][^;{}()]*?\b(\w+)\s*\(")
QT_CLASS = re.compile(r"(?:^|::)Q[A-Z]\w*$")
# An assignment (not a comparison), or an increment or decrement.
EFFECT_OPERATOR = re.compile(r"(?<![=!<>])=(?!=)|\+\+|--|[-+*/%&|^]=|<<=|>>=")
EMPTY_IF = re.compile(r"\bif\s*(?:constexpr\s*)?\(")
# A function that answers an optional: the type, then the name and its opening bracket.
OPTIONAL = re.compile(r"\bstd\s*::\s*optional\s*<")
# A function that answers a status: the engine's and the tree's are int16_t.
STATUS = re.compile(r"(?<![\w:<,])(?:std\s*::\s*)?int16_t\b(?!\s*[>,)(*&:])")
FUNCTION_NAME = re.compile(r"\s*[&*]*\s*(?P<name>(?:[A-Za-z_]\w*\s*::\s*)*(?:operator\s*\(\s*\)|[A-Za-z_]\w*))\s*\(")
# A parameter: nothing, `void` or `...`; a type and a name (a default value after it); a type alone
# that a value could not be (a builtin, or with `const`, `&`, `*`, `::` or template arguments).
BUILTIN = r"(?:unsigned\s+|signed\s+|long\s+|short\s+)*(?:bool|char|int|long|short|float|double|size_t|qsizetype|qint64|u?int\d+_t)"
TYPE = r"(?:(?:const|volatile|struct|class|enum)\s+)*[A-Za-z_][\w:]*(?:\s*<.*>)?(?:\s*const)?"
PARAMETER = re.compile(r"|void|\.\.\.|" + TYPE + r"[\s&*.]+[A-Za-z_]\w*(?:\s*\[[^\]]*\])?(?:\s*=.*)?|" +
                       BUILTIN + r"[\s&*]*|" + TYPE + r"\s*[&*]+[\s&*.]*|(?:const\s+)" + TYPE + r"[\s&*]*|"
                       r"[A-Za-z_]\w*(?:::\w+)+|[\w:]+\s*<.*>", re.S)
# The system calls on a signalling pipe, unqualified or from the global namespace.
SIGNALS = {"read", "write", "::read", "::write"}


def first_call(text):
    """The callee of the first call in `text`, or None when it calls nothing."""
    for match in CALL.finditer(text):
        callee = re.sub(r"\s+", "", match.group("callee"))
        if callee not in NOT_CALLS:
            return callee
    return None


def group_end(code, start, opening="([{", closing=")]}"):
    """The index just past the bracket group that opens at `start` (with `opening` and `closing`
    "<([" and ">)]": the template argument list that opens with a `<`)."""
    depth = 0
    for i in range(start, len(code)):
        depth += (code[i] in opening) - (code[i] in closing)
        if depth == 0:
            return i + 1
    return len(code)


def up_to_block(text):
    """`text` up to its statement's end or a block's start: a lambda's body is no part of a value."""
    return re.match(r"[^;{]*", text).group(0)


def given_value(name, code):
    """The text of the value `name` was last given in `code`, None when it was last declared without
    one, as a parameter is."""
    last = given_at(name, code)
    return up_to_block(code[last.end():]) if last else None


def given_at(name, code):
    """Where `name` was last given a value in `code` (the match ends at the value's start), None
    when it was last declared without one."""
    last = None
    for match in re.finditer(r"(?<![\w.:>])%s\b\s*(?P<value>=(?!=)|\{|\()?" % re.escape(name), code):
        before = re.search(r"(\w*)\s*$", code[:match.start()])
        typed = re.search(r"[\w>\]&*]\s*$", code[:match.start()]) and before.group(1) not in naming.NOT_TYPES
        if match.group("value") == "=" or typed:
            last = match
    return last if last and last.group("value") else None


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


def effect_in(condition, classes=frozenset(), pure=frozenset()):
    """What in an assertion's `condition` has an effect: an assignment, an increment or a call of
    anything but a reader (READERS, a function of the tree declared pure, or the making of a value
    of a Qt class or a class of the tree)."""
    for match in CALL.finditer(condition):
        callee = re.sub(r"\s+", "", match.group("callee"))
        name = re.split(r"::|\.|->", callee)[-1]
        if callee in NOT_CALLS or READERS.search(callee) or QT_CLASS.search(callee) or name in classes | pure:
            continue
        return f"a call of '{callee}(...)'"
    return "an assignment" if EFFECT_OPERATOR.search(condition) else None


def assertion_pattern(assertions):
    """The start of a use of one of `assertions`, up to its opening bracket."""
    return re.compile(r"(?<![\w.:>])(?:%s)\s*\(" % "|".join(map(re.escape, sorted(assertions))))


def only_asserted(code, spans):
    """(position, what) for each name given a call's result that nothing but assertions reads
    afterwards, up to the end of its block. `spans` are the (start, end) of the assertions'
    arguments."""
    found, judged = [], set()
    for start, end in spans:
        for match in re.finditer(r"(?<![\w.:>])([A-Za-z_]\w*)\b(?!\s*[(<])", code[start:end]):
            name = match.group(1)
            given = given_at(name, code[:start])
            if not given or (name, given.start()) in judged:
                continue
            judged.add((name, given.start()))
            held = first_call(up_to_block(code[given.end():]))
            if not held:
                continue
            after = code[given.end():closing_of_block(code, given.end())]
            reads = [given.end() + read.start() for read in re.finditer(r"(?<![\w.:>])%s\b" % re.escape(name), after)]
            if all(any(s <= read < e for s, e in spans) for read in reads):
                found.append((given.start(), f"'{name}', the result of '{held}(...)', read only by an assertion"))
    return found


def closing_of_block(code, at):
    """The index of the brace that closes the block around `at` (the end of the code outside any)."""
    depth = 0
    for i in range(at, len(code)):
        depth += (code[i] == "{") - (code[i] == "}")
        if depth < 0:
            return i
    return len(code)


def asserting_ifs(code, assertion):
    """The position of each `if` without an `else` that holds nothing but assertions (`assertion`
    matches the start of one): in a build without debug it is an empty `if`."""
    found = []
    for match in EMPTY_IF.finditer(code):
        close = group_end(code, match.end() - 1)
        braced = re.match(r"\s*\{", code[close:])
        if braced:
            end = group_end(code, close + braced.end() - 1)
            body = code[close + braced.end():end - 1]
        else:
            end = code.find(";", close) + 1
            body = code[close:end]
        at, asserted = 0, 0
        while body[at:].strip():
            statement = assertion.match(body, at + len(body[at:]) - len(body[at:].lstrip()))
            semicolon = statement and re.compile(r"\s*;").match(body, group_end(body, statement.end() - 1))
            if not semicolon:
                asserted = 0
                break
            at, asserted = semicolon.end(), asserted + 1
        if asserted and not re.match(r"\s*else\b", code[end:]):
            found.append(match.start())
    return found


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


def dropped(text, classes=frozenset(), macros=frozenset(), headers=(), assertions=ASSERTIONS,
            declared=frozenset(), pure=frozenset(), statuses=False):
    """(line number, what) of every place that throws a status away. `classes` are the classes of
    the tree, `macros` the macros of the tree that cast to void, `headers` the code of the headers
    where the source's names may be declared, its own first, `assertions` the assertions with the
    tree's macros that assert, `declared` the functions the headers declare to answer an optional,
    `pure` the functions of the tree declared to have no effect; with `statuses`, `text` is a header
    of the program, where a function that answers an int16_t must be marked too."""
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
    found += [(at, f"'{name}(...)' answers an optional without [[nodiscard]]")
              for at, name in unmarked_optionals(code, declared)]
    if statuses:  # each overload and each class's own: the mark belongs to a declaration, not a name
        found += [(at, f"'{name}(...)' answers a status without [[nodiscard]]")
                  for at, name, marked in status_functions(code) if not marked and "::" not in name]
    assertion = assertion_pattern(assertions)
    spans = []
    for match in assertion.finditer(code):
        spans.append((match.end(), group_end(code, match.end() - 1) - 1))
        what = effect_in(code[spans[-1][0]:spans[-1][1]], classes, pure)
        if what:
            found.append((match.start(), f"{what} inside an assertion, which a build without debug never runs"))
    found += only_asserted(code, spans)
    found += [(at, "an 'if' that holds only assertions, empty in a build without debug") for at in
              asserting_ifs(code, assertion)]
    return [(code.count("\n", 0, position) + 1, what) for position, what in sorted(found)]


def assertion_macros(codes):
    """The assertions and the macros of the tree whose body asserts, or uses such a macro."""
    bodies = {m.group(1): m.group(0)[m.end(1) - m.start():] for code in codes for m in DEFINE.finditer(code)}
    found, grew = set(ASSERTIONS), True
    while grew:
        grew = False
        for name, body in bodies.items():
            if name not in found and assertion_pattern(found).search(body):
                found.add(name)
                grew = True
    return found


def optional_functions(code):
    """(position, name, marked) of each function declared or defined in `code` to answer a
    std::optional, whether [[nodiscard]] marks it."""
    return answering_functions(code, OPTIONAL)


def status_functions(code):
    """(position, name, marked) of each function declared or defined in `code` to answer an
    int16_t, the engine's and the tree's status, whether [[nodiscard]] marks it."""
    return answering_functions(code, STATUS)


def answering_functions(code, answer):
    """(position, name, marked) of each function declared or defined in `code` whose answer's type
    starts as `answer` matches (a template's arguments, when it opens one, are part of the type)."""
    for match in answer.finditer(code):
        end = group_end(code, match.end() - 1, "<([", ">)]") if match.group(0).endswith("<") else match.end()
        named = FUNCTION_NAME.match(code, end)
        if not named or not declares_parameters(code[named.end():group_end(code, named.end() - 1) - 1]):
            continue
        head = code[max(code.rfind(c, 0, match.start()) for c in ";{}") + 1:match.start()]
        if re.search(r"\bfriend\b", head):
            continue  # a friend declaration may carry no attribute: its function's own one does
        yield match.start(), re.sub(r"\s+", "", named.group("name")), bool(MARKED.search(head))


def unmarked_optionals(code, declared=frozenset()):
    """(position, name) of each function that answers a std::optional, first declared here without
    [[nodiscard]]: an optional is a value or the lack of one, and the lack is what a caller must
    not let go. A definition of a function `declared` elsewhere, of a class's member (`A::f`), or
    of one declared before in `code` is passed."""
    return unmarked(optional_functions(code), declared)


def unmarked(functions, declared=frozenset()):
    """(position, name) of each of `functions` (position, name, marked) first declared among them
    unmarked: a definition of a function `declared` elsewhere, of a class's member (`A::f`), or of
    one declared before is passed."""
    found, seen = [], set(declared)
    for position, name, marked in functions:
        if "::" not in name and name not in seen and not marked:
            found.append((position, name))
        seen.add(name)
    return found


def declares_parameters(text):
    """Whether `text`, what stands between a name's brackets, is a list of parameters rather than
    a value's arguments: nothing, or a first parameter with a type (and a name)."""
    first = text
    depth = 0
    for i, c in enumerate(text):
        depth += (c in "<([") - (c in ">)]")
        if c == "," and depth == 0:
            first = text[:i]
            break
    return bool(re.fullmatch(PARAMETER, first.strip()))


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
    assertions = assertion_macros(codes.values())
    headers = [code for path, code in codes.items() if path.endswith(".h")]
    declared = {name for code in headers for _, name, _ in optional_functions(code)}
    pure = {name for code in codes.values() for name in PURE.findall(code)}
    refused = 0
    for path in paths:
        own = codes.get(os.path.splitext(path)[0] + ".h", "")
        header = path.endswith(".h")
        program = os.path.relpath(path, args.root).split(os.sep)[0] == "src"
        for number, what in dropped(naming.read(path), classes, macros, [own] + headers, assertions,
                                    declared if not header else frozenset(), pure, header and program):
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
