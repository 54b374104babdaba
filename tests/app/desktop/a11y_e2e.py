"""The real desktop program read and driven through AT-SPI, as a screen reader or a test robot
does, on a copy of the demo day (run by a11y_e2e.sh with an accessibility bus of its own, under
Xvfb).

It finds the selectors by their names ("開催", "レース") and chooses 東京 race 11 with the mouse
wheel over them, finds the race card window by its name ("出馬表" and the race's date), reads
horse 5's win odds from the card's table and compares them with the command tool's output,
selects that cell through the cell's own action, checks through the table and the cell's state
that it is selected and hears the selection event a screen reader follows, adds it as a bet with
the card's 買目追加 button (hearing the cell unselected) and saves the bet file with the main
window's 保存 button, both found by their names, and closes the program with its 閉じる button.

Usage: a11y_e2e.py TARNWICK TARNWICK_CLI X11_WINDOW DEMO_FOLDER
"""

import json
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TARNWICK, CLI, X11_WINDOW, DEMO = (os.path.abspath(arg) for arg in sys.argv[1:5])
MAIN_TITLE = "Tarnwick for PAT v50"
RACE_KEY = "57B"  # 東京 race 11 of the demo day
HORSE = 5

work = tempfile.mkdtemp(prefix="tw-a11y-")
home = os.path.join(work, "home")
log_path = os.path.join(work, "run.log")
program = None


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    if program is not None and program.poll() is None:
        program.kill()
        program.wait(timeout=10)
    if os.path.exists(log_path):
        with open(log_path, encoding="utf-8", errors="replace") as log:
            sys.stderr.write(log.read()[-4000:])
    sys.exit(1)


