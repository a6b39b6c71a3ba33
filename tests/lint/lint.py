#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The project's own rules, over the sources as they stand (no build needed).

    lint.py SOURCE_ROOT

Rules (each finding is "path:line: rule: what"):
  banned      a call of the C library that this code never needs, with the
              reason and what to use instead (BANNED below), in the library
              (src/, include/) and the code users copy (docs/examples/,
              docs/recipe/);
  naming      a function or method of the library not in CamelCase, unless it
              is a name a public header (include/) declares (those keep the
              header's name exactly) or an accessor (a const method without
              arguments that returns one member as it is: `size() const
              { return size_; }`);
  enter-line  a log text that is a function's enter line ("<name> enter",
              "%s enter", "{fn} enter"): enter lines are written by
              kvd::LogEnter (src/common/api.h) alone;
  file-name   a file of a family's folder outside the folder's scheme
              (SCHEMES below), or a family's test not named after its source.

A line that really needs a banned call says so in a comment on that line:
    std::exit(1);  // lint: allow exit: <why it is needed here>
The allowance names the rule or call and gives its reason; one without a
reason is itself a finding. Exits 1 when there is any finding.
"""
import os
import re
import sys

# name: why it is banned, and what to use instead.
BANNED = {
    "sscanf": "a number out of range is undefined behaviour and a failed field goes unseen: "
              "kvd::LeadingInt32, kvd::ScanInt32 or kvd::ParseInt32 (base/numbers.h)",
    "scanf": "reads standard input with the scan rules: never needed by a library",
    "fscanf": "the scan rules (undefined on overflow): read the text, then base/numbers.h",
    "vsscanf": "the scan rules (undefined on overflow): base/numbers.h",
    "atoi": "no error and undefined on overflow: kvd::ParseInt32 or kvd::LeadingOr",
    "atol": "no error and undefined on overflow: kvd::ParseInt32 or kvd::LeadingOr",
    "atoll": "no error and undefined on overflow: kvd::LeadingInt64 or kvd::LeadingOr",
    "atof": "no error: no floating-point text is read by this code",
    "strcpy": "no bound: kvd::CopyText(out, size, text) (common/text.h)",
    "stpcpy": "no bound: kvd::CopyText(out, size, text)",
    "strcat": "no bound: std::snprintf with the buffer's size, or std::string",
    "strncpy": "leaves the copy unterminated when it is cut: kvd::CopyText",
    "strncat": "its bound is the room left, not the buffer's size: std::snprintf or std::string",
    "sprintf": "no bound: std::snprintf with the buffer's size",
    "vsprintf": "no bound: std::vsnprintf with the buffer's size",
    "gets": "no bound at all",
    "strtok": "hidden state shared by every caller (the library runs on several threads) "
              "and writes into its input: walk the text with std::string_view",
    "strerror": "a shared static result: the caller's thread may be another's: strerror_r",
    "localtime": "a shared static result: localtime_r",
    "gmtime": "a shared static result: gmtime_r",
    "ctime": "a shared static result and a fixed form: strftime",
    "asctime": "a shared static result and a fixed form: strftime",
    "rand": "a shared hidden state, and not random: nothing here needs it",
    "tmpnam": "a name another process can take first: mkstemp",
    "mktemp": "a name another process can take first: mkstemp",
    "alloca": "an unbounded stack area on a device with a small stack",
    "system": "runs a shell: a text could change the command",
    "popen": "runs a shell: a text could change the command",
    "setjmp": "skips destructors (locks, lists, guards)",
    "longjmp": "skips destructors (locks, lists, guards)",
    "exit": "a library never ends its caller's process",
    "_exit": "a library never ends its caller's process",
    "abort": "a library never ends its caller's process",
    "quick_exit": "a library never ends its caller's process",
}

# The schemes of the families' folders: a file there matches one of them.
SCHEMES = {
    "src/api": [r"kvd_[a-z0-9_]+\.(cc|h)"],
    # The SMS family keeps its published file names; a family's row table is
    # <family>_rows.def; exchange.*, rows.* and row_table*.h are the one gate
    # and the one row scheme of every family.
    "src/bindings": [r"ja_[a-z0-9_]+\.(cc|h)", r"sms_api_json(_[a-z0-9_]+)?\.(cc|h)",
                     r"(ja_[a-z0-9_]+|sms_api_json)_rows\.def", r"exchange\.(cc|h)",
                     r"rows\.(cc|h)", r"row_table(_[a-z]+)?\.h"],
    "include": [r"(ja|kiv|mmi|sms)_[a-z0-9_]+\.h", r"Device_UI_SDK\.h", r"HttpManager\.h"],
}
# A family's tests: tests/<folder>/<source>[_<aspect>]_test.cc for a source
# of src/<folder>/, or one of the tests over several families named here.
TESTS = {
    "api": ["list_bounds_test.cc", "kvd_wifi_secrecy_test.cc", "stack_test.cc"],
    "bindings": [],
}

ALLOW = re.compile(r"//\s*lint:\s*allow\s+([\w-]+)\s*(?::\s*(\S.*))?$")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# A function's name (or the place of one) and " enter" opening a log text.
ENTER = re.compile(r"^(?:%(?:\.\*)?s|\{fn\}|\w*[A-Z_]\w*)? enter\b")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "alignof", "alignas", "decltype",
            "static_assert", "noexcept", "requires", "operator", "throw", "catch", "new",
            "delete", "defined", "__attribute__", "typeid", "co_return", "case"}
TYPE_WORDS = {"void", "int", "char", "bool", "long", "short", "unsigned", "signed", "float",
              "double", "auto", "size_t", "const", "volatile"}
CAMEL = re.compile(r"^~?[A-Z][A-Za-z0-9]*$")
IDENT_BEFORE = re.compile(r"((?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*)\s*$")


class Findings:
    def __init__(self):
        self.items = []

    def add(self, path, line, rule, text):
        self.items.append((path, line, rule, text))


def blank(text):
    """The text with comments removed and the insides of literals blanked,
    lines kept; also the literals as (line, content) and preprocessor lines."""
    out, literals = [], []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            line += text.count("\n", i, j)
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i)
            end = ")" + text[i + 2:k] + '"'
            j = text.find(end, k)
            j = n if j < 0 else j + len(end)
            literals.append((line, text[k + 1:j - len(end)]))
            out.append('""' + "\n" * text.count("\n", i, j))
            line += text.count("\n", i, j)
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                literals.append((line, text[i + 1:j]))
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), literals


def allowances(raw_lines, path, findings):
    allowed = {}
    for number, raw in enumerate(raw_lines, 1):
        match = ALLOW.search(raw)
        if not match:
            continue
        if not match.group(2):
            findings.add(path, number, "allowance", f"{match.group(1)}: an allowance without its reason")
        allowed.setdefault(number, set()).add(match.group(1))
    return allowed


def check_banned(path, code, allowed, findings):
    pattern = re.compile(r"(?<![\w.>:])(?:std\s*::\s*|::\s*)?(" + "|".join(map(re.escape, BANNED)) +
                         r")\s*\(")
    for number, line in enumerate(code.split("\n"), 1):
        if line.lstrip().startswith("#"):
            continue
        for match in pattern.finditer(line):
            name = match.group(1)
            before = line[:match.start()].rstrip()
            # A declaration or definition of a name of ours, not a call.
            if re.search(r"(\b(int|void|bool|char)|[*&])$", before):
                continue
            if name in allowed.get(number, ()):
                continue
            findings.add(path, number, "banned", f"{name}(): {BANNED[name]}")


def check_enter_lines(path, literals, allowed, findings):
    for number, content in literals:
        if ENTER.match(content) and "enter-line" not in allowed.get(number, ()):
            findings.add(path, number, "enter-line",
                         f'"{content}": an enter line: write it with kvd::LogEnter (common/api.h)')


def closing(text, i, pair):
    """The index of the bracket that closes the one at text[i] (pair: "<>",
    "()" or "{}"), or len(text) when it is not closed."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == pair[0]:
            depth += 1
        elif text[j] == pair[1]:
            depth -= 1
            if depth == 0:
                return j
    return len(text)


