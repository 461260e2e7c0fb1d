#!/usr/bin/python3
"""Map report: plays a map headless with the bot over several seeds and writes a folder with a
top-down overview picture drawn by the game's renderer, plots of the runs, a JSON summary and a
short HTML page.

    tools/map_report.py 1                      # map 1, seeds 1..5, into reports/map_1
    tools/map_report.py 2 --seeds 1 2 3 --out /tmp/map2 --no-overview

Needs python3-matplotlib and, for the overview without a display, xvfb-run. See
docs/level-design.md.
"""

import argparse
import html
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
RUN_TIMEOUT_SECONDS = 120      # wall time for one bot run (a stage takes well under a second)
SHOT_TIMEOUT_SECONDS = 60
CAMERA_HEIGHT = 100.0          # above everything on a map; an orthographic view keeps sizes at any height
STRIP_HALF_LENGTH = 16.0       # orthographicSize: 32 units of track per picture, 18 across
PICTURE_ASPECT = 540.0 / 960.0


# --------------------------------------------------------------------------------------------
# Running the game


def game_environment():
    env = dict(os.environ)
    env["LANG"] = "en_US.UTF-8"  # a region whose consent form the bot answers
    return env


def content_options(content):
    return ["--content", str(content)] if content else []


def play_seed(game, map_id, seed, work, content=None):
    """One headless bot run; returns (report dict or None, error text or None)."""
    persistent = work / f"user_{seed}"
    shutil.rmtree(persistent, ignore_errors=True)
    persistent.mkdir(parents=True)
    report = work / f"run_{seed}.json"
    command = [str(game), "--headless", "--quiet", "--autoplay", "--map", str(map_id), "--seed", str(seed),
               "--persistent", str(persistent), "--report", str(report)] + content_options(content)
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=RUN_TIMEOUT_SECONDS,
                              env=game_environment())
    except subprocess.TimeoutExpired:
        return None, f"seed {seed}: the game did not finish within {RUN_TIMEOUT_SECONDS} s of wall time"
    if done.returncode != 0 or not report.exists():
        why = (done.stderr.strip() or done.stdout.strip() or "no output").splitlines()[-1]
        return None, f"seed {seed}: the game exited with {done.returncode}: {why}"
    return json.loads(report.read_text()), None


def seed_result(seed, report, error):
    """What one seed came to, as the summary keeps it."""
    if error:
        return {"seed": seed, "error": error}
    stages = report.get("game", [])
    if not stages:
        where = report.get("bot", {}).get("whereabouts", "unknown")
        return {"seed": seed, "error": f"seed {seed}: the bot played no stage (it ended {where})"}
    stage = stages[0]
    result = {"seed": seed}
    for key in ("goalReached", "simulatedSeconds", "membersCollected", "merges", "finalLevels", "totalPower",
                "blocksBroken", "blocksTotal", "moneyCollected", "gatesApplied", "stuck"):
        result[key] = stage.get(key)
    result["trace"] = stage.get("trace", {})
    return result


def spread(values):
    if not values:
        return None
    return {"min": min(values), "median": statistics.median(values), "max": max(values)}


def summarize(map_id, results, build_error=None):
    """The report's figures over the seeds that ran; pure, so it is tested on its own."""
    played = [r for r in results if "error" not in r]
    reached = [r for r in played if r["goalReached"]]
    summary = {
        "map": map_id,
        "seeds": [r["seed"] for r in results],
        "seedsPlayed": len(played),
        "goalReached": len(reached),
        "durationSeconds": spread([r["simulatedSeconds"] for r in reached]),
        "membersCollected": spread([r["membersCollected"] for r in played]),
        "merges": spread([r["merges"] for r in played]),
        "finalLevels": {str(r["seed"]): r["finalLevels"] for r in played},
        "blocksBroken": spread([r["blocksBroken"] for r in played]),
        "blocksTotal": max([r["blocksTotal"] for r in played], default=0),
        "money": spread([r["moneyCollected"] for r in played]),
        "stuck": [dict(seed=r["seed"], **r["stuck"]) for r in played if r.get("stuck")],
        "errors": [r["error"] for r in results if "error" in r],
        "perSeed": [{k: v for k, v in r.items() if k != "trace"} for r in results],
    }
    if build_error:
        summary["errors"].insert(0, build_error)
    summary["ok"] = not summary["errors"] and summary["goalReached"] == len(results) and len(results) > 0
    return summary


