// The audio built-ins: each converts its arguments, calls one operation of the audio engine and
// stores the result. The table's order is the built-ins' id order.
#include "runtime/Files/Function/Function_Sound.h"

#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionSoundSupport.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Query.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace sound_builtins {
namespace {

constexpr int32_t kAudioStatusEvent = 75;

// The text goes through "%s", so percent signs in a message are printed as they are. Without a
// debug console nothing happens.
void Say(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// Stores an object or, for null, undefined. The old value is released first, because overwriting a
// reference would lose it without letting go of what it holds.
void SetStructOrUndefined(RValue* result, KVObjectBase* object) {
  RValue_FreeIfRef(result);
  if (object) {
    RValue_FromObject(result, object);
  } else {
    RValue_InitUndefined(result);
  }
}

// The bus a value holds, or null.
AudioBus* BusOf(const RValue* value) {
  // The kind has to be checked before the cast, since a value can hold objects of other kinds.
  // Such an object gives null, just as a value without an object does.
  KVObjectBase* object = RValue_AsObject(value);
  return object && object->objectKind == OBJECT_KIND_AUDIO_BUS ? static_cast<AudioBus*>(object) : nullptr;
}

// The four optional play arguments after `required`: gain, offset, pitch, listener mask. None
// applies when more than four follow.
void ReadOptionalPlayArgs(RValue* args, int32_t argc, int32_t required, AudioPlayParams* p) {
  // With three required arguments, three to seven are accepted here. An eighth makes the function
  // return before it reads any option, so the defaults all stay.
  if (argc > required + 4) return;
  // An undefined argument counts as not given and keeps the default already in the parameters. A
  // script can thus skip one: after three required arguments, undefined followed by 2.5 sets the
  // offset and leaves the gain alone.
  auto given = [&](int32_t i) { return i < argc && RValue_Kind(&args[i]) != KIND_UNDEFINED; };
  if (given(required)) p->gain = float(KVGR(args, required));
  if (given(required + 1)) p->offset = float(KVGR(args, required + 1));
  if (given(required + 2)) p->pitch = float(KVGR(args, required + 2));
  if (given(required + 3)) p->listenerMask = KVGU32(args, required + 3);
}

// --- Listener and emitters ------------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_ListenerPosition) { Audio_ListenerPosition(0, KVGR(args, 0), KVGR(args, 1), KVGR(args, 2)); }
// This older form has no listener argument and works on listener 0. F_ListenerSetVelocity makes
// the same call with the index taken from the script.
KV_AUDIO_BUILTIN(F_ListenerVelocity) { Audio_ListenerVelocity(0, KVGR(args, 0), KVGR(args, 1), KVGR(args, 2)); }
// Passes six numbers for listener 0 in the order given; F_ListenerSetOrientation has the same six,
// moved one place on by its leading listener index.
KV_AUDIO_BUILTIN(F_ListenerOrientation) {
  Audio_ListenerOrientation(0, KVGR(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3), KVGR(args, 4),
                            KVGR(args, 5));
}
KV_AUDIO_BUILTIN(F_EmitterPosition) {
  Audio_EmitterPosition(KVGI32(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3));
}
KV_AUDIO_BUILTIN(F_EmitterVelocity) {
  Audio_EmitterVelocity(KVGI32(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3));
}
// Answers 1 or 0 as a number, as the other yes-or-no queries in this file do, apart from
// F_SystemIsAvailable, which gives a boolean.
KV_AUDIO_BUILTIN(F_AudioSystem) { RValue_AssignReal(result, Audio_IsEnabled() ? 1 : 0); }
KV_AUDIO_BUILTIN(F_EmitterCreate) { RValue_AssignReal(result, Audio_CreateEmitter()); }
KV_AUDIO_BUILTIN(F_EmitterFree) { Audio_FreeEmitter(KVGI32(args, 0)); }

// --- Playing --------------------------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_PlaySound) {
  // The table lists this built-in with -1 for its argument count, so the minimum is enforced here,
  // before args[0] to args[2] are read. With too few arguments nothing plays and result is not
  // written.
  if (argc < 3) {
    Error_Report("audio_play_sound requires at least 3 arguments");
    return;
  }
  AudioPlayParams p = AudioPlayParams::ForSound(KVGI32(args, 0), float(KVGR(args, 1)), KVGB(args, 2));
  // Must run after ForSound, which sets up the parameters that the optional arguments then
  // override. The options start at index 3, right after the required ones.
  ReadOptionalPlayArgs(args, argc, 3, &p);
  RValue_AssignReal(result, Audio_PlaySound(p));
}

KV_AUDIO_BUILTIN(F_PlaySoundOn) {
  if (argc < 4) {
    Error_Report("audio_play_sound_on requires at least 4 arguments");
    return;
  }
  // The order differs from F_PlaySound: the first two arguments are integers, then come the flag
  // at index 2 and the number at index 3. The options therefore start at 4, so up to eight
  // arguments make use of them.
  AudioPlayParams p =
      AudioPlayParams::OnEmitter(KVGI32(args, 0), KVGI32(args, 1), KVGB(args, 2), float(KVGR(args, 3)));
  ReadOptionalPlayArgs(args, argc, 4, &p);
  RValue_AssignReal(result, Audio_PlaySound(p));
}

KV_AUDIO_BUILTIN(F_PlaySoundAt) {
  if (argc < 9) {
    Error_Report("audio_play_sound_at requires at least 9 arguments");
    return;
  }
  // Arguments 1 to 6 fill the position structure in its field order, so reordering those fields
  // would silently mix up the values.
  const AudioPlayParams::Position at{float(KVGR(args, 1)), float(KVGR(args, 2)), float(KVGR(args, 3)),
                                     float(KVGR(args, 4)), float(KVGR(args, 5)), float(KVGR(args, 6))};
  AudioPlayParams p = AudioPlayParams::AtPosition(KVGI32(args, 0), KVGB(args, 7), float(KVGR(args, 8)), at);
  // Nine arguments are required here, so the options sit at indexes 9 to 12, and with a fourteenth
  // argument none of them is applied.
  ReadOptionalPlayArgs(args, argc, 9, &p);
  RValue_AssignReal(result, Audio_PlaySound(p));
}

KV_AUDIO_BUILTIN(F_PlaySoundExt) {
  // All settings come from one struct argument, so the optional-argument reader is not used.
  // BuiltinArg is given argc along with the index, unlike the direct reads from args elsewhere.
  const AudioPlayParams p = AudioPlayParams::FromStruct(RValue_AsObject(BuiltinArg(args, argc, 0)));
  RValue_AssignReal(result, Audio_PlaySound(p));
}

KV_AUDIO_BUILTIN(F_FalloffSetModel) { Audio_SetFalloffModel(KVGI32(args, 0)); }
KV_AUDIO_BUILTIN(F_StopSound) { Audio_StopSound(KVGI32(args, 0)); }
KV_AUDIO_BUILTIN(F_PauseSound) { Audio_PauseSound(KVGI32(args, 0)); }
KV_AUDIO_BUILTIN(F_ResumeSound) { Audio_ResumeSound(KVGI32(args, 0)); }
KV_AUDIO_BUILTIN(F_PauseAll) { Audio_PauseAll(); }
KV_AUDIO_BUILTIN(F_ResumeAll) { Audio_ResumeAll(); }
KV_AUDIO_BUILTIN(F_IsPlaying) { RValue_AssignReal(result, Audio_IsPlaying(KVGI32(args, 0)) ? 1 : 0); }
KV_AUDIO_BUILTIN(F_IsPaused) { RValue_AssignReal(result, Audio_IsPaused(KVGI32(args, 0)) ? 1 : 0); }
KV_AUDIO_BUILTIN(F_Exists) { RValue_AssignReal(result, Audio_Exists(KVGI32(args, 0)) ? 1 : 0); }
// Answers true without asking the audio engine, so it does not report whether audio is enabled;
// audio_system does that.
KV_BUILTIN(F_SystemIsAvailable) { RValue_AssignBool(result, 1); }
// Gives the same answer as F_Exists: a sound counts as playable when it exists, and nothing about
// loading is checked here.
KV_BUILTIN(F_SoundIsPlayable) { RValue_AssignReal(result, Audio_Exists(KVGI32(args, 0)) ? 1 : 0); }
// Sets the gain for listener 0; F_SetMasterGain is the form that names the listener.
KV_AUDIO_BUILTIN(F_MasterGain) { Audio_SetMasterGain(0, KVGR(args, 0)); }
KV_AUDIO_BUILTIN(F_EmitterExists) { RValue_AssignReal(result, Audio_EmitterExists(KVGI32(args, 0)) ? 1 : 0); }
KV_AUDIO_BUILTIN(F_GetType) { RValue_AssignReal(result, Audio_GetType(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_EmitterGain) { Audio_EmitterGain(KVGI32(args, 0), KVGR(args, 1)); }
KV_AUDIO_BUILTIN(F_EmitterPitch) { Audio_EmitterPitch(KVGI32(args, 0), KVGR(args, 1)); }
KV_AUDIO_BUILTIN(F_EmitterFalloff) {
  Audio_EmitterFalloff(KVGI32(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3));
}
KV_AUDIO_BUILTIN(F_ChannelNum) { Audio_SetChannelCount(KVGI32(args, 0)); }

// The music built-ins of an older interface only say so.
KV_AUDIO_BUILTIN(F_PlayMusic) { Say("audio_play_music :: deprecated function\n"); }
KV_AUDIO_BUILTIN(F_StopMusic) { Say("audio_stop_music :: deprecated function\n"); }
KV_AUDIO_BUILTIN(F_PauseMusic) { Say("audio_pause_music :: deprecated function\n"); }
KV_AUDIO_BUILTIN(F_ResumeMusic) { Say("audio_resume_music :: deprecated function\n"); }
// The only one of the music built-ins that returns something. It stores 0 after the message, so a
// script that waits for music to end sees that none is playing.
KV_AUDIO_BUILTIN(F_MusicIsPlaying) {
  Say("audio_music_is_playing :: deprecated function\n");
  RValue_AssignReal(result, 0);
}
KV_AUDIO_BUILTIN(F_MusicGain) { Say("audio_music_gain :: deprecated function\n"); }

// The third argument is read as an integer before it becomes a float, so a fraction in it never
// reaches the engine. F_GroupSetGain treats its own third argument the same way.
KV_AUDIO_BUILTIN(F_SoundGain) { Audio_SoundGain(KVGI32(args, 0), KVGF(args, 1), float(KVGI32(args, 2))); }
KV_AUDIO_BUILTIN(F_SoundPitch) { Audio_SoundPitch(KVGI32(args, 0), KVGF(args, 1)); }
KV_AUDIO_BUILTIN(F_StopAll) { Audio_StopAll(false); }
KV_AUDIO_BUILTIN(F_SoundLength) { RValue_AssignReal(result, Audio_SoundLength(KVGI32(args, 0))); }

// --- Emitter and listener reads ---------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_EmitterGetGain) { RValue_AssignReal(result, Audio_EmitterGetGain(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_EmitterGetPitch) { RValue_AssignReal(result, Audio_EmitterGetPitch(KVGI32(args, 0))); }

// Component `axis` (0 x, 1 y, 2 z) of an emitter's position or velocity.
template <void (*Get)(int32_t, float*, float*, float*), int axis>
KV_BUILTIN(F_EmitterGetVector) {
  // This template and F_SyncGroupCommand use the plain KV_BUILTIN form and test for disabled audio
  // in their own bodies. With audio off, result is not written.
  if (!g_LaunchSettings.audioEnabled) return;
  // The vector starts at zero, so if Get writes nothing the answer is 0 and not leftover memory.
  float v[3] = {0.0f, 0.0f, 0.0f};
  Get(KVGI32(args, 0), &v[0], &v[1], &v[2]);
  // The engine delivers all three components in one call and the template argument picks one. Six
  // table rows come from this body: two Get functions times three axes.
  RValue_AssignReal(result, v[axis]);
}

// The listener index is argument 0, so the coordinates start at index 1, one place later than in
// F_ListenerPosition.
KV_AUDIO_BUILTIN(F_ListenerSetPosition) {
  Audio_ListenerPosition(KVGI32(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3));
}
KV_AUDIO_BUILTIN(F_ListenerSetVelocity) {
  Audio_ListenerVelocity(KVGI32(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3));
}
KV_AUDIO_BUILTIN(F_ListenerSetOrientation) {
  Audio_ListenerOrientation(KVGI32(args, 0), KVGR(args, 1), KVGR(args, 2), KVGR(args, 3), KVGR(args, 4),
                            KVGR(args, 5), KVGR(args, 6));
}
KV_AUDIO_BUILTIN(F_ListenerGetData) { RValue_AssignReal(result, Audio_ListenerGetData(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_SetMasterGain) { Audio_SetMasterGain(KVGI32(args, 0), KVGR(args, 1)); }
KV_AUDIO_BUILTIN(F_GetMasterGain) { RValue_AssignReal(result, Audio_GetMasterGain(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_SoundGetGain) { RValue_AssignReal(result, Audio_SoundGetGain(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_SoundGetPitch) { RValue_AssignReal(result, Audio_SoundGetPitch(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_GetName) { RValue_SetString(result, Audio_GetName(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_SetTrackPosition) { Audio_SetTrackPos(KVGI32(args, 0), KVGF(args, 1)); }
KV_AUDIO_BUILTIN(F_GetTrackPosition) { RValue_AssignReal(result, Audio_GetTrackPos(KVGI32(args, 0))); }

// --- Audio groups ------------------------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_GroupLoad) { RValue_AssignReal(result, g_AudioGroupManager.Load(KVGI32(args, 0)) ? 1 : 0); }
KV_AUDIO_BUILTIN(F_GroupUnload) { RValue_AssignReal(result, g_AudioGroupManager.Unload(KVGI32(args, 0)) ? 1 : 0); }
KV_AUDIO_BUILTIN(F_GroupIsLoaded) {
  RValue_AssignReal(result, g_AudioGroupManager.IsLoaded(KVGI32(args, 0)) ? 1 : 0);
}
KV_AUDIO_BUILTIN(F_GroupLoadProgress) {
  RValue_AssignReal(result, g_AudioGroupManager.GetLoadProgress(KVGI32(args, 0)));
}
KV_AUDIO_BUILTIN(F_GroupName) {
  const char* name = g_AudioGroupManager.GetName(KVGI32(args, 0));
  // The fallback is the literal text "<undefined>" and not an undefined value, so a script has to
  // compare strings to notice a group without a name.
  RValue_SetString(result, name ? name : "<undefined>");
}
KV_AUDIO_BUILTIN(F_GroupStopAll) { Audio_StopGroupSounds(KVGI32(args, 0)); }
KV_AUDIO_BUILTIN(F_GroupSetGain) { Audio_GroupSetGain(KVGI32(args, 0), KVGF(args, 1), float(KVGI32(args, 2))); }
KV_AUDIO_BUILTIN(F_GroupGetGain) { RValue_AssignReal(result, Audio_GroupGetGain(KVGI32(args, 0))); }

// --- Listener masks ------------------------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_SoundGetListenerMask) {
  RValue_AssignReal(result, Audio_SoundGetListenerMask(KVGI32(args, 0)));
}
// The mask is read as a signed integer and then converted, which keeps the bit pattern: -1 becomes
// 0xFFFFFFFF, with all 32 bits set.
KV_AUDIO_BUILTIN(F_SoundSetListenerMask) { Audio_SoundSetListenerMask(KVGI32(args, 0), uint32_t(KVGI32(args, 1))); }
KV_AUDIO_BUILTIN(F_EmitterGetListenerMask) {
  RValue_AssignReal(result, Audio_EmitterGetListenerMask(KVGI32(args, 0)));
}
KV_AUDIO_BUILTIN(F_EmitterSetListenerMask) {
  Audio_EmitterSetListenerMask(KVGI32(args, 0), uint32_t(KVGI32(args, 1)));
}
KV_AUDIO_BUILTIN(F_GetListenerMask) { RValue_AssignReal(result, Audio_GetListenerMask()); }
// Sets the mask that is not tied to a sound or an emitter. Like the other mask setters it converts
// from a signed read, so negative numbers keep their bits.
KV_AUDIO_BUILTIN(F_SetListenerMask) { Audio_SetListenerMask(uint32_t(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_GetListenerInfo) { RValue_AssignReal(result, Audio_GetListenerInfo(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_GetListenerCount) { RValue_AssignReal(result, Audio_GetListenerCount()); }

// --- Sync groups ---------------------------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_CreateSyncGroup) { RValue_AssignReal(result, Audio_CreateSyncGroup(KVGI32(args, 0) > 0)); }

// The sync-group commands answer 0 whatever happens.
template <void (*Command)(int32_t)>
KV_BUILTIN(F_SyncGroupCommand) {
  // With audio disabled this returns before the command runs and before result is assigned. The 0
  // stored below comes from this body, since the commands themselves return nothing.
  if (!g_LaunchSettings.audioEnabled) return;
  Command(KVGI32(args, 0));
  RValue_AssignReal(result, 0);
}
// Unlike the sync-group commands above, this passes the engine's own answer back to the script.
KV_AUDIO_BUILTIN(F_PlayInSyncGroup) {
  RValue_AssignReal(result, Audio_PlayInSyncGroup(KVGI32(args, 0), KVGI32(args, 1)));
}
KV_AUDIO_BUILTIN(F_SyncGroupGetTrackPos) { RValue_AssignReal(result, Audio_SyncGroupGetTrackPos(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_SyncGroupIsPlaying) {
  RValue_AssignReal(result, Audio_SyncGroupIsPlaying(KVGI32(args, 0)) ? 1 : 0);
}
KV_AUDIO_BUILTIN(F_SyncGroupIsPaused) { RValue_AssignReal(result, Audio_SyncGroupIsPaused(KVGI32(args, 0)) ? 1 : 0); }

// --- Buses and effects -----------------------------------------------------------------------------

KV_AUDIO_BUILTIN(F_BusCreate) { SetStructOrUndefined(result, Audio_CreateBus()); }

KV_AUDIO_BUILTIN(F_EffectCreate) {
  // Listed with -1 in the table, so the minimum is checked here before the effect type in argument
  // 0 is read.
  if (argc < 1) {
    Error_Report("audio_effect_create requires at least 1 argument");
    return;
  }
  const uint32_t type = KVGU32(args, 0);
  // The parameter struct is optional. Null is passed when it was left out, and argc is tested
  // first so that args[1] is not read when it does not exist.
  KVObjectBase* params = argc >= 2 ? RValue_AsObject(&args[1]) : nullptr;
  // When no effect is created the script gets undefined, through the same helper that F_BusCreate
  // and F_EmitterGetBus use.
  SetStructOrUndefined(result, Audio_CreateEffect(int32_t(type), params));
}

KV_AUDIO_BUILTIN(F_EmitterBus) {
  // A second argument that is not a bus leaves the emitter's routing as it was, without an error.
  // The result is undefined in both cases, so it does not show whether the bus was set.
  if (AudioBus* bus = BusOf(BuiltinArg(args, argc, 1))) Audio_EmitterSetBus(KVGI32(args, 0), bus);
  RValue_AssignUndefined(result);
}

KV_AUDIO_BUILTIN(F_EmitterGetBus) { SetStructOrUndefined(result, Audio_EmitterGetBus(KVGI32(args, 0))); }

KV_AUDIO_BUILTIN(F_BusGetEmitters) {
  const AudioBus* bus = BusOf(BuiltinArg(args, argc, 0));
  std::vector<int32_t> indices;
  if (bus) {
    // Asks twice: the first call has no buffer and returns how many emitters there are, and the
    // second fills a list of that size. The capacity in the second call must match the list.
    indices.resize(size_t(Audio_BusGetEmitters(bus, nullptr, 0)));
    Audio_BusGetEmitters(bus, indices.data(), int32_t(indices.size()));
  }
  // An array is returned in every case, and it is empty when the argument is not a bus or the bus
  // has no emitters. A script can therefore loop over it without a check.
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  if (!indices.empty()) array->Grow(int32_t(indices.size()));  // new elements are numbers
  for (size_t i = 0; i < indices.size(); ++i) array->ElementAt(int32_t(i))->real = indices[i];
  // The previous value is released before its storage is reused for the array, since the two lines
  // below overwrite it.
  RValue_FreeIfRef(result);
  result->arr = array;
  result->kind = KIND_ARRAY;
}

KV_AUDIO_BUILTIN(F_AudioDebug) {
  // Any number above 0 turns the debug mode on, while 0 and negative numbers turn it off.
  Audio_SetDebug(KVGI32(args, 0) > 0);
  RValue_AssignReal(result, 0);
}

// This platform has no multimedia command interface: every command gets the empty reply, and
// nothing is handed to a shell or program.
KV_BUILTIN(F_MciCommand) {
  (void)KVGS(args, 0);
  RValue_SetString(result, "");
}

// Rows must not be inserted or moved, because a built-in's id follows from its position and every
// later id would shift. A count of -1 marks the four built-ins that check their own number of
// arguments. Old and new names, such as audio_master_gain and audio_set_master_gain, keep separate
// rows.
const BuiltinTableEntry kSoundBuiltins[] = {
    {"MCI_command", F_MciCommand, 1},
    {"audio_listener_position", F_ListenerPosition, 3},
    {"audio_listener_velocity", F_ListenerVelocity, 3},
    {"audio_listener_orientation", F_ListenerOrientation, 6},
    {"audio_emitter_position", F_EmitterPosition, 4},
    {"audio_emitter_velocity", F_EmitterVelocity, 4},
    {"audio_system", F_AudioSystem, 0},
    {"audio_emitter_create", F_EmitterCreate, 0},
    {"audio_emitter_free", F_EmitterFree, 1},
    {"audio_play_sound", F_PlaySound, -1},
    {"audio_play_sound_on", F_PlaySoundOn, -1},
    {"audio_play_sound_at", F_PlaySoundAt, -1},
    {"audio_play_sound_ext", F_PlaySoundExt, 1},
    {"audio_falloff_set_model", F_FalloffSetModel, 1},
    {"audio_stop_sound", F_StopSound, 1},
    {"audio_pause_sound", F_PauseSound, 1},
    {"audio_resume_sound", F_ResumeSound, 1},
    {"audio_pause_all", F_PauseAll, 0},
    {"audio_resume_all", F_ResumeAll, 0},
    {"audio_is_playing", F_IsPlaying, 1},
    {"audio_is_paused", F_IsPaused, 1},
    {"audio_exists", F_Exists, 1},
    {"audio_system_is_available", F_SystemIsAvailable, 0},
    {"audio_sound_is_playable", F_SoundIsPlayable, 1},
    {"audio_master_gain", F_MasterGain, 1},
    {"audio_emitter_exists", F_EmitterExists, 1},
    {"audio_get_type", F_GetType, 1},
    {"audio_emitter_gain", F_EmitterGain, 2},
    {"audio_emitter_pitch", F_EmitterPitch, 2},
    {"audio_emitter_falloff", F_EmitterFalloff, 4},
    {"audio_channel_num", F_ChannelNum, 1},
    {"audio_play_music", F_PlayMusic, 2},
    {"audio_stop_music", F_StopMusic, 0},
    {"audio_pause_music", F_PauseMusic, 0},
    {"audio_resume_music", F_ResumeMusic, 0},
    {"audio_music_is_playing", F_MusicIsPlaying, 0},
    {"audio_music_gain", F_MusicGain, 2},
    {"audio_sound_gain", F_SoundGain, 3},
    {"audio_sound_pitch", F_SoundPitch, 2},
    {"audio_stop_all", F_StopAll, 0},
    {"audio_sound_length", F_SoundLength, 1},
    {"audio_emitter_get_gain", F_EmitterGetGain, 1},
    {"audio_emitter_get_pitch", F_EmitterGetPitch, 1},
    {"audio_emitter_get_x", F_EmitterGetVector<Audio_EmitterGetPosition, 0>, 1},
    {"audio_emitter_get_y", F_EmitterGetVector<Audio_EmitterGetPosition, 1>, 1},
    {"audio_emitter_get_z", F_EmitterGetVector<Audio_EmitterGetPosition, 2>, 1},
    {"audio_emitter_get_vx", F_EmitterGetVector<Audio_EmitterGetVelocity, 0>, 1},
    {"audio_emitter_get_vy", F_EmitterGetVector<Audio_EmitterGetVelocity, 1>, 1},
    {"audio_emitter_get_vz", F_EmitterGetVector<Audio_EmitterGetVelocity, 2>, 1},
    {"audio_listener_set_position", F_ListenerSetPosition, 4},
    {"audio_listener_set_velocity", F_ListenerSetVelocity, 4},
    {"audio_listener_set_orientation", F_ListenerSetOrientation, 7},
    {"audio_listener_get_data", F_ListenerGetData, 1},
    {"audio_set_master_gain", F_SetMasterGain, 2},
    {"audio_get_master_gain", F_GetMasterGain, 1},
    {"audio_sound_get_gain", F_SoundGetGain, 1},
    {"audio_sound_get_pitch", F_SoundGetPitch, 1},
    {"audio_get_name", F_GetName, 1},
    {"audio_sound_set_track_position", F_SetTrackPosition, 2},
    {"audio_sound_get_track_position", F_GetTrackPosition, 1},
    {"audio_group_load", F_GroupLoad, 1},
    {"audio_group_unload", F_GroupUnload, 1},
    {"audio_group_is_loaded", F_GroupIsLoaded, 1},
    {"audio_group_load_progress", F_GroupLoadProgress, 1},
    {"audio_group_name", F_GroupName, 1},
    {"audio_group_stop_all", F_GroupStopAll, 1},
    {"audio_group_set_gain", F_GroupSetGain, 3},
    {"audio_group_get_gain", F_GroupGetGain, 1},
    {"audio_create_buffer_sound", F_AudioCreateBufferSound, 6},
    {"audio_free_buffer_sound", F_AudioFreeBufferSound, 1},
    {"audio_create_play_queue", F_AudioCreatePlayQueue, 3},
    {"audio_free_play_queue", F_AudioFreePlayQueue, 1},
    {"audio_queue_sound", F_AudioQueueSound, 4},
    {"audio_start_recording", F_AudioStartRecording, 1},
    {"audio_stop_recording", F_AudioStopRecording, 1},
    {"audio_get_recorder_count", F_AudioGetRecorderCount, 0},
    {"audio_get_recorder_info", F_AudioGetRecorderInfo, 1},
    {"audio_sound_get_listener_mask", F_SoundGetListenerMask, 1},
    {"audio_sound_set_listener_mask", F_SoundSetListenerMask, 2},
    {"audio_emitter_get_listener_mask", F_EmitterGetListenerMask, 1},
    {"audio_emitter_set_listener_mask", F_EmitterSetListenerMask, 2},
    {"audio_get_listener_mask", F_GetListenerMask, 0},
    {"audio_set_listener_mask", F_SetListenerMask, 1},
    {"audio_get_listener_info", F_GetListenerInfo, 1},
    {"audio_get_listener_count", F_GetListenerCount, 0},
    {"audio_create_sync_group", F_CreateSyncGroup, 1},
    {"audio_destroy_sync_group", F_SyncGroupCommand<Audio_DestroySyncGroup>, 1},
    {"audio_play_in_sync_group", F_PlayInSyncGroup, 2},
    {"audio_start_sync_group", F_SyncGroupCommand<Audio_StartSyncGroup>, 1},
    {"audio_pause_sync_group", F_SyncGroupCommand<Audio_PauseSyncGroup>, 1},
    {"audio_resume_sync_group", F_SyncGroupCommand<Audio_ResumeSyncGroup>, 1},
    {"audio_stop_sync_group", F_SyncGroupCommand<Audio_StopSyncGroup>, 1},
    {"audio_sync_group_get_track_pos", F_SyncGroupGetTrackPos, 1},
    {"audio_sync_group_debug", F_SyncGroupCommand<Audio_SyncGroupDebug>, 1},
    {"audio_sync_group_is_playing", F_SyncGroupIsPlaying, 1},
    {"audio_sync_group_is_paused", F_SyncGroupIsPaused, 1},
    {"audio_create_stream", F_AudioCreateStream, 1},
    {"audio_destroy_stream", F_AudioDestroyStream, 1},
    {"audio_bus_create", F_BusCreate, 0},
    {"audio_effect_create", F_EffectCreate, -1},
    {"audio_emitter_bus", F_EmitterBus, 2},
    {"audio_emitter_get_bus", F_EmitterGetBus, 1},
    {"audio_bus_get_emitters", F_BusGetEmitters, 1},
    {"audio_debug", F_AudioDebug, 1},
};
// Stops the build when a row is added or lost by accident, which would change the ids after it. It
// checks only the count, so two swapped rows would still compile.
static_assert(std::size(kSoundBuiltins) == 104);

}  // namespace
}  // namespace sound_builtins

// Registers the whole table in one call. It can name the table because the unnamed namespace hides
// it from other units but not from the rest of this one.
void Function_Sound_Register() { Function_RegisterTable(sound_builtins::kSoundBuiltins); }

// Posts an event that tells scripts the audio system is available. The status text is fixed, and
// no engine state is looked at here.
void Audio_PostSystemStatus() {
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddString(map, "event_type", "audio_system_status");
  DS_MapAddString(map, "status", "available");
  // The map must be complete before this call, because this is where its index is handed over to
  // the event list. The function does not touch or free the map afterwards.
  AsyncEvent_PostMap(map, sound_builtins::kAudioStatusEvent);
}
