#!/usr/bin/env python3
"""No two sources of one library define the same file-local name, nor one a file-local name in the
way of a header's name another source reaches, so the unity batches may group a library's sources
in any way.

  unity_names.py check [PATH...]   fail on a name that two sources of one library both define at
                                   namespace scope as file-local, or that one defines file-local
                                   where another's code reaches a header's name of it unqualified
                                   (src/ and tests/ by default)
  unity_names.py list [PATH...]    print every file-local name with its place and library

A unity batch compiles several sources as one, so a file-local name is defined twice in any batch
that happens to take two sources that each define it, and which sources share a batch changes
whenever a source is added or removed beside them. File-local are the names at namespace scope
inside an anonymous namespace or declared `static` (functions, variables, constants, types,
`using` aliases and `typedef`s, the enumerators of an unscoped enumeration), and a constant
object in any namespace (`const QString Title = ...` is file-local without a word). A type, an
alias or an unscoped enumerator a source defines counts in a named namespace too: no other source
sees it, and two that define it in one namespace define it twice in a batch. Two functions of one
name count even where their parameters differ: in one batch a call could take the other file's;
an operator is named by its symbol (`operator<`). The libraries are those CMakeLists.txt builds:
per src/<folder> its rules and, from ui/, its windows (one library for a folder built whole), per
tests/<folder> its test program with the sources CMakeLists.txt adds to it, tests/support, and a
program built from sources named one by one (a main_*.cpp with some of a library's sources). A
program of one source (a main_*.cpp, a benchmark) batches with nothing. Names in two different
named namespaces do not meet, unless a using-directive at namespace scope in a source of the
library brings one into the reach of code that sees the other: in a batch the directive holds on
in every source after it. A name defined in one source only is fine however often that source
declares it.

A file-local name meets a header's name of any namespace where another source of the library
includes the header and its code (or its headers') may name that name unqualified from within the
file-local name's namespace: through the namespaces around the code, a using-directive or a
using-declaration, found no nearer than the file-local one. In a batch the file-local name then
hides the header's (unqualified lookup stops at the first namespace holding the name, and all
anonymous namespaces of a batch are one) or joins its overloads. The rule counts what the code
may reach, not what it calls; a name reached only qualified is safe, and the source with the
file-local name meets a header it includes itself in any build, where the compiler says so.
"""

import functools
import itertools
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import naming  # noqa: E402

ROOT = naming.ROOT

# Comments go blank; a literal keeps its quotes and loses its contents, so that a brace or a
# keyword inside a message is never taken for code while `Title("x")` still reads as a value. A
# quote after a digit is a digit separator (99'999), not a character literal.
LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"'
    r"|(?<![0-9A-Fa-f])'(?:\\.|[^'\\\n])*'",
    re.S)
# A preprocessor line with its continuations.
DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)
TOKEN = re.compile(r"[A-Za-z_]\w*|::|\d[\w.']*|\S")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*$")
# A macro called at namespace scope without a semicolon after it (Q_DECLARE_METATYPE(T)).
MACRO = re.compile(r"[A-Z][A-Z0-9_]*$")
# Words before a declared name that are not part of its type.
SPECIFIERS = {"static", "inline", "constexpr", "consteval", "constinit", "const", "volatile",
              "thread_local", "extern", "mutable"}
KEYWORDS = {"return", "operator", "decltype", "sizeof", "noexcept", "alignas", "template",
            "typename", "const", "override", "final"}


def blank(text):
    def keep_quotes(match):
        piece = match.group(0)
        if piece.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", piece)
        inner = re.sub(r"[^\n]", " ", piece[1:-1])
        return piece[0] + inner + piece[-1]

    code = LITERAL.sub(keep_quotes, text)
    return DIRECTIVE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), code)


@functools.lru_cache(maxsize=None)
def tokens(text):
    """(token, line) of the code, comments, literals' contents and preprocessor lines left out;
    kept, as both the names and the reach of a file are read from them."""
    return [(token, number) for number, line in enumerate(blank(text).split("\n"), 1)
            for token in TOKEN.findall(line)]


