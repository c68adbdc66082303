// Every pool of the bundled matching exercises, read for what its texts mean: each pair's
// two texts must say the same thing, and no text may fit a card of another pair. Any two
// pairs of a pool can be drawn onto one board, so checking every pair against every other
// covers every board the draw can make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "data/tests/bundled_files.h"
#include "platform/text/cp437.h"

namespace fs = std::filesystem;

namespace {

// ---- exact arithmetic ----

struct Rational {
  int64_t n = 0, d = 1;
  Rational() = default;
  Rational(int64_t num, int64_t den = 1) : n(num), d(den) {
    if (d < 0) {
      n = -n;
      d = -d;
    }
    const int64_t g = std::gcd(n < 0 ? -n : n, d);
    if (g > 1) {
      n /= g;
      d /= g;
    }
  }
  friend Rational operator+(Rational a, Rational b) { return {a.n * b.d + b.n * a.d, a.d * b.d}; }
  friend Rational operator-(Rational a, Rational b) { return {a.n * b.d - b.n * a.d, a.d * b.d}; }
  friend Rational operator*(Rational a, Rational b) { return {a.n * b.n, a.d * b.d}; }
  friend Rational operator/(Rational a, Rational b) { return {a.n * b.d, a.d * b.n}; }
  friend bool operator==(Rational a, Rational b) { return a.n == b.n && a.d == b.d; }
};

// A quantity: a number and what it counts ("" for a plain number). Units are reduced to
// the smallest one of their kind, so that 1 m and 100 cm are one value.
struct Quantity {
  Rational value;
  std::string kind;
  std::string unit;  // the unit written last, which names the unit a bare number after it takes
  friend bool operator==(const Quantity& a, const Quantity& b) {
    return a.value == b.value && a.kind == b.kind;
  }
};

std::string Show(const Quantity& q) {
  return std::to_string(q.value.n) + (q.value.d != 1 ? "/" + std::to_string(q.value.d) : "") +
         (q.kind.empty() ? "" : " " + q.kind);
}

struct Unit {
  const char* name;
  const char* kind;
  int64_t size;
  const char* next;  // the unit of a bare number written after it ("1 h 30")
};

constexpr Unit kUnits[] = {
    {"mm", "longueur", 1, ""},        {"cm", "longueur", 10, "mm"},
    {"dm", "longueur", 100, ""},      {"m", "longueur", 1000, "cm"},
    {"km", "longueur", 1000000, "m"}, {"mg", "masse", 1, ""},
    {"g", "masse", 1000, ""},         {"dag", "masse", 10000, ""},
    {"hg", "masse", 100000, ""},      {"kg", "masse", 1000000, "g"},
    {"t", "masse", 1000000000, "kg"}, {"mL", "contenance", 1, ""},
    {"cL", "contenance", 10, ""},     {"dL", "contenance", 100, ""},
    {"L", "contenance", 1000, "cL"},  {"hL", "contenance", 100000, ""},
    {"s", "durée", 1, ""},            {"min", "durée", 60, "s"},
    {"h", "durée", 3600, "min"},      {"jour", "durée", 86400, ""},
    {"jours", "durée", 86400, ""},    {"semaine", "durée", 604800, ""},
    {"mois", "mois", 1, ""},          {"trimestre", "mois", 3, ""},
    {"an", "mois", 12, ""},           {"ans", "mois", 12, ""},
    {"décennie", "mois", 120, ""},    {"siècle", "mois", 1200, ""},
    {"centime", "argent", 1, ""},     {"centimes", "argent", 1, ""},
    {"euro", "argent", 100, "centimes"}, {"euros", "argent", 100, "centimes"},
};

const Unit* FindUnit(const std::string& word) {
  for (const Unit& u : kUnits)
    if (word == u.name) return &u;
  return nullptr;
}

// Plain-number multipliers written after a number: decomposition into hundreds, tens and
// units, per cent, and the parts of fractions written in words.
std::optional<Rational> Multiplier(const std::string& word) {
  static const std::map<std::string, Rational> kWords = {
      {"c", 100},           {"d", 10},            {"u", 1},
      {"%", {1, 100}},      {"demi", {1, 2}},     {"demis", {1, 2}},
      {"tiers", {1, 3}},    {"quart", {1, 4}},    {"quarts", {1, 4}},
      {"cinquième", {1, 5}}, {"cinquièmes", {1, 5}}, {"sixième", {1, 6}},
      {"sixièmes", {1, 6}}, {"septième", {1, 7}}, {"septièmes", {1, 7}},
      {"huitième", {1, 8}}, {"huitièmes", {1, 8}}, {"neuvième", {1, 9}},
      {"neuvièmes", {1, 9}}, {"dixième", {1, 10}}, {"dixièmes", {1, 10}},
      {"centième", {1, 100}}, {"centièmes", {1, 100}}, {"millième", {1, 1000}},
      {"millièmes", {1, 1000}},
  };
  auto it = kWords.find(word);
  if (it == kWords.end()) return std::nullopt;
  return it->second;
}

// ---- words of numbers ----

std::optional<int64_t> SmallNumberWord(const std::string& w) {
  static const std::map<std::string, int64_t> kWords = {
      {"zéro", 0},      {"un", 1},        {"une", 1},        {"deux", 2},     {"trois", 3},
      {"quatre", 4},    {"cinq", 5},      {"six", 6},        {"sept", 7},     {"huit", 8},
      {"neuf", 9},      {"dix", 10},      {"onze", 11},      {"douze", 12},   {"treize", 13},
      {"quatorze", 14}, {"quinze", 15},   {"seize", 16},     {"vingt", 20},   {"vingts", 20},
      {"trente", 30},   {"quarante", 40}, {"cinquante", 50}, {"soixante", 60},
  };
  auto it = kWords.find(w);
  if (it == kWords.end()) return std::nullopt;
  return it->second;
}

bool IsNumberWord(const std::string& w) {
  return SmallNumberWord(w) || w == "cent" || w == "cents" || w == "mille" || w == "million" ||
         w == "millions" || w == "milliard" || w == "milliards";
}

// ---- tokens ----

struct Token {
  enum Kind { Number, Word, Symbol } kind;
  std::string text;
  Rational number;
};

bool IsLetterByte(unsigned char c) { return std::isalpha(c) || c >= 0x80 || c == '\''; }

// The text as UTF-8, no-break spaces as blanks. A minus stands between two digits; a hyphen
// elsewhere joins words; "x" between digits is a product; digits in groups of three after
// a blank continue the number before them ("1 000 000").
std::optional<std::vector<Token>> Tokens(const std::string& utf8) {
  std::string s;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, "\xC2\xA0") == 0) {
      s += ' ';
      ++i;
    } else {
      s += utf8[i];
    }
  }
  std::vector<Token> out;
  auto digit = [&](std::size_t i) { return i < s.size() && std::isdigit((unsigned char)s[i]); };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ') {
      ++i;
    } else if (digit(i)) {
      std::string digits;
      while (digit(i)) digits += s[i++];
      // a group of three after a blank
      while (i + 3 < s.size() + 1 && s[i] == ' ' && digit(i + 1) && digit(i + 2) && digit(i + 3) &&
             !digit(i + 4)) {
        digits += s.substr(i + 1, 3);
        i += 4;
      }
      Rational value(std::stoll(digits));
      if (i < s.size() && s[i] == ',' && digit(i + 1)) {
        ++i;
        int64_t scale = 1, frac = 0;
        for (; digit(i); ++i) {
          frac = frac * 10 + (s[i] - '0');
          scale *= 10;
        }
        value = value + Rational(frac, scale);
      } else if (i < s.size() && s[i] == '/' && digit(i + 1)) {
        ++i;
        int64_t den = 0;
        while (digit(i)) den = den * 10 + (s[i++] - '0');
        if (den == 0) return std::nullopt;
        value = value / Rational(den);
      }
      out.push_back({Token::Number, digits, value});
    } else if (c == 'x' && i > 0 && (digit(i - 1) || s[i - 1] == ')') &&
               (digit(i + 1) || (i + 1 < s.size() && (s[i + 1] == '.' || s[i + 1] == '(')))) {
      out.push_back({Token::Symbol, "x", {}});
      ++i;
    } else if (c == '-' && i > 0 && (digit(i - 1) || s[i - 1] == ')') && (digit(i + 1))) {
      out.push_back({Token::Symbol, "-", {}});
      ++i;
    } else if (c == '-') {
      ++i;  // joins words
    } else if (s.compare(i, 3, "...") == 0) {
      out.push_back({Token::Symbol, "...", {}});
      i += 3;
    } else if (IsLetterByte((unsigned char)c)) {
      std::string word;
      while (i < s.size() && IsLetterByte((unsigned char)s[i])) word += s[i++];
      // "d'un" and "l'" are an article and its noun
      if (std::size_t q = word.find('\''); q != std::string::npos) {
        out.push_back({Token::Word, word.substr(0, q + 1), {}});
        word = word.substr(q + 1);
        if (word.empty()) continue;
      }
      out.push_back({Token::Word, word, {}});
    } else if (std::string("+:=()%").find(c) != std::string::npos) {
      out.push_back({Token::Symbol, std::string(1, c), {}});
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// ---- expressions ----
//   sum     := product (("+" | "-" | "moins") product)*
//   product := group (("x" | ":" | "de") group)*
//   group   := term term*            terms side by side add up: "3c 4d 5u", "1 h 30"
//   term    := (number | number words | "double" | "triple" | "moitié" | "midi" | "minuit"
//               | "(" sum ")") [unit or multiplier],  or "et quart" / "et demie" after hours

class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::optional<Quantity> Whole() {
    std::optional<Quantity> q = Sum();
    if (!q || at_ != t_.size()) return std::nullopt;
    return q;
  }

 private:
  bool Is(const char* text) const { return at_ < t_.size() && t_[at_].kind != Token::Number && t_[at_].text == text; }

  // A bare number after a unit that names the next one ("1 h 30", "2 euros 50") is in that
  // next unit.
  static std::optional<Quantity> InUnitAfter(std::optional<Quantity> q, const Quantity& before) {
    if (!q || !q->kind.empty() || !q->unit.empty()) return q;
    const Unit* previous = FindUnit(before.unit);
    if (!previous || !*previous->next) return q;
    const Unit* next = FindUnit(previous->next);
    return Quantity{q->value * Rational(next->size), next->kind, next->name};
  }

  static std::optional<Quantity> Add(const Quantity& a, const Quantity& b, int sign) {
    if (a.kind != b.kind) return std::nullopt;
    return Quantity{sign > 0 ? a.value + b.value : a.value - b.value, a.kind, b.unit};
  }

  std::optional<Quantity> Sum() {
    std::optional<Quantity> q = Product();
    while (q && (Is("+") || Is("-") || Is("moins"))) {
      const int sign = Is("+") ? 1 : -1;
      ++at_;
      std::optional<Quantity> r = InUnitAfter(Product(), *q);
      if (!r) return std::nullopt;
      q = Add(*q, *r, sign);
    }
    return q;
  }

  std::optional<Quantity> Product() {
    std::optional<Quantity> q = Group();
    while (q && (Is("x") || Is(":") || Is("de"))) {
      const bool divide = Is(":");
      ++at_;
      std::optional<Quantity> r = Group();
      if (!r || (!q->kind.empty() && !r->kind.empty())) return std::nullopt;
      if (divide && (r->value.n == 0 || !r->kind.empty())) return std::nullopt;
      q = Quantity{divide ? q->value / r->value : q->value * r->value,
                   q->kind.empty() ? r->kind : q->kind, r->unit.empty() ? q->unit : r->unit};
    }
    return q;
  }

  std::optional<Quantity> Group() {
    std::optional<Quantity> q = Term();
    while (q && at_ < t_.size() && StartsTerm()) {
      if (Is("et")) {  // "7 h et quart", "midi et demi"
        ++at_;
        if (q->kind != "durée") return std::nullopt;
        if (Is("quart")) q->value = q->value + Rational(15 * 60);
        else if (Is("demie") || Is("demi")) q->value = q->value + Rational(30 * 60);
        else return std::nullopt;
        ++at_;
        continue;
      }
      std::optional<Quantity> r = InUnitAfter(Term(), *q);
      if (!r) return std::nullopt;
      q = Add(*q, *r, 1);
    }
    return q;
  }

  bool StartsTerm() const {
    const Token& t = t_[at_];
    if (t.kind == Token::Number) return true;
    if (t.kind == Token::Symbol) return t.text == "(";
    return t.text != "de" && t.text != "moins";
  }

  std::optional<Quantity> Term() {
    if (at_ >= t_.size()) return std::nullopt;
    std::optional<Quantity> q;
    const Token& t = t_[at_];
    if (t.kind == Token::Number) {
      q = Quantity{t.number, "", ""};
      ++at_;
    } else if (t.kind == Token::Symbol && t.text == "(") {
      ++at_;
      q = Sum();
      if (!q || !Is(")")) return std::nullopt;
      ++at_;
    } else if (t.kind == Token::Word && IsNumberWord(t.text)) {
      q = Quantity{NumberWords(), "", ""};
    } else if (t.kind == Token::Word) {
      static const std::map<std::string, Quantity> kWords = {
          {"double", {2, "", ""}},           {"triple", {3, "", ""}},
          {"moitié", {{1, 2}, "", ""}},      {"midi", {12 * 3600, "durée", "h"}},
          {"minuit", {0, "durée", "h"}},
      };
      auto it = kWords.find(t.text);
      if (it == kWords.end()) return std::nullopt;
      q = it->second;
      ++at_;
    } else {
      return std::nullopt;
    }
    if (at_ < t_.size() && t_[at_].kind != Token::Number) {
      const std::string& w = t_[at_].text;
      if (const Unit* u = FindUnit(w); u && q->kind.empty()) {
        q = Quantity{q->value * Rational(u->size), u->kind, u->name};
        ++at_;
      } else if (std::optional<Rational> m = Multiplier(w); m && q->kind.empty()) {
        q->value = q->value * *m;
        q->unit = w;
        ++at_;
      }
    }
    return q;
  }

  // A run of number words: "quatre-vingt-dix-sept", "trois-cent-dix", "cent-mille-dix".
  Rational NumberWords() {
    int64_t total = 0, current = 0;
    std::string previous;
    while (at_ < t_.size() && t_[at_].kind == Token::Word &&
           (IsNumberWord(t_[at_].text) ||
            (t_[at_].text == "et" && at_ + 1 < t_.size() &&
             (t_[at_ + 1].text == "un" || t_[at_ + 1].text == "onze")))) {
      const std::string w = t_[at_++].text;
      if (w == "et") continue;
      if (w == "cent" || w == "cents") {
        current = std::max<int64_t>(current, 1) * 100;
      } else if (w == "mille") {
        total += std::max<int64_t>(current, 1) * 1000;
        current = 0;
      } else if (w == "million" || w == "millions") {
        total += std::max<int64_t>(current, 1) * 1000000;
        current = 0;
      } else if (w == "milliard" || w == "milliards") {
        total += std::max<int64_t>(current, 1) * 1000000000;
        current = 0;
      } else if ((w == "vingt" || w == "vingts") && previous == "quatre") {
        current += 80 - 4;
      } else {
        current += *SmallNumberWord(w);
      }
      previous = w;
    }
    return Rational(total + current);
  }

  std::vector<Token> t_;
  std::size_t at_ = 0;
};

