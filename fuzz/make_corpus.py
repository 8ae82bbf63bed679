#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the data set and the shipped files.

    make_corpus.py <dist folder> <language folder> <output folder>

<dist folder> is the build's build/dist (Starvane/data, velo-view/font.xml), <language folder>
assets/lang. Each target gets <output>/<target>/ with small files: whole data files where they
are small, slices of larger ones, and for formats the data set does not ship (WAVE, MOD, OBJ,
image records, small PNG and JPEG files of every kind) files built here from the data set's own
sound and pictures.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def sprite_seeds(data_dir, out):
    for name in sorted(os.listdir(data_dir)):
        if not name.endswith(".usf"):
            continue
        raw = read(os.path.join(data_dir, name))
        count, edge = raw[0], raw[2]
        area = edge * edge
        # The header with its first two pictures, and one that claims more than it holds.
        write(out, name + ".two", bytes([2, raw[1], edge, raw[3]]) + raw[4:4 + 2 * area])
        write(out, name + ".short", bytes([count, raw[1], edge, raw[3]]) + raw[4:4 + area + 7])
        if len(raw) <= 70000:
            write(out, name, raw)
    # Small edges the data set does not use, pictures cut from its low set.
    low = read(os.path.join(data_dir, "res_low.usf"))
    for edge in (1, 3, 16):
        picture = bytes(low[4 + row * low[2] + col] for row in range(edge) for col in range(edge))
        write(out, "edge%d.usf" % edge, bytes([3, 0, edge, 0]) + picture * 3)


def xml_seeds(data_dir, out, root):
    for name in sorted(os.listdir(data_dir)):
        if name.endswith(".xml") and ("<" + root) in read(os.path.join(data_dir, name)).decode(
                "utf-8", "replace"):
            write(out, name, read(os.path.join(data_dir, name)))


