#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

The folders of src/ are layers (docs/ARCHITECTURE.md draws them): a folder may include
itself and the folders beneath it, nothing else. Files directly in src/ (the process
entry) sit on top and may include any folder. Includes of headers outside the layered
folders (system, third-party, generated) are not the concern of this check.

usage: check_layers.py SRC_DIR
"""
import os
import re
import sys

# Each folder with the folders it may include besides itself.
BENEATH = {
    "common": set(),
    "download": {"common"},
    "report": {"common", "download"},
    "probe": {"common", "download", "report"},
    "config": {"common", "download", "report", "probe"},
    "main": {"common", "download", "report", "probe", "config"},
    "ui": {"common"},
    "dialogs": {"common", "download", "report", "probe", "config", "main", "ui"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def check_file(path, folder):
    problems = []
    allowed = BENEATH[folder] | {folder}
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1).split("/")[0]
            if target in BENEATH and target not in allowed:
                problems.append(
                    f"{path}:{number}: {folder}/ includes {match.group(1)}, a header of a "
                    f"higher layer ({folder}/ may include {', '.join(sorted(allowed))})")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = sys.argv[1]
    problems = []
    unknown = []
    for entry in sorted(os.listdir(src)):
        folder_path = os.path.join(src, entry)
        if not os.path.isdir(folder_path):
            continue
        if entry not in BENEATH:
            if entry != "res":
                unknown.append(entry)
            continue
        for root, _, files in os.walk(folder_path):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    problems += check_file(os.path.join(root, name), entry)
    for entry in unknown:
        problems.append(f"{os.path.join(src, entry)}: folder has no place in the layers")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"layer check: {len(problems)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
