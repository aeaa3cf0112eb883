#!/usr/bin/env bash
# Draws Pakto's icon with ImageMagick and writes the PNG (the window, the Linux desktop entry) and the
# ICO (pakto.exe, Explorer, the taskbar) that are kept beside this script. Run it after changing the
# drawing; the build only uses its results.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
  -fill '#2f7de1' -draw 'roundrectangle 8,8 247,247 48,48' \
  -fill 'rgba(255,255,255,0.55)' -draw 'roundrectangle 40,56 160,128 20,20' \
  -fill 'rgba(255,255,255,0.8)' -draw 'roundrectangle 56,84 176,156 20,20' \
  -fill '#ffffff' -draw 'polygon 72,196 216,120 72,100 92,146' \
  -fill '#cfe0f8' -draw 'polygon 92,146 216,120 108,172' \
  PNG32:pakto.png
convert pakto.png -define icon:auto-resize=256,64,48,32,16 pakto.ico
