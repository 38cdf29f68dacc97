#pragma once
// The port that lets pending user input run during a long operation (the pairing search),
// so that a cancel command can reach it. Headless: nothing to do.

class TEventPump {
public:
  virtual ~TEventPump() = default;
  virtual void ProcessMessages() {}
};

TEventPump& EventPump();
void SetEventPump(TEventPump* pump); // nullptr restores the headless pump; the caller keeps ownership
