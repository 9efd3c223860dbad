#!/usr/bin/env python3
"""Whole-team games on a running simulation server, measured from its monitor port.

  realgame.py --port 3100 --monitor-port 3200 [options]

Our team joins first (start.sh: shirts 1 to 11, one a second, each with its robot
type), so it plays on the left. The opponent joins next: a copy of our team
(--opponent copy, start.sh again under another name) or a team that only stands
still (--opponent standing: build/tools/still_team/still-team with --gap
--join-gap: eleven players with start.sh's robot types that join one at a time,
beam to fixed places in their own half and answer every perception with (syn)
alone, so their joints never move). Once all 22 robots show in the
scene and --settle seconds have passed, the runner kicks off with (kickOff None)
on the monitor port, and again at half time when --halves is 2. It stops when
the game clock reaches --halves x --half-seconds, at GameOver, or when the server
stops stepping (--stall seconds without a new scene frame or a moving clock).

realgame-watch (built next to this script) follows the monitor port. From its
frames the runner counts:
  falls   a robot's torso tilted more than 60 degrees from upright or its centre
          lower than 0.2 m, counted again only after it stood again (within 30
          degrees and higher than 0.25 m: a get-up that only sits up is no new
          fall); split into before kick-off (joining and taking positions) and
          in play; "fallen" is the share of player-time spent down; a fall in
          play is "in contact" when another robot's torso came within 0.45 m of
          its own in the second before; those in play are also split by what
          was near: an opponent (and the ball within 1 m), only team-mates, or
          no robot (and the ball within 1 m, 1 to 3 m, further), and counted
          apart when another robot, down for 0.6 s or more, lay within 0.6 m
  kicks   the ball's speed, over one monitor frame, rising by at least 0.5 m/s to
          at least 0.5 m/s in a mode with the clock running (not a teleport: less
          than 1.5 m in one frame; at least 0.3 s after the last one); each is
          given to the nearest robot, and "long" when the ball then travels 1 m
  score   from the monitor's header
  lies    with --lies: per team, the time from each fall in play to standing again
          (the same thresholds, game clock; median, 95th percentile, how many over
          10 s) and the longest lie, counting those still open at the end; a
          lie over 10 s is "beside another" when a robot of either team lay
          down within 0.5 m of it at some time during it
Every --sample seconds it reads each agent's CPU time (user + system, from
/proc/PID/stat) and resident memory. CPU per cycle is CPU over the samples in
which the clock ran, divided by the clock's advance / 0.02 s. Memory growth is
from the first sample at game minute 1 (or kick-off, for shorter games) to the
end. With --server-pid it also reads the server's CPU and, when it stalls, where
it waits (/proc/PID/wchan and syscall).

  set pieces  every kick-off, kick-in, corner, goal kick and free kick, with the
          team it is for: taken (play on by a touch: the first touch, for a goal
          kick the touched ball leaving the penalty area) or dropped (play on 14.9 s
          or more after it began, as the monitor's frames show it; a goal kick's drop leaves the ball on a front
          corner of the penalty area), the time from its start to play on, and
          clean when the play on that followed ended without a free kick for the
          other team (the referee's answer to the taker touching the ball twice
          before anyone else); a table per team and kind
With --drill there is no game: once all have joined, the runner sets our set pieces
one after another by monitor commands, --reps times each, for each team that runs our
agent: a kick-off as after a goal of the other team (Goal_X, then the referee's
kick-off), a kick-in from a side line, a corner, a goal kick. As in a game, each of
the last three follows play near where the ball goes out: the ball is put in play
2 m inside the line for 8 s of the game clock (a kick-in's or a corner's, which follow
play near the line, until one of the team's players is within 3 m of its spot, at most
30 s), then on its spot, and the play mode is set. Each ends dropped, with a free kick
for the other team, or 3 s into play on, and the set-piece table reports them as in a
game, counting only those the drill set (the drill's own play gives others, listed as
not set by the drill). To stay in the first half it sets the clock back (the monitor's
time command) before a set piece when less than a minute is left, then holds the game
before kick-off for a second and puts the ball at the feet of a standing robot in play
on. The server times its self-collision freezes and the ball's last touch by the game
clock: a joint frozen before the clock went back would stay frozen until the clock came
round again (only a pause thaws it), and a touch from before would count as taking the
next set piece at once. Should that still happen, a set piece played on 0.9 to 1.1 s
after it began with the ball still on its spot is reported as void and left out of the
table's counts.
The players' logs are in logs/TEAM/ (start.sh), the runner's own record (the
watch lines, the samples, the table) in --out. Everything it started is ended at
the end and on Ctrl-C (the teams with kill.sh); it never starts or stops a server.
"""

import argparse
import collections
import json
import math
import os
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "..", "endurance"))
from endurance import cpu_seconds, end_process, robot_file, robot_types, rss_kib, run_folder  # noqa: E402

CYCLE = 0.02
BEFORE_KICK_OFF, PLAY_ON, GAME_OVER = 0, 3, 12
GOAL_MODES = (13, 14)
FALL_TILT, UP_TILT = 60.0, 30.0  # degrees from upright
FALL_Z, UP_Z = 0.2, 0.25          # torso centre height, m
CONTACT, CONTACT_SECONDS = 0.45, 1.0  # a fall in contact: another torso this near within this time before
NEAR_BALL, MID_BALL = 1.0, 3.0       # ball distances of a fall's kind
BESIDE = 0.5                          # a long lie beside another: a fallen torso this near
ONTO_NEAR, ONTO_SECONDS = 0.6, 0.6     # a fall beside a robot lying: this near, down this long
KICK_DV, KICK_GAP, TELEPORT = 0.5, 0.3, 1.5
JOIN_TIMEOUT = 30
# Play modes of set pieces: (kind, the team it is for).
SET_PIECES = {1: ("kick-off", "L"), 2: ("kick-off", "R"), 4: ("kick-in", "L"), 5: ("kick-in", "R"),
              6: ("corner", "L"), 7: ("corner", "R"), 8: ("goal kick", "L"), 9: ("goal kick", "R"),
              15: ("free kick", "L"), 16: ("free kick", "R"), 17: ("free kick", "L"), 18: ("free kick", "R")}