def closing(toks, start):
    """The index of the token that closes the bracket at `start`."""
    opening = toks[start][0]
    closer = {"(": ")", "[": "]", "{": "}"}[opening]
    depth = 0
    for index in range(start, len(toks)):
        if toks[index][0] == opening:
            depth += 1
        elif toks[index][0] == closer:
            depth -= 1
            if depth == 0:
                return index
    return len(toks) - 1


def cleaned(head):
    """The statement without its attributes, its template head, and a macro called in front of
    it without a semicolon after it."""
    bare, index = [], 0
    while index < len(head):
        if head[index][0] == "[" and index + 1 < len(head) and head[index + 1][0] == "[":
            index = closing(head, index) + 1
            continue
        bare.append(head[index])
        index += 1
    head = bare
    while len(head) > 1 and MACRO.match(head[0][0]) and head[1][0] == "(":
        end = closing(head, 1)
        if end + 1 >= len(head) or head[end + 1][0] in ("{", ";"):
            break
        head = head[end + 1:]
    if len(head) > 1 and head[0][0] == "template" and head[1][0] == "<":
        depth = 0
        for index in range(1, len(head)):
            depth += {"<": 1, ">": -1}.get(head[index][0], 0)
            if depth == 0:
                return head[index + 1:]
    return head


def first_level(head, wanted):
    """The index of the first `wanted` token outside brackets, or None."""
    depth = 0
    for index, (token, _) in enumerate(head):
        if depth == 0 and token == wanted:
            return index
        if token in ("(", "[", "{"):
            depth += 1
        elif token in (")", "]", "}"):
            depth -= 1
    return None


def call_of(head):
    """The index of the bracket that opens a function's parameters in a declaration, or None: the
    first `(` outside brackets and template arguments, before any `=`."""
    depth = angles = 0
    for index, (token, _) in enumerate(head):
        if depth == 0 and token in ("=", "operator"):
            return None
        if token in ("(", "[", "{"):
            if depth == 0 and angles == 0 and token == "(":
                return index
            depth += 1
        elif token in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and token == "<":
            angles += 1
        elif depth == 0 and token == ">":
            angles = max(0, angles - 1)
    return None


def template_brackets(head):
    """The indexes of the `<` and `>` that bracket template arguments: a `<` after a name whose
    `>` comes within the same brackets, so that `a < b` stays a comparison and `->` an arrow."""
    paired, open_at, depth, previous = set(), [], 0, ""
    for index, (token, _) in enumerate(head):
        if token in ("(", "[", "{"):
            depth += 1
        elif token in (")", "]", "}"):
            depth -= 1
            open_at = [(at, level) for at, level in open_at if level <= depth]
        elif token == "<" and IDENTIFIER.match(previous):
            open_at.append((index, depth))
        elif token == ">" and previous != "-" and open_at and open_at[-1][1] == depth:
            paired |= {open_at.pop()[0], index}
        previous = token
    return paired


def declarators(head):
    """(name, line) of the variables a statement declares: the name before each declarator's
    initialiser (`=`, `(`, `{`), its bounds (`[`) or the comma or semicolon after it. A comma
    between template arguments (`std::is_same_v<A, B>`) parts no declarators."""
    found, depth, angles, previous, initialising = [], 0, 0, None, False
    brackets = template_brackets(head)
    for index, (token, line) in enumerate(head + [(";", 0)]):
        if depth == 0 and angles == 0 and token in (",", ";") and initialising:
            initialising = False
            continue
        if depth == 0 and angles == 0 and not initialising and token in ("=", "(", "{", "[", ",", ";"):
            if previous and IDENTIFIER.match(previous[0]) and previous[0] not in SPECIFIERS | KEYWORDS:
                found.append(previous)
            previous = None
            initialising = token not in (",", ";")
        if token in ("(", "[", "{"):
            depth += 1
        elif token in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and token == "<" and index in brackets:
            angles += 1
        elif depth == 0 and token == ">" and index in brackets:
            angles -= 1
        elif depth == 0 and not initialising and angles == 0:
            previous = (token, line)
    return found


def holds_parameters(head, start):
    """Whether the brackets at `start` hold parameters (a prototype) rather than a value: a
    value has a literal, a number or a call in it."""
    inner = [token for token, _ in head[start + 1:closing(head, start)]]
    return not any(token in ('"', "'", "(", "{") or token[0].isdigit() for token in inner)


