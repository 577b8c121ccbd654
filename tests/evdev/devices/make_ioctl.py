#!/usr/bin/env python3
"""Writes the umockdev ioctl files of the test devices.

umockdev answers a device's EVIOC* ioctls from these files: each line is
`NAME(offset) result hexdata`, and the data must be exactly as long as the
buffer libevdev (1.13) passes, so every bitmap is padded to that size.
EVIOCGKEY lines are answered in turn: the first when the device is opened,
the next one (placed after EVIOCGSW) when libevdev reads the state again
after a SYN_DROPPED.
"""
import pathlib

EV_SYN, EV_KEY, EV_REL, EV_ABS, EV_MSC, EV_SW, EV_LED, EV_SND, EV_FF = 0, 1, 2, 3, 4, 5, 0x11, 0x12, 0x15
BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA = 0x110, 0x111, 0x112, 0x113, 0x114
KEY_LEFTSHIFT, KEY_RIGHTCTRL = 42, 97
REL_X, REL_Y, REL_WHEEL = 0, 1, 8
MSC_SCAN = 4
# The buffer sizes libevdev asks with, per event type.
SIZES = {EV_KEY: 96, EV_REL: 8, EV_ABS: 8, EV_MSC: 8, EV_SW: 8, EV_LED: 8, EV_SND: 8, EV_FF: 16}


def bits(codes, size):
    data = bytearray(size)
    for code in codes:
        data[code // 8] |= 1 << (code % 8)
    return data.hex().upper()


def ioctl_file(name, bus, vendor, product, capabilities, held_at_open, held_after_resync=None):
    ids = b"".join(v.to_bytes(2, "little") for v in (bus, vendor, product, 0x0111))
    text = name.encode() + b"\0"
    padded_name = text.ljust(255, b"\0").hex().upper()
    lines = [
        "EVIOCGVERSION 0 01000100",
        f"EVIOCGID 0 {ids.hex().upper()}",
        f"EVIOCGNAME(0) {len(text)} {padded_name}",
        f"EVIOCGPROP(0) 0 {bits([], 8)}",
        f"EVIOCGBIT(0) 8 {bits([EV_SYN] + list(capabilities), 8)}",
    ]
    for type_, size in SIZES.items():
        lines.append(f"EVIOCGBIT({type_}) {size} {bits(capabilities.get(type_, []), size)}")
    lines.append(f"EVIOCGKEY(0) 96 {bits(held_at_open, 96)}")
    lines.append(f"EVIOCGLED(0) 8 {bits([], 8)}")
    lines.append(f"EVIOCGSW(0) 8 {bits([], 8)}")
    if held_after_resync is not None:
        lines.append(f"EVIOCGKEY(0) 96 {bits(held_after_resync, 96)}")
    return "\n".join(lines) + "\n"


here = pathlib.Path(__file__).parent
mouse = {EV_KEY: [BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA],
         EV_REL: [REL_X, REL_Y, REL_WHEEL], EV_MSC: [MSC_SCAN]}
keyboard = {EV_KEY: list(range(1, 128)), EV_MSC: [MSC_SCAN]}
(here / "mouse.ioctl").write_text(ioctl_file(
    "Pressomat Test Mouse", 3, 0x046D, 0xC077, mouse, [BTN_MIDDLE], [BTN_RIGHT]))
(here / "mouse-at-rest.ioctl").write_text(ioctl_file(
    "Pressomat Test Mouse", 3, 0x046D, 0xC077, mouse, []))
(here / "keyboard.ioctl").write_text(ioctl_file(
    "Pressomat Test Keyboard", 3, 0x1234, 0x5678, keyboard, [KEY_LEFTSHIFT]))
(here / "keyboard-at-rest.ioctl").write_text(ioctl_file(
    "Pressomat Test Keyboard", 3, 0x1234, 0x5678, keyboard, []))
