"""The Debian package: unpacked into a clean root, its files where Debian and the desktop look for
them, its copyright file true to the repository's licences, every package it depends on known to
dpkg, Debian's own checker silent on it, hardening-check content with the program and the sound
module, the installed program starting to its title, and a second build of the same commit the
same package byte for byte."""
import fnmatch
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import Game, px

AMD64 = os.uname().machine == "x86_64"

ID = "io.github.perukina.Perukina"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Links in the package and where they point; the program finds music.mid in its own folder,
# which the kernel gives as the link's target.
LINKS = {
    "usr/games/perukina": "../lib/games/perukina/perukina",
    "usr/lib/games/perukina/music.mid": "../../../share/games/perukina/music.mid",
}
FILES = [
    "usr/lib/games/perukina/perukina",
    "usr/lib/games/perukina/perukina-sound.so",
    "usr/share/games/perukina/music.mid",
    "usr/share/man/man6/perukina.6.gz",
    "usr/share/doc/perukina/copyright",
    "usr/share/doc/perukina/changelog.gz",
    f"usr/share/applications/{ID}.desktop",
    f"usr/share/metainfo/{ID}.metainfo.xml",
] + [f"usr/share/icons/hicolor/{s}x{s}/apps/{ID}.png" for s in (32, 64, 128, 256)]


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def check_layout(root):
    for path in FILES:
        assert os.path.isfile(os.path.join(root, path)), f"{path} missing from the package"
    for link, target in LINKS.items():
        assert os.readlink(os.path.join(root, link)) == target, f"{link} does not point to {target}"
        assert os.path.isfile(os.path.join(root, link)), f"{link} leads nowhere"
    assert not os.path.exists(os.path.join(root, "usr/bin")), "a game's command belongs in usr/games"


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file as {field: value} (continuation lines
    joined with newlines, a lone "." read as an empty line)."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, key = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t"):
                fields[key] += "\n" + ("" if line.strip() == "." else line.strip())
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def check_copyright(root):
    """The copyright file covers every tracked file under the licence the repository states."""
    header, *paragraphs = dep5_paragraphs(
        open(os.path.join(root, "usr/share/doc/perukina/copyright"), encoding="utf-8").read())
    assert header["Format"] == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    files = [p for p in paragraphs if "Files" in p]
    texts = {p["License"].split("\n")[0]: p["License"] for p in paragraphs if "Files" not in p}
    for p in files:
        assert p.get("Copyright"), f"no Copyright for {p['Files']}"
        name = p["License"].split("\n")[0]
        assert name in texts or os.path.exists(f"/usr/share/common-licenses/{name}"), name

    tracked = run("git", "-C", REPO, "ls-files").split()

    def licence_of(path):
        # The last paragraph that matches wins; "*" in a pattern also crosses "/".
        found = [p for p in files if any(fnmatch.fnmatchcase(path, pat) for pat in p["Files"].split())]
        return found[-1]

    for p in files:
        for pattern in p["Files"].split():
            assert any(fnmatch.fnmatchcase(f, pattern) for f in tracked), f"{pattern} matches no file"
    # Our pictures, our music and the help document each under a paragraph that names them.
    for path in ["assets/picTrack.png", "assets/icons/perukina-64.png", "assets/music.mid",
                 "assets/help.txt"]:
        assert licence_of(path)["Files"] != "*", f"{path} has no paragraph of its own"

    metainfo = open(os.path.join(REPO, f"assets/desktop/{ID}.metainfo.xml"), encoding="utf-8").read()
    project = re.search(r"<project_license>(.*)</project_license>", metainfo).group(1)
    metadata = re.search(r"<metadata_license>(.*)</metadata_license>", metainfo).group(1)
    for path in tracked:
        if path != f"assets/desktop/{ID}.metainfo.xml":
            assert licence_of(path)["License"] == project, f"{path} not under {project}"
    assert licence_of(f"assets/desktop/{ID}.metainfo.xml")["License"] == metadata, \
        f"the metainfo is not under its metadata_license {metadata}"

    # LICENSE at the root is the same licence text, word for word.
    words = lambda s: " ".join(s.split())
    licence = open(os.path.join(REPO, "LICENSE"), encoding="utf-8").read()
    assert words(texts[project].split("\n", 1)[1]) in words(licence), "LICENSE differs from copyright"
    assert f"{project} License" in licence


