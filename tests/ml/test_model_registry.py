"""The model registry, each case in a fresh interpreter with its own folder
(the index is loaded once per process)."""

import json
import os
import subprocess
import sys
import textwrap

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
    assert out[0][0] == "TypeError" and out[0][1].startswith("argument 'tags': ")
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
        import pytest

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
