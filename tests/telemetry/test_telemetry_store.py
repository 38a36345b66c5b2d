"""Consent file, log path and the summary of get_metrics."""

import json
import os
import stat
import subprocess
import sys

import numpy as np
import pytest

import zavaroza
from telemetry_fixtures import log_path, record_line, write_log, http_server, temp_home  # noqa: F401 (fixtures)


def test_consent_file_and_private_directory(temp_home):
    zavaroza.telemetry_consent(True)
    zdir = temp_home / ".zavaroza"
    assert (zdir / "consent.json").read_bytes() == b'{"enabled":true,"version":"2.7.5"}'
    assert stat.S_IMODE(os.stat(zdir).st_mode) == 0o700
    assert zavaroza.telemetry_consent(np.bool_(False)) is None
    assert (zdir / "consent.json").read_bytes() == b'{"enabled":false,"version":"2.7.5"}'
    with pytest.raises(TypeError, match=r"^argument 'enabled': 'int' object cannot be converted to 'bool'$"):
        zavaroza.telemetry_consent(1)


def test_log_path_follows_the_environment(temp_home, monkeypatch, tmp_path):
    path = zavaroza.telemetry_path_fn()
    assert isinstance(path, str) and path == str(log_path(temp_home))
    assert not os.path.exists(os.path.dirname(path))
    monkeypatch.setenv("USERPROFILE", str(tmp_path / "profile"))
    assert zavaroza.telemetry_path_fn() == str(tmp_path / "profile" / ".zavaroza" / "telemetry.jsonl")


def test_metrics_of_missing_and_empty_log(temp_home):
    assert zavaroza.get_metrics() == '{"events":[]}'
    write_log(temp_home, "")
    assert zavaroza.get_metrics() == '{"event_count":0,"events":[],"methods":{},"system":{}}'


def stats(text, method):
    return json.loads(text)["methods"][method]


@pytest.mark.parametrize(
    "durations, expected",
    [
        ([12.3456], dict(count=1, avg_ms=12.346, p50_ms=12.346, p99_ms=12.346, min_ms=12.346, max_ms=12.346)),
        ([0.0025], dict(avg_ms=0.003, total_ms=0.003)),
        ([1.0005], dict(avg_ms=1.001, p95_ms=1.001)),
        ([10, 20], dict(p50_ms=20.0, p95_ms=20.0, p99_ms=20.0, avg_ms=15.0, total_ms=30.0, min_ms=10.0, max_ms=20.0, count=2)),
        (list(range(100, 0, -1)), dict(p50_ms=51.0, p95_ms=96.0, p99_ms=100.0, count=100)),
        ([-1.0, -2.0], dict(max_ms=0.0, min_ms=-2.0)),
    ],
)
def test_method_statistics(temp_home, durations, expected):
    write_log(temp_home, "".join(record_line("plot", d) + "\n" for d in durations))
    got = stats(zavaroza.get_metrics(), "plot")
    for key, value in expected.items():
        assert got[key] == value and type(got[key]) is type(value), key


def test_summary_text_is_exact_and_skips_bad_lines(temp_home):
    first = record_line("Plot", 5)
    write_log(
        temp_home,
        first + "\n\nnot json\n" + record_line("plot", 1.5) + "\r\n" + '{"method":"plot","duration_ms":"5"}\n'
        '{"method":7,"duration_ms":1}\n' + record_line("plot", 2.5),
    )
    text = zavaroza.get_metrics()
    assert " " not in text.replace("Test CPU", "")
    summary = json.loads(text)
    assert list(summary) == ["event_count", "events", "methods", "system"]
    assert summary["event_count"] == 5 and len(summary["events"]) == 5
    assert summary["events"][0] == json.loads(first)
    assert list(summary["methods"]) == ["Plot", "plot"]
    assert summary["methods"]["plot"]["count"] == 2 and summary["methods"]["Plot"]["avg_ms"] == 5.0
    assert list(summary["methods"]["plot"]) == ["avg_ms", "count", "max_ms", "min_ms", "p50_ms", "p95_ms", "p99_ms", "total_ms"]
    assert summary["system"] == {
        "arch": "x86_64", "available_ram_gb": 8.0, "cpu_brand": "Test CPU", "cpu_count": 4,
        "os": "linux", "python_version": "3.11.9", "ram_gb": 16.0,
    }
    # Events are written again with their keys in byte order.
    write_log(temp_home, '{"b":1,"a":2.0}\n')
    assert zavaroza.get_metrics().startswith('{"event_count":1,"events":[{"a":2.0,"b":1}],"methods":{},')


