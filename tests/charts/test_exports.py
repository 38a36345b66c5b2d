"""Exported pictures stand alone: well-formed XML whatever the texts hold, the
page's background inside, every cell of a grid or facet, and a refusal with a
reason where there is no picture (a 3D chart, an empty grid)."""

import io
import xml.etree.ElementTree as ET

import pytest

import zavaroza as z

SVG_NS = "{http://www.w3.org/2000/svg}"


def demo_chart(family, **extra):
    code = z.demo(family)
    if extra:
        cut = code.rfind(")")
        code = code[:cut] + "".join(f", {k}={v!r}" for k, v in extra.items()) + code[cut:]
    scope = {"zq": z}
    exec(code, scope)
    return scope["c"]


def background_of(svg):
    """The fill of the first full-size rectangle: what the picture shows behind its marks."""
    root = ET.fromstring(svg)
    for rect in root.iter(SVG_NS + "rect"):
        if rect.get("width") == "100%" and rect.get("height") == "100%":
            return rect.get("fill")
    return None


@pytest.mark.parametrize("family", sorted(z.chart_variants()))
def test_every_family_exports_well_formed_svg_with_its_background(family):
    plain = z.export_svg(demo_chart(family))
    assert ET.fromstring(plain).tag == SVG_NS + "svg"
    assert background_of(plain) not in (None, "", "transparent")
    navy = z.export_svg(demo_chart(family, background="navy"))
    assert background_of(navy) == "navy"


@pytest.mark.parametrize("title", ["a\x01b", "tab\tand\x1f", "bell\x07", "nul\x00x", "\ufffe", "ok \u00e9"])
def test_texts_with_characters_xml_forbids_still_export(title, tmp_path):
    chart = z.bar(title, labels=["x\x02", "y"], values=[1, 2])
    for svg in (z.export_svg(chart), z.export_svg(z.grid([chart]))):
        ET.fromstring(svg)
    chart.export_svg(str(tmp_path / "c.svg"))
    ET.parse(tmp_path / "c.svg")


@pytest.mark.parametrize("compose", [lambda cs: z.grid(cs), lambda cs: z.grid(cs, cols=1),
                                     lambda cs: z.facet(cs, cols=2), lambda cs: z.grid(cs, title="All & more"),
                                     lambda cs: z.build_slideshow(cs)])
def test_a_grid_exports_every_cell(compose):
    cells = [z.bar("Bars <1>", labels=["a", "b"], values=[1, 2]),
             z.pie("Pie", labels=["a", "b"], values=[1, 2], background="navy"),
             z.heatmap("Heat", labels=["r"], col_labels=["c1", "c2"], values=[1, 2])]
    svg = z.export_svg(compose(cells))
    root = ET.fromstring(svg)
    nested = [e for e in root if e.tag == SVG_NS + "svg"]
    assert len(nested) == len(cells)
    # Each cell keeps its own title and background; the cells do not overlap.
    texts = ["".join(t.itertext()) for t in root.iter(SVG_NS + "text")]
    assert {"Bars <1>", "Pie", "Heat"} <= set(texts)
    assert [background_of(ET.tostring(c, encoding="unicode")) for c in nested][1] == "navy"
    boxes = [(float(c.get("x")), float(c.get("y")), float(c.get("width")), float(c.get("height"))) for c in nested]
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            assert a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1]
        assert a[0] + a[2] <= float(root.get("width")) and a[1] + a[3] <= float(root.get("height"))
    # A gradient or filter id of one cell cannot stand for another's.
    ids = [e.get("id") for e in root.iter() if e.get("id")]
    assert len(ids) == len(set(ids))


def test_what_cannot_be_exported_is_refused():
    with pytest.raises(ValueError, match="empty grid"):
        z.export_svg(z.grid([]))
    three_d = demo_chart("bar3d") if "bar3d" in z.chart_variants() else z.scatter3d("s", x=[1, 2], y=[1, 2], z=[1, 2])
    for export in (z.export_svg, z.export_data_url):
        with pytest.raises(ValueError, match="3D chart"):
            export(three_d)
    with pytest.raises(ValueError, match="3D chart"):
        three_d.export_svg("unused.svg")
    with pytest.raises(ValueError, match="^grid cell 1: a 3D chart"):
        z.export_svg(z.grid([z.bar("b", labels=["a"], values=[1]), three_d]))
    with pytest.raises(ValueError, match="^slide 1: a 3D chart"):
        z.export_svg(z.build_slideshow([z.bar("b", labels=["a"], values=[1]), three_d]))
    # The system monitor's gauges are markup its script writes: there is no picture to take.
    monitor = z.sysmon()
    for export in (z.export_svg, lambda c: c.export_svg("unused.svg"), lambda c: c.export_png("unused.png")):
        with pytest.raises(ValueError, match="^this page draws its picture with a script"):
            export(monitor)


@pytest.mark.parametrize("style,corner", [({}, (255, 255, 255)), ({"background": "#112233"}, (0x11, 0x22, 0x33)),
                                          ({"bg_color": "ivory"}, (255, 255, 240)),
                                          ({"theme": "dark"}, (0x06, 0x0d, 0x1c))])
def test_png_has_the_page_background(tmp_path, style, corner):
    pytest.importorskip("cairosvg")
    image = pytest.importorskip("PIL.Image")
    chart = z.bar("Title", labels=["a", "b"], values=[1, 2], **style)
    chart.export_png(str(tmp_path / "c.png"), scale=1.0)
    z.export_png(chart, str(tmp_path / "m.png"))
    for name in ("c.png", "m.png"):
        picture = image.open(io.BytesIO((tmp_path / name).read_bytes())).convert("RGB")
        assert picture.getpixel((2, 2)) == corner


@pytest.fixture
def global_background():
    yield z.set_global_background
    z.reset_global_background()


def test_global_background_reaches_the_export(global_background):
    global_background("#111111")
    svg = z.export_svg(z.bar("t", labels=["a"], values=[1]))
    assert background_of(svg) == "#111111"
