#!/usr/bin/env python3
"""Writes the five stage files of Boarding (resources/TextAsset/Stage/*.json).

Every train is built the way it will be solved: the pieces are first stood on the 3 x 10 floor without
overlap, then bystanders take seats the pieces left, all but a few spare ones. So every train has at
least one seating, and how many spare seats and how many seatings it has set its difficulty. A train
is kept only when its count of seatings lies in the range its stage asks for; the ranges narrow from
the first stage to the last. The same seed always writes the same files.

  tools/stagegen/stagegen.py [--seed N] [--out DIR]

Standard library only. build/stage-check checks and solves what this writes.
"""

import argparse
import json
import os
import random
import sys

ROWS, COLUMNS = 3, 10
SEATS = ROWS * COLUMNS
MAX_OF_ONE_VARIANT = 3

# Formation of each variant: (row, column) cells in reading order; row 0 faces seat row 1.
FOOTPRINTS = {
    1: [(0, 0)],
    2: [(0, 0), (0, 1)],
    3: [(0, 0), (1, 0)],
    4: [(0, 0), (0, 1), (0, 2)],
    5: [(0, 0), (1, 0), (2, 0)],
    6: [(0, 0), (0, 1), (1, 1)],
    7: [(0, 0), (0, 1), (1, 0)],
    8: [(0, 0), (1, 0), (1, 1)],
    9: [(0, 1), (1, 0), (1, 1)],
    10: [(0, 1), (1, 0), (1, 1), (1, 2), (2, 1)],
    11: [(0, 0), (0, 1), (0, 2), (1, 1)],
    12: [(0, 1), (1, 0), (1, 1), (2, 1)],
    13: [(0, 1), (1, 0), (1, 1), (1, 2)],
    14: [(0, 0), (1, 0), (1, 1), (2, 0)],
    15: [(0, 0), (0, 1), (0, 2), (0, 3), (1, 1), (1, 2)],
    16: [(0, 1), (0, 2), (1, 0), (1, 1), (1, 2), (1, 3)],
    17: [(0, 0), (0, 1), (0, 2), (1, 0), (1, 1), (2, 0)],
    18: [(0, 2), (1, 1), (1, 2), (2, 0), (2, 1), (2, 2)],
    19: [(0, 0), (1, 0), (1, 1), (2, 0), (2, 1), (2, 2)],
    20: [(0, 0), (0, 1), (0, 2), (1, 1), (1, 2), (2, 2)],
}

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


FOOTINGS = {v: footings(v) for v in FOOTPRINTS}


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
    """What one train asks for: how many pieces of which families, bystanders, spare seats, seatings."""

    def __init__(self, families, bystanders, spare, seatings):
        self.families = families      # one list of variants per piece
        self.bystanders = bystanders  # (least, most)
        self.spare = spare            # (least, most) free seats left over after the pieces
        self.seatings = seatings      # (least, most) distinct seatings; most may be None


plan = TrainPlan


S, C, T, X, L = SMALL, CORNER, TEE, CROSS, LARGE
ANY3 = SMALL[3:] + CORNER         # any three-person formation

