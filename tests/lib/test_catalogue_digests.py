"""Every catalogue sample's page, plain, under every preset theme and under every
statistical theme word, is held by its digest: a change that means to move no
byte (a reorganisation of the renderers, the style records, the family
descriptors) must leave this table as it is. Run this file with `--write` to
write the table anew after a change that is meant to alter pages."""

import hashlib
import pathlib
import re
import sys

import pytest

import zavaroza as zq
from page_support import normalised

TABLE = pathlib.Path(__file__).with_name("catalogue_digests.tsv")
STATISTICAL_THEMES = ["deluxe", "prism", "aurora", "inferno", "frost"]


class _ThemedModule:
    """The module as a demo program sees it, every builder given one theme word."""

    def __init__(self, word):
        self._word = word

    def __getattr__(self, name):
        builder = getattr(zq, name)

        def call(*args, **kwargs):
            return builder(*args, theme=self._word, **kwargs)

        return call


def _page(kind, variant, preset=None, word=None):
    code = zq.demo(kind, variant).replace("import zavaroza as zq\n", "")
    zq.reset_config()
    if preset:
        zq.theme(preset)
    try:
        scope = {"zq": _ThemedModule(word) if word else zq}
        exec(code, scope)
        # A theme names its filters after the page id ("aurora-p5").
        return re.sub(r"-p\d+\b", "-pN", normalised(str(scope["c"])))
    finally:
        zq.reset_config()


def _cases():
    for kind, rows in zq.params().items():
        for variant in rows:
            yield kind, variant, "", ""
            for preset in zq.themes():
                yield kind, variant, preset, ""
            for word in STATISTICAL_THEMES:
                yield kind, variant, "", word


def _digests():
    out = {}
    for kind, variant, preset, word in _cases():
        page = _page(kind, variant, preset or None, word or None)
        out[(kind, variant, preset, word)] = hashlib.sha256(page.encode()).hexdigest()[:32]
    return out


def _read_table():
    rows = {}
    for line in TABLE.read_text().splitlines():
        if line and not line.startswith("#"):
            kind, variant, preset, word, digest = line.split("\t")
            rows[(kind, variant, preset, word)] = digest
    return rows


def test_every_catalogue_page_keeps_its_bytes():
    want = _read_table()
    got = _digests()
    assert sorted(got) == sorted(want), "the catalogue's samples or themes changed"
    moved = [" ".join(k for k in key if k) for key in want if got[key] != want[key]]
    assert not moved, f"{len(moved)} pages changed, first: {moved[:10]}"


if __name__ == "__main__" and "--write" in sys.argv:
    lines = ["# kind\tvariant\tpreset theme\ttheme word\tsha256 of the page (ids normalised), first 32 hex"]
    lines += ["\t".join(key) + "\t" + digest for key, digest in _digests().items()]
    TABLE.write_text("\n".join(lines) + "\n")
    print(f"{len(lines) - 1} pages")
