#!/usr/bin/python3
"""Tunes a robot type's super kick by CMA-ES on short sync-mode runs of the field test's superkick scenario.

Usage: tools/fieldtest/superkicktune.py [--type T] [--servers N] [--port P] [--monitor-port M]
           [--evaluations N] [--trials K] [--drop D] [--time S] [--sigma S] [--aim DEG]
           [--start FILE] [--out FILE] [--tune NAMES] [--mode sync|normal]
           [--scenario superkick|superkick-approach|kick-to-target] [--score min|mean]
       tools/fieldtest/superkicktune.py --measure [--types LIST] [--runs K] [--left] [--port P]
           [--scenario NAME] [--start FILE] ...
Run from the top of the repository after building (build/tools/fieldtest/fieldtest, or the
field test named by $FIELDTEST).
The kick is tools/motions/make_motions.py's super_kick_right, its parameters those of
KICK_NAMES and KICK_MORE (yaw only for a type whose aim is not straight ahead), starting from
make_motions' KICKS or from a JSON object of name -> value given by --start.
It starts N rcssserver3d in sync mode (real time with --mode normal) on ports P..P+N-1 and
M..M+N-1 (through the launcher $MOTION_SERVER names), keeps them for the whole search and runs
each candidate K times, each run with a share D of dropped joint-command cycles drawn anew, so
that the kick is tuned for slightly different runs; the worst run counts.
The robot stands where the scenario beams it, the ball put ahead of its right foot, --ball-ahead
m further (ball_ahead in --tune tunes that too, from --ball-ahead), each run up to --ball-spread
m nearer or further, drawn anew.

Score of a run: the ball's travel along the aim (--aim, degrees counter-clockwise of the body;
by default the type's kick_deviation in data/skills/kickchain.txt, the agent's aim correction,
and 0 for kick-to-target), less a third of the travel per degree beyond 8 off the aim, less 8
when the kicker falls. The best parameters go to FILE (default superkick-TT.json) after every
improvement; paste them into make_motions.py's KICKS.

--scenario kick-to-target scores the whole kickToTarget instead (the walk-and-kick approach,
then the kick; give --time 20, as the ball of a late kick still rolls at 15 s): the field test
reports the first kick's ball (where it lay when a second kick started), its angle off the
scenario's aim, the seeds also vary where the ball lies and where it is aimed,
and the tuned kick is written for both feet (type 4's left kick stays as it is).
superkick-approach puts the ball where the approach leaves it, a little elsewhere in each run.
--score mean scores a candidate by the mean of its runs instead of the worst.

--measure runs the kicks of data/ as they are, K times per robot type (each run with its own
seed of dropped cycles), on one server, and prints per type the ball's travel (median, least),
its direction off the aim (median, largest), the falls and the runs of 8 m and of 2 m within
15 degrees without a fall, in --scenario's runs (with --left the left super kick's). With
--start the one type given by --type kicks with those parameters instead, written as the search
writes them; the seeds are the same either way, so that a candidate and the kick it would
replace are compared on the same runs (a search's best is the best of a few noisy runs, and
often no better).
"""
import argparse
import json
import math
import os
import random
import shutil
import signal
import subprocess
import sys

try:  # --help works without it
    import numpy as np
except ImportError as missing:
    np = None
    MISSING = missing

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "motions"))
sys.path.insert(0, os.path.join(HERE, "..", "motiontune"))
import make_motions  # noqa: E402
from motiontune import Server, Servers, field_trial, robot_types, scratch, search, search_options  # noqa: E402

# Parameter: scale of a step and the range.
RANGE = {"shift_s": (0.06, 0.1, 1.0), "roll": (3, 0, 25), "lean": (4, -20, 25), "back_s": (0.05, 0.04, 0.8),
         "back_hip": (8, -25, 60), "back_knee": (10, -130, 0), "back_ankle": (10, -45, 75),
         "hit_s": (0.04, 0.04, 0.4), "hit_hip": (10, 0, 100), "hit_knee": (10, -130, 0),
         "hit_ankle": (10, -45, 75), "hold_s": (0.06, 0.06, 1.0), "home_s": (0.06, 0.1, 1.0),
         "kick_roll": (4, -20, 25), "hit_lean": (5, -45, 25), "kp": (0.2, 0.2, 2.0), "yaw": (6, -60, 0),
         "snap_s": (0.03, 0.02, 0.3), "snap_hip": (10, 0, 100), "snap_knee": (10, -130, 0),
         "snap_ankle": (10, -45, 75), "push": (5, -30, 30), "sup_knee": (8, -40, 60), "snap_lean": (6, -30, 20),
         "arm_swing": (15, -60, 60), "ball_ahead": (0.03, -0.03, 0.12), "stance_rise": (6, 0, 50),
         "back_lean": (6, -30, 30), "back_sup_knee": (8, -40, 40), "snap_sup_knee": (8, -40, 40),
         "snap_push": (5, -30, 30), "sup_kp": (0.2, 0.2, 2.0)}
