"""Headless Chromium for the page-script tests: Debian's /usr/bin/chromium driven
through Playwright with a fresh profile; Playwright never downloads a browser."""

import contextlib
import shutil

import pytest

CHROMIUM = "/usr/bin/chromium"
ARGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
]


def _playwright():
    sync_api = pytest.importorskip("playwright.sync_api")
    if shutil.which(CHROMIUM) is None:
        pytest.skip("chromium missing")
    return sync_api


@contextlib.contextmanager
def chromium_context(profile_dir, extra_args=(), **context_options):
    """A persistent browser context on a fresh profile folder (`extra_args`
    go to the browser after the usual ones)."""
    sync_api = _playwright()
    with sync_api.sync_playwright() as p:
        context = p.chromium.launch_persistent_context(
            str(profile_dir), executable_path=CHROMIUM, args=ARGS + list(extra_args), headless=True,
            **context_options)
        try:
            yield context
        finally:
            context.close()


@contextlib.contextmanager
def chromium_browser():
    """A browser whose contexts each start empty."""
    sync_api = _playwright()
    with sync_api.sync_playwright() as p:
        browser = p.chromium.launch(executable_path=CHROMIUM, args=ARGS, headless=True)
        try:
            yield browser
        finally:
            browser.close()


# Finishes every finite animation of a document and waits two frames, a few
# times over, so that styles set by scripts on animation end have landed too.
_SETTLE_JS = r"""
async () => {
  const frame = () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  for (let turn = 0; turn < 3; turn++) {
    for (const a of document.getAnimations()) {
      const t = a.effect && a.effect.getComputedTiming();
      if (t && t.endTime !== Infinity) { try { a.finish(); } catch (e) {} }
    }
    await frame();
  }
}
"""


def settle(page):
    """Brings the page and every frame inside it (grid, facet and slideshow
    cells) to their final, drawn state: measure after this, never after a
    fixed wait."""
    for frame in page.frames:
        frame.evaluate(_SETTLE_JS)
