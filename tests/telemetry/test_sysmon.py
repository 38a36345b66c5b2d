"""The system-monitor page: arguments, snapshot literal and the drawn cards."""

import json
import re

import pytest
from browser_support import chromium_context

import zavaroza
from zavaroza import Chart


def snapshot_of(page):
    return json.loads(re.search(r"const DATA=(\{.*?\});\n", page).group(1))


def test_page_holds_a_measured_snapshot():
    page = zavaroza.sysmon().html
    assert page.startswith('<!DOCTYPE html><html><head><meta charset="UTF-8">')
    assert "<title>ZavaRoza Sysmon</title>" in page and page.endswith("</script></body></html>")
    assert "body{background:#0a0f1c;color:#e2e8f0;" in page and "},2000);" in page
    assert re.search(r'id="sm-ts">Snapshot taken \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC</div>', page)
    assert "Math.random" not in page
    data = snapshot_of(page)
    assert list(data) == ["cpu_pct", "cpu_count", "cpu_cores", "mem_pct", "used_mem", "total_mem", "disks",
                          "processes", "uptime_s"]
    assert data["cpu_count"] >= 1 and len(data["cpu_cores"]) == min(8, data["cpu_count"])
    assert 0 < data["used_mem"] <= data["total_mem"] and data["processes"] > 0
    assert len(data["disks"]) <= 6
    for disk in data["disks"]:
        assert list(disk) == ["name", "used", "total", "pct"] and 0 <= disk["pct"] <= 100
    sub = re.search(r'<div class="sm-sub">(.*?)</div>', page).group(1)
    assert sub.endswith(" &middot; %d cores" % data["cpu_count"])


def test_arguments():
    c = zavaroza.build_sysmon(bg_color="#112233", update_interval_ms=500)
    assert isinstance(c, Chart)
    assert "body{background:#112233;" in c.html and "},500);" in c.html
    with pytest.raises(TypeError, match=r"^argument 'bg_color': "):
        zavaroza.sysmon(bg_color=5)
    with pytest.raises(TypeError, match=r"^argument 'update_interval_ms': "):
        zavaroza.sysmon(update_interval_ms=1.5)
    for bad in (-1, 2**32):
        with pytest.raises(OverflowError):
            zavaroza.sysmon(update_interval_ms=bad)
    with pytest.raises(ValueError, match="bg_color"):
        zavaroza.sysmon("red;}</style><script>")


def test_page_draws_its_cards(tmp_path):
    page_file = tmp_path / "sysmon.html"
    page_file.write_text(zavaroza.sysmon(update_interval_ms=100).html)
    with chromium_context(tmp_path / "profile") as browser:
        page = browser.new_page()
        errors = []
        page.on("pageerror", lambda e: errors.append(str(e)))
        page.goto(page_file.as_uri())
        titles = page.locator(".sm-card-title").all_inner_texts()
        assert [t.upper() for t in titles] == ["CPU", "MEMORY", "DISKS", "SYSTEM"]
        assert page.locator(".sm-gauge-wrap svg circle").count() == 2
        labels = page.locator(".sm-stat-lbl").all_inner_texts()
        assert {"USED", "TOTAL", "CORES", "PROCESSES", "TOTAL RAM", "UPTIME"} <= {t.upper() for t in labels}
        page.wait_for_function("document.getElementById('sm-ts').textContent.includes('ago')")
        assert page.locator("#sm-ts").inner_text().startswith("Snapshot taken ")
        assert errors == []