def check_symbols(deb_dir, root):
    """The packaged program is stripped; its symbols are in the debug file it names."""
    program = os.path.join(root, "usr/lib/games/perukina/perukina")
    sections = run("readelf", "-S", "-W", program)
    assert ".symtab" not in sections and ".comment" not in sections, "the program is not stripped"
    assert ".gnu_debuglink" in sections
    debug = os.path.join(deb_dir, "perukina.debug")
    assert ".debug_info" in run("readelf", "-S", "-W", debug), "the debug file holds no debug info"
    build_id = lambda f: re.search(r"Build ID: (\w+)", run("readelf", "-n", f)).group(1)
    assert build_id(program) == build_id(debug), "the debug file is from another build"


def hardening_report(path):
    """hardening-check's lines for one file as {check: verdict}."""
    out = subprocess.run(["hardening-check", "--verbose", path], capture_output=True, text=True)
    report = {}
    for line in out.stdout.splitlines():
        if line.startswith(" ") and not line.startswith("\t"):
            name, _, verdict = line.strip().partition(": ")
            report[name] = verdict
    assert report, f"hardening-check said nothing on {path}: {out.stderr}"
    return report, out.stdout


def check_hardening(build_dir, root):
    """The program and the sound module, as packaged, have every protection a Debian build has."""
    # Every file the build compiles gets the fortified calls and the file prefix map.
    commands = json.load(open(os.path.join(build_dir, "compile_commands.json")))
    for c in commands:
        words = c["command"].split()
        assert "-D_FORTIFY_SOURCE=2" in words and any(re.fullmatch(r"-O[1-3s]", w) for w in words), \
            f"{c['file']} is built without fortified calls"
        assert any(w.startswith("-ffile-prefix-map=") for w in words), f"{c['file']} keeps its build path"
        # hardening-check finds stack-clash probes only in a function whose frame needs a loop of
        # them, and says "unknown" of a program without one; the flag is checked here instead.
        if AMD64:
            assert "-fstack-clash-protection" in words and "-fcf-protection" in words, \
                f"{c['file']} is built without stack-clash or control-flow protection"
    for path in ["usr/lib/games/perukina/perukina", "usr/lib/games/perukina/perukina-sound.so"]:
        report, text = hardening_report(os.path.join(root, path))
        for name, verdict in report.items():
            if name == "Fortify Source functions" and path.endswith(".so") and \
                    verdict == "no, only unprotected functions found!":
                # The module's every copy and read has a bound the compiler proves, so none is
                # turned into a checked call for the checker to see; the flag itself is checked
                # above on every file.
                continue
            if name == "Branch Protection" and AMD64:
                # AArch64's BTI and PAC marks, looked for whatever the machine (devscripts 2.25);
                # amd64's own are IBT and SHSTK, the "Control flow integrity" line, checked here.
                assert report.get("Control flow integrity") == "yes", \
                    f"hardening-check on {path}:\n{text}"
                continue
            # "(ignored)": a check that does not apply, such as PIE for a shared object.
            assert not verdict.startswith("no") or verdict.endswith("(ignored)"), \
                f"hardening-check on {path}:\n{text}"


