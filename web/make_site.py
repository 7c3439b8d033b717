#!/usr/bin/python3
"""Writes the web game's site: the page, the compiled game, its assets package, the icons, the manifest
and the service worker that keeps them all for offline play.

    web/make_site.py BUILD_DIR SITE_DIR
"""
import gettext
import hashlib
import io
import json
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ICONS = HERE.parent / "assets" / "icons"
GAME_FILES = ["brindova.js", "brindova.wasm", "brindova.data"]
PO = HERE.parent / "po"


def _(s):
    """Marks a phrase for the game's catalogues (tools/update-po)."""
    return s


DESCRIPTION = _("Prepare the bride for her wedding day: spa, makeup, manicure, the gown and the groom.")


def translations():
    """The manifest's words in each language of the game's catalogues, by the language's tag."""
    out = {}
    for po in sorted(PO.glob("*.po")):
        mo = subprocess.run(["msgfmt", "-o", "-", str(po)], check=True, capture_output=True).stdout
        words = gettext.GNUTranslations(io.BytesIO(mo))
        out[po.stem.replace("_", "-")] = {"description": words.gettext(DESCRIPTION)}
    return out


def main(build: Path, site: Path) -> None:
    if site.exists():
        shutil.rmtree(site)
    (site / "icons").mkdir(parents=True)
    for name in GAME_FILES:
        shutil.copy2(build / name, site / name)
    shutil.copy2(HERE / "index.html", site / "index.html")
    icons = []
    for png in sorted(ICONS.glob("brindova-*.png"), key=lambda p: int(p.stem.split("-")[1])):
        shutil.copy2(png, site / "icons" / png.name)
        side = png.stem.split("-")[1]
        icons.append({"src": f"icons/{png.name}", "sizes": f"{side}x{side}", "type": "image/png", "purpose": "any"})
    shutil.copy2(ICONS / "brindova.svg", site / "icons" / "brindova.svg")
    icons.append({"src": "icons/brindova.svg", "sizes": "any", "type": "image/svg+xml"})
    manifest = {
        "name": "Brindova",
        "short_name": "Brindova",
        "description": DESCRIPTION,
        "lang": "en",
        "dir": "auto",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#FFF8EC",
        "theme_color": "#E07A96",
        "icons": icons,
        # The languages the game speaks besides English, each with its words (the manifest's translations).
        "translations": translations(),
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    files = sorted(str(p.relative_to(site)) for p in site.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    worker = (HERE / "sw.js").read_text()
    worker = worker.replace("@CACHE_NAME@", "brindova-" + digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker)
    print(f"brindova: the site is in {site}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(Path(sys.argv[1]), Path(sys.argv[2]))
