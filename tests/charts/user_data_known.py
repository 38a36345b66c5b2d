"""What main draws wrong today in the user-data browser suite, one line per
(family, case): the checks that fail and why. The suite marks these cases as
expected to fail, strictly: a case whose failing checks change, or that
passes, fails until its line here says what it now does (delete the line of
a case you fix; `ZQ_USER_DATA_REPORT=<file>` makes the suite write the lines
it measured)."""

KNOWN = {
    ('bar.marimekko', 'dates'): (['overlap'], "overlap: 900x480: 4066 pairs, e.g. [['2024-01-01', '2024-01"),
    ('bar.pictogram', 'arabic_25'): (['overlap'], "overlap: 4264x480: 7 pairs, e.g. [['Each icon = 1.00 units'"),
    ('bar.pictogram', 'currency'): (['overlap'], "overlap: 19076x480: 1 pairs, e.g. [['Each icon = 1.00 units"),
    ('bar.pictogram', 'micro'): (['draws', 'overlap', 'values_zero'], "draws: 1 SVGs and no marks; overlap: 900x480: 2 pairs, e.g. [['Each icon = 1.00 units',; values_zero: 6 texts "),
    ('bar.pictogram', 'one_category'): (['overlap'], "overlap: 900x480: 1 pairs, e.g. [['Each icon = 1.00 units',"),
    ('bar.pictogram', 'percent'): (['overlap'], "overlap: 900x480: 2 pairs, e.g. [['Each icon = 1.00 units',"),
    ('bar.pictogram', 'zero_range'): (['overlap'], "overlap: 900x480: 2 pairs, e.g. [['Each icon = 1.00 units',"),
    ('bar.stacked', 'currency'): (['marks_sized'], 'marks_sized: 1 of 12 marks without extent, e.g. [[647.7, 427, 7'),
    ('radar.basic', 'latin_40'): (['contrast'], "contrast: 700x560: 1 texts, e.g. [['59.05', 'rgb(107, 114, 1"),
}
