"""Browser fixtures of the chart page tests: one Chromium context per module
and an opener that hands the page over at rest (`settle`) and fails the test
on any page script error."""

import pytest
from browser_support import chromium_context, page_opener


@pytest.fixture(scope="module")
def browser_context(tmp_path_factory):
    with chromium_context(tmp_path_factory.mktemp("profile"), viewport={"width": 1000, "height": 700}) as context:
        yield context


@pytest.fixture
def open_page(browser_context, tmp_path):
    with page_opener(browser_context, tmp_path) as open_:
        yield open_
