#pragma once
// The translation of user-interface texts. Until a language file is chosen every text is its own
// translation, so any unit may call Translate from the start.

#include <string>
#include <string_view>

std::string Translate(std::string_view text);
