#!/usr/bin/python3
"""Draws the default skin into pictures/. The results are checked in, so a build needs none of this.

Needs the Debian packages python3-pil and fonts-roboto-unhinted.
"""

import math
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

PICTURES = Path(__file__).parent / "pictures"
FONTS = Path("/usr/share/fonts/truetype/roboto/unhinted")

WINDOW = "#151a24"
CARD = "#212938"
RAISED = "#344056"
HOVER = "#43526e"
FAINT = "#465064"
MUTED = "#97a3b9"
TEXT = "#edf0f6"
AMBER = "#ffb224"
CLEAR = (0, 0, 0, 0)


def font(name, size):
    return ImageFont.truetype(str(next(FONTS.rglob(name + ".ttf"))), size)


LABEL = font("RobotoCondensed-Regular", 12)
HEADING = font("Roboto-Medium", 12)
BUTTON = font("Roboto-Medium", 13)
TITLE = font("Roboto-Medium", 22)


def advance(character):
    return max(round(LABEL.getlength(character)), 2)


class Canvas:
    """Draws shapes oversized, for smooth edges, and text at its true size, for sharp ones."""

    SCALE = 8

    def __init__(self, width, height, color):
        self.size = (width, height)
        self.image = Image.new("RGBA", (width * self.SCALE, height * self.SCALE), color)
        self.pen = ImageDraw.Draw(self.image)
        self.texts = []

    def scaled(self, *values):
        return [round(value * self.SCALE) for value in values]

    def box(self, x, y, width, height, radius, fill=None, outline=None, line=0):
        left, top, right, bottom, radius, line = self.scaled(x, y, x + width, y + height, radius, line)
        self.pen.rounded_rectangle((left, top, right - 1, bottom - 1), radius, fill, outline, line)

    def disc(self, x, y, radius, **style):
        self.box(x - radius, y - radius, 2 * radius, 2 * radius, radius, **style)

    def stroke(self, points, width, color):
        self.pen.line([tuple(self.scaled(*point)) for point in points], color, *self.scaled(width))
        for x, y in points:
            self.disc(x, y, width / 2, fill=color)

    def polygon(self, points, color):
        self.pen.polygon([tuple(self.scaled(*point)) for point in points], color)

    def text(self, x, y, text, face, color, anchor="ls"):
        self.texts.append(((x, y), text, color, face, anchor))

    def finish(self):
        image = self.image.resize(self.size, Image.BOX)
        for text in self.texts:
            ImageDraw.Draw(image).text(*text)
        return image


def save(name, image):
    opaque = image.getextrema()[3][0] == 255
    (image.convert("RGB") if opaque else image).save(PICTURES / f"{name}.png", optimize=True)


def background(name, cards, notes):
    canvas = Canvas(430, 400, WINDOW)
    canvas.text(70, 34, "Quillmar", TITLE, TEXT)
    canvas.text(71, 50, "Choose how the sample game runs", HEADING, MUTED)
    for x, y, width, height, heading in cards:
        canvas.box(x, y, width, height, 6, fill=CARD)
        canvas.text(x + 12, y + 21, heading, HEADING, AMBER)
    for x, y, note, color in notes:
        for character in note:  # On whole pixels, as the engine sets the labels.
            canvas.text(x, y, character, LABEL, color)
            x += 5 if character == " " else advance(character)
    save(name, canvas.finish())


def backgrounds():
    background(
        "bggeneral",
        [(13, 104, 404, 80, "This computer"), (13, 188, 404, 80, "Benchmark"),
         (13, 272, 260, 74, "Multitasking"), (277, 272, 140, 74, "Help")],
        [(25, 148, "Processor", MUTED), (25, 169, "Memory", MUTED), (25, 232, "Score", MUTED),
         (25, 253, "Measuring takes about eight seconds", MUTED),
         (46, 322, "Leave time for other programs", TEXT)])
    background(
        "bgvideo",
        [(13, 104, 132, 120, "Renderer"), (149, 104, 132, 120, "Resolution"),
         (285, 104, 132, 120, "Colour depth"), (13, 228, 200, 118, "Display"),
         (217, 228, 200, 118, "Acceleration")],
        [(297, 210, "For full screen only", MUTED), (25, 335, "Full screen needs a colour depth", MUTED),
         (229, 335, "Depends on the renderer", MUTED)])
    background(
        "bgaudio",
        [(13, 104, 404, 40, ""), (13, 148, 132, 100, "Sample size"),
         (149, 148, 132, 100, "Sample rate"), (285, 148, 132, 100, "Channels"),
         (13, 252, 404, 94, "Volume")],
        [])


def push_button(name, text, size, under, fills=(RAISED, HOVER, CARD), ink=TEXT):
    width, height = size
    for state, fill in zip("nspo", (*fills, None)):
        canvas = Canvas(width, height, under)
        canvas.box(0, 0, width, height, 6, fill=fill, outline=fill or RAISED, line=1)
        canvas.text(width / 2, height / 2 + 5 + (state == "p"), text, BUTTON, ink if fill else FAINT, "ms")
        save(f"{name}_{state}", canvas.finish())


