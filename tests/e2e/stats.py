# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading the statistics view as a screen reader does, and checking the chart
files it saves. For the scenarios that open it from the Session Log."""

import struct
import xml.etree.ElementTree as ElementTree

import pyatspi

# A verdict line reads "Verdict: ..."; the figures label holds one figure a line.
FIGURE_PREFIXES = ("Results:", "χ² =", "p =", "Verdict:")


def figures(window):
    """The figures under the chart, as the label's accessible name gives them:
    {"Results": "240", "p": "0.9985", "Verdict": "nothing unusual ...", "χ²": "..."};
    empty while no figures show."""
    label = next((n for n in window.all(pyatspi.ROLE_LABEL) if n.name.startswith("Results: ")), None)
    found = {}
    if label is None:
        return found
    for line in label.name.splitlines():
        for prefix in FIGURE_PREFIXES:
            if line.startswith(prefix):
                key = prefix.rstrip(":= ").strip()
                found[key] = line[len(prefix):].strip()
    return found


def table(window, name="Values"):
    """The table a screen reader reads beside the chart: its header and its rows of texts."""
    node = window.one(pyatspi.ROLE_TABLE, name)
    cells = node.queryTable()
    header = [cells.getColumnDescription(c) for c in range(cells.nColumns)]
    rows = [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)] for r in range(cells.nRows)]
    return header, rows


def png_size(path):
    """Width and height of a PNG file; fails on anything that is not one."""
    with open(path, "rb") as file:
        head = file.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file"
    assert head[12:16] == b"IHDR"
    return struct.unpack(">II", head[16:24])


def svg_size(path):
    """Width and height of an SVG drawing in CSS pixels (96 to the inch)."""
    root = ElementTree.parse(path).getroot()
    assert root.tag.endswith("svg"), f"{path} is not an SVG drawing"

    def pixels(text):
        if text.endswith("mm"):
            return float(text[:-2]) * 96 / 25.4
        return float(text[:-2] if text.endswith("px") else text)
    return round(pixels(root.get("width")), 2), round(pixels(root.get("height")), 2)
