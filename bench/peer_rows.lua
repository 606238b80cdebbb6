-- The rows of a standalone reference script, each {name, body, scale, unit}: with no arguments
-- each row's body is timed by processor time over runs of at least a second and printed as
-- "name time unit" (the seconds a run times scale); with a row's name and a count (`Fib25 2`) only
-- that row runs, so many times and untimed, for instruction counts.
function peer_rows(rows)
  for _, row in ipairs(rows) do
    local name, body, scale, unit = row[1], row[2], row[3], row[4]
    if arg[1] == nil then
      body()
      local runs, start = 0, os.clock()
      repeat
        body()
        runs = runs + 1
      until os.clock() - start >= 1
      print(string.format("%-16s %10.3f %s", name, (os.clock() - start) / runs * scale, unit))
    elseif arg[1] == name then
      for _ = 1, tonumber(arg[2]) do body() end
    end
  end
end