def test_system_of_first_event_may_be_null(temp_home):
    write_log(temp_home, "42\n" + record_line("plot", 1) + "\n")
    summary = json.loads(zavaroza.get_metrics())
    assert summary["events"][0] == 42 and set(summary["system"].values()) == {None}
    write_log(temp_home, json.dumps({"method": "plot", "duration_ms": 1, "arch": "x"}) + "\n")
    system = json.loads(zavaroza.get_metrics())["system"]
    assert system["arch"] == "x" and system["cpu_brand"] is None


def test_invalid_utf8_anywhere_hides_the_log(temp_home):
    write_log(temp_home, record_line("plot", 1).encode() + b"\n\xff\n")
    assert zavaroza.get_metrics() == '{"events":[]}'


def test_reading_functions_write_and_send_nothing(temp_home, http_server, monkeypatch):
    # No chart builder records yet; these are the telemetry calls a user can make
    # without consent, with both settings pointing at a live endpoint.
    monkeypatch.setenv("ZAVAROZA_TELEMETRY_ENDPOINT", http_server.url)
    monkeypatch.setenv("ZAVAROZA_TELEMETRY_TOKEN", "tok")
    zavaroza.telemetry_path_fn()
    zavaroza.get_metrics()
    zavaroza.sysmon()
    assert zavaroza.push_telemetry(http_server.url, "tok") == 0
    assert list(temp_home.iterdir()) == []
    assert http_server.connections == 0


CONSENT_ON = b'{"enabled":true,"version":"2.7.5"}'
NOBODY = 65534


def _plant(folder, owner=None, file_mode=0o600):
    folder.mkdir(mode=0o700, exist_ok=True)
    consent = folder / "consent.json"
    consent.write_bytes(CONSENT_ON)
    consent.chmod(file_mode)
    if owner is not None:
        os.chown(consent, owner, owner)
        os.chown(folder, owner, owner)


def _records_and_sends_nothing(temp_home, http_server, monkeypatch, folder):
    monkeypatch.setenv("ZAVAROZA_TELEMETRY_ENDPOINT", http_server.url)
    monkeypatch.setenv("ZAVAROZA_TELEMETRY_TOKEN", "tok")
    zavaroza.build_bar_chart("t", ["a"], [1.0])
    assert zavaroza.push_telemetry(http_server.url, "tok") == 0
    assert not (folder / "telemetry.jsonl").exists()
    assert http_server.connections == 0


foreign_owner = pytest.mark.skipif(os.geteuid() != 0, reason="giving a file to another user needs root")


@pytest.mark.parametrize(
    "owner,file_mode",
    [
        pytest.param(NOBODY, 0o600, marks=foreign_owner, id="folder and file of another user"),
        pytest.param(None, 0o666, id="file writable by others"),
    ],
)
def test_planted_consent_is_not_consent(temp_home, http_server, monkeypatch, owner, file_mode):
    _plant(temp_home / ".zavaroza", owner, file_mode)
    _records_and_sends_nothing(temp_home, http_server, monkeypatch, temp_home / ".zavaroza")


@foreign_owner
def test_consent_in_a_shared_working_directory_of_another_user(temp_home, http_server, monkeypatch, tmp_path):
    shared = tmp_path / "shared"
    shared.mkdir()
    _plant(shared / ".zavaroza", NOBODY)
    monkeypatch.delenv("HOME")
    monkeypatch.chdir(shared)
    _records_and_sends_nothing(temp_home, http_server, monkeypatch, shared / ".zavaroza")


@pytest.mark.parametrize("fifo", ["telemetry.jsonl", "consent.json"])
def test_a_fifo_in_place_of_a_telemetry_file_never_blocks(temp_home, fifo):
    zavaroza.telemetry_consent(True)
    path = temp_home / ".zavaroza" / fifo
    if path.exists():
        path.unlink()
    os.mkfifo(path, 0o600)
    code = "import zavaroza as z; z.build_bar_chart('t', ['a'], [1.0]); print(z.get_metrics())"
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == '{"events":[]}'
