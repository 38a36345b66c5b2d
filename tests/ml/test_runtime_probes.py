"""Device probe, backend choice, runtime summary, job planning and row counts."""

import json
import os
import subprocess
import sys

import pytest

import vororo as v
import zavaroza

MODULE_DIR = os.path.dirname(os.path.abspath(zavaroza.__file__))


def fresh(code, env_changes):
    env = {k: val for k, val in os.environ.items() if k not in ("CUDA_PATH", "CUDA_HOME", "PROCESSOR_IDENTIFIER")}
    env["PYTHONPATH"] = os.pathsep.join([MODULE_DIR] + [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p])
    env.update(env_changes)
    done = subprocess.run([sys.executable, "-c", "import json, vororo as v\n" + code], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def test_backends_always_cpu(tmp_path):
    out = fresh(
        "print(json.dumps([v.gpu_active_backend(), v.gpu_set_backend('CUDA'), v.gpu_set_backend(), v.gpu_set_backend('tpu'), v.gpu_devices()]))",
        {"CUDA_PATH": str(tmp_path), "PROCESSOR_IDENTIFIER": "Model X"},
    )
    active, cuda, auto, other, devices = out
    assert (active, cuda, auto, other) == ("cpu", "cpu", "cpu", "cpu")
    assert list(devices[0]) == ["backend", "name", "mem_mb", "available"]
    assert devices[0]["name"] == "Model X" and devices[0]["available"] is True and devices[0]["mem_mb"] % 2048 == 0
    assert devices[1] == {"backend": "cuda", "name": "cuda-detected", "mem_mb": 0, "available": False}
    with pytest.raises(TypeError, match="^argument 'backend': "):
        v.gpu_set_backend(5)


def test_cloud_resources_keys(tmp_path):
    res = fresh("print(json.dumps(v.cloud_resources()))", {"ZAVAROZA_REGISTRY_DIR": str(tmp_path / "r"), "ZAVAROZA_TASKS_DIR": "t"})
    assert list(res) == ["cpu_threads", "backend", "os", "arch", "registry_dir", "tasks_dir"]
    assert res["registry_dir"] == str(tmp_path / "r") and res["tasks_dir"] == "t" and res["backend"] == "cpu"
    assert res["cpu_threads"] == v.WorkerPool().n_workers


def test_cloud_plan():
    threads = v.WorkerPool().n_workers
    plan = v.cloud_plan(1000000, 10)
    assert list(plan) == ["n_rows", "n_cols", "bytes_total", "mem_budget_mb", "recommended_workers",
                          "recommended_chunk_rows", "n_chunks", "estimated_seconds", "strategy"]
    assert plan["bytes_total"] == 80000000 and plan["strategy"] == "chunked" and plan["recommended_workers"] == threads
    assert plan["estimated_seconds"] == 10 * 1000000 / (threads * 1e8)
    empty = v.cloud_plan(0, 0)
    assert (empty["recommended_chunk_rows"], empty["n_chunks"], empty["strategy"]) == (0, 1, "in_memory")
    assert v.cloud_plan(1000000, 1000, mem_budget_mb=1)["recommended_chunk_rows"] == 1024
    assert v.cloud_plan(8388608, 1)["strategy"] == "chunked"
    with pytest.raises(OverflowError):
        v.cloud_plan(-1, 2)


@pytest.mark.parametrize("n_rows,n_cols", [(2**62, 4), (2**64 - 1, 2**64 - 1), (2**61, 1)])
def test_cloud_plan_size_saturates(n_rows, n_cols):
    plan = v.cloud_plan(n_rows, n_cols)
    assert plan["bytes_total"] == 2**64 - 1 and plan["strategy"] == "streamed"


@pytest.mark.parametrize("text, header, rows", [
    (b"h\n1\n2\n", True, 2), (b"h\n1\n2", True, 2), (b"h\n1\n2\n", False, 3), (b"h\r\n1\r\n2\r\n", True, 2),
    (b"", True, 0), (b"h\n", True, 0), (b"a\rb\n\n", False, 2),
])
def test_count_rows(tmp_path, text, header, rows):
    path = tmp_path / "f.csv"
    path.write_bytes(text)
    assert v.cloud_count_rows(str(path), has_header=header) == rows
    assert v.cloud_count_rows(str(path), chunk_rows=1, has_header=header, delimiter=";") == rows


def test_count_rows_errors(tmp_path):
    with pytest.raises(OSError, match=r"^No such file or directory \(os error 2\)$"):
        v.cloud_count_rows(str(tmp_path / "missing.csv"))
    with pytest.raises(OSError):
        v.cloud_count_rows(str(tmp_path))
    with pytest.raises(OverflowError):
        v.cloud_count_rows(str(tmp_path / "x"), chunk_rows=-1)
