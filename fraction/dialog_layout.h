// What the exercise window can show, in figures: also what the teacher's checker and
// preview measure a series against. Header only, so that they need no part of the program.
#pragma once

namespace fraction::layout {

inline constexpr int kFieldCapacity = 5;  // characters of an answer field
// The picture's place: a picture of another size is drawn in it all the same.
inline constexpr int kPictureWidth = 176, kPictureHeight = 169;
// Question line k (from 1) is drawn kQuestionIndent pixels from the window's right edge
// at y = 25 + 15k: kQuestionColumns characters fit the window, and lines after the
// kQuestionRows-th run into the answer fields (at y = 98).
inline constexpr int kQuestionIndent = 230;
inline constexpr int kQuestionColumns = kQuestionIndent / 8;
inline constexpr int kQuestionRows = (98 - 25 - 8) / 15;

}  // namespace fraction::layout
