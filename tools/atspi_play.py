#!/usr/bin/python3
"""Plays a tournament in the desktop program as an arbiter with a screen reader would: through the
accessibility bus (what the windows say about themselves, their menu items and their tables) and
the keyboard (keys sent with xdotool to the window that has the focus). A manual check, not a test
of the build: it needs a display with a window manager and the accessibility services.

    eval "$(tools/desktop-session.sh start :77 /tmp/zendrik-play)"
    tools/atspi_play.py build/dev/src/zendrik
    tools/desktop-session.sh stop /tmp/zendrik-play

It copies the shipped sample twice into a scratch folder (one copy with a rounds file that names a
player 99), starts the program with the first copy's *rounds file* and the damaged set on its
command line, and checks, printing one line per check:
  - the rounds file opened its tournament; the damaged set is marked in the caption;
  - the table and desks windows are windows with named tables; every menu item has an access key;
  - results typed on the desks grid by key (Shift+W too) reach the table;
  - Ctrl+S in the desks window asks before saving over the damaged files, and No keeps them;
  - "? - ?" makes Create Pairing ask first; after Yes a new round exists;
  - Ctrl+Tab goes round the two tournaments and never to none.
Exit code 0 when every check held."""
import os
import shutil
import subprocess
import sys
import time

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "data", "Sample")
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=False)
    time.sleep(0.4)


def app_node():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower().startswith("zendrik"):
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node, depth
    if depth > 12:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, role, name_part=""):
    for node, _ in walk(root):
        try:
            if node.getRoleName() == role and name_part in (node.name or ""):
                return node
        except Exception:
            continue
    return None


def frames(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def frame_named(app, part):
    for frame in frames(app):
        if part in (frame.name or ""):
            return frame
    return None


def activate(frame_name):
    subprocess.run(["xdotool", "search", "--name", frame_name, "windowactivate", "--sync"], check=False)
    time.sleep(0.5)


def dialog_text(app):
    """The text of the message dialog that is up, '' when none."""
    for frame in frames(app):
        try:
            if frame.getRoleName() in ("dialog", "alert"):
                texts = [n.name for n, _ in walk(frame) if n.getRoleName() in ("label", "text") and n.name]
                return "\n".join(texts) or frame.name
        except Exception:
            continue
    return ""


def wait_dialog(app, seconds=5):
    end = time.time() + seconds
    while time.time() < end:
        text = dialog_text(app)
        if text:
            return text
        time.sleep(0.2)
    return ""


def table_cells(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "dev", "src", "zendrik")
    home = os.environ.get("HOME", "/tmp")
    work = os.path.join(home, "play")
    shutil.rmtree(work, ignore_errors=True)
    for name in ("Club2027", "Damaged"):
        os.makedirs(os.path.join(work, name))
        for entry in os.listdir(SAMPLE):
            base, extension = os.path.splitext(entry)
            shutil.copy(os.path.join(SAMPLE, entry), os.path.join(work, name, name + extension))
    damaged = os.path.join(work, "Damaged", "Damaged.tro")
    with open(damaged, "rb") as f:
        rounds = f.read()
    rounds = rounds.replace(b"0-6+", b"0-99+", 1)
    with open(damaged, "wb") as f:
        f.write(rounds)
    config = os.path.join(os.environ.get("XDG_CONFIG_HOME", home + "/.config"), "Zendrik")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "zendrik.ini"), "w") as f:
        f.write("[Global Options]\nShowSplashScreenWhenApplicationStarts=0\nAutomaticallyCheckForUpdate=0\n"
                "[Statistics]\nRunCount=5\n[Options]\nLanguage=English\n")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    process = subprocess.Popen([program, os.path.join(work, "Club2027", "Club2027.tro"),
                                os.path.join(work, "Damaged", "Damaged.tin")], env=env)
    try:
        play(work, rounds)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
    print(f"{len(failures)} failed" if failures else "every check held")
    return 1 if failures else 0


