"""The Debian package: unpacked into a clean root, its files where the desktop looks for them,
every package it depends on known to dpkg, and the installed program starting to its title."""
import glob
import os
import subprocess
import sys
import tempfile

from harness import Game, px

ID = "io.github.perukina.Perukina"


def check(deb):
    root = tempfile.mkdtemp(prefix="perukina-root-")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    expect = [
        "usr/bin/perukina",
        "usr/libexec/perukina/perukina",
        "usr/libexec/perukina/perukina-sound.so",
        "usr/libexec/perukina/music.mid",
        f"usr/share/applications/{ID}.desktop",
        f"usr/share/metainfo/{ID}.metainfo.xml",
    ] + [f"usr/share/icons/hicolor/{s}x{s}/apps/{ID}.png" for s in (32, 64, 128, 256)]
    for path in expect:
        assert os.path.exists(os.path.join(root, path)), f"{path} missing from the package"
    assert os.readlink(os.path.join(root, "usr/bin/perukina")) == "../libexec/perukina/perukina"

    subprocess.run(["desktop-file-validate", f"{root}/usr/share/applications/{ID}.desktop"], check=True)
    subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic",
                    f"{root}/usr/share/metainfo/{ID}.metainfo.xml"], check=True,
                   stdout=subprocess.DEVNULL)

    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True,
                             check=True).stdout
    for clause in depends.split(","):
        options = [o.strip().split(" ")[0] for o in clause.split("|")]
        installed = any(subprocess.run(["dpkg-query", "-W", o], capture_output=True).returncode == 0
                        for o in options)
        assert installed, f"dependency {clause.strip()} is not a known installed package"
    assert "libfluidsynth" in depends, depends

    # The desktop entry's command, run from the unpacked tree.
    game = Game(os.path.join(root, "usr/bin/perukina"))
    try:
        title = game.window("オープニング", timeout=20)
        assert title.geometry()[2:] == (px(6915), px(4110))
    finally:
        game.kill()
    print(f"package ok: {os.path.basename(deb)}, {len(expect)} files checked, depends: {depends.strip()}")


if __name__ == "__main__":
    debs = sorted(glob.glob(os.path.join(sys.argv[1], "perukina_*.deb")))
    assert debs, "no package built"
    check(debs[-1])
