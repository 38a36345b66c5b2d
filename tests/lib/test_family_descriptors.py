"""Every family's catalogue words, read from its own descriptor, work through the builder a sample calls: each
alias draws its style's page, and every sample the catalogue offers (further samples under old names included)
draws marks."""

import re

import pytest
from catalogue_samples import demo_title, mark_count
from page_support import normalised

import zavaroza as zq


def _page(family, variant, as_word=None):
    """The page of the demo of (family, variant) with the keyword `variant` written out as `as_word` (else the
    variant itself: a family may draw a call without the keyword in another way)."""
    code = zq.demo(family, variant)
    word = f'variant="{as_word or variant}"'
    code = re.sub(r'variant="[^"]*"', word, code) if 'variant="' in code else code.replace("\n)\n", f",\n    {word}\n)\n")
    scope = {}
    exec(code, scope)
    return normalised(str(scope["c"]))


def _aliases():
    for family, entry in zq.chart_variants().items():
        for style in entry["variants"]:
            if style["aliases"]:
                yield family, style["key"], style["aliases"]


@pytest.mark.parametrize("family,style,aliases", list(_aliases()), ids=lambda v: v if isinstance(v, str) else "")
def test_every_alias_draws_its_styles_page(family, style, aliases):
    page = _page(family, style)
    assert [a for a in aliases if _page(family, style, as_word=a) != page] == []


def test_a_word_no_family_lists_draws_the_default_style():
    for family, entry in zq.chart_variants().items():
        default = entry["default"]
        assert _page(family, default, as_word="no-such-style") == _page(family, default), family


@pytest.mark.parametrize("family,variant", [(k, v) for k, rows in zq.params().items() for v in rows])
def test_every_sample_draws_marks(family, variant):
    page = str(_sample_chart(family, variant))
    assert mark_count(page[page.find("<svg"):], demo_title(variant)) >= 3


def _sample_chart(family, variant):
    scope = {}
    exec(zq.demo(family, variant), scope)
    return scope["c"]