// ---- what a card means ----

// The card's meaning, or a reason it has none this test understands.
struct Meaning {
  std::optional<Quantity> quantity;
  std::string failure;
};

// "7+...=10", "3x...=21": the number the dots stand for.
std::optional<Quantity> Hole(const std::string& text) {
  static const std::regex kHole(R"(^(\d+)([+x])\.\.\.=(\d+)$)");
  std::smatch m;
  if (!std::regex_match(text, m, kHole)) return std::nullopt;
  const Rational a(std::stoll(m[1])), b(std::stoll(m[3]));
  return Quantity{m[2] == "+" ? b - a : b / a, "", ""};
}

// A division with its remainder: "17:5" and "3 reste 2" both mean quotient 3, remainder 2.
std::optional<Quantity> Euclid(const std::string& text) {
  static const std::regex kDivision(R"(^(\d+):(\d+)$)"), kAnswer(R"(^(\d+) reste (\d+)$)");
  std::smatch m;
  if (std::regex_match(text, m, kDivision)) {
    const int64_t a = std::stoll(m[1]), b = std::stoll(m[2]);
    return Quantity{a / b * 1000 + a % b, "quotient et reste", ""};
  }
  if (std::regex_match(text, m, kAnswer)) {
    return Quantity{std::stoll(m[1]) * 1000 + std::stoll(m[2]), "quotient et reste", ""};
  }
  return std::nullopt;
}

