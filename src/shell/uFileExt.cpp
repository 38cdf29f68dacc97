#include "shell/uFileExt.h"

#include <sys/stat.h>

#include "platform/uProjectInfo.h"
#include "shell/uDesktopEntries.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"
#include "tournament/uTournamentFiles.h"

namespace {

std::vector<TFileType>& List() {
  static std::vector<TFileType> list;
  return list;
}

std::string toolReport;

bool Exists(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

bool IsFolderType(std::string_view extension) {
  return SameText(extension, "Folder") || SameText(extension, "Directory");
}

// Extensions become parts of file names and MIME types: letters, digits, "_", "-" and "+" only.
bool ValidExtension(std::string_view extension) {
  if (extension.empty() || extension.size() > 32) return false;
  for (const char c : extension)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-' || c == '+'))
      return false;
  return true;
}

std::string XmlEscape(std::string_view text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
    case '&':
      result += "&amp;";
      break;
    case '<':
      result += "&lt;";
      break;
    case '>':
      result += "&gt;";
      break;
    case '"':
      result += "&quot;";
      break;
    default:
      result.push_back(c);
    }
  }
  return result;
}

std::string IconSource(const TFileType& entry) {
  std::string icon = entry.Icon;
  if (const auto comma = icon.rfind(',');
      comma != std::string::npos && comma + 1 < icon.size() &&
      icon.find_first_not_of("0123456789", comma + 1) == std::string::npos)
    icon.erase(comma);
  return icon.empty() ? icon : FullPath(icon);
}

// The words of an action command, double quotes grouping blanks.
TArrayOfString CommandWords(std::string_view command) {
  TArrayOfString words;
  std::string token;
  bool quoted = false;
  for (const char c : command) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!token.empty()) words.push_back(token);
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (!token.empty()) words.push_back(token);
  return words;
}

// "%1" of an action command is the file; the other words are quoted for the Exec key.
std::string ExecOfCommand(std::string_view command) {
  std::string exec;
  for (const auto& word : CommandWords(command)) {
    if (!exec.empty()) exec += " ";
    exec += word == "%1" ? std::string("%f") : DesktopExecArgument(word);
  }
  return exec;
}

// The program that opens the type: the first word of its first action.
std::string ProgramOfType(const TFileType& entry) {
  const TArrayOfString words =
      entry.ActionCommands.empty() ? TArrayOfString{} : CommandWords(entry.ActionCommands[0]);
  return words.empty() ? ShortcutProgram() : words[0];
}

std::string DesktopFileText(const TFileType& entry) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.4\nName=" +
                     (entry.ActionNames.empty() ? std::string(ProductName) : entry.ActionNames[0]) +
                     "\nComment=" + entry.Description + "\nExec=" +
                     (entry.ActionCommands.empty() ? DesktopExecArgument(ShortcutProgram()) + " %f"
                                                   : ExecOfCommand(entry.ActionCommands[0])) +
                     TryExecLine(ProgramOfType(entry)) + "Icon=" + ProgramIconFile() +
                     "\nTerminal=false\nNoDisplay=true\nMimeType=" + FileTypeMimeName(entry.Extension) +
                     ";\n";
  std::string actions;
  for (std::size_t i = 1; i < entry.ActionNames.size(); ++i)
    actions += "\n[Desktop Action " + IdentifierFromText(entry.ActionNames[i]) +
               "]\nName=" + entry.ActionNames[i] + "\nExec=" + ExecOfCommand(entry.ActionCommands[i]) + "\n";
  if (!actions.empty()) {
    text += "Actions=";
    for (std::size_t i = 1; i < entry.ActionNames.size(); ++i)
      text += IdentifierFromText(entry.ActionNames[i]) + ";";
    text += "\n" + actions;
  }
  return text;
}

// The default application of a MIME type lives in the user's mimeapps.list; only the program's own
// line is ever changed, every other line stays as it is.
std::string MimeAppsFile() {
  return XdgConfigHome() + "mimeapps.list";
}

