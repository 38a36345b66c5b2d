import http.server
import os
import stat
import struct
import threading
import time
import zlib

from window_support import run_window


def tiny_png():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"\xff\x00\x00" * 4 for _ in range(4))
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw))
        + chunk(b"IEND", b"")
    )


class PictureServer(http.server.BaseHTTPRequestHandler):
    hits = {}
    png = tiny_png()

    def do_GET(self):
        PictureServer.hits[self.path] = PictureServer.hits.get(self.path, 0) + 1
        if self.path == "/missing.png":
            self.send_response(404)
            self.end_headers()
            self.wfile.write(self.png)  # a picture, but not a 2xx answer
            return
        body = self.png
        if self.path == "/slow.png":
            time.sleep(1.5)
        if self.path == "/big.png":
            body = self.png + b"\x00" * (17 << 20)
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def test_pictures_download_once_in_the_background_into_a_private_cache(tmp_path):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PictureServer)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    names = ["slow.png", "ok.png", "missing.png", "big.png"]
    chart = {
        "labels": ["a"],
        "values": [5],
        "hover": [{"index": 0, "fields": [["image", f"{base}/{n}"] for n in names] + [["k", "v"]]}],
    }
    cache = tmp_path / "cache"
    folder = cache / "zavaroza" / "images"

    # The window stays open until every picture was asked for and the two
    # good ones are kept, however long that takes (a minute at the most).
    def release_when_downloaded():
        end = time.monotonic() + 60
        while time.monotonic() < end:
            kept = sorted(p.name for p in folder.iterdir()) if folder.is_dir() else []
            if len(PictureServer.hits) == len(names) and len(kept) == 2 and all(k.endswith(".png") for k in kept):
                break
            time.sleep(0.05)
        (tmp_path / "hold").unlink(missing_ok=True)

    os.environ["XDG_CACHE_HOME"] = str(cache)
    watcher = threading.Thread(target=release_when_downloaded, daemon=True)
    try:
        steps = [{"frame": 0, "kind": 2}, {"frame": 2, "x": 300, "y": 300, "down": False}]
        (tmp_path / "hold").write_text("")  # before the window starts: the watcher may not release it early
        watcher.start()
        shown, report, _, _ = run_window(tmp_path, chart, frames=500, steps=steps, hold=True)
    finally:
        del os.environ["XDG_CACHE_HOME"]
        (tmp_path / "hold").unlink(missing_ok=True)
        server.shutdown()
        watcher.join()
    assert shown and report["hovered"] == 0
    assert PictureServer.hits == {"/" + n: 1 for n in names}
    assert stat.S_IMODE(folder.stat().st_mode) == 0o700
    kept = sorted(p.name for p in folder.iterdir())
    # Only 2xx bodies within the size limit that decode are kept.
    assert len(kept) == 2 and all(k.endswith(".png") for k in kept)
