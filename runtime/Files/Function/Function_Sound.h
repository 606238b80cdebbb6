// The audio built-ins (the "Sound.." group), in their fixed registration order, and the
// audio-system status event posted once per run.
#pragma once

void Function_Sound_Register();
// Posts event 75 with the map {"event_type": "audio_system_status", "status": "available"}.
void Audio_PostSystemStatus();
