#!/usr/bin/python3
"""Writes the web game's site: the page, the compiled game, its assets in packs, the icons, the manifest
and the service worker that keeps them all for offline play.

The assets come in packs, in the order the game reaches them: the start pack (the symbol library, the
splash's and the title's art, the Ogg sounds) before the game starts, then the level select's art, each
level's, the MP3 sounds only Safari plays, and the words in each language but English, a pack each (the
page takes its language's first), the splash's words in it apart (the page takes those at once). A pack is "BRPK", the length of its JSON header as 4
bytes little-endian, the header ({"files": [[path, length], ...], "packs": [names that follow]}, the last
only in the start pack), then the files' bytes one after another.

    web/make_site.py BUILD_DIR SITE_DIR
"""
import gettext
import hashlib
import io
import json
import shutil
import subprocess
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ASSETS = HERE.parent / "assets"
ICONS = ASSETS / "icons"
GAME_FILES = ["brindova.js", "brindova.wasm"]
# The example runs' captures the software centres show, for the install sheet; not kept offline.
SCREENSHOTS = HERE.parent / "dist" / "screenshots"
SCREENSHOT_LABELS = {"title": "The title screen under the flower arch",
                     "makeup": "Makeup: the bride's look, picked colour by colour",
                     "gown": "The bride in her golden gown"}
# Each pack's files as globs under assets/, in the order the game reaches them; every file of library/,
# art/ and sounds/ is in one pack.
PACKS = [
    ("start", ["library/*.json", "art/shell/**/*", "art/title/**/*", "art/kit/**/*", "art/gate/**/*", "sounds/*.ogg"]),
    ("levelselect", ["art/levelselect/**/*", "art/levels/**/*", "art/characters/**/*"]),
    ("spa", ["art/spa/**/*"]),
    ("makeup", ["art/makeup/**/*"]),
    ("manicure", ["art/manicure/**/*"]),
    ("bride", ["art/bride/**/*", "art/pieces/**/*"]),
    ("groom", ["art/groom/**/*"]),
    ("mp3", ["sounds/*.mp3"]),
]
# The pictures of the words in each language but English, a pack each: the page fetches its own first,
# and the splash's words in it (a pack of their own) as soon as it knows the language, for the first frame.
WORDS = ASSETS / "art" / "words"
for d in sorted(WORDS.iterdir()):
    if d.is_dir():
        PACKS += [("words-" + d.name + "-splash", [f"art/words/{d.name}/shell/splash_*"]),
                  ("words-" + d.name, [f"art/words/{d.name}/**/*"])]


def pack_files() -> list[tuple[str, list[Path]]]:
    packed: set[Path] = set()
    packs = []
    for name, globs in PACKS:
        files = []
        for pattern in globs:
            for path in sorted(ASSETS.glob(pattern)):
                if path.is_file() and path not in packed:
                    packed.add(path)
                    files.append(path)
        packs.append((name, files))
    everything = {p for d in ("library", "art", "sounds") for p in (ASSETS / d).rglob("*") if p.is_file()}
    left = sorted(str(p.relative_to(ASSETS)) for p in everything - packed if p.suffix != ".md")
    if left:
        sys.exit("make_site.py: no pack holds " + ", ".join(left))
    return packs


def write_pack(path: Path, files: list[Path], following: list[str]) -> None:
    header = {"files": []}
    if following:
        header["packs"] = following
    bodies = []
    for f in files:
        body = f.read_bytes()
        # The library is read at every start: without its indentation it parses in half the time.
        if f.suffix == ".json":
            body = json.dumps(json.loads(body), separators=(",", ":"), ensure_ascii=False).encode()
        header["files"].append(["/assets/" + str(f.relative_to(ASSETS)), len(body)])
        bodies.append(body)
    head = json.dumps(header, separators=(",", ":")).encode()
    path.write_bytes(b"BRPK" + struct.pack("<I", len(head)) + head + b"".join(bodies))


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


def png_size(path: Path):
    """A PNG's width and height, from its header."""
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit(f"make_site: {path} is no PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def main(build: Path, site: Path) -> None:
    if site.exists():
        shutil.rmtree(site)
    (site / "icons").mkdir(parents=True)
    for name in GAME_FILES:
        shutil.copy2(build / name, site / name)
    packs = pack_files()
    names = [name + ".pack" for name, _files in packs]
    for i, (name, files) in enumerate(packs):
        write_pack(site / names[i], files, names[1:] if i == 0 else [])
    shutil.copy2(HERE / "index.html", site / "index.html")
    icons = []
    for png in sorted(ICONS.glob("brindova-*.png"), key=lambda p: int(p.stem.split("-")[1])):
        shutil.copy2(png, site / "icons" / png.name)
        side = png.stem.split("-")[1]
        icons.append({"src": f"icons/{png.name}", "sizes": f"{side}x{side}", "type": "image/png", "purpose": "any"})
    shutil.copy2(ICONS / "brindova.svg", site / "icons" / "brindova.svg")
    icons.append({"src": "icons/brindova.svg", "sizes": "any", "type": "image/svg+xml"})
    # Launchers that cut icons to their own shape take these, whose badge keeps to the safe circle.
    for png in sorted(ICONS.glob("maskable-*.png"), key=lambda p: int(p.stem.split("-")[1])):
        shutil.copy2(png, site / "icons" / png.name)
        side = png.stem.split("-")[1]
        icons.append({"src": f"icons/{png.name}", "sizes": f"{side}x{side}", "type": "image/png", "purpose": "maskable"})
    (site / "screenshots").mkdir()
    screenshots = []
    for name, label in SCREENSHOT_LABELS.items():
        shutil.copy2(SCREENSHOTS / f"{name}.png", site / "screenshots" / f"{name}.png")
        w, h = png_size(SCREENSHOTS / f"{name}.png")
        screenshots.append({"src": f"screenshots/{name}.png", "sizes": f"{w}x{h}", "type": "image/png",
                            "form_factor": "narrow", "label": label})
    manifest = {
        "id": "./",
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
        "screenshots": screenshots,
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    files = sorted(str(p.relative_to(site)) for p in site.rglob("*") if p.is_file() and p.parent.name != "screenshots")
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