enum class Reading { Quantities, Divisions, Geometry };

Reading ReadingOf(const std::string& exercise) {
  if (exercise == "restes") return Reading::Divisions;
  if (exercise == "figures") return Reading::Geometry;
  return Reading::Quantities;
}

Meaning MeaningOf(const std::string& utf8, Reading reading) {
  std::string plain;  // no-break spaces as blanks, for the patterns
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, "\xC2\xA0") == 0) {
      plain += ' ';
      ++i;
    } else {
      plain += utf8[i];
    }
  }
  if (reading == Reading::Divisions)
    if (std::optional<Quantity> q = Euclid(plain)) return {q, ""};
  if (std::optional<Quantity> q = Hole(plain)) return {q, ""};
  std::optional<std::vector<Token>> tokens = Tokens(utf8);
  if (!tokens) return {std::nullopt, "a character this test cannot read"};
  std::optional<Quantity> q = Reader(*tokens).Whole();
  if (!q) return {std::nullopt, "no quantity this test can read"};
  return {q, ""};
}

// Geometry has no arithmetic: what each word of the pool is, and what each definition
// asks, as the intervals a measure must fall in. A definition fits a word when the word's
// measure of that kind lies inside the definition's interval.
struct Property {
  std::string kind;
  double low, high;  // inclusive; an open bound is written a hair inside
};

