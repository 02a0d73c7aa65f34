#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (fuzz/corpus/) from the game's real content.

content/         one bundle per scene and per template: the file with every template and data
                 asset it names, transitively ("== templates/Wall.json" headers, see
                 fuzz/content_fuzz.cpp)
scripted_input/  the example of docs/scripted-input.md and scripts made of each kind of event
store/           saves made by the game itself (a fresh one, one after a played job, one with
                 --set values), and one of them with a row a hand edit left bad

Run it from the repository after a release build (the store seeds come from its paintcrew):
    python3 scripts/make-fuzz-corpus.py
"""
import json
import pathlib
import re
import shutil
import sqlite3
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
CORPUS = ROOT / "fuzz" / "corpus"
BINARY = ROOT / "build" / "release" / "app" / "paintcrew"


def content_names():
    """Every template and data asset by the name content uses for it, with its file."""
    names = {}
    for folder in ("templates", "data"):
        for file in sorted((CONTENT / folder).rglob("*.json")):
            names[str(file.relative_to(CONTENT / folder).with_suffix(""))] = file
    return names


def bundle(first, names):
    """The file `first` and everything it names, as one bundle."""
    files = {}
    pending = [first]
    while pending:
        file = pending.pop()
        relative = str(file.relative_to(CONTENT))
        if relative in files:
            continue
        files[relative] = file.read_text()
        for word in re.findall(r'"([^"\\]+)"', files[relative]):
            if word in names:
                pending.append(names[word])
    scene = "scenes/Fuzz.json"
    if str(first.relative_to(CONTENT)).startswith("templates/"):
        name = str(first.relative_to(CONTENT / "templates").with_suffix(""))
        files[scene] = json.dumps({"objects": [{"template": name}]})
    else:
        files[scene] = files.pop(str(first.relative_to(CONTENT)))
    order = [scene] + sorted(k for k in files if k != scene)
    return "".join(f"== {name}\n{files[name].rstrip()}\n" for name in order)


def write_content():
    names = content_names()
    out = CORPUS / "content"
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    sources = sorted((CONTENT / "scenes").glob("*.json")) + sorted((CONTENT / "templates").rglob("*.json"))
    for source in sources:
        label = str(source.relative_to(CONTENT).with_suffix("")).replace("/", "-")
        (out / label).write_text(bundle(source, names))


def write_scripted_input():
    out = CORPUS / "scripted_input"
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    doc = (ROOT / "docs" / "scripted-input.md").read_text()
    example = re.search(r"```json\n(.*?)```", doc, re.S).group(1)
    (out / "docs-example").write_text(example)
    seeds = {
        "joystick": [{"frame": 0, "joystick": [0.0, 1.0]}, {"frame": 90, "joystick": [0, 0]}],
        "tap": [{"frame": 5, "touch": {"id": 0, "phase": "down", "x": 270, "y": 480}},
                {"frame": 6, "touch": {"id": 0, "phase": "up", "x": 270, "y": 480}}],
        "drag": [{"frame": f, "touch": {"id": 1, "phase": "down" if f == 0 else "move", "x": 100 + f, "y": 200}}
                 for f in range(0, 20)],
        "keys": [{"frame": 0, "key": "Space", "down": True}, {"frame": 1, "key": "Space", "down": False},
                 {"frame": 2, "key": "Left Shift", "down": True}, {"frame": 3, "key": "W", "down": True}],
    }
    for name, events in seeds.items():
        (out / name).write_text(json.dumps(events, indent=1))


def write_store():
    out = CORPUS / "store"
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    runs = {
        "fresh": ["--frames", "2"],
        "played": ["--autoplay", "--frames", "3000", "--seed", "3"],
        "set-values": ["--set", "level=7", "--set", 'who="Ann"', "--set", "speed=1.5", "--frames", "1"],
    }
    for name, args in runs.items():
        with tempfile.TemporaryDirectory() as data:
            subprocess.run([str(BINARY), "--headless", "--content", str(CONTENT), "--data-dir", data] + args,
                           check=True, stdout=subprocess.DEVNULL)
            shutil.copy(pathlib.Path(data) / "save.db", out / name)
    bad = out / "bad-row"
    shutil.copy(out / "set-values", bad)
    db = sqlite3.connect(bad)
    db.execute("PRAGMA ignore_check_constraints = ON")
    db.execute("INSERT INTO store VALUES('Currency', 'int', 'lots')")
    db.commit()
    db.execute("PRAGMA journal_mode = DELETE")
    db.close()


if __name__ == "__main__":
    write_content()
    write_scripted_input()
    write_store()
    for folder in sorted(CORPUS.iterdir()):
        print(f"{folder.relative_to(ROOT)}: {len(list(folder.iterdir()))} seeds")
