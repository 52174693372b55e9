"""Signed, unsigned, tampered and foreign-signed programs for the updater's tests.

Certificates and keys are made here, at test time, with openssl; programs are
signed with osslsigncode. The publisher the build pins lives in the build tree's
test-publisher/ folder (tools/update_publisher.py made it when the tree was built).
"""

import hashlib
import ssl
import struct
import subprocess
from pathlib import Path

CODE_SIGNING = """
[req]
distinguished_name = dn
[dn]
[root]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
[publisher]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
"""


class Publisher:
    def __init__(self, cert, key):
        self.cert, self.key = Path(cert), Path(key)


def pinned_publisher(exe):
    """The publisher the build tree of exe pins."""
    folder = Path(exe).resolve().parent / "test-publisher"
    publisher = Publisher(folder / "publisher.crt", folder / "publisher.key")
    if not publisher.cert.exists() or not publisher.key.exists():
        raise AssertionError(f"the build tree's test publisher is missing in {folder}")
    return publisher


def _openssl(folder, *args):
    subprocess.run(["openssl", *args], cwd=folder, check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_root(folder, name):
    """A root certificate and key made now."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "code-signing.cnf").write_text(CODE_SIGNING)
    _openssl(folder, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out",
             f"{name}.crt", "-days", "30", "-subj", f"/CN={name}", "-config", "code-signing.cnf",
             "-extensions", "root")
    return Publisher(folder / f"{name}.crt", folder / f"{name}.key")


def make_publisher(folder, name, root=None, expired=False):
    """A code-signing certificate and key made now: self-signed, or issued by root
    (a Publisher); an expired one was valid for January 2020 only."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "code-signing.cnf").write_text(CODE_SIGNING)
    key, cert, request = f"{name}.key", f"{name}.crt", f"{name}.csr"
    if root is None and not expired:
        _openssl(folder, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                 "-days", "30", "-subj", f"/CN={name}", "-config", "code-signing.cnf", "-extensions", "publisher")
        return Publisher(folder / cert, folder / key)
    if root is None:
        root = make_root(folder, f"{name} Root")
    _openssl(folder, "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
             "-subj", f"/CN={name}", "-config", "code-signing.cnf")
    if not expired:
        _openssl(folder, "x509", "-req", "-in", request, "-CA", str(root.cert), "-CAkey", str(root.key),
                 "-CAcreateserial", "-out", cert, "-days", "30", "-extfile", "code-signing.cnf",
                 "-extensions", "publisher")
        return Publisher(folder / cert, folder / key)
    # openssl ca is the tool that sets a certificate's dates freely.
    database = folder / f"{name}.db"
    database.mkdir(exist_ok=True)
    (database / "index.txt").write_text("")
    (database / "serial").write_text("01\n")
    (folder / f"{name}-ca.cnf").write_text(f"""
[ca]
default_ca = c
[c]
database = {database}/index.txt
serial = {database}/serial
new_certs_dir = {database}
default_md = sha256
policy = p
x509_extensions = publisher
[p]
commonName = supplied
[publisher]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
""")
    _openssl(folder, "ca", "-batch", "-config", f"{name}-ca.cnf", "-cert", str(root.cert), "-keyfile",
             str(root.key), "-in", request, "-out", cert, "-startdate", "20200101000000Z",
             "-enddate", "20200201000000Z")
    return Publisher(folder / cert, folder / key)


def thumbprint(cert):
    """The SHA-256 thumbprint (hex) of a PEM certificate file, which may hold text
    around the certificate (openssl ca writes its dump before it)."""
    text = Path(cert).read_text()
    begin, end = "-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----"
    block = text[text.index(begin):text.index(end) + len(end)]
    return hashlib.sha256(ssl.PEM_cert_to_DER_cert(block)).hexdigest()


def sign(source, target, publisher):
    """target: source signed by the publisher (SHA-256 Authenticode)."""
    Path(target).unlink(missing_ok=True)
    subprocess.run(["osslsigncode", "sign", "-certs", str(publisher.cert), "-key", str(publisher.key),
                    "-h", "sha256", "-n", "Selk IRC", "-in", str(source), "-out", str(target)],
                   check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return Path(target)


def first_section(data):
    """(file offset, size) of the first section's raw data of a PE file."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    _, _, _, size, offset = struct.unpack_from("<8sIIII", data, pe + 24 + optional_size)
    return offset, size


def certificate_table(data):
    """(file offset, size) of the PE file's certificate table (0, 0 when unsigned)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    directories = pe + 24 + (112 if magic == 0x20B else 96)
    return struct.unpack_from("<II", data, directories + 4 * 8)


def tampered(data):
    """The signed program with one byte of its code changed after signing."""
    changed = bytearray(data)
    offset, size = first_section(changed)
    changed[offset + size // 2] ^= 0x01
    return bytes(changed)


def broken_signature(data):
    """The signed program with one byte of its signature itself changed."""
    changed = bytearray(data)
    offset, size = certificate_table(changed)
    changed[offset + size - 64] ^= 0x01
    return bytes(changed)


FIXED_FILE_INFO = struct.pack("<I", 0xFEEF04BD)


def _fixed_file_info(data):
    """Where the version resource's fixed part starts (after its key, so that the
    same four bytes in code are not taken for it)."""
    return data.index(FIXED_FILE_INFO, data.index("VS_VERSION_INFO".encode("utf-16-le")))


def with_version(data, major, minor, patch):
    """The program with the fixed file and product version of its version resource
    set (before signing): a newer or an older build of it."""
    changed = bytearray(data)
    at = _fixed_file_info(changed)
    ms, ls = (major << 16) | minor, patch << 16
    struct.pack_into("<IIII", changed, at + 8, ms, ls, ms, ls)
    return bytes(changed)


def with_product_name(data, name):
    """The program with its ProductName text replaced by another of the same length."""
    key = "ProductName\0".encode("utf-16-le")
    changed = bytearray(data)
    at = changed.index(key, _fixed_file_info(changed)) + len(key)
    at += (4 - at % 4) % 4   # the value starts on a 32-bit boundary
    old = changed[at:].decode("utf-16-le", errors="ignore").split("\0", 1)[0]
    assert len(name) == len(old), (name, old)
    changed[at:at + 2 * len(name)] = name.encode("utf-16-le")
    return bytes(changed)


def without_version(data):
    """The program with its version resource made unreadable (before signing): a
    program that says nothing of what it is."""
    changed = bytearray(data)
    at = _fixed_file_info(changed)
    changed[at:at + 4] = b"\0\0\0\0"
    return bytes(changed)


def padded_certificate_table(data, foreign=b"\xcc" * 4800, entry=True):
    """The signed program with foreign bytes added at the end of its certificate
    table: the directory's size enlarged over them and, with entry, the one
    WIN_CERTIFICATE's dwLength too (the hash of the file leaves the table out)."""
    changed = bytearray(data)
    offset, size = certificate_table(changed)
    assert offset + size == len(changed), "the table does not end the file"
    pe = struct.unpack_from("<I", changed, 0x3C)[0]
    magic = struct.unpack_from("<H", changed, pe + 24)[0]
    directories = pe + 24 + (112 if magic == 0x20B else 96)
    foreign = foreign + b"\0" * ((8 - len(foreign) % 8) % 8)
    struct.pack_into("<I", changed, directories + 4 * 8 + 4, size + len(foreign))
    if entry:
        length = struct.unpack_from("<I", changed, offset)[0]
        struct.pack_into("<I", changed, offset, length + len(foreign))
    return bytes(changed + foreign)
