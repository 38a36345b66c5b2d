"""Large heatmaps opened in headless Chromium, ours beside plotly's page of the
same matrix (heatmap_cases.open_cases). Goal: a 300 x 300 grid opens and paints
within about a second."""

from heatmap_cases import open_cases as cases  # noqa: F401
