#include <cstdio>
#include <string>

#include "platform/graph/graph.h"
#include "platform/text/cp437.h"
#include "toolkit/views/application.h"

namespace tk {
namespace {

void Quote(std::string& out, std::string_view cp437Text) {
  out += '"';
  // The bytes are taken as unsigned so that those of multi-byte UTF-8 characters, 0x80 and up,
  // pass through unchanged. As negative values they would count as below 0x20 and be escaped.
  for (unsigned char c : cp437::ToUtf8(cp437Text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

void Field(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += ",\"";
  out += name;
  out += "\":";
  Quote(out, value);
}

void Describe(std::string& out, const View* v, bool& first) {
  if (!first) out += ',';
  first = false;
  Point o = v->Origin();
  out += "{\"type\":";
  Quote(out, v->TypeName());
  out += ",\"x\":" + std::to_string(o.x) + ",\"y\":" + std::to_string(o.y) +
         ",\"w\":" + std::to_string(v->width) + ",\"h\":" + std::to_string(v->height);
  out += std::string(",\"active\":") + (v->Has(Active) ? "true" : "false");
  out += std::string(",\"drawn\":") + (v->Has(Drawn) ? "true" : "false");
  ViewDescription d;
  v->Describe(d);
  Field(out, "title", d.title);
  Field(out, "caption", d.caption);
  Field(out, "text", d.text);
  Field(out, "message", d.message);
  // Unlike in Field, an empty entry is kept as "", so the positions in the array match those in
  // the view.
  if (!d.lines.empty()) {
    out += ",\"lines\":[";
    for (size_t i = 0; i < d.lines.size(); ++i) {
      if (i) out += ',';
      Quote(out, d.lines[i]);
    }
    out += ']';
  }
  Field(out, "tag", d.tag);
  // A negative value leaves the key out; 0 is written as false and anything above as true.
  if (d.pressed >= 0) out += std::string(",\"pressed\":") + (d.pressed ? "true" : "false");
  out += '}';
  for (const View* c = v->firstChild; c; c = c->next) Describe(out, c, first);
}

// Tree order: a later view is drawn over an earlier one.
void FindPointed(const View* v, int x, int y, std::string& found) {
  Point o = v->Origin();
  if (v != application && x >= o.x && x < o.x + v->width && y >= o.y && y < o.y + v->height) {
    std::string text = SpokenText(*v);
    if (!text.empty()) found = text;
  }
  for (const View* c = v->firstChild; c; c = c->next) FindPointed(c, x, y, found);
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t k = s.find_first_not_of(' ');
  return k == std::string::npos ? std::string() : s.substr(k);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += '\r';
    joined += line;
  }
  return Trimmed(joined);
}

// The lines of the first view below `v` that asks to be read when its window opens.
std::string ReadOnOpen(const View& v) {
  for (const View* c = v.firstChild; c; c = c->next) {
    ViewDescription d;
    c->Describe(d);
    if (d.readOnOpen) {
      // A row that holds only its number (an empty score line) says nothing.
      std::vector<std::string> said;
      for (const std::string& line : d.lines)
        if (line.find_first_not_of(" 0123456789") != std::string::npos) said.push_back(line);
      return Joined(said);
    }
    std::string below = ReadOnOpen(*c);
    if (!below.empty()) return below;
  }
  return {};
}

}  // namespace

std::string SpokenText(const View& view) {
  ViewDescription d;
  view.Describe(d);
  if (!d.message.empty()) return d.message;
  if (!d.spoken.empty()) return d.spoken;
  if (!d.lines.empty()) return Joined(d.lines);
  if (!d.text.empty()) return Trimmed(d.text);
  if (!d.caption.empty()) return Trimmed(d.caption);
  return ReadOnOpen(view);
}

std::string PointedText(int x, int y) {
  std::string found;
  if (application) FindPointed(application, x, y, found);
  return found;
}

std::string DumpViews() {
  std::string out = "{\"screen\":{\"w\":" + std::to_string(graph::MaxX() + 1) +
                    ",\"h\":" + std::to_string(graph::MaxY() + 1) + "},\"views\":[";
  bool first = true;
  if (application) Describe(out, application, first);
  out += "]}";
  return out;
}

}  // namespace tk
