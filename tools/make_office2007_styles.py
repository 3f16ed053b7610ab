#!/usr/bin/env python3
"""Writes the 2007 look's style module sources: the Blue, Black, Aqua and
Silver style descriptions and every skin image they name, in our own colours.

One table of skins feeds both the descriptions and the images, so that a
description's sizes always match the frames drawn for it.

usage: make_office2007_styles.py OUTPUT_DIR
Writes OUTPUT_DIR/office2007_styles.rc (the resource script), one
description per style, the images in a folder per style, and
office2007_style_colours.h with a few of each style's key colours.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp24 import bmp32  # noqa: E402

# Each style's palette: light and mid fills, dark and border lines, text,
# the caption gradient and the MDI client area.
STYLES = [
    ("BLUE", {
        "light": (230, 239, 250), "mid": (203, 221, 243), "dark": (150, 180, 220), "border": (126, 156, 200),
        "text": (22, 54, 104), "caption1": (214, 229, 247), "caption2": (188, 209, 238),
        "client": (170, 195, 229), "deep": (70, 110, 170), "face": (218, 230, 246),
    }),
    ("BLACK", {
        "light": (222, 224, 228), "mid": (186, 190, 197), "dark": (112, 118, 128), "border": (124, 128, 136),
        "text": (20, 20, 24), "caption1": (74, 78, 86), "caption2": (44, 46, 52),
        "client": (98, 102, 110), "deep": (36, 38, 44), "face": (204, 208, 214),
    }),
    ("AQUA", {
        "light": (226, 245, 245), "mid": (190, 230, 231), "dark": (110, 184, 190), "border": (80, 156, 164),
        "text": (12, 72, 80), "caption1": (205, 238, 239), "caption2": (164, 218, 221),
        "client": (140, 196, 200), "deep": (40, 126, 136), "face": (212, 238, 239),
    }),
    ("SILVER", {
        "light": (238, 240, 243), "mid": (214, 218, 224), "dark": (160, 166, 176), "border": (136, 142, 152),
        "text": (48, 54, 64), "caption1": (228, 231, 236), "caption2": (203, 208, 216),
        "client": (184, 188, 196), "deep": (96, 104, 116), "face": (226, 229, 234),
    }),
]

# Shared state colours: (top, bottom, border).
HOT = ((255, 247, 210), (255, 218, 128), (220, 178, 96))
PRESSED = ((250, 206, 130), (242, 160, 72), (186, 126, 62))
CHECKED = ((255, 230, 176), (250, 204, 126), (206, 156, 84))
HOT_CHECKED = ((252, 218, 150), (246, 182, 98), (196, 140, 70))
WHITE = (255, 255, 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rgb(c):
    return "%d, %d, %d" % c


def frame_styles(kind, p):
    """The (top, bottom, border) of each frame of a skin of this kind."""
    normal = (p["light"], p["mid"], p["border"])
    disabled = (mix(p["light"], WHITE, 0.5), mix(p["mid"], WHITE, 0.5), mix(p["border"], WHITE, 0.5))
    if kind == "hover":  # drawn only when hot, pressed or checked
        return [HOT, PRESSED, CHECKED, HOT_CHECKED, HOT, PRESSED]
    if kind == "state":  # drawn at rest too
        return [normal, HOT, PRESSED, disabled, CHECKED, HOT_CHECKED]
    if kind == "tab":  # the active tab, then hot
        return [(WHITE, p["light"], p["border"]), (mix(WHITE, HOT[1], 0.4), p["light"], HOT[2]),
                (WHITE, p["light"], p["border"]), (WHITE, p["light"], p["border"])]
    if kind == "back":  # backgrounds: active, inactive
        return [normal, (mix(p["light"], WHITE, 0.3), mix(p["mid"], WHITE, 0.3), p["border"])]
    if kind == "panel":
        return [(mix(p["light"], WHITE, 0.4), p["light"], p["border"]),
                (mix(p["light"], WHITE, 0.6), mix(p["light"], WHITE, 0.2), p["border"])]
    if kind == "caption":  # the panel caption strip and the frame caption
        return [(p["caption1"], p["caption2"], p["border"]), (p["light"], p["mid"], p["border"])]
    if kind == "border":  # window borders: the line is the border colour all round
        return [(p["caption2"], p["caption2"], p["deep"]), (p["mid"], p["mid"], p["border"])]
    if kind == "main":  # the application button: a round button of the style's deep colour
        return [(mix(p["deep"], WHITE, 0.35), p["deep"], p["deep"]), (mix(HOT[0], p["deep"], 0.2), HOT[1], HOT[2]),
                (PRESSED[0], PRESSED[1], PRESSED[2])]
    if kind == "progress":
        return [((150, 220, 120), (60, 170, 60), (40, 120, 40))]
    raise ValueError(kind)


def paint_frame(w, h, top, bottom, border, radius):
    rows = []
    for y in range(h):
        fill = mix(top, bottom, y / max(1, h - 1))
        row = []
        for x in range(w):
            dx = min(x, w - 1 - x)
            dy = min(y, h - 1 - y)
            if radius and dx + dy < radius - 1:
                row.append(None)
            elif dx == 0 or dy == 0 or (radius and dx + dy == radius - 1):
                row.append(border)
            elif dx == 1 or dy == 1:
                row.append(mix(fill, WHITE, 0.45))  # an inner highlight line
            else:
                row.append(fill)
        rows.append(row)
    return rows


def paint_round(w, h, top, bottom, border):
    """A round button filling the frame."""
    rows = []
    cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
    for y in range(h):
        fill = mix(top, bottom, y / max(1, h - 1))
        row = []
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            row.append(None if d > r else border if d > r - 1.2 else fill)
        rows.append(row)
    return rows


def renderer_image(spec, p):
    w, h = spec["size"]
    frames = frame_styles(spec["kind"], p)
    rows = []
    for top, bottom, border in frames:
        if spec["kind"] == "main":
            rows += paint_round(w, h, top, bottom, border)
        else:
            rows += paint_frame(w, h, top, bottom, border, spec.get("radius", 2))
    return w, rows


# ---- small pictures (image strips) ----

def glyph_rows(pattern, colours):
    """Rows of a glyph drawn once per colour, stacked; '#' is a drawn pixel."""
    rows = []
    for c in colours:
        for line in pattern:
            rows.append([c if ch == "#" else None for ch in line])
    return rows


SYS_GLYPHS = {
    "CLOSE": ["          ", " ##    ## ", "  ##  ##  ", "   ####   ", "    ##    ",
              "   ####   ", "  ##  ##  ", " ##    ## ", "          ", "          "],
    "MAXIMIZE": ["          ", " ######## ", " ######## ", " #      # ", " #      # ",
                 " #      # ", " #      # ", " ######## ", "          ", "          "],
    "RESTORE": ["          ", "   ###### ", "   #    # ", " ###### # ", " ###### # ",
                " #    ### ", " #    #   ", " ######   ", "          ", "          "],
    "MINIMIZE": ["          ", "          ", "          ", "          ", "          ",
                 "          ", " ######## ", " ######## ", "          ", "          "],
    "HELP": ["          ", "   ####   ", "  ##  ##  ", "      ##  ", "     ##   ",
             "    ##    ", "    ##    ", "          ", "    ##    ", "          "],
}
CHECK = ["         ", "       # ", "      ## ", " #   ##  ", " ## ##   ", "  ###    ", "   #     ", "         ",
         "         "]
RADIO = ["         ", "         ", "   ###   ", "  #####  ", "  #####  ", "  #####  ", "   ###   ", "         ",
         "         "]
LAUNCH = ["       ", " ####  ", " #     ", " # # # ", "   ##  ", "  ###  ", "       "]
DEFAULT_IMAGE = ["                ", "  ############  ", "  #          #  ", "  # ######## #  ",
                 "  #          #  ", "  # ######## #  ", "  #          #  ", "  # ######## #  ",
                 "  #          #  ", "  # #####    #  ", "  #          #  ", "  ############  ",
                 "                ", "                ", "                ", "                "]
GRIPPER = ["    ", " ## ", " ## ", "    "]
TEAR = ["## ## ## ", "         "]


def images(p):
    """name -> (width, rows) of every picture the style names."""
    text, grey = p["text"], mix(p["text"], WHITE, 0.6)
    out = {}
    for name, pattern in SYS_GLYPHS.items():
        # Rows: normal, pressed, hot, inactive.
        out["IDB_OFFICE2007_SYS_BTN_" + name] = (10, glyph_rows(pattern, [text, text, text, grey]))
        small = [line[1:9] for line in pattern[1:9]]
        out["IDB_OFFICE2007_SYS_BTN_" + name + "_S"] = (8, glyph_rows(small, [text, text, text, grey]))
    out["IDB_OFFICE2007_MENU_ITEM_MARKER_C"] = (9, glyph_rows(CHECK, [text]))
    out["IDB_OFFICE2007_MENU_ITEM_MARKER_R"] = (9, glyph_rows(RADIO, [text]))
    out["IDB_OFFICE2007_RIBBON_BTN_LAUNCH_ICON"] = (7, glyph_rows(LAUNCH, [text]))
    out["IDB_OFFICE2007_RIBBON_BTN_DEFAULT_IMAGE"] = (16, glyph_rows(DEFAULT_IMAGE, [p["deep"]]))
    out["IDB_OFFICE2007_GRIPPER"] = (4, glyph_rows(GRIPPER, [p["deep"]]))
    out["IDB_OFFICE2007_TEAR"] = (9, glyph_rows(TEAR, [p["deep"]]))
    # A two-pixel separator, dark then light, 2 by 40.
    out["IDB_OFFICE2007_RIBBON_PANEL_SEPARATOR"] = (2, [[p["dark"], WHITE] for _ in range(40)])
    out["IDB_OFFICE2007_STATUSBAR_PANEBORDER"] = (2, [[p["dark"], WHITE] for _ in range(20)])
    box = [[None] * 12 for _ in range(12)]
    for i in range(3):
        for j in range(i + 1):
            x, y = 9 - 3 * j, 3 + 3 * i
            box[y][x] = box[y][x + 1] = box[y + 1][x] = box[y + 1][x + 1] = p["dark"]
    out["IDB_OFFICE2007_STATUSBAR_SIZEBOX"] = (12, box)
    grip = [[p["dark"] if (x + y) % 3 == 0 and x > 10 - y else None for x in range(12)] for y in range(12)]
    for name in ("HV", "HVT", "V"):
        out["IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_" + name] = (12, grip)
    return out


# ---- the description ----

def R(key, resource, size, kind, corners=(3, 3, 3, 3), sides=None, radius=2):
    return {"key": key, "resource": resource, "size": size, "kind": kind, "corners": corners, "sides": sides,
            "radius": radius}


def I(key, resource, size):
    return {"key": key, "resource": resource, "image": size}


BUTTONS = [
    R("BUTTON_GROUP_F", "IDB_OFFICE2007_RIBBON_BTN_GROUP_F", (22, 22), "state"),
    R("BUTTON_GROUP_M", "IDB_OFFICE2007_RIBBON_BTN_GROUP_M", (22, 22), "state", radius=0),
    R("BUTTON_GROUP_L", "IDB_OFFICE2007_RIBBON_BTN_GROUP_L", (22, 22), "state"),
    R("BUTTON_GROUP_S", "IDB_OFFICE2007_RIBBON_BTN_GROUP_S", (22, 22), "state"),
    R("BUTTON_GROUPMENU_F_C", "IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_F_C", (22, 22), "state"),
    R("BUTTON_GROUPMENU_F_M", "IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_F_M", (12, 22), "state", radius=0),
    R("BUTTON_GROUPMENU_M_C", "IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_M_C", (22, 22), "state", radius=0),
    R("BUTTON_GROUPMENU_M_M", "IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_M_M", (12, 22), "state", radius=0),
    R("BUTTON_GROUPMENU_L_C", "IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_L_C", (22, 22), "state", radius=0),
    R("BUTTON_GROUPMENU_L_M", "IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_L_M", (12, 22), "state"),
    R("BUTTON_NORMAL_S", "IDB_OFFICE2007_RIBBON_BTN_NORMAL_S", (22, 22), "hover"),
    R("BUTTON_NORMAL_B", "IDB_OFFICE2007_RIBBON_BTN_NORMAL_B", (42, 66), "hover"),
    R("BUTTON_DEFAULT", "IDB_OFFICE2007_RIBBON_BTN_DEFAULT", (40, 86), "state", radius=3),
    R("BUTTON_DEFAULT_ICON", "IDB_OFFICE2007_RIBBON_BTN_DEFAULT_ICON", (32, 32), "state"),
    I("BUTTON_DEFAULT_IMAGE", "IDB_OFFICE2007_RIBBON_BTN_DEFAULT_IMAGE", (16, 16)),
    R("BUTTON_DEFAULT_QAT", "IDB_OFFICE2007_RIBBON_BTN_DEFAULT_QAT", (22, 22), "hover"),
    R("BUTTON_MENU_H_C", "IDB_OFFICE2007_RIBBON_BTN_MENU_H_C", (22, 22), "hover"),
    R("BUTTON_MENU_H_M", "IDB_OFFICE2007_RIBBON_BTN_MENU_H_M", (12, 22), "hover"),
    R("BUTTON_MENU_V_C", "IDB_OFFICE2007_RIBBON_BTN_MENU_V_C", (42, 40), "hover"),
    R("BUTTON_MENU_V_M", "IDB_OFFICE2007_RIBBON_BTN_MENU_V_M", (42, 26), "hover"),
    R("BUTTON_CHECK", "IDB_OFFICE2007_RIBBON_BTN_CHECK", (13, 13), "state", corners=(0, 0, 0, 0), radius=0),
    R("BUTTON_RADIO", "IDB_OFFICE2007_RIBBON_BTN_RADIO", (13, 13), "state", corners=(0, 0, 0, 0), radius=4),
    R("BUTTON_PUSH", "IDB_OFFICE2007_RIBBON_BTN_PUSH", (22, 22), "state"),
    R("BUTTON_GROUP", "IDB_OFFICE2007_RIBBON_BTN_GROUP", (16, 16), "panel", corners=(4, 4, 4, 4),
      sides=(2, 2, 2, 2)),
    R("BUTTON_PNL_T", "IDB_OFFICE2007_RIBBON_BTN_PALETTE_T", (14, 20), "state", radius=0),
    R("BUTTON_PNL_M", "IDB_OFFICE2007_RIBBON_BTN_PALETTE_M", (14, 20), "state", radius=0),
    R("BUTTON_PNL_B", "IDB_OFFICE2007_RIBBON_BTN_PALETTE_B", (14, 20), "state", radius=0),
]


def description(name, p):
    """The style's description as a nested list: (tag, children or text)."""
    colour = lambda c: rgb(c)  # noqa: E731
    hot_text = p["text"]
    body = [
        ("VERSION", [("NUMBER", "2007"), ("TYPE", "2"), ("ID_PREFIX", name + "_")]),
        ("GLOBALS", [
            ("BarText", colour(p["text"])), ("BarFace", colour(p["face"])),
            ("ActiveCaption", colour(p["caption1"])),
            ("CaptionText", colour(p["text"] if name != "BLACK" else WHITE)),
            ("InactiveCaption", colour(p["light"])), ("InactiveCaptionText", colour(mix(p["text"], WHITE, 0.5))),
            ("BarShadow", colour(p["dark"])), ("BarDkShadow", colour(p["deep"])), ("BarLight", colour(p["light"])),
            ("HighlightGradientDark", colour(HOT[1])), ("HighlightGradientLight", colour(HOT[0])),
            ("HighlightDnGradientDark", colour(PRESSED[1])), ("HighlightDnGradientLight", colour(PRESSED[0])),
            ("HighlightCheckedGradientDark", colour(CHECKED[1])),
            ("HighlightCheckedGradientLight", colour(CHECKED[0])),
            ("PressedButtonBorder", colour(PRESSED[2])),
            ("DlgBackColor", colour(p["face"])),
            ("TOOLTIP", [("ROUNDED_CORNERS", "TRUE"), ("COLOR_FILL", colour(WHITE)),
                         ("COLOR_FILLGRADIENT", colour(p["light"])), ("GRADIENT_ANGLE", "-1"),
                         ("COLOR_TEXT", colour(p["text"])), ("COLOR_BORDER", colour(p["border"]))]),
        ]),
        ("MAINWND", [
            ("CAPTION", [
                ("ActiveStart", colour(p["caption1"])), ("ActiveFinish", colour(p["caption2"])),
                ("InactiveStart", colour(p["light"])), ("InactiveFinish", colour(p["mid"])),
                ("ActiveText", colour(mix(p["text"], WHITE, 0.2) if name != "BLACK" else WHITE)),
                ("InactiveText", colour(mix(p["text"], WHITE, 0.5))),
                ("ActiveTitleText", colour(p["deep"] if name != "BLACK" else (200, 214, 232))),
                ("InactiveTitleText", colour(mix(p["text"], WHITE, 0.5))),
                ("TextCenter", "TRUE"),
                R("BORDER", "IDB_OFFICE2007_MAINBORDER_CAPTION", (24, 30), "caption", corners=(4, 4, 4, 0),
                  sides=(4, 4, 4, 0)),
                ("BUTTONS", [
                    ("NORMAL", [("ConstSize", "26, 20"), ("IconSize", "10, 10"),
                                R(None, "IDB_OFFICE2007_SYS_BTN_BACK", (20, 18), "hover")]),
                    ("SMALL", [("ConstSize", "20, 16"), ("IconSize", "8, 8"),
                               R(None, "IDB_OFFICE2007_SYS_BTN_BACK", (20, 18), "hover")]),
                ]),
            ]),
            R("BORDER", "IDB_OFFICE2007_MAINBORDER", (12, 12), "border", corners=(4, 4, 4, 4), sides=(4, 4, 4, 4),
              radius=0),
            R("BORDER_MDICHILD", "IDB_OFFICE2007_MDICHILDBORDER", (12, 12), "border", corners=(4, 4, 4, 4),
              sides=(4, 4, 4, 4), radius=0),
            R("BORDER_DIALOG", "IDB_OFFICE2007_DIALOGBORDER", (12, 12), "border", corners=(4, 4, 4, 4),
              sides=(4, 4, 4, 4), radius=0),
            ("MainClientArea", colour(p["client"])),
        ]),
        ("MENU", [
            ("Light", colour((250, 250, 250))), ("Border", colour(p["border"])),
            ("Separator1", colour(p["mid"])), ("Separator2", colour(WHITE)),
            ("GroupBackground", colour(p["light"])), ("GroupText", colour(p["deep"])),
            ("ItemBorder", colour(HOT[2])), ("BorderSize", "1"),
            R("Highlighted", "IDB_OFFICE2007_MENU_BTN", (20, 20), "hover"),
            R("HighlightedDisabled", "IDB_OFFICE2007_MENU_BTN_DISABLED", (20, 20), "back"),
            I("ItemCheck", "IDB_OFFICE2007_MENU_ITEM_MARKER_C", (9, 9)),
            I("ItemRadio", "IDB_OFFICE2007_MENU_ITEM_MARKER_R", (9, 9)),
            R("ItemShowAll", "IDB_OFFICE2007_MENU_ITEM_SHOWALL", (20, 12), "back"),
            R("ButtonBorder", "IDB_OFFICE2007_MENU_BTN_VERT_SEPARATOR", (12, 20), "hover"),
            R("ScrollBtn_T", "IDB_OFFICE2007_MENU_BTN_SCROLL_T", (20, 12), "state"),
            R("ScrollBtn_B", "IDB_OFFICE2007_MENU_BTN_SCROLL_B", (20, 12), "state"),
            ("TextNormal", colour((0, 0, 0))), ("TextHighlighted", colour((0, 0, 0))),
            ("TextDisabled", colour((150, 150, 150))),
            ("COLORS", [("Black", colour(p["text"])), ("Gray", colour(p["dark"])),
                        ("LtGray", colour(p["mid"])), ("White", colour(WHITE)), ("DkGray", colour(p["deep"]))]),
        ]),
        ("BARS", [
            ("DEFAULT", [("Bkgnd", colour(p["light"])), ("GradientLight", colour(p["light"])),
                         ("GradientDark", colour(p["mid"]))]),
            ("TOOLBAR", [
                ("GradientLight", colour(mix(p["light"], WHITE, 0.4))), ("GradientDark", colour(p["mid"])),
                ("GradientVertLight", colour(mix(p["light"], WHITE, 0.4))), ("GradientVertDark", colour(p["mid"])),
                ("CustomizeButtonGradientLight", colour(p["dark"])), ("CustomizeButtonGradientDark", colour(p["deep"])),
                I("GRIPPER", "IDB_OFFICE2007_GRIPPER", (4, 4)),
                I("TEAR", "IDB_OFFICE2007_TEAR", (9, 2)),
                R("BUTTON", "IDB_OFFICE2007_TOOLBAR_BTN", (22, 22), "hover"),
                R("BORDER", "IDB_OFFICE2007_TOOLBAR_BORDER", (16, 16), "panel", corners=(3, 3, 3, 3),
                  sides=(1, 1, 1, 1)),
                ("TextNormal", colour(p["text"])), ("TextHighlighted", colour(hot_text)),
                ("TextDisabled", colour(mix(p["text"], WHITE, 0.55))),
                ("BottomLineColor", colour(p["border"])),
            ]),
            ("MENUBAR", [
                ("GradientLight", colour(p["light"])), ("GradientDark", colour(p["mid"])),
                ("TextNormal", colour(p["text"])), ("TextHighlighted", colour(hot_text)),
                ("TextDisabled", colour(mix(p["text"], WHITE, 0.55))),
                R("BUTTON", "IDB_OFFICE2007_MENUBAR_BTN", (22, 22), "hover"),
            ]),
            ("POPUPBAR", [
                R("BORDER", "IDB_OFFICE2007_POPUPMENU_BORDER", (12, 12), "panel", corners=(3, 3, 3, 3),
                  sides=(1, 1, 1, 1)),
                ("RESIZEBAR", [
                    R("BACK", "IDB_OFFICE2007_POPUPMENU_RESIZEBAR", (20, 12), "back", radius=0),
                    I("ICON_HV", "IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HV", (12, 12)),
                    I("ICON_HVT", "IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HVT", (12, 12)),
                    I("ICON_V", "IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_V", (12, 12)),
                ]),
            ]),
            ("STATUSBAR", [
                R("BACK", "IDB_OFFICE2007_STATUSBAR_BACK", (20, 22), "back", corners=(0, 2, 0, 2), radius=0),
                # The extended area is darker than the bar, but light enough
                # for the bar's dark text in every style.
                R("BACK_EXT", "IDB_OFFICE2007_STATUSBAR_BACK_EXT", (20, 22), "caption" if name != "BLACK" else "back",
                  corners=(2, 2, 0, 2), radius=0),
                I("PANEBORDER", "IDB_OFFICE2007_STATUSBAR_PANEBORDER", (2, 20)),
                I("SIZEBOX", "IDB_OFFICE2007_STATUSBAR_SIZEBOX", (12, 12)),
                ("TextNormal", colour(p["text"])),
                ("TextDisabled", colour(mix(p["text"], WHITE, 0.55))),
            ]),
            ("CAPTIONBAR", [("GradientLight", colour(p["light"])), ("GradientDark", colour(p["mid"])),
                            ("TextNormal", colour(p["text"]))]),
            ("SCROLLBAR", [
                (direction, [
                    R("BACK_1", "IDB_OFFICE2007_STATUSBAR_%s_BACK_1" % direction, (17, 17), "back", radius=0),
                    R("ITEM_1", "IDB_OFFICE2007_STATUSBAR_%s_ITEM_1" % direction, (17, 17), "state"),
                    R("THUMB_BACK_1", "IDB_OFFICE2007_STATUSBAR_%s_THUMB_BACK_1" % direction, (17, 17), "state"),
                    R("BACK_2", "IDB_OFFICE2007_STATUSBAR_%s_BACK_2" % direction, (17, 17), "back", radius=0),
                    R("ITEM_2", "IDB_OFFICE2007_STATUSBAR_%s_ITEM_2" % direction, (17, 17), "state"),
                    R("THUMB_BACK_2", "IDB_OFFICE2007_STATUSBAR_%s_THUMB_BACK_2" % direction, (17, 17), "state"),
                ]) for direction in ("HORZ", "VERT")
            ]),
        ]),
        ("EDIT", [("BorderNormal", colour(p["dark"])), ("BorderHighlighted", colour(HOT[2])),
                  ("BorderDisabled", colour(p["mid"])), ("Selection", colour(p["dark"]))]),
        ("COMBO", [("BorderNormal", colour(p["dark"])), ("BorderHighlighted", colour(HOT[2])),
                   ("BorderDisabled", colour(p["mid"])), ("BorderPressed", colour(PRESSED[2])),
                   ("Selection", colour(p["dark"])),
                   ("BUTTON", [("GradientStartNormal", colour(p["light"])),
                               ("GradientFinishNormal", colour(p["mid"])),
                               ("BtnBorderNormal", colour(p["border"])),
                               R("IMAGE", "IDB_OFFICE2007_COMBOBOX_BTN", (14, 20), "state", radius=0)])]),
        ("TASK", [
            ("GradientDark", colour(p["mid"])), ("GradientLight", colour(p["light"])),
            ("GROUP", [
                ("NORMAL", [("CAPTION", [("DarkNormal", colour(p["mid"])), ("LightNormal", colour(WHITE)),
                                         ("DarkHighlighted", colour(p["dark"])), ("LightHighlighted", colour(WHITE)),
                                         ("TextNormal", colour(p["text"])), ("TextHighlighted", colour(p["deep"]))]),
                            ("AREA", [("DarkNormal", colour(p["light"])), ("LightNormal", colour(WHITE))])]),
                ("SPECIAL", [("CAPTION", [("DarkNormal", colour(p["deep"])), ("LightNormal", colour(p["dark"])),
                                          ("DarkHighlighted", colour(p["deep"])),
                                          ("LightHighlighted", colour(p["border"])),
                                          ("TextNormal", colour(WHITE)), ("TextHighlighted", colour(HOT[0]))]),
                             ("AREA", [("DarkNormal", colour(p["light"])), ("LightNormal", colour(WHITE))])]),
                ("BORDER", colour(p["border"])),
            ]),
            R("SCROLL_BUTTON", "IDB_OFFICE2007_TASKPANE_SCROLL_BTN", (20, 12), "state"),
        ]),
        ("TABS", [
            ("TextColorActive", colour(p["text"])), ("TextColorInactive", colour(p["text"])),
            ("3D", [R("BUTTON", "IDB_OFFICE2007_TAB_3D", (24, 20), "tab", corners=(3, 3, 3, 0), sides=(1, 1, 1, 0)),
                    ("Face", colour(p["face"])), ("Black", colour(p["deep"])), ("Dark", colour(p["border"])),
                    ("DarkShadow", colour(p["deep"])), ("Light", colour(p["light"])), ("Highlight", colour(WHITE))]),
            ("FLAT", [R("BUTTON", "IDB_OFFICE2007_TAB_FLAT", (24, 20), "tab", corners=(3, 3, 3, 0),
                        sides=(1, 1, 1, 0)),
                      ("Face", colour(WHITE)), ("Black", colour(p["deep"])), ("Dark", colour(p["border"])),
                      ("DarkShadow", colour(p["deep"])), ("Light", colour(p["light"])), ("Highlight", colour(WHITE)),
                      ("BorderInnerNormal", colour(p["mid"])), ("BorderInnerActive", colour(WHITE)),
                      ("BorderOuterNormal", colour(p["border"])), ("BorderOuterActive", colour(p["border"]))]),
        ]),
        ("HEADER", [("NormalStart", colour(WHITE)), ("NormalFinish", colour(p["light"])),
                    ("NormalBorder", colour(p["dark"])), ("HighlightedStart", colour(HOT[0])),
                    ("HighlightedFinish", colour(HOT[1])), ("HighlightedBorder", colour(HOT[2])),
                    ("PressedStart", colour(PRESSED[0])), ("PressedFinish", colour(PRESSED[1])),
                    ("PressedBorder", colour(PRESSED[2]))]),
        ("RIBBON", [
            ("CATEGORY", [
                R("BACK", "IDB_OFFICE2007_RIBBON_CATEGORY_BACK", (30, 92), "panel", corners=(4, 4, 4, 4),
                  sides=(2, 2, 2, 2)),
                ("TAB", [R("BUTTON", "IDB_OFFICE2007_RIBBON_CATEGORY_TAB", (24, 24), "tab", corners=(4, 4, 4, 0),
                           sides=(2, 2, 2, 0)),
                         # The tab row lies over the light bar, in every style.
                         ("TextNormal", colour(p["text"])),
                         ("TextHighlighted", colour(p["text"])),
                         ("TextDisabled", colour(mix(p["text"], WHITE, 0.55)))]),
                R("TAB_SEPARATOR", "IDB_OFFICE2007_RIBBON_CATEGORY_TAB_SEP", (2, 20), "back", corners=(0, 0, 0, 0),
                  radius=0),
                R("BUTTON_PAGE_L", "IDB_OFFICE2007_RIBBON_BTN_PAGE_L", (12, 40), "state"),
                R("BUTTON_PAGE_R", "IDB_OFFICE2007_RIBBON_BTN_PAGE_R", (12, 40), "state"),
            ]),
            ("PANEL", [
                ("BACK", [R("TOP", "IDB_OFFICE2007_RIBBON_PANEL_BACK_T", (24, 66), "panel", corners=(3, 3, 3, 0),
                            sides=(1, 1, 1, 0)),
                          R("BOTTOM", "IDB_OFFICE2007_RIBBON_PANEL_BACK_B", (24, 18), "caption",
                            corners=(3, 0, 3, 3), sides=(1, 0, 1, 1))]),
                ("CAPTION", [R("LAUNCH_BTN", "IDB_OFFICE2007_RIBBON_BTN_LAUNCH", (15, 14), "hover"),
                             I("LAUNCH_ICON", "IDB_OFFICE2007_RIBBON_BTN_LAUNCH_ICON", (7, 7)),
                             ("TextNormal", colour(p["text"] if name != "BLACK" else WHITE)),
                             ("TextHighlighted", colour(p["text"] if name != "BLACK" else WHITE))]),
                I("SEPARATOR", "IDB_OFFICE2007_RIBBON_PANEL_SEPARATOR", (2, 40)),
                R("QAT", "IDB_OFFICE2007_RIBBON_PANEL_QAT", (20, 26), "back", corners=(3, 3, 3, 3)),
                ("BUTTONS", BUTTONS),
                ("EDIT", [("Normal", colour(mix(p["light"], WHITE, 0.5))), ("Highlighted", colour(WHITE)),
                          ("Disabled", colour(p["light"])), ("Pressed", colour(WHITE)),
                          ("BorderNormal", colour(p["dark"])), ("BorderHighlighted", colour(HOT[2])),
                          ("BorderDisabled", colour(p["mid"])), ("BorderPressed", colour(PRESSED[2])),
                          ("Selection", colour(p["dark"])),
                          ("BUTTON", [("GradientStartNormal", colour(p["light"])),
                                      ("GradientFinishNormal", colour(p["mid"])),
                                      ("BtnBorderNormal", colour(p["border"])),
                                      R("IMAGE", "IDB_OFFICE2007_COMBOBOX_BTN", (14, 20), "state", radius=0)])]),
                ("TextNormal", colour(p["text"])), ("TextHighlighted", colour(p["text"])),
            ]),
            ("CONTEXT", [
                ("PANEL", [("BACK", [R("TOP", "IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_T", (24, 66), "panel",
                                       corners=(3, 3, 3, 0), sides=(1, 1, 1, 0)),
                                     R("BOTTOM", "IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_B", (24, 18),
                                       "caption", corners=(3, 0, 3, 3), sides=(1, 0, 1, 1))]),
                           ("CAPTION", [("TextNormal", colour(p["text"])), ("TextHighlighted", colour(p["text"]))]),
                           ("TextNormal", colour(p["text"])), ("TextHighlighted", colour(p["text"]))]),
                R("SEPARATOR", "IDB_OFFICE2007_RIBBON_CONTEXT_SEPARATOR", (2, 40), "back", corners=(0, 0, 0, 0),
                  radius=0),
            ]),
            R("MAIN_BUTTON", "IDB_OFFICE2007_RIBBON_BTN_MAIN", (38, 38), "main", corners=(0, 0, 0, 0)),
            ("MAIN", [R("BACK", "IDB_OFFICE2007_RIBBON_PANEL_MAIN", (24, 24), "panel", corners=(4, 4, 4, 4),
                        sides=(2, 2, 2, 2)),
                      R("BORDER", "IDB_OFFICE2007_RIBBON_PANEL_MAIN_BORDER", (24, 24), "back", corners=(4, 4, 4, 4),
                        sides=(2, 2, 2, 2)),
                      R("BUTTON", "IDB_OFFICE2007_RIBBON_BTN_PANEL_MAIN", (22, 22), "hover")]),
            ("CAPTION", [R("QA", "IDB_OFFICE2007_RIBBON_CAPTION_QA", (24, 24), "back", corners=(6, 6, 6, 6),
                           sides=(6, 2, 6, 2), radius=4),
                         R("QA_GLASS", "IDB_OFFICE2007_RIBBON_CAPTION_QA_GLASS", (24, 24), "back",
                           corners=(6, 6, 6, 6), sides=(6, 2, 6, 2), radius=4)]),
            ("STATUS", [
                R("PANE_BUTTON", "IDB_OFFICE2007_RIBBON_BTN_STATUS_PANE", (20, 20), "hover"),
                ("SLIDER", [R("THUMB", "IDB_OFFICE2007_RIBBON_SLIDER_THUMB", (10, 16), "state", radius=1),
                            R("PLUS", "IDB_OFFICE2007_RIBBON_SLIDER_BTN_PLUS", (14, 14), "state", radius=4),
                            R("MINUS", "IDB_OFFICE2007_RIBBON_SLIDER_BTN_MINUS", (14, 14), "state", radius=4)]),
                ("PROGRESS", [R("BACK", "IDB_OFFICE2007_RIBBON_PROGRESS_BACK", (20, 14), "back", corners=(2, 2, 2, 2)),
                              R("NORMAL", "IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL", (20, 10), "progress",
                                corners=(0, 0, 0, 0), radius=0),
                              R("NORMAL_EXT", "IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL_EXT", (6, 10), "progress",
                                corners=(0, 0, 0, 0), radius=0),
                              R("INFINITY", "IDB_OFFICE2007_RIBBON_PROGRESS_INFINITY", (20, 10), "progress",
                                corners=(0, 0, 0, 0), radius=0)]),
            ]),
            ("BORDERS", [R("QAT", "IDB_OFFICE2007_RIBBON_BORDER_QAT", (16, 16), "panel", corners=(3, 3, 3, 3),
                           sides=(1, 1, 1, 1)),
                         R("FLOATY", "IDB_OFFICE2007_RIBBON_BORDER_FLOATY", (16, 16), "panel", corners=(3, 3, 3, 3),
                           sides=(1, 1, 1, 1))]),
            ("KEYTIP", [R("BACK", "IDB_OFFICE2007_RIBBON_KEYTIP_BACK", (16, 16), "panel", corners=(3, 3, 3, 3)),
                        ("TextNormal", colour(p["text"])),
                        ("TextDisabled", colour(mix(p["text"], WHITE, 0.55)))]),
            ("HYPERLINK", [("Inactive", colour(p["deep"])), ("Active", colour((200, 90, 20))),
                           ("StatusbarInactive", colour(p["text"])), ("StatusbarActive", colour((200, 90, 20)))]),
        ]),
        ("PLANNER", [("WorkColor", colour(WHITE)), ("NcAreaColor", colour(p["light"])),
                     ("NcLineColor", colour(p["dark"])), ("NcTextColor", colour(p["text"]))]),
        ("GRID", [("HEADER", [("NormalStart", colour(WHITE)), ("NormalFinish", colour(p["light"])),
                              ("NormalBorder", colour(p["dark"])), ("Separator", colour(p["dark"]))]),
                  ("LeftOffset", colour(p["light"])), ("GroupLine", colour(p["dark"])),
                  ("GroupSubLine", colour(p["mid"]))]),
        ("OUTLOOK", [("CAPTION", [("TextNormal", colour(p["text"]))]),
                     ("PAGEBUTTON", [R("BACK", "IDB_OFFICE2007_OUTLOOK_BTN_PAGE", (24, 30), "state", radius=0),
                                     ("TextNormal", colour(p["text"])), ("TextHighlighted", colour(p["text"])),
                                     ("TextPressed", colour(p["text"]))]),
                     ("BAR", [R("BACK", "IDB_OFFICE2007_OUTLOOK_BAR_BACK", (24, 24), "back", radius=0)])]),
        ("POPUP", [("GradientFillLight", colour(WHITE)), ("GradientFillDark", colour(p["mid"]))]),
        ("SLIDER", [R(key, "IDB_OFFICE2007_SLIDER_" + key, (11, 18) if key in ("THUMB_B", "THUMB_T", "THUMB_H")
                      else (18, 11), "state", radius=1)
                    for key in ("THUMB_B", "THUMB_H", "THUMB_T", "THUMB_R", "THUMB_V", "THUMB_L")]),
    ]
    return body


