"""The game's state file as the end-to-end and installation tests see it:
its name, its layout and states built from plain values.

The state is 98 numbers, each followed by "|": 25 settings and their
checksum, 8 badge words and theirs, then three score lists of ten (best,
last) pairs, each closed by its checksum. The game loads it record by
record and says so on standard output."""

import glob

STATE = ".vantixstate"
NUMBERS = 98
SETTINGS = 25
BADGES_AT = 26
BADGE_WORDS = 8
SCORES_AT = 35
SCORE_RECORD = 21
# The first (best, last) pair of game mode 2, the game's mode.
MODE2_BEST0 = SCORES_AT + SCORE_RECORD
MODE2_LAST0 = MODE2_BEST0 + 1

ALL_LOADED = ["Settings Loaded", "Badges Loaded", "Highscore 0 Loaded",
              "Highscore 1 Loaded", "Highscore 2 Loaded"]


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def make_state(settings, badges, scores):
    """The state text of 25 settings, 256 badge flags and 60 scores (the
    best of the three lists, then their last games)."""
    numbers = list(settings) + [s32(sum(i * v for i, v in enumerate(settings)))]
    words = [s32(sum(1 << j for j in range(32) if badges[32 * q + j]))
             for q in range(BADGE_WORDS)]
    numbers += words + [s32(sum(words))]
    for lst in range(3):
        total = 0
        for k in range(10):
            best, last = scores[10 * lst + k], scores[10 * lst + 30 + k]
            numbers += [best, last]
            total += (k + 4) * best + (lst + k + 3) * last
        numbers.append(s32(total))
    return "".join("%d|" % n for n in numbers)


def parse_state(text):
    """Settings, badge flags and scores of a state whose checksums all hold."""
    fields = text.split("|")
    assert len(fields) == NUMBERS + 1 and fields[NUMBERS] == "", text
    n = [int(f) for f in fields[:NUMBERS]]
    settings, badge_words, scores = n[:SETTINGS], n[BADGES_AT:BADGES_AT + BADGE_WORDS], [0] * 60
    for lst in range(3):
        record = n[SCORES_AT + SCORE_RECORD * lst:SCORES_AT + SCORE_RECORD * (lst + 1)]
        for k in range(10):
            scores[10 * lst + k], scores[10 * lst + 30 + k] = record[2 * k], record[2 * k + 1]
    badges = [bool((badge_words[b // 32] >> (b % 32)) & 1) for b in range(256)]
    assert make_state(settings, badges, scores) == text, "checksums do not hold: " + text
    return settings, badges, scores


def first_run_settings():
    settings = [0] * SETTINGS
    settings[5], settings[10], settings[11], settings[12] = 1, 64, 64, 10
    return settings


def load_messages(game):
    """What the game said about loading its state, in order."""
    known = ("Settings ", "Badge", "Highscore ")
    return [line for line in game.output().splitlines() if line.startswith(known)]


def read(path):
    """The bytes of a file, None when there is none."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def text(game):
    """The game's state file as text, None when there is none."""
    data = read(game.path(STATE))
    return None if data is None else data.decode("latin-1")


def leftovers(game):
    """Temporary files of saves in the game's working folder."""
    return glob.glob(game.path(STATE + ".tmp*"))
