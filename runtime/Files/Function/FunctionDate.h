// The date and time built-ins (date_current_datetime ... date_get_timezone), registered in one
// block by the miscellaneous module, after the clipboard names and before game_set_speed.
#pragma once

void FunctionDate_Register();
