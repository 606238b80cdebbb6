// The file choosers' filter: pairs of description and pattern written with '|' between them, and
// the save chooser's default extension taken from the first pattern.
#include <cstring>

#include "runtime/Files/Dialog/Dialogs.h"

namespace {

const char* Text(const char* s) { return s != nullptr ? s : ""; }

// The extension of the first pattern: after the first '.' that follows the first '|', up to the
// pattern's end (the next '|', or ';' before a second pattern). A wildcard is no extension.
std::string DefaultExtension(const char* filter) {
  const char* bar = std::strchr(filter, '|');
  const char* dot = bar != nullptr ? std::strchr(bar + 1, '.') : nullptr;
  if (dot == nullptr) return {};
  std::string extension(dot + 1, std::strcspn(dot + 1, "|;"));
  if (extension.find_first_of("*?") != std::string::npos) return {};
  return extension;
}

}  // namespace

DialogFileRequest Dialog_FileRequest(bool save, const char* filter, const char* name, const char* directory,
                                     const char* caption) {
  DialogFileRequest request;
  request.save = save;
  request.name = Text(name);
  request.directory = Text(directory);
  request.caption = Text(caption);
  const char* at = Text(filter);
  // Description, pattern, description, pattern ...: a description without its pattern is dropped.
  while (*at != '\0') {
    const size_t descriptionLength = std::strcspn(at, "|");
    if (at[descriptionLength] == '\0') break;
    const char* pattern = at + descriptionLength + 1;
    const size_t patternLength = std::strcspn(pattern, "|");
    request.choices.push_back({std::string(at, descriptionLength), std::string(pattern, patternLength)});
    at = pattern + patternLength;
    if (*at == '|') ++at;
  }
  if (save) request.defaultExtension = DefaultExtension(Text(filter));
  return request;
}

std::string Dialog_CompleteFileName(const DialogFileRequest& request, const std::string& typed) {
  if (!request.save || request.defaultExtension.empty() || typed.empty()) return typed;
  const size_t slash = typed.rfind('/');
  const std::string file = slash == std::string::npos ? typed : typed.substr(slash + 1);
  // A name ending in '/' names a folder, and a name with a '.' after its first character has an
  // extension of its own (a leading '.' only hides a file).
  if (file.empty() || file.find('.', 1) != std::string::npos) return typed;
  return typed + "." + request.defaultExtension;
}
