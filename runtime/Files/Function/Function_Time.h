// The time-source and call_later built-ins (the "Time.." group): thin handlers over the time
// source manager.
#pragma once

void FunctionTime_Register();
