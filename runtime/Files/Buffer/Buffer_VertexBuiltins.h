// Shared by the vertex built-in files: the writers' registration and binding.
#pragma once

void VertexBuffer_RegisterWriters();
void VertexBuffer_BindWriters(bool checked);
