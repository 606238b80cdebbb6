-- The standalone reference for bench_vm_dispatch's loops on the engine's handlers:
-- n = N; while n > 0 do n = n - 1 end, then the same loop calling a script (x = h(), h returning 1)
-- and a built-in (x = abs(0)) each turn. Run with lua5.4 or luajit; prints nanoseconds an
-- iteration; peer_rows.lua says how a row runs alone.
dofile((arg[0]:match("(.*/)") or "./") .. "peer_rows.lua")
local N = 100000
local function h() return 1 end
local abs = math.abs

local function countdown()
  local n = N
  while n > 0 do n = n - 1 end
  return n
end
local function scriptCalls()
  local n, x = N, nil
  while n > 0 do
    x = h()
    n = n - 1
  end
  return n, x
end
local function builtinCalls()
  local n, x = N, nil
  while n > 0 do
    x = abs(0)
    n = n - 1
  end
  return n, x
end
peer_rows({{"Countdown", countdown, 1e9 / N, "ns"}, {"ScriptCall", scriptCalls, 1e9 / N, "ns"},
           {"BuiltinCall", builtinCalls, 1e9 / N, "ns"}})
