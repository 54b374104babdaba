#!/usr/bin/env python3
"""Checks the help pages in docs/help.

  help_pages_check.py FOLDER      checks the pages of FOLDER; prints every problem, exits 1 on any
  help_pages_check.py --self-test feeds small broken help folders to the checker and expects each
                                  problem to be found (and a sound folder to pass)

What a help folder must satisfy:
  - every *.html page is valid UTF-8, declares <meta charset="utf-8"> and has a non-empty <title>;
  - every relative link (href/src) names an existing file inside the folder, and its #anchor exists
    in the target page (as an id, or a name on <a>);
  - no scripts and nothing external: no <script>, no link or source with a scheme (http:, file:, ...)
    or starting with "//", no absolute path;
  - every page is reachable from index.html by following links;
  - keywords.html: each entry (<li data-yomi="...">) links to a page and an anchor; the entries are
    in あいうえお order: first the entries whose reading is written in ASCII, alphabetically, then the
    kana entries in dictionary order (voicing marks and small kana count as the plain kana), and each
    kana entry sits under the heading of its row (あ行, か行, ...).
"""
import os
import re
import sys
import tempfile
import unicodedata
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

ROWS = [("あ行", "あいうえお"), ("か行", "かきくけこ"), ("さ行", "さしすせそ"), ("た行", "たちつてと"),
        ("な行", "なにぬねの"), ("は行", "はひふへほ"), ("ま行", "まみむめも"), ("や行", "やゆよ"),
        ("ら行", "らりるれろ"), ("わ行", "わをん")]
SMALL_KANA = dict(zip("ぁぃぅぇぉっゃゅょゎ", "あいうえおつやゆよわ"))


def kana_key(reading):
    plain = "".join(c for c in unicodedata.normalize("NFD", reading) if c not in "\u3099\u309a")
    plain = "".join(SMALL_KANA.get(c, c) for c in plain)
    return (plain, reading)


def row_of(reading):
    first = kana_key(reading)[0][:1]
    for name, chars in ROWS:
        if first and first in chars:
            return name
    return None


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        self.links = []          # (attribute value, tag)
        self.scripts = 0
        self.charset = None
        self.title = ""
        self._in_title = False
        self._in_h2 = False
        self.h2 = None           # text of the current <h2>
        self.keywords = []       # (reading, href or None, heading)
        self._kw = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.anchors.add(a["id"])
        if tag == "a" and "name" in a:
            self.anchors.add(a["name"])
        if tag == "script":
            self.scripts += 1
        if tag == "meta" and a.get("charset"):
            self.charset = a["charset"].lower()
        if tag == "title":
            self._in_title = True
        if tag == "h2":
            self._in_h2, self.h2 = True, ""
        for attr in ("href", "src"):
            if attr in a and a[attr] is not None:
                self.links.append((a[attr], tag))
        if tag == "li" and "data-yomi" in a:
            self._kw = [a["data-yomi"], None, self.h2]
            self.keywords.append(self._kw)
        if tag == "a" and self._kw is not None and self._kw[1] is None:
            self._kw[1] = a.get("href")

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False
        if tag == "h2":
            self._in_h2 = False
        if tag == "li":
            self._kw = None

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        if self._in_h2:
            self.h2 += data


