#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the section-3 manual pages of the public headers from doxygen's XML.

    man_pages.py XML_DIR MAN_DIR TOP_DIR [--check-md | --write-md]
    man_pages.py --table-page TOP_DIR OUT.md

One page per function and per exported variable (NAME, SYNOPSIS,
DESCRIPTION with the rules of its family, RETURN VALUE, FAILURE OUTPUTS,
THREADS AND BLOCKING, EXAMPLE where the family has one, SEE ALSO), one per
record, one per family (its rules, its members, its event numbers and
constants) and one per header. A macro, an event number or another named
constant gets a link to the page that documents it; fields and anonymous
types get none. The worst-case times come from docs/reference/worst_case.txt,
the table docs/reliability.md shows: --check-md fails when that table is not
the one the rows give, --write-md rewrites it; --table-page writes it as a
page of the HTML reference."""
import fnmatch
import os
import re
import sys
import xml.etree.ElementTree as ET

if sys.argv[1] == "--table-page":  # man_pages.py --table-page TOP_DIR OUT.md
    top = sys.argv[2]
else:
    xml_dir, man_dir, top = sys.argv[1:4]
    mode = sys.argv[4] if len(sys.argv) > 4 else ""
    man3 = os.path.join(man_dir, "man3")
    os.makedirs(man3, exist_ok=True)
version = os.environ.get("KVD_VERSION", "")
errors = []

# ---- the worst-case table --------------------------------------------------------


def read_table():
    rows, row = [], None
    for line in open(os.path.join(top, "docs/reference/worst_case.txt")):
        line = line.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        key, _, value = line.partition(":")
        value = value.strip()
        if key == "kind":
            row = {"kind": value, "members": []}
            rows.append(row)
        elif key == "members":
            # A bracketed member section may hold spaces: it is one selector.
            row["members"] += re.findall(r"\[[^\]]*\]|\S+", value)
        else:
            row[key] = value
    return rows


table = read_table()


def md_table():
    out = ["| kind | functions | thread | worst case |", "|---|---|---|---|"]
    for row in table:
        kind = "" if row["kind"] == "-" else row["kind"]
        out.append("| %s | %s | %s | %s |" % (kind, row["functions"], row["thread"], row["worst"]))
    return out


if sys.argv[1] == "--table-page":
    with open(sys.argv[3], "w") as out:
        out.write("# Worst-case times {#worst_case}\n\n"
                  "How long each function can block the thread that calls it, by kind; every\n"
                  "manual page gives its function's row under THREADS AND BLOCKING.\n\n")
        out.write("\n".join(md_table()) + "\n")
    sys.exit(0)

# ---- roff text ---------------------------------------------------------------


def esc(text):
    """Escapes text for roff: backslashes, and every character outside
    ASCII as its named form (groff reads the page as Latin-1 otherwise)."""
    if not text:
        return ""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c) for c in text)


def breakable(line):
    """A long word (a request body, an answer) may break after its
    punctuation: a terminal's line is shorter than such a word."""
    return " ".join(re.sub(r"([,&;=/:{\[])(?=.)", r"\1\\:", w) if len(w) > 24 else w
                    for w in line.split(" "))


def lines_of(text):
    """A paragraph's text as lines a formatter reads as text: no line starts
    with a control character, a space or nothing."""
    out = []
    for line in text.split("\n"):
        line = breakable(line.strip())
        if not line:
            continue
        if line[0] in ".'":
            line = "\\&" + line
        out.append(line)
    return out


BLOCKS = ("itemizedlist", "orderedlist", "programlisting", "verbatim", "parameterlist",
          "simplesect", "table")


def inline(el):
    parts = [esc(el.text)]
    for ch in el:
        if ch.tag in BLOCKS:
            pass
        elif ch.tag in ("computeroutput", "ref", "bold"):
            parts.append("\\fB" + inline(ch) + "\\fR")
        elif ch.tag == "emphasis":
            parts.append("\\fI" + inline(ch) + "\\fR")
        elif ch.tag == "linebreak":
            parts.append("\n.br\n")
        else:
            parts.append(inline(ch))
        parts.append(esc(ch.tail))
    return "".join(parts)


def _texts(el):
    if el.text:
        yield el.text
    for ch in el:
        if ch.tag != "programlisting" and not (ch.tag == "title" and el.tag == "simplesect"):
            yield from _texts(ch)
        if ch.tail:
            yield ch.tail


