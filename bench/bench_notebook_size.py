"""Size of a saved notebook of 40 charts: the notebook, the pages it shows,
what their outputs add and the static pictures among it (of a canvas scatter
and 3D charts too), and how long the kernel takes to show them. Runs the
notebook on a kernel that loads the zavaroza found in the folder given
(default: the one importable here).

    python bench/bench_notebook_size.py [module folder]
"""

import json
import os
import re
import sys
import tempfile
import time

import nbclient
import nbformat

SETUP = """
import numpy as np
import zavaroza as zq
rng = np.random.default_rng(7)
labels = ["north", "south", "east", "west", "centre"]
"""

# Forty charts as a user builds them, each the result of its own cell.
CELLS = (
    [f"zq.build_bar_chart('Bars {i}', labels, rng.integers(1, 9, 5).tolist())" for i in range(6)]
    + [f"zq.plot(np.arange(50), np.cumsum(rng.normal(size=50)), title='Line {i}')" for i in range(6)]
    + [f"zq.build_grouped_bar('Groups {i}', labels, series=rng.integers(1, 9, (3, 5)).tolist(), "
       f"series_names=['a', 'b', 'c'])" for i in range(4)]
    + [f"zq.build_pie('Pie {i}', labels, rng.integers(1, 9, 5).tolist())" for i in range(4)]
    + [f"zq.build_scatter_chart('Points {i}', x=rng.normal(size=200).tolist(), y=rng.normal(size=200).tolist())"
       for i in range(4)]
    + [f"zq.build_histogram('Histogram {i}', values=rng.normal(size=500).tolist())" for i in range(4)]
    + [f"zq.build_heatmap('Heat {i}', [f'r{{k}}' for k in range(8)], series=rng.random((8, 8)).tolist())" for i in range(2)]
    + ["zq.grid([zq.build_bar_chart(f'Cell {k}', labels, rng.integers(1, 9, 5).tolist()) for k in range(4)], cols=2)",
       "zq.facet([zq.build_bar_chart(f'Facet {k}', labels, rng.integers(1, 9, 5).tolist()) for k in range(4)])"]
    + [f"zq.build_boxplot('Boxes {i}', series=rng.normal(size=(3, 40)).tolist())" for i in range(2)]
    + ["zq.build_slideshow([zq.build_bar_chart(f'Slide {k}', labels, [1, 2, 3, 4, 5]) for k in range(3)])",
       "zq.build_choropleth('Countries', ['France', 'Brazil', 'Japan'], [3, 5, 2])",
       "zq.build_scatter3d_chart('Space', x=[1, 2, 3, 4], y=[2, 1, 4, 3], z=[3, 4, 1, 2])",
       "zq.plot(np.arange(100_000), np.sin(np.arange(100_000) / 4000), title='Long line')",
       "zq.plot(rng.normal(size=20_000), rng.normal(size=20_000), kind='scatter', title='Many points')",
       "zq.build_bar3d_chart('Bars in space', labels=labels, values=rng.integers(1, 9, 5).tolist())"]
)


def main():
    module_dir = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
    if module_dir is None:
        import zavaroza
        module_dir = os.path.dirname(os.path.abspath(zavaroza.__file__))
    with tempfile.TemporaryDirectory() as root:
        spec = os.path.join(root, "kernels", "zq-bench")
        os.makedirs(spec)
        with open(os.path.join(spec, "kernel.json"), "w") as f:
            json.dump({"argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
                       "display_name": "zq bench", "language": "python", "env": {"PYTHONPATH": module_dir}}, f)
        os.environ["JUPYTER_PATH"] = root
        nb = nbformat.v4.new_notebook()
        nb.cells = [nbformat.v4.new_code_cell(SETUP)] + [nbformat.v4.new_code_cell(c) for c in CELLS]
        started = time.perf_counter()
        nbclient.NotebookClient(nb, kernel_name="zq-bench", timeout=600).execute()
        elapsed = time.perf_counter() - started
    text = nbformat.writes(nb)
    outputs = [o for c in nb.cells[1:] for o in c.outputs if "text/html" in o.get("data", {})]
    html = sum(len(o["data"]["text/html"]) for o in outputs)
    pictures = [re.findall(r'<img class="zq-nb-pic" src="([^"]*)"', o["data"]["text/html"]) for o in outputs]
    # The picture beside each output, for the exporters that show no image
    # inside an output's HTML.
    beside = [o["data"]["image/svg+xml"] for c in nb.cells[1:] for o in c.outputs
              if "image/svg+xml" in o.get("data", {}) and "text/html" not in o["data"]]
    picture_bytes = sum(len(src) for found in pictures for src in found) + sum(len(b) for b in beside)
    print(f"module       {module_dir}")
    print(f"charts       {len(CELLS)}  outputs {len(outputs)}  pictures {sum(map(len, pictures))}"
          f"  pictures beside them {len(beside)}")
    print(f"notebook     {len(text.encode()):>10,} bytes")
    print(f"text/html    {html:>10,} bytes")
    print(f"pictures     {picture_bytes:>10,} bytes  (the notebook without them: {len(text.encode()) - picture_bytes:,};"
          f" with them {len(text.encode()) / max(1, len(text.encode()) - picture_bytes):.2f} x)")
    print(f"kernel run   {elapsed:>10.2f} s  (all cells, start-up included)")
    for source, found in zip(CELLS[-5:], pictures[-5:]):
        kind = found[0].split(";")[0].split(",")[0][5:] if found else "none"
        print(f"  {source.split('(')[0]:28} picture {sum(map(len, found)):>9,} bytes  {kind}")


if __name__ == "__main__":
    main()
