"""Saves and exports replace a regular file whole: on a full disk the earlier
file stays byte for byte, no temporary file is left beside it, and the OSError
names the path. A link is followed to what it ends on; a device or a FIFO is
written in place and never replaced; what killed saves left is cleared."""

import errno
import json
import os
import signal
import stat
import subprocess
import sys
import textwrap
import threading
import time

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


def in_process_save(save, c, p):
    exec(SAVES[save], {"z": z, "c": c, "p": str(p)})


def named(save, stem):
    """`stem` as a save of that kind writes it: zavaroza.export_png gives its
    path the extension ".png"."""
    return stem + ".png" if save == "zavaroza.export_png" else stem


@pytest.mark.parametrize("save", sorted(SAVES))
def test_a_save_follows_links_and_replaces_the_regular_file_they_end_on(save, tmp_path):
    # page -> ../other/hop (a relative link) -> target: the target is replaced
    # in its own folder, keeps its mode, and both links stay.
    here, other = tmp_path / "here", tmp_path / "other"
    here.mkdir()
    other.mkdir()
    target = other / target_name(save)
    target.write_bytes(OLD)
    os.chmod(target, 0o640)
    (other / "hop").symlink_to(target.name)
    link = here / named(save, "page")
    link.symlink_to(os.path.join("..", "other", "hop"))
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    in_process_save(save, c, link)
    assert link.is_symlink() and (other / "hop").is_symlink()
    data = target.read_bytes()
    assert data != OLD and (data[:4] == b"\x89PNG" if "png" in save else data.startswith(b"<"))
    assert stat.S_IMODE(os.stat(target).st_mode) == 0o640
    assert os.listdir(here) == [link.name] and sorted(os.listdir(other)) == sorted(["hop", target.name])


def test_a_link_to_nothing_gets_its_target_made(tmp_path):
    link = tmp_path / "page.html"
    link.symlink_to("made.html")
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    c.save(str(link))
    assert link.is_symlink() and (tmp_path / "made.html").read_text() == str(c)


needs_root = pytest.mark.skipif(os.geteuid() != 0, reason="making device nodes needs root")


def device_node(folder, name, major, minor, block=False):
    path = folder / name
    os.mknod(path, (stat.S_IFBLK if block else stat.S_IFCHR) | 0o666, os.makedev(major, minor))
    return path


@needs_root
@pytest.mark.parametrize("save", sorted(SAVES))
def test_a_device_is_written_in_place_and_never_replaced(save, tmp_path):
    # Nodes of the null device (1, 3) and the full device (1, 7) made in the
    # test's own folder; the second refuses every write with "no space".
    null = device_node(tmp_path, named(save, "null"), 1, 3)
    full = device_node(tmp_path, named(save, "full"), 1, 7)
    link = tmp_path / named(save, "to-null")
    link.symlink_to(null.name)
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    in_process_save(save, c, null)
    in_process_save(save, c, link)
    with pytest.raises(OSError) as info:
        in_process_save(save, c, full)
    assert info.value.errno == errno.ENOSPC and info.value.filename == str(full)
    for node in (null, full):
        assert stat.S_ISCHR(os.lstat(node).st_mode)
    assert sorted(os.listdir(tmp_path)) == sorted([full.name, null.name, link.name])


@needs_root
def test_a_block_device_is_refused_and_left_alone(tmp_path):
    disk = device_node(tmp_path, "disk", 7, 250, block=True)
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    for call in (lambda: c.save(str(disk)), lambda: c.export_svg(str(disk))):
        with pytest.raises(OSError) as info:
            call()
        assert info.value.filename == str(disk) and "block device" in str(info.value)
    assert stat.S_ISBLK(os.lstat(disk).st_mode) and os.listdir(tmp_path) == ["disk"]


def test_a_fifo_is_written_in_place_to_its_reader_and_refused_without_one(tmp_path):
    fifo = tmp_path / "pipe"
    os.mkfifo(fifo)
    c = z.build_bar_chart("t", ["a", "b"], [1, 2])
    # No reader: refused at once (no wait), naming the path.
    with pytest.raises(OSError) as info:
        c.save(str(fifo))
    assert info.value.errno == errno.ENXIO and info.value.filename == str(fifo)
    got = []
    reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()))
    reader.start()
    # The reader may not have opened its end yet: try until it has.
    for _ in range(3000):
        try:
            c.save(str(fifo))
            break
        except OSError as e:
            assert e.errno == errno.ENXIO
            time.sleep(0.01)
    reader.join(timeout=60)
    assert got == [str(c).encode()]
    assert stat.S_ISFIFO(os.lstat(fifo).st_mode) and os.listdir(tmp_path) == ["pipe"]


def test_a_save_removes_what_killed_saves_of_the_same_page_left(tmp_path):
    target = tmp_path / "page.html"
    target.write_bytes(OLD)
    # A save killed while it writes: a file-size limit with SIGXFSZ at its
    # default ends the child in the middle of its temporary file.
    code = textwrap.dedent(f"""
        import resource, signal, zavaroza as z
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        c = z.build_bar_chart("t", ["a"] * 2000, list(range(2000)))
        resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))
        c.save({str(target)!r})
    """)
    killed = subprocess.Popen([sys.executable, "-c", code], stderr=subprocess.PIPE)
    assert killed.wait(timeout=120) == -signal.SIGXFSZ, killed.stderr.read()
    left = [n for n in os.listdir(tmp_path) if n != target.name]
    assert left == [f".page.html.tmp-{killed.pid}-0"]
    # One of a writer still at work, and one of another page, both kept.
    live = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(60)"])
    try:
        kept = [f".page.html.tmp-{live.pid}-0", f".other.html.tmp-{killed.pid}-0"]
        for name in kept:
            (tmp_path / name).write_bytes(b"x")
        c = z.build_bar_chart("t", ["a", "b"], [1, 2])
        c.save(str(target))
        assert target.read_text() == str(c)
        assert sorted(os.listdir(tmp_path)) == sorted(kept + [target.name])
    finally:
        live.kill()
        live.wait()


@pytest.mark.parametrize("into", ["file", "pipe"])
def test_a_save_to_standard_output_writes_where_the_process_prints(into, tmp_path):
    # /dev/stdout is a link to the process's descriptor 1: whether that is a
    # file or a pipe, the page lands between what is printed before and after.
    code = textwrap.dedent("""
        import zavaroza as z
        c = z.build_bar_chart("t", ["a", "b"], [1, 2])
        print("before", flush=True)
        c.save("/dev/stdout")
        print("after")
        print(len(str(c).encode()), file=__import__("sys").stderr)
    """)
    out = tmp_path / "out.txt"
    with open(out, "wb") as sink:
        done = subprocess.run([sys.executable, "-c", code], stdout=sink if into == "file" else subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
    assert done.returncode == 0, done.stderr
    got = out.read_bytes() if into == "file" else done.stdout
    page_size = int(done.stderr.split()[-1])
    assert got.startswith(b"before\n<!DOCTYPE html>") and got.endswith(b"</html>after\n")
    assert len(got) == len(b"before\nafter\n") + page_size
    assert os.path.islink("/dev/stdout") and os.listdir(tmp_path) == ["out.txt"]