def strip_template(head):
    head = head.strip()
    while head.startswith("template") and "<" in head:
        head = head[closing(head, head.find("<"), "<>") + 1:].strip()
    return head


def drop_balanced(head, word):
    """head without `word(...)` groups (decltype, alignas, __attribute__)."""
    while match := re.search(r"\b" + word + r"\s*\(", head):
        head = head[:match.start()] + " " + head[closing(head, match.end() - 1, "()") + 1:]
    return head


def declared_function(head, class_name):
    """The name a declaration head declares as a function, or None."""
    head = strip_template(head)
    head = re.sub(r"^(public|private|protected)\s*:", "", head).strip()
    head = re.sub(r"\[\[[^\]]*\]\]", " ", head)
    for word in ("decltype", "alignas", "__attribute__", "KIV_PRINTF_LIKE"):
        head = drop_balanced(head, word)
    if re.match(r"(using|typedef|static_assert|friend\s+class|namespace|enum|return)\b", head):
        return None
    depth = 0
    for i, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">":
            depth = max(0, depth - 1)
        elif c == "=" and depth == 0:
            return None  # a variable with its value
        elif c == "(" and depth == 0:
            before = head[:i]
            after = head[i + 1:].lstrip()
            if re.search(r"\boperator\b\s*\S*\s*$", before) or after.startswith("*") or after.startswith("&"):
                return None
            match = IDENT_BEFORE.search(before)
            if not match:
                return None
            name = re.sub(r"\s", "", match.group(1)).split("::")[-1]
            rest = before[:match.start()].strip()
            if name in KEYWORDS or name in TYPE_WORDS:
                return None
            if re.fullmatch(r"[A-Z0-9_]+", name):
                return None  # a macro's use
            if re.match(r"k[A-Z]", name) or re.match(r'^("|\d|-|\{|[a-z_]+\s*[,)+*-])', after):
                return None  # a constant made with its constructor
            qualified = "::" in match.group(1)
            if not rest and not qualified and name.lstrip("~") != class_name:
                return None  # a call, not a declaration
            return name
    return None


