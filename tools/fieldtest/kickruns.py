#!/usr/bin/python3
"""Runs one robot type's kick-to-target (or superkick) runs on several servers at once and prints
each run and the totals, so that a candidate kick or kick-chain row can be judged run by run.

Usage: tools/fieldtest/kickruns.py [--type T] [--runs K] [--servers N] [--port P] [--monitor-port M]
           [--mode sync|normal] [--scenario NAME] [--time S] [--drop D] [--seed-base B]
           [--start FILE] [--chain NAME=VALUE,...] [--command X] [--logs DIR] [--trace]
Run from the top of the repository after building, with $MOTION_SERVER naming the server launcher.
Run i has seed B + 17 i + 1 (B defaults to 1000 T, the seeds of superkicktune.py --measure), so
the totals compare with --measure's. --start takes super kick parameters as superkicktune.py
writes them (the right kick, and its mirror for the left foot but for type 4); --chain sets type
T's values in a copy of data/skills/kickchain.txt. Each run's line gives the ball's travel, its
angle off the aim, the fall and when, how often the approach began again, and where the server
had the ball from the torso when the first kick started (m ahead, m left) and the heading's turn
from the kick's start to its end (degrees counter-clockwise). --logs keeps each run's standard
error (with --trace the torso's poses too).
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "motiontune"))
sys.path.insert(0, HERE)
from motiontune import Servers, field_trial, scratch  # noqa: E402
import superkicktune  # noqa: E402

KICK_LINE = re.compile(r"kick (start|end) at ([\d.]+) s: (\S+), ball ([-\d.]+) ahead ([-\d.]+) left.*heading ([-\d.]+) deg")


def work_copy(data, robot_type, start, chain):
    """A scratch copy of data/ (links but for movs/kick and skills/) with the candidate written in."""
    d = scratch(data, "kick")
    skills = os.path.join(d, "skills")
    os.remove(skills)
    shutil.copytree(os.path.join(data, "skills"), skills)
    if start:
        import make_motions
        p = make_motions.kick_params("T%d" % robot_type)
        p.update(json.load(open(start)))
        superkicktune.write_kick(d, robot_type, p, True)
    if chain:
        path = os.path.join(d, "skills", "kickchain.txt")
        lines = open(path).read().split("\n")
        for item in chain.split(","):
            name, value = item.split("=")
            hits = [i for i, ln in enumerate(lines) if ln.split()[:1] == [name]]
            if len(hits) != 1:
                raise SystemExit("no kick-chain row " + name)
            f = lines[hits[0]].split()
            f[1 + robot_type] = value
            lines[hits[0]] = "%-26s %s" % (f[0], "  ".join(f[1:]))
        open(path, "w").write("\n".join(lines))
    return d


def summary(err):
    """From a run's standard error: approaches begun again, the first kick's start (ball ahead, left,
    heading) and the heading at its end."""
    again = err.count("approach again")
    start = end = None
    for m in KICK_LINE.finditer(err):
        if m.group(1) == "start" and start is None:
            start = (float(m.group(4)), float(m.group(5)), float(m.group(6)), float(m.group(2)))
        elif m.group(1) == "end" and start is not None and end is None:
            end = float(m.group(6))
    return again, start, end


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--type", type=int, default=3)
    ap.add_argument("--runs", type=int, default=40)
    ap.add_argument("--servers", type=int, default=3)
    ap.add_argument("--port", type=int, default=3900)
    ap.add_argument("--monitor-port", type=int, default=4900)
    ap.add_argument("--mode", choices=["sync", "normal"], default="sync")
    ap.add_argument("--scenario", default="kick-to-target")
    ap.add_argument("--time", type=float, default=20)
    ap.add_argument("--drop", type=float, default=0.03)
    ap.add_argument("--seed-base", type=int)
    ap.add_argument("--start", help="super kick parameters (JSON) instead of make_motions' KICKS")
    ap.add_argument("--chain", help="NAME=VALUE,... for the type's kick-chain values")
    ap.add_argument("--command", help="the scenario's command")
    ap.add_argument("--logs", help="folder for each run's standard error")
    ap.add_argument("--trace", action="store_true", help="the logs also trace the torso and the ball")
    a = ap.parse_args()
    top = os.getcwd()
    tool = os.environ.get("FIELDTEST", os.path.join(top, "build/tools/fieldtest/fieldtest"))
    launcher = os.environ.get("MOTION_SERVER") or sys.exit("set MOTION_SERVER to a server launcher")
    base = 1000 * a.type if a.seed_base is None else a.seed_base
    works = [work_copy(os.path.join(top, "data"), a.type, a.start, a.chain) for _ in range(a.servers)]
    servers = Servers(launcher, a.servers, a.port, a.monitor_port, works=works, mode=a.mode)
    if a.logs:
        os.makedirs(a.logs, exist_ok=True)

    def run(i):
        seed = base + 17 * i + 1
        extra = ["--drop", str(a.drop), "--seed", str(seed)]
        if a.command is not None:
            extra += ["--command", a.command]
        if a.trace:
            extra += ["--trace", "--trace-ball"]
        with servers.lend() as (work, srv):
            try:
                row, err = field_trial(tool, srv, work, a.type, a.scenario, a.time,
                                       os.path.join(work, "run-%d.csv" % i), extra, timeout=60 + 6 * a.time)
                res = (float(row[11] or 0), float(row[12] or 0), int(row[9]), float(row[10] or -1))
            except (subprocess.TimeoutExpired, OSError, IndexError, ValueError) as e:
                srv.stop()
                res, err = (0.0, 180.0, 1, -1), str(e)
        if a.logs:
            open(os.path.join(a.logs, "run-%02d.log" % i), "w").write(err)
        return seed, res, summary(err)

    try:
        with ThreadPoolExecutor(a.servers) as pool:
            results = list(pool.map(run, range(a.runs)))
    finally:
        servers.close(remove_works=True)
    print("seed   travel  off-aim  fell  fall_at  again  kick_at  ball_ahead  ball_left  turn")
    for seed, (travel, angle, fell, at), (again, start, end) in results:
        kick = "%7.2f  %10.3f  %9.3f" % (start[3], start[0], start[1]) if start else "%7s  %10s  %9s" % ("-", "-", "-")
        turn = "%5.0f" % ((end - start[2] + 180) % 360 - 180) if start and end is not None else "    -"
        print("%5d  %6.2f  %7.1f  %4d  %7.2f  %5d  %s  %s" % (seed, travel, angle, fell, at, again, kick, turn))
    travel = [r[1][0] for r in results]
    good = sum(1 for _, (t, ang, f, _), _ in results if t >= 2 and abs(ang) <= 15 and not f)
    falls = sum(r[1][2] for r in results)
    print("runs %d  good %d  falls %d  median %.2f m  approaches again %d" % (
        len(results), good, falls, statistics.median(travel), sum(r[2][0] for r in results)))


if __name__ == "__main__":
    sys.exit(main())
