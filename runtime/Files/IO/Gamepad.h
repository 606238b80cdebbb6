// Gamepad objects, their slots and the controller mappings. Every controller the back ends find
// (runtime/Files/IO/InputControllers.h) is a CGamepad in a numbered slot: slots 0..3 are the
// standard controllers (raw buttons in the fixed order below), slots 4..11 the other joysticks,
// which a mapping rearranges into the standard layout. Mappings are lines of the SDL
// game-controller mapping text; the global list is newest first, so a later addition wins.
// Main thread only.
//
// Input codes: below 0x8000 a raw index of the slot's own arrays; 0x8001..0x8010 the standard
// buttons, 0x8011..0x8014 the standard axes. On an axis query bit 0x8000 negates; bit 0x1000
// reads the other kind (an axis as a button, a button as an axis); bit 0x2000 on an axis read as
// a button takes its negative half; bit 0x4000 is ignored.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t GAMEPAD_STANDARD_SLOTS = 4;  // slots 0..3
constexpr int32_t GAMEPAD_JOYSTICK_SLOTS = 8;  // slots 4..11
constexpr int32_t GAMEPAD_MAPPING_INPUTS = 29;
constexpr int32_t GAMEPAD_DESCRIPTION_MAX = 512;
// "gamepad discovered" / "gamepad lost" arrive as this Other event ("System Event").
constexpr int32_t GAMEPAD_SYSTEM_EVENT = 75;

// The platforms of the mapping lines; lookups match OS_Platform (OsQueries.h).
enum GamepadPlatform : int32_t {
  GAMEPAD_PLATFORM_WINDOWS = 0,
  GAMEPAD_PLATFORM_MAC = 1,
  GAMEPAD_PLATFORM_ANDROID = 4,
  GAMEPAD_PLATFORM_LINUX = 6,
};

enum GamepadEntryKind : int32_t {
  GAMEPAD_ENTRY_NONE = 0,
  GAMEPAD_ENTRY_AXIS = 1,
  GAMEPAD_ENTRY_BUTTON = 2,
  GAMEPAD_ENTRY_HAT = 3,
};
enum GamepadEntryFlags : int32_t {
  GAMEPAD_ENTRY_POSITIVE = 1,  // '+': the positive half of an axis
  GAMEPAD_ENTRY_NEGATIVE = 2,  // '-'
  GAMEPAD_ENTRY_INVERTED = 4,  // '~' after the axis number
};

struct GamepadMappingEntry {
  int32_t kind = GAMEPAD_ENTRY_NONE;
  int32_t index = -1;
  int32_t hatMask = -1;
  int32_t flags = 0;
};

class CGamepadMapping {
 public:
  // The mapping as text: GUID, name, platform word, then each mapped input (signs not written).
  std::vector<char> ToString() const;

  CGamepadMapping* next = nullptr;
  char* guid = nullptr;  // memory-manager texts
  char* name = nullptr;
  int32_t platform = GAMEPAD_PLATFORM_WINDOWS;
  bool listed = false;  // a member of the global list, never freed by a pad
  GamepadMappingEntry entries[GAMEPAD_MAPPING_INPUTS];

  CGamepadMapping() = default;
  ~CGamepadMapping();
  CGamepadMapping(const CGamepadMapping&) = delete;
  CGamepadMapping& operator=(const CGamepadMapping&) = delete;
};

// The input names of the mapping text, by index ("a" .. "back").
extern const char* const kGamepadMappingInputNames[GAMEPAD_MAPPING_INPUTS];

