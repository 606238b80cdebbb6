// The script class of buses: "AudioBus" with the shared prototype "AudioBusPrototype" and the
// properties "bypass", "gain" and "effects".
#pragma once

class AudioBus;

void AudioBus_InitNativeClass(AudioBus* bus);
