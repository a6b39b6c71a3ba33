#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The folders of the library use only their own code and lower ones.

    rank_check.py SOURCE_ROOT [BUILD_DIR]

Two checks over the rank table (ranks.txt beside this file):
  includes  every #include of every source and header under src/, in either
            form ("x.h", <x.h>, "folder/x.h", "../folder/x.h"), resolved as
            the compiler would (the file's own folder, src/, include/), names a
            header of the file's own folder or of a lower rank;
  symbols   (with BUILD_DIR) every symbol an object of a folder leaves
            undefined and another folder's object defines (a strong
            definition; inline copies are not owned by anyone) belongs to a
            lower rank.
Prints each breach as "FROM -> TO: where" and exits 1 when there is any.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_table(path):
    ranks, owners = {}, {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "rank" and len(words) == 3:
                ranks[words[1]] = int(words[2])
            elif words[0] == "owner" and len(words) == 3:
                owners[words[1]] = words[2]
            else:
                sys.exit(f"{path}: bad line: {line.rstrip()}")
    return ranks, owners


def folder_of(rel, owners):
    """The folder a file of the tree belongs to, or None outside the library."""
    if rel in owners:
        return owners[rel]
    parts = rel.split("/")
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    return None


def allowed(user, owner, ranks):
    """A header of several owners (the public interface of the two top
    folders) may be used by any of them or by a folder above all of them."""
    owners = owner.split(",")
    return user in owners or all(ranks[o] < ranks[user] for o in owners)


def check_includes(root, ranks, owners):
    breaches = []
    for base, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".h", ".cc", ".c")):
                continue
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root)
            user = folder_of(rel, owners)
            if user not in ranks:
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = None
                    for where in (base, os.path.join(root, "src"), os.path.join(root, "include")):
                        candidate = os.path.normpath(os.path.join(where, match.group(2)))
                        if os.path.isfile(candidate):
                            target = os.path.relpath(candidate, root)
                            break
                    if target is None:
                        continue  # a system header
                    owner = folder_of(target, owners)
                    if owner is None:
                        breaches.append(f"{user} -> ?: {rel}:{number} includes {target}, "
                                        "a header with no owner in ranks.txt")
                    elif not allowed(user, owner, ranks):
                        breaches.append(f"{user} -> {owner}: {rel}:{number} includes {target}")
    return breaches


def objects(build):
    """(folder, object path) of every object of the library and the platform."""
    found = []
    for base, _, files in os.walk(build):
        for name in files:
            if not name.endswith(".o"):
                continue
            path = os.path.join(base, name)
            if "/kvd_internals.dir/src/" in path:
                found.append((path.split("/kvd_internals.dir/src/")[1].split("/")[0], path))
            elif "/kiv_platform.dir/" in path:
                found.append(("platform", path))
    return found


def check_symbols(build, ranks):
    defined, used = {}, []
    for folder, path in objects(build):
        out = subprocess.run([os.environ.get("KVD_NM") or "nm", "-P", path], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            words = line.split()
            if len(words) < 2:
                continue
            symbol, kind = words[0], words[1]
            if kind == "U":
                used.append((folder, symbol, path))
            elif kind in "TDBRC" and kind.isupper():
                defined.setdefault(symbol, set()).add(folder)
    breaches = set()
    for folder, symbol, path in used:
        for owner in defined.get(symbol, ()):
            if owner in ranks and folder in ranks and not allowed(folder, owner, ranks):
                breaches.add(f"{folder} -> {owner}: {os.path.basename(path)} uses {symbol}")
    return sorted(breaches)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    ranks, owners = read_table(os.path.join(HERE, "ranks.txt"))
    breaches = check_includes(root, ranks, owners)
    if len(sys.argv) == 3:
        if not objects(sys.argv[2]):
            sys.exit(f"no library objects under {sys.argv[2]}")
        breaches += check_symbols(sys.argv[2], ranks)
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
