// The JSON built-ins json_encode, json_decode, json_stringify and json_parse (the file group
// registers them after the HTTP names).
#pragma once

void FunctionJson_Register();
