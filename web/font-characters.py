#!/usr/bin/env python3
"""Writes every character the game can show: the text of its content files and of its code (where
some window texts live), plus printable ASCII for numbers and names. The browser build subsets the
Japanese font to these, which makes the page's largest download a small one."""
import pathlib
import sys

out, *roots = sys.argv[1:]
chars = {chr(c) for c in range(0x20, 0x7F)}
for root in roots:
    for path in pathlib.Path(root).rglob("*"):
        if path.is_file() and path.suffix in {".json", ".prefab", ".scene", ".cpp", ".h", ".txt"}:
            chars.update(path.read_text(encoding="utf-8", errors="ignore"))
text = "".join(sorted(c for c in chars if c.isprintable()))
pathlib.Path(out).write_text(text, encoding="utf-8")
