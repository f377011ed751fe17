# Common compile options for every target of the project.
# Exact IEEE doubles are part of the behaviour: no fast-math, no contraction into FMA.
add_library(sorvane_options INTERFACE)
target_compile_options(sorvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  -ffp-contract=off -fno-fast-math
  $<$<BOOL:${SORVANE_WERROR}>:-Werror>)
