#pragma once
// A reader of small record files: one record per line, fields separated by a tab, "," or ";", with
// double quotes around fields that contain separators ("" inside quotes is one quote). Lines come
// through TFile, so UTF-8 files with or without a byte-order mark and Windows-1250 files are read
// alike. The language files of the dictionary are its main reader.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "storage/uFile.h"
#include "text/uTypes.h"

class TCSVFile {
public:
  static constexpr int MaxColumns = 255;

  // columnCount 0 returns as many fields as a line has; otherwise exactly columnCount.
  explicit TCSVFile(std::int32_t columnCount = 0);
  ~TCSVFile();
  TCSVFile(const TCSVFile&) = delete;
  TCSVFile& operator=(const TCSVFile&) = delete;

  bool Open(std::string_view fileName);
  // The next record; empty (or columnCount empty fields) at the end or when no file is open.
  void ReadRecord(TArrayOfString& fields);
  bool Eof() const;
  // Closes the file; the column map is emptied, so the reader is not used again.
  bool Close();

  std::int32_t ColumnCount = 0;
  std::int32_t RecordCount = 0;
  // For each field position of a line, the index in the record it goes to; negative drops it.
  std::array<std::int32_t, MaxColumns> ColumnMap{};
  bool AllowComments = false;

private:
  std::unique_ptr<TFile> File;
};

// Splits one line as ReadRecord does (without the skipping of empty and comment lines).
void SplitCSVLine(std::string_view line, TArrayOfString& fields, std::int32_t columnCount,
                  const std::array<std::int32_t, TCSVFile::MaxColumns>& columnMap);
