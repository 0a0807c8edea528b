#!/usr/bin/env bash
# The data layer: includes run one way, from the layer's classes down to the SQLite storage and the
# storage-neutral parts (platform/dbe/README.md).
set -euo pipefail
dbe=platform/dbe/dbe
# The folders from the bottom up; a folder includes only folders below it (and the basic headers).
dbe_layers=("lock textfile" filter detail sqlite)
for ((layer = 0; layer < ${#dbe_layers[@]}; ++layer)); do
  for folder in ${dbe_layers[layer]}; do
    higher=()
    for ((above = layer; above < ${#dbe_layers[@]}; ++above)); do
      for other in ${dbe_layers[above]}; do [[ $other != "$folder" ]] && higher+=("$other"); done
    done
    [[ ${#higher[@]} -eq 0 ]] && continue
    pattern=$(IFS='|'; echo "${higher[*]}")
    if grep -rnE "#[[:space:]]*include[[:space:]]*\"dbe/($pattern)/" "$dbe/$folder"; then
      echo "$dbe/$folder must not include headers of ${higher[*]} (includes run downwards:" \
        "dbe -> sqlite -> detail -> filter -> lock, textfile)" >&2
      exit 1
    fi
  done
done
# Below the layer's classes only its basic headers are named: no folder reaches up into them.
if grep -rnE '#[[:space:]]*include[[:space:]]*"dbe/[A-Za-z]+\.h"' "$dbe"/{lock,textfile,filter,detail,sqlite} |
  grep -vE '"dbe/(Errors|Schema|Record|FieldTotals)\.h"'; then
  echo "the folders of $dbe include of the layer's own headers only Errors.h, Schema.h, Record.h and FieldTotals.h" >&2
  exit 1
fi
# Only the SQLite storage knows the storage library; the layer's public headers name neither it nor the folder.
if grep -rnE '#[[:space:]]*include[[:space:]]*<sqlite3\.h>' "$dbe"/{lock,textfile,filter,detail} "$dbe"/*.h; then
  echo "only $dbe/sqlite (and the layer's sources) include the storage library" >&2
  exit 1
fi
if grep -nE '#[[:space:]]*include[[:space:]]*"dbe/sqlite/' "$dbe"/*.h; then
  echo "the public headers of $dbe must not include headers of $dbe/sqlite" >&2
  exit 1
fi
