"""Task files, checkpoint listing and the tasks folder, each case in a fresh
interpreter: the ZAVAROZA_CHECKPOINT switch is read once per process."""

import json
import os
import subprocess
import sys
import textwrap
import time

import pytest

import zavaroza

# Children import the same build as this process, whatever the working folder.
MODULE_DIR = os.path.dirname(os.path.abspath(zavaroza.__file__))


def child(code, tmp_path, checkpoint=None, tasks_dir="tasks", extra=None):
    """The command line and the keywords that start `code` in a fresh interpreter."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZAVAROZA_") and k != "XDG_CACHE_HOME"}
    env["HOME"] = str(tmp_path / "home")
    env["PYTHONPATH"] = os.pathsep.join([MODULE_DIR] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    if tasks_dir is not None:
        env["ZAVAROZA_TASKS_DIR"] = str(tmp_path / tasks_dir)
    if checkpoint is not None:
        env["ZAVAROZA_CHECKPOINT"] = checkpoint
    env.update(extra or {})
    prog = "import json, os, vororo as v\n" + textwrap.dedent(code)
    return [sys.executable, "-c", prog], dict(text=True, env=env, cwd=tmp_path)


def run(code, tmp_path, **options):
    args, keywords = child(code, tmp_path, **options)
    done = subprocess.run(args, capture_output=True, **keywords)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout) if done.stdout.strip() else None


def test_switch_off_writes_nothing(tmp_path):
    out = run(
        """
        import time
        before = int(time.time() * 1000)
        tid = v.task_new("job")
        print(json.dumps([tid, before, v.task_info(tid), v.task_dir(), os.listdir(v.task_dir())]))
        """,
        tmp_path,
    )
    tid, before, info, folder, files = out
    assert tid // 10000 >= before
    assert info is None
    assert folder == str(tmp_path / "tasks")
    assert files == []


def test_new_task_file_and_dict(tmp_path):
    out = run(
        """
        tid = v.task_new("my \\"job\\"\\n")
        text = open(os.path.join(v.task_dir(), f"{tid}.json")).read()
        print(json.dumps([tid, v.task_info(tid), text, v.task_list()]))
        """,
        tmp_path,
        checkpoint="TRUE",
    )
    tid, info, text, listed = out
    assert list(info) == ["task_id", "task_type", "created_ms", "updated_ms", "status", "progress"]
    assert info["task_id"] == tid and info["task_type"] == 'my "job"\n'
    assert info["status"] == "running" and info["progress"] == 0.0
    assert info["created_ms"] <= info["updated_ms"]
    assert text.startswith('{"task_id":%d,"task_type":"my \\"job\\"\\n","status":{"status":"Running","progress":0.0},' % tid)
    assert text.endswith(',"fingerprint":0,"session":%d}' % json.loads(text)["session"])
    assert listed == [info]


def test_processes_creating_tasks_at_once_keep_every_record(tmp_path):
    # Ids are drawn per process from the clock and a counter, so processes
    # started together draw the same ids; no task file may replace another's.
    start = time.time() + 1.0
    code = f"""
        import time
        while time.time() < {start}:
            pass
        print(json.dumps([v.task_new("p") for _ in range(300)]))
        """
    args, keywords = child(code, tmp_path, checkpoint="1")
    (tmp_path / "tasks").mkdir()
    procs = [subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **keywords) for _ in range(3)]
    outs = [p.communicate(timeout=120) for p in procs]
    assert all(p.returncode == 0 for p in procs), [err for _, err in outs]
    ids = [tid for out, _ in outs for tid in json.loads(out)]
    assert len(set(ids)) == 900
    names = {int(name[: -len(".json")]) for name in os.listdir(tmp_path / "tasks") if name.endswith(".json")}
    assert names == set(ids)
    stored = {json.loads((tmp_path / "tasks" / f"{tid}.json").read_text())["task_id"] for tid in ids}
    assert stored == set(ids)


def test_empty_tasks_dir_is_the_working_folder(tmp_path):
    out = run(
        "tid = v.task_new('x'); print(json.dumps([tid, os.path.exists(f'{tid}.json')]))",
        tmp_path,
        checkpoint="1",
        extra={"ZAVAROZA_TASKS_DIR": ""},
    )
    assert out[1] is True


def _write_task(folder, tid, status, updated_ms=1000, fingerprint=0):
    folder.mkdir(parents=True, exist_ok=True)
    entry = {
        "task_id": tid,
        "task_type": "t",
        "status": status,
        "partial": {},
        "created_ms": 1,
        "updated_ms": updated_ms,
        "fingerprint": fingerprint,
    }
    (folder / f"{tid}.json").write_text(json.dumps(entry))


@pytest.mark.parametrize("checkpoint", [None, "1"])
def test_listing_delete_and_cleanup_of_existing_files(tmp_path, checkpoint):
    tasks = tmp_path / "tasks"
    _write_task(tasks, 1, {"status": "Running", "progress": 0.25})
    _write_task(tasks, 2, {"status": "Completed", "progress": 0.5})
    _write_task(tasks, 3, {"status": "Failed", "error": "bad input"})
    _write_task(tasks, 4, ["Completed"])
    (tasks / "2.result").write_text("r")
    (tasks / "junk.json").write_text('{"x": 1}')
    (tasks / "5.JSON").write_text((tasks / "1.json").read_text())
    out = run(
        """
        d = v.task_dir()
        infos = {i["task_id"]: i for i in v.task_list()}
        kept = v.task_cleanup(10**13)
        removed = v.task_cleanup(0)
        v.task_delete(3)
        v.task_delete(999)
        print(json.dumps([infos, kept, removed, sorted(os.listdir(d)), v.ml_checkpoint_list()]))
        """,
        tmp_path,
        checkpoint=checkpoint,
    )
    infos, kept, removed, left, checkpoints = out
    assert infos["2"] == {"task_id": 2, "task_type": "t", "created_ms": 1, "updated_ms": 1000, "status": "completed", "progress": 1.0}
    assert infos["3"]["status"] == "failed" and infos["3"]["error"] == "bad input" and "progress" not in infos["3"]
    assert infos["1"]["progress"] == 0.25
    assert sorted(infos) == ["1", "2", "3", "4"]
    assert (kept, removed) == (0, 2)
    assert left == ["1.json", "5.JSON", "junk.json"]
    assert checkpoints == [1]


def test_arguments_are_checked(tmp_path):
    out = run(
        """
        errs = []
        for f, a in [(v.task_new, 5), (v.task_info, -1), (v.task_info, 2**64), (v.task_cleanup, 1.5), (v.ml_checkpoint_clear, "7")]:
            try:
                f(a)
                errs.append(None)
            except Exception as e:
                errs.append([type(e).__name__, str(e)])
        print(json.dumps(errs))
        """,
        tmp_path,
    )
    assert all(e is not None for e in out)
    assert out[0][0] == "TypeError" and out[0][1].startswith("argument 'task_type': ")


def test_unwritable_task_raises(tmp_path):
    (tmp_path / "tasks").write_text("a file, not a folder")
    out = run(
        """
        try:
            v.task_new("x")
            print(json.dumps(None))
        except OSError as e:
            print(json.dumps(str(e)))
        """,
        tmp_path,
        checkpoint="1",
    )
    assert out and "cannot write task file" in out


def test_default_folder_private_and_checked(tmp_path):
    cache = tmp_path / "cache"
    code = """
        try:
            print(json.dumps(v.task_dir()))
        except OSError as e:
            print(json.dumps("OSError: " + str(e)))
        """
    extra = {"XDG_CACHE_HOME": str(cache)}
    folder = run(code, tmp_path, tasks_dir=None, extra=extra)
    assert folder == str(cache / "zavaroza_tasks")
    assert os.stat(folder).st_mode & 0o777 == 0o700
    resources = run("print(json.dumps(v.cloud_resources()['tasks_dir']))", tmp_path, tasks_dir=None,
                    extra={"XDG_CACHE_HOME": str(tmp_path / "other")})
    assert resources == str(tmp_path / "other" / "zavaroza_tasks")
    assert not (tmp_path / "other").exists()  # the summary creates nothing
    if os.geteuid() != 0:
        pytest.skip("changing the owner needs root")
    os.chown(folder, 12345, 12345)
    refused = run(code, tmp_path, tasks_dir=None, extra=extra)
    assert refused.startswith("OSError: task directory refused: ") and "owned by another user" in refused
    out = run(
        """
        try:
            v.task_list()
        except OSError as e:
            print(json.dumps(str(e)))
        """,
        tmp_path,
        tasks_dir=None,
        extra=extra,
    )
    assert "owned by another user" in out



def test_cleanup_removes_temporary_files_of_killed_writers_only(tmp_path):
    # A child killed with SIGKILL after creating a task file's temporary name
    # and before renaming it leaves that file behind; cleanup in the next
    # process removes it, and keeps a live writer's file and foreign names.
    tasks = tmp_path / "tasks"
    args, keywords = child(
        """
        import signal
        tid = v.task_new("job")
        open(os.path.join(v.task_dir(), f".{tid}.json.tmp-{os.getpid()}-1"), "w").close()
        print(tid, flush=True)
        os.kill(os.getpid(), signal.SIGKILL)
        """,
        tmp_path,
        checkpoint="1",
    )
    killed = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **keywords)
    out, _ = killed.communicate()
    assert killed.returncode == -9
    tid = int(out)
    stale = f".{tid}.json.tmp-{killed.pid}-1"
    live = f".{tid}.json.tmp-{os.getpid()}-5"
    foreign = f".notes.txt.tmp-{killed.pid}-1"
    for name in (live, foreign):
        (tasks / name).write_text("")
    assert stale in os.listdir(tasks)
    left = run("d = v.task_dir(); v.task_cleanup(10**13); print(json.dumps(sorted(os.listdir(d))))", tmp_path)
    assert left == sorted([f"{tid}.json", live, foreign])
