#!/usr/bin/python3
"""Keeps of a SoundFont 2 file only the presets a MIDI file plays, for the page to fetch.

  trim_soundfont.py <in.sf2> <music.mid> <out.sf2>

The presets kept are the programs each channel is given (bank 0, or the drum kit on channel
10), and program 0 of bank 0, which a synthesizer falls back on. Their instruments and samples
come along unchanged: the notes sound exactly as from the whole file.
"""
import struct
import sys

REC = {"phdr": 38, "pbag": 4, "pmod": 10, "pgen": 4, "inst": 22, "ibag": 4, "imod": 10,
       "igen": 4, "shdr": 46}
INSTRUMENT, SAMPLE_ID = 41, 53
PAD = 46  # zero points the format wants after every sample


def midi_presets(data):
    """(bank, program) pairs the file's channels use."""
    used = {(0, 0)}
    pos = 14
    while pos + 8 <= len(data):
        kind, length = data[pos : pos + 4], struct.unpack(">I", data[pos + 4 : pos + 8])[0]
        track = data[pos + 8 : pos + 8 + length]
        pos += 8 + length
        if kind != b"MTrk":
            continue
        j = 0
        status = 0

        def number():
            nonlocal j
            v = 0
            while True:
                b = track[j]
                j += 1
                v = (v << 7) | (b & 0x7F)
                if not b & 0x80:
                    return v

        drums = False
        while j < len(track):
            number()
            if track[j] & 0x80:
                status = track[j]
                j += 1
            if status == 0xFF:
                j += 1
                length = number()  # not "j += number()": that adds to j as it was
                j += length
            elif status in (0xF0, 0xF7):
                length = number()
                j += length
            else:
                high, channel = status & 0xF0, status & 0x0F
                size = 1 if high in (0xC0, 0xD0) else 2
                if high == 0xC0:
                    used.add((128 if channel == 9 else 0, track[j]))
                if high == 0x90 and channel == 9:
                    drums = True
                j += size
        if drums:
            used.add((128, 0))
    return used


def chunks(data, start, end):
    out = {}
    pos = start
    while pos + 8 <= end:
        cid = data[pos : pos + 4].decode("latin-1")
        size = struct.unpack("<I", data[pos + 4 : pos + 8])[0]
        body = data[pos + 8 : pos + 8 + size]
        if cid == "LIST":
            out[body[:4].decode("latin-1")] = (pos + 12, pos + 8 + size)
        else:
            out[cid] = body
        pos += 8 + size + (size & 1)
    return out


def records(body, size):
    return [bytearray(body[i : i + size]) for i in range(0, len(body), size)]


def chunk(cid, body):
    pad = b"\0" if len(body) & 1 else b""
    return cid.encode() + struct.pack("<I", len(body)) + body + pad


def listed(kind, parts):
    body = kind.encode() + b"".join(parts)
    return b"LIST" + struct.pack("<I", len(body)) + body


