// Readable bytecode for tests and benchmarks: an assembler from listing-style text to words, and
// a disassembler from the runtime's own code listing (VM_ListCode) back to that text.
//
// One instruction per line; ';' starts a comment; "name:" defines a label. An instruction is the
// listing's mnemonic with its type suffixes, then its operand, then optional fields:
//   push.d 1.5          push.i 2        push.b true      push.s "text\n"     push.ds 3
//   push.i.e 7          (immediate push)                 push.e 7 (int16 immediate type)
//   push.v self.x       pop.v.v global.score             push.v stack.x[]    push.v 100003.hp+
//   call.i show_debug_message imm=1                     b loop     bt +2    pushenv done struct
//   add.v.v mode=1      chkindex   pushaf   break 3   .word 0x1F000000
// Variable operands are scope.name: self other all noone global builtin local localself
// stacktop keyed enclosingarg unset arg static, an object index or instance id (>= 100000), or
// "stack" (the scope comes from the stack). "[]" takes an array index from the stack, "+" sets the
// make-array flag. A function operand names a built-in or script; both resolve at load.
// "imm=N" sets the word's low 16 bits where the operand does not; "mode=N" bits 8-11.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bytecode {

// A name and the instruction words (indices into the code) whose operand refers to it.
struct NamedRefs {
  std::string name;
  std::vector<uint32_t> words;
};

struct Module {
  std::vector<uint32_t> words;
  std::vector<std::string> strings;    // string-table texts of the type-6 operands, by index
  std::vector<NamedRefs> variables;    // in order of first use
  std::vector<NamedRefs> functions;
  std::string error;                   // "line L, column C: what"; empty on success
  bool ok() const { return error.empty(); }
};

Module Assemble(std::string_view text);

// Writes ids into the operand words the way the loader does: a variable's slot into the low 27
// bits (the flag bits stay), a function's id into the whole word.
void Link(Module* module, const std::function<int32_t(const std::string&)>& variableId,
          const std::function<int32_t(const std::string&)>& functionId);

// What the disassembler cannot read from the listing's text: names by id and strings by index.
struct Symbols {
  std::function<std::string(int32_t id)> variable;   // empty text: unknown
  std::function<std::string(int32_t id)> function;
  std::function<std::string(int32_t index)> text;
};
// Symbols that invert a linked module's ids (the same resolvers as Link).
Symbols SymbolsOf(const Module& module, const std::function<int32_t(const std::string&)>& variableId,
                  const std::function<int32_t(const std::string&)>& functionId);

// The listing of the words through the runtime's VM_ListCode.
std::string Listing(const std::vector<uint32_t>& words);
// Text in the assembler's form from a VM_ListCode listing; names the listing does not show come
// from `symbols`. Lines it cannot read come out as ".error <line>".
std::string Disassemble(const std::string& listing, const Symbols& symbols);

// The kvdpack manifest keys of one code record made from the module: "code" (name, words,
// locals, args), "variables" and "functions" with their "refs", and "strings". `codeIndex` is the
// record's place in the "code" list. The caller wraps them in its manifest object.
std::string ManifestFragment(const Module& module, const std::string& codeName, int32_t codeIndex,
                             int32_t locals, int32_t args);

}  // namespace bytecode
