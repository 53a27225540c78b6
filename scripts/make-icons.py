#!/usr/bin/env python3
"""Writes the desktop program's command icons (src/ui/resources/icons/*.svg).

Each icon is a small drawing of simple shapes on a 32x32 grid; run again after changing one.
"""
import os

BLUE, LIGHT, YELLOW, RED, GREEN, GREY = "#1d4f91", "#9fd3ff", "#ffcc33", "#d9453b", "#3a9d4a", "#6a7480"

ICONS = {
    "new": f'<path d="M8 3h11l6 6v20H8z" fill="#fff" stroke="{BLUE}" stroke-width="2"/><path d="M19 3v6h6" fill="none" stroke="{BLUE}" stroke-width="2"/><path d="M16 15v9M11.5 19.5h9" stroke="{GREEN}" stroke-width="3"/>',
    "open": f'<path d="M3 8h9l3 3h14v16H3z" fill="{YELLOW}" stroke="{GREY}" stroke-width="2"/><path d="M3 27l5-11h23l-5 11z" fill="#ffe08a" stroke="{GREY}" stroke-width="2"/>',
    "save": f'<rect x="4" y="4" width="24" height="24" rx="2" fill="{BLUE}"/><rect x="9" y="4" width="14" height="9" fill="#fff"/><rect x="8" y="18" width="16" height="10" fill="{LIGHT}"/>',
    "print": f'<rect x="9" y="3" width="14" height="9" fill="#fff" stroke="{GREY}" stroke-width="2"/><rect x="3" y="11" width="26" height="12" rx="2" fill="{GREY}"/><rect x="9" y="19" width="14" height="10" fill="#fff" stroke="{GREY}" stroke-width="2"/>',
    "find": f'<circle cx="13" cy="13" r="8" fill="{LIGHT}" stroke="{BLUE}" stroke-width="3"/><path d="M19 19l9 9" stroke="{BLUE}" stroke-width="4" stroke-linecap="round"/>',
    "stop": f'<path d="M11 3h10l8 8v10l-8 8H11l-8-8V11z" fill="{RED}"/><rect x="9" y="14" width="14" height="4" fill="#fff"/>',
    "region": f'<circle cx="16" cy="16" r="13" fill="{LIGHT}" stroke="{BLUE}" stroke-width="2"/><path d="M3 16h26M16 3c-6 7-6 19 0 26M16 3c6 7 6 19 0 26" fill="none" stroke="{BLUE}" stroke-width="2"/>',
    "help": f'<circle cx="16" cy="16" r="13" fill="{BLUE}"/><path d="M11.5 12a4.5 4.5 0 1 1 6 4.2c-1.2.5-1.5 1.3-1.5 2.8" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round"/><circle cx="16" cy="24" r="2" fill="#fff"/>',
    "datastore": f'<ellipse cx="16" cy="8" rx="11" ry="4" fill="{LIGHT}" stroke="{BLUE}" stroke-width="2"/><path d="M5 8v16c0 2.2 4.9 4 11 4s11-1.8 11-4V8" fill="{LIGHT}" stroke="{BLUE}" stroke-width="2"/><path d="M5 16c0 2.2 4.9 4 11 4s11-1.8 11-4" fill="none" stroke="{BLUE}" stroke-width="2"/>',
    "theme": f'<rect x="3" y="5" width="12" height="22" fill="{BLUE}"/><rect x="17" y="5" width="12" height="22" fill="#fff" stroke="{BLUE}" stroke-width="2"/>',
    "tray": f'<rect x="3" y="5" width="26" height="18" rx="2" fill="#fff" stroke="{GREY}" stroke-width="2"/><rect x="3" y="25" width="26" height="4" fill="{GREY}"/><path d="M16 9v9M12 14l4 4 4-4" fill="none" stroke="{BLUE}" stroke-width="2.5"/>',
    "settings": f'<circle cx="16" cy="16" r="9" fill="none" stroke="{GREY}" stroke-width="6" stroke-dasharray="4 3"/><circle cx="16" cy="16" r="6" fill="{LIGHT}" stroke="{GREY}" stroke-width="2"/>',
    "report-html": f'<path d="M6 3h14l6 6v20H6z" fill="#fff" stroke="{BLUE}" stroke-width="2"/><path d="M12 15l-4 4 4 4M20 15l4 4-4 4" fill="none" stroke="{GREEN}" stroke-width="2.5"/>',
    "report-pdf": f'<path d="M6 3h14l6 6v20H6z" fill="#fff" stroke="{RED}" stroke-width="2"/><rect x="9" y="15" width="14" height="8" fill="{RED}"/>',
    "customize": f'<path d="M6 3h14l6 6v20H6z" fill="#fff" stroke="{GREY}" stroke-width="2"/><path d="M10 24l10-10 3 3-10 10h-3z" fill="{YELLOW}" stroke="{GREY}" stroke-width="1.5"/>',
    "statistics": f'<rect x="4" y="18" width="6" height="10" fill="{LIGHT}"/><rect x="13" y="11" width="6" height="17" fill="{BLUE}"/><rect x="22" y="5" width="6" height="23" fill="{GREEN}"/>',
    "addurls": f'<circle cx="16" cy="16" r="13" fill="{LIGHT}" stroke="{BLUE}" stroke-width="2"/><path d="M16 9v14M9 16h14" stroke="{BLUE}" stroke-width="3.5"/>',
}

def main():
    folder = os.path.join(os.path.dirname(__file__), "..", "src", "ui", "resources", "icons")
    for name, body in ICONS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
                    + body + "</svg>\n")

if __name__ == "__main__":
    main()