def enumerators(body):
    found, expecting, depth = [], True, 0
    for token, line in body:
        if token in ("(", "[", "{"):
            depth += 1
        elif token in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and token == ",":
            expecting = True
        elif depth == 0 and expecting and IDENTIFIER.match(token):
            found.append(("enumerator", token, line))
            expecting = False
    return found


def defined_names(head, body=None, tail=()):
    """(kind, name, line) of what one namespace-scope statement names. `head` runs to its first
    brace or its semicolon; `body` is what that brace holds, `tail` what follows the closing
    brace up to the semicolon (the declarators after a class's body)."""
    head = cleaned(head)
    words = [token for token, _ in head]
    if not words or words[0] in ("namespace", "static_assert", "friend"):
        return []
    if words[0] == "using":
        if len(words) > 2 and words[1] != "namespace" and words[2] == "=":
            return [("alias", words[1], head[1][1])]
        return []
    typedef = words[0] == "typedef"
    key = next((i for i, word in enumerate(words) if word in ("class", "struct", "union", "enum")), None)
    if key is not None and first_level(head, "(") is None and first_level(head, "=") is None:
        found = []
        after = key + 1
        scoped = words[key] == "enum" and after < len(words) and words[after] in ("class", "struct")
        after += 1 if scoped else 0
        if after + 1 < len(words) and IDENTIFIER.match(words[after]) and words[after + 1] == "::":
            return []  # a nested class defined outside its class: struct Outer::Inner { ... };
        if body is not None and not typedef and after < len(words) and IDENTIFIER.match(words[after]):
            found.append(("type", words[after], head[after][1]))
        if words[key] == "enum" and not scoped and body is not None:
            found += enumerators(body)
        if body is None and typedef:
            found += [("alias", name, line) for name, line in declarators(head[key + 2:])]
        elif body is not None:
            kind = "alias" if typedef else "variable"
            found += [(kind, name, line) for name, line in declarators(list(tail))]
        return found
    if typedef:
        names = [(token, line) for token, line in head if IDENTIFIER.match(token)]
        return [("alias", names[-1][0], names[-1][1])] if names else []
    if "operator" in words:
        return operator_name(head, words, body)
    equals = first_level(head, "=")
    call = call_of(head)
    if call is not None:
        name_at = call - 1
        if name_at < 0 or not IDENTIFIER.match(words[name_at]) or words[name_at] in KEYWORDS:
            return []
        if name_at > 0 and words[name_at - 1] in ("::", "operator", "~"):
            return []
        # A macro called with nothing in front (TEST(Suite, Case) { ... }) is not a function of ours.
        if not any(IDENTIFIER.match(word) and word not in SPECIFIERS for word in words[:name_at]):
            return []
        if body is not None or holds_parameters(head, call):
            return [("function", words[name_at], head[name_at][1])]
    declared = words[:equals] if equals is not None else words
    if "::" in declared and declared.index("::") >= len(declared) - 2:
        return []  # a member defined outside its class: int Counter::next = 0;
    if words[0] == "extern" and equals is None:
        return []
    return [("variable", name, line) for name, line in declarators(head)]


def operator_name(head, words, body):
    """("function", "operator<symbol>", line) of an operator a statement declares at namespace
    scope, none for a member defined outside its class (`bool Column::operator<`). Like any
    function, two file-local operators of one symbol count whatever their parameters: in one
    batch they are one overload set, or one definition twice."""
    at = words.index("operator")
    if at > 0 and words[at - 1] == "::":
        return []
    rest = words[at + 1:]
    if rest[:2] in (["(", ")"], ["[", "]"]):
        symbol, parameters = rest[0] + rest[1], at + 3
    else:
        length = next((index for index, word in enumerate(rest) if word == "("), len(rest))
        symbol, parameters = "".join(rest[:length]), at + 1 + length
    if not symbol or parameters >= len(head):
        return []
    if body is None and not holds_parameters(head, parameters):
        return []
    return [("function", "operator" + symbol, head[at][1])]


