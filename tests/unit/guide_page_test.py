#!/usr/bin/env python3
"""The zip's 使用说明.html as the build made it: one page with every picture of the guide inside it as a
data: URI, nothing fetched from elsewhere, a step's sub-points nested inside it, and a guide whose
picture or link would break on the user's PC stops the build instead.

Usage: guide_page_test.py PAGE.html IMAGES_DIR GUIDE_PAGE_SCRIPT MARKDOWN_PY
"""

import base64
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

PAGE, IMAGES, SCRIPT, MARKDOWN_PY = (pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3], sys.argv[4])


class GuidePage(unittest.TestCase):
    def test_every_picture_is_inside_the_page_and_nothing_comes_from_elsewhere(self):
        page = PAGE.read_text(encoding="utf-8")
        self.assertIn('<meta charset="utf-8">', page)
        self.assertIn("<title>Pakto 使用说明</title>", page)
        for name in ["setup.png", "form.png", "sending.png", "stop.png", "files.png"]:
            encoded = base64.b64encode((IMAGES / name).read_bytes()).decode("ascii")
            self.assertIn(f'src="data:image/png;base64,{encoded}"', page, name)
        self.assertEqual(re.findall(r'\bsrc="(?!data:image/png;base64,)', page), [])
        self.assertEqual(re.findall(r'\bhref="', page), [])

    def test_a_steps_sub_points_are_a_list_inside_that_step(self):
        page = PAGE.read_text(encoding="utf-8")
        step_five_then_six = (r"随着您输入随时更新：<ul>\s*<li>可以发送时[^<]*</li>\s*<li>还不能发送时[^<]*</li>\s*</ul>\s*</li>"
                              r"\s*<li>点击「发送信息」。")
        self.assertRegex(page, step_five_then_six)

    def test_a_picture_or_link_that_would_break_stops_the_build(self):
        cases = {
            "a picture beside the images": ("![x](setup.png)", "is not a PNG in"),
            "a picture that is not there": ("![x](images/gone.png)", "is missing"),
            "a picture of another kind": ("![x](images/setup.jpg)", "is not a PNG in"),
            "a link to a file": ("[README](../README.md)", "leads out of the page"),
            "a link to the web": ("<https://example.org/>", "leads out of the page"),
        }
        for case, (line, says) in cases.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                guide = pathlib.Path(folder) / "guide.md"
                (pathlib.Path(folder) / "images").mkdir()
                (pathlib.Path(folder) / "images" / "setup.jpg").write_bytes(b"")
                guide.write_text(f"# 说明\n\n{line}\n", encoding="utf-8")
                run = subprocess.run([SCRIPT, MARKDOWN_PY, str(guide), str(pathlib.Path(folder) / "page.html")],
                                     capture_output=True, text=True)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(says, run.stderr)
                self.assertFalse((pathlib.Path(folder) / "page.html").exists())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
