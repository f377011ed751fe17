#!/usr/bin/env bash
# Typeset formulas into a document on the figure stage, as the formula command does ("menu
# LaTeX", then the command panel's "MathJaxSVG" event; examples/formula.scn): each MathJax SVG
# file is imported as live text (left) and with its letters as outlines (right). Writes
# out/formula-demo.svg and out/formula-demo.json; with Debian's fonts-lmodern installed, a
# viewer shows the text in Latin Modern, close to MathJax's own look.
# Usage: examples/formula.sh [FILE.svg...]   (default: five of the team's formulas)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target sorvane-formula-demo >/dev/null
if [ $# -eq 0 ]; then
  set -- tests/data/formula/{quadratic_formula,boxed_solution,value_table,cancelto_limit,underbrace_terms}.svg
fi
./build/default/tools/formulademo/sorvane-formula-demo out "$@"
echo "wrote: out/formula-demo.svg out/formula-demo.json"
