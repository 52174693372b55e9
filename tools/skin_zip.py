"""The skin container: the four bytes "osk\\n" followed by an ordinary ZIP archive
(local entries, central directory, end record), written by Python's zipfile.

The program walks the container record by record and trusts the sizes in each
local header, so every entry is written whole in one go (no data descriptors)
and with a fixed time stamp, which keeps the build reproducible.
"""
import io
import zipfile

PREFIX = b'osk\n'
STAMP = (2024, 1, 1, 0, 0, 0)


def container(files, compress):
    """files: (name, bytes) pairs in archive order; compress: deflate or store."""
    buffer = io.BytesIO()
    method = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
    with zipfile.ZipFile(buffer, 'w', method) as archive:
        for name, data in files:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = method
            info.external_attr = 0o644 << 16
            archive.writestr(info, data, compresslevel=9 if compress else None)
    return PREFIX + buffer.getvalue()
