"""The check that every link of the markdown pages leads to a file the repository holds, on small
planted trees."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import markdown_links  # noqa: E402
from naming_check_test import write_tree as plant  # noqa: E402

TREE = {"docs/design.md": "# Design\n", "docs/images/layers.png": "", "src/common/records/table.h": "\n"}


def run(page, name="README.md"):
    with tempfile.TemporaryDirectory() as root:
        plant(os.path.join(root, "repo"), {**TREE, name: page})
        # A file beside the repository, which a clone does not have.
        plant(root, {"shared/DESIGN.md": "# Elsewhere\n"})
        out = io.StringIO()
        with redirect_stdout(out):
            status = markdown_links.main(["--root", os.path.join(root, "repo")])
        return status, out.getvalue()


class MarkdownLinksTest(unittest.TestCase):
    def test_links_to_what_the_repository_holds_pass(self):
        page = """\
See [the design](docs/design.md#layers), [the tables](src/common/records/table.h "typed tables"),
![layers](<docs/images/layers.png>), [the docs folder](docs/) and [the top](/docs/design.md).
[Qt](https://doc.qt.io/qt-6/), [mail](mailto:someone@example.com), [below](#commands).

[design]: docs/design.md
`[not a link](nowhere.md)` and:

```
[nor this](nowhere.md)
```
"""
        self.assertEqual(run(page), (0, ""))
        self.assertEqual(run("[back up](../src/common/records/table.h), [beside](design.md)\n", "docs/testing.md"), (0, ""))

    def test_a_link_to_a_file_the_repository_does_not_hold_fails_naming_page_and_line(self):
        cases = [
            ("Read [the design](docs/desing.md) first.\n", "README.md:1: the link to 'docs/desing.md' is not in"),
            ("\n\n[design]: docs/missing.md\n", "README.md:3: the link to 'docs/missing.md' is not in"),
            ("![layers](docs/images/missing.png)\n", "README.md:1: the link to 'docs/images/missing.png' is not in"),
            # There on this machine, beside the repository: a clone lacks it.
            ("[the decisions](../shared/DESIGN.md)\n", "README.md:1: the link to '../shared/DESIGN.md' lies outside"),
        ]
        for page, failure in cases:
            with self.subTest(page=page):
                status, out = run(page)
                self.assertEqual(status, 1, out)
                self.assertIn(failure, out)
        status, out = run("[the tables](../src/common/records/table.hpp)\n", "docs/design.md")
        self.assertEqual(status, 1, out)
        self.assertIn("docs/design.md:1: the link to '../src/common/records/table.hpp' is not in", out)


if __name__ == "__main__":
    unittest.main()
