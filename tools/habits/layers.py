#!/usr/bin/env python3
"""Every include of the project's own sources points to the same layer or a lower one.

The folders under src/ are layers, lowest first:
  base        text, numbers, files, the settings file
  platform    the services of the machine (dialogs, clock, X11, LZH, web driver) and their fakes
  patdata     the PAT files: readers, meetings, saved-odds archives, combination indexes
  analysis    rankings, fair odds and value, the prediction models, the verification engine
  bets        the bet list, amounts, the bet file
  automation  driving the PAT software and the web voting sites
  program     the application state, folders, start-up and end, the launcher
  windows     the grid model, printing and one headless model per window
  app         the command tool and the Qt desktop program
Prints each include that points upward and exits 1 when there is one.
Usage: layers.py [SOURCE_ROOT]   (default: src/ of this repository)"""
import os
import re
import sys

LAYERS = ["base", "platform", "patdata", "analysis", "bets", "automation", "program", "windows", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def violations(src):
    found = []
    unknown = []
    for layer in sorted(os.listdir(src)):
        top = os.path.join(src, layer)
        if not os.path.isdir(top):
            continue
        if layer not in RANK:
            unknown.append(layer)
            continue
        for folder, _, names in os.walk(top):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h", ".inc")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = match.group(1).split("/")[0]
                    if target in RANK and RANK[target] > RANK[layer]:
                        line = text.count("\n", 0, match.start()) + 1
                        found.append(f"{os.path.relpath(path, src)}:{line}: {layer} includes {match.group(1)} ({target} is higher)")
    return found, unknown


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    found, unknown = violations(src)
    for line in found:
        print(line)
    for layer in unknown:
        print(f"{layer}/: a folder of src/ that is not a layer (add it to LAYERS in its place)")
    if found or unknown:
        return 1
    print(f"every include points down ({len(LAYERS)} layers)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
