#!/usr/bin/env bash
# The toolkit, the formats, the programs and the teacher's tools reach the machine only through
# platform/: no SDL, libpng or POSIX header outside it (their tests may use them), and the
# toolkit's link interface names neither library. Files and directories go through the
# platform's DOS services too, not the standard library's own file system.
set -u
top="$1"
bad=$(grep -rEn '#include *[<"](SDL|png\.h|unistd\.h|fcntl\.h|sys/|dirent\.h|spawn\.h|filesystem|fstream)' \
        "$top/toolkit" "$top/formats" "$top/trialien" "$top/fraction" "$top/teacher" \
        --include='*.h' --include='*.cpp' |
      grep -v '/tests/' || true)
if [ -n "$bad" ]; then
  echo "headers of the machine outside platform/:"
  echo "$bad"
  exit 1
fi
# The toolkit never names a program: what differs between them is an option or a hook the
# program gives it (toolkit/system/app_options.h, ExerciseShell's virtual functions).
named=$(grep -rniE 'trialien|fraction' "$top/toolkit" \
          --include='*.h' --include='*.cpp' --include='CMakeLists.txt' |
        grep -v '/tests/' || true)
included=$(grep -rnE '#include *[<"](trialien|fraction|teacher)/' "$top/toolkit" \
             --include='*.h' --include='*.cpp' || true)
if [ -n "$named$included" ]; then
  echo "the toolkit names a program (give it an option or a hook instead):"
  printf '%s\n' "$named" "$included" | sed '/^$/d'
  exit 1
fi
# Each subsystem includes only itself and those below it; the build links each one with
# those alone (suite_part in cmake/suite.cmake), this catches what is only included.
below() {
  case "$1" in
    toolkit/system)   echo "platform toolkit/system" ;;
    toolkit/storage)  echo "platform toolkit/system toolkit/storage" ;;
    toolkit/views)    echo "platform toolkit/system toolkit/views" ;;
    toolkit/images)   echo "platform toolkit/system toolkit/storage toolkit/images" ;;
    toolkit/controls) echo "platform toolkit/system toolkit/storage toolkit/views toolkit/images toolkit/controls" ;;
    toolkit/help)     echo "platform toolkit/system toolkit/storage toolkit/views toolkit/images toolkit/controls toolkit/help" ;;
    toolkit/shell)    echo "platform toolkit" ;;
  esac
}
upward=""
for part in toolkit/system toolkit/storage toolkit/views toolkit/images toolkit/controls \
            toolkit/help toolkit/shell; do
  allowed=$(below "$part" | sed 's/ /\/|/g')
  found=$(grep -rnE '#include *"(platform|toolkit)/' "$top/$part" --include='*.h' --include='*.cpp' |
          grep -v '/tests/' | grep -vE "#include *\"($allowed/)" || true)
  [ -n "$found" ] && upward="$upward$found"$'\n'
done
# Only the hosts' own code and the programs' start know the hosts that stand behind host.h.
hosts=$(grep -rnE '#include *"platform/host/(hosts|class_folder)\.h"' "$top/platform" "$top/toolkit" \
          --include='*.h' --include='*.cpp' | grep -v '/tests/' | grep -v "^$top/platform/host/" || true)
if [ -n "$upward$hosts" ]; then
  echo "an include reaches above its subsystem (see docs/architecture.md):"
  printf '%s\n' "$upward" "$hosts" | sed '/^$/d'
  exit 1
fi
echo "boundary kept"
