#!/usr/bin/python3
"""Prints the accessibility tree of the running program as a screen reader sees it (role, name,
states): a manual check of what the windows say about themselves. Run inside the session of
tools/desktop-session.sh with the program started (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)."""
import sys

import pyatspi


def dump(node, depth, limit):
    if depth > limit:
        return
    try:
        role = node.getRoleName()
        name = node.name
        states = node.getState().getStates()
    except Exception:  # a node that went away while it was read
        return
    marks = [pyatspi.stateToString(s) for s in states if s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_CHECKED)]
    print("  " * depth + f"{role} '{name}'" + (f" [{', '.join(marks)}]" if marks else ""))
    if role in ("table cell", "menu item") and depth > 2:
        return
    for i in range(min(node.childCount, 40)):
        dump(node.getChildAtIndex(i), depth + 1, limit)


def main():
    limit = int(sys.argv[1]) if len(sys.argv) > 1 else 6
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower().startswith("zendrik"):
            dump(app, 0, limit)


if __name__ == "__main__":
    main()