def functions(code):
    """(line, name, class name or None, inline body or None) of every function
    declared or defined at namespace or class scope."""
    lines = code.split("\n")
    # Preprocessor lines (and their continuations) declare nothing here.
    kept, going = [], False
    for line in lines:
        directive = going or line.lstrip().startswith("#")
        going = directive and line.rstrip().endswith("\\")
        kept.append("" if directive else line)
    code = "\n".join(kept)
    found = []
    stack = []  # (kind, class name)
    head_start = 0
    i = 0
    while i < len(code):
        c = code[i]
        kind = stack[-1][0] if stack else "ns"
        if kind in ("ns", "class"):
            class_name = stack[-1][1] if stack and kind == "class" else None
            if c in ";{}":
                head = code[head_start:i]
                label = re.match(r"\s*((public|private|protected)\s*:)?\s*", head)
                line = code.count("\n", 0, head_start + label.end()) + 1
                flat = " ".join(head.split())
                flat = re.sub(r"^(public|private|protected)\s*:", "", flat).strip()
                if c == ";":
                    name = declared_function(flat, class_name)
                    if name:
                        found.append((line, name, class_name, None))
                elif c == "{":
                    bare = strip_template(flat)
                    if re.match(r"(inline\s+)?namespace\b", bare) or re.match(r'extern\s*""', bare):
                        stack.append(("ns", None))
                    elif re.match(r"enum\b", bare):
                        stack.append(("skip", None))
                    elif re.match(r"(class|struct|union)\b", bare) and "=" not in bare and "(" not in bare.split(":")[0]:
                        words = re.findall(r"[A-Za-z_]\w*", bare.split(":")[0])
                        stack.append(("class", words[-1] if len(words) > 1 else None))
                    elif ")" in flat:
                        name = declared_function(flat, class_name)
                        end = closing(code, i, "{}")
                        if name:
                            found.append((line, name, class_name,
                                          (flat, " ".join(code[i + 1:end].split()))))
                        i = end  # the body
                        head_start = i + 1
                        i += 1
                        continue
                    else:
                        stack.append(("skip", None))
                elif c == "}" and stack:
                    stack.pop()
                head_start = i + 1
            i += 1
        else:
            if c == "{":
                i = closing(code, i, "{}") + 1
                continue
            if c == "}":
                stack.pop()
                head_start = i + 1
            i += 1
    return found


