"""push_telemetry against a loopback endpoint."""

import json

import pytest

import zavaroza
from telemetry_fixtures import log_path, record_line, write_log, http_server, temp_home  # noqa: F401 (fixtures)


def test_nothing_to_send_makes_no_connection(temp_home, http_server):
    assert zavaroza.push_telemetry(http_server.url, "t") == 0
    for text in ("", "not json\n\n"):
        write_log(temp_home, text)
        assert zavaroza.push_telemetry(http_server.url, "t") == 0
        assert log_path(temp_home).read_text() == text
    assert http_server.connections == 0


@pytest.mark.parametrize("status", [200, 204, 299])
def test_accepted_push_sends_all_and_empties_the_log(temp_home, http_server, status):
    http_server.status = status
    lines = [record_line("plot", 1.0), "42", record_line("build_bar_chart", 2.5, data_count=5)]
    write_log(temp_home, "\n".join(lines) + "\n")
    assert zavaroza.push_telemetry(endpoint=http_server.url, token="") == 3
    assert log_path(temp_home).read_text() == ""
    [(method, path, headers, body)] = http_server.requests
    assert method == "POST" and path == "/upload"
    names = [k.lower() for k, _ in headers]
    assert dict((k.lower(), v) for k, v in headers)["content-type"] == "application/json"
    assert dict((k.lower(), v) for k, v in headers)["user-agent"] == "zavaroza/2.7.5"
    assert "authorization" not in names and "expect" not in names
    system = json.loads(lines[0])
    system = {k: system[k] for k in ("arch", "available_ram_gb", "cpu_brand", "cpu_count", "os", "python_version", "ram_gb")}
    expected = '{"events":[' + ",".join(lines) + '],"secret":"","system":' + json.dumps(system, separators=(",", ":")) + "}"
    assert body.decode() == expected


@pytest.mark.parametrize("status", [300, 404, 500])
def test_refused_push_keeps_the_log(temp_home, http_server, status):
    http_server.status = status
    text = record_line("plot", 1.0) + "\n"
    write_log(temp_home, text)
    with pytest.raises(RuntimeError, match=r"^HTTP %d$" % status):
        zavaroza.push_telemetry(http_server.url, "tok")
    assert log_path(temp_home).read_text() == text
    http_server.status = 204
    assert zavaroza.push_telemetry(http_server.url, "tok") == 1
    assert http_server.requests[0][3] == http_server.requests[1][3]
    assert json.loads(http_server.requests[1][3])["secret"] == "tok"


def test_events_logged_during_the_upload_stay(temp_home, http_server):
    sent = record_line("plot", 1.0) + "\n"
    later = record_line("plot", 2.0) + "\n"
    path = write_log(temp_home, sent)
    http_server.on_request = lambda: path.open("a").write(later)
    assert zavaroza.push_telemetry(http_server.url, "t") == 1
    assert path.read_text() == later


@pytest.mark.parametrize(
    "endpoint, fragment",
    [
        ("not a url", "invalid URL"),
        ("http://10.255.255.1/x", "only https"),
        ("ftp://127.0.0.1/x", "only https"),
        ("http://user:pw@127.0.0.1:1/x?token=abc", "HTTP request failed"),
    ],
)
def test_failed_request_raises_without_leaking_the_url(temp_home, endpoint, fragment):
    text = record_line("plot", 1.0) + "\n"
    write_log(temp_home, text)
    with pytest.raises(RuntimeError) as info:
        zavaroza.push_telemetry(endpoint, "sekret")
    message = str(info.value)
    assert fragment in message
    for hidden in ("pw", "abc", "sekret", "10.255"):
        assert hidden not in message
    assert log_path(temp_home).read_text() == text


def test_arguments_must_be_text():
    with pytest.raises(TypeError, match=r"^argument 'token': "):
        zavaroza.push_telemetry("http://127.0.0.1:1/", None)
    with pytest.raises(TypeError):
        zavaroza.push_telemetry("http://127.0.0.1:1/")
