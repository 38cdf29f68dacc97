#pragma once
// The metadata file beside a document: a small text, chosen by the application, that tells where
// the user was in the document (here the round being viewed), so the document reopens there. Its
// name is the document's file name plus ".metadata".

#include <string>
#include <string_view>

std::string MetadataFileName(std::string_view fileName);
// The stored position text; empty when there is no metadata file.
std::string LoadFilePos(std::string_view fileName);
// Stores the text (UTF-8 with a byte-order mark; an unchanged file keeps its time stamp). An empty
// text never creates a metadata file but empties an existing one. A folder the user may not write
// to is left alone without a question: the position is a convenience, not part of the document.
bool SaveFilePos(std::string_view fileName, std::string_view text);
