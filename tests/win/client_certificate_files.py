#!/usr/bin/env python3
"""Makes, at test time, the PKCS #12 files the Win32 test of client certificates opens.

    client_certificate_files.py --out DIR

In DIR, made with the openssl command line: with_key.pfx (a certificate and its
private key) and without_key.pfx (the certificate alone), both sealed with the
password "pfx-pass".
"""
import argparse
import shutil
import subprocess
from pathlib import Path


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = Path(parser.parse_args().out)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=selk-user", "-days", "2",
            "-keyout", "user.key", "-out", "user.crt", cwd=out)
    openssl("pkcs12", "-export", "-inkey", "user.key", "-in", "user.crt", "-out", "with_key.pfx",
            "-passout", "pass:pfx-pass", cwd=out)
    openssl("pkcs12", "-export", "-nokeys", "-in", "user.crt", "-out", "without_key.pfx",
            "-passout", "pass:pfx-pass", cwd=out)


if __name__ == "__main__":
    main()
