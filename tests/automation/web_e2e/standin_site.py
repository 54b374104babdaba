#!/usr/bin/env python3
"""A stand-in of the iPAT voting, iPAT information and A-PAT member sites on 127.0.0.1.

Usage: standin_site.py --mode MODE --record FILE --port-file FILE

Serves the pages with the titles and element names the program waits for, and records every
request (method, host, path, form fields) as one JSON line in the record file. MODE chooses what
the top page "/" does:
  normal    the iPAT login page
  notice    the login page; after the login a notice page comes before the main menu
  closed    the "JRA IPAT" page of a service that is not accepting
  never     never answers
  redirect  sends the browser to the same page on another host (localhost instead of 127.0.0.1)
The server ends by itself after two minutes, so it never outlives a test run.
"""
import argparse
import html
import json
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title></head>"
            "<body>%s</body></html>" % (html.escape(title), body)).encode("utf-8")


LOGIN = page("IPAT投票ログイン",
             "<form method=\"post\" action=\"/login\">INET-ID <input type=\"text\" name=\"InetID\">"
             "<button type=\"submit\">ログイン</button></form>")
CLOSED = page("JRA IPAT", "<p>ただいまの時間は受付を行っておりません。</p>")
NOTICE = page("IPATお知らせ",
              "<form name=\"Form1\" method=\"post\" action=\"/menu\"><p>お知らせ</p>"
              "<button type=\"submit\">次へ</button></form>")
# The main menu: the inquiry menu is the third control of Form1.
MENU = page("IPAT投票メインメニュー",
            "<form name=\"Form1\" method=\"post\" action=\"/vote\">"
            "<button type=\"submit\" formaction=\"/vote\">投票</button>"
            "<button type=\"submit\" formaction=\"/history\">投票履歴</button>"
            "<button type=\"submit\" formaction=\"/inquiry/login\" formmethod=\"get\">照会</button>"
            "</form>")
INQUIRY_LOGIN = page("IPAT照会ログイン",
                     "<form method=\"post\" action=\"/inquiry/login\">"
                     "<input type=\"text\" name=\"i\"><input type=\"password\" name=\"p\">"
                     "<input type=\"password\" name=\"r\"><button type=\"submit\">ログイン</button></form>")
# The inquiry menu: item n is control n + 2 of Form3.
INQUIRY_MENU = page("IPAT照会メニュー",
                    "<form name=\"Form3\" method=\"post\" action=\"/inquiry/item\">"
                    "<button type=\"submit\" formaction=\"/inquiry/top\">トップ</button>"
                    "<button type=\"submit\" formaction=\"/inquiry/logout\">ログアウト</button>"
                    + "".join("<button type=\"submit\" formaction=\"/inquiry/item?n=%d\">項目%d</button>" % (n, n)
                              for n in range(1, 7))
                    + "</form>")
INFO_LOGIN = page("IPAT情報",
                  "<form method=\"post\" action=\"/info/login\">INET-ID <input type=\"text\" name=\"za\">"
                  "<button type=\"submit\">ログイン</button></form>")
APAT_LOGIN = page("ログイン",
                  "<form method=\"post\" action=\"/member/login\">"
                  "<input type=\"text\" name=\"KnyNo\"><input type=\"password\" name=\"PassNo\">"
                  "<button type=\"submit\">ログイン</button></form>")


def reply_page(title):
    return page(title, "<p>%s</p>" % html.escape(title))


class Handler(BaseHTTPRequestHandler):
    mode = "normal"
    record = None
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def note(self, fields):
        entry = {"method": self.command, "host": self.headers.get("Host", ""), "path": self.path,
                 "fields": fields}
        with Handler.lock, open(Handler.record, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def send(self, body, status=200, location=None):
        self.send_response(status)
        if location:
            self.send_header("Location", location)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.note({})
        path = urllib.parse.urlsplit(self.path).path
        host = self.headers.get("Host", "")
        if path == "/":
            if Handler.mode == "closed":
                return self.send(CLOSED)
            if Handler.mode == "never":
                time.sleep(90)
                return self.send(LOGIN)
            if Handler.mode == "redirect" and not host.startswith("localhost"):
                port = host.rsplit(":", 1)[-1]
                return self.send(b"", 302, "http://localhost:%s/" % port)
            return self.send(LOGIN)
        if path == "/inquiry/login":
            return self.send(INQUIRY_LOGIN)
        if path == "/login.html":
            return self.send(INFO_LOGIN)
        if path == "/member/Login.jsp":
            return self.send(APAT_LOGIN)
        if path == "/favicon.ico":
            return self.send(b"", 404)
        return self.send(reply_page("不明"), 404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        fields = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode("utf-8"), keep_blank_values=True))
        self.note(fields)
        path = urllib.parse.urlsplit(self.path).path
        if path == "/login":
            return self.send(NOTICE if Handler.mode == "notice" else MENU)
        if path == "/menu":
            return self.send(MENU)
        if path == "/inquiry/login":
            return self.send(INQUIRY_MENU)
        if path == "/inquiry/item":
            return self.send(reply_page("照会結果"))
        if path == "/info/login":
            return self.send(reply_page("IPAT情報メニュー"))
        if path == "/member/login":
            return self.send(reply_page("A-PAT会員メニュー"))
        return self.send(reply_page("受付"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="normal", choices=["normal", "notice", "closed", "never", "redirect"])
    parser.add_argument("--record", required=True)
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    Handler.mode = args.mode
    Handler.record = args.record
    open(args.record, "w").close()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    # Written whole, then renamed: the test never reads half a number.
    with open(args.port_file + ".tmp", "w") as out:
        out.write(str(server.server_address[1]))
    import os
    os.replace(args.port_file + ".tmp", args.port_file)
    threading.Timer(120, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
