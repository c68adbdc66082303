#include "platform/speech/words.h"

#include <gtest/gtest.h>

#include <string>

namespace speech {
namespace {

struct Case {
  const char* text;
  const char* words;
};

void ExpectAll(const std::initializer_list<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(ToWords(c.text), c.words) << "text: " << c.text;
}

TEST(Words, Numbers) {
  struct N {
    uint64_t n;
    const char* words;
  };
  for (const N& c : std::initializer_list<N>{
           {0, "zéro"}, {1, "un"}, {16, "seize"}, {17, "dix-sept"}, {21, "vingt et un"},
           {22, "vingt-deux"}, {70, "soixante-dix"}, {71, "soixante et onze"},
           {77, "soixante-dix-sept"}, {80, "quatre-vingts"}, {81, "quatre-vingt-un"},
           {91, "quatre-vingt-onze"}, {99, "quatre-vingt-dix-neuf"}, {100, "cent"},
           {101, "cent un"}, {200, "deux cents"}, {280, "deux cent quatre-vingts"},
           {310, "trois cent dix"}, {1000, "mille"}, {2000, "deux mille"},
           {80000, "quatre-vingt mille"}, {200000, "deux cent mille"},
           {1000000, "un million"}, {2000001, "deux millions un"}}) {
    EXPECT_EQ(NumberWords(c.n), c.words) << c.n;
  }
  EXPECT_EQ(NumberWords(21, true), "vingt et une");
  EXPECT_EQ(NumberWords(1, true), "une");
  EXPECT_EQ(NumberWords(11, true), "onze");
  for (const N& c : std::initializer_list<N>{{1, "premier"}, {2, "deuxième"}, {3, "troisième"},
                                             {4, "quatrième"}, {5, "cinquième"}, {9, "neuvième"},
                                             {10, "dixième"}, {12, "douzième"}, {21, "vingt et unième"},
                                             {80, "quatre-vingtième"}, {100, "centième"},
                                             {1000, "millième"}}) {
    EXPECT_EQ(OrdinalWords(c.n), c.words) << c.n;
  }
}

TEST(Words, Fractions) {
  ExpectAll({{"3/4", "trois quarts"},
             {"1/4", "un quart"},
             {"7/10", "sept dixièmes"},
             {"5/12", "cinq douzièmes"},
             {"1/2", "un demi"},
             {"3/2", "trois demis"},
             {"2/3", "deux tiers"},
             {"1/100", "un centième"},
             {"99/100", "quatre-vingt-dix-neuf centièmes"},
             {"1/5", "un cinquième"},
             {"4/1", "quatre sur un"},
             {"4/0", "quatre sur zéro"},
             {"1/2h", "une demi-heure"},
             {"3/4h", "trois quarts d'heure"},
             {"1/4min", "un quart de minute"},
             {"Le disque vaut 1/2.", "Le disque vaut un demi."}});
}

TEST(Words, Operators) {
  ExpectAll({{"2x3", "deux fois trois"},
             {"2*3", "deux fois trois"},
             {"10x9", "dix fois neuf"},
             {"2 X 3", "deux fois trois"},
             {"12+7", "douze plus sept"},
             {"9-4", "neuf moins quatre"},
             {"-3", "moins trois"},
             {"3+2=5", "trois plus deux égale cinq"},
             {"12:4", "douze divisé par quatre"},
             {"5<7", "cinq est plus petit que sept"},
             {"(2+3)x4", "deux plus trois fois quatre"},
             {"RAC(16)", "rac seize"},
             {"double-de-11", "double de onze"},
             {"moitié-de-160", "moitié de cent soixante"}});
}

TEST(Words, DecimalsTimesPercentagesUnits) {
  ExpectAll({{"3,5", "trois virgule cinq"},
             {"0,25", "zéro virgule vingt-cinq"},
             {"0,05", "zéro virgule zéro cinq"},
             {"2.5", "deux virgule cinq"},
             {"12h30", "douze heures trente"},
             {"1h05", "une heure cinq"},
             {"1h", "une heure"},
             {"24h", "vingt-quatre heures"},
             {"21h", "vingt et une heures"},
             {"60min", "soixante minutes"},
             {"1min30s", "une minute trente secondes"},
             {"1min", "une minute"},
             {"100ans", "cent ans"},
             {"1semaine", "une semaine"},
             {"1jour", "un jour"},
             {"5cm", "cinq centimètres"},
             {"1 heure", "une heure"},
             {"25%", "vingt-cinq pour cent"},
             {"tu n'as que 55 %, (il faut 76%)",
              "tu n'as que cinquante-cinq pour cent, il faut soixante-seize pour cent"},
             {"3€", "trois euros"}});
}

TEST(Words, ClassNamesAbbreviationsOrdinals) {
  ExpectAll({{"CP", "cé pé"},
             {"CE1", "cé eu un"},
             {"CE2", "cé eu deux"},
             {"cm2", "cé ème deux"},
             {"CM1", "cé ème un"},
             {"n°3", "numéro trois"},
             {"n° 12", "numéro douze"},
             {"ex. 4", "par exemple quatre"},
             {"1er", "premier"},
             {"1re", "première"},
             {"2e", "deuxième"},
             {"6ème", "sixième"},
             {"Mme Dupré", "madame Dupré"},
             {"03/01/2027", "trois janvier deux mille vingt-sept"},
             {"1/8/27", "premier août vingt-sept"},
             {"32/1/2027", "trente-deux sur un sur deux mille vingt-sept"}});
}

TEST(Words, CardsAndMessages) {
  ExpectAll({{"?", "point d'interrogation"},
             {" ? ", "point d'interrogation"},
             {"!", "point d'exclamation"},
             {"b", "la lettre bé"},
             {"A", "la lettre a"},
             {"w", "la lettre double vé"},
             {"LES FRACTIONS", "les fractions"},
             {"Vérifier", "Vérifier"},
             {"ÉCRIS", "écris"},
             {"c'est réussi!!", "c'est réussi!"},
             {"Tu t'es trompé.", "Tu t'es trompé."},
             {"Entre ton code :", "Entre ton code :"},
             {"Quelle fraction de la bande\rest coloriée ?",
              "Quelle fraction de la bande est coloriée ?"},
             {"Il y a 2 éléments\risolés.", "Il y a deux éléments isolés."},
             {"", ""}});
}

}  // namespace
}  // namespace speech