void SetDefaultApplication(const std::string& mimeType, const std::string& desktopId, bool set) {
  std::string text;
  if (FileExistsEx(MimeAppsFile()) && !ReadStringFromFile(MimeAppsFile(), text)) return;
  TArrayOfString lines;
  std::size_t pos = 1;
  while (pos <= text.size()) lines.push_back(ReadToNewLine(text, pos));
  const std::string key = mimeType + "=";
  const std::string ours = key + desktopId;
  std::ptrdiff_t group = -1;
  bool changed = false;
  bool found = false;
  bool inGroup = false;
  for (std::size_t i = 0; i < lines.size() && !found; ++i) {
    const std::string& line = lines[i];
    if (!line.empty() && line[0] == '[') {
      inGroup = line == "[Default Applications]";
      if (inGroup) group = static_cast<std::ptrdiff_t>(i);
    } else if (inGroup && StartStr(key, line)) {
      found = true;
      if (set && line != ours) {
        lines[i] = ours;
        changed = true;
      } else if (!set && (line == ours || line == ours + ";")) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  if (set && !found) {
    if (group < 0) {
      if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
      lines.emplace_back("[Default Applications]");
      group = static_cast<std::ptrdiff_t>(lines.size()) - 1;
    }
    lines.insert(lines.begin() + group + 1, ours);
    changed = true;
  }
  if (!changed) return;
  std::string result;
  for (const auto& line : lines) result += line + "\n";
  CreateDirEx(XdgConfigHome());
  WriteStringToFile(MimeAppsFile(), result, false, 0);
}

void RefreshDesktopCaches() {
  toolReport.clear();
  const std::string mime = RunDesktopTool("update-mime-database", {XdgDataHome() + "mime"});
  const std::string desktop = RunDesktopTool("update-desktop-database", {XdgDataHome() + "applications"});
  for (const auto* report : {&mime, &desktop})
    if (!report->empty()) toolReport += (toolReport.empty() ? "" : "\n") + *report;
}

bool CheckParameters(const TFileType& entry) {
  if (entry.ActionNames.size() != entry.ActionCommands.size()) {
    Warning("Illegal filetype parameters.");
    return false;
  }
  if (entry.Extension.empty() || (!IsFolderType(entry.Extension) && !ValidExtension(entry.Extension))) {
    Warning("Illegal file extension.");
    return false;
  }
  return true;
}

bool Test(const TFileType& entry) {
  return Exists(FileTypeMimePackage(entry.Extension)) && Exists(FileTypeDesktopFile(entry.Extension));
}

} // namespace

std::vector<TFileType>& FileTypes() {
  return List();
}

void AddFileType(std::string_view extension, std::string_view description, std::string_view icon,
                 const TArrayOfString& actionNames, const TArrayOfString& actionCommands) {
  List().push_back({std::string(extension), std::string(description), std::string(icon), false, actionNames,
                    actionCommands});
}

void FreeFileTypes() {
  List().clear();
}

void AddTournamentFileTypes() {
  if (!List().empty()) return;
  const std::string command = AddQuote(ShortcutProgram()) + " \"%1\"";
  for (const auto& type : TournamentFileTypes)
    AddFileType(type.Extension, type.Description, GraphDir() + "Icons/" + type.Extension + ".svg,0",
                {ProductName}, {command});
}

std::string FileTypeMimeName(std::string_view extension) {
  return "application/x-" + std::string(InternalName) + "-" + AsciiLowerCase(extension);
}

std::string FileTypeMimePackage(std::string_view extension) {
  return XdgDataHome() + "mime/packages/" + InternalName + "-" + AsciiLowerCase(extension) + ".xml";
}

std::string FileTypeDesktopFile(std::string_view extension) {
  return XdgDataHome() + "applications/" + InternalName + "-open-" + AsciiLowerCase(extension) + ".desktop";
}

std::string FileTypeIconFile(std::string_view extension) {
  return XdgDataHome() + "icons/hicolor/scalable/mimetypes/application-x-" + InternalName + "-" +
         AsciiLowerCase(extension) + ".svg";
}

std::string FileTypeMimeText(const TFileType& entry) {
  const std::string mime = FileTypeMimeName(entry.Extension);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                     "  <mime-type type=\"" +
                     mime + "\">\n";
  if (!entry.Description.empty()) text += "    <comment>" + XmlEscape(entry.Description) + "</comment>\n";
  text += "    <sub-class-of type=\"text/plain\"/>\n";
  if (!entry.Icon.empty()) text += "    <icon name=\"" + ReplaceAllCopy(mime, "/", "-") + "\"/>\n";
  text += "    <glob pattern=\"*." + AsciiLowerCase(entry.Extension) + "\"/>\n  </mime-type>\n</mime-info>\n";
  return text;
}

bool FileTypeAction(TFileTypeAction action, TFileType& entry) {
  if (!CheckParameters(entry)) return entry.Registered = false;
  if (IsFolderType(entry.Extension)) return entry.Registered = true; // the desktop's own folder types
  const std::string package = FileTypeMimePackage(entry.Extension);
  const std::string desktop = FileTypeDesktopFile(entry.Extension);
  const std::string icon = FileTypeIconFile(entry.Extension);
  const std::string desktopId = ExtractFileName(desktop);
  if (action == faRegister) {
    bool ok = CreateDirEx(ExtractFilePath(package)) && CreateDirEx(ExtractFilePath(desktop));
    ok = ok && WriteStringToFile(package, FileTypeMimeText(entry), false, 0);
    ok = ok && WriteStringToFile(desktop, DesktopFileText(entry), false, 0);
    const std::string iconSource = IconSource(entry);
    if (ok && !iconSource.empty() && FileExistsEx(iconSource) && CreateDirEx(ExtractFilePath(icon)))
      CopyFile(iconSource, icon);
    if (ok) SetDefaultApplication(FileTypeMimeName(entry.Extension), desktopId, true);
    RefreshDesktopCaches();
  } else if (action == faUnregister) {
    for (const auto& name : {package, desktop, icon})
      if (Exists(name)) DeleteFileEx(name);
    SetDefaultApplication(FileTypeMimeName(entry.Extension), desktopId, false);
    RefreshDesktopCaches();
  }
  return entry.Registered = Test(entry);
}

std::int32_t TestFileTypes() {
  std::int32_t count = 0;
  for (auto& entry : List()) count += FileTypeAction(faTest, entry) ? 1 : 0;
  return count;
}

const std::string& FileTypeToolReport() {
  return toolReport;
}

std::string FileTypesCaption() {
  std::int32_t registered = 0;
  for (const auto& entry : List()) registered += entry.Registered ? 1 : 0;
  return Translate("File Extensions") + " " + NumberToText(registered, 0, ofDisplay) + " / " +
         NumberToText(static_cast<std::int64_t>(List().size()), 0, ofDisplay);
}

const std::array<const char*, FileTypeColumnCount> FileTypeColumnCaptions = {
    "Extension", "Description", "Icon", "Action Name", "Action Filename"};

std::string FileTypeCell(std::int32_t row, int column) {
  if (row < 0 || static_cast<std::size_t>(row) >= List().size()) return {};
  const TFileType& entry = List()[static_cast<std::size_t>(row)];
  switch (column) {
  case 0:
    return entry.Extension;
  case 1:
    return entry.Description;
  case 2:
    return entry.Icon;
  case 3:
    return entry.ActionNames.empty() ? std::string() : entry.ActionNames[0];
  case 4:
    return entry.ActionCommands.empty() ? std::string() : entry.ActionCommands[0];
  default:
    return {};
  }
}

const std::array<TFileTypeMenuItem, 4> FileTypeMenuItems = {{
    {"Register1", "Register", fcRegister},
    {"Unregister1", "Unregister", fcUnregister},
    {"RegisterAll1", "Register All", fcRegisterAll},
    {"UnregisterAll1", "Unregister All", fcUnregisterAll},
}};

TFileTypeItemState FileTypeItemState(TFileTypeCommand command, std::int32_t focusedRow) {
  if (command == fcRegisterAll || command == fcUnregisterAll) return {};
  const bool focused = focusedRow >= 0 && static_cast<std::size_t>(focusedRow) < List().size();
  const bool registered = focused && List()[static_cast<std::size_t>(focusedRow)].Registered;
  return {focused, focused && registered == (command == fcRegister)};
}

void FileTypeCommand(TFileTypeCommand command, const std::vector<std::int32_t>& selected,
                     std::int32_t focusedRow) {
  std::vector<std::int32_t> rows;
  if (command == fcRegisterAll || command == fcUnregisterAll) {
    for (std::size_t i = 0; i < List().size(); ++i) rows.push_back(static_cast<std::int32_t>(i));
  } else {
    rows = selected.empty() && focusedRow >= 0 ? std::vector<std::int32_t>{focusedRow} : selected;
  }
  const TFileTypeAction action =
      command == fcRegister || command == fcRegisterAll ? faRegister : faUnregister;
  for (std::int32_t row : rows)
    if (row >= 0 && static_cast<std::size_t>(row) < List().size())
      FileTypeAction(action, List()[static_cast<std::size_t>(row)]);
  TestFileTypes();
}
