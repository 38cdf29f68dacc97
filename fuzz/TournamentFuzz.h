#pragma once
// What the tournament file fuzz targets share: the scratch folder for the input file, the silent
// presenter (file questions give up at once) and a reset of what would pile up per input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "silent_presenter.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "storage/uWatch.h"

namespace TournamentFuzz {

inline const std::string& ScratchDir() {
  InstallSilentPresenter();
  return FuzzScratch::Folder();
}

// Writes the input to the scratch folder under that name; the full path.
inline std::string PutInput(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchDir() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// The history of shown messages would grow with every input.
inline void Forget() {
  ResetMessageHistory();
  ClearWatchList();
}

} // namespace TournamentFuzz
