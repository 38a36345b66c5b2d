"""Numbers past the two-decimal form's exact range: no page writes a
saturated hundredths count, and data attributes read back as the value."""

import re

import pytest

import user_data_cases as u
import zavaroza as z

SATURATED = "184467440737095516"
HUGE = {"positive": [1e18, 3e18, 2e18, 4e18], "mixed": [-1e18, 3e18, -2e18, 4e18]}


def drawn_and_cards(page):
    """The page without its scripts, and the hover JSON the script holds."""
    return re.sub(r"<script[^>]*>.*?</script>", "", page, flags=re.S) + "".join(
        re.findall(r"var data=(.*?);\n", page, re.S))


@pytest.mark.parametrize("case", sorted(HUGE))
def test_no_family_writes_a_saturated_count(case):
    data = u._data(["a", "b", "c", "d"], HUGE[case], 3)
    drawn = 0
    for key, family in sorted(u.FAMILIES.items()):
        try:
            page = str(family.build(data))
        except ValueError:
            continue  # a family that refuses such data says so
        drawn += 1
        assert SATURATED not in drawn_and_cards(page), key
    assert drawn >= 40


@pytest.mark.parametrize("values, attributes", [
    ([1e18, 3e18], ["1e18", "3e18"]),
    ([3.14159, 2.5], ["3.14159", "2.50"]),           # two decimals where they read back
    ([1e-6, 0.1 + 0.2], ["1e-6", "0.30000000000000004"]),
])
def test_pie_data_values_read_back(values, attributes):
    page = str(z.build_pie("t", ["a", "b"], values))
    assert re.findall(r'data-v="([^"]*)"', page) == attributes
    assert [float(a) for a in attributes] == values
