// The texture and texture-group built-ins (texture residency, group loading and their queries).
#pragma once

// Registers the twelve texture and texture-group built-ins; they exist only with data files of
// the newer layout generation.
void TextureBuiltins_Register();