# Stage by stage, three trains each. Early: a few short lines on an almost empty floor. Then corners and
# tees, the cross, the six-person blocks; fewer spare seats and fewer seatings as the stages go on, until
# the last ones leave no seat spare and only one or two seatings.
STAGES = [
    [plan([S, S], (2, 3), (18, 30), (200, None)),
     plan([S, S], (3, 4), (16, 30), (150, None)),
     plan([S, S, S], (3, 4), (14, 30), (150, None))],
    [plan([S, S, ANY3], (4, 5), (10, 30), (100, None)),
     plan([S, ANY3, ANY3], (4, 6), (10, 30), (80, None)),
     plan([S, ANY3, ANY3], (5, 6), (10, 30), (60, None))],
    [plan([ANY3, ANY3, C], (6, 8), (8, 30), (40, None)),
     plan([S, C, C], (6, 8), (8, 30), (30, None)),
     plan([S, ANY3, C, C], (6, 8), (6, 30), (30, None))],
    [plan([S, C, C, T], (7, 9), (6, 14), (20, 3000)),
     plan([ANY3, C, T, T], (7, 9), (5, 12), (15, 2000)),
     plan([S, C, T, T], (8, 10), (4, 10), (10, 1500))],
    None,  # stage 5: rush hour
    [plan([S, C, T, T], (8, 10), (4, 9), (10, 800)),
     plan([ANY3, C, C, T, T], (7, 9), (3, 7), (8, 500)),
     plan([S, C, T, T, T], (7, 9), (3, 6), (6, 400))],
    [plan([S, C, T, X], (9, 11), (3, 6), (6, 300)),
     plan([S, C, C, T, X], (8, 10), (3, 5), (5, 200)),
     plan([ANY3, C, T, T, X], (7, 9), (2, 5), (4, 150))],
    [plan([S, C, T, L], (9, 11), (3, 5), (4, 120)),
     plan([S, C, T, T, L], (7, 9), (2, 4), (4, 100)),
     plan([S, S, C, T, L], (8, 10), (2, 4), (3, 80))],
    [plan([S, C, T, X, L], (6, 8), (2, 4), (3, 60)),
     plan([S, C, C, T, L], (7, 9), (2, 4), (3, 50)),
     plan([C, T, T, L, S], (6, 8), (2, 3), (2, 40))],
    None,  # stage 10: rush hour
    [plan([S, C, T, L, L], (4, 7), (1, 3), (2, 30)),
     plan([S, S, C, T, X, L], (4, 7), (1, 3), (2, 30)),
     plan([S, C, T, T, L], (5, 8), (1, 3), (2, 24))],
    [plan([S, C, C, T, L, L], (3, 6), (1, 2), (2, 20)),
     plan([S, S, C, T, T, L], (5, 8), (1, 2), (2, 16)),
     plan([S, C, T, X, L], (6, 9), (1, 2), (1, 12))],
    [plan([S, S, C, T, L, L], (4, 7), (1, 2), (1, 10)),
     plan([C, T, X, L, L], (5, 8), (0, 2), (1, 10)),
     plan([S, C, C, T, L, L], (3, 6), (0, 2), (1, 8))],
    [plan([S, C, T, L, L], (7, 10), (0, 1), (1, 6)),
     plan([S, S, C, T, L, L], (5, 8), (0, 1), (1, 6)),
     plan([S, C, T, X, L, L], (2, 5), (0, 1), (1, 6))],
    None,  # stage 15: rush hour
    [plan([S, C, T, L, L], (7, 10), (0, 1), (1, 4)),
     plan([S, S, C, T, L, L], (5, 8), (0, 1), (1, 4)),
     plan([C, T, X, L, L], (5, 8), (0, 1), (1, 4))],
    [plan([S, C, T, L, L], (8, 10), (0, 0), (1, 3)),
     plan([S, S, C, T, L, L], (6, 8), (0, 0), (1, 3)),
     plan([S, C, C, T, L, L], (4, 7), (0, 0), (1, 3))],
    [plan([C, T, X, L, L], (5, 8), (0, 0), (1, 2)),
     plan([S, C, T, T, L, L], (3, 6), (0, 0), (1, 2)),
     plan([S, S, T, X, L, L], (3, 6), (0, 0), (1, 2))],
    [plan([C, T, T, L, L], (6, 9), (0, 0), (1, 1)),
     plan([S, C, T, X, L, L], (2, 5), (0, 0), (1, 1)),
     plan([S, C, T, T, L, L], (2, 5), (0, 0), (1, 1))],
    None,  # stage 20: rush hour
]

# The rush-hour pool. Stage 5 draws mostly from 9..13, so those are the easiest; 0..8 come more often
# as the rush-hour stages go on, and stage 20 draws from them or from the hardest, 15..18. Layouts 14 and
# 19 are never drawn and sit at the middle.
RUSH_EASY = [plan([S, C, T, T], (7, 9), (4, 8), (10, 1000))]
RUSH_MID = [plan([S, C, T, X, L], (7, 9), (2, 4), (3, 100)),
            plan([S, C, C, T, L], (7, 9), (2, 4), (3, 80))]
RUSH_HARD = [plan([S, C, T, L, L], (7, 10), (0, 1), (1, 4))]


def rush_plan(index):
    if 9 <= index <= 13:
        return RUSH_EASY[0]
    if 15 <= index <= 18:
        return RUSH_HARD[0]
    return RUSH_MID[index % 2]


