#!/usr/bin/env bash
# The report engine: its folders stand in floors, and includes run downwards only.
set -euo pipefail
root=platform/reportengine/reportengine
# From the bottom up; folders named together stand side by side and use neither the other.
layers=(api model "expression pages" layout "paint exports" run designer windows engine)
known=" ${layers[*]} "
failed=0
for entry in "$root"/*; do
  name=${entry##*/}
  if [[ ! -d $entry || $known != *" $name "* ]]; then
    echo "$entry: every source of the report engine lies in one of its folders (${layers[*]})" >&2
    failed=1
  fi
done
for ((layer = 0; layer < ${#layers[@]}; ++layer)); do
  for folder in ${layers[layer]}; do
    higher=()
    for ((above = layer; above < ${#layers[@]}; ++above)); do
      for other in ${layers[above]}; do [[ $other != "$folder" ]] && higher+=("$other"); done
    done
    [[ ${#higher[@]} -eq 0 ]] && continue
    pattern=$(IFS='|'; echo "${higher[*]}")
    if grep -rnE "#[[:space:]]*include[[:space:]]*[\"<]reportengine/($pattern)/" "$root/$folder"; then
      echo "$root/$folder must not include headers of ${higher[*]} (includes run downwards:" \
        "engine -> windows -> designer -> run -> paint, exports -> layout -> expression, pages -> model -> api)" >&2
      failed=1
    fi
  done
done
exit $failed