def rect_text(r):
    return "%d, %d, %d, %d" % r


def emit(items, indent, skins, pictures):
    """The tag text of a list of items; records the skins and pictures named."""
    out = []
    pad = "  " * indent
    for item in items:
        if isinstance(item, dict):
            if "image" in item:
                pictures[item["resource"]] = item
                out.append("%s<%s><SIZE>%d, %d</SIZE></%s>" % (pad, item["key"], item["image"][0],
                                                               item["image"][1], item["key"]))
                continue
            skins[item["resource"]] = item
            inner = "<SIZE>%d, %d</SIZE>" % item["size"]
            inner += "<CORNERS>%s</CORNERS>" % rect_text(item["corners"])
            if item["sides"]:
                inner += "<SIDES>%s</SIDES>" % rect_text(item["sides"])
            if item["key"] is None:  # parameters that sit directly in their parent
                out.append(pad + inner)
            else:
                out.append("%s<%s>%s</%s>" % (pad, item["key"], inner, item["key"]))
            continue
        tag, value = item
        if isinstance(value, list):
            out.append("%s<%s>" % (pad, tag))
            out += emit(value, indent + 1, skins, pictures)
            out.append("%s</%s>" % (pad, tag))
        else:
            out.append("%s<%s>%s</%s>" % (pad, tag, value, tag))
    return out


