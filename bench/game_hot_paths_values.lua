-- The standalone reference for bench_game_hot_paths' value rows, a million operations a run:
-- s.b = i, x = x + s.b and x = f(x). Run with lua5.4; prints milliseconds a run; peer_rows.lua
-- says how a row runs alone.
dofile((arg[0]:match("(.*/)") or "./") .. "peer_rows.lua")
local s = {b = 1}
local function f(v) return v + 1 end
local function memberSet()
  for i = 0, 999999 do s.b = i end
end
local function memberGet()
  local x = 0
  for _ = 0, 999999 do x = x + s.b end
  return x
end
local function scriptCall()
  local x = 0
  for _ = 0, 999999 do x = f(x) end
  return x
end
peer_rows({{"MemberSet", memberSet, 1e3, "ms"}, {"MemberGet", memberGet, 1e3, "ms"},
           {"ScriptCall", scriptCall, 1e3, "ms"}})
