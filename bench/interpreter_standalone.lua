-- The standalone reference for bench_interpreter's four workloads: the same Lua functions it runs
-- embedded (interpreter_workloads.lua, beside this file). Run with lua5.4 or luajit; prints
-- milliseconds a run (microseconds for the with loop); peer_rows.lua says how a row runs alone.
local here = arg[0]:match("(.*/)") or "./"
dofile(here .. "interpreter_workloads.lua")
dofile(here .. "peer_rows.lua")
peer_rows({{"SumLoop", sum, 1e3, "ms"}, {"LoopCalls", calls, 1e3, "ms"}, {"Fib25", fib25, 1e3, "ms"},
           {"WithSetMember", with, 1e6, "us"}})
