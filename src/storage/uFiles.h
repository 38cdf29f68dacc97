#pragma once
// The program's folder layout and the file operations the rest of the program uses: path expansion
// and shortening (relative to the program's folder and through environment variables), whole-file
// reading and writing on top of TFile, copying, moving and deleting with a retry question, folder
// creation and listing, file times and the filter strings of file dialogs. Every folder name ends
// with "/". Failures are reported where they happen and returned as false.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "text/uTypes.h"

// The folder layout, computed on first use from the environment: $TMPDIR and $XDG_CONFIG_HOME (or
// $HOME/.config) are honoured, so tests point them at a scratch folder and call ResetFolders.
const std::string& StartDir();
const std::string& ExeFileName();
const std::string& WorkDir();
const std::string& GraphDir();
const std::string& SoundsDir();
const std::string& DataDir();
const std::string& TempDir();
// The program's private temporary folder: mode 0700, owned by the user, never a link.
const std::string& AppTempDir();
const std::string& LocalDataDir();
bool NotFirstRun();
const std::string& MainIniFileName();
const std::string& LogFileName();
// The user's documents folder (xdg-user-dir DOCUMENTS, else ~/Documents, else ~).
const std::string& PersonalDir();
const std::vector<TStringPair>& Environment();

// Recomputes the layout from the environment; a non-empty workDir replaces the program's folder.
void ResetFolders(const std::string& workDir = {});

// "%NAME%" replaced by the variable's value when it exists; other names and a lone "%" stay.
std::string ExpandEnvVars(std::string_view text);
// Relative names are taken against WorkDir (not the current folder); "\" becomes "/".
std::string FullPath(std::string_view name);
// The inverse: WorkDir removed, then a folder named by an environment variable written as %NAME%.
std::string ShortenPath(std::string_view name);
// The form of a name shown to the user: the full path with a name below the home folder written
// "~/...", never the stored form with %NAME% or a name relative to the program's folder.
std::string DisplayPath(std::string_view name);
std::string DelFileExt(std::string_view fileName);
// The folder part of a name, up to and including its last "/" (empty when there is none).
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
bool SameFileName(std::string_view a, std::string_view b);
std::string CanonicalFileName(std::string_view name);
std::string ExistingDir(std::string_view name);
bool FileExistsEx(std::string_view name);
bool DirectoryExistsEx(std::string_view name);
bool FileOrDirExists(std::string_view name);

// Whole-file operations. Texts are UTF-8; a file without a byte-order mark that is not valid UTF-8
// is read as Windows-1250.
bool ReadStringFromFile(std::string_view fileName, std::string& text);
bool ReadLinesFromFile(std::string_view fileName, TArrayOfString& lines);
bool ReadBlockFromFile(std::string_view fileName, std::vector<char>& buffer);
bool WriteBlockToFile(std::string_view fileName, const void* buffer, std::size_t size);
bool SameFileContent(std::string_view fileName, std::string_view text);
// Charset 0 writes the bytes, 1 adds the UTF-8 mark; a file whose content (after its mark) equals
// the text is left untouched. A rewrite replaces the file atomically.
bool WriteStringToFile(std::string_view fileName, std::string_view text, bool append = false,
                       std::uint8_t charset = 1);

// File operations that ask "Retry"/"Ignore" on failure.
bool CopyFile(std::string_view source, std::string_view target, bool failIfExists = false);
bool MoveFile(std::string_view source, std::string_view target);
bool DeleteFileEx(std::string_view fileName);
bool CreateDir(std::string_view folder);
bool CreateDirEx(std::string_view folder);

// File times as local date-times; Linux keeps no creation time, the status-change time stands in.
bool GetFileTimes(std::string_view fileName, double& creation, double& lastAccess, double& lastWrite);
bool GetFileModified(std::string_view fileName, double& lastWrite);
// The raw last-write time in nanoseconds since 1970 (0 when unknown), for exact comparisons.
bool GetFileWriteTime(std::string_view fileName, std::int64_t& nanoseconds, bool report = true);
double FileTimeToDateTime(std::int64_t nanoseconds);

// Lists FullPath(folder): folders (with "/" appended) and/or files, recursing when withPath;
// extensions without "." and compared without regard to case, empty = all.
void ReadDir(TArrayOfString& names, std::string_view folder, bool withPath, bool folders, bool files,
             const std::vector<std::string>& extensions = {}, bool sorted = true);

// A file dialog for a stored name starts in the nearest existing folder with the name part preset;
// the chosen file is stored shortened. The GUI's ExecuteFileDialog runs the dialog between the two.
struct TFileDialogStart {
  std::string Folder;
  std::string Name;
};
TFileDialogStart FileDialogStart(std::string_view fileName);
std::string FileDialogResult(std::string_view chosenFileName);

// Filter strings of file dialogs: "Text file (*.txt)|*.txt".
std::string FilterItem(std::string_view description, const std::vector<std::string>& extensions);
std::string AllFilesFilter();
std::string TextFileFilter();
std::string WaveFilter();
std::string DialogFilter(const std::vector<std::string>& extensions, const std::vector<std::string>& descriptions);

// Text conversion shared with TFile: valid UTF-8 stays, anything else is read as Windows-1250.
bool IsValidUtf8(std::string_view text);
std::string Windows1250ToUtf8(std::string_view text);
// UTF-16 code units (two bytes each) as UTF-8; false for an odd byte count or a lone surrogate.
bool Utf16ToUtf8(std::string_view bytes, bool littleEndian, std::string& text);

// A replacing write goes to a temporary file beside its target, named after this mkstemp pattern
// (".~" + name + ".XXXXXX"), so the final rename never leaves the target's file system.
std::string TempFileTemplate(std::string_view target);
// Removes the temporary files that interrupted writes of this target left beside it. Only for a
// caller that knows no other write of the target can be running, because it holds the lock that
// every such write takes.
void RemoveStaleTempFiles(std::string_view target);
// Copies a file into a new temporary file beside target (flushed to disk, not renamed); the
// temporary file's name, or empty with the system's error code.
std::string CopyToTempFile(std::string_view source, std::string_view target, int& code);
