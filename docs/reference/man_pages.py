#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Gives every documented function and variable a manual page of its own.

doxygen writes one page per header (man3/<header>.h.3) and, for each name
declared there, a one-line page that includes the header's whole page. This
replaces each such link page of a function or variable with the name's own
entry: its declaration, its description, parameters and results, and a
pointer back to the header's page for the family's rules."""
import os
import re
import sys

man3 = os.path.join(sys.argv[1], "man3")
SECTIONS = ('.SH "Function Documentation"', '.SH "Variable Documentation"')


def entries(page):
    """(declaration, body lines) of every function and variable entry."""
    found, inside, current = [], False, None
    for line in page.split("\n"):
        if line.startswith(".SH "):
            inside = line in SECTIONS
            current = None
            continue
        if not inside:
            continue
        if line.startswith(".SS "):
            current = (line[4:].strip('"'), [])
            found.append(current)
        elif current is not None:
            current[1].append(line)
    return found


def brief(body):
    for line in body:
        if line and not line.startswith("."):
            return re.sub(r"\\&\.\s*$", "", line.strip()).rstrip(".")
    return ""


written = 0
for header_page in sorted(os.listdir(man3)):
    if not header_page.endswith(".h.3"):
        continue
    text = open(os.path.join(man3, header_page)).read()
    title = re.search(r'^\.TH "[^"]*" 3 ("[^"]*" "[^"]*")', text, re.M)
    header = header_page[:-2]
    for declaration, body in entries(text):
        plain = re.sub(r"\\f[BIPRC]", "", declaration).replace("[extern]", "")
        name = re.findall(r"\w+", plain.split(" (")[0].split("[")[0])[-1]
        link = os.path.join(man3, name + ".3")
        if not os.path.exists(link) or not open(link).read().startswith(".so "):
            continue
        with open(link, "w") as out:
            out.write('.TH "%s" 3 %s \\" -*- nroff -*-\n.ad l\n.nh\n' % (name, title.group(1)))
            out.write(".SH NAME\n%s \\- %s\n" % (name, brief(body)))
            out.write(".SH SYNOPSIS\n.nf\n\\fC#include <device_ui_sdk/%s>\\fP\n.PP\n%s\n.fi\n"
                      % (header, declaration))
            out.write(".SH DESCRIPTION\n%s\n" % "\n".join(body).strip("\n"))
            out.write('.SH "SEE ALSO"\n%s(3): the rules of its family\n' % header)
        written += 1
print("manual pages: %d names with a page of their own" % written)
