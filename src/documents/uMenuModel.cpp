#include "documents/uMenuModel.h"

#include <cctype>

std::string MenuText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

std::int32_t MenuItemNumber(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return -1;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return -1;
  std::int32_t number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

int MenuAccelerator(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] != '&') return std::tolower(static_cast<unsigned char>(caption[i + 1]));
      ++i;
    }
  return -1;
}

void AutoHotkeys(std::vector<TMenuEntry>& entries, std::string_view reserved) {
  std::string used(reserved);
  for (const TMenuEntry& entry : entries)
    if (const int key = MenuAccelerator(entry.Caption); key >= 0) used += static_cast<char>(key);
  for (TMenuEntry& entry : entries) {
    if (entry.Kind == mkSubMenu) AutoHotkeys(entry.Items);
    if (entry.Kind == mkSeparator || MenuAccelerator(entry.Caption) >= 0) continue;
    for (std::size_t i = 0; i < entry.Caption.size(); ++i) {
      const auto c = static_cast<unsigned char>(entry.Caption[i]);
      if (c == '&') {
        ++i;
        continue;
      }
      if (c >= 0x80 || !std::isalnum(c) || used.find(static_cast<char>(std::tolower(c))) != std::string::npos)
        continue;
      used += static_cast<char>(std::tolower(c));
      entry.Caption.insert(i, "&");
      break;
    }
  }
}

void UniqueHotkeys(std::vector<std::string>& captions, const std::vector<bool>& fixed) {
  auto isFixed = [&](std::size_t i) { return i < fixed.size() && fixed[i]; };
  std::string used;
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (const int key = MenuAccelerator(captions[i]); isFixed(i) && key >= 0) used += static_cast<char>(key);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (isFixed(i)) continue;
    const int key = MenuAccelerator(captions[i]);
    if (key >= 0 && used.find(static_cast<char>(key)) == std::string::npos) {
      used += static_cast<char>(key);
      continue;
    }
    if (key >= 0) {
      // The taken mark goes; "&&" stays a character.
      std::string& caption = captions[i];
      for (std::size_t k = 0; k + 1 < caption.size(); ++k)
        if (caption[k] == '&') {
          if (caption[k + 1] != '&') {
            caption.erase(k, 1);
            break;
          }
          ++k;
        }
    }
    open.push_back(i);
  }
  for (const std::size_t i : open) {
    std::string& caption = captions[i];
    for (std::size_t k = 0; k < caption.size(); ++k) {
      const auto c = static_cast<unsigned char>(caption[k]);
      if (c == '&') {
        ++k;
        continue;
      }
      const char lower = static_cast<char>(std::tolower(c));
      if (c >= 0x80 || !std::isalnum(c) || used.find(lower) != std::string::npos) continue;
      used += lower;
      caption.insert(k, "&");
      break;
    }
  }
}
