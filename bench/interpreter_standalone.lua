-- The standalone reference for bench_interpreter's four workloads: the same Lua functions it runs
-- embedded (interpreter_workloads.lua, beside this file), each timed by processor time over runs of
-- at least a second. Run with lua5.4; prints milliseconds a run (microseconds for the with loop).
dofile((arg[0]:match("(.*/)") or "./") .. "interpreter_workloads.lua")

local function time(name, body, scale, unit)
  body()
  local runs, start = 0, os.clock()
  repeat
    body()
    runs = runs + 1
  until os.clock() - start >= 1
  print(string.format("%-16s %10.3f %s", name, (os.clock() - start) / runs * scale, unit))
end
time("SumLoop", sum, 1e3, "ms")
time("LoopCalls", calls, 1e3, "ms")
time("Fib25", fib25, 1e3, "ms")
time("WithSetMember", with, 1e6, "us")
