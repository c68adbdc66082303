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
echo "boundary kept"
