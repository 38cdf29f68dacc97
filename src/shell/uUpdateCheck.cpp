/*
 * Turns the version text received from the web into the answer shown to the user, and builds the
 * addresses involved. UpdateAnswer parses both versions, compares them and picks outcome and
 * message from the order; it does no transfer itself, so the caller passes in the received text or
 * the error.
 */
#include "shell/uUpdateCheck.h"

#include "platform/uProjectInfo.h"
#include "shell/uCommon.h"
#include "storage/uDIniFile.h"
#include "text/uStrings.h"

TVersion ParseVersion(std::string_view text) {
  TVersion version{};
  const std::string trimmed = Trim(text);
  if (trimmed == "N/A") return version;
  std::size_t pos = 0;
  for (std::size_t part = 0; part < version.size(); ++part) {
    const std::size_t start = pos;
    std::uint64_t value = 0;
    while (pos < trimmed.size() && trimmed[pos] >= '0' && trimmed[pos] <= '9') {
      // Capping at every digit keeps the 64-bit product from overflowing and makes the later cast
      // to 32 bits lossless.
      value =
          std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(trimmed[pos] - '0'), UINT32_MAX);
      ++pos;
    }
    if (pos == start) break; // no number: the rest stays 0
    version[part] = static_cast<std::uint32_t>(value);
    // Three dots between the four parts; the build number may be followed by "+" and more.
    if (part == version.size() - 1 || pos >= trimmed.size() || trimmed[pos] != '.') break;
    ++pos;
  }
  return version;
}

int CompareVersions(const TVersion& a, const TVersion& b) {
  // Parts compare as numbers, so 1.10 is newer than 1.9; the first difference decides.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

std::string ProgramWebAddress() {
  std::string address = WebAddress;
  if (TDIniFile* ini = MainIni()) address = ini->ReadString("Options", "WebAddress", WebAddress);
  // The address builders below simply append the file name, so the slash must already be there.
  if (!address.empty() && address.back() != '/') address.push_back('/');
  return address;
}

std::string VersionFileUrl(std::string_view webAddress) {
  return std::string(webAddress) + "version.txt";
}

std::string DownloadUrl(std::string_view webAddress) {
  return std::string(webAddress) + InternalName + ".zip";
}

TUpdateAnswer UpdateAnswer(bool received, std::string_view webText, std::string_view ownVersion,
                           std::string_view webAddress, std::string_view error, bool verbose) {
  TUpdateAnswer answer;
  const std::string web = Trim(webText);
  // Outcome keeps its initial uoFailed here.
  if (!received || web == "?") {
    answer.Text = "%1, can not receive project version from %2!";
    answer.Params = {std::string(error), VersionFileUrl(webAddress)};
    return answer;
  }
  const std::string own(ownVersion);
  const int order = CompareVersions(ParseVersion(web), ParseVersion(own));
  if (order > 0) {
    answer.Outcome = uoNewerOnWeb;
    answer.Text =
        "New version " + web + " is available. Your version is " + own + ". Do you want to download it?";
    answer.DownloadUrl = DownloadUrl(webAddress);
  } else if (order < 0) {
    answer.Outcome = uoNewerHere;
    answer.Text = "You are using newer version " + own + " that version " + web + " on the web!";
  } else {
    answer.Outcome = uoSame;
    // Without verbose the text stays empty, which means nothing is shown.
    if (verbose) answer.Text = "You are using the latest version " + own + ".";
  }
  return answer;
}