def check_folder(folder):
    problems = []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".html"))
    pages = {}
    for name in names:
        raw = open(os.path.join(folder, name), "rb").read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            problems.append(f"{name}: not valid UTF-8 ({e})")
            continue
        page = Page()
        page.feed(text)
        page.close()
        pages[name] = page
        if page.charset != "utf-8":
            problems.append(f'{name}: no <meta charset="utf-8">')
        if not page.title.strip():
            problems.append(f"{name}: no <title>")
        if page.scripts:
            problems.append(f"{name}: has <script>")

    edges = {name: set() for name in pages}
    for name, page in pages.items():
        for value, tag in page.links:
            parts = urlsplit(value)
            if parts.scheme or value.startswith("//") or value.startswith("/"):
                problems.append(f"{name}: external or absolute reference '{value}' in <{tag}>")
                continue
            target = unquote(parts.path) or name
            if os.path.normpath(target).startswith("..") or os.sep != "/" and "\\" in target:
                problems.append(f"{name}: reference '{value}' leaves the help folder")
                continue
            if not os.path.isfile(os.path.join(folder, target)):
                problems.append(f"{name}: link '{value}' names a missing file")
                continue
            if target.endswith(".html"):
                edges[name].add(target)
                if parts.fragment and target in pages and unquote(parts.fragment) not in pages[target].anchors:
                    problems.append(f"{name}: link '{value}' names a missing anchor")

    if "index.html" not in pages:
        problems.append("index.html is missing")
    else:
        seen, todo = {"index.html"}, ["index.html"]
        while todo:
            for nxt in edges.get(todo.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        for name in pages:
            if name not in seen:
                problems.append(f"{name}: not reachable from index.html")

    if "keywords.html" not in pages:
        problems.append("keywords.html is missing")
    else:
        problems += check_keywords(pages["keywords.html"])
    return problems


def check_keywords(page):
    problems = []
    entries = page.keywords
    if not entries:
        return ["keywords.html: no keyword entries"]
    for reading, href, _ in entries:
        if not href or "#" not in href or href.startswith("#"):
            problems.append(f"keywords.html: entry '{reading}' does not link to a page and an anchor")
    ascii_part = [e for e in entries if e[0].isascii()]
    kana_part = [e for e in entries if not e[0].isascii()]
    if entries[:len(ascii_part)] != ascii_part:
        problems.append("keywords.html: ASCII readings must come before the kana ones")
    readings = [e[0].lower() for e in ascii_part]
    if readings != sorted(readings):
        problems.append("keywords.html: ASCII readings are not in alphabetical order")
    for reading, _, heading in kana_part:
        if not all("\u3041" <= c <= "\u3096" for c in reading):
            problems.append(f"keywords.html: reading '{reading}' is not written in hiragana")
        elif row_of(reading) != (heading or "").strip():
            problems.append(f"keywords.html: '{reading}' stands under '{heading}', not under {row_of(reading)}")
    keys = [kana_key(e[0]) for e in kana_part]
    for before, after in zip(keys, keys[1:]):
        if after < before:
            problems.append(f"keywords.html: '{after[1]}' comes after '{before[1]}' (not in あいうえお order)")
    return problems


# ---------------------------------------------------------------- self test

def _page(title, body, charset="utf-8"):
    return (f'<!DOCTYPE html><html lang="ja"><head><meta charset="{charset}"><title>{title}</title>'
            f'<link rel="stylesheet" type="text/css" href="s.css"></head><body>{body}</body></html>')


def _sound():
    kw = ('<h2 id="latin">英数字</h2><ul><li data-yomi="pat"><a href="a.html#x">PAT</a></li></ul>'
          '<h2 id="ka">か行</h2><ul><li data-yomi="がいど"><a href="a.html#top">ガイド</a></li>'
          '<li data-yomi="かいめ"><a href="a.html#x">買目</a></li>'
          '<li data-yomi="きしゅ"><a href="index.html#top">騎手</a></li></ul>')
    return {
        "s.css": "body { margin: 0; }",
        "index.html": _page("目次", '<h1 id="top">目次</h1><a href="a.html">A</a> <a href="keywords.html">K</a>'),
        "a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2><a href="index.html#top">戻る</a>'),
        "keywords.html": _page("キーワード", kw),
    }


CASES = [
    # (what is broken, change to the sound folder, text expected in a problem)
    ("missing file", {"a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2><a href="b.html">B</a>')},
     "missing file"),
    ("missing anchor", {"index.html": _page("目次", '<a href="a.html#nowhere">A</a> <a href="keywords.html">K</a>')},
     "missing anchor"),
    ("not UTF-8", {"a.html": _page("A", '<h2 id="x">X</h2>').encode("cp932") + "買".encode("cp932")},
     "not valid UTF-8"),
    ("no charset", {"a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2>', charset="shift_jis")},
     "charset"),
    ("no title", {"a.html": _page("  ", '<h1 id="top">A</h1><h2 id="x">X</h2>')}, "no <title>"),
    ("unreachable", {"c.html": _page("C", '<a href="index.html">目次</a>')}, "not reachable"),
    ("script", {"a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2><script>x()</script>')}, "<script>"),
    ("external link", {"a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2><a href="https://example.com/">e</a>')},
     "external"),
    ("external style", {"a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2><link rel="stylesheet" href="//cdn/x.css">')},
     "external"),
    ("outside the folder", {"a.html": _page("A", '<h1 id="top">A</h1><h2 id="x">X</h2><a href="../a.html">up</a>')},
     "leaves the help folder"),
    ("keyword order", {"keywords.html": _page("K", '<h2>か行</h2><ul><li data-yomi="きしゅ"><a href="a.html#x">騎手</a></li>'
                                                  '<li data-yomi="かいめ"><a href="a.html#x">買目</a></li></ul>')},
     "not in あいうえお order"),
    ("keyword row", {"keywords.html": _page("K", '<h2>さ行</h2><ul><li data-yomi="かいめ"><a href="a.html#x">買目</a></li></ul>')},
     "stands under"),
    ("keyword without anchor", {"keywords.html": _page("K", '<h2>か行</h2><ul><li data-yomi="かいめ"><a href="a.html">買目</a></li></ul>')},
     "a page and an anchor"),
    ("ASCII after kana", {"keywords.html": _page("K", '<h2>か行</h2><ul><li data-yomi="かいめ"><a href="a.html#x">買目</a></li></ul>'
                                                    '<ul><li data-yomi="pat"><a href="a.html#x">PAT</a></li></ul>')},
     "before the kana"),
]


def _write(folder, files):
    for name, content in files.items():
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(os.path.join(folder, name), mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
            f.write(content)


def self_test():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        sound = os.path.join(tmp, "sound")
        os.mkdir(sound)
        _write(sound, _sound())
        found = check_folder(sound)
        if found:
            failures.append(f"sound folder reported problems: {found}")
        for i, (what, change, expected) in enumerate(CASES):
            folder = os.path.join(tmp, f"case{i}")
            os.mkdir(folder)
            files = _sound()
            files.update(change)
            _write(folder, files)
            found = check_folder(folder)
            if not any(expected in p for p in found):
                failures.append(f"{what}: expected a problem containing '{expected}', got {found}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES) + 1 - len(failures)} of {len(CASES) + 1} checker cases passed")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check_folder(argv[1])
    for p in problems:
        print(p)
    pages = len([n for n in os.listdir(argv[1]) if n.endswith(".html")])
    print(f"{pages} pages checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
