#!/usr/bin/env python3
"""Sorts each run of project includes (#include "...") in the given files.

A .cpp file's own header stays first. Used after moving files between
folders, when renamed includes land out of order."""
import os
import sys

for path in sys.argv[1:]:
    with open(path) as f:
        lines = f.read().split("\n")
    own = os.path.splitext(path)[0].split("src/", 1)[-1] + ".h"
    out, run = [], []
    def flush():
        out.extend(sorted(dict.fromkeys(run)))
        run.clear()
    for line in lines:
        if line.startswith('#include "') and line != f'#include "{own}"':
            run.append(line)
        else:
            flush()
            out.append(line)
    flush()
    with open(path, "w") as f:
        f.write("\n".join(out))
