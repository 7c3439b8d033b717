"""Runs every art module and writes, or checks, what they make.

Modules are listed in MODULES in the order they build; a module may place symbols of a module before it.
To add a group of art (characters, a level's garments ...) write tools/art/<group>.py with
GROUP = "<group>" and build(lib), and add it to MODULES."""

import json
import multiprocessing
import os
import sys
import tempfile

from . import text as T
from . import kit, shell, title, levelselect, levels, characters, pieces, bride, makeup, groom, promosample, gate, icon, manicure, spa

MODULES = [kit, characters, pieces, bride, makeup, groom, manicure, spa, levels, shell, title, levelselect, gate]

# Modules that own a folder of assets/ outside the library (the sample promotion server, the desktop icon):
# each has ROOT, the folder, and files() -> {path under assets/: bytes}. Their .xml, .png and .svg files are
# checked like the art.
FOLDERS = [promosample, icon]
FOLDER_KINDS = (".xml", ".png", ".svg")

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
HANDMADE = os.path.join(ROOT, "tools", "art-handmade.txt")


def handmade():
    """Paths under assets/ that an artist has taken over: the generator neither writes nor checks them."""
    out = set()
    if os.path.exists(HANDMADE):
        with open(HANDMADE, encoding="utf-8") as fh:
            for line in fh:
                line = line.split("#", 1)[0].strip()
                if line:
                    out.add(line)
    return out


def _build(lang):
    """Every module's art with its words in `lang`: ({path under assets/art: SVG text}, {group: library
    document}, the phrases set and where their ink fell)."""
    from .library import Library
    T.use(lang)
    svgs, docs = {}, {}
    graphics, symbols = {}, {}
    for mod in MODULES:
        lib = Library(mod.GROUP)
        mod.build(lib)
        for n in lib.graphics:
            if n in graphics:
                raise ValueError("graphic %s made by %s and %s" % (n, graphics[n], mod.GROUP))
            graphics[n] = mod.GROUP
        for n in lib.symbols:
            if n in symbols:
                raise ValueError("symbol %s made by %s and %s" % (n, symbols[n], mod.GROUP))
            symbols[n] = mod.GROUP
        svgs.update(lib.svgs)
        docs[mod.GROUP] = lib.document()
    return svgs, docs, T.fits()


def build_languages():
    """The art of every language, {language: _build(language)}, made side by side."""
    with multiprocessing.get_context("fork").Pool(min(len(T.LANGUAGES), os.cpu_count() or 1)) as pool:
        return dict(zip(T.LANGUAGES, pool.map(_build, T.LANGUAGES)))


def generate(built=None):
    """Everything the generator owns, as {path under assets/: bytes}. The English art is the library; a
    graphic whose picture differs in any language holds words, is marked "words" in the library, and has
    its picture for each other language in art/words/LANG/, at the same place as the English one under
    art/. Every other picture is shared by all languages."""
    built = built or build_languages()
    svgs, docs, _fits = built["en"]
    wordy = set()
    for lang, (lsvgs, ldocs, _f) in built.items():
        if ldocs != docs:
            raise ValueError("the symbols made in %s differ from the English ones: a translation must change "
                             "only the pictures' words" % lang)
        wordy |= {rel for rel, text in lsvgs.items() if text != svgs[rel]}
    files = {}
    for rel, text in svgs.items():
        files["art/" + rel] = text.encode("utf-8")
        if rel in wordy:
            for lang, (lsvgs, _d, _f) in built.items():
                if lang != "en":
                    files["art/words/%s/%s" % (lang, rel)] = lsvgs[rel].encode("utf-8")
    for group, doc in docs.items():
        for g in doc.get("graphics", {}).values():
            if g["svg"] in wordy:
                g["words"] = True
        text = json.dumps(doc, sort_keys=True, indent=1, ensure_ascii=False) + "\n"
        files["library/%s.json" % group] = text.encode("utf-8")
    _check_references(files)
    for mod in FOLDERS:
        for rel, data in mod.files().items():
            if not rel.startswith(mod.ROOT + "/") or not rel.endswith(FOLDER_KINDS):
                raise ValueError("%s writes %s outside its folder" % (mod.__name__, rel))
            files[rel] = data
    return files


def overflows(built):
    """Every phrase whose ink leaves its box, in any language: [(language, phrase, how far)]."""
    out = []
    for lang, (_s, _d, fits) in built.items():
        for phrase, _l, box, ink, _share in fits:
            over = max(box[0] - ink[0], box[1] - ink[1], ink[2] - box[2], ink[3] - box[3])
            if over > 0.5:
                out.append((lang, phrase, over))
    return sorted(set(out))