def file_local_names(text, every=False):
    """(namespace, kind, name, line) of every name the source defines at namespace scope inside an
    anonymous namespace or as `static`; namespace is the named namespaces around it, "::" joined.
    With `every`, the names a header declares at namespace scope, whatever their linkage."""
    toks = tokens(text)
    found = []
    scopes = []  # per open namespace its names, None for an anonymous one, () for extern "C"
    head = []
    index = 0
    while index < len(toks):
        token, line = toks[index]
        if token == "}":
            if scopes:
                scopes.pop()
            head = []
            index += 1
            continue
        if token == "namespace" and not (head and head[-1][0] == "using"):
            # Whatever came before (a macro called without a semicolon) ended there.
            head = [entry for entry in head[-1:] if entry[0] == "inline"]
        if token in ("(", "["):
            end = closing(toks, index)
            head.extend(toks[index:end + 1])
            index = end + 1
            continue
        if token not in ("{", ";"):
            head.append((token, line))
            index += 1
            continue
        words = [word for word, _ in head]
        local = None in scopes or "static" in words or every
        constant = not local and constant_object(head)
        if token == "{" and "namespace" in words[:2] and words[0] in ("namespace", "inline"):
            names = [word for word in words if IDENTIFIER.match(word) and word not in ("namespace", "inline")]
            scopes.append(tuple(names) if names else None)
        elif token == "{" and words == ["extern", '"', '"']:
            scopes.append(())
        elif token == ";":
            if local or constant:
                found += placed(scopes, defined_names(head), constant)
            else:
                found += placed(scopes, source_types(defined_names(head)))
            index += 1
        else:
            end = closing(toks, index)
            body = toks[index + 1:end]
            index = end + 1
            bare = [word for word, _ in cleaned(head)]
            call = call_of(cleaned(head))
            is_function = (call is not None or "operator" in bare) and \
                not any(word in ("class", "struct", "union", "enum") for word in bare[:call])
            tail = []
            if not is_function:
                # A class's, an enumeration's or an initialiser's body runs on to its semicolon.
                while index < len(toks) and toks[index][0] != ";":
                    stop = closing(toks, index) if toks[index][0] in ("(", "[", "{") else index
                    tail += toks[index:stop + 1]
                    index = stop + 1
                index += 1
            if local or constant:
                found += placed(scopes, defined_names(head, body, tail), constant)
            else:
                found += placed(scopes, source_types(defined_names(head, body, tail)))
            head = []
            continue
        head = []
        index += 1 if token == "{" else 0
    return found


def source_types(names):
    """Of what a statement names outside an anonymous namespace, the types, aliases and unscoped
    enumerators: a source that defines them stands alone with them in any namespace, and two
    sources of one batch that define one name there define it twice."""
    return [(kind, name, line) for kind, name, line in names if kind in ("type", "alias", "enumerator")]


def constant_object(head):
    """Whether a statement declares a constant object at namespace scope, which is file-local
    without a word: `const QString Title = ...`, `constexpr int Width = 4`, `const char* const
    Names[]`, not a pointer to constants (`const char* name`), an `inline` or `extern` one."""
    words = [word for word, _ in cleaned(head)]
    end = min(index for index in (first_level(cleaned(head), "="), call_of(cleaned(head)), len(words))
              if index is not None)
    declared = words[:end]
    if "inline" in declared or "extern" in declared or "&" in declared:
        return False
    if "constexpr" in declared:
        return True
    pointer = max((index for index, word in enumerate(declared) if word == "*"), default=None)
    return "const" in declared[pointer + 1:] if pointer is not None else "const" in declared


def placed(scopes, names, variables_only=False):
    namespace = "::".join(part for scope in scopes if scope for part in scope)
    return [(namespace, kind, name, line) for kind, name, line in names
            if not (kind == "function" and name in naming.FRAMEWORK_NAMES)
            and (kind == "variable" or not variables_only)]


def relative(path, root):
    return os.path.relpath(os.path.abspath(path), os.path.abspath(root)).replace(os.sep, "/")


