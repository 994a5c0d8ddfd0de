#!/usr/bin/env python3
"""The settings file of the browser build: the desktop's, less what a page cannot do.

A page has no threads to spare for the simulated ad network (its events come on the main thread), and
no promotion server of its own by default (the desktop's loopback server has a certificate only the
desktop trusts); the menu's video panel then stays empty.
usage: web-settings.py DESKTOP_SETTINGS OUT"""
import json
import sys

settings = json.load(open(sys.argv[1]))
settings.setdefault("simulatedAds", {})["workerThread"] = False
settings.setdefault("promotion", {})["server"] = ""
settings["promotion"]["caFile"] = ""
with open(sys.argv[2], "w") as out:
    json.dump(settings, out, indent=2)
    out.write("\n")
