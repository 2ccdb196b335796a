#!/usr/bin/env python3
"""Writes every SVG picture of the game into assets/gfx (run from anywhere:
python3 tools/clipgen/gen_gfx.py). The output is kept in the source tree."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import characters
import terrain
import ui
import screens

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'gfx')
root = os.path.normpath(root)
# Clip folders are rewritten whole, so that a clip that loses frames keeps no stale ones.
for mod in (characters, terrain, ui, screens):
    for name in getattr(mod, 'CLIPS', lambda: [])():
        shutil.rmtree(os.path.join(root, name), ignore_errors=True)
for mod in (characters, terrain, ui, screens):
    mod.build(root)
