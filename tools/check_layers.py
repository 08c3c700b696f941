#!/usr/bin/env python3
"""Checks that every quoted #include points the way the folder table allows (README, Layout).

Each source file of platform/, app/ and the game folders is mapped to its folder; each quoted include
is resolved (beside the file first, then from the project root) and mapped too. A pair the folder table
forbids fails the check with the file, the line and the rule. Display headers (SDL, OpenGL) are allowed
only in the desktop backends. Run from anywhere: `tools/check-layers [ROOT]`.
"""
import os
import re
import sys

# The platform's folders, lower ones first: each may include runtime and the folders above it.
PLATFORM_ORDER = ["runtime", "prefs", "device", "input", "physics", "nav", "anim", "audio", "ui",
                  "render", "console", "mobile"]
BACKENDS = {"platform/backend", "platform/render/gl"}
KITS = "platform/kits"
KIT_FAMILIES = {"vehicles", "walker", "weapons", "traffic", "hud", "rewards"}
SCENE_FOLDERS = {"gameplay", "missions", "hud"}
MENU_FOLDERS = {"frontend", "rewards"}
GAME_BASE = {"platform", "core", "services"}
# The one frontend header the gameplay scenes may see: the app-wide sound manager the boot scene keeps.
GAMEPLAY_MAY_SEE_FROM_FRONTEND = {"frontend/SoundManagerVN.h"}
CHECKED_ROOTS = ["platform", "app", "core", "services", "gameplay", "missions", "hud", "frontend", "rewards"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
DISPLAY_HEADER = re.compile(r"^(SDL2?/|SDL[_.]|GL/|GLES\d?/|EGL/|glad/|imgui_impl_(sdl|opengl))")


def folder_of(path):
    """The layer a project-relative path belongs to: 'platform/render', 'platform/kits/hud', 'core'..."""
    parts = path.split("/")
    if parts[0] != "platform" or len(parts) < 3:
        return parts[0]
    if parts[1] == "render" and len(parts) > 3 and parts[2] == "gl":
        return "platform/render/gl"
    if parts[1] == "kits":
        return "platform/kits/" + parts[2] if len(parts) > 3 else "platform/kits"
    return "platform/" + parts[1]


def platform_rank(folder):
    name = folder.split("/")[1]
    return PLATFORM_ORDER.index(name) if name in PLATFORM_ORDER else None


def allowed(src, dst, dst_path):
    """None when src may include dst, else the rule that forbids it."""
    if src == dst or src == "app":
        return None
    top_src, top_dst = src.split("/")[0], dst.split("/")[0]
    if src.startswith("platform"):
        if top_dst != "platform":
            return "platform includes only platform"
        if dst == "platform/runtime":
            return None
        if src in BACKENDS:
            return None
        if dst in BACKENDS:
            return "only the backends and app include a backend"
        if src.startswith(KITS):
            if src == KITS or (src.split("/")[2] not in KIT_FAMILIES):
                return "kits live in their family folders: " + ", ".join(sorted(KIT_FAMILIES))
            return None
        if dst.startswith(KITS):
            return "platform folders below the kits never include a kit"
        rs, rd = platform_rank(src), platform_rank(dst)
        if rs is None:
            return f"{src} is not a platform folder of the table"
        if rd is None or rd >= rs:
            return f"{src} may include only runtime and the platform folders above it ({', '.join(PLATFORM_ORDER[:rs])})"
        if src == "platform/runtime":
            return "runtime includes itself only"
        return None
    if top_dst == "app":
        return "only app includes app"
    if src == "core":
        return None if top_dst == "platform" else "core includes only platform"
    if src == "services":
        return None if top_dst in ("platform", "core") else "services include only platform and core"
    if top_dst in GAME_BASE:
        return None if dst not in BACKENDS else "game code reaches the backends only through their interfaces"
    if src in SCENE_FOLDERS:
        if top_dst in SCENE_FOLDERS or dst_path in GAMEPLAY_MAY_SEE_FROM_FRONTEND:
            return None
        return "gameplay, missions and hud include from frontend only the app-wide sound manager"
    if src in MENU_FOLDERS:
        if top_dst in MENU_FOLDERS or top_dst == "missions":
            return None
        return "frontend and rewards include no gameplay or hud code"
    return f"{src} is not a folder of the table"


def resolve(root, including_file, name):
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), name))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    if os.path.exists(os.path.join(root, name)):
        return os.path.normpath(name)
    return None


def check(root):
    failures = []
    for top in CHECKED_ROOTS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, file), root)
                src = folder_of(rel)
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quote, name = m.groups()
                        where = f"{rel}:{number}: #include {quote}{name}{'>' if quote == '<' else chr(34)}"
                        if quote == "<":
                            if DISPLAY_HEADER.match(name) and src not in BACKENDS and src != "app":
                                failures.append(f"{where}: display headers belong in platform/backend or platform/render/gl")
                            continue
                        target = resolve(root, rel, name)
                        if target is None:
                            continue  # a library header in quotes; the compiler judges it
                        rule = allowed(src, folder_of(target), target)
                        if rule:
                            failures.append(f"{where}: {src} -> {folder_of(target)}: {rule}")
    return failures


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    failures = check(root)
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-layers: {len(failures)} include(s) point the wrong way (the folder table: README, Layout)")
        return 1
    print("check-layers: every include points the way the folder table allows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
