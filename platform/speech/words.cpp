#include "platform/speech/words.h"

#include <array>
#include <vector>

namespace speech {
namespace {

constexpr std::array<const char*, 17> kUnits = {
    "zéro", "un",  "deux",  "trois",   "quatre",   "cinq",     "six",   "sept", "huit",
    "neuf", "dix", "onze",  "douze",   "treize",   "quatorze", "quinze", "seize"};
constexpr std::array<const char*, 7> kTens = {"",          "",         "vingt",   "trente",
                                              "quarante", "cinquante", "soixante"};

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Below100(unsigned n) {
  if (n < 17) return kUnits[n];
  if (n < 20) return std::string("dix-") + kUnits[n - 10];
  if (n < 70) {
    unsigned u = n % 10;
    std::string t = kTens[n / 10];
    if (u == 0) return t;
    return u == 1 ? t + " et un" : t + "-" + kUnits[u];
  }
  if (n < 80) return n == 71 ? "soixante et onze" : "soixante-" + Below100(n - 60);
  if (n == 80) return "quatre-vingts";
  return "quatre-vingt-" + Below100(n - 80);
}

// `multiplier`: followed by "mille", which takes the s away from "vingts" and "cents".
std::string Below1000(unsigned n, bool multiplier) {
  unsigned h = n / 100, r = n % 100;
  std::string out;
  if (h > 0) {
    out = h == 1 ? "cent" : std::string(kUnits[h]) + " cent";
    if (r == 0) return h > 1 && !multiplier ? out + "s" : out;
    out += ' ';
  }
  std::string rest = Below100(r);
  if (multiplier && rest == "quatre-vingts") rest = "quatre-vingt";
  return out + rest;
}

struct Unit {
  std::string_view abbreviation, singular, plural;
  bool feminine;
};
constexpr Unit kUnitsOfMeasure[] = {
    {"h", "heure", "heures", true},          {"min", "minute", "minutes", true},
    {"s", "seconde", "secondes", true},      {"mm", "millimètre", "millimètres", false},
    {"cm", "centimètre", "centimètres", false}, {"dm", "décimètre", "décimètres", false},
    {"m", "mètre", "mètres", false},         {"km", "kilomètre", "kilomètres", false},
    {"mg", "milligramme", "milligrammes", false}, {"g", "gramme", "grammes", false},
    {"kg", "kilogramme", "kilogrammes", false}, {"ml", "millilitre", "millilitres", false},
    {"cl", "centilitre", "centilitres", false}, {"dl", "décilitre", "décilitres", false},
    {"l", "litre", "litres", false},         {"L", "litre", "litres", false},
};

// Nouns a number counts that make "un" become "une".
constexpr std::string_view kFeminine[] = {
    "heure",   "heures",  "minute",  "minutes", "seconde", "secondes", "semaine", "semaines",
    "décennie", "décennies", "année", "années", "journée", "journées", "fois",   "case",
    "cases",   "bille",   "billes",  "bande",   "bandes",  "part",     "parts",   "dizaine",
    "dizaines", "centaine", "centaines", "unité", "unités", "boîte",  "boîtes",  "pomme",
    "pommes",  "fleur",   "fleurs",  "étoile",  "étoiles", "voiture",  "voitures"};

const Unit* FindUnit(std::string_view word) {
  for (const Unit& u : kUnitsOfMeasure)
    if (u.abbreviation == word) return &u;
  return nullptr;
}

bool IsFeminine(std::string_view word) {
  for (std::string_view f : kFeminine)
    if (f == word) return true;
  return false;
}

// The name of a letter as said when spelling.
std::string LetterName(char c) {
  static constexpr const char* kNames[26] = {
      "a",  "bé", "cé", "dé", "e",  "èfe", "gé",   "ache", "i",  "ji",   "ka",      "èle", "ème",
      "ène", "o", "pé", "ku", "ère", "èsse", "té", "u",    "vé", "double vé", "ikse", "i grec",
      "zède"};
  if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return kNames[c - 'a'];
  return std::string(1, c);
}

// ---- tokens ----

struct Token {
  enum Kind { kNumber, kWord, kSymbol, kSpace } kind;
  std::string text;
};

// The length of the UTF-8 sequence that starts with `c`.
size_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// Non-ASCII characters that are signs, not letters.
constexpr std::string_view kSigns[] = {"°", "×", "÷", "…", "«", "»", "€", "–", "—", "’", "·",
                                       "\xC2\xA0"};

bool IsSign(std::string_view ch) {
  for (std::string_view s : kSigns)
    if (s == ch) return true;
  return false;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::vector<Token> Tokenise(std::string_view text) {
  std::vector<Token> tokens;
  auto push = [&](Token::Kind kind, std::string_view piece) {
    if (!tokens.empty() && tokens.back().kind == kind && kind != Token::kSymbol) {
      tokens.back().text += piece;
    } else {
      tokens.push_back({kind, std::string(piece)});
    }
  };
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
    if (i + n > text.size()) n = text.size() - i;
    std::string_view ch = text.substr(i, n);
    char c = text[i];
    if (ch == "’") ch = "'";
    if (c >= '0' && c <= '9') {
      push(Token::kNumber, ch);
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || ch == "\xC2\xA0") {
      push(Token::kSpace, " ");
    } else if (IsAsciiLetter(c) || (n > 1 && !IsSign(ch))) {
      push(Token::kWord, ch);
    } else if (c == '\'' && !tokens.empty() && tokens.back().kind == Token::kWord) {
      tokens.back().text += '\'';  // "t'es", "l'heure": the apostrophe stays in the word
    } else {
      push(Token::kSymbol, ch);
    }
    i += n;
  }
  return tokens;
}

uint64_t Value(const std::string& digits) {
  uint64_t v = 0;
  for (char c : digits) {
    if (v > 100000000000000ull) return UINT64_MAX;
    v = v * 10 + uint64_t(c - '0');
  }
  return v;
}

std::string Lower(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    if (c >= 'A' && c <= 'Z') {
      out += char(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < word.size()) {
      unsigned char d = static_cast<unsigned char>(word[i + 1]);
      // À..Þ (except ×) are the capitals of à..þ, 0x20 further on.
      if (d >= 0x80 && d <= 0x9E && d != 0x97) d = static_cast<unsigned char>(d + 0x20);
      out += char(c);
      out += char(d);
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

bool AllCapitals(std::string_view word) {
  bool any = false;
  for (size_t i = 0; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    if (c >= 'a' && c <= 'z') return false;
    if (c == 0xC3 && i + 1 < word.size() && static_cast<unsigned char>(word[i + 1]) >= 0xA0)
      return false;
    if (c >= 'A' && c <= 'Z') any = true;
  }
  return any;
}

class Speaker {
 public:
  explicit Speaker(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::string Run() {
    for (i_ = 0; i_ < t_.size();) Step();
    return out_;
  }

 private:
  const Token* At(size_t i) const { return i < t_.size() ? &t_[i] : nullptr; }
  bool Is(size_t i, Token::Kind kind, std::string_view text = {}) const {
    const Token* t = At(i);
    return t && t->kind == kind && (text.empty() || t->text == text);
  }
  // The nearest token before / after `i` that is not a blank.
  const Token* PrevSolid(size_t i) const {
    while (i > 0) {
      if (t_[--i].kind != Token::kSpace) return &t_[i];
    }
    return nullptr;
  }
  size_t NextSolid(size_t i) const {
    while (i < t_.size() && t_[i].kind == Token::kSpace) ++i;
    return i;
  }
  bool IsOperand(const Token* t) const {
    return t && (t->kind == Token::kNumber || t->kind == Token::kWord || t->text == ")");
  }

  void Say(std::string_view words) {
    if (words.empty()) return;
    if (!out_.empty() && out_.back() != ' ') out_ += ' ';
    out_ += words;
  }
  // Punctuation keeps to the word before it unless a blank was written between them.
  void Punctuate(std::string_view mark, bool blankBefore) {
    if (!blankBefore && !out_.empty() && out_.back() == ' ') out_.pop_back();
    if (blankBefore) Say(mark);
    else out_ += mark;
  }

  void Step() {
    const Token& t = t_[i_];
    switch (t.kind) {
      case Token::kSpace:
        if (!out_.empty() && out_.back() != ' ') out_ += ' ';
        ++i_;
        return;
      case Token::kNumber:
        return Number();
      case Token::kWord:
        return Word();
      case Token::kSymbol:
        return Symbol();
    }
  }

  // ---- numbers: fractions, decimals, times, units, percentages, ordinals ----
  void Number() {
    std::string digits = t_[i_].text;
    uint64_t n = Value(digits);
    size_t j = i_ + 1;
    // A date d/m/y: the day, the month's name, the year.
    if (Is(j, Token::kSymbol, "/") && Is(j + 1, Token::kNumber) && Is(j + 2, Token::kSymbol, "/") &&
        Is(j + 3, Token::kNumber)) {
      uint64_t m = Value(t_[j + 1].text), y = Value(t_[j + 3].text);
      if (n >= 1 && n <= 31 && m >= 1 && m <= 12 && y < 10000) {
        static constexpr const char* kMonths[] = {"janvier", "février", "mars",     "avril",
                                                  "mai",     "juin",    "juillet",  "août",
                                                  "septembre", "octobre", "novembre", "décembre"};
        i_ = j + 4;
        return Say((n == 1 ? std::string("premier") : NumberWords(n)) + " " + kMonths[m - 1] +
                   " " + NumberWords(y));
      }
    }
    // A fraction a/b: b in an ordinal (halves, thirds, quarters apart).
    if (Is(j, Token::kSymbol, "/") && Is(j + 1, Token::kNumber) && !Is(j + 2, Token::kSymbol, "/")) {
      uint64_t d = Value(t_[j + 1].text);
      i_ = j + 2;
      return Fraction(n, d);
    }
    // A decimal: 3,5 or 3.5.
    if ((Is(j, Token::kSymbol, ",") || Is(j, Token::kSymbol, ".")) && Is(j + 1, Token::kNumber)) {
      std::string words = Whole(digits) + " virgule " + DecimalPart(t_[j + 1].text);
      i_ = j + 2;
      return Quantity(words, n, true);
    }
    i_ = j;
    return Quantity(digits, n, false);
  }

  std::string Whole(const std::string& digits, bool feminine = false) {
    uint64_t v = Value(digits);
    if (v == UINT64_MAX || digits.size() > 12) {
      std::string out;
      for (char c : digits) out += std::string(out.empty() ? "" : " ") + kUnits[c - '0'];
      return out;
    }
    return NumberWords(v, feminine);
  }
  std::string DecimalPart(const std::string& digits) {
    std::string out;
    size_t k = 0;
    while (k + 1 < digits.size() && digits[k] == '0') {
      out += "zéro ";
      ++k;
    }
    return out + Whole(digits.substr(k));
  }

  // A number (its digits, or already its words when `inWords`) and what follows it closely:
  // a unit, an hour, a percentage, an ordinal ending, a noun.
  void Quantity(const std::string& number, uint64_t n, bool inWords) {
    auto words = [&](bool feminine) { return inWords ? number : Whole(number, feminine); };
    bool product = Is(i_, Token::kWord) && (t_[i_].text == "x" || t_[i_].text == "X") &&
                   Is(NextSolid(i_ + 1), Token::kNumber);
    if (Is(i_, Token::kWord) && !product) {
      std::string w = t_[i_].text;
      std::string lw = Lower(w);
      if (!inWords && (lw == "er" || lw == "re" || lw == "ère")) {
        ++i_;
        return Say(n == 1 ? (lw == "er" ? "premier" : "première") : OrdinalWords(n));
      }
      if (!inWords && (lw == "e" || lw == "è" || lw == "ème" || lw == "eme" || lw == "ième")) {
        ++i_;
        return Say(OrdinalWords(n));
      }
      // 12h30: the minutes follow the hour without their unit.
      if (w == "h" && Is(i_ + 1, Token::kNumber)) {
        std::string minutes = Whole(t_[i_ + 1].text);
        i_ += 2;
        return Say(words(true) + (n >= 2 ? " heures " : " heure ") + minutes);
      }
      if (const Unit* u = FindUnit(w)) {
        ++i_;
        return Say(words(u->feminine) + " " + std::string(n >= 2 ? u->plural : u->singular));
      }
      // 100ans, 3mois: the noun as written.
      ++i_;
      return Say(words(IsFeminine(lw)) + " " + lw);
    }
    size_t k = NextSolid(i_);
    if (Is(k, Token::kSymbol, "%")) {
      i_ = k + 1;
      return Say(words(false) + " pour cent");
    }
    if (Is(k, Token::kSymbol, "€")) {
      i_ = k + 1;
      return Say(words(false) + (n >= 2 ? " euros" : " euro"));
    }
    if (Is(i_, Token::kSymbol, "°")) {
      ++i_;
      return Say(words(false) + (n >= 2 ? " degrés" : " degré"));
    }
    // "1 heure", "21 cases": the noun after a blank makes the number feminine too.
    bool feminine = Is(i_, Token::kSpace) && Is(i_ + 1, Token::kWord) &&
                    IsFeminine(Lower(t_[i_ + 1].text));
    Say(words(feminine));
  }

  void Fraction(uint64_t n, uint64_t d) {
    std::string num = NumberWords(n);
    std::string den;
    bool plural = n >= 2;
    if (d == 0 || d == 1 || d > 1000) {
      den = "sur " + NumberWords(d);
    } else if (d == 2) {
      den = plural ? "demis" : "demi";
    } else if (d == 3) {
      den = "tiers";
    } else if (d == 4) {
      den = plural ? "quarts" : "quart";
    } else {
      den = OrdinalWords(d) + (plural ? "s" : "");
    }
    // 1/2h, 3/4h, 1/4min: of an hour, of a minute.
    if (Is(i_, Token::kWord)) {
      if (const Unit* u = FindUnit(t_[i_].text)) {
        ++i_;
        if (n == 1 && d == 2 && u->feminine) return Say("une demi-" + std::string(u->singular));
        std::string unit(u->singular);
        bool elide = unit[0] == 'h' || unit[0] == 'a' || unit[0] == 'o';
        return Say(num + " " + den + (elide ? " d'" : " de ") + unit);
      }
    }
    Say(num + " " + den);
  }

  // ---- words: class names, abbreviations, letters ----
  void Word() {
    std::string w = t_[i_].text;
    std::string lw = Lower(w);
    size_t j = i_ + 1;
    if ((lw == "ce" || lw == "cm") && Is(j, Token::kNumber) && (t_[j].text == "1" || t_[j].text == "2") &&
        !Is(j + 1, Token::kNumber)) {
      i_ = j + 1;
      return Say(std::string(lw == "ce" ? "cé eu " : "cé ème ") + (t_[j].text == "1" ? "un" : "deux"));
    }
    if (w == "CP" || w == "cp") {
      ++i_;
      return Say("cé pé");
    }
    if (lw == "n" && Is(j, Token::kSymbol, "°")) {
      i_ = j + 1;
      return Say("numéro");
    }
    if ((lw == "ex" || lw == "env" || lw == "etc") && Is(j, Token::kSymbol, ".")) {
      i_ = j + 1;
      return Say(lw == "ex" ? "par exemple" : lw == "env" ? "environ" : "et cetera");
    }
    if (lw == "etc" || lw == "mme" || lw == "mlle") {
      ++i_;
      return Say(lw == "etc" ? "et cetera" : lw == "mme" ? "madame" : "mademoiselle");
    }
    // x between two numbers: a product.
    if ((w == "x" || w == "X") && IsNumberAround(i_)) {
      ++i_;
      return Say("fois");
    }
    ++i_;
    Say(AllCapitals(w) && w.size() > 1 ? Lower(w) : w);
  }

  bool IsNumberAround(size_t i) const {
    const Token* before = PrevSolid(i);
    size_t k = NextSolid(i + 1);
    return before && (before->kind == Token::kNumber || before->text == ")") &&
           Is(k, Token::kNumber);
  }

  // ---- operators and punctuation ----
  void Symbol() {
    std::string s = t_[i_].text;
    bool blankBefore = i_ > 0 && t_[i_ - 1].kind == Token::kSpace;
    const Token* before = PrevSolid(i_);
    size_t k = NextSolid(i_ + 1);
    ++i_;
    if (s == "+") return Say("plus");
    if (s == "=") return Say("égale");
    if (s == "*" || s == "×") return Say(IsOperand(before) ? "fois" : "");
    if (s == "÷") return Say("divisé par");
    if (s == "<") return Say("est plus petit que");
    if (s == ">") return Say("est plus grand que");
    if (s == "%") return Say("pour cent");
    if (s == "€") return Say("euros");
    if (s == "&") return Say("et");
    if (s == "/") return Say(IsOperand(before) && k < t_.size() ? "sur" : "");
    if (s == ":" && before && before->kind == Token::kNumber && Is(k, Token::kNumber)) {
      return Say("divisé par");
    }
    if (s == "-" || s == "–" || s == "—") {
      bool numberAfter = Is(k, Token::kNumber);
      bool operandBefore = before && (before->kind == Token::kNumber || before->text == ")");
      bool startsTerm = !before || before->kind == Token::kSymbol || blankBefore;
      if (numberAfter && (operandBefore || startsTerm)) return Say("moins");
      // between words ("double-de-11", "Écris-la"): a pause no longer than a blank
      if (!out_.empty() && out_.back() != ' ') out_ += ' ';
      return;
    }
    if (s == "." || s == "," || s == "!" || s == "?" || s == ";" || s == ":") {
      // "!!" is one exclamation
      if (!out_.empty() && out_.back() == s[0]) return;
      return Punctuate(s, blankBefore);
    }
    // brackets, quotes and other signs: a blank
    if (!out_.empty() && out_.back() != ' ') out_ += ' ';
  }

  std::vector<Token> t_;
  size_t i_ = 0;
  std::string out_;
};

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  return s.substr(k);
}

}  // namespace

std::string NumberWords(uint64_t n, bool feminine) {
  std::string out;
  if (n >= 1000000000000ull) {
    std::string digits = std::to_string(n);
    for (char c : digits) out += std::string(out.empty() ? "" : " ") + kUnits[c - '0'];
    return out;
  }
  auto group = [&](uint64_t value, const char* one, const char* many) {
    if (value == 0) return;
    if (!out.empty()) out += ' ';
    out += Below1000(unsigned(value), false) + " " + (value == 1 ? one : many);
  };
  group(n / 1000000000, "milliard", "milliards");
  group(n / 1000000 % 1000, "million", "millions");
  uint64_t thousands = n / 1000 % 1000;
  if (thousands) {
    if (!out.empty()) out += ' ';
    out += thousands == 1 ? "mille" : Below1000(unsigned(thousands), true) + " mille";
  }
  uint64_t rest = n % 1000;
  if (rest || out.empty()) {
    if (!out.empty()) out += ' ';
    out += Below1000(unsigned(rest), false);
  }
  if (feminine && EndsWith(out, "un") && (out.size() == 2 || out[out.size() - 3] == ' ' ||
                                          out[out.size() - 3] == '-')) {
    out += 'e';
  }
  return out;
}

std::string OrdinalWords(uint64_t n) {
  if (n == 1) return "premier";
  std::string w = NumberWords(n);
  if (EndsWith(w, "cinq")) return w + "uième";
  if (EndsWith(w, "neuf")) {
    w.back() = 'v';
    return w + "ième";
  }
  if (EndsWith(w, "e") || EndsWith(w, "vingts") || EndsWith(w, "cents")) w.pop_back();
  return w + "ième";
}

std::string ToWords(std::string_view text) {
  std::vector<Token> tokens = Tokenise(text);
  // A card that holds no word is read as a child needs it: the sign named, the letter
  // spelt.
  std::vector<const Token*> solid;
  for (const Token& t : tokens)
    if (t.kind != Token::kSpace) solid.push_back(&t);
  if (solid.size() == 1) {
    const Token& t = *solid[0];
    if (t.text == "?") return "point d'interrogation";
    if (t.text == "!") return "point d'exclamation";
    if (t.kind == Token::kWord && t.text.size() == 1) return "la lettre " + LetterName(t.text[0]);
  }
  return Trim(Speaker(std::move(tokens)).Run());
}

}  // namespace speech
