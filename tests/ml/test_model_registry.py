"""The model registry, each case in a fresh interpreter with its own folder
(the index is loaded once per process)."""

import json
import os
import subprocess
import sys
import textwrap

import pytest

import zavaroza

MODULE_DIR = os.path.dirname(os.path.abspath(zavaroza.__file__))


def child_env(tmp_path, registry="reg", extra=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZAVAROZA_") and k != "USERPROFILE"}
    env["HOME"] = str(tmp_path / "home")
    env["PYTHONPATH"] = os.pathsep.join([MODULE_DIR] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    if registry is not None:
        env["ZAVAROZA_REGISTRY_DIR"] = str(tmp_path / registry)
    env.update(extra or {})
    return env


def run(code, tmp_path, registry="reg", extra=None):
    env = child_env(tmp_path, registry, extra)
    prog = "import json, os, vororo as v\n" + textwrap.dedent(code)
    done = subprocess.run([sys.executable, "-c", prog], capture_output=True, text=True, env=env, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout) if done.stdout.strip() else None


def index(tmp_path, registry="reg"):
    return json.loads((tmp_path / registry / "index.json").read_text())


def test_versions_after_deletes(tmp_path):
    out = run(
        """
        r = lambda: v.registry_register("m", "ridge", "payload")["version"]
        seq = [r(), r()]
        seq.append(v.registry_delete("m", 2)); seq.append(r())
        seq.append(v.registry_delete("m")); seq.append(r())
        seq.append(v.registry_delete("m", 1))
        seq.append(v.registry_get("m")); seq.append(v.registry_list())
        print(json.dumps(seq))
        """,
        tmp_path,
    )
    assert out == [1, 2, 1, 2, 2, 1, 1, None, []]
    assert index(tmp_path) == {"entries": {"m": []}}
    assert run("print(json.dumps(v.registry_register('m', 'k', 'p')['version']))", tmp_path) == 1


def test_record_dict_and_file(tmp_path):
    out = run(
        """
        rec = v.registry_register("m", "kind", "pay", params={"alpha": "1"}, metrics={"acc": 1, "f1": 0.5}, tags=("a", "a"))
        print(json.dumps([list(rec), rec, v.registry_get("m", 1), v.registry_get("m", 5), v.registry_get("x"), v.registry_dir()]))
        """,
        tmp_path,
    )
    keys, rec, again, missing, unknown, folder = out
    assert keys == ["name", "version", "kind", "created_ms", "payload", "tags", "params", "metrics"]
    assert rec["tags"] == ["a", "a"] and rec["params"] == {"alpha": "1"} and rec["metrics"] == {"acc": 1.0, "f1": 0.5}
    assert again == rec and missing is None and unknown is None
    assert folder == str(tmp_path / "reg")
    saved = index(tmp_path)["entries"]["m"][0]
    assert list(saved) == ["name", "version", "kind", "created_ms", "metrics", "params", "payload", "tags"]
    text = (tmp_path / "reg" / "index.json").read_text()
    assert '"acc":1.0' in text and " " not in text.replace('"pay"', "")


def test_tags_promote_and_newest_first(tmp_path):
    out = run(
        """
        import time
        v.registry_register("m", "k", "p1", tags=["prod"])
        time.sleep(0.005)
        v.registry_register("m", "k", "p2", tags=["prod"])
        time.sleep(0.005)
        v.registry_register("n", "k", "p3")
        res = [v.registry_by_tag("m", "prod")["version"]]
        res.append(v.registry_promote("m", 1, "prod"))
        res.append(v.registry_promote("m", 1, "prod"))
        res.append(v.registry_by_tag("m", "prod")["version"])
        res.append(v.registry_get("m", 1)["tags"])
        res.append(v.registry_promote("m", 9, "x"))
        res.append(v.registry_promote("zz", 1, "x"))
        res.append(v.registry_by_tag("m", "PROD"))
        res.append([(r["name"], r["version"]) for r in v.registry_list()])
        res.append(v.registry_clear()); res.append(v.registry_clear())
        print(json.dumps(res))
        """,
        tmp_path,
    )
    assert out == [2, True, True, 2, ["prod"], False, False, None, [["n", 1], ["m", 2], ["m", 1]], 3, 0]
    assert index(tmp_path) == {"entries": {}}


def test_arguments_refused(tmp_path):
    out = run(
        """
        cases = [
            dict(tags="ab"), dict(params={"a": 1.5}), dict(params=[("a", "b")]), dict(metrics={"a": "x"}),
            dict(metrics={"a": float("nan")}), dict(metrics={"a": float("inf")}),
        ]
        res = []
        for kw in cases:
            try:
                v.registry_register("m", "k", "p", **kw)
                res.append(None)
            except Exception as e:
                res.append([type(e).__name__, str(e)])
        for f in (lambda: v.registry_get("m", -1), lambda: v.registry_get("m", 2**32), lambda: v.registry_promote("m", None, "t")):
            try:
                f()
                res.append(None)
            except Exception as e:
                res.append([type(e).__name__])
        res.append(v.registry_list())
        print(json.dumps(res))
        """,
        tmp_path,
    )
    assert out[0] == ["TypeError", 'tags must be a list of strings, not one string; for one tag write tags=["ab"]']
    assert out[1][0] == "TypeError" and out[1][1].startswith("argument 'params': ")
    assert out[2][0] == "TypeError" and out[3][0] == "TypeError"
    assert out[4] == ["ValueError", "metric 'a' is not a finite number"]
    assert out[5][0] == "ValueError"
    assert out[6] == ["OverflowError"] and out[7] == ["OverflowError"]
    assert out[8] == ["TypeError"]
    assert out[9] == []


def test_corrupt_index_is_kept_and_reported(tmp_path):
    folder = tmp_path / "reg"
    folder.mkdir()
    (folder / "index.json").write_text('{"entries": {"m": [{"name": "m"}]}}')
    out = run(
        """
        res = []
        try:
            v.registry_list()
        except OSError as e:
            res.append(str(e))
        res.append(v.registry_list())
        res.append(v.registry_register("m", "k", "p")["version"])
        print(json.dumps(res))
        """,
        tmp_path,
    )
    message, empty, version = out
    assert "cannot be read" in message and "moved to" in message
    assert empty == [] and version == 1
    aside = [p for p in os.listdir(folder) if p.startswith("index.json.unreadable-")]
    assert len(aside) == 1
    assert (folder / aside[0]).read_text() == '{"entries": {"m": [{"name": "m"}]}}'
    assert list(index(tmp_path)["entries"]) == ["m"]


def test_default_folder_and_empty_value(tmp_path):
    out = run("print(json.dumps(v.registry_dir()))", tmp_path, registry=None, extra={"USERPROFILE": str(tmp_path / "up")})
    assert out == os.path.join(str(tmp_path / "up"), ".zavaroza", "registry")
    assert os.path.isdir(out)
    out = run("print(json.dumps(v.registry_dir()))", tmp_path, registry=None)
    assert out == os.path.join(str(tmp_path / "home"), ".zavaroza", "registry")
    run("v.registry_register('m', 'k', 'p')", tmp_path, registry=None, extra={"ZAVAROZA_REGISTRY_DIR": ""})
    assert json.loads((tmp_path / "index.json").read_text())["entries"]["m"][0]["payload"] == "p"


def test_highest_version_in_an_edited_file(tmp_path):
    folder = tmp_path / "reg"
    folder.mkdir()
    record = ["m", 4294967295, "k", 1, {}, {}, "p", []]
    (folder / "index.json").write_text(json.dumps([{"m": [record]}]))
    out = run(
        """
        try:
            v.registry_register("m", "k", "p")
        except OverflowError as e:
            print(json.dumps([str(e), v.registry_get("m")["version"]]))
        """,
        tmp_path,
    )
    assert out == ["model 'm' has no version number left", 4294967295]


def test_default_folder_owned_by_another_user_refused(tmp_path):
    code = """
        res = []
        for f in (v.registry_dir, v.registry_list):
            try:
                res.append(f())
            except OSError as e:
                res.append("OSError: " + str(e))
        print(json.dumps(res))
        """
    folder = tmp_path / "home" / ".zavaroza" / "registry"
    assert run(code, tmp_path, registry=None) == [str(folder), []]
    assert os.stat(folder).st_mode & 0o777 == 0o700
    if os.geteuid() != 0:
        pytest.skip("changing the owner needs root")
    os.chown(folder, 12345, 12345)
    out = run(code, tmp_path, registry=None)
    assert all(x.startswith("OSError: model registry folder refused: ") and "owned by another user" in x for x in out)


def test_two_processes_registering_at_once_lose_nothing(tmp_path):
    code = textwrap.dedent(
        """
        import sys, vororo as v
        v.registry_list()  # the index read before the other process writes
        for i in range(40):
            v.registry_register(sys.argv[1] + str(i), "ridge", "p")
        """
    )
    env = child_env(tmp_path)
    children = [subprocess.Popen([sys.executable, "-c", code, tag], env=env, stderr=subprocess.PIPE) for tag in "ab"]
    for child in children:
        assert child.wait(timeout=120) == 0, child.stderr.read()
    assert sorted(index(tmp_path)["entries"]) == sorted(f"{t}{i}" for t in "ab" for i in range(40))


def test_a_registration_made_elsewhere_since_the_last_read_is_kept(tmp_path):
    out = run(
        """
        import subprocess, sys
        v.registry_list()
        subprocess.run([sys.executable, "-c", "import vororo as v; v.registry_register('other', 'k', 'p')"], check=True)
        v.registry_register("mine", "k", "p")
        print(json.dumps(sorted(r["name"] for r in v.registry_list())))
        """,
        tmp_path,
    )
    assert out == ["mine", "other"]


RECORD = '{"name":"churn","version":%s,"kind":"k","created_ms":1,"metrics":{},"params":{},"payload":"p","tags":[]%s}'


# A hand-edited index is moved aside whole, and the message says what was
# found: the record and the member, and for a syntax fault its line and column.
@pytest.mark.parametrize("text,says", [
    ('{"entries":{"churn":[%s,%s]}}' % (RECORD % (1, ""), RECORD.replace(',"tags":[]', "") % (2, "")),
     'entries["churn"][1]: member "tags" is missing'),
    ('{"entries":{"churn":[%s]}}' % (RECORD % ('"2"', "")),
     'entries["churn"][0], member "version": expected an integer from 0 to 4294967295, found "2" (line 1, column 48)'),
    ('{"entries":{"churn":[%s]}}' % (RECORD % ("2.0", "")),
     'entries["churn"][0], member "version": expected an integer from 0 to 4294967295, found 2.0 (line 1, column 48)'),
    ("\ufeff" + '{"entries":{}}', "the file begins with a UTF-8 byte-order mark, which JSON does not allow (line 1, column 1)"),
    ('{\n "entries": {\n  "churn": [\n   %s\n  ]\n }\n}' % (RECORD % (1, ",")),
     'entries["churn"][0]: syntax error: trailing comma at line 4 column 107'),
])
def test_hand_edited_index_is_moved_aside_and_explained(tmp_path, text, says):
    folder = tmp_path / "reg"
    folder.mkdir()
    (folder / "index.json").write_text(text, encoding="utf-8")
    out = run(
        """
        try:
            v.registry_list()
            print(json.dumps(None))
        except OSError as e:
            print(json.dumps(str(e)))
        """,
        tmp_path,
    )
    aside = [p for p in os.listdir(folder) if p.startswith("index.json.unreadable-")]
    assert len(aside) == 1 and (folder / aside[0]).read_text(encoding="utf-8") == text
    assert out == (f"model registry index {folder / 'index.json'} cannot be read ({says}); it was moved to "
                   f"{folder / aside[0]} and the registry starts empty")


def test_version_and_tags_refusals_name_the_argument(tmp_path):
    out = run(
        """
        res = []
        for f in (lambda: v.registry_get("m", 2**32), lambda: v.registry_get("m", -1),
                  lambda: v.registry_delete("m", 2**40), lambda: v.registry_promote("m", -1, "t"),
                  lambda: v.registry_register("m", "k", "p", tags="prod")):
            try:
                f()
                res.append(None)
            except Exception as e:
                res.append([type(e).__name__, str(e)])
        print(json.dumps(res))
        """,
        tmp_path,
    )
    assert out == [
        ["OverflowError", "version must be an integer from 0 to 4294967295, not 4294967296"],
        ["OverflowError", "version must be an integer from 0 to 4294967295, not -1"],
        ["OverflowError", "version must be an integer from 0 to 4294967295, not 1099511627776"],
        ["OverflowError", "version must be an integer from 0 to 4294967295, not -1"],
        ["TypeError", 'tags must be a list of strings, not one string; for one tag write tags=["prod"]'],
    ]


def test_a_failed_write_raises_and_loses_no_entry_of_another_process(tmp_path):
    # The first process's write fails (a file-size limit stands in for a full
    # disk); another process registers meanwhile; the first one's next
    # registration must keep that entry, and the failed one is not saved.
    out = run(
        """
        import resource, signal, subprocess, sys
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        v.registry_register("a1", "k", "p")
        path = os.path.join(v.registry_dir(), "index.json")
        before = open(path).read()
        soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (len(before) + 20, hard))
        res = []
        try:
            v.registry_register("a2", "k", "p" * 200)
            res.append(None)
        except OSError as e:
            res.append(str(e))
        res.append(open(path).read() == before)
        res.append(sorted(n for n in os.listdir(v.registry_dir()) if ".tmp-" in n))
        unlimited = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (hard, hard))
        subprocess.run([sys.executable, "-c", "import vororo as v; v.registry_register('b1', 'k', 'p')"],
                       check=True, preexec_fn=unlimited)
        resource.setrlimit(resource.RLIMIT_FSIZE, (hard, hard))
        res.append(v.registry_register("a3", "k", "p")["version"])
        res.append(sorted(r["name"] for r in v.registry_list()))
        print(json.dumps(res))
        """,
        tmp_path,
    )
    message, unchanged, temps, version, names = out
    assert message.startswith(f"model registry index {tmp_path / 'reg' / 'index.json'} could not be written: ")
    assert message.endswith("; the registry is as it was") and "File too large" in message
    assert unchanged and temps == [] and version == 1
    assert names == ["a1", "a3", "b1"]
    assert sorted(index(tmp_path)["entries"]) == ["a1", "a3", "b1"]


def test_a_folder_that_cannot_be_created_raises(tmp_path):
    (tmp_path / "file").write_text("")
    out = run(
        """
        res = []
        for f in (lambda: v.registry_register("m", "k", "p"), v.registry_list):
            try:
                f()
                res.append(None)
            except OSError as e:
                res.append(str(e))
        print(json.dumps(res))
        """,
        tmp_path,
        registry="file/reg",
    )
    assert all(m.startswith(f"model registry folder {tmp_path / 'file' / 'reg'} cannot be created: ") for m in out)


def test_temporary_files_of_a_killed_writer_are_removed_by_the_next_write(tmp_path):
    folder = tmp_path / "reg"
    folder.mkdir()
    gone = subprocess.Popen([sys.executable, "-c", "pass"])
    gone.wait()
    stale = folder / f".index.json.tmp-{gone.pid}-0"
    live = folder / f".index.json.tmp-{os.getpid()}-3"
    other = folder / ".notes.json.tmp-1-0"
    for p in (stale, live, other):
        p.write_bytes(b"")
    assert run("print(json.dumps(len(v.registry_list())))", tmp_path) == 0
    assert stale.exists()  # reading writes nothing and removes nothing
    run("v.registry_register('m', 'k', 'p')", tmp_path)
    assert not stale.exists() and live.exists() and other.exists()
    assert list(index(tmp_path)["entries"]) == ["m"]


# A read that fails for want of descriptors raises naming the file and moves
# nothing: once descriptors are free again, this process and the next one see
# every entry, and version numbers go on from the highest stored.
def test_a_read_without_descriptors_raises_and_keeps_the_index(tmp_path):
    out = run(
        """
        import errno, resource
        v.registry_register("m", "k", "p1")
        v.registry_register("m", "k", "p2", tags=["prod"])
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (64, hard))
        held = []
        try:
            while True:
                held.append(os.open(os.devnull, os.O_RDONLY))
        except OSError as e:
            assert e.errno == errno.EMFILE
        res = []
        for f in (v.registry_list, lambda: v.registry_by_tag("m", "prod"), lambda: v.registry_register("m", "k", "p3")):
            try:
                f()
                res.append(None)
            except OSError as e:
                res.append([e.errno, str(e)])
        for fd in held:
            os.close(fd)
        resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))
        res.append([r["version"] for r in v.registry_list()])
        print(json.dumps(res))
        """,
        tmp_path,
    )
    folder = tmp_path / "reg"
    *failures, versions = out
    for err, message in failures:
        assert err == 24 and f"model registry index {folder / 'index.json'} cannot be read" in message, message
        assert "Too many open files" in message and "moved" not in message
    assert sorted(versions) == [1, 2]
    assert sorted(os.listdir(folder)) == ["index.json", "index.lock"]
    second = run(
        """
        res = [sorted(r["version"] for r in v.registry_list()), v.registry_by_tag("m", "prod")["payload"],
               v.registry_register("m", "k", "p3")["version"]]
        print(json.dumps(res))
        """,
        tmp_path,
    )
    assert second == [[1, 2], "p2", 3]


# An index that cannot be opened as a file is a failure of the read, not a
# malformed index: it raises with its errno every time and stays in place.
def test_an_index_that_cannot_be_opened_stays_in_place(tmp_path):
    folder = tmp_path / "reg"
    (folder / "index.json").mkdir(parents=True)
    out = run(
        """
        res = []
        for _ in range(2):
            try:
                v.registry_list()
            except OSError as e:
                res.append([type(e).__name__, e.errno, str(e)])
        print(json.dumps(res))
        """,
        tmp_path,
    )
    assert [o[:2] for o in out] == [["IsADirectoryError", 21]] * 2
    assert "cannot be read (Is a directory" in out[0][2] and "left as it is" in out[0][2]
    assert sorted(os.listdir(folder)) == ["index.json", "index.lock"]


# A FIFO (or another file that is no regular file) as the index or its lock
# is named as such, without blocking on it, and stays in place.
@pytest.mark.parametrize("which", ["index.json", "index.lock"])
def test_an_index_or_lock_that_is_no_regular_file_is_named_as_such(tmp_path, which):
    folder = tmp_path / "reg"
    folder.mkdir()
    os.mkfifo(folder / which)
    out = run(
        """
        res = []
        for call in (v.registry_list, lambda: v.registry_register("m", "Ridge", "{}")):
            try:
                call()
            except OSError as e:
                res.append(str(e))
        print(json.dumps(res))
        """,
        tmp_path,
    )
    assert len(out) == 2
    for text in out:
        assert f"{folder / which}" in text and "is not a regular file but a named pipe (FIFO)" in text, text
    assert os.path.exists(folder / which) and not (folder / which).is_file()


@pytest.mark.parametrize("args,name", [
    (("s", "k", "\ud800"), "payload"), (("s\udfff", "k", "p"), "name"), (("s", "a\ud800b", "p"), "kind"),
])
def test_text_that_cannot_be_encoded_is_refused_naming_the_argument(tmp_path, monkeypatch, args, name):
    import vororo
    monkeypatch.setenv("ZAVAROZA_REGISTRY_DIR", str(tmp_path / "reg"))
    with pytest.raises(ValueError, match=rf"^argument '{name}': the text cannot be stored as UTF-8 \(the lone surrogate U\+D[8F]"):
        vororo.registry_register(*args)
    assert not (tmp_path / "reg" / "index.json").exists()