def exported_names(root):
    names = set()
    folder = os.path.join(root, "include")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".h"):
            with open(os.path.join(folder, name), encoding="utf-8") as header:
                code, _ = blank(header.read())
            names.update(n for _, n, _, _ in functions(code))
    return names


def Accessor(name, head, body):
    """A const method without arguments that reads like a member: it returns
    one member as it is (a name ending in "_"). A method that works out its
    answer (a test, a sum, a choice) is named as a function is."""
    if not re.search(re.escape(name) + r"\s*\(\s*\)\s*const\b", head):
        return False
    return re.fullmatch(r"return \w+_;", body) is not None


def check_names(path, code, exported, allowed, findings):
    for line, name, class_name, body in functions(code):
        if CAMEL.match(name) or name in exported or "naming" in allowed.get(line, ()):
            continue
        if class_name and body is not None and Accessor(name, *body):
            continue
        what = f"method {class_name}::{name}" if class_name else f"function {name}"
        findings.add(path, line, "naming",
                     f"{what}: internal names are CamelCase; only names a public header declares keep their own form")


def check_file_names(root, findings):
    for folder, schemes in SCHEMES.items():
        base = os.path.join(root, folder)
        for name in sorted(os.listdir(base)) if os.path.isdir(base) else []:
            if os.path.isfile(os.path.join(base, name)) and not name.startswith(".") and \
                    not any(re.fullmatch(s, name) for s in schemes):
                findings.add(f"{folder}/{name}", 1, "file-name",
                             f"scheme: outside the folder's ({' or '.join(schemes)})")
    for area, shared in TESTS.items():
        src = os.path.join(root, "src", area)
        tests = os.path.join(root, "tests", area)
        if not os.path.isdir(src) or not os.path.isdir(tests):
            continue
        stems = {os.path.splitext(n)[0] for n in os.listdir(src) if n.endswith(".cc")}
        for name in sorted(os.listdir(tests)):
            if not name.endswith("_test.cc") or name in shared:
                continue
            test = name[:-len("_test.cc")]
            if any(test == s or test.startswith(s + "_") for s in stems):
                continue
            like = [s for s in sorted(stems) if s.endswith("_" + test.split("_")[0]) or
                    s.endswith("_" + test)]
            hint = f" (its source: src/{area}/{like[0]}.cc, so {like[0]}_test.cc)" if like else ""
            findings.add(f"tests/{area}/{name}", 1, "file-name",
                         f"test: a family's test is named after its source{hint}")


def sources(root, folders):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".h", ".cc", ".c")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root), path


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    findings = Findings()
    exported = exported_names(root)
    for rel, path in sources(root, ("src", "include", "docs/examples", "docs/recipe")):
        with open(path, encoding="utf-8", errors="replace") as source:
            raw = source.read()
        code, literals = blank(raw)
        allowed = allowances(raw.split("\n"), rel, findings)
        check_banned(rel, code, allowed, findings)
        if rel.startswith("src/"):
            check_enter_lines(rel, literals, allowed, findings)
            check_names(rel, code, exported, allowed, findings)
    check_file_names(root, findings)
    for path, line, rule, text in sorted(findings.items):
        print(f"{path}:{line}: {rule}: {text}")
    return 1 if findings.items else 0


if __name__ == "__main__":
    sys.exit(main())
