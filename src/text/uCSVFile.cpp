/*
 * Reads a delimited text file record by record: ReadRecord fetches the next usable line,
 * SplitCSVLine cuts it into fields and StoreField puts each one where the column map sends it. A
 * reader starts with the identity map, which may be changed before reading. Closing an open file
 * sets the whole map to -1, which drops every field, so one reader serves one file.
 */
#include "text/uCSVFile.h"

#include <numeric>
#include <string>

namespace {
bool IsSeparator(char c) {
  return c == '\t' || c == ',' || c == ';';
}

// With columnCount above 0, fields must already hold that many strings, since only the variable
// mode grows it. There, sending position 0 to index 2 gives three fields, the first two empty.
void StoreField(TArrayOfString& fields, std::int32_t position, std::string text, std::int32_t columnCount,
                const std::array<std::int32_t, TCSVFile::MaxColumns>& columnMap) {
  if (position < 0 || position >= TCSVFile::MaxColumns) return;
  const std::int32_t target = columnMap[static_cast<std::size_t>(position)];
  if (target < 0) return;
  if (columnCount > 0) {
    if (position >= columnCount || target >= columnCount) return;
  } else if (static_cast<std::size_t>(target) >= fields.size()) {
    fields.resize(static_cast<std::size_t>(target) + 1);
  }
  fields[static_cast<std::size_t>(target)] = std::move(text);
}
} // namespace

TCSVFile::TCSVFile(std::int32_t columnCount) : ColumnCount(columnCount < 0 ? 0 : columnCount) {
  std::iota(ColumnMap.begin(), ColumnMap.end(), 0);
}

TCSVFile::~TCSVFile() {
  Close();
}

bool TCSVFile::Open(std::string_view fileName) {
  Close();
  File = std::make_unique<TFile>();
  if (File->Open(fileName, fmReadOnly)) return true;
  File.reset();
  return false;
}

bool TCSVFile::Eof() const {
  return !File || File->Eof();
}

bool TCSVFile::Close() {
  if (!File) return true;
  const bool ok = File->Close();
  File.reset();
  ColumnMap.fill(-1);
  return ok;
}

void SplitCSVLine(std::string_view line, TArrayOfString& fields, std::int32_t columnCount,
                  const std::array<std::int32_t, TCSVFile::MaxColumns>& columnMap) {
  std::string field;
  std::int32_t position = 0;
  bool quoted = false;
  // For example, a;"b;c""d" gives the fields a and b;c"d. A trailing separator adds an empty last
  // field, and an unclosed quote runs to the end of the line.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (!quoted && IsSeparator(c)) {
      StoreField(fields, position++, std::move(field), columnCount, columnMap);
      field.clear();
      continue;
    }
    if (c == '"') {
      if (!quoted) {
        quoted = true; // at the field's start or inside it: the quote itself is dropped
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else {
      field.push_back(c);
    }
  }
  StoreField(fields, position, std::move(field), columnCount, columnMap);
}

void TCSVFile::ReadRecord(TArrayOfString& fields) {
  fields.clear();
  if (!File) return;
  if (ColumnCount > 0) fields.assign(static_cast<std::size_t>(ColumnCount), std::string());
  std::string line;
  for (;;) {
    if (File->Eof() || !File->ReadLn(line)) return;
    // With AllowComments set, lines starting with "#" are returned as records; otherwise they are
    // skipped and not counted.
    if (!line.empty() && (AllowComments || line.front() != '#')) break;
  }
  SplitCSVLine(line, fields, ColumnCount, ColumnMap);
  ++RecordCount;
}
