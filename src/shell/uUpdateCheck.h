#pragma once
// The rules of the check for a newer version: where the version file and the download are, how a
// version text is read and compared, and which of the three answers the user gets. The download
// itself runs in the desktop program on a worker thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Four parts read from "major.minor.release.build" (a "+" and anything after it may follow); a part
// that is no number ends the reading and leaves the remaining parts 0; "N/A" is 0.0.0.0.
using TVersion = std::array<std::uint32_t, 4>;
TVersion ParseVersion(std::string_view text);
// -1, 0 or 1, part by part from the first.
int CompareVersions(const TVersion& a, const TVersion& b);

enum TUpdateOutcome : std::uint8_t {
  uoFailed,     // the version file could not be received
  uoNewerOnWeb, // ask whether to download
  uoNewerHere,  // inform: this version is newer than the one on the web
  uoSame        // inform, and only when the user asked
};

struct TUpdateAnswer {
  TUpdateOutcome Outcome = uoFailed;
  std::string Text; // the English message for the message functions; empty when nothing is shown
  std::vector<std::string> Params;
  std::string DownloadUrl; // for uoNewerOnWeb
};

// The program's web address: the setting "WebAddress" of section "Options" of the main options
// file, or the address built into the program.
std::string ProgramWebAddress();

// The address of the version file and of the download below the program's web address.
std::string VersionFileUrl(std::string_view webAddress);
std::string DownloadUrl(std::string_view webAddress);

// The answer for a received version text (webText "?" or failed: error names the failure).
TUpdateAnswer UpdateAnswer(bool received, std::string_view webText, std::string_view ownVersion,
                           std::string_view webAddress, std::string_view error, bool verbose);
