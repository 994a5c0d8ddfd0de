#!/usr/bin/env python3
"""Prints how hard each stage of the stage files is, beside the stars the built-in player gets on it.

The puzzle's own numbers come from build/stage-check --measure (seatings, forced groups, spare seats,
the share of random drop orders that get stuck); the stars from build/boarding --headless --autoplay,
one run per seed, several at a time. With --by-hints the player drops only where the hints say.

  tools/stagegen/measure.py [--seeds 1-30] [--jobs 6] [--by-hints] [--build build] [--stages DIR]

Standard library only.
"""

import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
STAGE_LINE = re.compile(r"^stage (\d+): cleared, (\d+) stars, (\d+) penalties")


def autoplay(binary, seed, by_hints):
    """{stage: (stars, penalties)} of one run of the whole game."""
    command = [binary, "--headless", "--autoplay", "--seed", str(seed)] + (["--by-hints"] if by_hints else [])
    run = subprocess.run(command, capture_output=True, text=True)
    results = {}
    for line in run.stdout.splitlines():
        match = STAGE_LINE.match(line)
        if match:
            results[int(match.group(1))] = (int(match.group(2)), int(match.group(3)))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", default="1-30")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--by-hints", action="store_true")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--stages", default=os.path.join(ROOT, "resources", "TextAsset", "Stage"))
    args = parser.parse_args()
    first, _, last = args.seeds.partition("-")
    seeds = range(int(first), int(last or first) + 1)

    measured = subprocess.run([os.path.join(args.build, "stage-check"), "--measure", args.stages],
                              capture_output=True, text=True)
    if measured.returncode != 0:
        sys.exit(measured.stdout + measured.stderr)
    rows = measured.stdout.splitlines()

    stars = collections.defaultdict(list)
    penalties = collections.defaultdict(list)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = pool.map(lambda seed: autoplay(os.path.join(args.build, "boarding"), seed, args.by_hints), seeds)
        for results in runs:
            for stage, (got, paid) in results.items():
                stars[stage].append(got)
                penalties[stage].append(paid)

    print(rows[0] + "  3 stars   penalties worst / limit")
    for row in rows[1:]:
        stage = int(row.split()[0])
        thresholds = row.split()[2]
        limit = thresholds.split("/")[0] if "/" in thresholds else "-"
        got = stars.get(stage, [])
        three = "%2d of %2d" % (got.count(3), len(seeds)) if got else "   -    "
        worst = max(penalties[stage]) if penalties.get(stage) else "-"
        print("%s  %s  %s / %s" % (row, three, worst, limit))


if __name__ == "__main__":
    main()
