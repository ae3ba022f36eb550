#!/usr/bin/python3
"""Turns the assembled page into what the server sends.

  pack_site.py <assembled folder> <site folder> <title.json> <faces...> -- <text sources...>

- Each face is cut into unicode-range slices of WOFF2, so a page fetches only the glyphs it
  shows: the first slice holds ASCII and the title's texts, the second every other text of the
  game (found in the sources given), the rest of the face follows in code point order.
- Every file a page refers to gets its content's hash in its name, so it can be cached for
  good; the pages, the manifest and the service worker keep their names.
- The pages get the table of those names inline, for the scripts that build names at run time.
- The game's page gets the title's description inline, as the rules give it, so it can draw
  the title while the rules are still coming.
- Every file that compresses is stored beside itself as .br and .gz, for the server to send.
- The page carries its version, which the service worker checks before it keeps the page.
- Beside the site, what common hosts read (an nginx snippet, an Apache .htaccess, a _headers
  file): the precompressed files, the types, the caching and the page's security headers.
- The same sources give the same site, byte for byte: the version changes only with the game.
"""
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import brotli
from fontTools import subset
from fontTools.ttLib import TTFont, newTable

SLICE = 1200  # code points in each slice past the game's own
COMPRESS = {".html", ".js", ".css", ".wasm", ".json", ".webmanifest", ".txt", ".mid", ".sf2"}
PAGES = {"index.html", "floor_title.html", "floor_race.html", "licences.html"}
FAMILIES = {  # file stem -> the family name the page's styles use
    "ipagp": "PGothic",
    "ipamp": "PMincho",
    "AoyagiKouzanT": "Gyosho",
    "Mplus2-Black": "TokuGothic",
}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


def hashed_name(rel, data):
    stem, ext = os.path.splitext(rel)
    return f"{stem}.{digest(data)}{ext}"


def ranges(points):
    """CSS unicode-range for a set of code points, runs joined."""
    out = []
    pts = sorted(points)
    i = 0
    while i < len(pts):
        j = i
        while j + 1 < len(pts) and pts[j + 1] == pts[j] + 1:
            j += 1
        out.append(f"U+{pts[i]:X}" if i == j else f"U+{pts[i]:X}-{pts[j]:X}")
        i = j + 1
    return ", ".join(out)


def trim_gasp(font):
    """A gasp table padded with zeros past its ranges (Aoyagi Kouzan's has four such bytes) read
    without the padding, which newer fontTools refuses when the subsetter reads every table."""
    data = font.reader["gasp"] if "gasp" in font.reader else b""
    if len(data) < 4:
        return
    end = 4 + 4 * struct.unpack(">H", data[2:4])[0]
    if len(data) > end and not data[end:].strip(b"\0"):
        table = newTable("gasp")
        table.decompile(data[:end], font)
        font["gasp"] = table


def cut(job):
    face, points, out = job
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    font = subset.load_font(face, options)
    trim_gasp(font)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=points)
    sub.subset(font)
    subset.save_font(font, out, options)
    return out


def texts_of(paths):
    chars = set()
    for p in paths:
        chars.update(Path(p).read_text(encoding="utf-8", errors="ignore"))
    return {ord(c) for c in chars if ord(c) > 0x7E}


def title_texts(floor_title):
    # The floor page is the title's window as markup: its texts are what the title shows.
    body = Path(floor_title).read_text(encoding="utf-8")
    body = body[body.index("<body>") : body.index("<script>")]
    text = re.sub(r"<[^>]*>", "", body)
    return {ord(c) for c in text if ord(c) > 0x7E}


