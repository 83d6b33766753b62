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
- `[[maybe_unused]]` on a name given a call's result, but a count or a size (`qsizetype`, `size_t`);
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
- an assertion (`Q_ASSERT`, `Q_ASSERT_X`, `assert`, `Q_UNREACHABLE`, `Q_ASSUME` and every macro of
  the tree whose body uses one, at the use's line): the project builds its tests and the installed
  program without debug (`QT_NO_DEBUG`, `NDEBUG`), where an assertion's condition is never
  evaluated, so one on a call's answer drops it there, and one on a name the answer was kept in,
  or in the only branch that looks at it, lets it go as surely. Nobody can tell a condition that
  only reads from one that does something by its spelling: what must hold is said by code that
  runs in every build (a report, a refusal, `qFatal` for a fault of the program) or by a test;
- a function that answers a status or a refusal without `[[nodiscard]]` (or `Q_REQUIRED_RESULT`):
  a `std::optional` (the lack of a value, a refusal's reason) anywhere, and an `int16_t` (the
  engine's and the tree's status) in src/, or a type the tree names for either (`using Refusal =
  std::optional<QString>;`). Each declaration a header holds carries the mark, every overload and
  each class's own; a source's own (file-local) ones too, where no header declares the name. The
  mark has the compiler refuse a call that drops the answer;
- a name given a refusal (an optional taken from a call) that nothing reads afterwards, up to the
  end of its block: the compiler sees a class with a destructor used.

What the compiler does not see and a maintained analyser does, a status stored and overwritten
before anyone reads it, is clang-tidy's (`clang-analyzer-deadcode.DeadStores`, with
`bugprone-assert-side-effect` over Qt's assertions as a second net; scripts/dev/tidy.py).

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
# The types of a count or a size, which no call answers a refusal in.
COUNTS = {"qsizetype", "size_t", "std::size_t", "ssize_t", "ptrdiff_t", "std::ptrdiff_t", "qint64", "int64_t"}
MAYBE_UNUSED = re.compile(r"\[\[\s*maybe_unused\s*\]\]\s*([^;{}()=]*?\b\w+\s*)(?:=|\{)")
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)(?:\\\n|.)*", re.M)
COMMIT = re.compile(r"(?:\.|->)\s*commit\s*\(")
CLASS = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)[^;{}()]*\{")
# A commit declared with its parameters, whatever they are (a default value's call among them).
DECLARED_COMMIT = re.compile(r"(?:(?<=[;{}])|\A)(?P<head>[^;{}]*?)\b(?P<type>[\w:<>]+)[\s&*]+commit\s*"
                             r"\((?:[^;{}()]|\([^;{}()]*\))*\)")
MARKED = re.compile(r"\[\[[^\]]*\bnodiscard\b|\bQ_REQUIRED_RESULT\b")
# The assertions: a build without debug (QT_NO_DEBUG, NDEBUG) never evaluates their condition, nor
# takes the branch that holds Q_UNREACHABLE for one. The tree's own macros whose body asserts
# (assertion_macros) are assertions too.
ASSERTIONS = ("Q_ASSERT", "Q_ASSERT_X", "assert", "Q_UNREACHABLE", "Q_UNREACHABLE_RETURN", "Q_ASSUME")
EMPTY_IF = re.compile(r"\bif\s*(?:constexpr\s*)?\(")
# A function that answers an optional: the type, then the name and its opening bracket.
OPTIONAL = r"\bstd\s*::\s*optional\s*<"
# A function that answers a status: the engine's and the tree's are int16_t.
STATUS = r"(?<![\w:<,])(?:std\s*::\s*)?int16_t\b(?!\s*[>,)(*&:])"
# A name the tree gives a type: `using Name = type;` or `typedef type Name;`.
ALIAS = re.compile(r"\busing\s+(?P<using>[A-Za-z_]\w*)\s*=\s*(?P<type>[^;{}]+);"
                   r"|\btypedef\s+(?P<typedef>[^;{}()]+?)\s+(?P<name>[A-Za-z_]\w*)\s*;")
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


def assertion_pattern(assertions):
    """The start of a use of one of `assertions`, up to its opening bracket."""
    return re.compile(r"(?<![\w.:>])(?:%s)\s*\(" % "|".join(map(re.escape, sorted(assertions))))


def closing_of_block(code, at):
    """The index of the brace that closes the block around `at` (the end of the code outside any)."""
    depth = 0
    for i in range(at, len(code)):
        depth += (code[i] == "{") - (code[i] == "}")
        if depth < 0:
            return i
    return len(code)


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


def dropped(text, classes=frozenset(), macros=frozenset(), headers=(), assertions=ASSERTIONS, answers=(),
            refusals=frozenset()):
    """(line number, what) of every place that throws a status away. `classes` are the classes of
    the tree, `macros` the macros of the tree that cast to void, `headers` the code of the headers
    where the source's names may be declared, its own first, `assertions` the assertions with the
    tree's macros that assert; `answers` are (Answers, every) of the kinds of answer that must be
    marked, `every` when each declaration must carry the mark (a header's), else only the first
    of a name no header declares; `refusals` the functions of the tree that answer an optional."""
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
        # A count or a size kept for a later build's use is no answer that can say no.
        declared = [w for w in match.group(1).split()[:-1] if w not in ("const", "static", "constexpr")]
        if held and declared and " ".join(declared) in COUNTS:
            continue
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
    for kind, every in answers:
        found += [(at, f"'{name}(...)' answers {kind.what} without [[nodiscard]]")
                  for at, name in unmarked(kind.functions(code), every, kind.declared)]
    if answers:
        found += kept_unread(code, answers[0][0], refusals)
    for match in assertion_pattern(assertions).finditer(code):
        name = re.match(r"\w+", match.group(0)).group(0)
        found.append((match.start(), f"'{name}', an assertion, which a build without debug never evaluates: "
                                     f"what it holds goes unchecked there, and a status it reads is dropped"))
    return [(code.count("\n", 0, position) + 1, what) for position, what in sorted(found)]


def kept_unread(code, refusal, refusals):
    """(position, what) of each name given an optional taken from a call (its type an optional, or
    `auto` from a function of `refusals`) that nothing reads afterwards, up to the end of its block."""
    found = []
    declaration = re.compile(r"(?:%s|(?<![\w:])auto\b)" % refusal.pattern.pattern)
    for match in declaration.finditer(code):
        end = group_end(code, match.end() - 1, "<([", ">)]") if match.group(0).endswith("<") else match.end()
        named = re.compile(r"\s*[&]?\s*([A-Za-z_]\w*)\s*(?:=(?!=)|\{|\()").match(code, end)
        if not named:
            continue
        if code[named.end() - 1] == "(" and declares_parameters(code[named.end():group_end(code, named.end() - 1) - 1]):
            continue  # a function, not a name given a value
        held = first_call(up_to_block(code[named.end():]))
        if not held or (match.group(0) == "auto" and re.split(r"::|\.|->", held)[-1] not in refusals):
            continue
        after = code[value_end(code, named.end() - 1):closing_of_block(code, named.end())]
        if not re.search(r"(?<![\w.:>])%s\b" % re.escape(named.group(1)), after):
            found.append((named.start(1), f"'{named.group(1)}', the refusal '{held}(...)' answered, read by nothing"))
    return found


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


class Answers:
    """A kind of answer that must be marked: its type (`std::optional<...>` or `int16_t`, `start`)
    or a name the tree gives it, and the functions the headers declare to answer it."""

    def __init__(self, what, start, aliases, headers=()):
        self.what = what
        names = "|".join(map(re.escape, sorted(aliases)))
        self.pattern = re.compile(start + (r"|(?<![\w:.>])(?:%s)\b(?!\s*[>,)(*&:=])(?:\s*<)?" % names if names else ""))
        self.declared = {name for code in headers for _, name, _ in self.functions(code)}

    def functions(self, code):
        """(position, name, marked) of each function declared or defined in `code` to answer this
        kind, whether [[nodiscard]] marks it."""
        return answering_functions(code, self.pattern)


def aliases(codes, start):
    """The names the tree gives a type that starts as `start` matches, or another such name."""
    given = {}
    for code in codes:
        for match in ALIAS.finditer(code):
            name = match.group("using") or match.group("name")
            given[name] = (match.group("type") or match.group("typedef")).strip()
    found, grew = set(), True
    while grew:
        grew = False
        for name, type_text in given.items():
            named = re.match(r"(?:\w+\s*::\s*)*(\w+)", type_text)
            if name not in found and (re.match(start, type_text) or (named and named.group(1) in found)):
                found.add(name)
                grew = True
    return found


def value_end(code, at):
    """The end of the value given at `at` (an `=`, or the bracket that opens it): up to the `;`,
    `,` or unmatched `)` that closes it, so that an `if`'s body is after it."""
    if code[at] in "({":
        return group_end(code, at)
    depth = 0
    for i in range(at + 1, len(code)):
        depth += (code[i] in "([{") - (code[i] in ")]}")
        if depth < 0 or (depth == 0 and code[i] in ";,"):
            return i
    return len(code)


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


def unmarked(functions, every=True, declared=frozenset()):
    """(position, name) of each of `functions` (position, name, marked) without the mark: with
    `every` (a header), each declaration but a member's defined outside its class (`A::f`), whose
    declaration carries it; else (a source) the first of a name no header declares, `declared`."""
    found, seen = [], set() if every else set(declared)
    for position, name, marked in functions:
        if "::" not in name and name not in seen and not marked:
            found.append((position, name))
        if not every:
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
    refusal = Answers("an optional", OPTIONAL, aliases(codes.values(), OPTIONAL), headers)
    status = Answers("a status", STATUS, aliases(codes.values(), STATUS + r"\s*$"),
                     [code for path, code in codes.items() if path.endswith(".h") and in_program(path, args.root)])
    refusals = refusal.declared | {name for code in codes.values() for _, name, _ in refusal.functions(code)}
    refused = 0
    for path in paths:
        own = codes.get(os.path.splitext(path)[0] + ".h", "")
        every = path.endswith(".h")
        answers = [(refusal, every)] + ([(status, every)] if in_program(path, args.root) else [])
        for number, what in dropped(naming.read(path), classes, macros, [own] + headers, assertions, answers, refusals):
            print(f"{os.path.relpath(path, args.root)}:{number}: {what}; look at it, report it or return it")
            refused += 1
    if refused:
        print(f"{refused} status(es) thrown away")
    return 1 if refused else 0


def in_program(path, root):
    return os.path.relpath(path, root).split(os.sep)[0] == "src"


def main(argv=None):
    return naming.run_source_check(argv, __doc__.splitlines()[0], {}, {"check": command_check},
                                   trees=("src", "tests", "bench"))


if __name__ == "__main__":
    sys.exit(main())
