"""Saves and exports replace the target whole: on a full disk the earlier file
stays byte for byte, no temporary file is left beside it, and the OSError
names the path."""

import json
import os
import stat
import subprocess
import sys
import textwrap

import pytest

import zavaroza as z

OLD = b"<p>the earlier page</p>\n"

# Each save as a user writes it; `c` is a chart, `p` the target path.
SAVES = {
    "Chart.save": "c.save(p)",
    "zavaroza.save": "z.save(c, p)",
    "zavaroza.savefig": "z.savefig(c, p)",
    "Chart.export_svg": "c.export_svg(p)",
    "Chart.export_png": "c.export_png(p)",
    "zavaroza.export_png": "z.export_png(c, p)",
}


def target_name(save):
    return "out.png" if "png" in save else "out.html"


def save_in_child(save, target, file_limit):
    """Runs one save in a fresh interpreter whose files may grow to
    `file_limit` bytes (None: no limit; SIGXFSZ ignored, so an oversized
    write fails with EFBIG as on a full disk); returns the error it raised,
    or None."""
    limit = "resource.RLIM_INFINITY" if file_limit is None else file_limit
    code = textwrap.dedent(f"""
        import json, resource, signal
        import zavaroza as z
        c = z.build_bar_chart("Sales", ["north", "south", "east", "west"], [3, 1, 4, 1.5])
        p = {str(target)!r}
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, ({limit}, {limit}))
        try:
            {SAVES[save]}
            print(json.dumps(None))
        except OSError as e:
            print(json.dumps([type(e).__name__, e.errno, e.filename, e.strerror, str(e)]))
    """)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


@pytest.mark.parametrize("save", sorted(SAVES))
def test_a_full_disk_leaves_the_earlier_file_whole(save, tmp_path):
    target = tmp_path / target_name(save)
    target.write_bytes(OLD)
    error = save_in_child(save, target, file_limit=512)
    assert error is not None, "the page cannot fit in 512 bytes"
    kind, errno_code, filename, strerror, message = error
    assert kind == "OSError" and errno_code == 27  # EFBIG
    assert filename == str(target) and str(target) in message
    if save == "Chart.export_svg":
        assert strerror.endswith("(os error 27)")
    assert target.read_bytes() == OLD
    assert sorted(os.listdir(tmp_path)) == [target.name]


@pytest.mark.parametrize("save", sorted(SAVES))
def test_a_save_replaces_the_file_and_keeps_its_mode(save, tmp_path):
    target = tmp_path / target_name(save)
    target.write_bytes(OLD)
    os.chmod(target, 0o600)
    assert save_in_child(save, target, file_limit=None) is None
    data = target.read_bytes()
    assert data != OLD and (data[:8] == b"\x89PNG\r\n\x1a\n" if "png" in save else data.startswith(b"<"))
    assert stat.S_IMODE(os.stat(target).st_mode) == 0o600
    assert sorted(os.listdir(tmp_path)) == [target.name]


def test_a_missing_folder_names_the_path(tmp_path):
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    missing = tmp_path / "missing" / "c.html"
    for call in (lambda: c.save(str(missing)), lambda: z.save(c, str(missing)),
                 lambda: c.export_svg(str(missing))):
        with pytest.raises(FileNotFoundError) as info:
            call()
        assert info.value.filename == str(missing) and str(missing) in str(info.value)
    assert not (tmp_path / "missing").exists()


def test_a_save_replaces_a_link_rather_than_writing_through_it(tmp_path):
    elsewhere = tmp_path / "elsewhere.html"
    elsewhere.write_bytes(OLD)
    link = tmp_path / "page.html"
    link.symlink_to(elsewhere)
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    c.save(str(link))
    assert not link.is_symlink() and link.read_text() == str(c)
    assert elsewhere.read_bytes() == OLD