def slice_faces(faces, title, game, fonts_out, jobs):
    ascii_ = set(range(0x20, 0x7F))
    cuts = []
    css_rules = []
    for face in faces:
        stem = Path(face).stem
        cmap = set(TTFont(face, lazy=True).getBestCmap())
        first = (ascii_ | title) & cmap
        second = (game - first) & cmap
        rest = sorted(cmap - first - second)
        parts = [first, second] + [set(rest[i : i + SLICE]) for i in range(0, len(rest), SLICE)]
        for n, pts in enumerate(p for p in parts if p):
            out = fonts_out / f"{stem}-{n}.woff2"
            cuts.append((face, pts, str(out)))
            css_rules.append((FAMILIES[stem], out, pts))
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(cut, cuts))
    return css_rules


# A module's static imports of its neighbours ("./name.js").
IMPORT = re.compile(r'(?:\bfrom|\bimport)\s*"\./([a-z_]+\.js)"')
ESBUILD = Path(__file__).resolve().parent / "node_modules" / ".bin" / "esbuild"


def bundle_modules(site):
    """The page's own modules as one module, game.js, bundled from its first one by esbuild
    (names kept, nothing minified): one request before the title, not one a module. A module it
    fetches later by name (music.js, on the first touch) stays a file of its own."""
    index = site / "index.html"
    text = index.read_text(encoding="utf-8")
    tag = re.search(r'<script type="module" src="([a-z_]+\.js)"></script>\n', text)
    bundled = []

    def visit(name):
        if name not in bundled:
            bundled.append(name)
            for dep in IMPORT.findall((site / name).read_text(encoding="utf-8")):
                visit(dep)

    visit(tag.group(1))
    # Run from the site folder: the bundle names each module by its path from there, so the
    # same stage packed anywhere gives the same file.
    subprocess.run([str(ESBUILD), tag.group(1), "--bundle", "--format=esm",
                    "--log-level=error", "--legal-comments=none", "--charset=utf8",
                    "--outfile=game.js"], check=True, cwd=site)
    for name in bundled:
        (site / name).unlink()
    index.write_text(text.replace(tag.group(0), tag.group(0).replace(tag.group(1), "game.js")),
                     encoding="utf-8")


def compress(path):
    data = path.read_bytes()
    for ext, packed in ((".br", brotli.compress(data, quality=11)), (".gz", gzip.compress(data, 9, mtime=0))):
        if len(packed) < len(data) * 0.95:
            path.with_name(path.name + ext).write_bytes(packed)
    return path


def make_icon(source, size, out):
    # The title's own icon, enlarged pixel for pixel on the title's magenta. Without the time
    # ImageMagick writes in (a tIME chunk, date: texts) a rebuild gives the same file.
    subprocess.run(["convert", str(source), "-filter", "point", "-resize", f"{size}x{size}",
                    "-background", "#FF00FF", "-gravity", "center", "-extent", f"{size}x{size}",
                    "-strip", "-define", "png:exclude-chunks=date,time",
                    "PNG32:" + str(out)], check=True)


HASHED = r"\.[0-9a-f]{10}\.[a-z0-9]+$"
# The types of every kind of file the site holds, for hosts that know only some of them.
TYPES = {
    "html": "text/html", "js": "text/javascript", "css": "text/css", "json": "application/json",
    "webmanifest": "application/manifest+json", "wasm": "application/wasm", "png": "image/png",
    "woff2": "font/woff2", "mid": "audio/midi", "sf2": "audio/x-soundfont", "txt": "text/plain",
}
CHARSET = ["text/css", "text/javascript", "application/json", "application/manifest+json",
           "text/plain"]


def inline_scripts(html):
    """The scripts written into a page that the browser runs (an import map counts; a JSON
    data block does not), exactly as the policy hashes them."""
    for attrs, body in re.findall(r"<script(\s[^>]*)?>(.*?)</script>", html, re.S):
        attrs = attrs or ""
        kind = re.search(r'type="([^"]*)"', attrs)
        if "src=" in attrs or (kind and kind.group(1) not in ("module", "importmap", "text/javascript")):
            continue
        yield body


