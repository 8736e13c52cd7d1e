#!/usr/bin/env python3
"""Checks the user guide as it is shipped (user-guide.html, made by cmake/UserGuide.cmake): it opens
without a network (nothing is fetched, the screenshots are inside it) and every link within it finds
its heading. scripts/check-release.sh runs it on the Debian package's copy, and
scripts/windows/check-installer.sh on the installed one.

    check-user-guide.py FILE
"""
import re
import sys

html = open(sys.argv[1], encoding="utf-8").read()
ids = set(re.findall(r'\bid="([^"]+)"', html))
links = set(re.findall(r'href="#([^"]+)"', html))
remote = re.findall(r'(?:src|href)="((?:[a-z]+:)?//[^"]+)"', html)
images = re.findall(r'<img [^>]*src="([^"]*)"', html)
problems = [f"no heading for the link #{link}" for link in sorted(links - ids)]
problems += [f"fetches {address}" for address in remote]
problems += [f"an image outside it: {image[:60]}" for image in images if not image.startswith("data:image/")]
if not images:
    problems.append("no screenshot in it")
if problems:
    print(f"{sys.argv[1]}:\n  " + "\n  ".join(problems), file=sys.stderr)
    sys.exit(1)