def trim(sf2, wanted):
    top = chunks(sf2, 12, len(sf2))
    info = sf2[top["INFO"][0] - 12 : top["INFO"][1]]
    sdta = chunks(sf2, *top["sdta"])
    pdta = chunks(sf2, *top["pdta"])
    t = {k: records(pdta[k], n) for k, n in REC.items()}
    u16 = lambda r, at: struct.unpack_from("<H", r, at)[0]

    def zones(headers, bags, at, n):
        bag_from, bag_to = u16(headers[n], at), u16(headers[n + 1], at)
        return [(u16(bags[b], 0), u16(bags[b + 1], 0), u16(bags[b], 2), u16(bags[b + 1], 2))
                for b in range(bag_from, bag_to)]

    def copy_zones(list_zones, gens, mods, out_bags, out_gens, out_mods, remap_oper, remap):
        for g0, g1, m0, m1 in list_zones:
            out_bags.append(struct.pack("<HH", len(out_gens), len(out_mods)))
            for g in range(g0, g1):
                rec = bytearray(gens[g])
                if u16(rec, 0) == remap_oper:
                    struct.pack_into("<H", rec, 2, remap(u16(rec, 2)))
                out_gens.append(bytes(rec))
            out_mods.extend(bytes(mods[m]) for m in range(m0, m1))

    presets = [n for n in range(len(t["phdr"]) - 1)
               if (u16(t["phdr"][n], 22), u16(t["phdr"][n], 20)) in wanted]
    inst_map, sample_map = {}, {}

    def instrument(i):
        return inst_map.setdefault(i, len(inst_map))

    out = {k: [] for k in REC}
    for n in presets:
        rec = bytearray(t["phdr"][n])
        struct.pack_into("<H", rec, 24, len(out["pbag"]))
        out["phdr"].append(bytes(rec))
        copy_zones(zones(t["phdr"], t["pbag"], 24, n), t["pgen"], t["pmod"], out["pbag"],
                   out["pgen"], out["pmod"], INSTRUMENT, instrument)
    eop = bytearray(t["phdr"][-1])
    struct.pack_into("<H", eop, 24, len(out["pbag"]))
    out["phdr"].append(bytes(eop))
    out["pbag"].append(struct.pack("<HH", len(out["pgen"]), len(out["pmod"])))
    out["pgen"].append(b"\0" * 4)
    out["pmod"].append(b"\0" * 10)

    def sample(s):
        if s not in sample_map:
            sample_map[s] = len(sample_map)
            link = u16(t["shdr"][s], 42)
            if u16(t["shdr"][s], 44) & 0x0E and link < len(t["shdr"]) - 1:
                sample(link)  # the other side of a stereo pair
        return sample_map[s]

    done = 0
    while done < len(inst_map):  # instruments are numbered as presets name them
        i = next(k for k, v in inst_map.items() if v == done)
        rec = bytearray(t["inst"][i])
        struct.pack_into("<H", rec, 20, len(out["ibag"]))
        out["inst"].append(bytes(rec))
        copy_zones(zones(t["inst"], t["ibag"], 20, i), t["igen"], t["imod"], out["ibag"],
                   out["igen"], out["imod"], SAMPLE_ID, sample)
        done += 1
    eoi = bytearray(t["inst"][-1])
    struct.pack_into("<H", eoi, 20, len(out["ibag"]))
    out["inst"].append(bytes(eoi))
    out["ibag"].append(struct.pack("<HH", len(out["igen"]), len(out["imod"])))
    out["igen"].append(b"\0" * 4)
    out["imod"].append(b"\0" * 10)

    smpl, sm24 = sdta["smpl"], sdta.get("sm24")
    new_smpl, new_sm24 = bytearray(), bytearray()
    for s in sorted(sample_map, key=sample_map.get):
        rec = bytearray(t["shdr"][s])
        start, end, loop0, loop1 = struct.unpack_from("<IIII", rec, 20)
        at = len(new_smpl) // 2
        new_smpl += smpl[start * 2 : end * 2] + b"\0" * (PAD * 2)
        if sm24:
            new_sm24 += sm24[start:end] + b"\0" * PAD
        shift = at - start
        struct.pack_into("<IIII", rec, 20, start + shift, end + shift, loop0 + shift, loop1 + shift)
        link = u16(rec, 42)
        if link in sample_map:
            struct.pack_into("<H", rec, 42, sample_map[link])
        out["shdr"].append(bytes(rec))
    out["shdr"].append(bytes(t["shdr"][-1]))

    sdta_parts = [chunk("smpl", bytes(new_smpl))]
    if sm24:
        sdta_parts.append(chunk("sm24", bytes(new_sm24)))
    pdta_parts = [chunk(k, b"".join(out[k])) for k in REC]
    body = b"sfbk" + info + listed("sdta", sdta_parts) + listed("pdta", pdta_parts)
    return b"RIFF" + struct.pack("<I", len(body)) + body, len(presets)


def main():
    src, mid, dst = sys.argv[1:4]
    sf2 = open(src, "rb").read()
    wanted = midi_presets(open(mid, "rb").read())
    trimmed, kept = trim(sf2, wanted)
    # Every preset the piece needs must be there, or the whole file is served instead.
    if kept < len(wanted):
        trimmed = sf2
    open(dst, "wb").write(trimmed)


if __name__ == "__main__":
    main()