def plain(el):
    """An element's text without markup or code, on one line."""
    if el is None:
        return ""
    return re.sub(r"\s+", " ", "".join(_texts(el))).strip()


def code_lines(el):
    out = []
    for line in el.iter("codeline"):
        text = esc("".join(_code_text(line)))
        out.append("\\&" + text if text[:1] in ".'" or not text else text)
    return out


def _code_text(el):
    if el.tag == "sp":
        yield " "
    else:
        if el.text:
            yield el.text
        for ch in el:
            yield from _code_text(ch)
            if ch.tail:
                yield ch.tail


def body(desc, keep_code=False):
    """The roff lines of a description: paragraphs, lists and titled
    paragraphs; parameters, results and examples are left to their sections."""
    out = []
    if desc is None:
        return out
    for para in desc.findall("para"):
        out += para_lines(para, keep_code)
    return out


def para_lines(para, keep_code):
    out, text = [], [esc(para.text)]

    def flush():
        joined = "".join(text)
        if joined.strip():
            out.append(".PP")
            out.extend(lines_of(joined))
        text.clear()

    for ch in para:
        if ch.tag in ("itemizedlist", "orderedlist"):
            flush()
            for n, item in enumerate(ch.findall("listitem"), 1):
                out.append(".IP %s 4" % ("\\(bu" if ch.tag == "itemizedlist" else "%d." % n))
                for sub in item.findall("para"):
                    out.extend(l for l in para_lines(sub, keep_code) if l != ".PP")
        elif ch.tag in ("programlisting", "verbatim"):
            flush()
            if keep_code or ch.tag == "verbatim":
                out += [".PP", ".nf"]
                out += code_lines(ch) if ch.tag == "programlisting" else [
                    "\\&" + esc(l) for l in (ch.text or "").split("\n")]
                out.append(".fi")
        elif ch.tag == "simplesect" and ch.get("kind") == "par":
            flush()
            title = plain(ch.find("title"))
            if title != "Example":
                out += [".PP", "\\fB%s\\fR" % esc(title)]
                for sub in ch.findall("para"):
                    out += para_lines(sub, keep_code)
        elif ch.tag in ("simplesect", "parameterlist"):
            flush()
        elif ch.tag in ("computeroutput", "ref", "bold"):
            text.append("\\fB" + inline(ch) + "\\fR")
        elif ch.tag == "emphasis":
            text.append("\\fI" + inline(ch) + "\\fR")
        else:
            text.append(inline(ch))
        text.append(esc(ch.tail))
    flush()
    return out


def returns(desc):
    """(the @return paragraphs, the @retval items) of a description."""
    ret, retvals = [], []
    if desc is None:
        return ret, retvals
    for sect in desc.iter("simplesect"):
        if sect.get("kind") == "return":
            ret += [l for p in sect.findall("para") for l in para_lines(p, False)]
    for plist in desc.iter("parameterlist"):
        if plist.get("kind") == "retval":
            for item in plist.findall("parameteritem"):
                retvals.append((plain(item.find(".//parametername")),
                                [l for p in item.find("parameterdescription").findall("para")
                                 for l in para_lines(p, False) if l != ".PP"]))
    return ret, retvals


def params(desc):
    out = []
    if desc is None:
        return out
    for plist in desc.iter("parameterlist"):
        if plist.get("kind") != "param":
            continue
        for item in plist.findall("parameteritem"):
            names = [plain(n) for n in item.iter("parametername")]
            d = item.find("parameterdescription")
            out.append((names, [l for p in d.findall("para") for l in para_lines(p, False)
                                if l != ".PP"], plain(d)))
    return out


def example(desc):
    if desc is None:
        return None
    for pl in desc.iter("programlisting"):
        if pl.get("filename"):
            return pl
    return None


# ---- the model ----------------------------------------------------------------


def load(name):
    return ET.parse(os.path.join(xml_dir, name)).getroot().find("compounddef")


index = ET.parse(os.path.join(xml_dir, "index.xml")).getroot()
files, groups, records = {}, {}, {}
for comp in index.findall("compound"):
    kind = comp.get("kind")
    if kind == "file" and comp.findtext("name").endswith(".h"):
        files[comp.findtext("name")] = load(comp.get("refid") + ".xml")
    elif kind == "group":
        groups[comp.findtext("name")] = load(comp.get("refid") + ".xml")
    elif kind == "struct":
        records[comp.findtext("name")] = load(comp.get("refid") + ".xml")

