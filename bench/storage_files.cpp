// Reading a large text file line by line with TFile::ReadLn, against "wc -l" on the same file, and
// loading and saving an INI file of 10,000 keys. The inputs are generated in a temporary folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/uMessagePresenter.h"
#include "storage/uDIniFile.h"
#include "storage/uFile.h"

namespace {

const std::string& ScratchDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/zendrik-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return std::string(made ? made : "/tmp") + "/";
  }();
  return dir;
}

// About 50 MB of player-list-like lines, mostly ASCII with some UTF-8.
const std::string& TextFile() {
  static const std::string name = [] {
    const std::string file = ScratchDir() + "big.txt";
    std::ofstream out(file, std::ios::binary);
    std::string line;
    std::size_t written = 0;
    for (int i = 0; written < 50'000'000; ++i) {
      line = std::to_string(i) + "\tNov\xC3\xA1k, Petr " + std::to_string(i % 977) + "\t1975-03-0" +
             std::to_string(i % 9 + 1) + "\t" + std::to_string(1500 + i % 900) + "\tSK Club " +
             std::to_string(i % 61) + "\tFM\r\n";
      out << line;
      written += line.size();
    }
    return file;
  }();
  return name;
}

void BM_ReadLn(benchmark::State& state) {
  const std::string& name = TextFile();
  for (auto _ : state) {
    TFile file;
    file.Open(name, fmReadOnly);
    std::string line;
    std::size_t lines = 0;
    while (file.ReadLn(line)) ++lines;
    file.Close();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(name)));
}
BENCHMARK(BM_ReadLn)->Unit(benchmark::kMillisecond);

// The reference: the same file counted by "wc -l" (process start included, output discarded).
void BM_WcL(benchmark::State& state) {
  const std::string command = "wc -l '" + TextFile() + "' > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond);

const std::string& IniFile() {
  static const std::string name = [] {
    const std::string file = ScratchDir() + "big.ini";
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF\r\n";
    for (int s = 0; s < 100; ++s) {
      out << (s ? "\r\n" : "") << "[Section " << s << "]\r\n";
      for (int k = 0; k < 100; ++k) out << "Key" << k << "=Value " << s * 100 + k << "\r\n";
    }
    return file;
  }();
  return name;
}

void BM_IniLoad(benchmark::State& state) {
  const std::string& name = IniFile();
  for (auto _ : state) {
    TDIniFile ini(name);
    benchmark::DoNotOptimize(ini.ReadString("Section 99", "Key99", ""));
  }
}
BENCHMARK(BM_IniLoad)->Unit(benchmark::kMillisecond);

void BM_IniSaveChanged(benchmark::State& state) {
  TDIniFile ini(IniFile());
  const std::string target = ScratchDir() + "saved.ini";
  int round = 0;
  for (auto _ : state) {
    ini.WriteString("Section 0", "Key0", std::to_string(++round)); // changed: really written
    benchmark::DoNotOptimize(ini.SaveToFile(target));
  }
}
BENCHMARK(BM_IniSaveChanged)->Unit(benchmark::kMillisecond);

void BM_IniSaveUnchanged(benchmark::State& state) {
  TDIniFile ini(IniFile());
  const std::string target = ScratchDir() + "same.ini";
  ini.SaveToFile(target);
  for (auto _ : state) benchmark::DoNotOptimize(ini.SaveToFile(target));
}
BENCHMARK(BM_IniSaveUnchanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  static THeadlessMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(ScratchDir());
  return 0;
}
