#!/usr/bin/env python3
"""Writes the five stage files of Boarding (resources/TextAsset/Stage/*.json).

Every train is built the way it will be solved: the pieces are first stood on the 3 x 10 floor without
overlap (after any walls of bystanders its plan asks for), then bystanders take seats the pieces left,
all but the spare ones. So every train has at least one seating. A train is kept when its spare seats
and its count of seatings lie in the ranges its plan asks for; of the first such trains, the one whose
share of random drop orders that get stuck lies nearest the plan's aim is written, so the stages climb
the curve the plans draw. Each train and each rush-hour layout is drawn from its own stream of the
seed, so drawing one again leaves the others as they were. The same seed always writes the same files.

  tools/stagegen/stagegen.py [--seed N] [--out DIR] [--stage-check build/stage-check]

Standard library only. The piece formations come from build/stage-check --footprints, which then
checks and solves what this writes.
"""

import argparse
import json
import os
import random
import subprocess
import sys

ROWS, COLUMNS = 3, 10
SEATS = ROWS * COLUMNS
MAX_OF_ONE_VARIANT = 3

def read_footprints(stage_check):
    """The formation of each variant, (row, column) cells in reading order (row 0 faces seat row 1), as
    the game is built with them: stage-check prints its own table, so the two can never differ."""
    try:
        text = subprocess.run([stage_check, "--footprints"], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit("stagegen: cannot read the footprints from %s (%s); build it first" % (stage_check, error))
    return {int(variant): [tuple(cell) for cell in cells] for variant, cells in json.loads(text).items()}


def read_slots(stage_check):
    """The waiting slots (x, z) in slot order and the people's spacing (x, z), from the game's content."""
    try:
        text = subprocess.run([stage_check, "--slots"], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit("stagegen: cannot read the slots from %s (%s); build it first" % (stage_check, error))
    table = json.loads(text)
    return [tuple(slot) for slot in table["slots"]], tuple(table["pitch"])


FOOTPRINTS = {}  # filled by main() from stage-check before anything is built
FOOTINGS = {}
SLOTS = []
PITCH = (0, 0)
# Seen from the gameplay camera a waiting group covers its people's cells and, slanting away from the
# camera, about one seat row beyond them: no other group may stand there, or it cannot be picked up.
SLANT_ROWS = 0.5

# Piece families, by how hard they are to fit.
SMALL = [1, 2, 3, 4, 5]           # one to three people in a line
CORNER = [6, 7, 8, 9]              # three people in an L
TEE = [11, 12, 13, 14]             # four people in a T
CROSS = [10]                       # five people in a plus
LARGE = [15, 16, 17, 18, 19, 20]   # six people


def footings(variant):
    """Every seat mask the formation covers when it stands somewhere on the floor, unturned."""
    cells = FOOTPRINTS[variant]
    height = 1 + max(r for r, _ in cells)
    width = 1 + max(c for _, c in cells)
    masks = []
    for row in range(ROWS - height + 1):
        for column in range(COLUMNS - width + 1):
            mask = 0
            for r, c in cells:
                mask |= 1 << ((row + r) * COLUMNS + column + c)
            masks.append(mask)
    return masks


def count_seatings(pieces, free, cap):
    """Distinct seatings of the pieces on the free seats (copies of a variant interchangeable), up to cap.

    The same rule as the game's PlacementSolver, so the counts printed here and by stage-check agree."""
    order = sorted(pieces, key=lambda v: (-len(FOOTPRINTS[v]), v))
    people_from = [0] * (len(order) + 1)
    for i in range(len(order) - 1, -1, -1):
        people_from[i] = people_from[i + 1] + len(FOOTPRINTS[order[i]])
    found = 0

    def search(depth, free, first):
        nonlocal found
        if depth == len(order):
            found += 1
            return found < cap
        if people_from[depth] > bin(free).count("1"):
            return True
        masks = FOOTINGS[order[depth]]
        same_next = depth + 1 < len(order) and order[depth + 1] == order[depth]
        for f in range(first, len(masks)):
            mask = masks[f]
            if mask & free == mask:
                if not search(depth + 1, free & ~mask, f + 1 if same_next else 0):
                    return False
        return True

    search(0, free, 0)
    return found


class TrainPlan:
    """What one train asks for: its pieces by family, spare seats, seatings, how often random play sticks."""

    def __init__(self, families, spare, seatings, dead_end=(0.0, 1.0), walls=0):
        self.families = families  # one list of variants per piece
        self.spare = spare        # (least, most) free seats left over once every piece is seated
        self.seatings = seatings  # (least, most) distinct seatings; most may be None
        self.dead_end = dead_end  # (least, most) share of random drop orders that get stuck
        self.walls = walls        # columns filled with bystanders before the pieces, so lanes form between


plan = TrainPlan


S, C, T, X, L = SMALL, CORNER, TEE, CROSS, LARGE
ANY3 = SMALL[3:] + CORNER         # any three-person formation
ANY = S + C + T + X + L

# Stage by stage, three trains each; the targets are the share of random drop orders that get stuck.
# Early: short lines on an almost empty floor. Then corners and tees, the cross, the six-person blocks,
# each rush-hour stage a peak above the stage before it and each stage after it a breather. The late game
# changes from stage to stage: spare seats where the order of the drops and the walks decide the bumps
# (16), lanes between walls of bystanders (12, 17, 19), and tight floors with two or three seatings (18,
# 19), never one forced seating over and over.
STAGES = [
    [plan([S, S], (18, 30), (200, None)),
     plan([S, S], (16, 30), (150, None)),
     plan([S, S, S], (14, 30), (150, None))],
    [plan([S, S, ANY3], (12, 30), (100, None)),
     plan([S, ANY3, ANY3], (10, 30), (80, None)),
     plan([S, ANY3, ANY3], (10, 30), (60, None))],
    [plan([ANY3, ANY3, C], (8, 30), (40, None)),
     plan([S, C, C], (8, 30), (30, None)),
     plan([S, ANY3, C, C], (6, 30), (30, None), (0.0, 0.2))],
    [plan([S, C, C, T], (6, 12), (20, 3000), (0.25, 0.45)),
     plan([ANY3, C, T, T], (5, 10), (15, 2000), (0.35, 0.55)),
     plan([S, C, T, T], (4, 9), (10, 1500), (0.45, 0.6))],
    None,  # stage 5: rush hour
    [plan([S, C, T, T], (5, 9), (20, 800), (0.35, 0.5)),
     plan([ANY3, C, C, T], (4, 8), (15, 500), (0.4, 0.55)),
     plan([S, C, T, T], (4, 7), (10, 400), (0.45, 0.6))],
    [plan([S, C, T, X], (4, 6), (6, 300), (0.55, 0.65)),
     plan([S, C, C, T, X], (3, 5), (5, 200), (0.55, 0.7)),
     plan([ANY3, C, T, T, X], (2, 5), (4, 150), (0.6, 0.7))],
    [plan([S, C, T, L], (3, 6), (4, 120), (0.6, 0.72)),
     plan([S, C, T, T, L], (2, 5), (4, 100), (0.65, 0.75)),
     plan([S, S, C, T, L], (2, 5), (3, 80), (0.68, 0.78))],
    [plan([S, C, T, X, L], (3, 5), (3, 80), (0.7, 0.76)),
     plan([S, C, C, T, L], (3, 5), (3, 60), (0.7, 0.78)),
     plan([C, T, T, L, S], (3, 5), (2, 50), (0.72, 0.78))],
    None,  # stage 10: rush hour
    [plan([S, C, T, L], (4, 7), (6, 200), (0.5, 0.62)),
     plan([S, C, C, T, L], (4, 6), (5, 150), (0.55, 0.68)),
     plan([S, C, T, T, L], (3, 6), (4, 120), (0.6, 0.7))],
    [plan([S, C, T, L], (2, 4), (2, 40), (0.68, 0.76), walls=1),
     plan([S, C, T, T, L], (2, 3), (2, 30), (0.7, 0.78), walls=1),
     plan([S, S, C, T, L], (1, 3), (2, 30), (0.72, 0.8), walls=1)],
    [plan([S, C, T, X, L], (2, 4), (2, 40), (0.74, 0.78)),
     plan([S, C, C, T, L], (2, 4), (2, 40), (0.74, 0.8)),
     plan([S, S, C, T, L], (2, 4), (2, 30), (0.75, 0.8))],
    [plan([S, C, T, T, L], (2, 4), (2, 30), (0.76, 0.8)),
     plan([ANY3, C, T, X, L], (2, 4), (2, 30), (0.76, 0.8)),
     plan([S, C, T, L], (1, 3), (2, 24), (0.76, 0.82), walls=1)],
    None,  # stage 15: rush hour
    [plan([S, C, T, L, L], (5, 8), (10, 600), (0.55, 0.68)),
     plan([S, S, C, T, T, L], (4, 7), (8, 400), (0.6, 0.72)),
     plan([C, T, X, L, S], (4, 6), (6, 300), (0.62, 0.75))],
    [plan([S, C, T, L], (1, 2), (2, 12), (0.82, 0.88), walls=2),
     plan([S, S, C, T, L], (1, 2), (2, 10), (0.84, 0.9), walls=2),
     plan([S, C, T, L, L], (0, 2), (2, 8), (0.85, 0.9), walls=1)],
    [plan([S, C, C, T, L], (1, 3), (2, 8), (0.87, 0.91)),
     plan([S, S, C, T, T, L], (2, 3), (2, 8), (0.88, 0.92)),
     plan([C, T, X, L, S], (1, 2), (2, 6), (0.89, 0.93))],
    [plan([S, C, T, T, L], (0, 1), (2, 4), (0.9, 0.95), walls=1),
     plan([S, S, C, T, L, L], (0, 1), (2, 4), (0.9, 0.96)),
     plan([S, C, T, X, L], (0, 1), (2, 4), (0.91, 0.96), walls=2)],
    None,  # stage 20: rush hour
]

# The rush-hour pool: the 19 layouts the draw reaches (stage 5 draws mostly from 9..13, stages 10 and 15
# more and more often from 0..8, stage 20 from 0..8 or the hardest, 15..18; the draw never gives 14, which
# is kept playable between them). Every range holds more layouts than a stage has trains, since a stage
# never gives one twice. 9..13 are already a peak over stage 4; 0..8 lift stages 10 and 15 above the
# stages before them; 15..18 make stage 20 the hardest of the game, with more than one seating each.
RUSH_LAYOUTS = 19
RUSH_EASY = [plan([S, C, T, T], (3, 6), (6, 600), (0.7, 0.76)),
             plan([ANY3, C, T, X], (3, 6), (6, 400), (0.7, 0.76), walls=1)]
RUSH_MID = [plan([S, C, T, X, L], (1, 2), (2, 20), (0.92, 0.97)),
            plan([S, C, C, T, L, L], (0, 2), (2, 12), (0.92, 0.97), walls=1)]
RUSH_MIDDLE = plan([S, C, T, T, L], (2, 4), (3, 60), (0.75, 0.85))
RUSH_HARD = [plan([S, C, T, L, L, T], (0, 1), (2, 4), (0.97, 1.0)),
             plan([C, T, X, L, L], (0, 1), (2, 6), (0.96, 1.0))]


# Trains drawn again (stage, train): how many times, because the draw missed its stage's place on the
# curve or the built-in player could not seat it without a bump (tools/stagegen/measure.py).
TRAIN_REDRAWS = {(13, 1): 3, (14, 2): 1, (14, 3): 2}

# Layouts drawn again (how many times), because the built-in player could not seat the first draw without
# bumping someone: in a rush-hour stage every draw must leave the best play clean, or the stage's
# thresholds would have to cover the worst draw and could not be tight.
RUSH_REDRAWS = {1: 1, 2: 1, 3: 2, 5: 1, 16: 2}


def rush_plan(index):
    if 9 <= index <= 13:
        return RUSH_EASY[index % 2]
    if index == 14:
        return RUSH_MIDDLE
    if 15 <= index <= 18:
        return RUSH_HARD[index % 2]
    return RUSH_MID[index % 2]


# Star thresholds t0, t1, t2, one apart. t0 is the most the built-in player (--autoplay, which plans
# every drop for the fewest bumps) paid on the stage over seeds 1..30 (tools/stagegen/measure.py), plus
# two up to stage 9, which forgive a slip, and plus one from stage 10 on, where the third star asks for
# close to the best play (a bump more or less that comes and goes with the crowd does not take it). The
# rush-hour stages draw their trains, so theirs cover the worst draws.
THRESHOLD_BASES = [2, 2, 2, 2, 2, 3, 2, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2]


def thresholds(stage):
    first = THRESHOLD_BASES[stage - 1]
    return [first, first + 1, first + 2]


RUSH_STAGES = {5, 10, 15, 20}


def waiting_spots(variant, slot):
    """Where a group's people stand waiting in its slot, anchored at its last person as the piece
    templates anchor it."""
    cells = FOOTPRINTS[variant]
    last_row, last_column = cells[-1]
    x, z = SLOTS[slot]
    return [(x + (c - last_column) * PITCH[0], z + (last_row - r) * PITCH[1]) for r, c in cells]


def waiting_box(spots):
    """(x0, x1, z0, z1) a waiting group covers seen from the camera: its people with room around them,
    and the slant towards the train."""
    xs, zs = [x for x, _ in spots], [z for _, z in spots]
    return (min(xs) - PITCH[0] / 2, max(xs) + PITCH[0] / 2, min(zs) - PITCH[1] / 2,
            max(zs) + PITCH[1] / 2 + SLANT_ROWS * PITCH[1])


def slots_clear(pieces):
    """Every waiting group has a person that no other group covers, so a finger can pick it up."""
    spots = [waiting_spots(v, k) for k, v in enumerate(pieces)]
    boxes = [waiting_box(s) for s in spots]
    for i, own in enumerate(spots):
        def covered(spot):
            return any(b[0] < spot[0] < b[1] and b[2] < spot[1] < b[3] for j, b in enumerate(boxes) if j != i)
        if all(covered(spot) for spot in own):
            return False
    return True


def pick_pieces(rng, families):
    while True:
        pieces = [rng.choice(family) for family in families]
        if not (all(pieces.count(v) <= MAX_OF_ONE_VARIANT for v in pieces) and len(set(pieces)) >= len(pieces) - 1):
            continue
        for _ in range(30):
            rng.shuffle(pieces)
            if slots_clear(pieces):
                return pieces


def stand_pieces(rng, pieces, taken=0):
    """Seats the pieces at random without overlap on seats not in `taken`; the mask of their seats, or
    None when they jam."""
    walls = taken
    for variant in sorted(pieces, key=lambda v: -len(FOOTPRINTS[v])):
        options = [m for m in FOOTINGS[variant] if m & taken == 0]
        if not options:
            return None
        taken |= rng.choice(options)
    return taken & ~walls


def dead_end_share(pieces, free, tries, rng):
    """Share of random players who get stuck: pieces in a random order, each on a random place it fits."""
    stuck = 0
    for _ in range(tries):
        left = free
        order = pieces[:]
        rng.shuffle(order)
        for variant in order:
            options = [m for m in FOOTINGS[variant] if m & left == m]
            if not options:
                stuck += 1
                break
            left &= ~rng.choice(options)
    return stuck / tries


def wall_mask(rng, walls):
    """Full columns of bystanders, never side by side and never at the ends, so lanes form between."""
    while True:
        columns = sorted(rng.sample(range(1, COLUMNS - 1), walls))
        if all(b - a > 1 for a, b in zip(columns, columns[1:])):
            return sum(1 << (row * COLUMNS + column) for row in range(ROWS) for column in columns)


def build_train(rng, train_plan, cap, candidates=80):
    """A train that meets the plan: (pieces, free seat mask, seatings counted up to cap). Of the first
    candidates that have the spare seats and seatings asked for, the one whose share of stuck random
    play lies nearest the middle of the plan's range."""
    target = sum(train_plan.dead_end) / 2
    found = []
    for _ in range(200000):
        pieces = pick_pieces(rng, train_plan.families)
        walls = wall_mask(rng, train_plan.walls) if train_plan.walls else 0
        seated = stand_pieces(rng, pieces, walls)
        if seated is None:
            continue
        rest = [s for s in range(SEATS) if not (seated | walls) >> s & 1]
        spare = rng.randint(*train_plan.spare)
        if spare > len(rest):
            continue
        taken = rng.sample(rest, len(rest) - spare)
        free = ((1 << SEATS) - 1) & ~walls & ~sum(1 << s for s in taken)
        least, most = train_plan.seatings
        seatings = count_seatings(pieces, free, cap if most is None else most + 1)
        if not (seatings >= least and (most is None or seatings <= most)):
            continue
        if train_plan.dead_end == (0.0, 1.0):
            return pieces, free, seatings
        share = dead_end_share(pieces, free, 400, rng)
        found.append((abs(share - target), len(found), pieces, free, seatings))
        if len(found) == candidates or found[-1][0] < 0.01:
            break
    if not found:
        sys.exit("stagegen: no train meets the plan %r" % vars(train_plan))
    _, _, pieces, free, seatings = min(found)
    return pieces, free, seatings


def rows_of(free):
    return [[1 if free >> (row * COLUMNS + column) & 1 else 0 for column in range(COLUMNS)]
            for row in range(ROWS)]


def train_record(pieces, free, piece_key, row_keys):
    rows = rows_of(free)
    return {piece_key: pieces, row_keys[0]: rows[0], row_keys[1]: rows[1], row_keys[2]: rows[2],
            "LimitPlace": len(pieces)}


def write_file(path, records):
    """A bare JSON array, one key per line, so that the three rows of a train read as its floor."""
    lines = ["["]
    for k, record in enumerate(records):
        fields = ['    "%s": %s' % (key, json.dumps(value, separators=(", ", ": ")))
                  for key, value in record.items()]
        lines.append("  {\n" + ",\n".join(fields) + "\n  }" + ("," if k + 1 < len(records) else ""))
    lines.append("]")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "resources",
                                                       "TextAsset", "Stage"))
    parser.add_argument("--cap", type=int, default=5000, help="stop counting seatings here")
    parser.add_argument("--stage-check", default=os.path.join(os.path.dirname(__file__), "..", "..", "build",
                                                               "stage-check"))
    args = parser.parse_args()
    FOOTPRINTS.update(read_footprints(args.stage_check))
    FOOTINGS.update({v: footings(v) for v in FOOTPRINTS})
    global PITCH
    slots, PITCH = read_slots(args.stage_check)
    SLOTS.extend(slots)
    door_keys = ("piece", ("isPlaced1", "isPlaced2", "isPlaced3"))
    rush_keys = ("Tiles", ("IsPlaced1", "IsPlaced2", "IsPlaced3"))

    main_records, doors = [], [[], [], []]
    for number, stage in enumerate(STAGES, start=1):
        main_records.append({"rushHour": 1 if number in RUSH_STAGES else 0, "undoCount": thresholds(number)})
        # A rush-hour stage never reads its own train records; they still hold sound trains of the
        # stage before, so every record of every file can be played.
        trains = stage if stage is not None else STAGES[number - 2]
        for train, train_plan in enumerate(trains):
            # Each train from its own stream, so one can be drawn again without changing the others.
            redraw = TRAIN_REDRAWS.get((number, train + 1), 0)
            train_rng = random.Random("%d stage %d train %d draw %d" % (args.seed, number, train + 1, redraw))
            pieces, free, seatings = build_train(train_rng, train_plan, args.cap)
            doors[train].append(train_record(pieces, free, *door_keys))
            print("stage %2d train %d: %-20s %2d people, %2d free, %s seatings, %2.0f %% stuck"
                  % (number, train + 1, pieces, sum(len(FOOTPRINTS[v]) for v in pieces),
                     bin(free).count("1"), "%d+" % seatings if seatings >= args.cap else seatings,
                     100 * dead_end_share(pieces, free, 1000, random.Random(0))))

    rush_records = []
    for index in range(RUSH_LAYOUTS):
        # Each layout from its own stream, so one can be drawn again without changing the others.
        layout_rng = random.Random("%d rush %d draw %d" % (args.seed, index, RUSH_REDRAWS.get(index, 0)))
        pieces, free, seatings = build_train(layout_rng, rush_plan(index), args.cap)
        rush_records.append(train_record(pieces, free, *rush_keys))
        print("rush layout %2d: %-20s %2d free, %d seatings" % (index, pieces, bin(free).count("1"), seatings))

    os.makedirs(args.out, exist_ok=True)
    write_file(os.path.join(args.out, "Main.json"), main_records)
    for train in range(3):
        write_file(os.path.join(args.out, "Door%d.json" % (train + 1)), doors[train])
    write_file(os.path.join(args.out, "RushHour.json"), rush_records)


if __name__ == "__main__":
    main()
