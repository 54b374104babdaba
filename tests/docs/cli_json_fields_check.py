#!/usr/bin/env python3
"""Checks that tarnwick-cli(1) documents the JSON that tarnwick-cli prints, field for field.

  cli_json_fields_check.py CLI DEMO MANPAGE   runs every command that prints JSON on the demo day and
                                              compares its fields with the man page; prints every
                                              difference, exits 1 on any
  cli_json_fields_check.py --self-test        feeds small man pages and outputs to the comparison and
                                              expects each difference to be found

How the man page documents a command's JSON: in the command's entry, after "JSON:", every field is
set in bold (.B, .BR, .RB or \\fB...\\fR). A bold name outside parentheses is a field of the printed
object (or, when the text after "JSON:" starts with "an array", of each object of the printed array).
Bold names inside the parentheses that follow a field describe what that field holds: each must occur
as a key somewhere in the field's value, and every key of the field's own object (or of the objects of
its array) must be among them. A field without bold names in its parentheses is not looked into.

The command's top-level fields are compared both ways over all its runs together: every documented
field is printed by some run, and every printed field is documented.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

NAME = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
ESCAPE = re.compile(r"\\\(..|\\\[[^\]]*\]|\\[&|^%]|\\-")


def roff_args(text):
    """The arguments of a macro line: separated by blanks, grouped by double quotes."""
    args, current, quoted, started = [], "", False, False
    for c in text:
        if c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started:
                args.append(current)
            current, started = "", False
        else:
            current, started = current + c, True
    if started:
        args.append(current)
    return args


def spans(line):
    """(bold, text) pieces of one roff line."""
    if line.startswith((".B ", ".BR ", ".RB ", ".BI ", ".IB ")):
        macro, _, rest = line.partition(" ")
        args = roff_args(rest)
        if macro == ".B":
            return [(True, " ".join(args))]
        first_bold = macro in (".BR", ".BI")
        return [((i % 2 == 0) == first_bold and macro in (".BR", ".RB"), a) for i, a in enumerate(args)]
    if line.startswith("."):
        return []
    pieces, bold = [], False
    for part in re.split(r"(\\f[BRIP])", line):
        if part in ("\\fB",):
            bold = True
        elif part in ("\\fR", "\\fI", "\\fP"):
            bold = False
        elif part:
            pieces.append((bold, part))
    return pieces


def command_entries(page):
    """{command: [lines of its entry]} of the COMMANDS section (entries are .TP outside .RS/.RE)."""
    entries, current, depth, in_commands, expect_name = {}, None, 0, False, False
    for line in page.splitlines():
        if line.startswith(".SH"):
            in_commands = "COMMANDS" in line
            current = None
            continue
        if not in_commands:
            continue
        if line.startswith(".RS"):
            depth += 1
        elif line.startswith(".RE"):
            depth -= 1
        if depth == 0 and line.startswith(".TP"):
            expect_name = True
            continue
        if expect_name:
            expect_name = False
            macro, _, rest = line.partition(" ")
            args = roff_args(rest)
            name = " ".join(args) if macro == ".B" else (args[0] if args else "")
            current = ESCAPE.sub(lambda m: "-" if m.group(0) == "\\-" else "", name).strip()
            entries[current] = []
            continue
        if current is not None and depth == 0:
            entries[current].append(line)
    return entries


def documented(entry):
    """(is_array, {field: set of names in its parentheses}) of one entry, None without "JSON:"."""
    text_lines = []
    started = False
    for line in entry:
        for bold, text in spans(line):
            if not started:
                if bold or "JSON:" not in text:
                    continue
                started = True
                text = text.split("JSON:", 1)[1]
            text_lines.append((bold, text))
    if not started:
        return None
    first_text = "".join(t for b, t in text_lines if not b).strip()
    is_array = first_text.startswith("an array")
    fields, depth, last = {}, 0, None
    for bold, text in text_lines:
        text = ESCAPE.sub("", text)
        if bold:
            for word in text.split():
                word = word.strip(",;:.")
                if not NAME.match(word):
                    continue
                if depth == 0:
                    last = word
                    fields.setdefault(word, set())
                elif last is not None:
                    fields[last].add(word)
        else:
            for c in text:
                if c == "(":
                    depth += 1
                elif c == ")":
                    depth = max(0, depth - 1)
    return is_array, fields


def keys_anywhere(value):
    found = set()
    if isinstance(value, dict):
        for k, v in value.items():
            found.add(k)
            found |= keys_anywhere(v)
    elif isinstance(value, list):
        for v in value:
            found |= keys_anywhere(v)
    return found


def own_keys(value):
    """The keys of an object, or of the objects of an array (through nested arrays)."""
    if isinstance(value, dict):
        return set(value)
    if isinstance(value, list):
        keys = set()
        for v in value:
            keys |= own_keys(v)
        return keys
    return set()


def compare(command, doc, outputs):
    """The differences between the documented fields and the outputs of one command."""
    is_array, fields = doc
    problems = []
    objects = []
    for out in outputs:
        if is_array:
            if not isinstance(out, list):
                problems.append(f"{command}: documented as an array, prints {type(out).__name__}")
                continue
            objects.extend(o for o in out if isinstance(o, dict))
        elif isinstance(out, dict):
            objects.append(out)
        else:
            problems.append(f"{command}: documented as an object, prints {type(out).__name__}")
    printed = set()
    for o in objects:
        printed |= set(o)
    for name in sorted(set(fields) - printed):
        problems.append(f"{command}: the man page documents '{name}', which the command does not print")
    for name in sorted(printed - set(fields)):
        problems.append(f"{command}: the command prints '{name}', which the man page does not document")
    for name, inner in sorted(fields.items()):
        if not inner:
            continue
        values = [o[name] for o in objects if name in o]
        if not values:
            continue
        anywhere = set().union(*(keys_anywhere(v) for v in values))
        own = set().union(*(own_keys(v) for v in values))
        for missing in sorted(inner - anywhere):
            problems.append(f"{command}: '{name}' documents '{missing}', which is not in it")
        for extra in sorted(own - inner):
            problems.append(f"{command}: '{name}' holds '{extra}', which the man page does not document")
    return problems


def check(page, outputs):
    """outputs: {command: [parsed JSON of each run]}. The differences over the whole page."""
    problems = []
    docs = {}
    for command, entry in command_entries(page).items():
        doc = documented(entry)
        if doc is not None:
            docs[command] = doc
    for command in sorted(set(docs) - set(outputs)):
        problems.append(f"{command}: the man page documents its JSON, but no run checks it")
    for command in sorted(set(outputs) - set(docs)):
        problems.append(f"{command}: prints JSON that the man page does not document (no 'JSON:')")
    for command in sorted(set(docs) & set(outputs)):
        problems.extend(compare(command, docs[command], outputs[command]))
    return problems


def run_demo_day(cli, demo, work):
    """Runs every command that prints JSON on the demo day: {command: [outputs]}."""
    def run(*args, home=None):
        env = dict(os.environ, TARNWICK_HOME=home) if home else None
        result = subprocess.run([cli, *args], capture_output=True, text=True, env=env)
        if result.returncode != 0:
            raise RuntimeError(f"tarnwick-cli {' '.join(args)}: exit {result.returncode}: {result.stderr.strip()}")
        return json.loads(result.stdout)

    save = os.path.join(work, "save")
    out = os.path.join(work, "out")
    demo_history = os.path.join(os.path.dirname(os.path.abspath(demo)), "demo-history", "OddsHistory.sqlite")
    os.makedirs(out)
    outputs = {"archive save": [run("archive", "save", "--odds-dir", demo, "--save-dir", save)]}
    archives = sorted(os.path.join(save, f) for f in os.listdir(save) if f.lower().endswith(".lzh"))
    if not archives:
        raise RuntimeError("archive save wrote no archive of the demo day")
    bets = os.path.join(work, "bets.json")
    with open(bets, "w", encoding="utf-8") as f:
        json.dump([{"venue": "東京", "race": 11, "type": "単勝", "first": "3", "odds": "4.2", "amount": 100},
                   {"venue": "東京", "race": 11, "type": "馬連", "first": "3", "second": "7", "odds": "18.6"}], f,
                  ensure_ascii=False)
    # A bet folder with one bet file of the demo day, for the ledger to import and settle (race 10:
    # the last one with results).
    bet_dir = os.path.join(work, "bets")
    os.makedirs(bet_dir)
    placed = os.path.join(work, "placed.json")
    with open(placed, "w", encoding="utf-8") as f:
        caption = "東京 99年 10月 24日 4回 7日"
        json.dump([{"venue": "東京", "race": 10, "type": "単勝", "first": "3", "odds": "4.2", "amount": 100,
                    "caption": caption},
                   {"venue": "東京", "race": 10, "type": "馬連", "first": "3", "second": "7", "odds": "18.6",
                    "amount": 200, "caption": caption}], f, ensure_ascii=False)
    subprocess.run([cli, "betfile", "--bets", placed, "--pat-bet", bet_dir, "--date", "19991024"], check=True,
                   capture_output=True)
    ledger = os.path.join(work, "Ledger.sqlite")
    rule = os.path.join(work, "rule.txt")
    with open(rule, "w", encoding="utf-8") as f:
        f.write("pools = win, quinella\npopularity = 1-3\nstake = flat 100\n")
    outputs.update({
        "race": [run("race", "--odds-dir", demo, "--key", "571")],
        "value": [run("value", "--odds-dir", demo, "--key", "571"),
                  run("value", "--odds-dir", demo, "--key", "571", "--model", "discounted")],
        "simulate": [run("simulate", "--rule", rule, "--archives", save)],
        "calibrate": [run("calibrate", "--archives", save),
                      run("calibrate", "--archives", save, "--store", home=os.path.join(work, "home"))],
        "meetings": [run("meetings", "--ks-info", "1", "--odds-dir", demo),
                     run("meetings", "--ks-info", "0", "--pat-dir", demo)],
        "batch": [run("batch", "--model", "hon", "--report", "quinella", "--ks-info", "1", "--pat-dir", demo,
                      "--odds-dir", demo, "--csv", os.path.join(out, "day.csv"), "--vorn", out),
                  run("batch", "--model", "ana", "--report", "trio", "--archive", archives[0]),
                  run("batch", "--model", "hon", "--report", "exacta", "--archives", save)],
        "archive list": [run("archive", "list", archives[0])],
        "archive extract": [run("archive", "extract", archives[0], os.path.join(work, "unpacked"))],
        "history replay": [run("history", "--db", demo_history, "replay",
                               "--date", "19991024", "--race", "571", "--to", out)],
        "ledger import": [run("ledger", "--ledger", ledger, "import", "--bet-dir", bet_dir)],
        "ledger settle": [run("ledger", "--ledger", ledger, "settle", "--odds-dir", demo, "--archives", save)],
        "ledger show": [run("ledger", "--ledger", ledger, "show", "--by", "day", "--bets"),
                        run("ledger", "--ledger", ledger, "show", "--by", "pool")],
        "plan": [run("plan", "--budget", "1000", "--method", "0", "--bets", bets),
                 run("plan", "--budget", "1000", "--method", "1", "--bets", bets)],
    })
    return outputs


SELF_TEST_PAGE = r""".SH COMMANDS
.TP
.B one
Prints one.
.RS
.TP
.BI \-\-key " KEY"
A key. JSON: is not here.
.RE
.IP
JSON:
.B flags
.RB ( A ,
.BR B :
booleans, such as \(lqx\(rq);
.BR count ;
.B rows
(each with
.BR name );
.B free
(anything).
.TP
.BI "two list" " FILE"
JSON: an array of objects with
.BR name ,
.BR size .
.SH "EXIT STATUS"
"""


def self_test():
    sound = {"one": [{"flags": {"A": True, "B": False}, "count": 1, "rows": [{"name": "x"}], "free": {"z": 1}}],
             "two list": [[{"name": "a", "size": 1}]]}
    cases = [
        ("a sound page", sound, []),
        ("an undocumented field", {**sound, "one": [{**sound["one"][0], "extra": 1}]},
         ["one: the command prints 'extra', which the man page does not document"]),
        ("a field not printed", {**sound, "one": [{k: v for k, v in sound["one"][0].items() if k != "count"}]},
         ["one: the man page documents 'count', which the command does not print"]),
        ("a member not documented", {**sound, "one": [{**sound["one"][0], "flags": {"A": 1, "B": 1, "C": 1}}]},
         ["one: 'flags' holds 'C', which the man page does not document"]),
        ("a member missing", {**sound, "one": [{**sound["one"][0], "rows": [{"other": 1}]}]},
         ["one: 'rows' documents 'name', which is not in it",
          "one: 'rows' holds 'other', which the man page does not document"]),
        ("an object where an array is documented", {**sound, "two list": [{"name": "a", "size": 1}]},
         ["two list: documented as an array, prints dict",
          "two list: the man page documents 'name', which the command does not print",
          "two list: the man page documents 'size', which the command does not print"]),
        ("a command without a run", {"one": sound["one"]},
         ["two list: the man page documents its JSON, but no run checks it"]),
        ("a run without documentation", {**sound, "three": [{}]},
         ["three: prints JSON that the man page does not document (no 'JSON:')"]),
    ]
    failed = 0
    for name, outputs, expected in cases:
        got = check(SELF_TEST_PAGE, outputs)
        if got != expected:
            failed += 1
            print(f"self-test '{name}': expected {expected}, got {got}")
    print(f"{len(cases)} self-test cases, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 4:
        print(__doc__)
        return 2
    cli, demo, man = argv[1:]
    with open(man, encoding="utf-8") as f:
        page = f.read()
    with tempfile.TemporaryDirectory() as work:
        try:
            outputs = run_demo_day(cli, demo, work)
        except RuntimeError as e:
            print(e)
            return 1
    problems = check(page, outputs)
    for p in problems:
        print(p)
    print(f"{len(outputs)} commands checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
