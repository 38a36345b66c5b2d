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
    ('dumbbell.basic', 'billions'): (['inside', 'ticks_readable'], "inside: 1000x500: 1 outside, e.g. ['text 9900000k [957.4, ; ticks_readable: x: ['1650000k', '3300000k', '49500"),
    ('dumbbell.basic', 'dates'): (['legend_clear', 'overlap'], "legend_clear: 1000x500: 2 legend texts over marks, e.g. ['Start'; overlap: 1000x500: 754 pairs, e.g. [['2024-0"),
    ('dumbbell.basic', 'latin_40'): (['legend_clear'], "legend_clear: 1000x500: 1 legend texts over marks, e.g. ['End']"),
    ('dumbbell.basic', 'micro'): (['axis_fits'], "axis_fits: x: data 4.89591e-07..4.1e-06 on ticks ['0.00', '0."),
    ('radar.basic', 'latin_40'): (['contrast'], "contrast: 700x560: 1 texts, e.g. [['59.05', 'rgb(107, 114, 1"),
    ('slope.basic', 'all_negative'): (['overlap'], "overlap: 700x500: 1 pairs, e.g. [['North (-2.80)', 'West (-"),
    ('slope.basic', 'arabic_25'): (['overlap'], "overlap: 700x500: 22 pairs, e.g. [['للشركات (15.22)', 'قسم "),
    ('slope.basic', 'billions'): (['inside', 'values_long'], "inside: 700x500: 12 outside, e.g. ['text North (1200000000; values_long: 12 texts, e.g. ['North (1200000000.00"),
    ('slope.basic', 'currency'): (['overlap'], "overlap: 700x500: 6 pairs, e.g. [['Online (12.49)', 'North "),
    ('slope.basic', 'dates'): (['overlap'], "overlap: 700x500: 2291 pairs, e.g. [['2024-01-03 (102.30)',"),
    ('slope.basic', 'japanese_30'): (['overlap'], "overlap: 700x500: 47 pairs, e.g. [['東京本社 (81.40)', '法人顧客 (8"),
    ('slope.basic', 'latin_40'): (['inside', 'overlap'], "inside: 700x500: 77 outside, e.g. ['text Northern Opera (6; overlap: 700x500: 52 pairs, e.g. [['Customer Regio"),
    ('slope.basic', 'micro'): (['overlap', 'values_zero'], "overlap: 700x500: 1 pairs, e.g. [['South (0.00)', 'Online (; values_zero: 12 texts read 0, e.g. ['North (0.00)"),
    ('slope.basic', 'zero_range'): (['overlap'], "overlap: 700x500: 30 pairs, e.g. [['Central (5.00)', 'Onlin"),
}