FREE_KICK = {"L": (15, 17), "R": (16, 18)}  # a team's free kick modes
DROP_TIME = 15
# The clock going back by more than this (s) is the monitor's time command. Until a set
# piece is taken after it, one played on VOID_PLAY_ON s in (give or take VOID_MARGIN), its
# ball moved less than VOID_BALL_MOVED m, was played on by a touch from before.
CLOCK_BACK = 0.5
VOID_PLAY_ON, VOID_MARGIN, VOID_BALL_MOVED = 1.0, 0.1, 0.05


def went_back(before, after):
    """Whether the game clock went back (the monitor's time command) from before to after."""
    return after < before - CLOCK_BACK


def is_player(pid, team, unum):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            args = f.read().split(b"\0")
    except OSError:
        return False
    return (b"-t" in args and args[args.index(b"-t") + 1:][:1] == [team.encode()]
            and b"-u" in args and args[args.index(b"-u") + 1:][:1] == [str(unum).encode()])


def server_wait(pid):
    """Where a process waits: its wchan and current syscall line."""
    out = []
    for name in ("wchan", "syscall"):
        try:
            with open("/proc/%d/%s" % (pid, name)) as f:
                out.append("%s=%s" % (name, f.read().strip()))
        except OSError as e:
            out.append("%s=? (%s)" % (name, e.strerror))
    return " ".join(out)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class StandingTeam:
    """still-team as a child: eleven players that join one at a time (the next once the
    last one's robot exists and --join-gap after it), beam to their places in their own
    half and then only answer (syn). Their robot types are start.sh's."""

    def __init__(self, host, port, team, program, record):
        self.host, self.port, self.team, self.program, self.record = host, port, team, program, record
        self.proc = None

    def start(self, join, gap, shown):
        if not os.access(self.program, os.X_OK):
            sys.exit("no still-team program at %s (build it first)" % self.program)
        with open(self.record, "wb") as log:
            self.proc = subprocess.Popen([self.program, "--host", self.host, "--port", str(self.port),
                                          "--team", self.team, "--gap", str(gap)],
                                         stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        for unum in range(1, 12):
            begun = time.time()
            ok = wait_for(lambda: shown(unum) or self.proc.poll() is not None, JOIN_TIMEOUT, 0.05)
            ok = ok and self.proc.poll() is None
            print("standing player %d of %s: %s after %.1f s" %
                  (unum, self.team, "joined" if ok else "NOT joined", time.time() - begun), flush=True)
            if not ok:
                break

    def end(self):
        if self.proc:
            end_process(self.proc, signal.SIGINT)


class OurTeam:
    """A team of our agents, each started as start.sh starts it (run/ as working folder,
    its robot type, output in logs/TEAM/playerN.log, process id in logs/TEAM/pids) and
    ended with kill.sh. With join "gated" each player starts only once the one before
    shows in the scene with its shirt number; with "start.sh" the script itself runs."""

    def __init__(self, host, port, team, agent, types):
        self.team = team
        self.host, self.port, self.agent, self.types = host, port, agent, types
        self.players = []  # (unum, pid)

    def start(self, join, gap, shown):
        logs = os.path.join(ROOT, "logs", self.team)
        pids = os.path.join(logs, "pids")
        if os.path.exists(pids):
            subprocess.call([os.path.join(ROOT, "kill.sh"), "-t", self.team])
        if join == "start.sh":
            env = dict(os.environ, QV_AGENT=self.agent)
            subprocess.check_call([os.path.join(ROOT, "start.sh"), "-h", self.host, "-p", str(self.port),
                                   "-t", self.team], env=env)
            with open(pids) as f:
                for line in f:
                    pid, unum = line.split()
                    self.players.append((int(unum), int(pid)))
            return
        os.makedirs(logs, exist_ok=True)
        run = run_folder()
        for unum in range(1, 12):
            robot = robot_file(self.types[unum])
            with open(os.path.join(logs, "player%d.log" % unum), "wb") as log:
                p = subprocess.Popen([self.agent, "-h", self.host, "-p", str(self.port), "-t", self.team,
                                      "-u", str(unum), "-robot", robot], cwd=run,
                                     stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            with open(pids, "a") as f:
                f.write("%d %d\n" % (p.pid, unum))
            self.players.append((unum, p.pid))
            begun = time.time()
            ok = wait_for(lambda: shown(unum) or p.poll() is not None, JOIN_TIMEOUT, 0.05)
            print("player %d of %s: process %d, robot %s, %s after %.1f s" %
                  (unum, self.team, p.pid, robot, "joined" if ok and p.poll() is None else "NOT joined",
                   time.time() - begun), flush=True)
            time.sleep(max(0.0, gap - (time.time() - begun)))

    def alive(self, pid, unum):
        return is_player(pid, self.team, unum)

    def end(self):
        if self.players:
            subprocess.call([os.path.join(ROOT, "kill.sh"), "-t", self.team])


class Watch:
    """realgame-watch as a child: the latest frame and the events found in all frames."""

    def __init__(self, program, host, port, record):
        """With program None it only takes the lines given to feed()."""
        self.proc = None
        if program:
            self.proc = subprocess.Popen([program, "--host", host, "--monitor-port", str(port)],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.record = open(record, "w") if record else None
        self.frames = 0
        self.last = None       # (time, pm, half, sl, sr, bx, by, players)
        self.last_wall = None  # wall clock of the last frame
        self.clock_wall = None  # wall clock when the game clock last moved
        self.kicked_off = False
        self.at_kick_off = None  # the robots in the last frame before the first kick-off
        self.falls = {}        # player -> [before kick-off, in play]
        # (side, "opponent" | "team-mate" | "none", ball band 0 | 1 | 2) -> falls in play (fall_kind)
        self.fall_kinds = collections.Counter()
        self.beside = set()    # (player, start of its lie): lies with another robot down within BESIDE
        self.recent = collections.deque()  # (time, players) of the last second
        self.down = {}
        self.down_time = {}    # player -> game seconds spent fallen after kick-off
        self.down_since = {}   # player -> game time its lie began (in play)
        self.down_at = {}      # player -> game time it went down (any time)
        self.onto_lying = collections.Counter()  # team -> falls in play beside a robot lying
        self.lies = []         # (player, start, end): lies in play that ended standing
        self.kicks = []        # [time, player, start x, start y, travelled]
        self.ball = None       # (time, x, y, speed)
        # [kind, team, start, outcome, seconds to play on, ball at the start, begun after
        # the clock went back]; outcome "clean", "free kick", "dropped", "open" (no play on
        # yet), "played" (play on, not yet over) or "void" (play on by a touch from before
        # the clock went back)
        self.set_pieces = []
        self.clock_back = False  # the clock went back, and no set piece was taken since
        self.clock_backs = 0     # how often the clock went back
        self.lock = threading.Lock()
        if self.proc:
            threading.Thread(target=self._read, daemon=True).start()

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def _read(self):
        for line in self.proc.stdout:
            self.record.write(line)
            self.feed(line)

    def feed(self, line):
        parts = line.split()
        if not parts or parts[0] != "F" or len(parts) < 8:
            return
        try:
            t, pm, half, sl, sr = float(parts[1]), int(parts[2]), int(parts[3]), int(parts[4]), int(parts[5])
            bx, by = float(parts[6]), float(parts[7])
            players = {}
            for i in range(8, len(parts) - 4, 5):
                players[parts[i]] = tuple(float(v) for v in parts[i + 1:i + 5])
        except ValueError:
            return
        with self.lock:
            if pm != BEFORE_KICK_OFF and not self.kicked_off:
                self.kicked_off = True
                self.at_kick_off = self.last[7] if self.last else {}
                self.down_since = {n: t for n, d in self.down.items() if d}
            self._take(t, pm, half, sl, sr, bx, by, players)

    def _take(self, t, pm, half, sl, sr, bx, by, players):
        now = time.time()
        if self.last is None or t != self.last[0]:
            self.clock_wall = now
        self.frames += 1
        self.last_wall = now
        if self.last is not None and went_back(self.last[0], t):
            self.clock_back = True
            self.clock_backs += 1
        phase = 1 if self.kicked_off else 0
        dt = t - self.last[0] if self.last and t > self.last[0] else 0.0
        self.recent.append((t, players))
        while t - self.recent[0][0] > CONTACT_SECONDS:
            self.recent.popleft()
        for name, (x, y, z, tilt) in players.items():
            if self.down.get(name) and phase:
                self.down_time[name] = self.down_time.get(name, 0.0) + dt
            self.falls.setdefault(name, [0, 0])
            if not self.down.get(name) and (tilt > FALL_TILT or z < FALL_Z):
                self.down[name] = True
                self.down_at[name] = t
                self.falls[name][phase] += 1
                if phase:
                    self._contact(name, players, bx, by)
                    if any(other != name and self.down.get(other) and t - self.down_at.get(other, t) >= ONTO_SECONDS
                           and math.hypot(p[0] - x, p[1] - y) < ONTO_NEAR for other, p in players.items()):
                        self.onto_lying[name[0]] += 1
                    self.down_since[name] = t
            elif self.down.get(name) and tilt < UP_TILT and z > UP_Z:
                self.down[name] = False
                if name in self.down_since:
                    self.lies.append((name, self.down_since.pop(name), t))
        for name, since in self.down_since.items():
            x, y = players[name][:2] if name in players else (math.nan, math.nan)
            if any(other != name and self.down.get(other) and math.hypot(p[0] - x, p[1] - y) < BESIDE
                   for other, p in players.items()):
                self.beside.add((name, since))
        running = pm not in (BEFORE_KICK_OFF, GAME_OVER) and pm not in GOAL_MODES
        if not math.isnan(bx):
            for k in self.kicks[-3:]:
                if t - k[0] < 3:
                    k[4] = max(k[4], math.hypot(bx - k[2], by - k[3]))
            if self.ball and t > self.ball[0]:
                step = math.hypot(bx - self.ball[1], by - self.ball[2])
                speed = step / (t - self.ball[0])
                if (running and step < TELEPORT and speed >= KICK_DV and speed - self.ball[3] >= KICK_DV
                        and (not self.kicks or t - self.kicks[-1][0] >= KICK_GAP)):
                    near = min(players.items(), key=lambda p: math.hypot(p[1][0] - bx, p[1][1] - by),
                               default=(None, None))[0]
                    self.kicks.append([t, near, self.ball[1], self.ball[2], 0.0])
                self.ball = (t, bx, by, speed if step < TELEPORT else 0.0)
            elif self.ball is None or t != self.ball[0]:
                self.ball = (t, bx, by, 0.0)
        if self.last is not None and pm != self.last[1]:
            self._set_piece(t, pm, bx, by)
        elif self.last is None and pm in SET_PIECES:
            self._begin(t, pm, bx, by)
        self.last = (t, pm, half, sl, sr, bx, by, players)

    def _contact(self, name, now, bx, by):
        """Counts a fall in play by what was near: in contact when another robot's torso came within
        CONTACT of the faller's in the frames of the last CONTACT_SECONDS, and the ball's distance."""
        sides = {other[0] for _, players in self.recent if name in players for other, v in players.items()
                 if other != name and math.hypot(v[0] - players[name][0], v[1] - players[name][1]) < CONTACT}
        x, y = now[name][:2]
        ball = math.hypot(bx - x, by - y) if not math.isnan(bx) else float("inf")
        self.fall_kinds[(name[0],) + fall_kind(name[0], sides, ball)] += 1

    def _set_piece(self, t, pm, bx, by):
        """A change of play mode: the set piece followed so far goes on or ends."""
        sp = self.set_pieces[-1] if self.set_pieces else None
        if sp and sp[3] == "open":
            if t < sp[2]:
                sp[3] = "stopped"  # the clock went back while it was on
            elif pm == PLAY_ON:
                # Monitor frames come every 0.04 s: either end may be seen that late.
                # A goal kick's drop puts the ball on a front corner of the
                # penalty area one frame after play on: until then it lies on
                # its spot, where a goal kick taken never leaves it.
                dropped = t - sp[2] >= DROP_TIME - 0.1 and (
                    sp[0] != "goal kick" or (abs(abs(bx) - 13.2) < 0.05 and abs(abs(by) - 3) < 0.05)
                    or math.hypot(abs(bx) - 14.0, by) < 0.3)
                sp[3] = "dropped" if dropped else "played"
                sp[4] = None if dropped else t - sp[2]
                if (not dropped and sp[6] and abs(sp[4] - VOID_PLAY_ON) <= VOID_MARGIN
                        and math.hypot(bx - sp[5][0], by - sp[5][1]) < VOID_BALL_MOVED):
                    sp[3] = "void"
                elif not dropped:
                    self.clock_back = False  # a touch since
            else:
                sp[3] = "stopped"  # e.g. the half ended, or the monitor changed the mode
        elif sp and sp[3] == "played":
            sp[3] = "free kick" if pm in FREE_KICK["R" if sp[1] == "L" else "L"] else "clean"
        if pm in SET_PIECES:
            self._begin(t, pm, bx, by)

    def _begin(self, t, pm, bx, by):
        self.set_pieces.append([SET_PIECES[pm][0], SET_PIECES[pm][1], t, "open", None, (bx, by), self.clock_back])

    def state(self):
        with self.lock:
            return self.last, self.last_wall, self.clock_wall

    def end(self):
        if not self.proc:
            return
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(timeout=3)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.record.close()


def wait_for(cond, seconds, step=0.2):
    end = time.time() + seconds
    while time.time() < end:
        if cond():
            return True
        time.sleep(step)
    return cond()


def median(values):
    v = sorted(values)
    if not v:
        return float("nan")
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2


def run(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    types = robot_types()
    watch = Watch(args.watch, args.host, args.monitor_port, os.path.join(out, "watch.txt"))
    if not wait_for(lambda: watch.state()[0] is not None, 15):
        watch.end()
        sys.exit("no scene from the monitor port %s:%d" % (args.host, args.monitor_port))
    ours = OurTeam(args.host, args.port, args.team, args.agent, types)
    if args.opponent == "copy":
        theirs = OurTeam(args.host, args.port, args.opponent_team, args.agent, types)
    else:
        theirs = StandingTeam(args.host, args.port, args.opponent_team, args.still_team,
                              os.path.join(out, "standing.log"))

    def shown(side):
        def check(unum):
            f = watch.state()[0]
            return f is not None and "%s%d" % (side, unum) in f[7]
        return check
    teams = [ours, theirs]
    agents = []  # (team, unum, pid)
    samples = []  # (wall, game time, pm, {(team, unum): (cpu, rss)}, server cpu)
    result = {"load_start": load_average(), "mode": args.mode_label, "stalled": None}
    log = open(os.path.join(out, "samples.jsonl"), "w")

    def sample():
        frame_, _, _ = watch.state()
        t, pm = (frame_[0], frame_[1]) if frame_ else (0.0, -1)
        per = {}
        for team, unum, pid in agents:
            alive = team.alive(pid, unum)
            per["%s/%d" % (team.team, unum)] = (cpu_seconds(pid) if alive else None,
                                                 rss_kib(pid) if alive else None)
        srv = cpu_seconds(args.server_pid) if args.server_pid else None
        s = (time.time(), t, pm, per, srv)
        samples.append(s)
        log.write(json.dumps(s) + "\n")
        log.flush()
        return s

    def stalled(limit):
        frame_, wall, clock = watch.state()
        now = time.time()
        if wall is None or now - wall > limit:
            return "no scene frame for %.0f s" % (now - (wall or now))
        if frame_[1] not in (BEFORE_KICK_OFF, GAME_OVER) and clock and now - clock > limit:
            return "game clock stuck at %.2f for %.0f s" % (frame_[0], now - clock)
        return None

    try:
        t0 = time.time()
        print("== %s joins (left)" % args.team, flush=True)
        ours.start(args.join, args.join_gap, shown("L"))
        agents += [(ours, u, p) for u, p in ours.players]
        time.sleep(args.join_gap)
        print("== %s joins (right, %s)" % (args.opponent_team, args.opponent), flush=True)
        theirs.start(args.join, args.join_gap, shown("R"))
        if isinstance(theirs, OurTeam):
            agents += [(theirs, u, p) for u, p in theirs.players]
        shown = lambda: watch.state()[0] is not None and len(watch.state()[0][7]) >= 22
        if not wait_for(shown, 30):
            print("only %d robots show in the scene" % len(watch.state()[0][7]), flush=True)
        result["joined_s"] = time.time() - t0
        settle_end = time.time() + args.settle
        while time.time() < settle_end:
            sample()
            why = stalled(args.stall)
            if why:
                result["stalled"] = "before kick-off: " + why
                break
            time.sleep(min(args.sample, max(0.0, settle_end - time.time())))
        if args.drill:
            drill(args, watch, sample, stalled, result)
        end_time = args.halves * args.half_seconds
        kicked = set()
        last_print = 0.0
        while result["stalled"] is None and not args.drill:
            frame_, _, _ = watch.state()
            t, pm, half = frame_[0], frame_[1], frame_[2]
            if pm == BEFORE_KICK_OFF:
                h = 1 if t < args.half_seconds - 1 else 2
                if h not in kicked and h <= args.halves:
                    if h == 2:
                        time.sleep(args.settle)
                    watch.send("(kickOff None)")
                    kicked.add(h)
                    print("== kick-off of half %d at game time %.2f (load %s)" % (h, t, load_average()),
                          flush=True)
            # Short halves: the second starts at 300 s, where the runner moved the clock.
            if pm == GAME_OVER or t >= end_time and not (half == 2 and args.half_seconds < 300) \
                    or half == 2 and args.half_seconds < 300 and t >= 300 + args.half_seconds:
                break
            if args.halves == 2 and args.half_seconds < 300 and half == 1 and t >= args.half_seconds \
                    and 1 in kicked and pm != BEFORE_KICK_OFF:
                watch.send("(time 300)")  # ends the first half early
            s = sample()
            if s[0] - last_print >= 10:
                last_print = s[0]
                dead = sum(1 for team, unum, pid in agents if not team.alive(pid, unum))
                print("t %7.2f pm %2d score %d:%d frames %6d falls %3d kicks %3d dead %d load %s" %
                      (t, pm, frame_[3], frame_[4], watch.frames,
                       sum(f[1] for f in watch.falls.values()), len(watch.kicks), dead, load_average()),
                      flush=True)
            why = stalled(args.stall)
            if why:
                result["stalled"] = why
                if args.server_pid:
                    result["stalled"] += "; server " + server_wait(args.server_pid)
                break
            if args.max_wall and time.time() - t0 > args.max_wall:
                result["stalled"] = "stopped after --max-wall %.0f s" % args.max_wall
                break
            time.sleep(args.sample)
        sample()
        result["load_end"] = load_average()
        report(args, watch, agents, samples, result, out)
    finally:
        for team in teams:
            team.end()
        watch.end()
        log.close()


# Where the monitor puts the ball for each drilled set piece of the left team (the
# right team's are mirrored): in play 2 m inside the line first, then on the spot
# with the play mode; rep picks the place.
DRILL_KINDS = ("kick-off", "kick-in", "corner", "goal-kick")
DRILL_LEAD_IN = 8.0  # seconds of play on the game clock before the ball goes out
# A kick-in or a corner follows play near the line: its lead-in goes on until
# one of the team's players is this near the spot, for at most DRILL_LEAD_IN_MAX.
DRILL_NEAR_SPOT, DRILL_LEAD_IN_MAX = 3.0, 30.0


def drill_commands(kind, side, rep):
    """[(monitor command, seconds of the game clock to let pass after it, and for a kick-in's or
    corner's lead-in the spot one of the team's players must come near before it ends, else None)]."""
    name = "Left" if side == "L" else "Right"
    if kind == "kick-off":
        # As after a goal of the other team: the referee starts the kick-off
        # after its pause, and the players know whose it is.
        return [("(playMode Goal_%s)" % ("Right" if side == "L" else "Left"), 0.0, None)]
    x, y, in_x, in_y, mode = {
        "kick-in": ((-6.0, -2.0, 2.0, 6.0)[rep % 4], 9.958, (-6.0, -2.0, 2.0, 6.0)[rep % 4], 7.958,
                    "KickIn_%s" % name),
        "corner": (14.958, 5.483, 12.958, 5.483, "corner_kick_%s" % name.lower()),
        "goal-kick": (-14.0, 0.0, -12.0, 3.0, "goal_kick_%s" % name.lower()),
    }[kind]
    if side == "R":
        x, in_x = -x, -in_x
    if rep % 2:
        y, in_y = -y, -in_y
    return [("(ball (pos %.3f %.3f 0.042)(vel 0 0 0))" % (in_x, in_y), 0.0, None),
            ("(playMode PlayOn)", DRILL_LEAD_IN, (x, y) if kind in ("kick-in", "corner") else None),
            ("(ball (pos %.3f %.3f 0.042)(vel 0 0 0))" % (x, y), 0.0, None), ("(playMode %s)" % mode, 0.0, None)]


def near(frame, side, spot, distance):
    """Whether one of side's players in the frame stands within distance of spot."""
    return any(name[0] == side and math.hypot(p[0] - spot[0], p[1] - spot[1]) <= distance
               for name, p in frame[7].items())


def set_clock_back(watch):
    """Sets the game clock to 0. The server times its self-collision freezes
    and the ball's last touch by that clock: a joint frozen before would stay
    frozen until the clock came round again, and a touch from before would
    take the next set piece at once. A pause (before kick-off) thaws every
    joint; the ball put at a standing robot's feet in play on gives a touch
    on the new clock."""
    watch.send("(time 0)")
    time.sleep(0.3)
    watch.send("(playMode BeforeKickOff)")
    time.sleep(1)
    watch.send("(playMode PlayOn)")
    time.sleep(0.3)
    standing = [p for p in watch.state()[0][7].values() if p[2] > 0.25 and p[3] < 30]
    if standing:
        watch.send("(ball (pos %.3f %.3f 0.042)(vel 0 0 0))" % (standing[0][0], standing[0][1]))
        time.sleep(0.5)


def drill(args, watch, sample, stalled, result):
    """Our set pieces one after another, set by monitor commands: each kind of
    --drill, --reps times for each team that runs our agent (both with --opponent
    copy). Each ends dropped, with the other team's free kick, or 3 s into play on."""
    sides = ("L", "R") if args.opponent == "copy" else ("L",)
    if watch.state()[0][1] == BEFORE_KICK_OFF:
        watch.send("(playMode PlayOn)")  # before kick-off the referee holds the ball at the centre
        time.sleep(1)
    kinds = [k for k in args.drill.split(",") if k]
    for kind in kinds:
        if kind not in DRILL_KINDS:
            sys.exit("--drill: unknown set piece %r (known: %s)" % (kind, ",".join(DRILL_KINDS)))
    for rep in range(args.reps):
        for kind in kinds:
            for side in sides:
                if stalled(args.stall):
                    result["stalled"] = "drill: " + stalled(args.stall)
                    return
                frame_ = watch.state()[0]
                if frame_[0] > args.half_seconds - 60 or frame_[2] != 1:
                    set_clock_back(watch)  # the drill stays in the first half
                before = len(watch.set_pieces)
                for command, pause, spot in drill_commands(kind, side, rep):
                    if command.startswith("(playMode") and command != "(playMode PlayOn)":
                        before = len(watch.set_pieces)  # not one the lead-in's play gave
                    watch.send(command)
                    time.sleep(0.3)
                    if pause:
                        since = watch.state()[0][0]

                        def paused():
                            f = watch.state()[0]
                            return f[0] >= since + pause and (spot is None or f[0] >= since + DRILL_LEAD_IN_MAX or
                                                              near(f, side, spot, DRILL_NEAR_SPOT))
                        wait_for(paused, 300 if spot else 120, 0.1)
                label = "goal kick" if kind == "goal-kick" else kind
                mine = lambda: [sp for sp in watch.set_pieces[before:] if sp[0] == label and sp[1] == side]
                if not wait_for(lambda: mine(), 10, 0.05):
                    print("drill: %s for %s did not start" % (kind, side), flush=True)
                    continue
                sp = mine()[0]
                result.setdefault("drilled", []).append(sp)

                def over():
                    f = watch.state()[0]
                    return sp[3] not in ("open", "played") or (
                        sp[3] == "played" and f[0] >= sp[2] + sp[4] + 3.0)
                end = time.time() + 120
                while not over() and time.time() < end and not stalled(args.stall):
                    sample()
                    time.sleep(0.2)
                print("drill: %s for %s rep %d: %s%s (load %s)" % (
                    kind, side, rep + 1, sp[3], "" if sp[4] is None else " after %.2f s" % sp[4],
                    load_average()), flush=True)
    watch.send("(playMode BeforeKickOff)")
    time.sleep(1)


def report(args, watch, agents, samples, result, out, name="result.txt"):
    lines = []
    p = lambda s="": lines.append(s)
    frame_ = watch.state()[0]
    running = [(a, b) for a, b in zip(samples, samples[1:])
               if a[2] not in (BEFORE_KICK_OFF, GAME_OVER, -1) and b[2] not in (BEFORE_KICK_OFF, -1)
               and b[1] > a[1]]
    game_s = sum(b[1] - a[1] for a, b in running)
    wall_s = sum(b[0] - a[0] for a, b in running)
    cycles = game_s / CYCLE
    kick_time = next((s for s in samples if s[2] not in (BEFORE_KICK_OFF, -1)), None)
    growth_from = next((s for s in samples if s[1] >= 60 and s[2] != -1), None) if game_s > 90 else kick_time
    p("result: %s vs %s (%s), %s mode" % (args.team, args.opponent_team, args.opponent, result["mode"]))
    p("game clock ran %.1f s (%d cycles) in %.1f s of wall clock (%.2f x real time); stopped: %s" %
      (game_s, cycles, wall_s, game_s / wall_s if wall_s else 0, result["stalled"] or "no"))
    p("load average at start %s, at end %s" % (result["load_start"], result["load_end"]))
    if frame_:
        p("score %s %d : %d %s (half %d, clock %.2f)" % (args.team, frame_[3], frame_[4], args.opponent_team,
                                                         frame_[2], frame_[0]))
    n_agents = len(agents)
    dead = [(team.team, unum) for team, unum, pid in agents if samples and
            samples[-1][3].get("%s/%d" % (team.team, unum), (None,))[0] is None]
    p("agent processes: %d, ended before the end: %d %s" % (n_agents, len(dead), dead if dead else ""))
    # Falls
    minutes = game_s / 60
    for side, name in (("L", args.team), ("R", args.opponent_team)):
        before = [watch.falls.get("%s%d" % (side, u), [0, 0])[0] for u in range(1, 12)]
        inplay = [watch.falls.get("%s%d" % (side, u), [0, 0])[1] for u in range(1, 12)]
        down = sum(watch.down_time.get("%s%d" % (side, u), 0.0) for u in range(1, 12))
        still = sum(1 for u in range(1, 12) if watch.down.get("%s%d" % (side, u)))
        lying = " ".join("%.0f" % (100 * watch.down_time.get("%s%d" % (side, u), 0.0) / game_s if game_s else 0)
                         for u in range(1, 12))
        p("falls %-8s before kick-off %2d, in play %3d (%.3f per player-minute); per shirt 1-11: %s;"
          " fallen %.0f%% of the player-time; %d down at the end" %
          (name, sum(before), sum(inplay), sum(inplay) / (11 * minutes) if minutes else 0,
           " ".join(str(f) for f in inplay), 100 * down / (11 * game_s) if game_s else 0, still))
        p("      %-8s per cent of the time fallen, per shirt 1-11: %s" % (name, lying))
        near = {what: [watch.fall_kinds[(side, what, band)] for band in range(3)]
                for what in ("opponent", "team-mate", "none")}
        p("      %-8s falls in play in contact with another robot: %d of %d (%d with an opponent)" %
          (name, sum(near["opponent"]) + sum(near["team-mate"]), sum(inplay), sum(near["opponent"])))
        p("      %-8s falls in play by what was near: an opponent %d (the ball within %.0f m %d), only team-mates %d,"
          " no robot %d (the ball within %.0f m %d, %.0f to %.0f m %d, further %d)" %
          (name, sum(near["opponent"]), NEAR_BALL, near["opponent"][0], sum(near["team-mate"]),
           sum(near["none"]), NEAR_BALL, near["none"][0], NEAR_BALL, MID_BALL, near["none"][1], near["none"][2]))
        p("      %-8s falls in play beside a robot down for %.1f s or more within %.1f m: %d" %
          (name, ONTO_SECONDS, ONTO_NEAR, watch.onto_lying[side]))
    if watch.at_kick_off is not None:
        for side, name in (("L", args.team), ("R", args.opponent_team)):
            mine = [v for k, v in watch.at_kick_off.items() if k[0] == side]
            own = [v for v in mine if (v[0] < 0) == (side == "L")]
            p("at kick-off %-8s %2d robots shown, %2d upright (tilt < %.0f), %2d in their own half" %
              (name, len(mine), sum(1 for v in mine if v[3] < FALL_TILT), FALL_TILT, len(own)))
    set_piece_report(args, watch.set_pieces, p, result.get("drilled", []) if args.drill else None)
    if args.lies:
        report_lies(p, watch, args)
    kicks = watch.kicks
    by = {"L": 0, "R": 0, None: 0}
    for k in kicks:
        by[k[1][0] if k[1] else None] += 1
    p("ball kicks %d (%d by %s, %d by %s), %d of them moved the ball 1 m or more" %
      (len(kicks), by["L"], args.team, by["R"], args.opponent_team, sum(1 for k in kicks if k[4] >= 1.0)))
    # CPU and memory per agent
    rows = []
    for team, unum, pid in agents:
        key = "%s/%d" % (team.team, unum)
        cpu = 0.0
        for a, b in running:
            ca, cb = a[3].get(key, (None,))[0], b[3].get(key, (None,))[0]
            if ca is not None and cb is not None:
                cpu += cb - ca
        rss_from = growth_from[3].get(key, (None, None))[1] if growth_from else None
        last = next((s[3][key][1] for s in reversed(samples) if s[3].get(key, (None, None))[1] is not None), None)
        rows.append((key, cpu / cycles * 1000 if cycles else float("nan"), rss_from, last))
    if rows:
        p()
        p("%-16s %10s %10s %10s %10s" % ("agent", "cpu ms/cyc", "rss from", "rss end", "growth"))
        for key, cpu, a, b in rows:
            p("%-16s %10.3f %10s %10s %10s" % (key, cpu, a, b, (b - a) if a is not None and b is not None else "-"))
        cpus = [r[1] for r in rows]
        growth = [r[3] - r[2] for r in rows if r[2] is not None and r[3] is not None]
        p("cpu ms per agent per cycle: median %.3f, max %.3f; rss growth KiB (from %s): median %s, max %s" %
          (median(cpus), max(cpus), "game minute 1" if game_s > 90 else "kick-off",
           median(growth) if growth else "-", max(growth) if growth else "-"))
    if args.server_pid and running:
        a, b = running[0][0], running[-1][1]
        if a[4] is not None and b[4] is not None:
            p("server cpu ms per cycle %.3f" % ((b[4] - a[4]) / cycles * 1000 if cycles else float("nan")))
    text = "\n".join(lines)
    print("\n" + text, flush=True)
    with open(os.path.join(out, name), "w") as f:
        f.write(text + "\n")


def set_piece_report(args, pieces, p, drilled=None):
    """Per team and kind: clean of all ended, and the seconds from the start to play on. Given the
    set pieces a drill set (drilled), only those count: the drill's own play gives others, such as
    a kick-in after the ball a taker kicked went out, taken at once by a robot beside it."""
    set_by_drill = None if drilled is None else {id(d) for d in drilled}

    def counted(sp):
        return set_by_drill is None or id(sp) in set_by_drill

    p("set pieces (clean: taken by a touch, no free kick for the other team after it; "
      "seconds from the start to play on%s)" % ("" if drilled is None else "; only those the drill set"))
    p("  %-8s %-10s %6s %7s %9s %8s %5s  %s" % ("team", "kind", "clean", "dropped", "free kick", "unended",
                                                 "void", "to play on: median, min-max"))
    for side, name in (("L", args.team), ("R", args.opponent_team)):
        for kind in ("kick-off", "kick-in", "corner", "goal kick", "free kick"):
            mine = [sp for sp in pieces if counted(sp) and sp[1] == side and sp[0] == kind]
            if not mine:
                continue
            ended = [sp for sp in mine if sp[3] in ("clean", "dropped", "free kick", "played")]
            count = lambda what: sum(1 for sp in ended if sp[3] == what)
            void = sum(1 for sp in mine if sp[3] == "void")
            times = sorted(sp[4] for sp in ended if sp[4] is not None)
            p("  %-8s %-10s %3d/%-2d %7d %9d %8d %5d  %s" % (
                name, kind, count("clean") + count("played"), len(ended), count("dropped"), count("free kick"),
                len(mine) - len(ended) - void, void,
                "%.2f, %.2f-%.2f" % (median(times), times[0], times[-1]) if times else "-"))
    for sp in pieces:
        p("  set piece %s %-9s at %7.2f: %s%s%s" % (
            sp[1], sp[0], sp[2], sp[3], "" if sp[4] is None else " after %.2f s" % sp[4],
            "" if counted(sp) else " (not set by the drill)"))


def percentile(values, q):
    v = sorted(values)
    if not v:
        return float("nan")
    return v[min(len(v) - 1, int(math.ceil(q * len(v))) - 1)]


def fall_kind(side, sides, ball):
    """What was near a fall of `side`'s robot, from the sides of the robots in contact, and the
    ball's band by its distance (0 within NEAR_BALL, 1 within MID_BALL, 2 further)."""
    what = "opponent" if any(s != side for s in sides) else "team-mate" if sides else "none"
    return what, 0 if ball < NEAR_BALL else 1 if ball < MID_BALL else 2


def report_lies(p, watch, args):
    """Per team: how long a fall in play keeps a robot down (from the frame it fell to
    the frame it stood again), and the longest stretch, counting the lies still open at
    the end up to the last frame."""
    end = watch.last[0] if watch.last else 0.0
    open_lies = [(n, s, end) for n, s in watch.down_since.items()]
    for side, name in (("L", args.team), ("R", args.opponent_team)):
        done = [e - s for n, s, e in watch.lies if n[0] == side]
        every = [(e - s, n, s) for n, s, e in watch.lies + open_lies if n[0] == side]
        still = sum(1 for n, s, e in open_lies if n[0] == side)
        longest = max(every) if every else None
        over = [(n, s) for d, n, s in every if d > 10]
        beside = sum(1 for key in over if key in watch.beside)
        p("lies  %-8s fall to standing again: %d, median %.2f s, 95th percentile %.2f s, over 10 s %d"
          " (%d beside another fallen robot); %d still down at the end; longest %s" %
          (name, len(done), median(done), percentile(done, 0.95), len(over), beside, still,
           "%.2f s (%s from %.2f)" % longest if longest else "-"))


def replay(args):
    """The falls, kicks and score of a recorded watch.txt, and CPU and memory from its
    samples.jsonl when it lies next to it."""
    samples, agents = [], []
    path = os.path.join(os.path.dirname(os.path.abspath(args.replay)), "samples.jsonl")
    if os.path.exists(path):
        with open(path) as f:
            samples = [json.loads(line) for line in f]
        teams = {}
        for key in (samples[-1][3] if samples else {}):
            name, unum = key.split("/")
            teams.setdefault(name, OurTeam(None, None, name, None, None))
            agents.append((teams[name], int(unum), None))
    # The record ends where the samples end: their last clock time, once the clock went
    # back (the drill's time command) as often as in the samples.
    end = samples[-1][1] if samples else float("inf")
    backs = sum(1 for a, b in zip(samples, samples[1:]) if went_back(a[1], b[1]))
    watch = Watch(None, None, None, None)
    with open(args.replay) as f:
        for line in f:
            parts = line.split(None, 2)
            if (len(parts) > 1 and parts[0] == "F" and watch.clock_backs >= backs
                    and float(parts[1]) > end):
                break
            watch.feed(line)
    result = {"load_start": "-", "load_end": "-", "mode": args.mode_label, "stalled": "replayed"}
    report(args, watch, agents, samples, result, os.path.dirname(os.path.abspath(args.replay)), "replay.txt")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--host", default="127.0.0.1", help="server host (default 127.0.0.1)")
    ap.add_argument("--port", type=int, default=3100, help="agent port (default 3100)")
    ap.add_argument("--monitor-port", type=int, default=3200, help="monitor port (default 3200)")
    ap.add_argument("--opponent", choices=("copy", "standing"), default="copy",
                    help="a copy of our team or a team that only stands (default copy)")
    ap.add_argument("--team", default="Ours", help="our team's name (default Ours)")
    ap.add_argument("--opponent-team", help="the opponent's name (default Copy or Standing)")
    ap.add_argument("--half-seconds", type=float, default=300, help="game seconds of a half (default 300; "
                    "below 300 with two halves the clock is set to 300 to end the first)")
    ap.add_argument("--halves", type=int, choices=(1, 2), default=1, help="halves to play (default 1)")
    ap.add_argument("--settle", type=float, default=5, help="seconds after all joined before kick-off")
    ap.add_argument("--join", choices=("gated", "start.sh"), default="gated",
                    help="gated: each player starts once the one before shows in the scene with its "
                    "shirt number, at least --join-gap after it (default); start.sh: our teams join "
                    "through start.sh (one a second, not waiting)")
    ap.add_argument("--join-gap", type=float, default=1.0, help="least seconds between two players (default 1)")
    ap.add_argument("--sample", type=float, default=1.0, help="seconds between CPU/memory samples")
    ap.add_argument("--stall", type=float, default=10, help="seconds without progress that count as a stall")
    ap.add_argument("--max-wall", type=float, help="stop after this many wall seconds")
    ap.add_argument("--server-pid", type=int, help="the server's process id, for its CPU and a stall's cause")
    ap.add_argument("--mode-label", default="real-time", help="how the server runs, for the report")
    ap.add_argument("--agent", default=os.path.join(ROOT, "build/agent"), help="agent program")
    ap.add_argument("--still-team", default=os.path.join(ROOT, "build/tools/still_team/still-team"),
                    help="the standing team's program")
    ap.add_argument("--watch", default=os.path.join(ROOT, "build/tools/realgame/realgame-watch"),
                    help="the monitor follower")
    ap.add_argument("--out", default=os.path.join(ROOT, "logs/realgame"), help="the runner's record")
    ap.add_argument("--lies", action="store_true", help="report, per team, the time from a fall in play to "
                    "standing again (median, 95th percentile) and the longest lie")
    ap.add_argument("--drill", metavar="KINDS", help="instead of a game, our set pieces one after another, "
                    "set by monitor commands: a comma list of %s" % ",".join(DRILL_KINDS))
    ap.add_argument("--reps", type=int, default=10, help="with --drill, each set piece this many times for "
                    "each team of ours (default 10)")
    ap.add_argument("--replay", metavar="WATCH_TXT", help="only report on a recorded watch.txt (and the "
                    "samples.jsonl beside it); no server needed")
    args = ap.parse_args()
    if args.opponent_team is None:
        args.opponent_team = "Copy" if args.opponent == "copy" else "Standing"
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        replay(args) if args.replay else run(args)
    except KeyboardInterrupt:
        sys.exit(130)


if __name__ == "__main__":
    main()
