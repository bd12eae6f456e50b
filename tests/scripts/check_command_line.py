#!/usr/bin/env python3
"""scenehost's command line as a user meets it, without a display: -h and --help print the
usage with a line per option and exit 0, --script-help the script commands as the guide has
them; a missing or broken scene file is reported on standard error and ends the process (no
message box waits for anybody), in an interactive run and in a script's; a script's --timeout
ends a line that would never end with exit code 3 and the line named, the log keeping every
line written before, and its bad values are refused; tools/scenehost hands paths over as typed,
so the message names the file as the user wrote it; paths of any script work for scene
files, scripts, logs, dumps and snapshots, and what the host says is UTF-8.

Each case is a test of its own (--case NAME); only the one whose script drags the pointer
drives the real input."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

OPTIONS = ["SCENEFILE", "--plugins DIR", "--log FILE", "--show", "--script FILE", "--keep-going",
           "--timeout SECONDS", "--snapshot [frame] PATH", "--script-help", "-h, --help"]
GUIDE_HELP = "<!-- The output of scenehost --script-help, kept the same by the automation's tests. -->\n```text\n"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def run(command, cwd, extra_env=None):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.update(extra_env or {})
    # The host's output is UTF-8, whatever it names: anything else fails the decoding.
    return subprocess.run(command, capture_output=True, encoding="utf-8", timeout=120, cwd=cwd, env=env)


def check_help(exe, cwd):
    for flag in ["-h", "--help"]:
        result = run(exe + [flag], cwd)
        expect(result.returncode == 0, "%s: exit code %d" % (flag, result.returncode))
        lines = result.stdout.splitlines()
        expect(lines and lines[0].startswith("usage: scenehost"), "%s: the usage line first:\n%s" % (flag, result.stdout))
        for option in OPTIONS:
            described = [l for l in lines if l.strip().startswith(option) and len(l.strip()) > len(option) + 5]
            expect(described, "%s: a line describing %s:\n%s" % (flag, option, result.stdout))


def check_script_help(exe, cwd, repo):
    """--script-help prints the script language's commands, as the guide has them."""
    result = run(exe + ["--script-help"], cwd)
    expect(result.returncode == 0, "--script-help: exit code %d" % result.returncode)
    expect(result.stdout.startswith("scenehost's automation scripts:") and "\n  host-menu MENU > ITEM " in result.stdout,
           "--script-help: the commands:\n" + result.stdout)
    with open(os.path.join(repo, "docs", "GUIDE.md"), encoding="utf-8") as f:
        guide = f.read()
    start = guide.index(GUIDE_HELP) + len(GUIDE_HELP)
    expect(guide[start:guide.index("```\n", start)] == result.stdout, "--script-help: as docs/GUIDE.md has it")


def write_empty_script(cwd):
    with open(os.path.join(cwd, "empty.script"), "w") as f:
        f.write("log nothing to do\n")


def check_faults(exe, cwd):
    with open(os.path.join(cwd, "broken.json"), "w") as f:
        f.write('{"format": "scenehost-scene", "version": 1, "nodes": [}')
    write_empty_script(cwd)
    cases = [
        (["nosuch.json"], "scenehost: nosuch.json: cannot open the file"),
        (["broken.json"], "scenehost: broken.json: line 1, column 55: syntax error"),
        (["broken.json", "--script", "empty.script"], "scenehost: broken.json: line 1, column 55: syntax error"),
    ]
    # Files past the bounds, sparse: refused by their size, before a byte is read.
    for name, size in [("huge.json", (1536 << 20) + 1), ("huge.script", (64 << 20) + 1)]:
        with open(os.path.join(cwd, name), "wb") as f:
            f.truncate(size)
    cases.append((["huge.json"], "scenehost: huge.json: the file is larger than 1536 MiB (1610612737 bytes)"))
    for args, message in cases:
        result = run(exe + args, cwd)
        expect(result.returncode == 1, "%s: exit code %d" % (args, result.returncode))
        expect(message in result.stderr, "%s: %r on standard error:\n%s" % (args, message, result.stderr))
    result = run(exe + ["--script", "huge.script"], cwd)
    expect(result.returncode == 2 and "huge.script: the script is larger than 64 MiB" in result.stderr,
           "a script past its bound: exit code %d\n%s" % (result.returncode, result.stderr))