def policy(page):
    """The page's own policy, carried in the page: its hashes change with every build, and a
    host's configuration then need not."""
    hashes = sorted({"'sha256-" + base64.b64encode(hashlib.sha256(b.encode()).digest()).decode() + "'"
                     for b in inline_scripts(page)})
    # The rules are WebAssembly, compiled by the page; the pictures' empty stand-in is a data:
    # URL; the windows are placed by style attributes.
    return ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval' " + " ".join(hashes)
            + "; style-src 'self' 'unsafe-inline'; img-src 'self' data:; object-src 'none'; "
            "base-uri 'self'; form-action 'none'")


# What a host sends with every file; the page's scripts are its own policy's business.
HOST_POLICY = "object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'self'"


def host_configs(site, hosts, top_hashed):
    """What nginx, Apache and hosts that read a _headers file need to send the site light and
    fresh: the .br/.gz beside each file, the types, a year for hashed names, no-cache for the
    rest (the page, its worker, its manifest), the page's security headers."""
    security = [("X-Content-Type-Options", "nosniff"), ("X-Frame-Options", "SAMEORIGIN"),
                ("Content-Security-Policy", HOST_POLICY)]
    immutable = "public, max-age=31536000, immutable"

    def nginx(brotli):
        adds = "".join(f'    add_header {k} "{v}" always;\n' for k, v in security)
        types = "".join(f"    {t} {e};\n" for e, t in TYPES.items())
        return (
            "# The game's site for nginx: include this inside the location (or server) that serves\n"
            "# the site folder, e.g. location /games/perukina/ { include .../nginx"
            + ("-brotli" if brotli else "") + ".conf; }\n"
            + ("# Needs the brotli static module (Debian: libnginx-mod-http-brotli-static).\n"
               "brotli_static on;\n" if brotli else "")
            + "gzip_static on;\ngzip_vary on;\n"
            "# The whole site's types: a types block here stands for the server's own list.\n"
            "types {\n" + types + "}\ndefault_type application/octet-stream;\n"
            "charset utf-8;\ncharset_types " + " ".join(CHARSET) + ";\n"
            "# The page, its worker and its manifest keep their names: asked again on every visit.\n"
            'add_header Cache-Control "no-cache" always;\n' + adds.replace("    ", "")
            + f'# Names with their content\'s hash never change.\nlocation ~ "{HASHED}" {{\n'
            f'    add_header Cache-Control "{immutable}" always;\n' + adds + "}\n"
            "location ~ /\\. {\n    return 404;\n}\n"
        )

    hosts.mkdir(parents=True, exist_ok=True)
    (hosts / "nginx.conf").write_text(nginx(False), encoding="utf-8")
    (hosts / "nginx-brotli.conf").write_text(nginx(True), encoding="utf-8")

    coded = "|".join(e.lstrip(".") for e in sorted(COMPRESS))
    texts = [e for e, t in TYPES.items() if t in CHARSET or t == "text/html"]
    typed = lambda t: t + (";charset=utf-8" if t in CHARSET or t == "text/html" else "")
    types = "".join(f"AddType {t} .{e}\n" for e, t in TYPES.items())
    types += "AddCharset utf-8 " + " ".join("." + e for e in texts) + "\n"
    apache = (
        "# The game's site for Apache (mod_rewrite, mod_headers, mod_mime): this file stays at\n"
        "# the top of the site folder, with AllowOverride FileInfo Indexes for it.\n"
        + types + "DirectoryIndex index.html\n"
        "<IfModule mod_rewrite.c>\n  RewriteEngine On\n"
        "  # The .br or .gz the build left beside a file, to a browser that takes it.\n"
        + "".join(
            f'  RewriteCond "%{{HTTP:Accept-Encoding}}" "{token}"\n'
            f'  RewriteCond "%{{REQUEST_FILENAME}}.{ext}" -s\n'
            f'  RewriteRule "^(.*)\\.({coded})$" "$1.$2.{ext}" [QSA]\n'
            for token, ext in (("br", "br"), ("gzip", "gz")))
        + "".join(f'  RewriteRule "\\.{e}\\.(br|gz)$" "-" [T={typed(t)},E=no-gzip:1,E=no-brotli:1]\n'
                  for e, t in TYPES.items() if "." + e in COMPRESS)
        + "</IfModule>\n"
        "<IfModule mod_headers.c>\n"
        f'  <FilesMatch "\\.({coded})\\.br$">\n    Header set Content-Encoding br\n  </FilesMatch>\n'
        f'  <FilesMatch "\\.({coded})\\.gz$">\n    Header set Content-Encoding gzip\n  </FilesMatch>\n'
        '  Header append Vary "Accept-Encoding"\n'
        + "".join(f'  Header always set {k} "{v}"\n' for k, v in security)
        + '  Header set Cache-Control "no-cache"\n'
        f'  <FilesMatch "{HASHED[:-1]}(\\.br|\\.gz)?$">\n'
        f'    Header set Cache-Control "{immutable}"\n  </FilesMatch>\n'
        "</IfModule>\n"
    )
    (site / ".htaccess").write_text(apache, encoding="utf-8")

    # Hosts that read _headers (paths from the site's top) compress on their own.
    rules = [("/*", security)]
    rules += [(p, [("Cache-Control", "no-cache")]) for p in ("/", "/index.html", "/sw.js", "/manifest.webmanifest")]
    rules += [(f"/{d}/*", [("Cache-Control", immutable)]) for d in ("assets", "fonts", "vendor")]
    rules += [("/" + n, [("Cache-Control", immutable)]) for n in top_hashed]
    (site / "_headers").write_text(
        "".join(f"{p}\n" + "".join(f"  {k}: {v}\n" for k, v in hs) for p, hs in rules), encoding="utf-8")