def library_of(where, whole, extras):
    """The libraries (or programs) a source under the root builds into, as CMakeLists.txt puts it."""
    parts = where.split("/")
    if not where.endswith(".cpp"):
        return []
    libraries = [program for program, sources in extras.items() if where in sources]
    if parts[0] == "src" and len(parts) > 2 and not parts[-1].startswith("main_"):
        folder = parts[1]
        if folder in whole:
            libraries.append(f"src/{folder}")
        else:
            libraries.append(f"src/{folder}/ui" if parts[2] == "ui" else f"src/{folder}")
    if parts[0] == "tests" and len(parts) == 3:
        libraries.append(f"tests/{parts[1]}")
    return libraries


def build_layout(root):
    """The folders built whole, the test sources added to other folders' programs and the
    programs built from several sources named one by one (their batches take a main_*.cpp with
    a library's sources), read from CMakeLists.txt."""
    path = os.path.join(root, "CMakeLists.txt")
    text = naming.read(path) if os.path.exists(path) else ""
    whole = set(re.findall(r"zenfo_whole_library\(\s*\w+\s+(\w+)", text))
    extras = {}
    for program, sources in re.findall(r"target_sources\(\s*tests_(\w+)\s+PRIVATE\s+([^)]*)\)", text):
        for source in sources.split():
            source = source.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")
            extras.setdefault(f"tests/{program}", set()).add(source)
    for program, sources in re.findall(r"add_executable\(\s*([\w.+-]+)\s+([^)$]*)\)", text):
        listed = {source for source in sources.split() if source.endswith(".cpp")}
        if len(listed) > 1:
            extras.setdefault(program, set()).update(listed)
    return whole, extras


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def included(path, root, cache):
    """The headers of the tree a file includes, directly or through other headers."""
    found, waiting = set(), [path]
    while waiting:
        current = waiting.pop()
        if current not in cache:
            cache[current] = []
            for name in INCLUDE.findall(naming.read(current)):
                for folder in (os.path.dirname(current), os.path.join(root, "src"), os.path.join(root, "tests")):
                    candidate = os.path.normpath(os.path.join(folder, name))
                    if os.path.isfile(candidate):
                        cache[current].append(candidate)
                        break
        for header in cache[current]:
            if header not in found:
                found.add(header)
                waiting.append(header)
    return found


def reach(text, namespace_scope_only=False):
    """Where a file's code may name a namespace's names unqualified: (opened, directives,
    declarations), the namespaces its code stands in (() the global one), its using-directives
    as (where, namespace as written, rooted in ::), and its using-declarations as (where,
    namespace as written, rooted in ::, name). A namespace is the tuple of its names; a block or
    a class stands in the namespace around it. With `namespace_scope_only`, what a block or a
    class holds is left out.
    """
    toks = [token for token, _ in tokens(text)] if "namespace" in text or "using" in text else []
    opened, directives, declarations = {()}, [], []
    stack, index = [], 0
    current = ()
    blocks = 0
    while index < len(toks):
        token = toks[index]
        if namespace_scope_only and blocks:
            blocks += {"{": 1, "}": -1}.get(token, 0)
            if not blocks:
                current = stack.pop()
            index += 1
            continue
        if token == "using":
            end = index + 1
            while end < len(toks) and toks[end] not in (";", "{", "}"):
                end += 1
            words = toks[index + 1:end]
            if words[:1] == ["namespace"]:
                directives.append((current, tuple(word for word in words[1:] if word != "::"),
                                   words[1:2] == ["::"]))
            elif "=" not in words and "::" in words:
                words = [word for word in words if word != "typename"]
                parts = tuple(word for word in words[:-1] if word != "::")
                declarations.append((current, parts, words[:1] == ["::"], words[-1]))
            index = end
            continue
        if token == "namespace":
            end = index + 1
            while end < len(toks) and toks[end] not in ("{", ";", "="):
                end += 1
            if end < len(toks) and toks[end] == "{":
                stack.append(current)
                current = current + tuple(word for word in toks[index + 1:end] if word not in ("::", "inline"))
                opened.add(current)
                index = end + 1
                continue
            index = end
            continue
        if token == "{":
            stack.append(current)
            blocks += 1 if namespace_scope_only else 0
        elif token == "}" and stack:
            current = stack.pop()
        index += 1
    return opened, directives, declarations