# --------------------------------------------------------------------------------------------
# The overview picture


def walk_objects(node, origin=(0.0, 0.0, 0.0)):
    """Every object of a map file with its world position (the maps' parents are not turned or scaled)."""
    position = node.get("position", [0, 0, 0])
    here = tuple(o + p for o, p in zip(origin, position))
    yield node, here
    for child in node.get("children", []):
        yield from walk_objects(child, here)


def is_goal_block(node):
    """A goal block: the stage piece, or an object whose Enemy is marked as one (in place or overridden)."""
    if node.get("prefab") == "Stage/GoalBlock.prefab":
        return True
    fields = [c.get("fields", {}) for c in node.get("components", []) if c.get("type") == "Enemy"]
    fields.append(node.get("overrides", {}).get("Enemy", {}))
    return any(f.get("isGoalBlock") for f in fields)


def map_landmarks(map_file):
    """Where the merge area, the shooting start and the goal are, and the stretch the overview shows:
    from the start (z 0, where the leader stands) to the last goal block. The scenery that runs on
    to the horizon past the goal and behind the start is left out, so the picture stays on the play."""
    root = json.loads(Path(map_file).read_text())["objects"][0]
    marks, zs, goal_zs = [], [], []
    for node, (x, y, z) in walk_objects(root):
        zs.append(z)
        name = node.get("name", "")
        overrides = node.get("overrides", {}).get("Enemy", {})
        if name == "MergeStartArea":
            marks.append(("MERGE AREA", x, z, "#C9B8FF"))
        elif name == "ShootingStartArea":
            marks.append(("SHOOTING START", x, z, "#FF9DB0"))
        elif node.get("prefab") == "Stage/GoalBlock.prefab" or overrides.get("isGoalBlock"):
            marks.append(("GOAL", x, z - 3.0, "#FFE066"))
        if is_goal_block(node):
            goal_zs.append(z)
    return marks, 0.0, max(goal_zs or zs or [0.0])


def overview_scene(map_id, marks, z_low, z_high, camera_z):
    """A scene with the map, a light, labels of the landmarks and a z ruler, seen from above at camera_z."""
    labels = []
    for i, (text, x, z, color) in enumerate(marks):
        labels.append({"name": f"Mark{i}", "position": [max(-4.0, min(4.0, x)), 4.0, z],
                       "components": [{"type": "WorldText", "fields": {"text": text, "fontSize": 0.9, "color": color}}]})
    z = math.floor(z_low / 20.0) * 20.0
    while z <= z_high:
        labels.append({"name": f"Ruler{int(z)}", "position": [-7.3, 4.0, z],
                       "components": [{"type": "WorldText", "fields": {"text": f"z {int(z)}", "fontSize": 0.6,
                                                                      "color": "#FFFFFF"}}]})
        z += 20.0
    return {
        "format": "squadsurge-scene",
        "version": 1,
        "objects": [
            {"name": "Overview Camera", "tag": "MainCamera", "position": [0, CAMERA_HEIGHT, camera_z],
             "rotation": [90, 0, 0],
             "components": [{"type": "Camera", "fields": {"orthographicSize": STRIP_HALF_LENGTH, "nearClip": 1.0,
                                                          "farClip": 2.0 * CAMERA_HEIGHT, "clearColor": "#2A3040"}}]},
            {"name": "Directional Light", "rotation": [50, -30, 0],
             "components": [{"type": "Light", "fields": {"color": "#FFF4E0", "intensity": 1.1}}]},
            {"name": "Stage", "children": [{"prefab": f"Map/Map_{map_id}.prefab"}]},
            {"name": "Labels", "children": labels},
        ],
    }