FILES = {0: "SuperKickRight", 1: "SuperKickRightT1", 2: "SuperKickRightT2", 3: "SuperKickRightT3",
         4: "SuperKickRightT4"}


def chain_aims(data):
    """Each robot type's kick_deviation from data/skills/kickchain.txt (degrees)."""
    for line in open(os.path.join(data, "skills", "kickchain.txt")):
        f = line.split()
        if f and f[0] == "kick_deviation":
            return {t: float(v) for t, v in enumerate(f[1:6])}
    raise SystemExit("no kick_deviation row in %s" % data)


def aim_of(a, scenario, aims, robot_type):
    """The aim a run is scored against: --aim if given, else 0 for kick-to-target (the field test
    reports the angle off the scenario's aim), else the type's aim correction."""
    if a.aim is not None:
        return a.aim
    return 0 if scenario == "kick-to-target" else aims[robot_type]


def write_kick(work, robot_type, p, both_feet):
    """Writes the right super kick of parameters p into work's movs/kick (and its mirror for the
    left foot when both_feet, but type 4's left kick, which is its own)."""
    name = FILES[robot_type]
    kick, gains = make_motions.super_kick_right(p), make_motions.kick_gains(p)
    make_motions.write(work, "kick/%s.xml" % name, name, kick, gains)
    if both_feet and robot_type != 4:
        left = name.replace("Right", "Left")
        make_motions.write(work, "kick/%s.xml" % left, left, make_motions.mirror_motion(kick),
                           make_motions.mirror_gains(gains))


def off_aim(angle, aim):
    """Degrees between a kick's direction and the aim, 0 to 180."""
    return abs((angle - aim + 180) % 360 - 180)


def score(row, aim):
    """Score of one run from its CSV row."""
    if len(row) < 13 or not row[11]:
        return -10.0
    travel, angle, fell = float(row[11]), float(row[12]), int(row[9])
    off = off_aim(angle, aim)
    return travel * math.cos(math.radians(off)) - travel * max(0.0, off - 8) / 3 - 8 * fell


