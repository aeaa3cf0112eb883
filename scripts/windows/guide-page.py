#!/usr/bin/env python3
"""Makes the user's guide into one HTML page that Windows opens with a double-click: the Markdown is
turned into HTML by Debian's python3-markdown (its markdown_py), and every picture goes into the page
itself as a data: URI, so that the page needs no network and no file beside it. The same guide and
pictures give the same bytes: nothing in the page depends on the time, the machine or the paths.

A picture must be a PNG in the guide's images/ folder, and a link may only lead within the page
(#...): anything else would show a broken picture or lead nowhere on a PC without the repository, so
the build stops instead.

Usage: guide-page.py MARKDOWN_PY GUIDE.md PAGE.html
"""

import base64
import html
import pathlib
import re
import subprocess
import sys

STYLE = """
body { font-family: "Microsoft YaHei", "PingFang SC", "WenQuanYi Micro Hei", sans-serif;
       max-width: 52em; margin: 2em auto; padding: 0 1em; line-height: 1.7; color: #222; }
h1, h2, h3 { line-height: 1.3; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: 0.2em; margin-top: 2em; }
img { max-width: 100%; border: 1px solid #bbb; }
code, pre { font-family: Consolas, "Courier New", monospace; background: #f3f3f3; }
pre { padding: 0.6em 0.8em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; }
"""


def fail(message):
    sys.exit(f"guide-page.py: {message}")


def embed_pictures(body, guide_dir):
    images = (guide_dir / "images").resolve()

    def data_uri(match):
        source = html.unescape(match.group(2))
        path = (guide_dir / source).resolve()
        if path.parent != images or path.suffix != ".png":
            fail(f"the picture {source} is not a PNG in {images}")
        if not path.is_file():
            fail(f"the picture {source} is missing")
        encoded = base64.b64encode(path.read_bytes()).decode("ascii")
        return f'{match.group(1)}"data:image/png;base64,{encoded}"'

    return re.sub(r'(<img\b[^>]*?\bsrc=)"([^"]*)"', data_uri, body)


def check_links(body):
    for target in re.findall(r'\bhref="([^"]*)"', body):
        if not target.startswith("#"):
            fail(f"the link {target} leads out of the page")


def main():
    if len(sys.argv) != 4:
        fail("usage: guide-page.py MARKDOWN_PY GUIDE.md PAGE.html")
    markdown_py, guide, page = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    text = guide.read_text(encoding="utf-8")
    title = next((line[2:].strip() for line in text.splitlines() if line.startswith("# ")), None)
    if not title:
        fail(f"{guide} has no title (a first line '# ...')")
    body = subprocess.run([markdown_py, "-x", "tables", "-o", "html", "-e", "utf-8"], input=text,
                          capture_output=True, text=True, encoding="utf-8", check=True).stdout
    check_links(body)
    body = embed_pictures(body, guide.parent)
    page.write_text(
        "<!DOCTYPE html>\n"
        '<html lang="zh-CN">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n",
        encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
