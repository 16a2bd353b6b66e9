#!/usr/bin/env python3
# Serves the calendar fixtures on 127.0.0.1 for the subscription tests: the files of this
# folder, 404 for any other path, and /stumm, which takes the request and never answers.
# Prints its port and process id, then serves until it is stopped (or two minutes are over).
import http.server
import os
import threading
import time

ORDNER = os.path.dirname(os.path.abspath(__file__))


class Bearbeiter(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ORDNER, **kwargs)

    def do_GET(self):
        if self.path == "/stumm":
            time.sleep(60)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Bearbeiter)
server.daemon_threads = True
print(server.server_address[1], os.getpid(), flush=True)
threading.Timer(120, server.shutdown).start()
server.serve_forever()
