// The texture and texture-group built-ins (texture residency, group loading and their queries).
#pragma once

struct BuiltinRows;

// The twelve texture and texture-group rows of the resource group; they exist only with data
// files of the newer layout generation (ResourceBuiltins_Register places them).
BuiltinRows TextureBuiltins_Rows();
