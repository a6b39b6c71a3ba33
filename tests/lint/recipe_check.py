#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The recipe page (docs/adding-a-family.md) against the tree.

    recipe_check.py SOURCE_ROOT

  snippets    every fenced C or C++ block of the page is a run of lines of a
              file of docs/recipe/ (the files the suite compiles), at one
              indentation;
  file table  every path the table of files names exists (`<area>` read as
              the worked family's word, other `<...>` parts as any text), and
              every file of the worked family (the files `git grep -il
              <word>` lists, the word the page gives) is one the table names.
Prints each fault and exits 1 when there is any.
"""
import fnmatch
import os
import re
import subprocess
import sys

PAGE = "docs/adding-a-family.md"
SNIPPETS = "docs/recipe"
FENCE = re.compile(r"^```(c|cpp)\n(.*?)^```$", re.S | re.M)


def block_found(block, files):
    lines = block.rstrip("\n").split("\n")
    for text in files.values():
        have = text.split("\n")
        for start, line in enumerate(have):
            indent = line[:len(line) - len(lines[0])]
            if not line.endswith(lines[0]) or indent.strip():
                continue
            window = have[start:start + len(lines)]
            if len(window) == len(lines) and all(
                    h == (indent + w if w else "") or (not w and not h.strip())
                    for h, w in zip(window, lines)):
                return True
    return False


def check_snippets(root, page, faults):
    folder = os.path.join(root, SNIPPETS)
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            files[name] = f.read()
    for match in FENCE.finditer(page):
        if not block_found(match.group(2), files):
            line = page.count("\n", 0, match.start()) + 1
            first = match.group(2).split("\n")[0]
            faults.append(f"{PAGE}:{line}: a block that no file of {SNIPPETS}/ holds: {first}")


def table_paths(page):
    """The paths named in the Where column of the table of files."""
    section = page.split("## Files a family touches", 1)[1].split("\n## ", 1)[0]
    paths = []
    for line in section.split("\n"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].isdigit():
            continue
        for code in re.findall(r"`([^`]+)`", cells[2]):
            if re.fullmatch(r"[\w.<>/-]+", code) and ("/" in code or "." in code):
                paths.append(code)
    return paths


def tree_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True,
                             check=True).stdout
        return out.split()
    except (OSError, subprocess.CalledProcessError):
        found = []
        for base, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            found += [os.path.relpath(os.path.join(base, n), root) for n in names]
        return found


def check_table(root, page, faults):
    word = re.search(r"`git grep -il (\w+)`", page)
    if not word:
        faults.append(f"{PAGE}: the page names no worked family (`git grep -il WORD`)")
        return
    word = word.group(1)
    files = tree_files(root)
    patterns = []
    for path in table_paths(page):
        pattern = re.sub(r"<[^>]+>", "*", path.replace("<area>", word))
        if pattern.endswith("/"):
            pattern += "*"
        # A file named without its folder may be in any.
        forms = [pattern] if "/" in pattern else [pattern, "*/" + pattern]
        patterns += forms
        if not any(fnmatch.fnmatchcase(f, p) for f in files for p in forms):
            faults.append(f"{PAGE}: the table names {path}, and no such file is in the tree")
    for name in files:
        if name == PAGE or name.startswith(SNIPPETS + "/"):
            continue
        try:
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                if word not in f.read().lower():
                    continue
        except OSError:
            continue
        if not any(fnmatch.fnmatchcase(name, p) for p in patterns):
            faults.append(f"{PAGE}: {name} is a file of the worked family the table does not name")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    with open(os.path.join(root, PAGE), encoding="utf-8") as f:
        page = f.read()
    faults = []
    check_snippets(root, page, faults)
    check_table(root, page, faults)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
