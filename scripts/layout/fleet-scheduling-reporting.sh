#!/usr/bin/env bash
# The logic of scheduling and reporting never reaches into windows: it includes
# no form header and finds no window or window part by its object name. What
# it needs of a window comes through the services of fleet/core/dienste or as
# a parameter.
set -euo pipefail
# Scheduling: logik/ is the logic, formulare/ and TerminDiensteImpl the windows.
# Reporting: the print loops, engine components and catalogue data are the
# logic; the catalogue service, the export form and the readers of the
# requesting forms are its window side.
reporting_windows='^fleet/reporting/(ExportFormular|ReportKatalogDienst|FormularWerte|ReportFormularWerte)\.(h|cpp)$'
logic=()
while IFS= read -r file; do logic+=("$file"); done < <(
  find fleet/scheduling/logik -type f \( -name '*.h' -o -name '*.cpp' \) | sort
  find fleet/reporting -type f \( -name '*.h' -o -name '*.cpp' \) | sort | grep -vE "$reporting_windows"
)
status=0
if grep -nE '#[[:space:]]*include[[:space:]]*"(formulare/|ExportFormular\.h"|dienste/Formularzugriff\.h")' "${logic[@]}"; then
  echo "the logic of fleet/scheduling (logik/) and fleet/reporting must not include window headers" \
    "(formulare/, ExportFormular.h, dienste/Formularzugriff.h)" >&2
  status=1
fi
if grep -nE '\b(KomponenteFinden|FormularFinden|GemachtesFormular|KomponenteImFormular|KomponenteEinstellen|AuswahlIndex)[[:space:]]*\(' "${logic[@]}"; then
  echo "the logic of fleet/scheduling (logik/) and fleet/reporting must not find windows or their parts by name" >&2
  status=1
fi
exit "$status"
