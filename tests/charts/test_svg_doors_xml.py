"""Every SVG the library hands out is well-formed XML whatever the caller's
text: `Chart.to_svg()`, `export_svg` and the notebook picture, for every
family and style, with texts that hold markup, the end of a character data
section, and characters XML 1.0 cannot hold. Text UTF-8 cannot hold (a lone
surrogate) is refused naming the argument and the index."""

import re
import urllib.parse
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import zavaroza as z

HOSTILE = " ]]> <b>&amp; \x0b\x1b\x00\x7f\ufffe\uffff \"q\" 'a' \u00e9\U0001f600"
TEXT_KEYS = ("labels", "series_names", "names", "categories", "groups", "stages", "words")


def hostile(value):
    if isinstance(value, str):
        return value + HOSTILE
    if isinstance(value, list) and value and all(isinstance(v, str) for v in value):
        return [hostile(v) for v in value]
    return value


class HostileBuilders:
    """The module, with the title and the texts of every builder call made hostile."""

    def __getattr__(self, name):
        builder = getattr(z, name)

        def call(*args, **kwargs):
            args = (hostile(args[0]),) + args[1:] if args and isinstance(args[0], str) else args
            kwargs = {k: hostile(v) if k in TEXT_KEYS or k == "title" else v for k, v in kwargs.items()}
            return builder(*args, **kwargs)

        return call


def hostile_demo(family, variant):
    code = z.demo(family, variant)
    assert "import zavaroza as zq\n" in code
    scope = {"zq": HostileBuilders()}
    exec(code.replace("import zavaroza as zq\n", ""), scope)
    return scope["c"]


def picture_of(chart):
    html = chart._repr_mimebundle_()["text/html"]
    found = re.search(r'<img class="zq-nb-pic" src="data:image/svg\+xml,([^"]*)"', html)
    assert found, "the display carries its picture"
    return urllib.parse.unquote(found.group(1))


DOORS = {
    "to_svg": lambda c: c.to_svg(),
    "export_svg": lambda c: z.export_svg(c),
    "picture": picture_of,
}

STYLES = [(family, v["key"]) for family, info in sorted(z.chart_variants().items()) for v in info["variants"]]


@pytest.mark.parametrize("family,variant", STYLES)
def test_every_door_is_well_formed_whatever_the_texts(family, variant):
    chart = hostile_demo(family, variant)
    assert "]]&gt;" in chart.html
    for door, svg_of in DOORS.items():
        svg = svg_of(chart)
        try:
            ET.fromstring(svg)
        except ET.ParseError as e:
            line, column = e.position
            around = svg.splitlines()[line - 1][max(0, column - 60) : column + 60]
            pytest.fail(f"{door}: {e}: {around!r}")


@pytest.mark.parametrize("variant", ["basic", "horizontal", "deluxe", "prism"])
def test_a_label_that_ends_a_section_reads_back_from_the_facts(variant):
    chart = z.build_bar(labels=["a]]>b", "c<d&e"], values=[1, 2], variant=variant)
    for svg in (chart.to_svg(), z.export_svg(chart)):
        root = ET.fromstring(svg)
        texts = "".join(root.itertext())
        assert "]]>" in texts or "a]]>b" in svg.replace("&gt;", ">")


SURROGATE_CALLS = [
    (lambda: z.build_bar(labels=["ok", "bad\ud800"], values=[1, 2]), "labels[1]", "D800", 3),
    (lambda: z.build_bar("t\udfff", labels=["a"], values=[1]), "title", "DFFF", 1),
    (lambda: z.build_bar(labels=["a", "b"], series=[[1, 2], [3, 4]], series_names=["s", "\udc00x"], variant="grouped"),
     "series_names[1]", "DC00", 0),
    (lambda: z.build_line(labels=np.array(["a", "b\ud8ff"]), values=[1, 2]), "labels[1]", "D8FF", 1),
    (lambda: z.build_pie(labels=("x", "y", "\ud800"), values=[1, 2, 3]), "labels[2]", "D800", 0),
    (lambda: z.build_bar(labels=["a"], values=[1], theme="x\ud800"), "theme", "D800", 1),
]


@pytest.mark.parametrize("call,place,code,index", SURROGATE_CALLS)
def test_a_lone_surrogate_is_refused_naming_argument_and_index(call, place, code, index):
    with pytest.raises(ValueError) as info:
        call()
    assert str(info.value).startswith(
        f"argument '{place}': the text cannot be stored as UTF-8 (the lone surrogate U+{code} at index {index})"
    ), str(info.value)


def test_a_method_refuses_a_lone_surrogate_naming_its_argument():
    chart = z.build_bar(labels=["a"], values=[1])
    with pytest.raises(ValueError, match=r"^argument 'name': the text cannot be stored as UTF-8"):
        chart.font("Sans\ud800")