const std::map<std::string, Property>& GeometryWords() {
  static const std::map<std::string, Property> kWords = {
      {"triangle", {"côtés", 3, 3}},       {"quadrilatère", {"côtés", 4, 4}},
      {"pentagone", {"côtés", 5, 5}},      {"hexagone", {"côtés", 6, 6}},
      {"octogone", {"côtés", 8, 8}},       {"décagone", {"côtés", 10, 10}},
      // any acute angle: the word names the whole range
      {"angle droit", {"degrés", 90, 90}}, {"angle plat", {"degrés", 180, 180}},
      {"angle aigu", {"degrés", 0.001, 89.999}},
      {"segment", {"écriture", 1, 1}},     {"droite", {"écriture", 2, 2}},
      {"demi-droite", {"écriture", 3, 3}}, {"diamètre", {"rayons", 2, 2}},
      // the solids: faces, and whether they are all alike (cube: 6 squares; the regular
      // tetrahedron of the classroom: 4 triangles)
      {"cube", {"faces égales", 6, 6}},    {"tétraèdre", {"faces égales", 4, 4}},
  };
  return kWords;
}

const std::map<std::string, Property>& GeometryDefinitions() {
  static const std::map<std::string, Property> kDefinitions = {
      {"3 côtés", {"côtés", 3, 3}},        {"4 côtés", {"côtés", 4, 4}},
      {"5 côtés", {"côtés", 5, 5}},        {"6 côtés", {"côtés", 6, 6}},
      {"8 côtés", {"côtés", 8, 8}},        {"10 côtés", {"côtés", 10, 10}},
      {"90°", {"degrés", 90, 90}},         {"180°", {"degrés", 180, 180}},
      {"moins de 90°", {"degrés", 0, 89.9999}},
      {"[AB]", {"écriture", 1, 1}},        {"(AB)", {"écriture", 2, 2}},
      {"[AB)", {"écriture", 3, 3}},        {"2 rayons", {"rayons", 2, 2}},
      {"6 faces égales", {"faces égales", 6, 6}}, {"4 faces", {"faces égales", 4, 4}},
  };
  return kDefinitions;
}

