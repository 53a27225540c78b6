#!/usr/bin/env python3
"""Draws the 16x16 tab icons of the tab views (src/ui/resources/icons/tab-N.svg).

The image strip of the tab views has room for 13 images; the views use the indexes named in
src/ui/resources/TabIcons.cpp. Run again after changing a drawing here.
"""
import os

HERE = os.path.join(os.path.dirname(__file__), "..", "src", "ui", "resources", "icons")

SHAPES = {
    # 0 page
    0: '<rect x="3" y="1.5" width="10" height="13" rx="1" fill="#fff" stroke="#567"/>',
    # 1 folder
    1: '<path d="M1.5 4.5h5l1.5 1.5h6.5v8h-13z" fill="#f3d27a" stroke="#a07818"/>',
    # 2 globe: URLs
    2: '<circle cx="8" cy="8" r="6.5" fill="#cfe6ff" stroke="#2a6ab8"/>'
       '<ellipse cx="8" cy="8" rx="2.8" ry="6.5" fill="none" stroke="#2a6ab8"/>'
       '<path d="M1.5 8h13M2.5 5h11M2.5 11h11" stroke="#2a6ab8" fill="none"/>',
    # 3 key: keywords
    3: '<circle cx="5" cy="8" r="3.5" fill="#f5c542" stroke="#8a6a10"/>'
       '<circle cx="4.2" cy="8" r="1.1" fill="#fff"/>'
       '<path d="M8.5 8h6v2.5M12 8v2" stroke="#8a6a10" stroke-width="1.6" fill="none"/>',
    # 4 angle brackets: HTML
    4: '<path d="M6 3.5 1.8 8 6 12.5M10 3.5l4.2 4.5-4.2 4.5" stroke="#7a3db8" '
       'stroke-width="1.8" fill="none"/>',
    # 5 lines of text: titles, page text
    5: '<rect x="1.5" y="1.5" width="13" height="13" rx="1" fill="#fff" stroke="#567"/>'
       '<path d="M4 5h8M4 8h8M4 11h5" stroke="#345" stroke-width="1.3"/>',
    # 6 chain: links
    6: '<rect x="1.5" y="6" width="7" height="4.5" rx="2.2" fill="none" stroke="#2a7a3a" '
       'stroke-width="1.5"/><rect x="7.5" y="5.5" width="7" height="4.5" rx="2.2" '
       'fill="none" stroke="#2a7a3a" stroke-width="1.5"/>',
    # 7 three bars side by side: rank comparison
    7: '<rect x="1.5" y="6" width="3.5" height="8.5" fill="#4f8de0"/>'
       '<rect x="6.25" y="2" width="3.5" height="12.5" fill="#e0a23f"/>'
       '<rect x="11" y="8" width="3.5" height="6.5" fill="#5ab06b"/>',
    # 8 magnifier
    8: '<circle cx="6.5" cy="6.5" r="4.5" fill="#e8f4ff" stroke="#345" stroke-width="1.5"/>'
       '<path d="M10 10l4.5 4.5" stroke="#345" stroke-width="2"/>',
    # 9 target: competition
    9: '<circle cx="8" cy="8" r="6.5" fill="#fff" stroke="#c0392b" stroke-width="1.5"/>'
       '<circle cx="8" cy="8" r="3.8" fill="#fff" stroke="#c0392b" stroke-width="1.5"/>'
       '<circle cx="8" cy="8" r="1.4" fill="#c0392b"/>',
    # 10 envelope
    10: '<rect x="1.5" y="3.5" width="13" height="9" fill="#fff" stroke="#567"/>'
        '<path d="M1.5 3.5 8 9l6.5-5.5" fill="none" stroke="#567"/>',
    # 11 gear
    11: '<circle cx="8" cy="8" r="4.5" fill="#bbb" stroke="#555" stroke-width="2" '
        'stroke-dasharray="2 1.5"/><circle cx="8" cy="8" r="1.6" fill="#fff"/>',
    # 12 pie: statistics
    12: '<circle cx="8" cy="8" r="6.5" fill="#4f8de0"/>'
        '<path d="M8 8V1.5A6.5 6.5 0 0 1 14.5 8z" fill="#e0a23f"/>'
        '<path d="M8 8h6.5A6.5 6.5 0 0 1 10.5 14z" fill="#5ab06b"/>',
}

for index, body in SHAPES.items():
    with open(os.path.join(HERE, "tab-%d.svg" % index), "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" '
                  'viewBox="0 0 16 16">%s</svg>\n' % body)
