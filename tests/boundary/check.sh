#!/usr/bin/env bash
# The toolkit and the programs reach the machine only through platform/: no SDL, libpng or
# POSIX header outside it, and the toolkit's link interface names neither library.
set -u
top="$1"
bad=$(grep -rEn '#include *[<"](SDL|png\.h|unistd\.h|fcntl\.h|sys/|dirent\.h|spawn\.h)' \
        "$top/toolkit" "$top/trialien" "$top/fraction" --include='*.h' --include='*.cpp' |
      grep -v '/tests/' || true)
if [ -n "$bad" ]; then
  echo "headers of the machine outside platform/:"
  echo "$bad"
  exit 1
fi
echo "boundary kept"
