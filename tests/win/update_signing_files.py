#!/usr/bin/env python3
"""Makes, at test time, the programs the updater's Win32 tests check and start.

    update_signing_files.py --out DIR --stand-in STAND_IN.exe --build-publisher DIR

In DIR: a publisher made now (issued by a root made now) with its pin in
publisher.sha256, and the stand-in program unsigned, signed by it, changed after
signing, with a broken signature, cut short, signed by someone else, and signed
by an expired certificate; plus starter.exe, the stand-in signed by the publisher
the build pins, for the dialog to start.
"""
import argparse
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import code_signing  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--stand-in", required=True)
    parser.add_argument("--build-publisher", required=True)
    args = parser.parse_args()
    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    keys = out / "keys"
    root = code_signing.make_root(keys, "Update Test Root")
    publisher = code_signing.make_publisher(keys, "Update Test Publisher", root=root)
    foreign = code_signing.make_publisher(keys, "Someone Else")
    expired = code_signing.make_publisher(keys, "Update Test Publisher Expired", root=root, expired=True)
    (out / "publisher.sha256").write_text(code_signing.thumbprint(publisher.cert))
    (out / "expired.sha256").write_text(code_signing.thumbprint(expired.cert))

    stand_in = Path(args.stand_in)
    shutil.copy(stand_in, out / "unsigned.exe")
    signed = code_signing.sign(stand_in, out / "signed.exe", publisher).read_bytes()
    (out / "tampered.exe").write_bytes(code_signing.tampered(signed))
    (out / "broken.exe").write_bytes(code_signing.broken_signature(signed))
    (out / "truncated.exe").write_bytes(signed[:len(signed) - 100])
    (out / "padded.exe").write_bytes(code_signing.padded_certificate_table(signed))
    (out / "padded-table.exe").write_bytes(code_signing.padded_certificate_table(signed, entry=False))
    (out / "not-a-program.exe").write_bytes(b"version=2.0.0\r\n")
    code_signing.sign(stand_in, out / "foreign.exe", foreign)
    code_signing.sign(stand_in, out / "expired.exe", expired)
    # Signed by the publisher but no newer version of this program: an older build
    # (1.2.101, which a single number once put after 1.3.0), another product, and a
    # program with no version resource at all.
    older = out / "older-build.exe"
    older.write_bytes(code_signing.with_version(stand_in.read_bytes(), 1, 2, 101))
    code_signing.sign(older, out / "older.exe", publisher)
    other = out / "other-build.exe"
    other.write_bytes(code_signing.with_product_name(stand_in.read_bytes(), "Selk IRX"))
    code_signing.sign(other, out / "other-product.exe", publisher)
    build = Path(args.build_publisher)
    pinned = code_signing.Publisher(build / "publisher.crt", build / "publisher.key")
    code_signing.sign(stand_in, out / "starter.exe", pinned)
    # Signed by the publisher the build pins, but no newer version of this program.
    code_signing.sign(older, out / "starter-older.exe", pinned)
    code_signing.sign(other, out / "starter-other-product.exe", pinned)
    nameless = out / "nameless-build.exe"
    nameless.write_bytes(code_signing.without_version(stand_in.read_bytes()))
    code_signing.sign(nameless, out / "starter-no-version.exe", pinned)
    return 0


if __name__ == "__main__":
    sys.exit(main())