# Star thresholds t0, t1, t2, one apart. The base t0 of the first stages forgives a slip; from stage 10
# on it is what the built-in player (--autoplay, which plans every drop for the fewest bumps) pays on
# the stage, plus one, since a bump more or less comes and goes with the crowd: the third star asks for
# close to the best play. Stage 20 draws its trains from the rush-hour pool, so its base covers the
# hardest draws.
THRESHOLD_BASES = [1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 2, 3, 1, 2, 3, 5]


def thresholds(stage):
    first = THRESHOLD_BASES[stage - 1]
    return [first, first + 1, first + 2]


RUSH_STAGES = {5, 10, 15, 20}


def pick_pieces(rng, families):
    while True:
        pieces = [rng.choice(family) for family in families]
        if all(pieces.count(v) <= MAX_OF_ONE_VARIANT for v in pieces) and len(set(pieces)) >= len(pieces) - 1:
            rng.shuffle(pieces)
            return pieces


def stand_pieces(rng, pieces):
    """Seats the pieces at random without overlap; the mask of their seats, or None when they jam."""
    taken = 0
    for variant in sorted(pieces, key=lambda v: -len(FOOTPRINTS[v])):
        options = [m for m in FOOTINGS[variant] if m & taken == 0]
        if not options:
            return None
        taken |= rng.choice(options)
    return taken


def build_train(rng, train_plan, cap):
    """A train that meets the plan: (pieces, free seat mask, seatings counted up to cap)."""
    for _ in range(20000):
        pieces = pick_pieces(rng, train_plan.families)
        people = sum(len(FOOTPRINTS[v]) for v in pieces)
        seated = stand_pieces(rng, pieces)
        if seated is None:
            continue
        rest = [s for s in range(SEATS) if not seated >> s & 1]
        bystanders = rng.randint(*train_plan.bystanders)
        spare = len(rest) - bystanders
        if not train_plan.spare[0] <= spare <= train_plan.spare[1]:
            continue
        taken = rng.sample(rest, bystanders)
        free = ((1 << SEATS) - 1) & ~sum(1 << s for s in taken)
        least, most = train_plan.seatings
        seatings = count_seatings(pieces, free, cap if most is None else most + 1)
        if seatings >= least and (most is None or seatings <= most):
            return pieces, free, seatings
    sys.exit("stagegen: no train meets the plan %r" % vars(train_plan))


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
    args = parser.parse_args()
    rng = random.Random(args.seed)
    door_keys = ("piece", ("isPlaced1", "isPlaced2", "isPlaced3"))
    rush_keys = ("Tiles", ("IsPlaced1", "IsPlaced2", "IsPlaced3"))

    main_records, doors = [], [[], [], []]
    for number, stage in enumerate(STAGES, start=1):
        main_records.append({"rushHour": 1 if number in RUSH_STAGES else 0, "undoCount": thresholds(number)})
        # A rush-hour stage never reads its own train records; they still hold sound trains of the
        # stage before, so every record of every file can be played.
        trains = stage if stage is not None else STAGES[number - 2]
        for train, train_plan in enumerate(trains):
            pieces, free, seatings = build_train(rng, train_plan, args.cap)
            doors[train].append(train_record(pieces, free, *door_keys))
            print("stage %2d train %d: %-20s %2d people, %2d free, %s seatings"
                  % (number, train + 1, pieces, sum(len(FOOTPRINTS[v]) for v in pieces),
                     bin(free).count("1"), "%d+" % seatings if seatings >= args.cap else seatings))

    rush_records = []
    for index in range(20):
        pieces, free, seatings = build_train(rng, rush_plan(index), args.cap)
        rush_records.append(train_record(pieces, free, *rush_keys))
        print("rush layout %2d: %-20s %2d free, %d seatings" % (index, pieces, bin(free).count("1"), seatings))

    os.makedirs(args.out, exist_ok=True)
    write_file(os.path.join(args.out, "Main.json"), main_records)
    for train in range(3):
        write_file(os.path.join(args.out, "Door%d.json" % (train + 1)), doors[train])
    write_file(os.path.join(args.out, "RushHour.json"), rush_records)


if __name__ == "__main__":
    main()
