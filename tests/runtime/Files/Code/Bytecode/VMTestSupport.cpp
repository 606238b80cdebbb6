#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

#include <cstring>

namespace vmtest {
namespace {

RValue* Top(uint8_t* top) { return reinterpret_cast<RValue*>(top); }

uint8_t* PushReal(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  top -= 16;
  RValue_StoreWholeReal(Top(top), VM_Immediate(word), KIND_NUMBER);
  return top;
}

uint8_t* Add(uint32_t, uint8_t* top, const uint8_t*, VMExec*) {
  const double sum = Top(top)->real + Top(top + 16)->real;
  top += 16;
  RValue_StoreWholeReal(Top(top), sum, KIND_NUMBER);
  return top;
}

uint8_t* PushArgument(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  top -= 16;
  RValue_CopyConstruct(Top(top), &g_ScriptArguments.values[word & 0xFFFF]);
  return top;
}

uint8_t* PopArgument(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  RValue* argument = &g_ScriptArguments.values[word & 0xFFFF];
  RValue_FreeIfRef(argument);
  std::memcpy(static_cast<void*>(argument), top, 16);
  return top + 16;
}

uint8_t* Jump(uint32_t word, uint8_t* top, VMExec* exec) {
  exec->pc += 4 * VM_BranchOffset(word) - 4;
  exec->threadIndex = exec->indexTable[exec->pc / 4];
  return top;
}

uint8_t* Branch(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return Jump(word, top, exec); }

uint8_t* BranchFalse(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const bool zero = Top(top)->real == 0.0;
  top += 16;
  return zero ? Jump(word, top, exec) : top;
}

uint8_t* Return(uint32_t, uint8_t* top, const uint8_t*, VMExec* exec) {
  if (exec->depth == 0) {
    exec->pc = exec->codeSize;
    return top;
  }
  RValue value;
  std::memcpy(static_cast<void*>(&value), top, 16);
  uint8_t* slot = VM_PopFrame(top, exec) - 16;
  std::memcpy(slot, &value, 16);
  return slot;
}

void Capture(const char* text) {
  ErrorCapture::text = text;
  throw std::runtime_error(text);
}

}  // namespace

std::string ErrorCapture::text;

ErrorCapture::ErrorCapture() {
  Error_SetHandler(Capture);
  text.clear();
}
ErrorCapture::~ErrorCapture() {
  Error_SetHandler(nullptr);
  g_ErrorSilenced = false;
  g_SilencedErrorOccurred = false;
}

TestHandlers::TestHandlers() {
  std::memcpy(saved_, VMHandlerTable, sizeof saved_);
  VMHandlerTable[4] = PushReal;
  VMHandlerTable[6] = PushArgument;
  VMHandlerTable[12] = Add;
  VMHandlerTable[21] = PopArgument;
  VMHandlerTable[22] = Branch;
  VMHandlerTable[24] = BranchFalse;
  VMHandlerTable[28] = Return;
}
TestHandlers::~TestHandlers() { std::memcpy(VMHandlerTable, saved_, sizeof saved_); }

TestCode::TestCode(const std::string& name, const std::string& text, const std::map<std::string, int32_t>& ids,
                   int32_t args, int32_t locals) {
  bytecode::Module module = bytecode::Assemble(text);
  EXPECT_TRUE(module.ok()) << module.error;
  bytecode::Link(&module, [](const std::string&) { return 0; },
                 [&](const std::string& function) {
                   auto found = ids.find(function);
                   EXPECT_NE(found, ids.end()) << function;
                   return found != ids.end() ? found->second : -1;
                 });
  words_ = module.words;
  code_ = new CCode(0x3FFFFFF0, 0);
  code_->name = strdup(name.c_str());
  code_->argCount = uint16_t(args);
  code_->code = new VMBuffer(reinterpret_cast<const uint8_t*>(words_.data()), int32_t(words_.size() * 4), locals,
                             args, false);
}

TestCode::~TestCode() {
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
  g_Scripts.count = int32_t(pointers_.size());
  g_Scripts.scripts = pointers_.data();
}

TestScripts::~TestScripts() {
  for (auto& script : scripts_) script->code = nullptr;  // the entries belong to their TestCode
  g_Scripts = saved_;
}

int32_t RegisterBuiltin(const char* name, BuiltinFunctionHandler handler, int32_t argc) {
  Function_Register(name, handler, argc);
  return g_BuiltinFunctions.count - 1;
}

RValue RunEntry(CCode* code, int32_t argc, RValue* args) {
  RValue result;
  RValue_StoreWholeReal(&result, -1, KIND_NUMBER);
  VM_ExecCode(code, nullptr, nullptr, &result, nullptr, argc, args, nullptr);
  return result;
}

}  // namespace vmtest
