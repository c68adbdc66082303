// The results of a class, read from its folder of score files with the programs' own
// reader; and a school: a folder whose sub-folders are classes. Every text here is UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace teacher {

inline constexpr int kSuccessLine = 76;  // a run counts as a success from this score on

struct Result {
  std::string program, exercise;  // the record's key; exercise empty for the fractions program
  int attempts = 0;
  int best = 0;
  bool Succeeded() const { return best >= kSuccessLine; }
};

struct Pupil {
  std::string code, surname, firstName, className;
  std::vector<Result> results;  // in file order
  std::string Name() const;     // "NOM Prénom": the surname in capitals
};

// A score file that could not be read, or only in part, and why (in French).
struct FileProblem {
  std::string file;
  std::string reason;
};

// One column of the report: an exercise of a program, and how the class did in it.
struct Exercise {
  std::string program, exercise;
  std::string Label() const;  // "PROGRAMME exercice", or the program alone
  int tried = 0;              // pupils with a result
  int succeeded = 0;          // pupils whose best reaches the success line
  long bestSum = 0;
  int Average() const;        // rounded; 0 when nobody tried
};

struct ClassResults {
  std::string name;  // the folder's own name
  std::string dir;   // the folder, as given (code page 437, as paths are inside the suite)
  std::vector<Pupil> pupils;       // by code
  std::vector<FileProblem> problems;
  std::vector<Exercise> exercises;  // by program, then exercise
  // cell[p][e]: index into pupils[p].results of exercise e, or -1.
  std::vector<std::vector<int>> cell;

  const Exercise* Find(const std::string& program, const std::string& exercise) const;
  const Result* At(size_t pupil, size_t exercise) const {
    int i = cell[pupil][exercise];
    return i < 0 ? nullptr : &pupils[pupil].results[size_t(i)];
  }
};

// Reads every score file of the folder (dir: code page 437 path). Never writes.
ClassResults ReadClass(std::string_view dir);

struct SchoolResults {
  std::string name;
  std::vector<ClassResults> classes;  // by folder name
  bool IsSchool() const { return isSchool; }
  bool isSchool = false;
};

// Every exercise of every class, by program then exercise.
std::vector<std::pair<std::string, std::string>> SchoolExercises(const SchoolResults& s);

// A folder holding score files is one class; a folder without any whose sub-folders hold
// some is a school of those classes (sub-folders without score files are left out).
SchoolResults ReadFolder(std::string_view dir);

// Capitals of the letters a-z and of the accented Latin letters (é: É).
std::string UpperCase(std::string_view utf8);

// The date of the day, "25/12/2026".
std::string Today();

}  // namespace teacher