def play(work, damaged_rounds):
    app = app_node()
    check(app is not None, "the program is on the accessibility bus")
    if app is None:
        return
    time.sleep(3)
    # A load message about the damage may be up first: it is read, then closed.
    text = wait_dialog(app, 4)
    check("player 99" in text or "number 99" in text, "the load names the desk with player 99: " + text[:90])
    if text:
        key("Return")
    main = frame_named(app, "Zendrik")
    check(main is not None and "Damaged" in main.name, "the damaged set is marked in the caption: " +
          (main.name if main else "none"))
    names = [f.name for f in frames(app)]
    check(any("Table" in n for n in names) and any("Desks" in n for n in names), "table and desks windows: " +
          ", ".join(names))
    table_frame = frame_named(app, "Table")
    desk_frame = frame_named(app, "Desks")
    check(table_frame is not None and table_frame.getRoleName() == "frame", "the table window is a window")
    check(desk_frame is not None and desk_frame.getRoleName() == "frame", "the desks window is a window")
    desks_table = find(desk_frame, "table") if desk_frame else None
    check(desks_table is not None and desks_table.name == "Desks", "the desks grid is a table named Desks")

    # Every menu item has an access key (a mnemonic) in the main menu.
    menu_bar = find(main, "menu bar")
    missing = []
    for i in range(menu_bar.childCount if menu_bar else 0):
        menu = menu_bar.getChildAtIndex(i)
        for item, _ in walk(menu):
            try:
                if item.getRoleName() != "menu item" or not item.name:
                    continue
                binding = item.queryAction().getKeyBinding(0) if item.queryAction().nActions else ""
            except Exception:
                continue
            mnemonic = binding.split(";")[0]
            if not mnemonic:
                missing.append(item.name)
    check(not missing, "every main menu item has an access key" + (": missing " + ", ".join(missing[:6]) if missing else ""))

    # The last round typed on the desks grid from the top: a forfeit with Shift+W, draws, and an
    # unknown result on the last desk (each key moves on to the next desk).
    activate("Desks")
    desks = len(table_cells(desks_table)) // 2
    key("ctrl+End")
    key("Home")
    key("shift+w")
    for _ in range(desks - 2):
        key("equal")
    key("question")
    cells = table_cells(desks_table)
    check(cells[0][12] == "1k - 0k", "Shift+W types a win by forfeit: " + cells[0][12])
    check(all(cells[2 * d][12] == "1/2 - 1/2" for d in range(1, desks - 1)), "= types draws desk after desk")
    check(cells[2 * (desks - 1)][12] == "? - ?", "? types an unknown result")

    # Ctrl+S in the desks window: the question about the damaged files; No keeps them.
    key("ctrl+s")
    text = wait_dialog(app)
    check("repaired" in text, "Ctrl+S in the desks window asks about the repaired files")
    key("alt+n")
    time.sleep(0.5)
    with open(os.path.join(work, "Damaged", "Damaged.tro"), "rb") as f:
        check(f.read() == damaged_rounds, "No keeps the damaged rounds file as it was")

    # Create Pairing over "? - ?": it asks first.
    pair = None
    for item, _ in walk(main):
        try:
            if item.getRoleName() == "menu item" and item.name == "Create Pairing":
                pair = item
                break
        except Exception:
            continue
    check(pair is not None, "the Create Pairing item is on the bus")
    if pair is not None:
        pair.queryAction().doAction(0)
        text = wait_dialog(app)
        if "not found" in text:  # an open game left: it is named, the arbiter types it
            key("Return")
            check(False, "every open desk got a result before pairing: " + text[:80])
        else:
            check("Unknown results" in text, "Create Pairing asks over unknown results: " + text[:80])
            key("alt+y")
            time.sleep(2)
            headers = [desks_table.queryTable().getColumnDescription(c) for c in range(3)]
            main = frame_named(app, "Zendrik")
            check("Round 5" in (frame_named(app, "Desks").name or ""), "the new round is shown: " +
                  frame_named(app, "Desks").name + " " + ",".join(headers))

    # Ctrl+Tab goes round the tournaments, never to none.
    activate("Zendrik")
    before = frame_named(app, "Zendrik").name
    subprocess.run(["xdotool", "keydown", "ctrl", "key", "Tab", "keyup", "ctrl"], check=False)
    time.sleep(1)
    after = frame_named(app, "Zendrik").name
    check(after != before and "(0/2)" not in after, "Ctrl+Tab switches to the other tournament: " + after)
    check("Club2027.tin" in after, "the rounds file named on the command line opened its settings file's tournament")
    subprocess.run(["xdotool", "keydown", "ctrl", "key", "Tab", "keyup", "ctrl"], check=False)
    time.sleep(1)
    back = frame_named(app, "Zendrik").name
    check("(0/2)" not in back and back != after, "Ctrl+Tab again comes back: " + back)


if __name__ == "__main__":
    sys.exit(main())
