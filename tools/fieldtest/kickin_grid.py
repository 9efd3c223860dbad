#!/usr/bin/python3
"""One taker alone at our kick-in or corner: the omnidirectional kick (scenario omni-kick, play mode
KickIn_Left or corner_kick_left) from a grid of starts, so that a change to the set piece's approach
can be judged.

Usage: tools/fieldtest/kickin_grid.py [--set-piece kick-in|corner] [--types LIST] [--repeats R]
           [--servers N] [--port P] [--monitor-port M] [--mode sync|normal] [--logs DIR]
Run from the top of the repository after building, with $MOTION_SERVER naming the server launcher.
Kick-in: the ball lies 1 m ahead of the taker at (-0.5, -9.47) on the side line; the taker faces
-60, -90 or -120 degrees (toward the side line) and the kick is aimed 60, 90 or 120 degrees (into
the field), so that it walks round the ball. Corner: the ball lies 1 m ahead of the taker on the
corner's spot (14.958, 5.483); the taker faces -60 to 90 degrees in steps of 30 (from the field
toward the goal line), and the agent aims the corner itself, in front of the goal, so that it walks
round the ball beyond the goal line. Each block (a robot type's starts, one after another) runs
on a fresh server, blocks side by side on N servers. A run is clean when the first touch comes
within 15 s of the set piece's start (the field test's beam and settle take about 4 s of them) and
the referee gives the other team no free kick; a fall counts for the approach when it comes 2.5 s
or more into the run (before that the robot still rocks from the beam). Prints each run, then per
robot type and in all: clean, free kicks, approach falls, falls at the start, and the median
first touch of the clean runs.
"""
import argparse
import collections
import math
import os
import re
import statistics
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(HERE, "..", "motiontune"))
from motiontune import Servers, field_trial  # noqa: E402

# The ball, the server's play mode, the agent's name for it (lower case) and the starts (heading,
# aim), degrees.
SetPiece = collections.namedtuple("SetPiece", "ball play_mode agent_mode starts")
SET_PIECES = {
    "kick-in": SetPiece((-0.5, -9.47), "KickIn_Left", "kickin",
                        [(h, a) for h in (-60, -90, -120) for a in (60, 90, 120)]),
    "corner": SetPiece((14.958, 5.483), "corner_kick_left", "cornerkick",
                       [(h, 0) for h in (-60, -30, 0, 30, 60, 90)]),
}
MODE = re.compile(r"play mode (\S+) at ([\d.]+)")


def one_run(tool, srv, work, csv, piece, robot_type, heading, aim):
    """The run's outcome: (first touch after the set piece's start or None, free kick, fall time or None,
    the run's standard error)."""
    x = piece.ball[0] - math.cos(math.radians(heading))
    y = piece.ball[1] - math.sin(math.radians(heading))
    # The field test's own second of settling (field_trial asks for half of it), as measured.
    row, err = field_trial(tool, srv, work, robot_type, "omni-kick", 18, csv,
                           ["--command", str(aim - heading), "--beam", "%.3f" % x, "%.3f" % y, str(heading),
                            "--play-mode", piece.play_mode, "--settle", "1"], timeout=200)
    fall_s = float(row[10]) if int(row[9]) else None
    modes = [(m, float(t)) for m, t in MODE.findall(err)]
    start = next((t for m, t in modes if piece.agent_mode in m.lower()), None)
    after = [(m, t) for m, t in modes if start is not None and t > start]
    free = any("free" in m.lower() for m, _ in after)
    touch = after[0][1] - start if after and after[0][0] == "PlayOn" else None
    return touch, free, fall_s, err


def block(tool, servers, logs, piece, robot_type, repeat):
    """One robot type's starts on a server of its own, stopped at the end: the game clock runs on
    from run to run, and the next block starts a fresh one."""
    out = []
    with servers.lend() as (work, srv), tempfile.TemporaryDirectory() as scratch:
        try:
            for h, a in piece.starts:
                touch, free, fall_s, err = one_run(tool, srv, work, os.path.join(scratch, "run.csv"), piece,
                                                   robot_type, h, a)
                if logs:
                    open(os.path.join(logs, "t%d_r%d_h%d_a%d.err" % (robot_type, repeat, h, a)), "w").write(err)
                out.append((robot_type, repeat, h, a, touch, free, fall_s))
        finally:
            srv.stop()
    return out


def summary(name, runs):
    clean = [r[4] for r in runs if r[4] is not None and r[4] <= 15 and not r[5]]
    approach = sum(1 for r in runs if r[6] is not None and r[6] >= 2.5)
    early = sum(1 for r in runs if r[6] is not None and r[6] < 2.5)
    print("%-8s runs %3d  clean %3d  free kicks %3d  approach falls %3d  falls at the start %3d  median first "
          "touch (clean) %s" % (name, len(runs), len(clean), sum(1 for r in runs if r[5]), approach, early,
                                "%.1f s" % statistics.median(clean) if clean else "-"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--set-piece", choices=sorted(SET_PIECES), default="kick-in")
    ap.add_argument("--types", default="0,1,2,3,4")
    ap.add_argument("--repeats", type=int, default=1, help="runs of each start (default 1)")
    ap.add_argument("--servers", type=int, default=5)
    ap.add_argument("--port", type=int, default=3400)
    ap.add_argument("--monitor-port", type=int, default=3600)
    ap.add_argument("--mode", choices=("sync", "normal"), default="sync")
    ap.add_argument("--logs", help="keep each run's standard error here")
    args = ap.parse_args()
    args.launcher = os.environ.get("MOTION_SERVER") or sys.exit(
        "set MOTION_SERVER to a server launcher, called as LAUNCHER sync|normal AGENT_PORT MONITOR_PORT")
    if args.logs:
        os.makedirs(args.logs, exist_ok=True)
    types = [int(t) for t in args.types.split(",")]
    jobs = [(t, r) for r in range(args.repeats) for t in types]
    tool = os.path.join(ROOT, "build", "tools", "fieldtest", "fieldtest")
    servers = Servers(args.launcher, args.servers, args.port, args.monitor_port, data=os.path.join(ROOT, "data"),
                      mode=args.mode)
    results = []
    try:
        with ThreadPoolExecutor(args.servers) as pool:
            for out in pool.map(lambda job: block(tool, servers, args.logs, SET_PIECES[args.set_piece], *job), jobs):
                results += out
    finally:
        servers.close(False)
    for t, rep, h, a, touch, free, fall_s in sorted(results, key=lambda r: r[:4]):
        print("type %d repeat %d heading %4d aim %3d: first touch %s%s%s" % (
            t, rep, h, a, "%.2f s" % touch if touch is not None else "none", ", free kick" if free else "",
            ", fell at %.2f s" % fall_s if fall_s is not None else ""))
    for t in types:
        summary("type %d" % t, [r for r in results if r[0] == t])
    summary("all", results)


if __name__ == "__main__":
    main()
