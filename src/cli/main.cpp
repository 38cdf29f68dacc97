#include <iostream>

#include "cli/uCli.h"

int main(int argc, char* argv[]) {
  try {
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "Fatal Error: " << e.what() << "\n";
    return 1;
  }
}
