#pragma once
// Finds the texts of the program that the user reads, so the language files can be checked and
// completed: string literals given to the translation and message functions and to the Qt calls
// that set captions, and every literal of a declaration that a comment marks as "shown translated".
// Texts built by code in other ways are found at run time by walking the windows (FormTexts).

#include <string>
#include <string_view>
#include <vector>

struct TFoundText {
  std::string Text;  // accelerator marks removed, blanks trimmed
  std::string Where; // file:line
};

// The texts of one source file's content.
std::vector<TFoundText> ScanSourceText(std::string_view source, std::string_view fileName);
// Every .cpp and .h below the folder, except the terminal front end (which is English only).
std::vector<TFoundText> ScanSourceTree(const std::string& srcFolder);
// A text worth translating: it holds a letter outside "%1"-style placeholders.
bool TranslatableText(std::string_view text);