def check_reproducible(deb):
    """A second build of the same commit, from a clone in another folder made later, gives the same
    package byte for byte; with uncommitted work in this checkout, two clones are compared."""
    started = time.monotonic()
    head = run("git", "-C", REPO, "rev-parse", "HEAD").strip()
    dirty = run("git", "-C", REPO, "status", "--porcelain", "--untracked-files=no").strip()
    work = tempfile.mkdtemp(prefix="perukina-again-")
    try:
        def build(folder):
            clone = os.path.join(work, folder)
            subprocess.run(["git", "clone", "-q", "--no-hardlinks", REPO, clone], check=True)
            subprocess.run(["git", "-C", clone, "checkout", "-q", head], check=True)
            # The package's own steps only; the tests do not change what is packed.
            subprocess.run(["cmake", "--preset", "release", "-DPERUKINA_TESTS=OFF"], cwd=clone, check=True,
                           stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", "--preset", "release"], cwd=clone, check=True,
                           stdout=subprocess.DEVNULL)
            subprocess.run(["cpack", "-G", "DEB"], cwd=os.path.join(clone, "build/release"), check=True,
                           stdout=subprocess.DEVNULL)
            return glob.glob(os.path.join(clone, "build/release/perukina_*.deb"))[0]

        first = build("first") if dirty else deb
        second = build("second/deeper")
        if open(first, "rb").read() != open(second, "rb").read():
            listing = lambda d: run("dpkg-deb", "-c", d) + run("dpkg-deb", "-I", d)
            raise AssertionError(f"two builds of {head} differ: {first} and {second}\n" +
                                 listing(first) + listing(second))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return time.monotonic() - started, bool(dirty)


def check_lintian(deb):
    """Debian's checker, with its informational and pedantic tags too, says nothing."""
    out = subprocess.run(["lintian", "--info", "--pedantic", "--fail-on", "error,warning,info,pedantic",
                          deb], capture_output=True, text=True)
    tags = [line for line in out.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
    assert out.returncode == 0 and not tags, "lintian:\n" + out.stdout + out.stderr


def check(deb):
    root = tempfile.mkdtemp(prefix="perukina-root-")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    check_layout(root)
    check_copyright(root)
    check_symbols(os.path.dirname(deb), root)
    check_hardening(os.path.dirname(deb), root)

    subprocess.run(["desktop-file-validate", f"{root}/usr/share/applications/{ID}.desktop"], check=True)
    subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic",
                    f"{root}/usr/share/metainfo/{ID}.metainfo.xml"], check=True,
                   stdout=subprocess.DEVNULL)

    depends = run("dpkg-deb", "-f", deb, "Depends")
    for clause in depends.split(","):
        options = [o.strip().split(" ")[0] for o in clause.split("|")]
        installed = any(subprocess.run(["dpkg-query", "-W", o], capture_output=True).returncode == 0
                        for o in options)
        assert installed, f"dependency {clause.strip()} is not a known installed package"
    assert "libfluidsynth" in depends, depends

    check_lintian(deb)

    # The desktop entry's command, run from the unpacked tree.
    game = Game(os.path.join(root, "usr/games/perukina"))
    try:
        title = game.window("オープニング", timeout=20)
        assert title.geometry()[2:] == (px(6915), px(4110))
        # The folder the program reads music.mid from is the real one behind usr/games.
        folder = os.path.dirname(os.readlink(f"/proc/{game.proc.pid}/exe"))
        assert folder == os.path.join(root, "usr/lib/games/perukina"), folder
        with open(os.path.join(folder, "music.mid"), "rb") as f:
            assert f.read(4) == b"MThd", "music.mid beside the program is no MIDI file"
        if len(sys.argv) > 2:
            title.screenshot(sys.argv[2])
    finally:
        game.kill()
    seconds, dirty = check_reproducible(deb)
    print(f"package reproducible: a second build {'of two clones ' if dirty else ''}matches byte for "
          f"byte ({seconds:.0f} s)")
    print(f"package ok: {os.path.basename(deb)}, {len(FILES) + len(LINKS)} files checked, "
          f"lintian silent, depends: {depends.strip()}")


if __name__ == "__main__":
    # package_check.py BUILD_FOLDER [SCREENSHOT.png]
    debs = sorted(glob.glob(os.path.join(sys.argv[1], "perukina_*.deb")))
    assert debs, "no package built"
    check(debs[-1])
