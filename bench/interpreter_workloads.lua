-- The Lua side of bench_interpreter's workloads, loaded by it and by interpreter_standalone.lua.
function empty() return 0 end
function sum()
  local s, i = 0, 0
  while i < 1000000 do
    s = s + i
    i = i + 1
  end
  return s
end
function inc(x) return x + 1 end
function calls()
  local s, i = 0, 0
  while i < 100000 do
    s = s + inc(i)
    i = i + 1
  end
  return s
end
function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
function fib25() return fib(25) end
instances = {}
for i = 1, 1000 do instances[i] = {hp = 0} end
function with()
  for i = 1, #instances do instances[i].hp = 7 end
  return 0
end
