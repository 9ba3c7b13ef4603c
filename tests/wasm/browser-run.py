#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs a QtTest program built for WebAssembly in a real browser page (headless Chromium):

    browser-run.py [--browser PATH] [--timeout SECONDS] <program.js> [test arguments...]

It serves the program's folder on 127.0.0.1 with a page of its own that starts the program on a
canvas filling a 1024 x 768 page, passes the program's output through to its own, and ends with
the program's exit code. It fails when the program crashes, ends before QtTest's last line or does
not end within the time."""
import argparse
import http.server
import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><style>
html, body { margin: 0; height: 100%%; overflow: hidden; }
canvas { position: absolute; inset: 0; width: 100%%; height: 100%%; display: block; }
</style></head><body>
<canvas id="screen"></canvas>
<script>
function send(message) {
  return fetch('/__result', {method: 'POST', body: JSON.stringify(message)});
}
// The lines go in order, one request after another.
let sending = Promise.resolve();
function report(message) { sending = sending.then(() => send(message)); }
window.addEventListener('error', (event) => report({kind: 'crash', text: String(event.message)}));
</script>
<script src="%(program)s"></script>
<script>
createQtAppInstance({
  arguments: %(arguments)s,
  print: (text) => report({kind: 'out', text}),
  printErr: (text) => report({kind: 'err', text}),
  quit: (code) => report({kind: 'exit', code}),
  onAbort: (text) => report({kind: 'crash', text: String(text)}),
  preRun: [(module) => {
    module.qtContainerElements = [document.getElementById('screen')];
    module.qtFontDpi = 96;
  }],
}).catch((error) => report({kind: 'crash', text: String(error)}));
</script></body></html>
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", default="/usr/bin/chromium")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("program")
    parser.add_argument("arguments", nargs="*")
    options = parser.parse_args()

    folder = os.path.dirname(os.path.abspath(options.program))
    name = os.path.basename(options.program)
    page = (PAGE % {"program": name, "arguments": json.dumps(options.arguments)}).encode()
    messages = queue.Queue()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def do_GET(self):
            if self.path.split("?")[0] == "/__run.html":
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(page)))
                self.end_headers()
                self.wfile.write(page)
                return
            super().do_GET()

        def do_POST(self):
            length = int(self.headers.get("Content-Length", 0))
            messages.put(json.loads(self.rfile.read(length)))
            self.send_response(204)
            self.end_headers()

        def log_message(self, *args):
            pass

    Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm", ".js": "text/javascript"})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/__run.html" % server.server_address[1]

    profile = tempfile.mkdtemp(prefix="brambulya-browser-")
    command = [options.browser, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
               "--disable-gpu-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--window-size=1024,768", "--user-data-dir=" + profile, url]
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    finished = False
    code = None
    try:
        while True:
            try:
                message = messages.get(timeout=options.timeout)
            except queue.Empty:
                print("browser-run: no word from the program in %g s" % options.timeout, file=sys.stderr)
                return 1
            kind = message["kind"]
            if kind == "out":
                print(message["text"], flush=True)
                if message["text"].startswith("********* Finished testing of "):
                    finished = True
            elif kind == "err":
                print(message["text"], file=sys.stderr, flush=True)
            elif kind == "crash":
                print("browser-run: the program crashed: " + message["text"], file=sys.stderr)
                return 1
            elif kind == "exit":
                code = int(message["code"])
                break
        if code == 0 and not finished:
            print("browser-run: the program ended before its tests had finished", file=sys.stderr)
            return 1
        return code
    finally:
        # The browser and its helper processes, in the session it was started in.
        os.killpg(browser.pid, signal.SIGTERM)
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(browser.pid, signal.SIGKILL)
            browser.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
