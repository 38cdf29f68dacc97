#pragma once
// Every message shown to the user: information, warnings, errors, questions and system errors.
// Messages are logged at their level and shown through the message presenter port.

#include <string>
#include <string_view>
#include <vector>

#include "platform/uMessagePresenter.h"
#include "text/uTypes.h"

using TDlgButtons = unsigned; // bit set over TDlgButton indexes

constexpr TDlgButtons ButtonBit(TDlgButton b) { return 1u << b; }
inline constexpr TDlgButtons mbYesNo = ButtonBit(mbYes) | ButtonBit(mbNo);
inline constexpr TDlgButtons mbYesNoCancel = mbYesNo | ButtonBit(mbCancel);
inline constexpr TDlgButtons mbYesYesToAllNoNoToAll = mbYesNo | ButtonBit(mbYesToAll) | ButtonBit(mbNoToAll);
inline constexpr TDlgButtons mbRetryIgnore = ButtonBit(mbRetry) | ButtonBit(mbIgnore);

// "%1", "%2", ... replaced by the parameters in apostrophes.
std::string ReplaceParams(std::string_view text, const std::vector<std::string>& params);

void ShowMessage(TMessageLevel level, std::string_view text, const std::vector<std::string>& params = {});
void Information(std::string_view text, const std::vector<std::string>& params = {});
void Warning(std::string_view text, const std::vector<std::string>& params = {});
void Error(std::string_view text, const std::vector<std::string>& params = {});
// Asks; the chosen button, mbCancel when none was chosen.
TDlgButton Confirmation(std::string_view text, TDlgButtons buttons);
// Asks "Retry" or "Ignore"; true unless "Ignore" was chosen.
bool ErrorRetry(std::string_view text);
