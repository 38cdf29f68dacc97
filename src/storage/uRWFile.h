#pragma once
// The settings convention: an object that keeps options offers one reader/writer routine taking a
// Save flag, and a file object reads or writes itself whole through RWFile.

#include <string>

// A bound reader/writer routine: Code called with Object. Two handlers are the same registration
// when both the routine and the object agree.
struct TRWOptions {
  void* Object = nullptr;
  void (*Code)(void* object, bool save) = nullptr;
  explicit operator bool() const { return Code != nullptr; }
  void operator()(bool save) const { Code(Object, save); }
  bool operator==(const TRWOptions&) const = default;
};

// The handler of a member function: RWHandler<&TfMain::RWOptions>(mainForm).
template <auto Method, class TObject> TRWOptions RWHandler(TObject& object) {
  return {&object, [](void* o, bool save) { (static_cast<TObject*>(o)->*Method)(save); }};
}

class TRWFile {
public:
  explicit TRWFile(std::string fileName = {}) : FileName(std::move(fileName)) {}
  virtual ~TRWFile() = default;
  TRWFile(const TRWFile&) = delete;
  TRWFile& operator=(const TRWFile&) = delete;
  // Reads (save false) or writes (save true) the whole object.
  virtual void RWFile(bool save) = 0;

  std::string FileName;
};
