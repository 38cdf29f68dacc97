#pragma once
// The main of the widget benchmarks: an application on the offscreen platform unless another one
// was asked for, then the registered benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>

inline int RunGuiBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
