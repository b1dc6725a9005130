"""Renders the development set of beat tracking: each piece of pieces.json, taken from its
Debian package, is written as MIDI, rendered to OGG with fluidsynth and the General MIDI
sound font, and listed in OUT/dataset.json with its beats from the MIDI tempo map.
Usage: render.py OUT_DIR. A piece already rendered is kept (the set renders once)."""
import json
import os
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from midi_beats import Midi

HERE = os.path.dirname(os.path.abspath(__file__))
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
# Long pieces are cut: a few minutes say as much about the tracker as ten, at less cost.
MAX_SECONDS = 180.0
# Reference beats stop short of the cut, so a beat is never scored on audio that is not there.
END_MARGIN_SECONDS = 1.0


def wad_lumps(path):
    data = open(path, "rb").read()
    _, count, offset = struct.unpack("<4sii", data[:12])
    for i in range(count):
        pos, size, name = struct.unpack("<ii8s", data[offset + 16 * i:offset + 16 * i + 16])
        yield name.rstrip(b"\0").decode("ascii", "replace"), data[pos:pos + size]


def midi_bytes(source, packages):
    package, name = source.split(":", 1)
    where = packages[package]
    if "folder" in where:
        return open(os.path.join(where["folder"], name), "rb").read()
    for wad in where["wads"]:
        for lump, data in wad_lumps(wad):
            if lump == name:
                return data
    raise FileNotFoundError(source)


def render(piece, packages, out):
    ogg = os.path.join(out, piece["id"] + ".ogg")
    data = midi_bytes(piece["from"], packages)
    midi = Midi(data)
    length = min(MAX_SECONDS, midi.seconds(midi.end) + 2)
    beats = [b for b in midi.beats(piece.get("quarters", 1.0)) if b < length - END_MARGIN_SECONDS]
    if not os.path.exists(ogg):
        mid = os.path.join(out, piece["id"] + ".mid")
        wav = os.path.join(out, piece["id"] + ".wav")
        with open(mid, "wb") as f:
            f.write(data)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", wav,
                        SOUND_FONT, mid], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)  # a warning per drum kit the font lacks
        subprocess.run(["sox", "-V1", wav, "-C", "5", ogg + ".part.ogg", "trim", "0",
                        str(length)], check=True)
        os.replace(ogg + ".part.ogg", ogg)
        os.remove(wav)
        os.remove(mid)
    print(f"{piece['id']:26s} {piece['kind']:8s} {len(beats):4d} beats", flush=True)
    return {"id": piece["id"], "kind": piece["kind"], "from": piece["from"],
            "audio": piece["id"] + ".ogg", "beats": [round(b, 5) for b in beats]}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: render.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    plan = json.load(open(os.path.join(HERE, "pieces.json")))
    def attempt(piece):
        try:
            return render(piece, plan["packages"], out)
        except (OSError, ValueError, subprocess.CalledProcessError) as error:
            print(f"{piece['id']}: {error} -> left out of the set", file=sys.stderr)
            return None

    with ThreadPoolExecutor(max_workers=2) as pool:
        pieces = [p for p in pool.map(attempt, plan["pieces"]) if p]
    licences = {name: p["license"] for name, p in plan["packages"].items()}
    with open(os.path.join(out, "dataset.json"), "w") as f:
        json.dump({"licences": licences, "pieces": pieces}, f, indent=1)
    print(f"{len(pieces)} pieces in {out}/dataset.json")


if __name__ == "__main__":
    main()