parent = {}
for gid, g in groups.items():
    for inner in g.findall("innergroup"):
        parent[inner.get("refid")] = g.get("id")
group_by_id = {g.get("id"): gid for gid, g in groups.items()}


class Member:
    def __init__(self, m, header, group, section):
        self.m, self.header, self.group, self.section = m, header, group, section
        self.name = m.findtext("name")
        self.kind = m.get("kind")


def header_of(m):
    return os.path.basename(m.find("location").get("file"))


members = {}
for gid, g in groups.items():
    for sect in g.findall("sectiondef"):
        for m in sect.findall("memberdef"):
            members[(m.get("kind"), m.findtext("name"))] = Member(
                m, header_of(m), gid, sect if sect.get("kind") == "user-defined" else None)
for fname, f in files.items():
    for sect in f.findall("sectiondef"):
        for m in sect.findall("memberdef"):
            key = (m.get("kind"), m.findtext("name"))
            if key not in members:
                members[key] = Member(m, fname, None,
                                      sect if sect.get("kind") == "user-defined" else None)

functions = {n: x for (k, n), x in members.items() if k == "function"}
variables = {n: x for (k, n), x in members.items() if k == "variable"}
record_of_typedef = {}
for (k, n), x in members.items():
    if k == "typedef":
        t = plain(x.m.find("type"))
        if t.startswith("struct ") and t[7:] in records:
            record_of_typedef[n] = t[7:]
documented = set(functions) | set(variables) | set(records)


def family(x):
    """The family's title, rules and example, outermost first: the group
    (and its parent), the member section; for a header without groups, the
    header's own description."""
    chain = []
    if x.group:
        g = groups[x.group]
        p = parent.get(g.get("id"))
        if p:
            chain.append(groups[group_by_id[p]])
        chain.append(g)
        out = [(plain(c.find("title")), c) for c in chain]
    else:
        out = [(x.header, files[x.header])]
    return out


def family_text(x):
    lines, ex = [], None
    for title, comp in family(x):
        lines.append('.SS "%s"' % esc(title))
        for part in ("briefdescription", "detaileddescription"):
            lines += body(comp.find(part))
        ex = example(comp.find("detaileddescription")) or ex
    if x.section is not None:
        lines.append('.SS "%s"' % esc(plain(x.section.find("header"))))
        lines += body(x.section.find("description"))
    return lines, ex


# ---- which row covers a function ------------------------------------------------


def sections_of(x):
    return plain(x.section.find("header")) if x.section is not None else None


def match(x, sel):
    """How specifically a selector names member x (0: not at all)."""
    if sel == x.name:
        return 6
    if sel.startswith("file:"):
        return 1 if sel[5:] == x.header else 0
    if sel.startswith("@"):
        if x.group == sel[1:]:
            return 3
        g = groups.get(x.group)
        p = g is not None and parent.get(g.get("id"))
        return 2 if p and group_by_id[p] == sel[1:] else 0
    if sel.startswith("["):
        s = sections_of(x)
        return 4 if s and fnmatch.fnmatchcase(s, sel[1:-1]) else 0
    return 5 if fnmatch.fnmatchcase(x.name, sel) else 0


def worst_case(x):
    best, rows = 0, []
    for row in table:
        score = max([match(x, s) for s in row["members"]] + [0])
        if score > best:
            best, rows = score, [row]
        elif score and score == best:
            rows.append(row)
    if len(rows) != 1:
        errors.append("%s: %s row of docs/reference/worst_case.txt" %
                      (x.name, "no" if not rows else "more than one"))
        return None
    return rows[0]


def check_md():
    path = os.path.join(top, "docs/reliability.md")
    text = open(path).read()
    want = "\n".join(md_table())
    found = re.search(r"^\| kind \| functions \|.*?(?=\n\n)", text, re.S | re.M)
    if not found:
        errors.append("docs/reliability.md: no worst-case table")
        return
    if found.group(0) != want:
        if mode == "--write-md":
            open(path, "w").write(text[:found.start()] + want + text[found.end():])
        else:
            errors.append("docs/reliability.md: its worst-case table is not the one "
                          "docs/reference/worst_case.txt gives (scripts/docs.sh --write-tables)")


# ---- pages -------------------------------------------------------------------------


def th(name):
    return ['.TH "%s" 3 "" "Device UI SDK %s" "Device UI SDK"' % (esc(name), esc(version)),
            ".nh", ".ad l"]