// One line into a new, unlisted mapping; null when the line has fewer than two commas.
CGamepadMapping* GamepadMapping_Parse(const char* text);
// Every line of the text into the list (comments skipped); answers the number added.
int32_t GamepadMapping_ParseList(const char* text, int32_t length);
// Adds a parsed mapping at the head of the list.
void GamepadMapping_AddToList(CGamepadMapping* mapping);
// The file from the bundle when it is there, else from the save area, as a list; the count added.
int32_t GamepadMapping_LoadFile(const char* name);
// At registration: the controller back end, SDL's built-in list, "gamecontrollerdb.txt", then
// the SDL_GAMECONTROLLERCONFIG line.
void GamepadMapping_LoadAll();
// The first listed mapping of this platform whose GUID text equals `guidText` (any case).
CGamepadMapping* GamepadMapping_Find(const char* guidText);
CGamepadMapping* GamepadMapping_First();  // the newest
void GamepadMapping_FreeAll();
// The value of mapping input `input` (0..28) from raw readings.
float getMappedPadValueForMappingInput(const CGamepadMapping* mapping, int32_t input,
                                       const float* axes, int32_t axisCount, const float* buttons,
                                       int32_t buttonCount, const int32_t* hats, int32_t hatCount);

class CGamepad {
 public:
  CGamepad(int32_t buttons, int32_t axes, int32_t hats);
  ~CGamepad();
  CGamepad(const CGamepad&) = delete;
  CGamepad& operator=(const CGamepad&) = delete;

  // Posts "gamepad discovered" / "gamepad lost" when the flag changes; losing zeroes the values.
  void SetConnected(bool connected);
  void SetDescription(const char* text);
  // Previous values take the current ones; a null array keeps its current values.
  void Update(const float* buttons, const float* axes, const int32_t* hats = nullptr);
  void Resize(int32_t buttons, int32_t axes, int32_t hats);
  // Stores the GUID as 32 lower-case hex digits and looks up its mapping.
  void SetGUID(const uint8_t guid[16]);
  void TestMapping(const char* text);
  void RemoveMapping();
  void SetVibration(float left, float right);
  // Feeds a raw joystick reading: through the mapping when there is one, else as it is.
  void ApplyRawReading(const float* buttons, int32_t buttonCount, const float* axes,
                       int32_t axisCount, const int32_t* hats, int32_t hatCount);

  bool ButtonDown(int32_t code) const;
  bool ButtonPressed(int32_t code) const;
  bool ButtonReleased(int32_t code) const;
  float ButtonValue(int32_t code) const;
  float AxisValue(int32_t code) const;
  int32_t HatValue(int32_t index) const;

  bool connected = false;
  int32_t slot = -1;
  int32_t buttonCount = 0;
  int32_t axisCount = 0;
  int32_t hatCount = 0;
  std::vector<float> buttons, previousButtons, axes, previousAxes;
  std::vector<int32_t> hats, previousHats;
  CGamepadMapping* mapping = nullptr;
  char guid[33] = {};  // empty: none
  float buttonThreshold = 0.5f;
  float axisDeadZone = 0.0f;
  float vibrationLeft = 0.0f;
  float vibrationRight = 0.0f;
  char description[GAMEPAD_DESCRIPTION_MAX + 1] = {};

 private:
  float HalfAxis(const std::vector<float>& values, int32_t code) const;
  float ButtonReading(const std::vector<float>& b, const std::vector<float>& a,
                      int32_t code) const;
  void ReleaseMapping();
};

// --- The slot table -----------------------------------------------------------------------------

// Slot count = joystickSlots + 4; slots 0..3 standard pads (16 buttons, 4 axes), then the
// joystick pool's pads. Assigns the joystick pads and checks the standard ones.
void Gamepad_Init(int32_t joystickSlots);
void Gamepad_Update();    // once per frame from the input step
void Gamepad_Shutdown();  // deletes the pads, count 0, shuts the joystick layer down
bool Gamepad_IsSupported();
void Gamepad_PostDiscovered();  // "gamepad discovered" for every connected slot
int32_t Gamepad_Count();
CGamepad* Gamepad_Slot(int32_t slot);  // null outside the table
int32_t Gamepad_TranslateButton(int32_t slot, int32_t code);
int32_t Gamepad_TranslateAxis(int32_t slot, int32_t code);
// Places a pad into a slot (the joystick pool's pads at Gamepad_Init).
void Gamepad_SetSlot(int32_t slot, CGamepad* pad);
