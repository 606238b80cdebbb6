/*
 * Turns assembler text into code entries that an engine test can run, places such entries in a
 * temporary script table and runs one with a chosen result value in place. The error handler, the
 * error flags and the script table are global, so the capture and the table holder set them when
 * constructed and reset them when destroyed. A TestCode owns its entry and words and therefore has
 * to outlive every run of them.
 */
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

#include <cstring>

#include "runtime/Files/Code/VM_Exec.h"

namespace vmtest {
namespace {

void Capture(const char* text) {
  // Text and offset go to statics before the throw, so a test can still read them once the
  // exception has unwound the run.
  ErrorCapture::text = text;
  ErrorCapture::pc = g_CurrentVMExec != nullptr ? g_CurrentVMExec->instrPc : -1;
  throw std::runtime_error(text);
}

}  // namespace

std::string ErrorCapture::text;
int32_t ErrorCapture::pc = -1;

ErrorCapture::ErrorCapture() {
  Error_SetHandler(Capture);
  text.clear();
  pc = -1;
}
ErrorCapture::~ErrorCapture() {
  Error_SetHandler(nullptr);
  g_ErrorSilenced = false;
  g_SilencedErrorOccurred = false;
}

TestCode::TestCode(const std::string& name, const std::string& text, const std::map<std::string, int32_t>& ids,
                   int32_t args, int32_t locals, const std::function<int32_t(const std::string&)>& variableId) {
  bytecode::Module module = bytecode::Assemble(text);
  EXPECT_TRUE(module.ok()) << module.error;
  bytecode::Link(&module, [&](const std::string& variable) { return variableId ? variableId(variable) : 0; },
                 [&](const std::string& function) {
                   auto found = ids.find(function);
                   EXPECT_NE(found, ids.end()) << function;
                   // EXPECT_NE does not stop the linking, so an unknown name must not be
                   // dereferenced here; it links as id -1.
                   return found != ids.end() ? found->second : -1;
                 });
  // Kept in a member because the buffer is built over the words' address, while the module ends
  // with this constructor.
  words_ = module.words;
  code_ = new CCode(0x3FFFFFF0, 0);
  code_->name = strdup(name.c_str());
  code_->argCount = uint16_t(args);
  code_->code = new VMBuffer(reinterpret_cast<const uint8_t*>(words_.data()), int32_t(words_.size() * 4), locals,
                             args, false);
}

TestCode::~TestCode() {
  // The name came from strdup, so it goes back through free and not delete.
  free(const_cast<char*>(code_->name));
  code_->name = nullptr;
  delete code_;
}

TestScripts::TestScripts(const std::vector<CCode*>& codes) : saved_(g_Scripts) {
  for (CCode* code : codes) {
    scripts_.push_back(std::make_unique<CScript>());
    scripts_.back()->code = code;
    scripts_.back()->name = code->name;
    pointers_.push_back(scripts_.back().get());
  }
  // Taken after the loop, as push_back may move the storage that data() points to.
  g_Scripts.count = int32_t(pointers_.size());
  g_Scripts.scripts = pointers_.data();
}

TestScripts::~TestScripts() {
  for (auto& script : scripts_) script->code = nullptr;  // the entries belong to their TestCode
  g_Scripts = saved_;
}

int32_t RegisterBuiltin(const char* name, BuiltinFunctionHandler handler, int32_t argc) {
  Function_Register(name, handler, argc);
  // Registration appends, so the new id is the last index.
  return g_BuiltinFunctions.count - 1;
}

RValue RunEntry(CCode* code, int32_t argc, RValue* args) {
  RValue result{};
  RValue_StoreWholeReal(&result, -1, KIND_NUMBER);
  VM_ExecCode(code, nullptr, nullptr, &result, nullptr, argc, args, nullptr);
  return result;
}

}  // namespace vmtest
