#!/usr/bin/env python3
"""The web build under Node plays as the desktop game does: the same flags, a seeded session in each
theme with a walk, turns, jumps and a pause, must give the same dump: the same scene, the same objects
(names, tags, active flags, parents, components), the same stored preferences, and positions and
rotations within a small tolerance (the two builds' maths libraries round a few functions
differently, and physics carries that on; pieces of a smash still tumbling get five times as much).

  node_matches_native.py NATIVE_GAME NODE_GAME_JS [--tolerance METRES]
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

SCRIPT = """at 0 axis Vertical 1
at 90 axis Horizontal 0.6
at 130 axis Horizontal 0
at 170 button-down Jump
at 172 button-up Jump
at 220 tap PauseButton
at 250 tap pause_Close
at 280 axis Horizontal -0.8
at 320 axis Horizontal 0
at 340 button-down Jump
at 342 button-up Jump
"""

LOOSE_FACTOR = 5

CASES = [
    ("village", "timetrial", "1", "5"),
    ("village", "freeroam", "3", "4"),
    ("city", "freeroam", "2", "9"),
]


def run(cmd, what):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        sys.exit(f"{what} failed ({r.returncode}): {' '.join(cmd)}\n{r.stdout[-2000:]}{r.stderr[-2000:]}")


def compare(native, web, tolerance):
    """Returns a list of differences, empty when the dumps agree."""
    out = []
    for key in ("scene", "frame", "screen", "prefs"):
        if native.get(key) != web.get(key):
            out.append(f"{key}: native {native.get(key)!r} vs node {web.get(key)!r}")
    a, b = native["objects"], web["objects"]
    if len(a) != len(b):
        out.append(f"object count: native {len(a)} vs node {len(b)}")
    worst = (0.0, None)
    for i, (x, y) in enumerate(zip(a, b)):
        # A loose piece still tumbling (an awake dynamic body under a smashed object) carries the
        # rounding on through every bounce: it is held to a looser bound than the rest, the goat included.
        body = x.get("components", {}).get("RigidBody") or {}
        loose = x.get("parent") is not None and body and not body.get("isKinematic") and not body.get("sleeping")
        bound = tolerance * LOOSE_FACTOR if loose else tolerance
        for key in ("name", "tag", "active", "activeSelf", "persistent", "parent"):
            if x.get(key) != y.get(key):
                out.append(f"object {i} ({x.get('name')}): {key} native {x.get(key)!r} vs node {y.get(key)!r}")
        if sorted(x.get("components", {})) != sorted(y.get("components", {})):
            out.append(f"object {i} ({x.get('name')}): components differ")
        for key in ("position", "rotation"):
            p, q = x.get(key) or [], y.get(key) or []
            if key == "position":
                d = max((abs(u - v) for u, v in zip(p, q)), default=0.0)
            else:
                # Euler angles in degrees, compared as turns (-179.9 and 180.1 are one heading), in radians.
                d = math.radians(max((min(abs(u - v) % 360, 360 - abs(u - v) % 360) for u, v in zip(p, q)), default=0.0))
            if d / (LOOSE_FACTOR if loose else 1) > worst[0] / (LOOSE_FACTOR if worst[1] and "loose piece" in worst[1] else 1):
                worst = (d, f"{x.get('name')} {key}{', a loose piece' if loose else ''}")
            if d > bound:
                out.append(f"object {i} ({x.get('name')}): {key} native {p} vs node {q}")
    return out, worst


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("native")
    ap.add_argument("node_js")
    ap.add_argument("--tolerance", type=float, default=0.05, help="metres (and radians for rotations)")
    args = ap.parse_args()
    node = ["node", "--no-experimental-fetch", args.node_js]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "play.txt")
        with open(script, "w") as f:
            f.write(SCRIPT)
        for theme, mode, goat, seed in CASES:
            dumps = {}
            for side, cmd in (("native", [args.native]), ("node", node)):
                dump = os.path.join(tmp, f"{theme}-{side}.json")
                flags = ["--headless", "--frames", "420", "--play", theme, mode, goat, "--seed", seed,
                         "--input", script, "--prefs", os.path.join(tmp, f"{theme}-{side}.db"), "--dump", dump]
                run(cmd + flags, f"{side} {theme}")
                with open(dump) as f:
                    dumps[side] = json.load(f)
            diffs, worst = compare(dumps["native"], dumps["node"], args.tolerance)
            label = f"{theme} {mode}: {len(dumps['native']['objects'])} objects, scene {dumps['native']['scene']}"
            if diffs:
                failures += 1
                print(f"FAIL {label}")
                for d in diffs[:30]:
                    print("  " + d)
            else:
                print(f"ok   {label}, largest drift {worst[0]:.2g} ({worst[1]})")
    n = len(CASES)
    print(f"node-vs-native: {n - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
