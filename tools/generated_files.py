"""Writes a generator's files, or checks that the committed ones are exactly what it makes."""

import argparse
import os
import sys

REPOSITORY = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def _as_bytes(content):
    return content.encode("utf-8") if isinstance(content, str) else content


def run(description, outputs, script):
    """The command line of a generator. `outputs(root)` returns {absolute path: text or bytes}; with
    --check nothing is written and the exit code says whether every file is as committed."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--root", default=REPOSITORY, help="the repository to write into")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    args = parser.parse_args()
    differ = []
    for path, content in sorted(outputs(args.root).items()):
        data = _as_bytes(content)
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        differ.append(path)
            except OSError:
                differ.append(path)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if differ:
        for path in differ:
            print("differs from the generator: " + os.path.relpath(path, args.root), file=sys.stderr)
        print("run tools/" + script + " to write them again", file=sys.stderr)
        return 1
    return 0
