"""Browser fixtures of the chart page tests: one Chromium context per module
and an opener that hands the page over at rest (`settle`) and fails the test
on any page script error."""

import pytest
from browser_support import chromium_context, settle


@pytest.fixture(scope="module")
def browser_context(tmp_path_factory):
    with chromium_context(tmp_path_factory.mktemp("profile"), viewport={"width": 1000, "height": 700}) as context:
        yield context


@pytest.fixture
def open_page(browser_context, tmp_path):
    opened = []

    def open_(chart, name, before_scripts=None):
        # `before_scripts`: script text the page runs before its own.
        path = tmp_path / name
        path.write_text(str(chart))
        pg = browser_context.new_page()
        if before_scripts:
            pg.add_init_script(before_scripts)
        errors = []
        pg.on("pageerror", lambda e: errors.append(str(e)))
        pg.goto(path.as_uri())
        settle(pg)
        opened.append((pg, errors))
        return pg
    yield open_
    for pg, errors in opened:
        assert errors == []
        pg.close()
