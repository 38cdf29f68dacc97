// Field reading, scanning, replacing and number text driven by arbitrary bytes: every line of a
// tournament file passes through these, so no input may crash them or make them loop.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "text/uOutputFormat.h"
#include "text/uStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::size_t pos = 1;
  std::size_t fields = 0;
  while (pos <= text.size() + 1) {
    ReadToChar(text, pos, '\t');
    if (++fields > text.size() + 1) std::abort(); // the position must advance
  }
  pos = 1;
  while (pos <= text.size()) {
    const std::size_t before = pos;
    ReadToNewLine(text, pos);
    if (pos <= before) std::abort();
  }
  pos = 1;
  const std::int64_t scanned = ScanInteger64(text, pos);
  if (pos < 1 || pos > text.size() + 1) std::abort();

  if (UpperCaseCP(text).size() != text.size()) std::abort();
  const std::size_t half = text.size() / 2;
  const std::string_view sub = text.substr(half, 3);
  const std::size_t found = PosEx(sub, text, half % 7, text.size() - half);
  if (found != 0 && text.compare(found - 1, sub.size(), sub) != 0) std::abort();

  std::string s(text);
  const std::vector<std::string> olds = {std::string(text.substr(0, 2)), "%1", std::string(sub)};
  const std::vector<std::string> news = {"[x]", std::string(text.substr(half)), ""};
  ReplaceSeveral(s, olds, news);
  ReplaceAll(s, sub, "yy");
  IdentifierFromText(text);
  RemoveAccelerators(text);

  std::int32_t decimals = 0;
  if (size >= 4) std::memcpy(&decimals, data, 4);
  NumericBase = static_cast<std::uint8_t>(size % 40);
  for (TOutputForm form : {ofFile, ofHtml, ofDisplay}) {
    NumberToText(scanned, form == ofFile ? decimals : decimals % 80, form); // huge counts only once
    RealToText(static_cast<long double>(scanned) / 7.0L, form);
    ByteSizeText(scanned, form);
    DurationText(scanned, static_cast<TDurationDisplay>(size % 5), decimals % 5, size % 2 == 0, form);
    DateTimeText(static_cast<double>(scanned) / 1000.0, decimals % 4, form);
  }
  MaskNumber(text.substr(0, 32), scanned);
  NumericBase = 10;
  return 0;
}
