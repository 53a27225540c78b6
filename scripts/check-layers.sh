#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The order is that of
# docs/architecture.md, bottom first; the programs (ui, cli, snap) sit on top and nothing
# includes them. A layer may include its own headers and those of any layer below it.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(settings data page engines analysis http store visibility history reports lists app ui cli snap)
declare -A rank
for i in "${!LAYERS[@]}"; do rank[${LAYERS[$i]}]=$i; done

status=0
for layer in "${LAYERS[@]}"; do
  [ -d "src/$layer" ] || continue
  own=${rank[$layer]}
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"$include")
    [ -n "${rank[$target]+x}" ] || continue
    if [ "$target" != "$layer" ] && [ "${rank[$target]}" -ge "$own" ]; then
      echo "$file:$line: layer '$layer' includes a header of '$target', which sits above it" >&2
      status=1
    fi
  done < <(grep -rnE '#include[[:space:]]*"[a-z]+/' "src/$layer" || true)
done

# The programs on top must not reach each other either.
for pair in "ui cli" "ui snap" "cli ui" "cli snap" "snap ui" "snap cli"; do
  set -- $pair
  if grep -rnE "#include[[:space:]]*\"$2/" "src/$1" >/dev/null 2>&1; then
    grep -rnE "#include[[:space:]]*\"$2/" "src/$1" | sed "s/\$/: '$1' includes '$2'/" >&2
    status=1
  fi
done

# Inside the desktop program, bottom first: the framework (commands, find targets, the shared
# printer), the resources, the item models, their delegates, the plain widgets, the platform
# services (asking the user), the dialogs, the list framework, the views both workbenches share,
# the competition workbench, the site analyzer, the browser plug-in and the application (the
# main window and its commands). A folder includes only itself
# and the folders before it.
UI_ORDER=(framework resources models delegates widgets platform dialogs lists views competition site webpage app)
for i in "${!UI_ORDER[@]}"; do
  folder=${UI_ORDER[$i]}
  allowed=" ${UI_ORDER[*]:0:$((i + 1))} "
  [ -d "src/ui/$folder" ] || continue
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include[[:space:]]*"ui\/([a-z]+)\/.*/\1/' <<<"$include")
    if [[ "$allowed" != *" $target "* ]]; then
      echo "$file:$line: ui/$folder includes a header of ui/$target, which sits above it" >&2
      status=1
    fi
  done < <(grep -rnE '#include[[:space:]]*"ui/[a-z]+/' "src/ui/$folder" || true)
done
# Every folder of the desktop program has its place in that order.
for dir in src/ui/*/; do
  folder=$(basename "$dir")
  if [[ " ${UI_ORDER[*]} " != *" $folder "* ]]; then
    echo "src/ui/$folder: a folder without a place in the desktop program's order" >&2
    status=1
  fi
done

if [ "$status" -eq 0 ]; then echo "layers: no upward include"; fi
exit "$status"
