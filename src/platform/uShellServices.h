#pragma once
// The port to the desktop shell: opening a file or web address with its default program.
// Headless: the calls are recorded (tests read them back) and nothing is started.

#include <string>
#include <vector>

class TShellServices {
public:
  virtual ~TShellServices() = default;
  // Opens a file or address with the program the desktop associates with it; false when that failed.
  virtual bool OpenWithDefaultProgram(const std::string& fileOrAddress) = 0;
};

class TRecordingShellServices : public TShellServices {
public:
  bool OpenWithDefaultProgram(const std::string& fileOrAddress) override {
    Opened.push_back(fileOrAddress);
    return true;
  }
  std::vector<std::string> Opened;
};

TShellServices& ShellServices();
void SetShellServices(TShellServices* services); // nullptr restores the recording one