bool GeometryFits(const std::string& word, const std::string& definition) {
  const Property& w = GeometryWords().at(word);
  const Property& d = GeometryDefinitions().at(definition);
  return w.kind == d.kind && w.low >= d.low && w.high <= d.high;
}

// ---- the pools ----

struct Pair {
  std::string left, right;  // UTF-8, as the cards show them
};

std::vector<Pair> ReadPairs(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> lines;
  for (std::string line : bundled::Lines(cp437::FromFileBytes(bytes))) {
    std::erase(line, '\r');
    std::erase(line, ' ');
    if (line.empty() || (line[0] == '{' && (line.size() < 2 || line[1] != '#'))) continue;
    lines.push_back(cp437::ToUtf8(line));
  }
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i + 2 < lines.size(); i += 3) pairs.push_back({lines[i + 1], lines[i + 2]});
  return pairs;
}

TEST(MatchingPools, EveryPairMeansOneThingAndNoCardFitsAnotherPair) {
  const std::vector<fs::path> files = bundled::SourceFiles(".fac");
  ASSERT_GE(files.size(), 24u);
  for (const fs::path& path : files) {
    const std::string exercise = path.stem().string();
    SCOPED_TRACE(exercise);
    const Reading reading = ReadingOf(exercise);
    std::vector<Pair> pairs = ReadPairs(path);
    ASSERT_GE(pairs.size(), 10u);
    if (reading == Reading::Geometry) {
      for (Pair& p : pairs)
        for (std::string* text : {&p.left, &p.right})
          for (std::size_t at; (at = text->find("\xC2\xA0")) != std::string::npos;)
            text->replace(at, 2, " ");
      for (const Pair& p : pairs) {
        ASSERT_TRUE(GeometryWords().count(p.left)) << "a word this test does not know: " << p.left;
        ASSERT_TRUE(GeometryDefinitions().count(p.right)) << "unknown definition: " << p.right;
      }
      for (std::size_t i = 0; i < pairs.size(); ++i)
        for (std::size_t j = 0; j < pairs.size(); ++j)
          EXPECT_EQ(GeometryFits(pairs[i].left, pairs[j].right), i == j)
              << pairs[i].left << " / " << pairs[j].right;
      continue;
    }
    std::vector<Quantity> lefts, rights;
    for (const Pair& p : pairs) {
      const Meaning l = MeaningOf(p.left, reading), r = MeaningOf(p.right, reading);
      ASSERT_TRUE(l.quantity) << p.left << ": " << l.failure;
      ASSERT_TRUE(r.quantity) << p.right << ": " << r.failure;
      EXPECT_EQ(*l.quantity, *r.quantity)
          << p.left << " is " << Show(*l.quantity) << ", " << p.right << " is " << Show(*r.quantity);
      lefts.push_back(*l.quantity);
      rights.push_back(*r.quantity);
    }
    // A white card that another pair's yellow card also fits, or two white (or two yellow)
    // cards that say the same, would leave the pupil two right links.
    for (std::size_t i = 0; i < pairs.size(); ++i)
      for (std::size_t j = 0; j < pairs.size(); ++j) {
        if (i == j) continue;
        EXPECT_FALSE(lefts[i] == rights[j]) << pairs[i].left << " fits " << pairs[j].right;
        EXPECT_FALSE(lefts[i] == lefts[j]) << pairs[i].left << " = " << pairs[j].left;
        EXPECT_FALSE(rights[i] == rights[j]) << pairs[i].right << " = " << pairs[j].right;
      }
  }
}