def main():
    args = sys.argv[1:]
    split = args.index("--")
    src, site = Path(args[0]), Path(args[1])
    title_json = Path(args[2]).read_text(encoding="utf-8")
    faces = args[3:split]
    sources = args[split + 1 :]
    jobs = min(8, os.cpu_count() or 2)

    if site.exists():
        shutil.rmtree(site)
    shutil.copytree(src, site, ignore=shutil.ignore_patterns("stamp", "fonts"))
    (site / "fonts").mkdir()

    bundle_modules(site)
    title = title_texts(site / "floor_title.html")
    rules = slice_faces(faces, title, texts_of(sources), site / "fonts", jobs)

    names = {}  # path as the page asks for it -> the hashed path

    def rename(rel):
        path = site / rel
        data = path.read_bytes()
        new = hashed_name(rel, data)
        path.rename(site / new)
        names[rel] = new
        return new

    # Leaves first: files that name no other file.
    for path in sorted(site.rglob("*")):
        rel = path.relative_to(site).as_posix()
        if not path.is_file() or rel in PAGES or rel == "sw.js" or rel.startswith("licences/"):
            continue
        if rel.endswith(".css"):
            continue
        rename(rel)

    css = []
    for family, out, pts in rules:
        rel = names[out.relative_to(site).as_posix()]
        css.append(
            f'@font-face {{ font-family: "{family}"; src: url("{rel}") format("woff2"); '
            f"font-display: block; unicode-range: {ranges(pts)}; }}\n"
        )
    (site / "fonts.css").write_text("".join(css), encoding="utf-8")
    for css_file in sorted(site.glob("*.css")):
        rename(css_file.relative_to(site).as_posix())

    icon = site / names["assets/picTitleIcon.png"]
    icons = []
    for size in (192, 512):
        rel = f"assets/icon-{size}.png"
        make_icon(icon, size, site / rel)
        icons.append({"src": rename(rel), "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "any"})
    manifest = {
        "name": "ペルキナ",
        "short_name": "ペルキナ",
        "lang": "ja",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#3a6ea5",
        "theme_color": "#0a246a",
        "icons": icons,
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=1),
                                               encoding="utf-8")

    # What scripts ask for by name at run time; faces come through the styles.
    table = {k: v for k, v in names.items() if not k.startswith("fonts/")}
    inline = (
        "<script>const ASSET_NAMES = " + json.dumps(table, separators=(",", ":")) + ";\n"
        'function asset(n) { n = String(n).replace(/^\\.?\\//, ""); return ASSET_NAMES[n] || n; }'
        "</script>"
    )
    # The title's slices are asked for with the page, not once the rules have laid it out.
    title_page = (site / "floor_title.html").read_text(encoding="utf-8")
    preload = "".join(
        f'<link rel="preload" href="{names[out.relative_to(site).as_posix()]}" as="font" '
        'type="font/woff2" crossorigin>\n'
        for family, out, pts in rules
        if out.name.split("-")[-1] == "0.woff2" and re.search(rf"\b{family}\b", title_page)
    )
    # And its pictures, which the rules name only once they have built the title.
    preload += "".join(
        f'<link rel="preload" href="{names[src]}" as="image">\n'
        for src in dict.fromkeys(re.findall(r'<img[^>]*src="([^"]+)"', title_page))
        if src in names
    )
    for page in PAGES:
        path = site / page
        text = path.read_text(encoding="utf-8")
        text = re.sub(r'"(\./)?([^"<>{}\s]+)"', lambda m: f'"{m.group(1) or ""}{names[m.group(2)]}"'
                      if m.group(2) in names else m.group(0), text)
        text = text.replace("<!-- asset names -->", inline)
        if page == "index.html":
            text = text.replace("<!-- the title's faces -->", preload)
            # Inside a script element only "</" could end it early; "<\/" reads the same.
            described = ('<script type="application/json" id="title-layout">'
                         + title_json.strip().replace("</", "<\\/") + "</script>")
            assert "<!-- the title's description -->" in text
            text = text.replace("<!-- the title's description -->", described)
        path.write_text(text, encoding="utf-8")

    # The service worker keeps what a whole game needs; the faces' far slices it keeps as
    # they are fetched.
    keep = ["./", "manifest.webmanifest"] + sorted(
        v for k, v in names.items()
        if not (k.startswith("fonts/") and not re.search(r"-[01]\.woff2$", k))
    )
    # One version is one whole site: what it keeps, the page, its manifest and its worker.
    worker = (site / "sw.js").read_text(encoding="utf-8")
    index = site / "index.html"
    page = index.read_text(encoding="utf-8")
    version = digest(json.dumps(keep).encode() + page.encode() + worker.encode()
                     + (site / "manifest.webmanifest").read_bytes())
    assert "<!-- the version -->" in page
    page = page.replace("<!-- the version -->", f'<meta name="perukina-version" content="{version}">')
    index.write_text(page, encoding="utf-8")
    worker = f"const VERSION = {json.dumps(version)};\nconst KEEP = {json.dumps(keep)};\n" + worker
    (site / "sw.js").write_text(worker, encoding="utf-8")

    for name in sorted(PAGES):
        path = site / name
        text = path.read_text(encoding="utf-8")
        meta = f'<meta http-equiv="Content-Security-Policy" content="{policy(text)}">'
        assert '<meta charset="utf-8">' in text
        path.write_text(text.replace('<meta charset="utf-8">', f'<meta charset="utf-8">\n{meta}', 1),
                        encoding="utf-8")
    top_hashed = sorted(p.name for p in site.iterdir() if p.is_file() and re.search(HASHED, p.name))
    host_configs(site, site.parent / "hosts", top_hashed)

    with ProcessPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(compress, [p for p in site.rglob("*") if p.is_file() and p.suffix in COMPRESS]))


if __name__ == "__main__":
    main()
