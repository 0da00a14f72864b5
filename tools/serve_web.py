#!/usr/bin/env python3
"""Serves the browser build on this machine only (127.0.0.1) and prints its address.

Usage: serve_web.py FOLDER [PORT]   (PORT 8080 by default; 0: any free port)

Ends on Ctrl+C. Nothing but FOLDER's files is served; the address is printed as
"vgapal: http://127.0.0.1:PORT/" so a script can read it.
"""

import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm"}

    def end_headers(self):
        # The page is rebuilt often: the browser asks again rather than keeping an old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


def main(args):
    if not 1 <= len(args) <= 2:
        print(__doc__, file=sys.stderr)
        return 2
    port = int(args[1]) if len(args) == 2 else 8080
    handler = functools.partial(Handler, directory=args[0])
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"vgapal: cannot serve on port {port}: {error.strerror}; "
              "try another: make serve-web PORT=8081", file=sys.stderr)
        return 1
    print(f"vgapal: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
