# SPDX-License-Identifier: GPL-3.0-or-later
"""The critical-hit window: the four results a screen reader reads after each
roll, checked against the location and severity rules."""

import pytest

from session import changed, wait_for
from tools import open_window

AREAS = {
    "Humanoids": ["Right leg", "Right leg", "Left leg", "Left leg", "Abdomen", "Torso", "Torso",
                  "Right arm", "left arm", "Head"],
    "Animals": ["Right foreleg/wing", "Left foreleg/wing", "Right hind leg", "Left hind leg",
                "Tail (for snakes or fish, 1-5 tail is hit", "Abdomen", "Abdomen", "Torso/chest", "Torso/chest",
                "Head"],
    "Monsters": ["Right foreleg/claw/wing", "Left foreleg/claw/wing", "Right hind leg", "Left hind leg",
                 "Tail (for snakelike or fishlike monsters, 1-5 tail is hit", "Abdomen", "Abdomen",
                 "Torso/chest", "Torso/chest", "Head"],
}

ROLLS = 4


def shown(critical):
    """(location, area, severity, effect) as a screen reader reads them."""
    (area, location), (effect, severity) = critical.rows("Area Hit", "Effect")
    return location, area, severity, effect


def pick(critical, frame, caption):
    option = next(n for n in critical.options(frame) if n.name == caption)
    critical.click(option)
    wait_for(lambda: critical.checked(option), 5.0, f"{caption!r} to be selected")


def test_opens_with_defaults_and_initial_results(app):
    critical = open_window(app, "Critical Hits")
    selected = [[n.name for n in critical.options(frame) if critical.checked(n)]
                for frame in ("Weapon Size", "Weapon Type", "Target")]
    assert selected == [["Smaller than target"], ["Slashing"], ["Humanoids"]]
    assert shown(critical) == ("0", "", "0", "")


@pytest.mark.parametrize("size,weapon,target,severities", [
    ("Smaller than target", "Slashing", "Humanoids", range(1, 7)),
    ("Equal to target size", "Piercing", "Animals", range(2, 9)),
    ("One size larger than target", "Blunt", "Monsters", range(2, 13)),
    ("Two sizes or larger than target", "Slashing", "Animals", range(2, 17)),
])
def test_each_roll_shows_location_area_severity_and_effect(app, size, weapon, target, severities):
    critical = open_window(app, "Critical Hits")
    pick(critical, "Weapon Size", size)
    pick(critical, "Weapon Type", weapon)
    pick(critical, "Target", target)
    results = shown(critical)
    for _ in range(ROLLS):
        critical.press("Roll")
        # The first roll fills the empty boxes; a later one may repeat the last.
        wait_for(lambda: shown(critical)[3], 5.0, "an effect text")
        results = changed(lambda: shown(critical), results)
        location, area, severity, effect = results
        assert location.isdigit() and 1 <= int(location) <= 10, location
        assert area == AREAS[target][int(location) - 1]
        assert severity.isdigit() and int(severity) in severities, severity
        assert effect.strip()
