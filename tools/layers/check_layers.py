#!/usr/bin/env python3
"""Fails when a file includes a folder above its own.

The folders of src/ form layers, lowest first:
  platform/base, platform/net   no engine, no SDL (the server links them alone)
  platform/*                    the engine and its back ends; knows no game
  core ← fight ← powers ← objectives, opponents, store, menus, services ← app
  server                        kavrona-server: platform/base, platform/net and
                                its own files only, no engine library
A folder may include its own layer and those below it. The game folders
include no SDL, Box2D, SQLite or curl header: those stay behind platform/.

Usage: check_layers.py SRC_DIR   (prints every offending line, exit 1 if any)
"""
import os
import re
import sys

BASE = {"platform/base", "platform/net"}
AROUND = {"objectives", "opponents", "store", "menus", "services"}
GAME = {"core", "fight", "powers"} | AROUND

def folder_of(rel):
    parts = rel.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]

def allowed(frm):
    """The include folders a file of folder `frm` may use."""
    if frm in BASE:
        return set(BASE)
    platform_any = lambda f: f.startswith("platform/")
    if frm.startswith("platform/"):
        return platform_any
    if frm == "server":
        return set(BASE) | {"server"}
    ok = set()
    for layer in [{"core"}, {"fight"}, {"powers"}, AROUND, {"app"}]:
        ok |= layer
        if frm in layer:
            break
    return lambda f: f.startswith("platform/") or f in ok

ENGINE_LIBS = re.compile(r'#\s*include\s*<(SDL2?/|SDL[_.]|box2d/|sqlite3|curl/)')
# The server reaches SQLite through the base layer's wrappers only.
SERVER_FORBIDDEN = re.compile(r'#\s*include\s*<(SDL2?/|SDL[_.]|box2d/|sqlite3|curl/)')
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
# The desktop notification service is the outside-services folder's alone.
NOTIFY = re.compile(r'#\s*include\s*<libnotify/')

def main(src):
    bad = []
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp", ".hpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            frm = folder_of(rel)
            ok = allowed(frm)
            check = ok if callable(ok) else (lambda f, ok=ok: f in ok)
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line.strip())
                    if m and "/" in m.group(1):
                        to = folder_of(m.group(1))
                        if not check(to):
                            bad.append(f"{rel}:{n}: {frm} may not include {m.group(1)}")
                    if frm in GAME and ENGINE_LIBS.match(line.strip()):
                        bad.append(f"{rel}:{n}: game code includes a library header: {line.strip()}")
                    if frm == "server" and SERVER_FORBIDDEN.match(line.strip()):
                        bad.append(f"{rel}:{n}: the server includes a library it must not link: {line.strip()}")
                    if frm != "platform/sdk" and NOTIFY.match(line.strip()):
                        bad.append(f"{rel}:{n}: only platform/sdk talks to the notification service: {line.strip()}")
                    if frm in BASE and re.match(r'#\s*include\s*<(SDL2?/|SDL[_.]|box2d/)', line.strip()):
                        bad.append(f"{rel}:{n}: the base layer includes an engine library: {line.strip()}")
    for line in sorted(bad):
        print(line)
    if bad:
        print(f"{len(bad)} include(s) against the layering")
        return 1
    return 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
