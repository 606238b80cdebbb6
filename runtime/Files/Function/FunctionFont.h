// The font asset built-ins of the "Resource" registration group (Function_Font.cpp).
#pragma once

struct BuiltinRows;

BuiltinRows FontBuiltins_Rows();
