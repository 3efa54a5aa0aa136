#!/usr/bin/env python3
"""Prints a deb-src sources list made from the machine's own Debian entries.

Reads /etc/apt/sources.list and /etc/apt/sources.list.d/*.list / *.sources; every entry
signed by the Debian archive keyring (or, in the one-line form, on a Debian archive path)
becomes a deb-src entry with the same URIs, suites and components. Nothing is written to
the machine's apt configuration; the caller points apt at the printed list.
"""
import glob
import sys

KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"


def deb822_entries(text):
    for stanza in text.split("\n\n"):
        fields = {}
        for line in stanza.splitlines():
            if not line.strip() or line.lstrip().startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            fields[key.strip().lower()] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        if "debian-archive-keyring" not in fields.get("signed-by", ""):
            continue
        yield fields["uris"].split(), fields["suites"].split(), fields.get("components", "").split()


def one_line_entries(text):
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) < 3 or words[0] != "deb":
            continue
        words = [w for w in words[1:] if not w.startswith("[")]
        uri, suite, components = words[0], words[1], words[2:]
        if "debian" not in uri:
            continue
        yield [uri], [suite], components


def main():
    entries = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += one_line_entries(open(path).read())
        except OSError:
            pass
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += deb822_entries(open(path).read())
    if not entries:
        sys.exit("debian_sources: no Debian entry in the machine's apt sources")
    for uris, suites, components in entries:
        print("Types: deb-src")
        print("URIs: " + " ".join(uris))
        print("Suites: " + " ".join(suites))
        print("Components: " + " ".join(components))
        print("Signed-By: " + KEYRING)
        print()


main()
