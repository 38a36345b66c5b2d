"""The extreme cases of test_extreme_values opened in headless Chromium and
measured as drawn: every mark and text inside its SVG, no script error, and
the shortened texts and long titles as the browser lays them out."""

import pytest
from extreme_cases import CASES, FAMILIES
from test_extreme_values import CUT_PAGES, TITLE
from user_data_support import judge, no_axes, open_viewer

import zavaroza as z

# What these pages are measured for: marks and texts inside the picture,
# drawn without script errors. (Overlaps and contrast of ordinary data are
# the user-data suite's.)
CHECKS = {"draws", "inside", "legend"}


@pytest.fixture(scope="module")
def viewer(tmp_path_factory):
    with open_viewer(tmp_path_factory.mktemp("extreme")) as viewer:
        yield viewer


def failures(viewer, chart, name):
    records, errors, _ = viewer.open(chart, name)
    failed = judge(records, errors, {"axes": no_axes, "spans": {}})
    return {check: details for check, details in failed.items() if check in CHECKS}


@pytest.mark.parametrize("case", CASES)
@pytest.mark.parametrize("family", FAMILIES)
def test_extreme_values_stay_inside_as_drawn(viewer, family, case):
    assert failures(viewer, FAMILIES[family].build(CASES[case]), f"{family}-{case}") == {}


PAGES = dict(CUT_PAGES)
PAGES["500-character title"] = lambda: z.bar(TITLE.strip(), labels=["a", "b"], values=[1, 2])
PAGES["500-character title, plot"] = lambda: z.plot([1, 2, 3], title=TITLE.strip())


@pytest.mark.parametrize("name", PAGES)
def test_shortened_texts_stay_inside_as_drawn(viewer, name):
    assert failures(viewer, PAGES[name](), name.replace(" ", "_")) == {}