def render_overview(game, map_id, map_file, work, out, content=None):
    """Pictures of the map from above, strip by strip, put side by side from the start (left) to the goal."""
    import matplotlib.image as mpimg
    import numpy

    marks, z_low, z_high = map_landmarks(map_file)
    span = 2.0 * STRIP_HALF_LENGTH
    z_low -= 6.0
    z_high += 6.0
    strips = max(1, math.ceil((z_high - z_low) / span))
    scenes = work / "overview_content"
    (scenes / "Scenes").mkdir(parents=True, exist_ok=True)
    pictures = []
    for k in range(strips):
        name = f"Overview{k}"
        scene = overview_scene(map_id, marks, z_low, z_high, z_low + span * (k + 0.5))
        (scenes / "Scenes" / f"{name}.scene").write_text(json.dumps(scene))
        picture = work / f"strip_{k}.png"
        # --demo: the runtime alone, without the game's start-up and its scene flow.
        command = [str(game), "--demo", "--quiet"] + content_options(content) + ["--content", str(scenes), "--scene", name,
                   "--screenshot", str(picture), "--at-frame", "3"]
        if not os.environ.get("DISPLAY"):
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
        done = subprocess.run(command, capture_output=True, text=True, timeout=SHOT_TIMEOUT_SECONDS,
                              env=game_environment())
        if done.returncode != 0 or not picture.exists():
            why = (done.stderr.strip() or "no output").splitlines()[-1]
            return f"the overview could not be drawn (strip {k}, exit {done.returncode}): {why}"
        pictures.append(mpimg.imread(str(picture))[:, :, :3])
    gap = numpy.full((pictures[0].shape[0], 6, 3), 0.08)
    row = [pictures[0]]
    for picture in pictures[1:]:
        row += [gap, picture]
    whole = numpy.concatenate(row, axis=1)
    mpimg.imsave(str(out / "overview.png"), whole)
    small = whole[: whole.shape[0] // 2 * 2, : whole.shape[1] // 2 * 2]
    small = (small[0::2, 0::2] + small[1::2, 0::2] + small[0::2, 1::2] + small[1::2, 1::2]) / 4.0
    mpimg.imsave(str(out / "overview_small.png"), small)
    return None


# --------------------------------------------------------------------------------------------
# Plots and the page


def plot_runs(results, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    played = [r for r in results if "error" not in r]
    if not played:
        return []
    figure, (power_axis, members_axis) = plt.subplots(2, 1, figsize=(7, 5.5), sharex=True)
    for r in played:
        samples = r["trace"].get("samples", [])
        t = [s["t"] for s in samples]
        power_axis.plot(t, [s["power"] for s in samples], label=f"seed {r['seed']}")
        members_axis.plot(t, [s["members"] for s in samples])
    power_axis.set_ylabel("squad power")
    members_axis.set_ylabel("members")
    members_axis.set_xlabel("seconds into the stage")
    power_axis.legend(fontsize=8)
    power_axis.set_title("Squad power and size over time")
    figure.tight_layout()
    figure.savefig(out / "power_members.png", dpi=80)
    plt.close(figure)

    figure, axis = plt.subplots(figsize=(7, 4))
    first = played[0]
    rows = first["trace"].get("blockRows", [])
    labels = [f"z {row['z']:.0f}" for row in rows]
    x = range(len(rows))
    axis.bar([i - 0.2 for i in x], [row["hitPointsAtStart"] for row in rows], width=0.4, label="row hit points")
    axis.bar([i + 0.2 for i in x], [row["hitPointsLeft"] for row in rows], width=0.4,
             label="still standing when reached")
    axis.plot(list(x), [row["squadPower"] for row in rows], "ko-", label="squad power when reached")
    axis.set_xticks(list(x))
    axis.set_xticklabels(labels)
    axis.set_title(f"Block rows against the squad (seed {first['seed']})")
    axis.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(out / "block_rows.png", dpi=80)
    plt.close(figure)

    figure, axis = plt.subplots(figsize=(7, 3))
    seeds = [str(r["seed"]) for r in played]
    colors = ["tab:green" if r["goalReached"] else "tab:red" for r in played]
    axis.bar(seeds, [r["simulatedSeconds"] for r in played], color=colors)
    axis.set_xlabel("seed")
    axis.set_ylabel("seconds")
    axis.set_title("Time to the goal per seed (red: goal not reached)")
    figure.tight_layout()
    figure.savefig(out / "durations.png", dpi=80)
    plt.close(figure)
    return ["power_members.png", "block_rows.png", "durations.png"]


def figure_text(value):
    if value is None:
        return "–"
    if isinstance(value, dict):
        return f"{value['min']:g} / {value['median']:g} / {value['max']:g}"
    return html.escape(str(value))


def write_page(summary, pictures, out):
    rows = [
        ("goal reached", f"{summary['goalReached']} of {len(summary['seeds'])} seeds"),
        ("duration (s), min / median / max", figure_text(summary["durationSeconds"])),
        ("members collected", figure_text(summary["membersCollected"])),
        ("merges", figure_text(summary["merges"])),
        ("blocks broken (the total counts the goal blocks)",
         f"{figure_text(summary['blocksBroken'])} of {summary['blocksTotal']}"),
        ("money", figure_text(summary["money"])),
        ("final levels by seed", html.escape("; ".join(f"{seed}: {levels}" for seed, levels in
                                                       summary["finalLevels"].items()))),
    ]
    table = "\n".join(f"<tr><th>{name}</th><td>{value}</td></tr>" for name, value in rows)
    problems = "".join(f"<li>{html.escape(e)}</li>" for e in summary["errors"])
    problems += "".join(f"<li>seed {s['seed']}: stuck at x {s['x']:.1f}, z {s['z']:.1f} in state "
                        f"{html.escape(s['state'])}</li>" for s in summary["stuck"])
    images = "\n".join(f'<p><a href="{p.replace("_small", "")}"><img src="{p}" alt="{p}" style="max-width:100%"></a></p>'
                       for p in pictures)
    page = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Map {summary['map']} report</title>
<style>body{{font-family:sans-serif;max-width:1100px;margin:1em auto}} th{{text-align:left;padding-right:1em}}
.problems{{color:#a00}}</style></head>
<body><h1>Map {summary['map']}</h1>
<p>{'All seeds reached the goal.' if summary['ok'] else 'Not every seed reached the goal: see the problems.'}</p>
<table>{table}</table>
{f'<h2>Problems</h2><ul class="problems">{problems}</ul>' if problems else ''}
{images}
</body></html>
"""
    (out / "index.html").write_text(page)


# --------------------------------------------------------------------------------------------


def find_map_file(map_id, content):
    """The map's file as the game finds it: in the override folder first, then in the assets."""
    for folder in ([content] if content else []) + [REPO / "assets"]:
        candidate = Path(folder) / "Map" / f"Map_{map_id}.prefab"
        if candidate.exists():
            return candidate
    return None


def main(argv):
    parser = argparse.ArgumentParser(description="Play a map with the bot and write a report folder.")
    parser.add_argument("map", type=int, help="map id: Map/Map_<id>.prefab")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3, 4, 5])
    parser.add_argument("--out", type=Path, help="report folder (default reports/map_<id>)")
    parser.add_argument("--game", type=Path, default=REPO / "build" / "bin" / "squadsurge")
    parser.add_argument("--content", type=Path, help="a content override folder, searched before the assets")
    parser.add_argument("--no-overview", action="store_true", help="skip the picture (no GL needed)")
    args = parser.parse_args(argv)
    if args.map < 0:
        parser.error("the map id is a whole number from 0")
    out = args.out or REPO / "reports" / f"map_{args.map}"
    out.mkdir(parents=True, exist_ok=True)
    if not args.game.exists():
        print(f"map_report: no game at {args.game} (build it, or give --game)", file=sys.stderr)
        return 2

    with tempfile.TemporaryDirectory(prefix="map_report_") as temp:
        work = Path(temp)
        results = []
        build_error = None
        for seed in args.seeds:
            report, error = play_seed(args.game, args.map, seed, work, args.content)
            results.append(seed_result(seed, report, error))
            print("map_report: " + (results[-1].get("error") or
                  f"seed {seed}: goal {'reached' if results[-1]['goalReached'] else 'NOT reached'} in "
                  f"{results[-1]['simulatedSeconds']:.1f} s"))
            if error and "cannot be built" in error:
                build_error = f"map {args.map} cannot be built: {error.split('cannot be built: ', 1)[1]}"
                break  # every other seed would fail the same way
        summary = summarize(args.map, results, build_error)
        pictures = []
        map_file = find_map_file(args.map, args.content)
        if not args.no_overview and not build_error and map_file:
            problem = render_overview(args.game, args.map, map_file, work, out, args.content)
            if problem:
                summary["errors"].append(problem)
                summary["ok"] = False
            else:
                pictures.append("overview_small.png")
        pictures += plot_runs(results, out)
        runs = {str(r["seed"]): r.get("trace", {}) for r in results}
        (out / "runs.json").write_text(json.dumps(runs))
        (out / "summary.json").write_text(json.dumps(summary, indent=2))
        write_page(summary, pictures, out)
    for problem in summary["errors"]:
        print(f"map_report: {problem}", file=sys.stderr)
    print(f"map_report: map {args.map}: goal reached on {summary['goalReached']} of {len(summary['seeds'])} seeds; "
          f"report in {out}/index.html")
    return 0 if summary["ok"] else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
