#!/usr/bin/env bash
# Redraws the main window's pictures with ImageMagick (gradients, shapes and
# the WenQuanYi font); the PNGs beside this script are its output.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# Image1: the background behind every control.
convert -size 1024x678 gradient:'#f3efe2'-'#c9d8d0' \
  \( -size 1024x678 xc:none -fill '#9fb5ab80' \
     -draw "path 'M 0,520 Q 120,400 240,470 T 480,430 T 720,460 T 1024,410 L 1024,678 L 0,678 Z'" \) -composite \
  \( -size 1024x678 xc:none -fill '#7f9a8f90' \
     -draw "path 'M 0,590 Q 160,500 330,560 T 650,540 T 1024,530 L 1024,678 L 0,678 Z'" \) -composite \
  -fill '#e8b96a60' -draw "circle 880,120 880,170" -strip background.png

# Picture1: the banner.
convert -size 728x119 gradient:'#355e58'-'#7ea596' \
  -fill '#ffffff30' -draw "circle 650,20 650,110" -draw "circle 700,100 700,140" \
  -font "$font" -pointsize 44 -fill '#fdf8e8' -annotate +36+70 '汀澜话字音' \
  -pointsize 18 -fill '#e8e2c8' -annotate +40+102 '查字 · 听音 · 读句子' -strip banner.png

# Picture2: the old city by the river, beyond the right edge.
convert -size 500x236 gradient:'#cfe0ea'-'#f4efe0' \
  \( -size 500x236 xc:none -fill '#6d8c80' \
     -draw "path 'M 0,170 L 90,90 L 160,150 L 250,60 L 360,160 L 430,110 L 500,150 L 500,236 L 0,236 Z'" \) -composite \
  -fill '#8a6b4a' -draw "rectangle 200,150 300,200" -fill '#a33b2f' -draw "polygon 190,150 250,118 310,150" \
  -fill '#5b7fa0' -draw "rectangle 0,205 500,236" -strip picture2.png

# Picture3 and Picture4: two seals, also the window icon.
convert -size 120x139 radial-gradient:'#f6e7c8'-'#c49a5c' -font "$font" -pointsize 56 -fill '#5a3a1a' \
  -gravity center -annotate +0+0 '澜' -strip picture3.png
convert -size 120x139 radial-gradient:'#e3efe6'-'#6f9683' -font "$font" -pointsize 56 -fill '#1f3d33' \
  -gravity center -annotate +0+0 '汀' -strip picture4.png