def file_scope_directives(text):
    """(where, namespace as written, rooted in ::) of the using-directives a file makes at
    namespace scope. In a batch such a directive holds on past its own source: the sources after
    it in the batch see the namespace it names from the namespace it stands in."""
    return reach(text, namespace_scope_only=True)[1]


def within(outer, inner):
    """Whether the namespace `inner` is `outer` or one nested in it."""
    return inner[:len(outer)] == outer


def nominates(where, written, rooted, namespace):
    """Whether a namespace written in `where` (`rooted` when it starts with ::) is `namespace`:
    a name is looked for in the namespace it is written in, then in each one around it."""
    if rooted:
        return written == namespace
    return any(where[:depth] + written == namespace for depth in range(len(where), -1, -1))


def around_both(first, second):
    """The innermost namespace that holds both namespaces."""
    common = 0
    while common < min(len(first), len(second)) and first[common] == second[common]:
        common += 1
    return first[:common]


def in_the_way(local, declared, name, tu_reach):
    """Whether, in one batch, a file-local name of the namespace `local` is found with or before
    the name `name` that a header declares in the namespace `declared`, by code of a translation
    unit that reaches as `tu_reach` says. Unqualified lookup walks out from the code's namespace
    and stops at the first that holds the name. A file-local name stands in its own namespace
    (an anonymous namespace's members as if declared in the one around it, and nearer still to
    code in that anonymous namespace, which every source of the batch shares). The header's name
    is found in its namespace by code within it, in the innermost namespace around both a
    using-directive and the one it nominates by code where the directive stands, and where a
    using-declaration stands. So the file-local name is in the way of code within both its own
    namespace and the reach of the header's name, when that reach is no nearer: found first, it
    hides the header's name; found with it, a call may take the other file's overload. A
    qualified name is looked up in the namespace it names alone, where no other source's
    file-local name stands."""
    opened, directives, declarations = tu_reach
    reached = []  # (the namespace the header's name is found in, the one whose code finds it)
    if within(declared, local):
        reached.append((declared, declared))
    for where, written, rooted in directives:
        if nominates(where, written, rooted, declared):
            reached.append((around_both(where, declared), where))
    for where, written, rooted, declared_name in declarations:
        if declared_name == name and nominates(where, written, rooted, declared):
            reached.append((where, where))
    return any(within(found, local) and any(within(local, code) and within(finder, code) for code in opened)
               for found, finder in reached)


def parsed_header(header, cache, root):
    """(names, reach) of a header: (namespace, name, header, line) of what it declares at namespace
    scope, the header's path relative to the root."""
    if header not in cache:
        text = naming.read(header)
        where = relative(header, root)
        cache[header] = ([(tuple(namespace.split("::")) if namespace else (), name, where, line)
                          for namespace, kind, name, line in file_local_names(text, every=True)],
                         reach(text))
    return cache[header]


def all_names(paths, root):
    """{(library, namespace, name): [(path, line, kind)]} of every file-local name; {library:
    [source]}; {source: the headers it includes}; {source: its reach, see `reach`}."""
    whole, extras = build_layout(root)
    names, sources, inclusions, included_by, reaches = {}, {}, {}, {}, {}
    for path in naming.source_files(paths):
        where = relative(path, root)
        libraries = library_of(where, whole, extras)
        if not libraries:
            continue
        text = naming.read(path)
        for library in libraries:
            sources.setdefault(library, []).append(where)
        included_by[where] = sorted(included(path, root, inclusions))
        reaches[where] = reach(text)
        if not re.search(r"\b(?:namespace|static|const|constexpr|class|struct|union|enum|using|typedef)\b", text):
            continue
        seen = set()
        for namespace, kind, name, line in file_local_names(text):
            if (namespace, name) in seen:
                continue
            seen.add((namespace, name))
            for library in libraries:
                names.setdefault((library, namespace, name), []).append((where, line, kind))
    return names, sources, included_by, reaches


def translation_unit_reach(source, included_by, reaches, parsed, root):
    """The reach of a source with the headers it includes, whose code is compiled with it."""
    opened, directives, declarations = set(reaches[source][0]), list(reaches[source][1]), list(reaches[source][2])
    for header in included_by[source]:
        header_opened, header_directives, header_declarations = parsed_header(header, parsed, root)[1]
        opened |= header_opened
        directives += header_directives
        declarations += header_declarations
    return opened, directives, declarations