def measure(a, tool, launcher, aims):
    """Runs the kicks of data/ (or, with --start, type --type's candidate) and prints the table."""
    log = open(os.devnull, "w")
    srv = Server(launcher, a.port, a.monitor_port, log, a.mode)
    scenario = a.scenario
    if a.left and scenario.startswith("superkick"):
        scenario = scenario.replace("superkick", "superkick-left")
    types = robot_types(a.types)
    work, ahead = "data", a.ball_ahead
    if a.start:
        types = [a.type]
        p = make_motions.kick_params("T%d" % a.type)
        p.update(json.load(open(a.start)))
        ahead = p.get("ball_ahead", ahead)
        work = scratch(os.path.join(os.getcwd(), "data"), "kick")
        write_kick(work, a.type, p, scenario == "kick-to-target")
    print("type  runs  travel median/min (m)  off aim median/max (deg)  falls  >=8 m and <=15 deg  >=2 m and <=15 deg")
    try:
        for t in types:
            aim = aim_of(a, scenario, aims, t)
            extra = [] if scenario == "kick-to-target" else ["--command", str(ahead)]
            rows = []
            srv.start()
            for i in range(a.runs):
                csv = "/tmp/superkick-measure-%d.csv" % os.getpid()
                try:
                    row, _ = field_trial(tool, srv, work, t, scenario, a.time, csv,
                                         ["--drop", str(a.drop), "--seed", str(1000 * t + 17 * i + 1)] + extra)
                    rows.append((float(row[11] or 0), off_aim(float(row[12] or 0), aim), int(row[9])))
                except (subprocess.TimeoutExpired, OSError, IndexError, ValueError):
                    rows.append((0.0, 180.0, 1))
                    srv.stop()
                    srv.start()
            srv.stop()
            d = sorted(r[0] for r in rows)
            off = sorted(r[1] for r in rows)
            good = [sum(1 for r in rows if r[0] >= m and r[1] <= 15 and not r[2]) for m in (8, 2)]
            print("%4d  %4d  %10.2f / %5.2f  %14.1f / %5.1f  %5d  %9d of %-8d  %d of %d" % (
                t, len(rows), d[len(d) // 2], d[0], off[len(off) // 2], off[-1], sum(r[2] for r in rows), good[0],
                len(rows), good[1], len(rows)), flush=True)
    finally:
        srv.stop()
        if work != "data":
            shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--type", type=int, default=0, choices=[0, 1, 2, 3, 4])
    search_options(ap, "parameters", port=3520, monitor_port=3620, trials=2, sigma=0.7, time=5, drop=0.03)
    ap.add_argument("--aim", type=float, help="degrees counter-clockwise of the body (default by type)")
    ap.add_argument("--tune", help="comma-separated names to tune (default all but yaw for a straight aim)")
    ap.add_argument("--mode", choices=["sync", "normal"], default="sync", help="servers in sync mode or real time")
    ap.add_argument("--ball-ahead", type=float, default=0.0, help="m the ball lies further ahead than the scenario's")
    ap.add_argument("--ball-spread", type=float, default=0.0, help="m the ball lies nearer or further in each run")
    ap.add_argument("--scenario", choices=["superkick", "superkick-approach", "kick-to-target"],
                    default="superkick", help="the field-test scenario that scores a candidate (or --measure runs)")
    ap.add_argument("--score", choices=["min", "mean"], default="min",
                    help="a candidate scores its worst run (min) or the mean of its runs")
    ap.add_argument("--measure", action="store_true", help="measure the kicks of data/ instead of tuning")
    ap.add_argument("--types", default="all", help="--measure: robot types, comma-separated, or all")
    ap.add_argument("--runs", type=int, default=10, help="--measure: runs per robot type")
    ap.add_argument("--left", action="store_true", help="--measure: the left super kicks")
    a = ap.parse_args()
    if np is None:
        raise SystemExit("superkicktune.py: %s" % MISSING)
    top = os.getcwd()
    tool = os.environ.get("FIELDTEST", os.path.join(top, "build/tools/fieldtest/fieldtest"))
    launcher = os.environ.get("MOTION_SERVER") or sys.exit(
        "set MOTION_SERVER to a server launcher, called as LAUNCHER sync|normal AGENT_PORT MONITOR_PORT")
    aims = chain_aims("data")
    if a.measure:
        return measure(a, tool, launcher, aims)
    aim = aim_of(a, a.scenario, aims, a.type)
    tname = "T%d" % a.type
    params = make_motions.kick_params(tname)
    params["ball_ahead"] = a.ball_ahead
    if a.start:
        params.update(json.load(open(a.start)))
    names = a.tune.split(",") if a.tune else [n for n in make_motions.KICK_NAMES + make_motions.KICK_MORE
                                              if n != "yaw" or aim != 0]
    for n in names:
        if n not in RANGE:
            ap.error("no parameter " + n)
    out = a.out or "superkick-%s.json" % tname
    servers = Servers(launcher, a.servers, a.port, a.monitor_port,
                      works=[scratch(os.path.join(top, "data"), "kick") for _ in range(a.servers)], mode=a.mode)
    rng = random.Random()

    def full(v):
        k = dict(params)
        k.update({n: round(float(x), 3) for n, x in zip(names, v)})
        return k

    def evaluate(v):
        with servers.lend() as (work, srv):
            p = full(v)
            write_kick(work, a.type, p, a.scenario == "kick-to-target")
            scores = []
            for _ in range(a.trials):
                extra = ["--drop", str(a.drop), "--seed", str(rng.randrange(1, 10 ** 9))] if a.drop > 0 else []
                if a.scenario != "kick-to-target":
                    extra += ["--command", "%.4f" % (p["ball_ahead"] + rng.uniform(-a.ball_spread, a.ball_spread))]
                try:
                    row, _ = field_trial(tool, srv, work, a.type, a.scenario, a.time, os.path.join(work, "runs.csv"),
                                         extra)
                    scores.append(score(row, aim))
                except (subprocess.TimeoutExpired, OSError, IndexError, ValueError):
                    srv.stop()
                    scores.append(-10.0)
            return min(scores) if a.score == "min" else sum(scores) / len(scores)

    def interrupted(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupted)
    scale = np.array([RANGE[n][0] for n in names], dtype=float)
    lo = np.array([RANGE[n][1] for n in names], dtype=float)
    hi = np.array([RANGE[n][2] for n in names], dtype=float)
    x0 = np.clip(np.array([params[n] for n in names], dtype=float), lo, hi)
    try:
        best = search(evaluate, x0, scale, lo, hi, a, a.servers, full, out)
    finally:
        servers.close(remove_works=True)
    print("done: best %.3f in %s" % (best, out))


if __name__ == "__main__":
    sys.exit(main())
