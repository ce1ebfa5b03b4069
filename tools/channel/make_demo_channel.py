#!/usr/bin/env python3
"""Writes what the local demo channel needs besides its configuration document:

  OUT/install_res/  the channel's resource folder, appended to the installer as its block:
                    installconfig.ini (the given source), the tables 6000.xml to 6002.xml
                    (the built-in tables, with the banner skins pointing at the folder's
                    pictures), the banners 100.png and 110.png and the icon soft.ico
  OUT/banners/      the banners the CDN serves: <tryno>.png, ald_<tryno>.png, ald2_<tryno>.png
  OUT/area.dat      the area list: pop-up style 2 with the city the demo server answers

The pictures are drawn with the same code as the built-in ones, in the channel's own
colours, so that a window showing a channel picture is told apart from a built-in one.

usage: make_demo_channel.py SRC_RES OUT_DIR SOURCE COMPANY TRYNO CITY
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import make_ui_images as pictures  # noqa: E402

# Skin name: the picture number a channel's folder supplies for it.
FOLDER_SKINS = {"mainbg_banner0": 100, "mainbg_banner1": 101, "mainbg_banner2": 102,
                "mainbg_banner3": 103, "mainbg_new": 110}
GREEN_TOP = pictures.hex_colour("2BB673")
GREEN_BOTTOM = pictures.hex_colour("1E8A56")


def banner_png(width, height, caption, white_below=0):
    canvas = pictures.banner(width, height, GREEN_TOP, GREEN_BOTTOM, caption, white_below)()
    return pictures.png_bytes(canvas.width, canvas.height, canvas.pixels)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def folder_skins(skins_path):
    """The built-in skin table with the banner skins naming the folder's pictures."""
    tree = ElementTree.parse(skins_path)
    for element in tree.getroot():
        if element.get("name") in FOLDER_SKINS:
            element.set("src", str(FOLDER_SKINS[element.get("name")]))
    return b'<?xml version="1.0" encoding="utf-8"?>\n' + ElementTree.tostring(tree.getroot(), encoding="utf-8")


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    src_res, out, source, company, tryno, city = sys.argv[1:]
    res = os.path.join(out, "install_res")
    write(os.path.join(res, "installconfig.ini"),
          "[install]\r\nautoclose=1\r\ndelaytime=2\r\nimagecounts=1\r\n"
          "ID=_%s_f%s_k0001_ch1\r\nsource=%s\r\n" % (company, tryno, source))
    with open(os.path.join(src_res, "strings.xml"), "rb") as strings:
        write(os.path.join(res, "6000.xml"), strings.read())
    write(os.path.join(res, "6001.xml"), folder_skins(os.path.join(src_res, "skins.xml")))
    with open(os.path.join(src_res, "styles.xml"), "rb") as styles:
        write(os.path.join(res, "6002.xml"), styles.read())
    # What the block carries until the CDN's fresh banner replaces it.
    write(os.path.join(res, "100.png"), banner_png(458, 224, "CHANNEL %s" % tryno))
    write(os.path.join(res, "110.png"), banner_png(602, 402, "CHANNEL", 105))
    subprocess.run([sys.executable, os.path.join(os.path.dirname(HERE), "make_icon.py"),
                    os.path.join(res, "soft.ico")], check=True)

    banners = os.path.join(out, "banners")
    write(os.path.join(banners, "%s.png" % tryno), banner_png(458, 224, "DEMO %s" % tryno))
    write(os.path.join(banners, "ald_%s.png" % tryno), banner_png(602, 402, "DEMO %s" % tryno, 105))
    write(os.path.join(banners, "ald2_%s.png" % tryno), banner_png(602, 402, "OUT OF AREA", 105))
    write(os.path.join(out, "area.dat"), json.dumps({"popstyle": 2, "area": "%s,310000" % city}))


if __name__ == "__main__":
    main()
