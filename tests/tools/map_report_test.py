"""The map report's figures from made-up runs, and the tool end to end on a small map (without the
overview picture, which needs GL) and on a map that is not there."""

import json
import os
import shutil
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

SOURCE = Path(os.environ.get("SQUADSURGE_SOURCE_DIR", Path(__file__).resolve().parents[2]))
sys.path.insert(0, str(SOURCE / "tools"))
import map_report  # noqa: E402

GAME = os.environ.get("SQUADSURGE_GAME", str(SOURCE / "build" / "bin" / "squadsurge"))


def played(seed, reached, seconds, stuck=None):
    return {"seed": seed, "goalReached": reached, "simulatedSeconds": seconds, "membersCollected": seed + 2,
            "merges": seed, "finalLevels": [seed], "totalPower": 10, "blocksBroken": 3, "blocksTotal": 5,
            "moneyCollected": 4, "gatesApplied": 1, "stuck": stuck, "trace": {}}


class SummaryTest(unittest.TestCase):
    def test_figures_over_the_seeds_that_ran(self):
        results = [played(1, True, 30.0), played(2, True, 40.0),
                   played(3, False, 300.0, {"x": 1.0, "z": 210.5, "state": "ShootingRun"}),
                   {"seed": 4, "error": "seed 4: the game exited with 3: no GL"}]
        summary = map_report.summarize(7, results)
        self.assertEqual(summary["seeds"], [1, 2, 3, 4])
        self.assertEqual(summary["seedsPlayed"], 3)
        self.assertEqual(summary["goalReached"], 2)
        # Durations count the seeds that reached the goal only.
        self.assertEqual(summary["durationSeconds"], {"min": 30.0, "median": 35.0, "max": 40.0})
        self.assertEqual(summary["membersCollected"], {"min": 3, "median": 4, "max": 5})
        self.assertEqual(summary["finalLevels"], {"1": [1], "2": [2], "3": [3]})
        self.assertEqual(summary["stuck"], [{"seed": 3, "x": 1.0, "z": 210.5, "state": "ShootingRun"}])
        self.assertEqual(summary["errors"], ["seed 4: the game exited with 3: no GL"])
        self.assertFalse(summary["ok"])
        self.assertNotIn("trace", summary["perSeed"][0])

    def test_ok_only_when_every_seed_reached_the_goal(self):
        self.assertTrue(map_report.summarize(1, [played(1, True, 30.0), played(2, True, 31.0)])["ok"])
        self.assertFalse(map_report.summarize(1, [played(1, True, 30.0), played(2, False, 300.0)])["ok"])
        self.assertFalse(map_report.summarize(1, [])["ok"])
        built = map_report.summarize(9, [{"seed": 1, "error": "x"}], "map 9 cannot be built: gone")
        self.assertEqual(built["errors"][0], "map 9 cannot be built: gone")
        self.assertIsNone(built["durationSeconds"])


class LandmarksTest(unittest.TestCase):
    def test_the_overview_runs_from_the_start_to_the_goal_without_the_scenery_around(self):
        goal = {"name": "Goal", "position": [0, 0, 290], "children": [
            {"prefab": "Stage/GoalBlock.prefab", "position": [0, 1.5, 8]},
            {"name": "GoalBackstop", "position": [0, 1.5, 12],
             "components": [{"type": "Enemy", "fields": {"hp": 5000, "isGoalBlock": True}}]}]}
        scenery = [{"name": "Tiles", "children": [{"name": "TileBack", "position": [0, -0.25, -55]},
                                                  {"name": "Tile43", "position": [0, -0.25, 415]}]},
                   {"name": "Trees", "children": [{"prefab": "Stage/Tree.prefab", "position": [12.7, 0, 430]}]}]
        root = {"name": "Map_9", "children": scenery + [{"name": "MergeStartArea", "position": [0, 1.5, 182]}, goal]}
        map_file = Path(self.enterContext(tempfile.TemporaryDirectory())) / "Map_9.prefab"
        map_file.write_text(json.dumps({"format": "squadsurge-prefab", "version": 1, "objects": [root]}))
        marks, z_low, z_high = map_report.map_landmarks(map_file)
        self.assertEqual((z_low, z_high), (0.0, 302.0))
        self.assertEqual([(text, z) for text, _, z, _ in marks], [("MERGE AREA", 182.0), ("GOAL", 295.0)])


@unittest.skipUnless(Path(GAME).exists(), "the game is not built")
class EndToEndTest(unittest.TestCase):
    def run_tool(self, *args, overview=False):
        out = Path(self.enterContext(tempfile.TemporaryDirectory()))
        code = map_report.main([*args, "--out", str(out), "--game", GAME] + ([] if overview else ["--no-overview"]))
        summary = json.loads((out / "summary.json").read_text())
        return code, summary, out

    def test_a_small_map_over_two_seeds(self):
        code, summary, out = self.run_tool("7", "--seeds", "1", "2", "--content",
                                           str(SOURCE / "tests/data/levelkit/small"))
        self.assertEqual(code, 0, summary["errors"])
        self.assertEqual(summary["goalReached"], 2)
        self.assertEqual(summary["membersCollected"]["max"], 2)
        self.assertGreater(summary["durationSeconds"]["min"], 10.0)
        self.assertEqual(summary["blocksTotal"], 4)
        runs = json.loads((out / "runs.json").read_text())
        self.assertEqual([row["z"] for row in runs["1"]["blockRows"]], [212.0, 224.0])
        for picture in ("power_members.png", "block_rows.png", "durations.png"):
            self.assertGreater((out / picture).stat().st_size, 1000, picture)
        page = (out / "index.html").read_text()
        self.assertIn("2 of 2 seeds", page)
        self.assertIn('src="block_rows.png"', page)

    @unittest.skipUnless(os.environ.get("DISPLAY") or shutil.which("xvfb-run"), "no display and no xvfb-run")
    def test_the_overview_puts_the_strips_side_by_side(self):
        import matplotlib.image as mpimg
        # Software GL; the GL driver's own allocations at exit are not the tool's to judge.
        with mock.patch.dict(os.environ, {"LIBGL_ALWAYS_SOFTWARE": "1", "ASAN_OPTIONS": "detect_leaks=0"}):
            code, summary, out = self.run_tool("7", "--seeds", "1", "--content",
                                               str(SOURCE / "tests/data/levelkit/small"), overview=True)
        self.assertEqual(code, 0, summary["errors"])
        whole = mpimg.imread(str(out / "overview.png"))
        self.assertEqual(whole.shape[0], 960)
        strips = (whole.shape[1] + 6) // (540 + 6)
        self.assertEqual(whole.shape[1], strips * 540 + (strips - 1) * 6)
        self.assertGreaterEqual(strips, 8, "the small map runs from z 0 to 240")
        # Drawn, not blank: the first strip (the start) and the last (the goal) differ.
        self.assertGreater(abs(whole[:, :540, :3] - whole[:, -540:, :3]).mean(), 0.01)
        self.assertIn('src="overview_small.png"', (out / "index.html").read_text())

    def test_a_map_that_cannot_be_built_is_reported_at_once(self):
        code, summary, out = self.run_tool("99", "--seeds", "1", "2", "3")
        self.assertEqual(code, 1)
        self.assertEqual(summary["seeds"], [1], "the other seeds are not tried")
        self.assertIn("map 99 cannot be built", summary["errors"][0])
        self.assertIn("Map/Map_99.prefab", summary["errors"][0])
        self.assertIn("Map/Map_99.prefab", (out / "index.html").read_text())


if __name__ == "__main__":
    unittest.main()
