#!/usr/bin/env python3
"""Checks that the 64-bit PE files (DLLs, EXEs) under a folder are whole, and optionally mends one
known kind of damage.

A PE file whose bytes were edited after linking with a text tool (for example a build path replaced
by a longer one in every file of a prefix) still starts like a PE file, but everything after the
first edited string sits a few bytes later than its headers say: Windows (and Wine) then read a
TLS directory and an import table of garbage and crash as the DLL loads, before any of its code
runs. binutils only hints at it ("bad string table size").

  check-pe.py FOLDER                      reports each damaged file; exit status 1 if any
  check-pe.py --shorten PATH FOLDER       where a file grew by k*d bytes through k copies of PATH,
                                          writes each copy d bytes shorter (the text of a source
                                          path in a message), so that every byte is back at the
                                          place its headers give; then checks again

A file counts as whole when its COFF symbol and string tables end exactly at the end of the file
(when it has them), every 64-bit base relocation points at an address inside the image, the import
table names its DLLs and the TLS directory points at the image's .tls section.
"""
import struct
import sys
from pathlib import Path


class Pe:
    def __init__(self, data):
        self.d = data
        if data[:2] != b"MZ":
            raise ValueError("not a PE file")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.nsec, _, self.psym, self.nsym, optsz = struct.unpack_from("<HIIIH", data, pe + 6)
        opt = pe + 24
        if struct.unpack_from("<H", data, opt)[0] != 0x20B:
            raise ValueError("not a 64-bit PE file")
        self.base = struct.unpack_from("<Q", data, opt + 24)[0]
        self.image_size = struct.unpack_from("<I", data, opt + 56)[0]
        self.dirs = [struct.unpack_from("<II", data, opt + 112 + 8 * i) for i in range(16)]
        self.sections = {}
        for i in range(self.nsec):
            name, vsize, va, rsize, rptr = struct.unpack_from("<8sIIII", data, opt + optsz + 40 * i)
            self.sections[name.rstrip(b"\0")] = (vsize, va, rsize, rptr)

    def offset(self, rva):
        for vsize, va, rsize, rptr in self.sections.values():
            if va <= rva < va + max(vsize, rsize) and rsize:
                return rptr + rva - va
        return None

    def expected_size(self):
        """The file size the COFF tables imply, or None when there are none."""
        if not self.psym:
            return None
        strtab = self.psym + 18 * self.nsym
        return strtab + struct.unpack_from("<I", self.d, strtab)[0] if strtab + 4 <= len(self.d) else -1

    def faults(self):
        faults = []
        expected = self.expected_size()
        if expected is not None and expected != len(self.d):
            faults.append(f"the symbol tables end at {expected}, the file at {len(self.d)}")
        in_image = lambda v: self.base <= v < self.base + self.image_size
        rva, size = self.dirs[5]
        start = self.offset(rva) if rva else None
        bad = 0
        if start is not None:
            pos = start
            while pos + 8 <= start + size:
                page, block = struct.unpack_from("<II", self.d, pos)
                if block < 8:
                    break
                for k in range((block - 8) // 2):
                    entry = struct.unpack_from("<H", self.d, pos + 8 + 2 * k)[0]
                    if entry >> 12 == 10:
                        at = self.offset(page + (entry & 0xFFF))
                        if at is None or not in_image(struct.unpack_from("<Q", self.d, at)[0]):
                            bad += 1
                pos += block
        if bad:
            faults.append(f"{bad} base relocations point outside the image")
        rva, _ = self.dirs[1]
        if rva:
            at = self.offset(rva)
            name = struct.unpack_from("<I", self.d, at + 12)[0] if at is not None else 0
            name_at = self.offset(name) if name else None
            text = self.d[name_at:name_at + 64].split(b"\0")[0] if name_at is not None else b""
            if not text.lower().endswith(b".dll"):
                faults.append("the import table names no DLL")
        rva, _ = self.dirs[9]
        if rva:
            at = self.offset(rva)
            tls = self.sections.get(b".tls")
            start = struct.unpack_from("<Q", self.d, at)[0] if at is not None else 0
            if tls is None or start != self.base + tls[1]:
                faults.append("the TLS directory does not point at the .tls section")
        return faults


def pe_files(folder):
    for path in sorted(Path(folder).rglob("*")):
        if path.suffix.lower() in (".dll", ".exe") and path.is_file():
            data = path.read_bytes()
            if data[:2] == b"MZ":
                yield path, data


def shorten(path, data, grown):
    """Writes each copy of `grown` in `data` shorter by the same amount so the file regains the
    size its COFF tables give; returns the new bytes, or None when that does not fit."""
    pe = Pe(data)
    copies = data.count(grown)
    if not pe.psym or copies == 0:
        return None
    # In the grown file the string table sits `surplus` bytes after where the headers put it, and
    # its size field then reaches exactly to the end of the file.
    strtab = pe.psym + 18 * pe.nsym
    cut = next((c for c in range(1, len(grown) - 1)
                if strtab + copies * c + 4 <= len(data) and
                struct.unpack_from("<I", data, strtab + copies * c)[0] == len(data) - strtab - copies * c), None)
    if cut is None:
        return None
    # Keep the leading "/" and the trailing part; the text only appears in messages.
    shorter = grown[:1] + grown[1 + cut:]
    return data.replace(grown, shorter)


def main(argv):
    grown = None
    if len(argv) == 4 and argv[1] == "--shorten":
        grown, folder = argv[2].encode(), argv[3]
    elif len(argv) == 2:
        folder = argv[1]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    damaged = 0
    for path, data in pe_files(folder):
        try:
            faults = Pe(data).faults()
        except (ValueError, struct.error) as error:
            faults = [str(error)]
        if faults and grown:
            mended = shorten(path, data, grown)
            if mended is not None and not Pe(mended).faults():
                path.write_bytes(mended)
                print(f"{path}: mended ({len(data) - len(mended)} bytes of grown paths removed)")
                continue
        if faults:
            damaged += 1
            print(f"{path}: DAMAGED: {'; '.join(faults)}")
    return 1 if damaged else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
