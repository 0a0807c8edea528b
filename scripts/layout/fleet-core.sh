#!/usr/bin/env bash
# Data, rules and services of the fleet core never reach into its windows.
set -euo pipefail
if grep -rnE '#[[:space:]]*include[[:space:]]*"formulare/' fleet/core/daten fleet/core/regeln fleet/core/dienste; then
  echo "fleet/core/daten, regeln and dienste must not include headers of fleet/core/formulare" >&2
  exit 1
fi
