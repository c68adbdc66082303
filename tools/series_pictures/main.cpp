// series_pictures SERIES...: prints the name of every picture the series files show, one
// a line, as the fractions program reads them (formats/series), so that the build draws
// and ships exactly those. Fails on a series the program could not use.
#include <cstdio>
#include <string>

#include "formats/series/series_file.h"
#include "platform/text/cp437.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: series_pictures SERIES...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    series::ExerciseTable table;
    const series::LoadResult loaded = series::LoadExercises(argv[i], table);
    if (loaded.failure != series::LoadResult::None) {
      std::fprintf(stderr, "series_pictures: %s\n",
                   cp437::ToUtf8(series::LoadFailureText(loaded, argv[i]).view()).c_str());
      return 1;
    }
    for (int k = 0; k < loaded.count; ++k)
      std::printf("%s\n", cp437::ToUtf8(table[size_t(k)].picture.view()).c_str());
  }
  return 0;
}
