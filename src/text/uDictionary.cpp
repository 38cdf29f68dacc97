#include "text/uDictionary.h"

std::string Translate(std::string_view text) { return std::string(text); }
