#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 (the browser build: bash scripts/web --serve) and prints its address.

serve.py FOLDER [--port N]   N 0 (the default 8000 when free, else any free port)
"""
import argparse
import functools
import http.server
import socketserver
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    # The game's files change between builds: the browser must not keep stale ones.
    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


QuietHandler.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def open_server(folder, port):
    handler = functools.partial(QuietHandler, directory=folder)
    try:
        return Server(("127.0.0.1", port), handler)
    except OSError:
        if port == 0:
            raise
        return Server(("127.0.0.1", 0), handler)


def main():
    parser = argparse.ArgumentParser(description="Serve a folder on 127.0.0.1")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    server = open_server(args.folder, args.port)
    port = server.server_address[1]
    print(f"web: serving {args.folder} at http://127.0.0.1:{port}/stumpcut.html (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
