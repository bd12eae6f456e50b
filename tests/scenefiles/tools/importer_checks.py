#!/usr/bin/env python3
"""The native importer on its own, where the host cannot reach: a file whose reader blocks
(an OBJ naming a FIFO as its material library) is cut off by the time limit with an error
answer; paths that are no regular files are refused at once; bad arguments are refused.

    importer_checks.py PATH/TO/sceneimport
"""
import json
import os
import subprocess
import sys
import tempfile


def run(importer, *args):
    done = subprocess.run([importer, *args], capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode("utf-8")


def error_of(output):
    answer = json.loads(output)
    assert answer["importer"] == "sceneimport" and answer["version"] == 1, answer
    return answer.get("error")


def main():
    importer = sys.argv[1]
    failures = []
    checked = [0]

    def check(what, got, expected):
        checked[0] += 1
        if got != expected:
            failures.append("%s: got %r, expected %r" % (what, got, expected))

    with tempfile.TemporaryDirectory() as folder:
        fifo = os.path.join(folder, "stuck.mtl")
        os.mkfifo(fifo)
        obj = os.path.join(folder, "blocks on its library.obj")
        with open(obj, "w") as f:
            f.write("mtllib stuck.mtl\no A\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
        code, out = run(importer, "--time-limit", "1", "--hex", obj.encode().hex())
        check("blocked reader", (code, error_of(out)), (3, "the import took longer than 1 s"))
        for path in (fifo, folder):
            code, out = run(importer, path)
            check("not a regular file: " + path, (code, error_of(out)), (0, "not a regular file"))
        code, out = run(importer, os.path.join(folder, "missing.obj"))
        check("missing file", (code, error_of(out)), (0, "cannot open the file: No such file or directory"))
        for args in (["--hex", "2f7"], ["--hex", "2F"], ["--hex", "2f00"], ["--time-limit", "0", obj], [], ["a", "b"],
                     ["--extensions", obj]):
            code, out = run(importer, *args)
            check("arguments %r" % args, (code, out), (2, ""))

    for line in failures:
        print(line)
    print("importer checks: %d passed, %d failed" % (checked[0] - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