def _check_references(files):
    """Catch a misspelt graphic or symbol here rather than at the game's start."""
    graphics, symbols = {}, {}
    for rel, data in files.items():
        if rel.startswith("library/"):
            doc = json.loads(data)
            graphics.update(doc.get("graphics", {}))
            symbols.update(doc.get("symbols", {}))
    for sname, s in symbols.items():
        for lay in s["layers"]:
            for k in lay["keys"]:
                if "graphic" in k and k["graphic"] not in graphics:
                    raise ValueError("%s places unknown graphic %s" % (sname, k["graphic"]))
                if "symbol" in k and k["symbol"] not in symbols:
                    raise ValueError("%s places unknown symbol %s" % (sname, k["symbol"]))
                if k["frame"] > s["frames"]:
                    raise ValueError("%s has a key past its last frame" % sname)
        for lab, fr in s.get("labels", {}).items():
            if not 1 <= fr <= s["frames"]:
                raise ValueError("%s label %s outside the timeline" % (sname, lab))


def owned_on_disk(base, keep):
    """The files under base that the generator would own: art SVGs and library JSON, minus hand-made ones."""
    out = set()
    art = os.path.join(base, "art")
    for dirpath, _dirs, names in os.walk(art):
        for n in names:
            if n.endswith(".svg"):
                rel = os.path.relpath(os.path.join(dirpath, n), base).replace(os.sep, "/")
                out.add(rel)
    lib = os.path.join(base, "library")
    if os.path.isdir(lib):
        for n in os.listdir(lib):
            if n.endswith(".json"):
                out.add("library/" + n)
    for mod in FOLDERS:
        for dirpath, _dirs, names in os.walk(os.path.join(base, mod.ROOT)):
            for n in names:
                if n.endswith(FOLDER_KINDS):
                    out.add(os.path.relpath(os.path.join(dirpath, n), base).replace(os.sep, "/"))
    return out - keep


def write(base, files, keep, quiet=False):
    for rel, data in sorted(files.items()):
        if rel in keep:
            continue
        full = os.path.join(base, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        old = None
        if os.path.exists(full):
            with open(full, "rb") as fh:
                old = fh.read()
        if old != data:
            with open(full, "wb") as fh:
                fh.write(data)
    for rel in sorted(owned_on_disk(base, keep) - set(files)):
        if not quiet:
            print("removed stale %s" % rel)
        os.remove(os.path.join(base, rel))
    # Drop art folders left empty by a removed group.
    for dirpath, dirs, names in sorted(os.walk(os.path.join(base, "art")), reverse=True):
        if dirpath != os.path.join(base, "art") and not dirs and not names:
            os.rmdir(dirpath)


def check(files, keep):
    """Names every owned file that differs from what the generator makes, is missing or is extra."""
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        write(tmp, files, keep, quiet=True)
        for rel in sorted(set(files) - keep):
            full = os.path.join(ASSETS, rel)
            if not os.path.exists(full):
                problems.append("missing: assets/%s" % rel)
                continue
            with open(full, "rb") as fh:
                if fh.read() != files[rel]:
                    problems.append("differs: assets/%s" % rel)
        for rel in sorted(owned_on_disk(ASSETS, keep) - set(files)):
            problems.append("extra:   assets/%s" % rel)
        for rel in sorted(keep):
            if not os.path.exists(os.path.join(ASSETS, rel)):
                problems.append("missing hand-made file: assets/%s" % rel)
    return problems


def main(argv):
    keep = handmade()
    built = build_languages()
    if "--fit" in argv:
        problems = overflows(built)
        for lang, phrase, over in problems:
            print("%s: \"%s\" leaves its box by %.1f units" % (lang, phrase, over))
        if problems:
            return 1
        print("every phrase fits its box in %d languages" % len(built))
        return 0
    files = generate(built)
    if "--check" in argv:
        problems = check(files, keep)
        for p in problems:
            print(p)
        if problems:
            print("assets are out of date: run tools/make-assets", file=sys.stderr)
            return 1
        print("assets up to date (%d files)" % len(set(files) - keep))
        return 0
    write(ASSETS, files, keep)
    total = sum(len(d) for r, d in files.items() if r not in keep)
    print("wrote %d files, %d KB" % (len(set(files) - keep), total // 1024))
    return 0