CONTEXT_COLOURS = [("RED", "R", (230, 110, 100)), ("ORANGE", "O", (244, 160, 80)), ("YELLOW", "Y", (240, 210, 90)),
                   ("GREEN", "G", (130, 200, 110)), ("BLUE", "B", (110, 160, 230)), ("INDIGO", "I", (130, 120, 210)),
                   ("VIOLET", "V", (200, 120, 200))]


def context_section(p, skins):
    """The context categories: one set of parameters, a skin per colour."""
    back = R(None, "", (30, 92), "panel", corners=(4, 4, 4, 4), sides=(2, 2, 2, 2))
    tab = R(None, "", (24, 24), "tab", corners=(4, 4, 4, 0), sides=(2, 2, 2, 0))
    caption = R(None, "", (24, 20), "caption", corners=(2, 2, 2, 0), radius=0)
    default = R(None, "", (40, 86), "state", radius=3)
    lines = ["    <CATEGORY>",
             "      <BACK><SIZE>30, 92</SIZE><CORNERS>4, 4, 4, 4</CORNERS><SIDES>2, 2, 2, 2</SIDES></BACK>",
             "      <TAB><BUTTON><SIZE>24, 24</SIZE><CORNERS>4, 4, 4, 0</CORNERS><SIDES>2, 2, 2, 0</SIDES></BUTTON>"
             "<TextNormal>%s</TextNormal><TextHighlighted>%s</TextHighlighted></TAB>" % (rgb(p["text"]),
                                                                                          rgb(p["text"])),
             "      <CAPTION><BACK><SIZE>24, 20</SIZE><CORNERS>2, 2, 2, 0</CORNERS></BACK>"
             "<TextNormal>%s</TextNormal></CAPTION>" % rgb(p["text"]),
             "      <BUTTON_DEFAULT><SIZE>40, 86</SIZE><CORNERS>3, 3, 3, 3</CORNERS></BUTTON_DEFAULT>",
             "    </CATEGORY>"]
    for name, letter, hue in CONTEXT_COLOURS:
        tinted = dict(p, light=mix(hue, WHITE, 0.8), mid=mix(hue, WHITE, 0.55), border=mix(hue, p["deep"], 0.4),
                      caption1=mix(hue, WHITE, 0.3), caption2=hue)
        base = "IDB_OFFICE2007_RIBBON_CONTEXT_%s_" % letter
        for suffix, spec in (("CATEGORY_BACK", back), ("CATEGORY_TAB", tab), ("CATEGORY_CAPTION", caption),
                             ("BTN_DEFAULT", default)):
            skins[base + suffix] = dict(spec, resource=base + suffix, palette=tinted)
        lines.append("    <%s><TextCaption>%s</TextCaption><TextTab>%s</TextTab></%s>" % (
            name, rgb(mix(hue, (0, 0, 0), 0.55)), rgb(p["text"]), name))
    return lines


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rc = ["// The 2007 look's Blue, Black, Aqua and Silver styles (tools/make_office2007_styles.py).", ""]
    header = ["// Key colours of the styles the style module holds (tools/make_office2007_styles.py).",
              "#pragma once", "", "#include <windows.h>", "", "struct Office2007StyleColours {",
              "    int style;", "    const wchar_t* prefix;", "    COLORREF mainClientArea, menuBarText, panelText;",
              "};", "", "static const Office2007StyleColours kOffice2007StyleColours[] = {"]
    for index, (name, p) in enumerate(STYLES):
        skins, pictures = {}, {}
        lines = ["<STYLE>"] + emit(description(name, p), 1, skins, pictures)
        # The context colours go inside RIBBON's CONTEXT element.
        at = lines.index("    <CONTEXT>") + 1
        lines[at:at] = context_section(p, skins)
        lines.append("</STYLE>")
        text = "\n".join(lines) + "\n"
        desc = name.lower() + "_style.xml"
        with open(os.path.join(out, desc), "w", encoding="ascii") as f:
            f.write(text)
        rc.append('%s_IDX_OFFICE2007_STYLE STYLE_XML "%s"' % (name, desc))
        folder = os.path.join(out, name.lower())
        os.makedirs(folder, exist_ok=True)
        pics = images(p)
        for resource in sorted(set(skins) | set(pics)):
            if resource in skins:
                spec = skins[resource]
                width, rows = renderer_image(spec, spec.get("palette", p))
            else:
                width, rows = pics[resource]
            file_name = resource.lower() + ".bmp"
            with open(os.path.join(folder, file_name), "wb") as f:
                f.write(bmp32(width, rows))
            rc.append('%s_%s BITMAP "%s/%s"' % (name, resource, name.lower(), file_name))
        missing = set(pictures) - set(pics)
        if missing:
            raise SystemExit("no picture drawn for " + ", ".join(sorted(missing)))
        rc.append("")
        to_ref = lambda c: "RGB(%d, %d, %d)" % c  # noqa: E731
        header.append('    {%d, L"%s_", %s, %s, %s},' % (index, name, to_ref(p["client"]), to_ref(p["text"]),
                                                          to_ref(p["text"])))
    header += ["};", ""]
    with open(os.path.join(out, "office2007_styles.rc"), "w", encoding="ascii") as f:
        f.write("\n".join(rc))
    with open(os.path.join(out, "office2007_style_colours.h"), "w", encoding="ascii") as f:
        f.write("\n".join(header))


if __name__ == "__main__":
    main()