def clashes(paths, root):
    """[(library, name, places)] of the file-local names defined in two sources of a library, or
    in one source and a header that another source of the library includes, where that source's
    code reaches the header's name unqualified and the file-local one is in its way in a batch.
    Places are (path, line, kind, the source that reaches a header's name or None)."""
    names, sources, included_by, reaches = all_names(paths, root)
    found, declared, parsed, tu_reaches = [], {}, {}, {}
    for (library, namespace, name), places in sorted(names.items()):
        if library not in declared:
            declared[library] = {}
            for source in sources[library]:
                for header in included_by[source]:
                    for header_namespace, header_name, where, line in parsed_header(header, parsed, root)[0]:
                        users = declared[library].setdefault(header_name, {}).setdefault(
                            (header_namespace, where, line), [])
                        users.append(source)
        local = tuple(namespace.split("::")) if namespace else ()
        places = [(where, line, kind, None) for where, line, kind in places]
        for (header_namespace, header, line), users in sorted(declared[library].get(name, {}).items()):
            if any(where == header for where, _, _, _ in places):
                continue
            for user in users:
                if all(user == where for where, _, _, _ in places):
                    continue
                if user not in tu_reaches:
                    tu_reaches[user] = translation_unit_reach(user, included_by, reaches, parsed, root)
                if in_the_way(local, header_namespace, name, tu_reaches[user]):
                    places.append((header, line, "header", f"named unqualified from {user}"))
                    break
        if len(places) > 1:
            found.append((library, name, places))
    return found + meetings(names, sources, root)


def meetings(names, sources, root):
    """[(library, name, places)] of a name file-local in two different namespaces of one library
    where a using-directive at namespace scope in a source of the library brings one namespace
    into the reach of code that sees the other's names: in a batch the directive holds in every
    source after it, whose lookup then finds both (ambiguous) or the nearer one only (hidden).
    The last place is the directive's source."""
    spaces = {}
    for (library, namespace, name), places in names.items():
        key = tuple(namespace.split("::")) if namespace else ()
        spaces.setdefault((library, name), {})[key] = places
    directives, found = {}, []
    for (library, name), defined in sorted(spaces.items()):
        if len(defined) < 2:
            continue
        if library not in directives:
            directives[library] = [(source, directive) for source in sources[library]
                                   for directive in file_scope_directives(naming.read(os.path.join(root, source)))]
        met = None
        for first, second in itertools.combinations(sorted(defined), 2):
            for source, (where, written, rooted) in directives[library]:
                if (nominates(where, written, rooted, second) and within(first, where)) or \
                        (nominates(where, written, rooted, first) and within(second, where)):
                    places = [(path, line, kind, None) for path, line, kind in defined[first] + defined[second]]
                    if any(path != source for path, _, _, _ in places):
                        met = places[:1] + [(path, line, kind, f"met through the using-directive of {source}")
                                            for path, line, kind, _ in places[1:]]
                        break
            if met:
                break
        if met:
            found.append((library, name, met))
    return found


def command_list(args):
    for (library, namespace, name), places in sorted(all_names(args.paths, args.root)[0].items()):
        for where, line, kind in places:
            qualified = f"{namespace}::{name}" if namespace else name
            print(f"{where}:{line}: {kind} {qualified} ({library})")
    return 0


def command_check(args):
    found = clashes(args.paths, args.root)
    for library, name, places in found:
        others = ", ".join(f"{where}:{line}" + (f" ({note})" if note else "")
                           for where, line, _, note in places[1:])
        where, line, kind, _ = places[0]
        print(f"{where}:{line}: {kind} '{name}' is file-local here and defined in {others} too, in reach "
              f"of one unity batch of {library}: define it once in a header the sources share, or give "
              f"each file-local one a name of its own file")
    if found:
        print(f"{len(found)} file-local name(s) defined twice within the reach of a library's batches")
    return 1 if found else 0


def main(argv=None):
    return naming.run_source_check(argv, __doc__.splitlines()[0], {},
                                   {"check": command_check, "list": command_list},
                                   trees=("src", "tests"))


if __name__ == "__main__":
    sys.exit(main())
