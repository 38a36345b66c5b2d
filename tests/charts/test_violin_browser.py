"""Violin pages in headless Chromium: after a sort each body shows its own
summary card, a given card follows its violin, and a legend click hides
exactly one violin."""

import json

import pytest

import zavaroza as z
from browser_support import settle
from page_support import hover_card as hover, series_visible as visible

DATA = dict(labels=["a", "b", "a", "b", "a", "b"], values=[1, 20, 2, 30, 3, 40], sort_order="desc")


@pytest.fixture
def sorted_page(open_page):
    return open_page(z.build_violin("V", **DATA), "violin.html")


def test_body_shows_its_own_summary(sorted_page):
    text = hover(sorted_page, 'path[data-idx="0"]').lower()
    for row in ("median30.00", "q125.00", "q335.00", "mean30.00", "n3.00"):
        assert row in text
    assert "median2.00" in hover(sorted_page, 'path[data-idx="1"]').lower()


def test_given_card_follows_its_violin(open_page):
    cards = json.dumps([{"title": "card of a", "kv": {}}, {"title": "card of b", "kv": {}}])
    pg = open_page(z.build_violin("V", **DATA, hover_json=cards), "cards.html")
    assert "card of b" in hover(pg, 'path[data-idx="0"]')
    assert "card of a" in hover(pg, 'path[data-idx="1"]')


def test_legend_click_hides_one_violin(sorted_page):
    sorted_page.click('g[data-legend="1"][data-series="1"]')
    settle(sorted_page)
    assert visible(sorted_page, 1) and not any(visible(sorted_page, 1))
    assert visible(sorted_page, 0) and all(visible(sorted_page, 0))
