"""Fixtures and helpers of the telemetry tests: a private HOME, a loopback HTTP endpoint, log lines."""

import http.server
import json
import os
import threading
import time

import pytest


@pytest.fixture(autouse=True)
def temp_home(tmp_path, monkeypatch):
    """Every telemetry test runs with its own HOME and no USERPROFILE or settings."""
    home = tmp_path / "home"
    home.mkdir()
    monkeypatch.setenv("HOME", str(home))
    monkeypatch.delenv("USERPROFILE", raising=False)
    monkeypatch.delenv("ZAVAROZA_TELEMETRY_ENDPOINT", raising=False)
    monkeypatch.delenv("ZAVAROZA_TELEMETRY_TOKEN", raising=False)
    return home


class Recorder:
    """What the loopback server saw, and how it answers next."""

    def __init__(self):
        self.requests = []  # (method, path, headers as list of pairs, body bytes)
        self.connections = 0
        self.status = 204
        self.silent_seconds = 0.0
        self.on_request = None


@pytest.fixture
def http_server():
    rec = Recorder()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            rec.requests.append((self.command, self.path, list(self.headers.items()), body))
            if rec.on_request:
                rec.on_request()
            if rec.silent_seconds:
                time.sleep(rec.silent_seconds)
                return
            self.send_response(rec.status)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()

        def log_message(self, *args):
            pass

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def verify_request(self, request, client_address):
            rec.connections += 1
            return True

    server = Server(("127.0.0.1", 0), Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    rec.url = "http://127.0.0.1:%d/upload" % server.server_address[1]
    yield rec
    server.shutdown()
    server.server_close()


def log_path(home):
    return home / ".zavaroza" / "telemetry.jsonl"


def write_log(home, text):
    path = log_path(home)
    path.parent.mkdir(mode=0o700, exist_ok=True)
    path.write_bytes(text.encode() if isinstance(text, str) else text)
    return path


def record_line(method, duration, **extra):
    """A log line in the form the recorder writes (keys in byte order)."""
    rec = {
        "arch": "x86_64",
        "available_ram_gb": 8.0,
        "cpu_brand": "Test CPU",
        "cpu_count": 4,
        "duration_ms": duration,
        "method": method,
        "os": "linux",
        "python_version": "3.11.9",
        "ram_gb": 16.0,
        "ts": 1700000000,
        "version": "2.7.5",
    }
    rec.update(extra)
    return json.dumps(dict(sorted(rec.items())), separators=(",", ":"))