# The one case that drives the real pointer: a drag that would never end.
def check_timeout_ends_the_run(exe, cwd):
    with open(os.path.join(cwd, "endless.script"), "w") as f:
        f.write("log a box, then a drag of two billion steps\ncreate geometry Box\n"
                "drag 10 10 200 200 2000000000\nlog not reached\n")
    result = run(exe + ["--show", "--script", "endless.script", "--timeout", "2", "--log", "endless.log"], cwd)
    expect(result.returncode == 3, "past the time limit: exit code %d\n%s" % (result.returncode, result.stderr))
    expect("endless.script:3: the script ran past its time limit of 2 seconds" in result.stderr,
           "past the time limit: the line named on standard error:\n" + result.stderr)
    # The process is ended where it stands: the log still has every line written before,
    # the view's traces of the new box among them, each line whole.
    with open(os.path.join(cwd, "endless.log"), "rb") as f:
        log = f.read().decode("utf-8")
    lines = log.split("\n")
    expect(log.endswith("\n") and lines[-2].startswith("scenehost: endless.script:3: the script ran past its time"),
           "the log ends with the time limit's line:\n" + log[-2000:])
    logged = lines.index("scenehost: a box, then a drag of two billion steps")
    expect(any(line.startswith("NotifyRefChanged: ") for line in lines[logged:-2]),
           "the view's traces of line 2 are in the log:\n" + log[-2000:])


def check_timeout_values(exe, cwd):
    write_empty_script(cwd)
    result = run(exe + ["--script", "empty.script", "--timeout", "1000"], cwd)
    expect(result.returncode == 0, "a script done in time: exit code %d\n%s" % (result.returncode, result.stderr))

    for value in ["0", "-1", "1.5", "ten", "99999999", ""]:
        result = run(exe + ["--script", "empty.script", "--timeout", value], cwd)
        expect(result.returncode == 2, "--timeout %r: exit code %d" % (value, result.returncode))
        expect("scenehost: --timeout" in result.stderr, "--timeout %r: the error:\n%s" % (value, result.stderr))
    result = run(exe + ["--timeout", "5"], cwd)
    expect(result.returncode == 2 and "--timeout needs --script" in result.stderr,
           "--timeout without a script:\n" + result.stderr)


