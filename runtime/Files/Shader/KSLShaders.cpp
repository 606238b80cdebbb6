// The shader table's size for compiled game code (KSLRuntime.h).
#include "runtime/Files/Code/KSLRuntime.h"
#include "runtime/Files/Shader/Shader_Main.h"

int32_t ksl::ShaderCount() { return Shader_Count(); }
