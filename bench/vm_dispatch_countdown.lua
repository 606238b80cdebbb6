-- The standalone reference for bench_vm_dispatch's counting loops: n = N; while n > 0 do n = n - 1 end,
-- timed by processor time. Run with lua5.4.
local N = 100000
local runs = 2000
local t = os.clock()
for _ = 1, runs do
  local n = N
  while n > 0 do n = n - 1 end
end
print(string.format("%.2f ns per iteration", (os.clock() - t) / (N * runs) * 1e9))
