#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Writes a keyboard form without the key properties a floor does not have.

The floors are the keyboard's own form, run through uic, on a plain QWidget. Each kind of
property below is taken off every QToolButton of the form, except the one kind named by
--keep (none for the bare floor): what the form sets besides the keys' widgets, layouts,
nesting and labels. Everything else in the form is left as it is.
"""
import argparse
import xml.etree.ElementTree as ET

KINDS = {
    "fonts": ("font",),
    "policies": ("sizePolicy",),
    "names": ("accessibleName", "accessibleDescription"),
    "locales": ("locale",),
    "states": ("autoRepeat", "checkable", "enabled"),
}


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--keep", choices=sorted(KINDS) + ["bare"], default="bare",
                   help="the one kind of key property to leave in the form")
    p.add_argument("form", help="the keyboard's .ui file")
    p.add_argument("out", help="the .ui file to write")
    args = p.parse_args()
    dropped = {name for kind, names in KINDS.items() if kind != args.keep for name in names}

    tree = ET.parse(args.form)
    keys = [w for w in tree.iter("widget") if w.get("class") == "QToolButton"]
    if not keys:
        raise SystemExit(f"{args.form}: no QToolButton in the form")
    for key in keys:
        for prop in key.findall("property"):
            if prop.get("name") in dropped:
                key.remove(prop)
    tree.write(args.out, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