def tab(name, text):
    for state, ink, bar, thickness in ("n", MUTED, RAISED, 1), ("p", TEXT, AMBER, 3), ("o", FAINT, CARD, 1):
        canvas = Canvas(132, 30, WINDOW)
        canvas.box(0, 30 - thickness, 132, thickness, 0, fill=bar)
        canvas.text(66, 19, text, BUTTON, ink, "ms")
        save(f"{name}_{state}", canvas.finish())


def option(name, radius):
    for state in "npo":
        canvas = Canvas(16, 16, CARD)
        if state == "n":
            canvas.box(0, 0, 16, 16, radius, fill=WINDOW, outline=MUTED, line=1.4)
        elif state == "o":
            canvas.box(1, 1, 14, 14, radius - 1, outline=FAINT, line=1)
            canvas.stroke([(3.8, 12.2), (12.2, 3.8)], 1, FAINT)
        else:
            canvas.box(0, 0, 16, 16, radius, fill=AMBER)
            if name == "radio":
                canvas.disc(8, 8, 3.2, fill=WINDOW)
            else:
                canvas.stroke([(4, 8.4), (6.8, 11.2), (12, 5.2)], 2, WINDOW)
        save(f"{name}_{state}", canvas.finish())


def slider():
    # The 25 pixels at each end stay clear: the label reaches into the left ones.
    for state, color, thickness in ("n", HOVER, 4), ("o", RAISED, 1):
        canvas = Canvas(355, 16, CLEAR)
        canvas.box(25, 0, 305, 16, 0, fill=CARD)
        canvas.box(31, 8 - thickness // 2, 299, thickness, thickness / 2, fill=color)
        save(f"slider_{state}", canvas.finish())
    knob = Canvas(20, 16, CLEAR)
    knob.disc(13, 8, 7, fill=AMBER)
    save("slider_p", knob.finish())


def logo_frame(size, turn):
    """A Q whose ring is a trail of dots."""
    canvas = Canvas(size, size, CLEAR)
    unit = size / 48
    for dot in range(12):
        angle = math.tau * (dot / 12 + 1 / 8)
        age = (turn - dot / 12) % 1
        glow = (1 - age) ** 1.5 * min(age * 12, 1)
        canvas.disc((23 + 17 * math.cos(angle)) * unit, (23 + 17 * math.sin(angle)) * unit,
                    (2.4 + 1.8 * glow) * unit, fill=(255, 178, 36, round(110 + 145 * glow)))
    canvas.stroke([(27 * unit, 27 * unit), (43 * unit, 43 * unit)], 6 * unit, TEXT)
    return canvas.finish()


def logo():
    frames = 36
    sheet = Image.new("RGBA", (48 * frames, 48))
    for frame in range(frames):
        sheet.paste(logo_frame(48, frame / frames), (48 * frame, 0))
    save("logo", sheet)

    icon = Canvas(32, 32, WINDOW)
    icon.disc(15, 15, 11, outline=AMBER, line=4)
    icon.stroke([(18, 18), (27, 27)], 4, TEXT)
    save("icon", icon.finish())


def cursor():
    canvas = Canvas(13, 20, CLEAR)
    arrow = [(0.8, 0.8), (0.8, 16), (4.4, 12.8), (7, 18.8), (9.4, 17.8), (6.9, 11.9), (11.8, 11.9)]
    canvas.stroke(arrow + arrow[:1], 1.6, "#000000")
    canvas.polygon([(1.2, 1.9)] + arrow[1:], "#ffffff")
    save("cursor", canvas.finish())


def glyph_sheet():
    """The engine advances by a glyph's columns plus one, and lets it overhang into the gaps."""
    gap = 4
    characters = [chr(code) for code in range(ord("!"), ord("~") + 1)]
    coverage = Image.new("L", (sum(advance(each) + gap - 1 for each in characters) + gap, 17))
    marks = [0]
    for character in characters:
        ImageDraw.Draw(coverage).text((marks[-1] + gap - 1, 12), character, 255, LABEL, "ls")
        marks.append(marks[-1] + gap + advance(character) - 1)

    sheet = Image.new("RGBA", coverage.size, TEXT)
    sheet.putalpha(coverage)
    for x in marks:
        sheet.paste("#ff00ff", (x, 0, x + gap, 1))
    save("font", sheet)


def main():
    backgrounds()
    push_button("exit", "Exit", (98, 32), WINDOW)
    push_button("save", "Save", (98, 32), WINDOW)
    push_button("play", "Play", (98, 32), WINDOW, (AMBER, "#ffc75c", "#d8920f"), WINDOW)
    push_button("benchmark", "Measure", (116, 28), CARD, (RAISED, HOVER, WINDOW))
    push_button("readme", "Read me", (116, 28), CARD, (RAISED, HOVER, WINDOW))
    tab("tabgeneral", "General")
    tab("tabvideo", "Video")
    tab("tabaudio", "Audio")
    option("check", 4)
    option("radio", 8)
    slider()
    logo()
    cursor()
    glyph_sheet()


if __name__ == "__main__":
    main()
