"""Reads a Standard MIDI File with the standard library only: its tempo map, time signatures
and notes, and the beats they imply (seconds). render.py writes each piece's reference beats
with it."""
import struct


class Midi:
    def __init__(self, data):
        if data[:4] != b"MThd":
            raise ValueError("not a MIDI file")
        _, _, tracks, self.division = struct.unpack(">IHHH", data[4:14])
        if self.division & 0x8000:
            raise ValueError("SMPTE time division is not supported")
        self.tempos = []  # (tick, microseconds per quarter)
        self.signatures = []  # (tick, numerator, denominator)
        self.notes = []  # (tick, channel, key, velocity)
        self.end = 0
        pos = 8 + struct.unpack(">I", data[4:8])[0]
        for _ in range(tracks):
            if data[pos:pos + 4] != b"MTrk":
                break
            size = struct.unpack(">I", data[pos + 4:pos + 8])[0]
            self._track(data[pos + 8:pos + 8 + size])
            pos += 8 + size
        # Stable by tick: of two tempos at one tick, the later in the file holds.
        self.tempos.sort(key=lambda e: e[0])
        self.signatures.sort(key=lambda e: e[0])
        self.notes.sort()

    def _track(self, d):
        i, tick, status = 0, 0, 0
        while i < len(d):
            delta, i = _varlen(d, i)
            tick += delta
            if d[i] & 0x80:
                status = d[i]
                i += 1
            kind = status & 0xF0
            if status == 0xFF:
                meta = d[i]
                length, i = _varlen(d, i + 1)
                body = d[i:i + length]
                i += length
                if meta == 0x51 and length == 3:
                    self.tempos.append((tick, int.from_bytes(body, "big")))
                elif meta == 0x58 and length >= 2:
                    self.signatures.append((tick, body[0], 2 ** body[1]))
                elif meta == 0x2F:
                    break
            elif status in (0xF0, 0xF7):
                length, i = _varlen(d, i)
                i += length
            elif kind in (0xC0, 0xD0):
                i += 1
            else:
                if kind == 0x90 and d[i + 1] > 0:
                    self.notes.append((tick, status & 0x0F, d[i], d[i + 1]))
                i += 2
            self.end = max(self.end, tick)

    def seconds(self, tick):
        """Seconds at `tick`, following the tempo map (120 BPM until the first tempo)."""
        t, last_tick, tempo = 0.0, 0, 500000
        for at, micros in self.tempos:
            if at >= tick:
                break
            t += (at - last_tick) * tempo / (1e6 * self.division)
            last_tick, tempo = at, micros
        return t + (tick - last_tick) * tempo / (1e6 * self.division)

    def beats(self, quarters_per_beat=1.0):
        """Beat times (seconds) from the bar of the first note to the last note, the beat
        being `quarters_per_beat` quarter notes from tick 0."""
        if not self.notes:
            return []
        step = self.division * quarters_per_beat
        first, last = self.notes[0][0], self.notes[-1][0]
        k = int(first // step)
        out = []
        while k * step <= last + 1e-9:
            out.append(self.seconds(k * step))
            k += 1
        return out


def _varlen(d, i):
    value = 0
    while True:
        b = d[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, i