def check_non_ascii_paths(exe, cwd):
    """A scene file, a script, a log, a dump and a snapshot under folders and names with
    letters of other scripts, all given on the command line or by the script."""
    folder = os.path.join(cwd, "\u00e9t\u00e9 \u590f")
    os.makedirs(folder, exist_ok=True)
    scene = {"format": "scenehost-scene", "version": 1,
             "nodes": [{"id": 1, "parent": None, "kind": "geometry", "name": "\u4e2d\u56fd\u83dc"}]}
    with open(os.path.join(folder, "\u0441\u0446\u0435\u043d\u0430.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False)
    with open(os.path.join(folder, "\u811a\u672c.script"), "w", encoding="utf-8") as f:
        f.write("log \u0433\u043e\u0442\u043e\u0432\u043e\ndump \"\u00e9t\u00e9 \u590f/\u8f93\u51fa.json\"\n"
                "snapshot \"\u00e9t\u00e9 \u590f/\u56fe.png\"\n")
    result = run(exe + ["\u00e9t\u00e9 \u590f/\u0441\u0446\u0435\u043d\u0430.json", "--show",
                        "--log", "\u00e9t\u00e9 \u590f/\u0436\u0443\u0440\u043d\u0430\u043b.log",
                        "--script", "\u00e9t\u00e9 \u590f/\u811a\u672c.script"], cwd)
    expect(result.returncode == 0, "non-ASCII paths: exit code %d\n%s" % (result.returncode, result.stderr))
    with open(os.path.join(folder, "\u8f93\u51fa.json"), encoding="utf-8") as f:
        dump = json.load(f)
    names = [n["name"] for n in dump["scene"]["nodes"]]
    expect(names == ["Scene Root", "\u4e2d\u56fd\u83dc"], "the scene's names in the dump: %r" % names)
    boxes = [w["name"] for w in dump["view"]["allNodes"]]  # the diagram's own report ("Test")
    expect(boxes == names, "the diagram's names in the dump: %r" % boxes)
    with open(os.path.join(folder, "\u0436\u0443\u0440\u043d\u0430\u043b.log"), encoding="utf-8") as f:
        expect("\u0433\u043e\u0442\u043e\u0432\u043e" in f.read(), "the script's log line in the log")
    with open(os.path.join(folder, "\u56fe.png"), "rb") as f:
        expect(f.read(8) == b"\x89PNG\r\n\x1a\n", "a PNG snapshot")


def check_wrapper(repo, bin_dir, cwd):
    # A broken file under a folder with accented letters: the message, UTF-8, passes whole.
    os.makedirs(os.path.join(cwd, "sc\u00e8nes"), exist_ok=True)
    with open(os.path.join(cwd, "sc\u00e8nes", "cass\u00e9.json"), "w", encoding="utf-8") as f:
        f.write('{"format": "scenehost-scene", "version": 1, "nodes": [}')
    # The tree under test as it is built: the wrapper neither bootstraps nor builds.
    env = {"QUILLO_SCENEHOST_BIN": bin_dir}
    result = run([os.path.join(repo, "tools", "scenehost"), "sc\u00e8nes/cass\u00e9.json"], cwd, env)
    expect(result.returncode == 1, "tools/scenehost: exit code %d" % result.returncode)
    expect("scenehost: sc\u00e8nes/cass\u00e9.json: line 1, column 55: syntax error" in result.stderr,
           "tools/scenehost names the file as typed:\n" + result.stderr)
    expect("Z:" not in result.stderr, "no Windows path in the messages:\n" + result.stderr)
    # Without a display the wrapper says that nothing will be visible, and how to see it.
    expect("nothing will be visible" in result.stderr and "--snapshot" in result.stderr and "xvfb-run" in result.stderr,
           "tools/scenehost explains the missing display:\n" + result.stderr)


CASES = {
    "help": lambda args, exe, cwd: check_help(exe, cwd),
    "script_help": lambda args, exe, cwd: check_script_help(exe, cwd, args.repo),
    "file_faults": lambda args, exe, cwd: check_faults(exe, cwd),
    "timeout_ends_the_run": lambda args, exe, cwd: check_timeout_ends_the_run(exe, cwd),
    "timeout_values": lambda args, exe, cwd: check_timeout_values(exe, cwd),
    "non_ascii_paths": lambda args, exe, cwd: check_non_ascii_paths(exe, cwd),
    "wrapper": lambda args, exe, cwd: check_wrapper(args.repo, os.path.abspath(args.bin), cwd),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="")
    parser.add_argument("--bin", required=True)
    parser.add_argument("--repo", required=True)
    parser.add_argument("--case", choices=sorted(CASES), action="append",
                        help="the case to check (again for more); every case when left out")
    args = parser.parse_args()
    exe = ([args.emulator] if args.emulator else []) + [os.path.join(args.bin, "scenehost.exe")]
    for case in args.case or list(CASES):
        with tempfile.TemporaryDirectory() as cwd:
            try:
                CASES[case](args, exe, cwd)
            except AssertionError as fault:
                print("FAILED: %s: %s" % (case, fault))
                return 1
        print("ok: command line, " + case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
