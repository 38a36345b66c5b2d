"""Global chart configuration: what `config` stores, and what reaches a page.

The grid page is the page every call here finishes through the global
configuration, so its head and body show the settings."""

import pytest

import zavaroza as zq

FRAME_STYLE_END = "</style></head>"


@pytest.fixture(autouse=True)
def clean_config():
    zq.reset_config()
    zq.reset_theme()
    zq.set_auto_display(False)
    yield
    zq.reset_config()
    zq.reset_theme()
    zq.set_auto_display(True)


def applied():
    """The (style, script) texts the settings add to a fresh page."""
    page = zq.grid([]).html
    head = page.split("</head>")[0]
    style = head.split("<style>")[2][: -len("</style>")] if head.count("<style>") > 1 else None
    script = page.split("<script>")[1].split("</script>")[0]
    return style, script


def test_default_page_gains_only_the_classifier():
    style, script = applied()
    assert style is None
    assert script.startswith("(function(){if(window.__zqac__)return;window.__zqac__=1;")
    assert script.count("(function(){") == 1 and script.endswith("})();")


def test_style_pieces_in_order():
    zq.config(animation=True, margin=4, responsive=True, opacity=0.5, border_radius=3, title_size=20,
              font_size=12, font="Inter", animation_duration=0)
    style, script = applied()
    pieces = [
        "svg text,body{font-family:'Inter',system-ui,sans-serif!important}",
        "svg text{font-size:12px!important}",
        ".zq-ttl{font-size:20px!important}",
        ".chart-container,.c3w{border-radius:3px!important;overflow:hidden}",
        "svg rect[data-idx],svg circle[data-idx],svg path.zq-area{opacity:0.5!important}",
        "svg{width:100%!important;height:auto!important}",
        ".chart-container,.c3w{padding:4px}",
        "@keyframes zq-in{from{opacity:0;transform:translateY(8px)}to{opacity:1;transform:none}}"
        "svg rect[data-idx],svg circle[data-idx],svg path.zq-area{animation:zq-in 0ms ease-out both}",
    ]
    assert style == "".join(pieces)
    assert script.startswith("(function(){if(window.__zqa__)return;")


def test_script_pieces_in_order():
    zq.config(animation=True, crosshair=True, zoom=True, export_button=True, text_angle=0, bar_corner_radius="8")
    _, script = applied()
    marks = ["window.__zqa__", "window.__zqc__", "window.__zqz__", "window.__zqe__",
             "window.__zq_text__={angle:0,};", "window.__zqt__", "window.__zq_bar_r__=8;", "window.__zqbr__",
             "window.__zqac__"]
    positions = [script.index(m) for m in marks]
    assert positions == sorted(positions)


@pytest.mark.parametrize(
    "kwargs,block",
    [
        ({"text_auto": True}, 'window.__zq_text__={format:"",};'),
        ({"text_auto": ".1f", "text_position": "top", "text_font_size": 9, "text_font_color": "#111",
          "uniform_text_min_size": 8, "uniform_text_mode": "hide"},
         'window.__zq_text__={format:".1f",position:"top",font_size:9,color:"#111",uniform_min:8,uniform_mode:"hide",};'),
        ({"text_position": "</script>"}, 'window.__zq_text__={position:"\\u003c/script>",};'),
        ({"bar_corner_radius": 4.0}, "window.__zq_bar_r__=4;"),
        ({"bar_corner_radius": "50%"}, 'window.__zq_bar_r__="50%";'),
        ({"bar_corner_radius": "wide"}, 'window.__zq_bar_r__="wide";'),
        ({"bar_corner_radius": True}, "window.__zq_bar_r__=1;"),
    ],
)
def test_settings_blocks(kwargs, block):
    zq.config(**kwargs)
    assert block in applied()[1]


@pytest.mark.parametrize(
    "kwargs",
    [{"uniform_text_min_size": 8}, {"text_auto": 1}, {"text_auto": False}, {"bar_corner_radius": [1]},
     {"opacity": 1.0}, {"opacity": float("nan")}, {"text_angle": -2147483648}],
)
def test_settings_that_add_nothing(kwargs):
    zq.config(**kwargs)
    assert applied() == (None, applied_default())


def applied_default():
    zq.reset_config()
    return applied()[1]


def test_stored_values_and_resets():
    zq.config(opacity=-1)
    assert "{opacity:-1!important}" in applied()[0]
    zq.config(font_size=14)
    zq.config(font_size=None)
    assert "font-size:14px" in applied()[0]
    zq.config(text_auto=True)
    zq.config(text_auto=False)
    assert "__zq_text__" not in applied()[1]
    zq.config(animation=True, animation_duration=50)
    zq.reset_config()
    zq.config(animation=True)
    assert "zq-in 300ms" in applied()[0]


def test_failed_config_stores_nothing():
    with pytest.raises(TypeError, match="^argument 'font_size': "):
        zq.config(font="Inter", font_size="12")
    with pytest.raises(TypeError, match="^argument 'palette': "):
        zq.config(font="Inter", palette="#fff")
    with pytest.raises(OverflowError):
        zq.config(font="Inter", palette=[-1])
    with pytest.raises(OverflowError, match=r"^argument 'palette': 18446744073709551616 is too large: it must be at most 4294967295$"):
        zq.config(font="Inter", palette=[2**64])
    with pytest.raises(OverflowError):
        zq.config(font="Inter", margin=2**31)
    with pytest.raises(ValueError, match="^argument 'background': "):
        zq.config(font="Inter", background="red;}")
    with pytest.raises(TypeError, match="^argument 'tooltip': "):
        zq.config(font="Inter", tooltip=1)
    with pytest.raises(TypeError):
        zq.config("Inter")
    assert applied()[0] is None


def test_background_and_themes():
    zq.set_global_background("black")
    page = zq.grid([]).html
    assert "<style>html,body{background:#1a1a2e!important}</style></head>" in page
    zq.theme("light")
    assert "html,body{background:" not in zq.grid([]).html
    zq.theme("scientific")
    assert "<style>html,body{background:#fafafa!important}</style></head>" in zq.grid([]).html
    zq.reset_global_background()
    assert "html,body{background:" not in zq.grid([]).html
    with pytest.raises(ValueError, match="^argument 'color': "):
        zq.set_global_background("x</style>")
    names = zq.themes()
    assert names == ["dark", "light", "scientific", "apple", "notion", "minimal", "neon"]
    names.append("mine")
    assert len(zq.themes()) == 7


@pytest.mark.parametrize("name", ["Dark", "", "solarized"])
def test_unknown_theme(name):
    zq.set_global_background("#123456")
    with pytest.raises(ValueError) as info:
        zq.theme(name)
    assert str(info.value) == f"Unknown theme '{name}'. Available: dark, light, scientific, apple, notion, minimal, neon"
    assert "#123456" in zq.grid([]).html