def png_rgba(path):
    """Decodes an 8-bit, non-interlaced RGBA or RGB PNG (what the generator writes)."""
    raw = read(path)
    assert raw[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(raw):
        length, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    rows, data, stride = [], zlib.decompress(idat), width * channels
    previous = bytearray(stride)
    for y in range(height):
        line = data[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            left = cur[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + left) & 255
            elif kind == 2:
                cur[i] = (cur[i] + up) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                cur[i] = (cur[i] + pred) & 255
        rows.append(bytes(cur))
        previous = cur
    if channels == 3:
        rows = [b"".join(r[i:i + 3] + b"\xff" for i in range(0, len(r), 3)) for r in rows]
    return width, height, rows


def image_seeds(data_dir, out):
    # Records as image_ops_fuzz reads them: operation, width, height, depth index, two
    # parameters, a 768-byte palette, then pixels cut from the data set's particle picture.
    width, height, rows = png_rgba(os.path.join(data_dir, "particle.png"))
    palette = bytes((i * 3 + c) & 255 for i in range(256) for c in range(3))
    depth_index = {8: 0, 15: 1, 16: 2, 24: 3, 32: 4, 0: 5, 12: 9}
    bytes_per_pixel = {8: 1, 15: 2, 16: 2, 24: 3, 32: 4, 0: 4, 12: 4}
    cases = [  # operation, width, height, depth, a, b
        (0, 1, 1, 32, 24, 0), (0, 3, 5, 24, 15, 0), (0, 7, 1, 15, 32, 0), (0, 5, 3, 8, 24, 0),
        (0, 2, 9, 16, 32, 0), (0, 4, 4, 12, 32, 0), (1, 3, 7, 24, 5, 2), (1, 17, 1, 32, 1, 33),
        (1, 1, 13, 32, 9, 1), (1, 31, 29, 24, 64, 3), (2, 5, 3, 24, 0, 0), (2, 1, 8, 15, 0, 0),
        (3, 9, 2, 32, 0, 0), (3, 3, 3, 8, 0, 0), (3, 2, 2, 0, 0, 0),
    ]
    for n, (op, w, h, depth, a, b) in enumerate(cases):
        if op == 0:
            a = depth_index[a]
        pixels = bytearray()
        for y in range(h):
            line = rows[(y * 7) % height]
            for x in range(w):
                rgba = line[((x * 5) % width) * 4:((x * 5) % width) * 4 + 4]
                pixels += rgba[:bytes_per_pixel[depth]] if bytes_per_pixel[depth] <= 4 else rgba
        header = bytes([op, w, h, depth_index[depth], a, b])
        write(out, "record%02d" % n, header + palette + bytes(pixels))


def mp3_seeds(data_dir, out):
    raw = read(os.path.join(data_dir, "track.mp3"))
    write(out, "front", raw[:12000])       # tag and Xing/LAME header, first frames
    middle = len(raw) // 2
    write(out, "middle", raw[middle:middle + 8000])  # starts inside a frame
    write(out, "end", raw[-6000:])         # last frames and whatever ends the file
    write(out, "damaged", raw[:3000] + bytes(200) + raw[3200:9000])


def pcm_from_track(data_dir, seconds):
    """Decodes the start of the data set's music to 16-bit stereo samples with lame."""
    raw = read(os.path.join(data_dir, "track.mp3"))
    with tempfile.TemporaryDirectory() as tmp:
        mp3 = os.path.join(tmp, "part.mp3")
        wav = os.path.join(tmp, "part.wav")
        with open(mp3, "wb") as f:
            f.write(raw[:int(16000 * seconds) + 4000])
        subprocess.run(["lame", "--quiet", "--decode", mp3, wav], check=True)
        data = read(wav)
    pos = 12
    while pos + 8 <= len(data):
        kind, length = struct.unpack("<4sI", data[pos:pos + 8])
        if kind == b"fmt ":
            channels, rate = struct.unpack("<HI", data[pos + 10:pos + 16])
        if kind == b"data":
            return rate, channels, data[pos + 8:pos + 8 + length]
        pos += 8 + length + (length & 1)
    raise RuntimeError("lame wrote no data chunk")


def riff(chunks):
    body = b"WAVE" + b"".join(
        kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")
        for kind, data in chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(channels, rate, bits):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)


def wave_seeds(rate, channels, pcm, out):
    frames = [pcm[i:i + 4] for i in range(0, min(len(pcm), 4 * 2000), 4)]
    stereo16 = b"".join(frames)
    mono16 = b"".join(f[:2] for f in frames)
    mono8 = bytes(((struct.unpack("<h", f[:2])[0] >> 8) + 128) & 255 for f in frames)
    stereo8 = bytes(((struct.unpack("<h", f[k:k + 2])[0] >> 8) + 128) & 255
                    for f in frames for k in (0, 2))
    write(out, "stereo16.wav", riff([(b"fmt ", fmt(2, rate, 16)), (b"data", stereo16)]))
    write(out, "mono16.wav", riff([(b"fmt ", fmt(1, rate, 16)), (b"data", mono16)]))
    write(out, "mono8.wav", riff([(b"fmt ", fmt(1, 22050, 8)), (b"data", mono8[:1001])]))
    write(out, "stereo8.wav", riff([(b"fmt ", fmt(2, 8000, 8)), (b"data", stereo8)]))
    # A list chunk before the format, an odd chunk, and a data chunk that claims too much.
    write(out, "chunks.wav", riff([(b"LIST", b"INFOISFT\x05\0\0\0test\0"),
                                   (b"fmt ", fmt(2, rate, 16)), (b"junk", b"x"),
                                   (b"data", stereo16[:999])]))
    whole = riff([(b"fmt ", fmt(1, rate, 16)), (b"data", mono16[:400])])
    cut = whole[:-100]  # the data chunk claims 400 bytes and holds 300
    write(out, "overlong.wav", cut[:4] + struct.pack("<I", len(cut) - 8) + cut[8:])


# ProTracker periods of octaves 1..3 (C-1 .. B-3).
PERIODS = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
           428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
           214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]


def mod_file(tag, channels, pcm, effects):
    samples = []
    for n in range(31):
        if n < 4:
            start = n * 1200
            data = bytes((struct.unpack("<h", pcm[i:i + 2])[0] >> 8) & 255
                         for i in range(start * 4, (start + 600) * 4, 4))
            loop = (100, 200) if n % 2 else (0, 1)  # repeat start and length in words
            samples.append((data, 64 - n * 8, (n * 3) & 15, loop))
        else:
            samples.append((b"", 0, 0, (0, 1)))
    header = b"fuzz seed".ljust(20, b"\0")
    for n, (data, volume, finetune, loop) in enumerate(samples):
        header += ("s%d" % n).encode().ljust(22, b"\0")
        header += struct.pack(">HBBHH", len(data) // 2, finetune, volume, loop[0], loop[1])
    orders = [0, 1, 0]
    header += bytes([len(orders), 127]) + bytes(orders).ljust(128, b"\0") + tag
    patterns = b""
    for pattern in range(2):
        for row in range(64):
            for channel in range(channels):
                k = (pattern * 64 + row) * channels + channel
                command, parameter = effects[k % len(effects)]
                period = PERIODS[(k * 7) % len(PERIODS)] if k % 3 == 0 else 0
                number = (k % 4) + 1 if period else 0
                patterns += struct.pack(">BBBB", (number & 0xF0) | (period >> 8), period & 255,
                                        ((number & 15) << 4) | command, parameter)
    return header + patterns + b"".join(s[0] for s in samples)


def mod_seeds(pcm, out):
    effects = [(0x0, 0x37), (0x1, 0x03), (0x2, 0x02), (0x3, 0x10), (0x4, 0x46), (0x5, 0x21),
               (0x6, 0x12), (0x7, 0x34), (0x9, 0x02), (0xA, 0x0F), (0xA, 0x30), (0xC, 0x20),
               (0xE, 0x12), (0xE, 0x21), (0xE, 0x60), (0xE, 0x63), (0xE, 0x93), (0xE, 0xC2),
               (0xE, 0xD2), (0xE, 0xE1), (0xE, 0x41), (0xE, 0x51), (0xF, 0x03), (0xF, 0x90),
               (0x0, 0x00), (0x0, 0x00)]
    jumps = effects + [(0xD, 0x10), (0xB, 0x00)]
    for flags, tag, channels, table in ((0, b"M.K.", 4, effects), (7, b"M.K.", 4, jumps),
                                        (3, b"6CHN", 6, effects), (12, b"8CHN", 8, jumps),
                                        (5, b"FLT4", 4, effects)):
        write(out, tag.decode().replace(".", "") + "-%d.mod" % flags,
              bytes([flags]) + mod_file(tag, channels, pcm, table))


def obj_seeds(data_dir, out):
    # The sky box of the data set as a model: its distance gives the cube's half side.
    text = read(os.path.join(data_dir, "skyboxl.xml")).decode()
    half = float(text.split('distance="')[1].split('"')[0]) / 1000.0
    corners = [(x, y, z) for x in (-half, half) for y in (-half, half) for z in (-half, half)]
    quads = [(1, 2, 4, 3), (5, 7, 8, 6), (1, 5, 6, 2), (3, 4, 8, 7), (1, 3, 7, 5), (2, 6, 8, 4)]
    vertices = "".join("v %g %g %g\n" % c for c in corners)
    write(out, "cube.obj", (vertices + "".join("f %d %d %d %d\n" % q for q in quads)).encode())
    tex = "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    normals = "vn 0 0 -1\nvn 0 0 1\nvn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\n"
    full = "".join("f %s\n" % " ".join("%d/%d/%d" % (v, t + 1, n + 1) for t, v in enumerate(q))
                   for n, q in enumerate(quads))
    write(out, "cube_full.obj", ("# cube\no box\n" + vertices + tex + normals + full).encode())
    negative = "".join("f %s\n" % " ".join("%d//%d" % (v - 9, -1) for v in q) for q in quads)
    write(out, "cube_negative.obj", (vertices + normals + negative).encode())
    write(out, "fan.obj", (vertices + "g fan\ns 1\nusemtl a\nf 1/1 2/2 4/3 3/4 7/1 5/2\n"
                           + tex).replace("\n", "\r\n").encode())


def plugin_seeds(data_dir, out):
    # Self-descriptions as plugin_tables_fuzz reads them (count, required flags, the path asked
    # about, then per plug-in its flags, name and filter), for the kinds of file the data set has.
    names = sorted(os.listdir(data_dir))
    extensions = sorted({n.rsplit(".", 1)[1] for n in names if "." in n})
    filters = ["%s file|*.%s" % (e.upper(), e) for e in extensions]
    def entry(flags, name, parts):
        return struct.pack("<H", flags) + name.encode() + b"\0" + "|".join(parts).encode() + b"\0"
    for n, (path, plugins) in enumerate([
            (names[0], [(1, "Images", filters[:2])]),
            (names[-1], [(1, "Images", filters[:2]), (2, "Export", filters[-1:]),
                         (3, "Models", filters[1:3])]),
            ("C:\\" + names[len(names) // 2].upper(), [(1, "All", filters), (0, "Empty", [])]),
    ]):
        path = path.encode()[:15]
        record = bytes([len(plugins) - 1]) + struct.pack("<H", 1 if n != 1 else 3)
        record += bytes([len(path)]) + path + b"".join(entry(*p) for p in plugins)
        write(out, "plugins%d" % n, record)


def codec_seeds(data_dir, out_png, out_jpeg):
    # Small files of every kind the decoders take, cut from the data set's particle picture by
    # ImageMagick: the colour types and depths of PNG, interlaced or not; baseline, progressive,
    # grey and subsampled JPEG. Small inputs mutate fast; the data set's smallest files join them.
    source = os.path.join(data_dir, "particle.png")
    png_kinds = [("rgb", ["PNG24:"]), ("rgba", ["PNG32:"]), ("palette", ["PNG8:"]),
                 ("rgb16", ["-depth", "16", "PNG48:"]), ("rgba16", ["-depth", "16", "PNG64:"]),
                 ("gray", ["-colorspace", "gray", "-depth", "8", "PNG:"]),
                 ("gray2", ["-colorspace", "gray", "-depth", "2", "PNG:"]),
                 ("interlaced", ["-interlace", "PNG", "PNG32:"])]
    jpeg_kinds = [("baseline", ["-quality", "80"]),
                  ("progressive", ["-interlace", "JPEG", "-quality", "80"]),
                  ("gray", ["-colorspace", "gray"]),
                  ("444", ["-sampling-factor", "1x1", "-quality", "95"])]
    with tempfile.TemporaryDirectory() as tmp:
        for name, args in png_kinds:
            path = os.path.join(tmp, name + ".png")
            *options, prefix = args
            subprocess.run(["convert", source, "-resize", "13x11!"] + options + [prefix + path],
                           check=True)
            write(out_png, name + ".png", read(path))
        for name, args in jpeg_kinds:
            path = os.path.join(tmp, name + ".jpg")
            subprocess.run(["convert", source, "-resize", "19x13!"] + args + [path], check=True)
            write(out_jpeg, name + ".jpg", read(path))
    for name in sorted(os.listdir(data_dir)):
        path = os.path.join(data_dir, name)
        if os.path.getsize(path) <= 4096:
            if name.endswith(".png"):
                write(out_png, name, read(path))
            elif name.endswith(".jpg"):
                write(out_jpeg, name, read(path))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    dist, lang_dir, out = sys.argv[1:]
    data_dir = os.path.join(dist, "Starvane", "data")
    sprite_seeds(data_dir, os.path.join(out, "sprite_set_fuzz"))
    xml_seeds(data_dir, os.path.join(out, "sky_xml_fuzz"), "Sky")
    font = os.path.join(dist, "velo-view", "font.xml")
    if os.path.exists(font):
        write(os.path.join(out, "font_xml_fuzz"), "font.xml", read(font))
        text = read(font).decode("utf-8", "replace")
        # A few characters only: small inputs mutate faster.
        head, _, rest = text.partition("<character")
        parts = rest.split("<character")
        tail = text[text.rfind("</"):]
        write(os.path.join(out, "font_xml_fuzz"), "font_short.xml",
              (head + "<character" + "<character".join(parts[:3]).split("</fontMetrics")[0]
               + tail).encode())
    for name in sorted(os.listdir(lang_dir)):
        if name.endswith(".xml"):
            write(os.path.join(out, "language_file_fuzz"), name,
                  read(os.path.join(lang_dir, name)))
    image_seeds(data_dir, os.path.join(out, "image_ops_fuzz"))
    mp3_seeds(data_dir, os.path.join(out, "mp3_scan_fuzz"))
    mp3_seeds(data_dir, os.path.join(out, "mp3_decode_fuzz"))
    rate, channels, pcm = pcm_from_track(data_dir, 1.0)
    wave_seeds(rate, channels, pcm, os.path.join(out, "wave_reader_fuzz"))
    mod_seeds(pcm, os.path.join(out, "mod_loader_fuzz"))
    obj_seeds(data_dir, os.path.join(out, "obj_reader_fuzz"))
    plugin_seeds(data_dir, os.path.join(out, "plugin_tables_fuzz"))
    codec_seeds(data_dir, os.path.join(out, "png_read_fuzz"), os.path.join(out, "jpeg_read_fuzz"))


if __name__ == "__main__":
    main()
