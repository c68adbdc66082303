// The page's files (teacher/atelier/page/), built into the workshop.
#pragma once

#include <span>
#include <string_view>

namespace atelier {

struct PageFile {
  const char* name;  // "index.html", served as "/index.html"
  const char* type;  // its Content-Type
  std::string_view bytes;
};

std::span<const PageFile> PageFiles();

}  // namespace atelier