def include_lines(header):
    return [".nf", "\\fB#include <device_ui_sdk/%s>\\fR" % esc(header), ".fi"]


def short(name, brief):
    """A name and a short phrase: the first clause of the brief, without its
    parenthetical remarks, starting in lower case."""
    text = re.sub(r"\([^()]*\)", "", brief)
    text = re.sub(r"\([^()]*\)", "", text)
    text = re.split(r"[:;]\s| \u2014 |\. ", text)[0]
    text = re.sub(r"\s+([,.;:])", r"\1", re.sub(r"\s+", " ", text)).strip().rstrip(".,")
    body_text = re.match(r'(builds|builds the read body) "([^"&,]*)', text, re.I)
    if body_text:
        text = 'builds the body "%s..."' % body_text.group(2)
    for cut in (", ", " and ", " from ", " into ", " to ", " with ", " of "):
        if len(text) <= 64:
            break
        at = text.find(cut, 16)
        if 0 < at <= 64:
            text = text[:at]
    text = text.strip()
    if text[:1].isupper() and not text[1:2].isupper() and not text.split()[0] in documented:
        text = text[0].lower() + text[1:]
    return "%s \\- %s" % (esc(name), esc(text))


def synopsis(x):
    m = x.m
    if x.kind == "variable":
        return ["\\fBextern %s %s%s;\\fR" % (esc(plain(m.find("type"))), esc(x.name),
                                              esc(m.findtext("argsstring") or ""))]
    args = []
    for p in m.findall("param"):
        t, n = plain(p.find("type")), p.findtext("declname")
        if not n:
            args.append("\\fB%s\\fR" % esc(t))
            continue
        sep = "" if t.endswith("*") else " "
        args.append("\\fB%s%s\\fR\\fI%s\\fR%s" % (esc(t), sep, esc(n), esc(p.findtext("array") or "")))
    return ["\\fB%s %s(\\fR%s\\fB);\\fR" % (esc(plain(m.find("type"))), esc(x.name),
                                            "\\fB, \\fR".join(args) or "\\fBvoid\\fR")]


FAIL = re.compile(r"untouched|as it was|as the caller set|fail|NULL gives|NULL output|"
                  r"missing|emptied|nothing sent|refused|left alone|leaves it|not written|"
                  r"still written|gives 1|gives 1001|partly|set only on success|only on success|"
                  r"nothing written|written only|unchanged|-1|9999")


def sentences(text):
    return [s.strip() for s in re.split(r"(?<=[.;])\s+(?=[A-Z(\"])", text) if s.strip()]


def failure_lines(x, plist, ret_text):
    pointers = {p.findtext("declname") for p in x.m.findall("param")
                if "*" in plain(p.find("type")) and not plain(p.find("type")).startswith("const")}
    outputs = [(names, text) for names, _, text in plist
               if re.match(r"receives|set to NULL first|set only", text) or set(names) & pointers]
    out = []
    if not outputs:
        out += [".PP", "The function has no outputs." if plain(x.m.find("type")) == "void" else
                "The function has no outputs besides its result."]
    for names, text in outputs:
        said = [s for s in sentences(text) if FAIL.search(s)]
        if said:
            out += [".TP", "\\fI%s\\fR" % esc(", ".join(names))] + lines_of(esc(" ".join(said)))
    said = [s for s in sentences(ret_text) if FAIL.search(s)]
    rules = []
    for _, comp in family(x):
        rules += [s for s in sentences(plain(comp.find("detaileddescription")) + " " +
                                       plain(comp.find("briefdescription"))) if FAIL.search(s)]
    if x.section is not None:
        rules += [s for s in sentences(plain(x.section.find("description"))) if FAIL.search(s)]
    if said or not any(l == ".TP" for l in out) and ret_text:
        out += [".PP", "The result:"] + lines_of(esc(" ".join(said) or ret_text))
    if rules:
        out += [".PP", "The family's rule:"] + lines_of(esc(" ".join(dict.fromkeys(rules))))
    if not out:
        out = [".PP", "The function reports no failure; its outputs are written as DESCRIPTION says."]
    return out


WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
STOP = {"kvd", "get", "set", "ja", "rr", "request", "response", "kiv", "if", "the"}


