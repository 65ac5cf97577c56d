#!/usr/bin/python3
"""The benchmark's peer: dumol's conversion written with ezdxf.

Reads the drawing, moves the TEXT entities of one layer (names compared in
capitals) and scales their height, and saves the drawing.

    ezdxf_convert.py INPUT OUTPUT LAYER MOVE_X MOVE_Y HEIGHT_FACTOR
"""

import sys

import ezdxf


def main():
    source, target, layer = sys.argv[1], sys.argv[2], sys.argv[3].upper()
    move = ezdxf.math.Vec3(float(sys.argv[4]), float(sys.argv[5]), 0)
    factor = float(sys.argv[6])
    doc = ezdxf.readfile(source)
    for text in doc.modelspace().query("TEXT"):
        if text.dxf.layer.upper() != layer:
            continue
        text.dxf.insert = text.dxf.insert + move
        if text.dxf.hasattr("align_point"):
            text.dxf.align_point = text.dxf.align_point + move
        text.dxf.height = text.dxf.height * factor
    doc.saveas(target)


if __name__ == "__main__":
    main()
