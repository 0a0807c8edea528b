#!/usr/bin/env bash
# Every C++ source of the tree is formatted as .clang-format says (clang-format
# 14): tracked files and new ones not ignored, so a file fails before it is
# committed. The files are checked in parallel; the tree takes a few seconds.
set -euo pipefail
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "$format is missing (scripts/install-deps installs it)" >&2
  exit 1
fi
if ! git ls-files -z --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' |
  xargs -0 -r -n 40 -P "$(nproc)" "$format" --dry-run -Werror --style=file; then
  echo "the C++ sources named above are not formatted: run clang-format -i on them" >&2
  exit 1
fi
