#!/usr/bin/env bash
# The navigation set: includes run downwards, and its filter and search logic holds no widgets.
set -euo pipefail
# The navigation set's folders from the bottom up; includes run downwards only
# (filter and suche stand side by side and use neither the other).
nav_layers=(gemeinsam daten "filter suche" leiste erweiterung dialoge ansichten)
for ((layer = 0; layer < ${#nav_layers[@]}; ++layer)); do
  for folder in ${nav_layers[layer]}; do
    higher=()
    for ((above = layer; above < ${#nav_layers[@]}; ++above)); do
      for other in ${nav_layers[above]}; do [[ $other != "$folder" ]] && higher+=("$other"); done
    done
    [[ ${#higher[@]} -eq 0 ]] && continue
    pattern=$(IFS='|'; echo "${higher[*]}")
    if grep -rnE "#[[:space:]]*include[[:space:]]*\"navigation/($pattern)/" "fleet/navigation/$folder"; then
      echo "fleet/navigation/$folder must not include headers of ${higher[*]} (includes run downwards:" \
        "ansichten -> dialoge -> erweiterung -> leiste -> filter, suche -> daten -> gemeinsam)" >&2
      exit 1
    fi
  done
done
# Filter and search logic of the navigation set holds no widgets: none of Qt's
# widget module, of the form kit only its seams.
nav_logic=(fleet/navigation/filter fleet/navigation/suche)
if grep -rnE '#[[:space:]]*include[[:space:]]*"ui/' "${nav_logic[@]}" |
  grep -vE '"ui/(Messages|Hourglass|ScreenCursor|AbortKey)\.h"'; then
  echo "fleet/navigation/filter and suche use the form kit only through its seams (Messages, Hourglass, ScreenCursor, AbortKey)" >&2
  exit 1
fi
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
widget_includes=$({ grep -rnoE '#[[:space:]]*include[[:space:]]*<(QtWidgets/)?Q[A-Za-z]+>' "${nav_logic[@]}" || true; } |
  while IFS= read -r hit; do
    name=${hit##*<}
    name=${name%>}
    name=${name#QtWidgets/}
    if [[ $hit == *QtWidgets/* || -e "$qt_headers/QtWidgets/$name" ]]; then echo "$hit"; fi
  done)
if [[ -n $widget_includes ]]; then
  echo "$widget_includes"
  echo "fleet/navigation/filter and suche must not include widget headers" >&2
  exit 1
fi