def tokens(name):
    """The words of a name: its underscore and capital-letter parts."""
    return {t.lower() for t in re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+", name)} - STOP


def see_also(x, text):
    names = set()
    for w in WORD.findall(text):
        if w in documented and w != x.name:
            names.add(w)
        elif w in record_of_typedef and record_of_typedef[w] != x.name:
            names.add(record_of_typedef[w])
    if re.search(r"\bfree\(\)", text):
        names.add("free")
    # the setter of a getter and the getter of a setter
    for a, b in (("Get", "Set"), ("Set", "Get")):
        twin = x.name.replace("_" + a, "_" + b, 1)
        if twin != x.name and twin in functions:
            names.add(twin)
    # siblings: the member section's functions, and the family's functions
    # whose names share most of their words (the guest twin, the builder,
    # parser and exchange of one request)
    if x.section is not None:
        names.update(plain(m.find("name")) for m in x.section.findall("memberdef")
                     if m.get("kind") == "function")
    mine = tokens(x.name)
    scored = []
    for other in functions.values():
        if other.name == x.name or (other.group, other.header) != (x.group, x.header):
            continue
        theirs = tokens(other.name)
        if mine and theirs:
            score = len(mine & theirs) / len(mine | theirs)
            if score >= 0.5:
                scored.append((-score, other.name))
    names.update(n for _, n in sorted(scored)[:6])
    names.discard(x.name)
    if len(names & set(functions)) < 2:  # else its neighbours in the family
        family_order = neighbours.get((x.group, x.header), [])
        if x.name in family_order:
            at = family_order.index(x.name)
            names.update(family_order[max(at - 2, 0):at] + family_order[at + 1:at + 3])
    refs = ["\\fB%s\\fR(3)" % esc(n) for n in sorted(names, key=str.lower)]
    refs.append("\\fB%s\\fR(3)" % esc(x.group or x.header))
    if x.group:
        refs.append("\\fB%s\\fR(3)" % esc(x.header))
    return [".SH \"SEE ALSO\"", ", ".join(refs)]


pages = {}
neighbours = {}
for f in sorted(functions.values(), key=lambda v: (v.header, int(v.m.find("location").get("line")))):
    neighbours.setdefault((f.group, f.header), []).append(f.name)


def cell(text):
    """A cell of the table for a page: `code` in bold."""
    return re.sub(r"`([^`]*)`", r"\\fB\1\\fR", esc(text))


def prev_kind(row):
    i = table.index(row)
    while i > 0 and table[i]["kind"] == "-":
        i -= 1
    return table[i]["kind"]


CONTROL = re.compile(r"\.(TH|SH|SS|PP|TP|IP|nf|fi|RS|RE|br|nh|ad)( |$)")


def write(name, lines):
    # A text line that begins with a dot or an apostrophe would be read as a
    # request, and its text lost without a warning when the request exists.
    for line in lines:
        if line[:1] in ".'" and not CONTROL.match(line):
            errors.append("%s: a line read as a request: %s" % (name, line[:60]))
    if name in pages:
        errors.append("%s: two pages of that name" % name)
    check_name(name)
    pages[name] = lines


def check_name(name):
    """A page or link name must not be one a C library page or a plain word
    could have: it holds an underscore or a capital, or names a header."""
    if not re.fullmatch(r"[A-Za-z0-9_.]+", name) or not (
            "_" in name or re.search(r"[A-Z]", name) or name.endswith(".h")):
        errors.append("%s: a page name a C library page or a word could have" % name)


for x in sorted(list(functions.values()) + list(variables.values()), key=lambda v: v.name):
    m = x.m
    brief, detail = m.find("briefdescription"), m.find("detaileddescription")
    plist = params(detail)
    ret, retvals = returns(detail)
    rules, ex = family_text(x)
    lines = th(x.name) + [".SH NAME", short(x.name, plain(brief)), ".SH SYNOPSIS"]
    lines += include_lines(x.header) + [".PP", ".nf"] + synopsis(x) + [".fi"]
    if x.kind == "function":
        lines += [".PP", "Link with \\fI$(pkg\\-config \\-\\-libs device\\-ui\\-sdk)\\fR."]
    lines += [".SH DESCRIPTION"] + body(brief) + body(detail)
    for names, text_lines, _ in plist:
        lines += [".TP", "\\fI%s\\fR" % esc(", ".join(names))] + text_lines
    lines += rules
    entry_text = " ".join((plain(brief), plain(detail), m.findtext("argsstring") or "",
                           plain(m.find("type"))))
    if x.kind == "function":
        lines.append(".SH \"RETURN VALUE\"")
        if plain(m.find("type")) == "void":
            lines += ["\\fB%s\\fR() returns no value." % esc(x.name)]
        lines += [l for l in ret if l != ".PP"]
        for value, text_lines in retvals:
            lines += [".TP", "\\fB%s\\fR" % esc(value)] + text_lines
        ret_text = " ".join(plain(s) for s in detail.iter("simplesect") if s.get("kind") == "return")
        lines += [".SH \"FAILURE OUTPUTS\""] + failure_lines(x, plist, ret_text)
        row = worst_case(x)
        if row:
            lines += [".SH \"THREADS AND BLOCKING\"",
                      "Runs on %s thread and blocks it until it is done." % cell(row["thread"])
                      if row["thread"].startswith("the caller") else
                      "Runs on %s." % cell(row["thread"]),
                      ".PP", "Worst case (%s): %s." % (cell(prev_kind(row)), cell(row["worst"]))]
            if row.get("stack"):
                lines += [".PP", "Stack: %s." % cell(row["stack"])]
    if ex is not None:
        lines += [".SH EXAMPLE", "The family's example, \\fI%s\\fR of the SDK's examples:" %
                  esc(ex.get("filename")), ".PP", ".nf", ".RS 4"] + code_lines(ex) + [".RE", ".fi"]
    lines += see_also(x, entry_text)
    write(x.name, lines)


def member_summary(member_list):
    out = []
    for m in member_list:
        n, k = m.findtext("name"), m.get("kind")
        if k in ("function", "variable"):
            out += [".TP", "\\fB%s\\fR(3)" % esc(n)] + lines_of(inline(m.find("briefdescription/para"))
                                                             if m.find("briefdescription/para")
                                                             is not None else "")
        elif k == "enum":
            title = n if not n.startswith("@") else None
            out += [".PP"] + (["\\fBenum %s\\fR" % esc(title)] if title else [])
            out += [l for l in body(m.find("briefdescription")) + body(m.find("detaileddescription"))
                    if l != ".PP"]
            for v in m.findall("enumvalue"):
                init = plain(v.find("initializer")).lstrip("= ").strip()
                out += [".TP", "\\fB%s\\fR%s" % (esc(v.findtext("name")),
                                                 " (%s)" % esc(init) if init else "")]
                out += [l for l in body(v.find("briefdescription")) if l != ".PP"]
        elif k in ("define", "typedef"):
            init = plain(m.find("initializer"))
            what = esc(n) + (" %s" % esc(init) if k == "define" and init else "")
            if k == "typedef":
                what = "typedef %s %s%s" % (esc(plain(m.find("type"))), esc(n),
                                            esc(m.findtext("argsstring") or ""))
            out += [".TP", "\\fB%s\\fR" % what]
            out += [l for l in body(m.find("briefdescription")) + body(m.find("detaileddescription"))
                    if l != ".PP"]
    return out


links = {}


def link_constants(member_list, page):
    for m in member_list:
        k = m.get("kind")
        if k == "define" or (k == "typedef" and m.findtext("name") not in record_of_typedef):
            links[m.findtext("name")] = page
        if k == "enum":
            if not m.findtext("name").startswith("@"):
                links[m.findtext("name")] = page
            for v in m.findall("enumvalue"):
                links[v.findtext("name")] = page


def compound_members(comp, grouped_elsewhere):
    """(section title or None, section description, members) of a group or a
    header, leaving out members documented in a group."""
    out = []
    for sect in comp.findall("sectiondef"):
        ms = [m for m in sect.findall("memberdef")
              if not (grouped_elsewhere and (m.get("kind"), m.findtext("name")) in members and
                      members[(m.get("kind"), m.findtext("name"))].group)]
        if ms:
            user = sect.get("kind") == "user-defined"
            out.append((plain(sect.find("header")) if user else None,
                        sect.find("description") if user else None, ms))
    return out


def compound_page(name, title, comp, header, grouped_elsewhere, extra_see):
    lines = th(name) + [".SH NAME", "%s \\- %s" % (esc(name), esc(title)), ".SH SYNOPSIS"]
    lines += include_lines(header) + [".SH DESCRIPTION"]
    lines += body(comp.find("briefdescription")) + body(comp.find("detaileddescription"))
    see = set(extra_see)
    text = plain(comp.find("briefdescription")) + " " + plain(comp.find("detaileddescription"))
    for w in WORD.findall(text):
        if w in documented and w != name:
            see.add(w)
        elif w in record_of_typedef:
            see.add(record_of_typedef[w])
    for sect_title, desc, ms in compound_members(comp, grouped_elsewhere):
        if sect_title:
            lines += ['.SS "%s"' % esc(sect_title)] + body(desc)
        lines += member_summary(ms)
        link_constants(ms, name)
    ex = example(comp.find("detaileddescription"))
    if ex is not None:
        lines += [".SH EXAMPLE", ".nf", ".RS 4"] + code_lines(ex) + [".RE", ".fi"]
    lines += [".SH \"SEE ALSO\"", ", ".join("\\fB%s\\fR(3)" % esc(s) for s in sorted(see))]
    write(name, lines)


group_headers = {}
for gid, g in groups.items():
    hs = {header_of(m) for m in g.iter("memberdef")}
    group_headers[gid] = sorted(hs)[0] if hs else "Device_UI_SDK.h"
for gid, g in groups.items():
    see = {group_headers[gid]}
    see.update(group_by_id[i.get("refid")] for i in g.findall("innergroup"))
    if g.get("id") in parent:
        see.add(group_by_id[parent[g.get("id")]])
    compound_page(gid, "%s (a family of the Device UI SDK)" % plain(g.find("title")), g,
                  group_headers[gid], False, see)

for fname, f in files.items():
    see = {gid for gid, h in group_headers.items() if h == fname and gid not in
           [group_by_id[c] for c in parent]}
    compound_page(fname, plain(f.find("briefdescription")).split(": ")[0].rstrip(".") or fname, f, fname, True,
                  see or {"Device_UI_SDK.h"} - {fname} or {"sms_records.h"})
    if see:  # list the families on the header's page
        pages[fname] = pages[fname][:-2] + [".SH FAMILIES"] + sum(
            ([".TP", "\\fB%s\\fR(3)" % esc(g), esc(plain(groups[g].find("title")))]
             for g in sorted(see)), []) + pages[fname][-2:]

for rname, r in records.items():
    header = os.path.basename(r.find("location").get("file"))
    fields = [m for s in r.findall("sectiondef") for m in s.findall("memberdef")]
    lines = th(rname) + [".SH NAME", short(rname, plain(r.find("briefdescription")) or rname),
                         ".SH SYNOPSIS"] + include_lines(header) + [".PP", ".nf",
                                                                    "\\fBstruct %s {\\fR" % esc(rname)]
    for m in fields:
        lines.append("\\fB    %s %s%s;\\fR" % (esc(plain(m.find("type"))), esc(m.findtext("name")),
                                              esc(m.findtext("argsstring") or "")))
    lines += ["\\fB};\\fR", ".fi", ".SH DESCRIPTION"]
    lines += body(r.find("briefdescription")) + body(r.find("detaileddescription"))
    for m in fields:
        lines += [".TP", "\\fI%s\\fR" % esc(m.findtext("name"))]
        lines += [l for l in body(m.find("briefdescription")) + body(m.find("detaileddescription"))
                  if l != ".PP"]
    users = sorted(n for n, x in functions.items()
                   if re.search(r"\b%s\b" % re.escape(rname), plain(x.m.find("argsstring")) +
                                plain(x.m.find("type"))) or any(
                       re.search(r"\b%s\b" % re.escape(t), plain(x.m.find("argsstring")))
                       for t, rn in record_of_typedef.items() if rn == rname))
    lines += [".SH \"SEE ALSO\"", ", ".join(["\\fB%s\\fR(3)" % esc(n) for n in users] +
                                           ["\\fB%s\\fR(3)" % esc(header)])]
    write(rname, lines)

for name in list(links):
    if name in pages:  # a record's typedef: the record has its page
        del links[name]
    else:
        check_name(name)

if mode in ("--check-md", "--write-md"):
    check_md()
if errors:
    sys.stderr.write("man_pages.py:\n  " + "\n  ".join(errors) + "\n")
    sys.exit(1)

for name, lines in pages.items():
    with open(os.path.join(man3, name + ".3"), "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
with open(os.path.join(man_dir, "links.txt"), "w") as out:
    for name, target in sorted(links.items()):
        out.write("%s %s\n" % (name, target))
print("manual pages: %d pages, %d links" % (len(pages), len(links)))
