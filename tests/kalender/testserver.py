#!/usr/bin/env python3
# Serves the calendar fixtures on 127.0.0.1 for the subscription tests: the files of this
# folder, 404 for any other path, and /stumm, which takes the request and never answers.
# The hostile answers: /bombe (a small gzip body that unpacks to 200 MB), /riesig (30 MB
# without a length), /riesig_angesagt (a length of 500 MB announced), /tropfen (a calendar
# sent one byte every 0.2 s, ten seconds long).
# Prints its port and process id, then serves until it is stopped (or two minutes are over).
import http.server
import os
import threading
import time
import zlib

KALENDER_ANFANG = b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n"


def bombe():
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    teile = [packer.compress(KALENDER_ANFANG)]
    nullen = b"X" * (1024 * 1024)
    for _ in range(200):
        teile.append(packer.compress(nullen))
    teile.append(packer.flush())
    return b"".join(teile)


BOMBE = bombe()

ORDNER = os.path.dirname(os.path.abspath(__file__))


class Bearbeiter(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ORDNER, **kwargs)

    def kopf(self, laenge=None, gzip=False):
        self.send_response(200)
        self.send_header("Content-Type", "text/calendar")
        if gzip:
            self.send_header("Content-Encoding", "gzip")
        if laenge is not None:
            self.send_header("Content-Length", str(laenge))
        self.send_header("Connection", "close")
        self.end_headers()

    def do_GET(self):
        try:
            self.antworten()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def antworten(self):
        if self.path == "/stumm":
            time.sleep(60)
            return
        if self.path == "/bombe":
            self.kopf(len(BOMBE), gzip=True)
            self.wfile.write(BOMBE)
            return
        if self.path == "/riesig":
            self.kopf()
            self.wfile.write(KALENDER_ANFANG)
            zeile = b"COMMENT:" + b"x" * 1014 + b"\r\n"
            for _ in range(30 * 1024):
                self.wfile.write(zeile)
            return
        if self.path == "/riesig_angesagt":
            self.kopf(500 * 1024 * 1024)
            self.wfile.write(KALENDER_ANFANG)
            time.sleep(5)
            return
        if self.path == "/tropfen":
            self.kopf()
            for i in range(50):
                self.wfile.write(KALENDER_ANFANG[i % len(KALENDER_ANFANG):][:1])
                self.wfile.flush()
                time.sleep(0.2)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Bearbeiter)
server.daemon_threads = True
print(server.server_address[1], os.getpid(), flush=True)
threading.Timer(120, server.shutdown).start()
server.serve_forever()