// The reading itself, on cards whose meaning is known: a reading that took "1 m 50" for
// 1,5 cm or "quatre-vingts" for 24 would let wrong pools pass.
TEST(MatchingPools, TheReadingOfCardsIsRight) {
  struct Case {
    std::string text;
    Quantity expected;
    Reading reading = Reading::Quantities;
  };
  const std::string nb = "\xC2\xA0";
  const Case cases[] = {
      {"3x4", {12, "", ""}},
      {"12+7", {19, "", ""}},
      {"15-7", {8, "", ""}},
      {"63:7", {9, "", ""}},
      {"7+...=10", {3, "", ""}},
      {"6x...=42", {7, "", ""}},
      {"0,75", {{3, 4}, "", ""}},
      {"4,3x1000", {4300, "", ""}},
      {"125:1000", {{1, 8}, "", ""}},
      {"1+3/4", {{7, 4}, "", ""}},
      {"double-de-7", {14, "", ""}},
      {"moitié-de-18", {9, "", ""}},
      {"vingt-et-un", {21, "", ""}},
      {"quatre-vingts", {80, "", ""}},
      {"quatre-vingt-dix-sept", {97, "", ""}},
      {"soixante-seize", {76, "", ""}},
      {"trois-cent-dix", {310, "", ""}},
      {"deux-cents", {200, "", ""}},
      {"cent-mille-dix", {100010, "", ""}},
      {"six-cent-mille", {600000, "", ""}},
      {"deux-millions", {2000000, "", ""}},
      {"un-milliard", {1000000000, "", ""}},
      {"1" + nb + "000" + nb + "000", {1000000, "", ""}},
      {"3" + nb + "reste" + nb + "2", {3002, "quotient et reste", ""}, Reading::Divisions},
      {"trois quarts", {{3, 4}, "", ""}},
      {"sept centièmes", {{7, 100}, "", ""}},
      {"15 dixièmes", {{3, 2}, "", ""}},
      {"3c 4d 5u", {345, "", ""}},
      {"3u 6d", {63, "", ""}},
      {"2d 15u", {35, "", ""}},
      {"1/4 de 24", {6, "", ""}},
      {"25 % de 60", {15, "", ""}},
      {"50 %", {{1, 2}, "", ""}},
      {"1 m 50", {1500, "longueur", ""}},
      {"8 cm 5", {85, "longueur", ""}},
      {"150 cm", {1500, "longueur", ""}},
      {"2 km 500", {2500000, "longueur", ""}},
      {"1/2 kg", {500000, "masse", ""}},
      {"1 L 50", {1500, "contenance", ""}},
      {"1h15", {4500, "durée", ""}},
      {"1min30s", {90, "durée", ""}},
      {"1/4h", {900, "durée", ""}},
      {"1semaine", {604800, "durée", ""}},
      {"1décennie", {120, "mois", ""}},
      {"2 euros 50", {250, "argent", ""}},
      {"3 euros 05", {305, "argent", ""}},
      {"250 centimes", {250, "argent", ""}},
      {"7 h et quart", {7 * 3600 + 900, "durée", ""}},
      {"midi et demi", {12 * 3600 + 1800, "durée", ""}},
      {"9 h moins 10", {8 * 3600 + 50 * 60, "durée", ""}},
      {"8 h 50", {8 * 3600 + 50 * 60, "durée", ""}},
      {"minuit", {0, "durée", ""}},
      {"17:5", {3002, "quotient et reste", ""}, Reading::Divisions},
      {"3 reste 2", {3002, "quotient et reste", ""}, Reading::Divisions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Meaning m = MeaningOf(c.text, c.reading);
    ASSERT_TRUE(m.quantity) << m.failure;
    EXPECT_EQ(*m.quantity, c.expected) << Show(*m.quantity);
  }
  // What cannot be read is told, never guessed.
  for (const char* text : {"carré", "3 pommes", "1 m 50 kg", "2x", "1/0", "h 30", "(3+4"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(MeaningOf(text, Reading::Quantities).quantity);
  }
}

TEST(MatchingPools, GeometryDefinitionsFitOnlyTheirWord) {
  EXPECT_TRUE(GeometryFits("angle aigu", "moins de 90°"));
  EXPECT_FALSE(GeometryFits("angle droit", "moins de 90°"));
  EXPECT_FALSE(GeometryFits("angle plat", "90°"));
  EXPECT_FALSE(GeometryFits("cube", "4 faces"));
  EXPECT_FALSE(GeometryFits("hexagone", "6 faces égales"));
}

}  // namespace