def wait_for(what, probe, timeout=30.0):
    """probe() until it gives something true, at most `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # the object went away while it was read: ask again
            last_error = error
        if program is not None and program.poll() is not None:
            fail(f"tarnwick ended (exit {program.returncode}) while waiting for {what}")
        if time.monotonic() > deadline:
            fail(f"no {what} after {timeout:.0f} s" + (f" (last error: {last_error})" if last_error else ""))
        time.sleep(0.2)


def find(root, predicate, into_tables=False):
    """The first object below root (depth first) for which predicate holds; the cells of tables
    are searched only with into_tables."""
    for child in root:
        if child is None:
            continue
        if predicate(child):
            return child
        if not into_tables and child.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE):
            continue
        found = find(child, predicate, into_tables)
        if found is not None:
            return found
    return None


def outline(root, depth=0, limit=3):
    """Role and name of the objects below root, a few levels deep, for failure messages."""
    lines = []
    if depth >= limit:
        return lines
    for child in root:
        if child is None:
            continue
        lines.append("  " * depth + f"{child.getRoleName()} '{child.name}'")
        if child.getRole() not in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE):
            lines.extend(outline(child, depth + 1, limit))
    return lines


def named(role, name):
    return lambda a: a.getRole() == role and a.name == name


def do_action(accessible, action_name):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if action_name not in names:
        fail(f"'{accessible.name}' has no action {action_name} (it has {names})")
    if not action.doAction(names.index(action_name)):
        fail(f"the action {action_name} of '{accessible.name}' failed")


# What a screen reader hears: the selection changes of table cells.
heard = []


def on_selected(event):
    try:
        heard.append((event.source.getRole(), event.source.name.strip(), event.detail1))
    except Exception as error:  # a source that went away: remembered as such
        heard.append(("gone", str(error), event.detail1))


pyatspi.Registry.registerEventListener(on_selected, "object:state-changed:selected")


def hear(what, event, timeout=10.0):
    """Lets the events in for at most `timeout` seconds until `event` is among them."""
    deadline = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while event not in heard:
        while context.pending():
            context.iteration(False)
        if event in heard:
            break
        if time.monotonic() > deadline:
            fail(f"no event telling {what} after {timeout:.0f} s (heard {heard})")
        time.sleep(0.05)


def centre(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def wheel_down(accessible, steps):
    x, y = centre(accessible)
    for _ in range(steps):
        subprocess.run([X11_WINDOW, "click", str(x), str(y), "5"], check=True)
        time.sleep(0.3)


# --- What the race shows, from the command tool --------------------------------------------
race = json.loads(subprocess.run([CLI, "race", "--key", RACE_KEY, "--odds-dir", DEMO], check=True,
                                 capture_output=True, text=True).stdout)
expected_odds = race["winPlaceBracketOdds"]["winOdds"][HORSE - 1].strip()
date_caption = race["winPlaceBracketOdds"]["dateLine"].strip()
venue = race["winPlaceBracketOdds"]["venue"].strip()
if expected_odds != "2.6":
    fail(f"the command tool gives horse {HORSE}'s win odds as {expected_odds!r}, not the demo's 2.6")

# --- The program on a copy of the demo day, with its accessibility on -----------------------
subprocess.run([CLI, "demo-home", "--demo", DEMO, "--home", home], check=True, stdout=subprocess.DEVNULL)
env = dict(os.environ, TARNWICK_HOME=home, HOME=os.path.join(work, "user"), QT_QPA_PLATFORM="xcb",
           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
os.makedirs(env["HOME"])
with open(log_path, "w") as log:
    program = subprocess.Popen([TARNWICK], env=env, stdout=log, stderr=subprocess.STDOUT)

desktop = pyatspi.Registry.getDesktop(0)
app = wait_for("tarnwick among the AT-SPI applications",
               lambda: next((a for a in desktop if a is not None and a.get_process_id() == program.pid), None))
main = wait_for(f"main window '{MAIN_TITLE}'", lambda: find(app, named(pyatspi.ROLE_FRAME, MAIN_TITLE)))

# --- Controls named by what they are --------------------------------------------------------
meeting = wait_for("the meeting selector named 開催", lambda: find(main, named(pyatspi.ROLE_COMBO_BOX, "開催")))
race_number = find(main, named(pyatspi.ROLE_COMBO_BOX, "レース"))
if race_number is None:
    fail("no race selector named レース:\n" + "\n".join(outline(main)))
if find(main, named(pyatspi.ROLE_TEXT, "投票額")) is None:
    fail("no amount box named 投票額:\n" + "\n".join(outline(main)))
for button in ("買目ファイル", "保存", "開催情報の更新", "閉じる"):
    if find(main, named(pyatspi.ROLE_PUSH_BUTTON, button)) is None:
        fail(f"no tool button named {button} in the main window:\n" + "\n".join(outline(main)))

# --- 東京, race 11 ---------------------------------------------------------------------------
wheel_down(meeting, 1)
shown = wait_for("a meeting chosen", lambda: meeting.description if meeting.description != "開催馬場" else None)
if not shown.startswith(venue):
    fail(f"the first meeting is '{shown}', expected {venue}")
wheel_down(race_number, 11)
wait_for("race 11 chosen", lambda: race_number.description == "１１")

card_name = f"出馬表 {date_caption}"
card = wait_for(f"race card window named '{card_name}'", lambda: find(app, named(pyatspi.ROLE_FRAME, card_name)))
wait_for("the race card described as race 11", lambda: "11R" in card.description)
print(f"race card: '{card.name}' ({card.description})")

# --- The race card's grid as a table --------------------------------------------------------
grid = find(card, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
if grid is None:
    fail("the race card's grid is not exposed as a table:\n" + "\n".join(outline(card)))
table = grid.queryTable()
wait_for("the race card's rows", lambda: table.nRows >= HORSE)
headers = [table.getColumnHeader(c).name if table.getColumnHeader(c) else None for c in range(table.nColumns)]
print(f"table: {table.nRows} rows, columns {headers}")
for header in ("馬番", "単勝", "複勝L"):
    if header not in headers:
        fail(f"no column header {header}: {headers}")
horse_col, win_col, place_col = headers.index("馬番"), headers.index("単勝"), headers.index("複勝L")
row = next((r for r in range(table.nRows) if table.getAccessibleAt(r, horse_col).name.strip() == str(HORSE)), None)
if row is None:
    fail(f"no row of horse {HORSE}")

cell = table.getAccessibleAt(row, win_col)
if cell.getRole() != pyatspi.ROLE_TABLE_CELL:
    fail(f"the win odds cell is a {cell.getRoleName()}")
if cell.name.strip() != expected_odds:
    fail(f"horse {HORSE}'s win odds read '{cell.name}' through AT-SPI, the command tool says {expected_odds}")
print(f"horse {HORSE} win odds: {cell.name.strip()}")

# --- Select it through the interface --------------------------------------------------------
if table.isSelected(row, win_col) or cell.getState().contains(pyatspi.STATE_SELECTED):
    fail("the win odds cell is selected before anything was done")
if not cell.getState().contains(pyatspi.STATE_SELECTABLE):
    fail("the win odds cell is not selectable")
do_action(cell, "Toggle")
wait_for("the table to report the cell selected", lambda: table.isSelected(row, win_col))
hear("that the cell was selected", (pyatspi.ROLE_TABLE_CELL, expected_odds, 1))
if not cell.getState().contains(pyatspi.STATE_SELECTED):
    fail("the table says selected, the cell's state does not")
if table.isSelected(row, place_col):
    fail("the place odds cell of the same horse became selected too")
print("selected through AT-SPI")

# 買目追加 takes the selected cell as a bet and clears it.
add = find(card, named(pyatspi.ROLE_PUSH_BUTTON, "買目追加"))
if add is None:
    fail("no 買目追加 button in the race card:\n" + "\n".join(outline(card)))
do_action(add, "Press")
wait_for("the cell cleared by 買目追加", lambda: not table.isSelected(row, win_col))
hear("that 買目追加 cleared the cell", (pyatspi.ROLE_TABLE_CELL, expected_odds, 0))

# 保存 writes the bet file: one win bet on horse 5 at the odds read above.
do_action(find(main, named(pyatspi.ROLE_PUSH_BUTTON, "保存")), "Press")
bet_file = os.path.join(home, "bet", "99102401.bet")
wait_for(f"bet file {bet_file}", lambda: os.path.exists(bet_file) and os.path.getsize(bet_file) > 0, timeout=10)
with open(bet_file, encoding="cp932") as f:
    bets = [line.rstrip("\r\n") for line in f if "R  " in line]
if len(bets) != 1:
    fail(f"expected one bet line, found {bets}")
fields = bets[0].split()
print(f"bet line: {bets[0]}")
if fields[:4] != ["11R", "単勝", f"{HORSE:02d}", expected_odds]:
    fail(f"the bet is {fields[:4]}, expected 11R 単勝 {HORSE:02d} {expected_odds}")

# --- Closing with the main window's 閉じる ends the program ---------------------------------
do_action(find(main, named(pyatspi.ROLE_PUSH_BUTTON, "閉じる")), "Press")
try:
    code = program.wait(timeout=30)
except subprocess.TimeoutExpired:
    fail("tarnwick did not end after 閉じる")
if code != 0:
    fail(f"tarnwick exited with {code}")
program = None
subprocess.run(["rm", "-rf", work], check=False)
print("accessibility end to end: ok")
