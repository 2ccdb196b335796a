#!/usr/bin/env python3
"""Writes the level documents src/maps/levelN.xml from their sources in tools/leveldesign/levels/.

    python3 tools/leveldesign/build_levels.py            every level that has a source
    python3 tools/leveldesign/build_levels.py 4 5        only these
    python3 tools/leveldesign/build_levels.py --check    writes nothing; exits 1 when a document in
                                                         src/maps differs from what its source builds
"""

import argparse
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
MAPS = ROOT / "src" / "maps"
sys.path.insert(0, str(HERE))


def sources():
    found = {}
    for path in sorted((HERE / "levels").glob("level*.py")):
        stem = path.stem[len("level"):]
        if stem.isdigit():
            found[int(stem)] = path
    return found


def build(number: int, path: pathlib.Path) -> str:
    spec = importlib.util.spec_from_file_location(f"level{number}", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    level = module.build()
    if level.number != number:
        raise ValueError(f"{path.name} builds level {level.number}")
    return level.xml()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("levels", nargs="*", type=int)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    found = sources()
    wanted = args.levels or sorted(found)
    status = 0
    for n in wanted:
        if n not in found:
            print(f"level {n}: no source tools/leveldesign/levels/level{n:02d}.py", file=sys.stderr)
            status = 1
            continue
        try:
            text = build(n, found[n])
        except ValueError as e:
            print(f"level {n}: {e}", file=sys.stderr)
            status = 1
            continue
        target = MAPS / f"level{n}.xml"
        if args.check:
            if not target.exists() or target.read_text() != text:
                print(f"level {n}: src/maps/level{n}.xml is not what its source builds "
                      f"(run python3 tools/leveldesign/build_levels.py {n})", file=sys.stderr)
                status = 1
        elif not target.exists() or target.read_text() != text:
            target.write_text(text)
            print(f"wrote src/maps/level{n}.xml")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
