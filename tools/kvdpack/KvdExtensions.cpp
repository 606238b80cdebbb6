/*
 * Reads extension packages from the manifest into nested records and writes the same nesting as
 * binary. On the way in, one generic list reader calls a member reader for each element, and the
 * first failure stops the whole parse with the path of the bad value. On the way out, each list
 * first reserves a table of zero offsets, which is filled in as each record's start becomes known.
 * Names and option values go through the writer's text table, so the records hold only references
 * to them.
 */
#include "tools/kvdpack/KvdExtensions.h"

#include <json-c/json.h>

#include <cstdio>

#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {

// Each three bytes become four characters; a rest of one or two bytes is filled up with "=". "hi"
// is 0x68 0x69, which splits into 26, 6 and 36 and gives "aGk="; "A" gives "QQ==". Empty text
// gives empty text.
std::string Base64Text(const std::string& text) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as `i + 2 < size` because `size - 2` would wrap around for texts shorter than two
  // bytes.
  for (; i + 2 < text.size(); i += 3) {
    // The casts to uint8_t matter for bytes above 127: a signed char would extend its sign over
    // the neighbouring bits.
    const uint32_t v = uint32_t(uint8_t(text[i])) << 16 | uint32_t(uint8_t(text[i + 1])) << 8 |
                       uint8_t(text[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  if (i < text.size()) {
    uint32_t v = uint32_t(uint8_t(text[i])) << 16;
    if (i + 1 < text.size()) v |= uint32_t(uint8_t(text[i + 1])) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < text.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

namespace {

// Keeps absent and empty apart: an empty string is interned like other text, an absent one becomes
// the no-text mark.
uint32_t TextId(FileWriter& f, const std::optional<std::string>& text) {
  return text ? f.Intern(*text) : FileWriter::kNoText;
}

// Writes a list block {count; offsets} and answers the position of its first offset field.
uint32_t ListBlock(ChunkWriter& c, size_t count) {
  c.U32(uint32_t(count));
  const uint32_t fields = c.Size();
  // Slots that are not filled in later stay 0, which is how an empty package slot is written.
  c.Zeros(count * 4);
  return fields;
}

void WriteFunction(FileWriter& f, ChunkWriter& c, const ExtensionFunction& function) {
  c.TextRef(f.Intern(function.name));
  c.I32(function.id);
  c.I32(function.kind);
  c.I32(function.returnType);
  c.TextRef(f.Intern(function.externalName));
  // The argument count must come directly before the types, as nothing else marks where the record
  // ends.
  c.I32(int32_t(function.argTypes.size()));
  for (int32_t type : function.argTypes) c.I32(type);
}

void WriteFile(FileWriter& f, ChunkWriter& c, const ExtensionFile& file) {
  c.TextRef(f.Intern(file.name));
  // The final function goes before the init function, the reverse of the order in which the
  // manifest reader takes them.
  c.TextRef(TextId(f, file.finalFunction));
  c.TextRef(TextId(f, file.initFunction));
  c.U32(uint32_t(file.kind));
  const uint32_t fields = ListBlock(c, file.functions.size());
  for (size_t i = 0; i < file.functions.size(); ++i) {
    // A record's start is known only once the records before it are written, since their length
    // varies with their own lists.
    c.SetLocalRef(fields + uint32_t(i) * 4, c.Size());
    WriteFunction(f, c, file.functions[i]);
  }
}

void WritePackage(FileWriter& f, ChunkWriter& c, const ExtensionPackage& package) {
  c.TextRef(f.Intern(package.tag));
  c.TextRef(f.Intern(package.name));
  c.TextRef(TextId(f, package.extra));
  const uint32_t fileListField = c.Size();
  // Two fields, for the file list and the option list. Both offset tables follow before the first
  // record: with 2 files and 1 option, the file list starts 8 bytes after the first field, the
  // option list at 20 and the first file record at 28.
  c.Zeros(8);
  c.SetLocalRef(fileListField, c.Size());
  const uint32_t files = ListBlock(c, package.files.size());
  c.SetLocalRef(fileListField + 4, c.Size());
  const uint32_t options = ListBlock(c, package.options.size());
  for (size_t i = 0; i < package.files.size(); ++i) {
    c.SetLocalRef(files + uint32_t(i) * 4, c.Size());
    WriteFile(f, c, package.files[i]);
  }
  for (size_t i = 0; i < package.options.size(); ++i) {
    const ExtensionOption& option = package.options[i];
    c.SetLocalRef(options + uint32_t(i) * 4, c.Size());
    c.TextRef(f.Intern(option.name));
    // Only the value is encoded; the option's name stays plain text.
    c.TextRef(f.Intern(Base64Text(option.value)));
    c.I32(option.type);
  }
}

// The readers chain their checks with && and ||, so nothing after the first failed check runs and
// its message is the one reported.
struct ExtensionReader : ManifestReader {
  // A missing optional key leaves `*out` alone, so a caller sets its default there beforehand, as
  // `Option` does with "string" and `Function` with the external name.
  bool Text(json_object* object, const char* key, const std::string& where, std::string* out,
            bool required) {
    json_object* v = Get(object, key);
    if (v == nullptr) return !required || Fail(where + "." + key, "is missing");
    if (!json_object_is_type(v, json_type_string))
      return Fail(where + "." + key, "expected a string");
    *out = json_object_get_string(v);
    return true;
  }
  bool OptionalText(json_object* object, const char* key, const std::string& where,
                    std::optional<std::string>* out) {
    if (Get(object, key) == nullptr) return true;
    // Present but empty text still fills the optional, so it is written as a real, empty string.
    out->emplace();
    return Text(object, key, where, &**out, true);
  }
  // Codes for arguments and results: 1 is a string, 2 a number. They differ from the option type
  // codes in `Option`, where 1 is a number and 2 a string. A null value leaves `*out` as it was.
  bool Kind(json_object* v, const std::string& where, int32_t* out) {
    if (v == nullptr) return true;
    // A value that is not a string becomes "", which matches neither word and so ends in the error
    // below.
    const char* text = json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "";
    if (std::strcmp(text, "string") == 0)
      *out = 1;
    else if (std::strcmp(text, "number") == 0)
      *out = 2;
    else
      return Fail(where, "expected \"string\" or \"number\"");
    return true;
  }
  // Shared by files, functions and options through a pointer to the member that reads one element.
  // A missing list is an empty one.
  template <typename Record, typename ReadOne>
  bool Records(json_object* object, const char* key, const std::string& where,
               std::vector<Record>* out, ReadOne readOne) {
    json_object* list = Get(object, key);
    if (list == nullptr) return true;
    if (!json_object_is_type(list, json_type_array))
      return Fail(where + "." + key, "expected an array");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      // The element is added before it is read, so after a failure `out` ends with a half-filled
      // record and must not be used.
      out->emplace_back();
      if (!(this->*readOne)(json_object_array_get_idx(list, i),
                            where + "." + key + "[" + std::to_string(i) + "]", &out->back())) {
        return false;
      }
    }
    return true;
  }

  bool Function(json_object* v, const std::string& where, ExtensionFunction* out) {
    if (!OnlyKeys(v, where, {"name", "external", "id", "kind", "args", "returns"}) ||
        !Text(v, "name", where, &out->name, true) || !Int(v, "id", where, &out->id) ||
        !Int(v, "kind", where, &out->kind) ||
        !Kind(Get(v, "returns"), where + ".returns", &out->returnType)) {
      return false;
    }
    // Set before "external" is read, so that a function without that key is exported under its own
    // name.
    out->externalName = out->name;
    if (!Text(v, "external", where, &out->externalName, false)) return false;
    json_object* args = Get(v, "args");
    if (args == nullptr) return true;
    if (!json_object_is_type(args, json_type_array))
      return Fail(where + ".args", "expected an array");
    for (size_t i = 0; i < json_object_array_length(args); ++i) {
      // Starts as a number; a null element in "args" keeps that.
      out->argTypes.push_back(2);
      if (!Kind(json_object_array_get_idx(args, i), where + ".args[" + std::to_string(i) + "]",
                &out->argTypes.back())) {
        return false;
      }
    }
    return true;
  }

  bool File(json_object* v, const std::string& where, ExtensionFile* out) {
    return OnlyKeys(v, where, {"name", "kind", "init", "final", "functions"}) &&
           Text(v, "name", where, &out->name, true) && Int(v, "kind", where, &out->kind) &&
           OptionalText(v, "init", where, &out->initFunction) &&
           OptionalText(v, "final", where, &out->finalFunction) &&
           Records(v, "functions", where, &out->functions, &ExtensionReader::Function);
  }

  bool Option(json_object* v, const std::string& where, ExtensionOption* out) {
    // An option without "type" is a string.
    std::string type = "string";
    if (!OnlyKeys(v, where, {"name", "type", "value"}) ||
        !Text(v, "name", where, &out->name, true) || !Text(v, "type", where, &type, false)) {
      return false;
    }
    json_object* value = Get(v, "value");
    if (type == "bool") {
      out->type = 0;
      if (value != nullptr && !json_object_is_type(value, json_type_boolean)) {
        return Fail(where + ".value", "expected true or false");
      }
      // The value is stored as text, with a capital first letter; a missing value counts as false.
      out->value = value != nullptr && json_object_get_boolean(value) ? "True" : "False";
    } else if (type == "number") {
      out->type = 1;
      if (value != nullptr && !json_object_is_type(value, json_type_int) &&
          !json_object_is_type(value, json_type_double)) {
        return Fail(where + ".value", "expected a number");
      }
      // json-c gives a number's JSON text here, so 5 becomes "5".
      out->value = value != nullptr ? json_object_get_string(value) : "0";
    } else if (type == "string") {
      out->type = 2;
      if (value != nullptr && !json_object_is_type(value, json_type_string)) {
        return Fail(where + ".value", "expected a string");
      }
      out->value = value != nullptr ? json_object_get_string(value) : "";
    } else {
      return Fail(where + ".type", "expected \"bool\", \"number\" or \"string\"");
    }
    return true;
  }

  bool Package(json_object* v, const std::string& where, ExtensionPackage* out) {
    // An absent "tag" is written as an empty string, not as missing text.
    out->tag = "";
    return OnlyKeys(v, where, {"name", "tag", "extra", "files", "options"}) &&
           Text(v, "name", where, &out->name, true) && Text(v, "tag", where, &out->tag, false) &&
           OptionalText(v, "extra", where, &out->extra) &&
           Records(v, "files", where, &out->files, &ExtensionReader::File) &&
           Records(v, "options", where, &out->options, &ExtensionReader::Option);
  }
};

}  // namespace

void WriteExtensions(FileWriter& f, const std::vector<std::optional<ExtensionPackage>>& packages) {
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("EXTN")));
  const uint32_t fields = ListBlock(c, packages.size());
  for (size_t i = 0; i < packages.size(); ++i) {
    // The slot keeps its zero offset and its place, so the packages after it keep their index.
    if (!packages[i]) continue;
    c.SetLocalRef(fields + uint32_t(i) * 4, c.Size());
    WritePackage(f, c, *packages[i]);
  }
}

bool ParseManifestExtensions(json_object* value,
                             std::optional<std::vector<std::optional<ExtensionPackage>>>* out,
                             std::string* error) {
  ExtensionReader reader{{error}};
  return ReadManifestSlots(value, "extensions", out, error,
                           [&](json_object* v, const std::string& where, ExtensionPackage* p) {
                             return reader.Package(v, where, p);
                           });
}

}  // namespace kvd
