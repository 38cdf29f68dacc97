// A tie-break list as typed on the command line or read from a settings file: any text is either
// refused with a message or read into a list whose written form reads back into the same list.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/uTieBreaks.h"
#include "silent_presenter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPresenter();
  const std::string text(reinterpret_cast<const char*>(data), size);
  TTieBreakList list;
  std::string message;
  if (!ParseTieBreakList(text, list, message)) {
    if (message.empty() || !list.Default) std::abort(); // refused: said why, the list untouched
    return 0;
  }
  TTieBreakList back;
  if (!ParseTieBreakList(TieBreakListText(list), back, message) || !(back == list)) std::abort();
  return 0;
}
