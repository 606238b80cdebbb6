// Fuzz target of the game's own files, each read by the game's real reader in one run of the
// default data (started once, on the first input): the input's first byte picks the file, the
// rest is its bytes.
//   0 a keyed slot file, 1 a positional one: listed on the slot page (its preview), then, when
//     listed, loaded as the load does (a new game's globals, then the file's);
//   2 "options.ini", read as the boot reads it;
//   3 the store's statistics file, 4 its board file: read by the store library, then a statistic
//     counted up and a score posted;
//   5 a fixed floor's layout file, 6 its room file, read into a fresh floor's state;
//   7 lines of a localised text file.
// A script error that escapes the slot page's preview would end the game there: the target
// aborts on it. Seeds: tests/fuzz/game_files/ (files the game wrote, and the game's own data).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/map/generation/FloorLayout.h"
#include "game/map/generation/FloorStart.h"
#include "game/save/SaveContainer.h"
#include "game/setup/BootSteps.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/LocLine.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;

using assets::kObjBtn;
constexpr int32_t kTilemapSide = 200;
constexpr const char* kLayout = "Q5F1";

Value Script(const char* name, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
  return game_test::CallScript(game_test::ScriptNamed(name), arguments, self);
}

// The run, started on the first input. Its construction ends after the run's start, so at the
// process's end it is taken down before the runtime's own statics go; then its folder is removed.
struct Game {
  fs::path home;
  std::unique_ptr<game_test::GameRun> run;

  Game() {
    char folder[] = "/tmp/kv_fuzz_game_files_XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    home = fs::path(folder) / "home";
    fs::create_directories(Area() / "default");
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = home.string()});
    if (!run->Running()) std::abort();
    run->Frames(2);  // the boot's steps, the store's first service among them
    Script("define_globals", {});
  }
  ~Game() {
    run.reset();
    fs::remove_all(home.parent_path());
  }
  fs::path Area() const { return home / "kvdice"; }
};

Game& TheGame() {
  static Game game;
  return game;
}

void Write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// A raise is the game's own refusal of a bad file when its caller catches it.
template <typename F>
void Caught(F&& read) {
  try {
    read();
  } catch (const KVKSLException&) {
  }
}

// The slot page's button of slot 1 lists the file; when it is shown, the load reads it whole.
void ReadSlot(Game& g, std::string_view bytes, bool keyed) {
  Write(g.Area() / "default" / "0.hlm", bytes);
  g.run->SetGlobal("DIP_new_saving", keyed);
  Script("define_globals", {});
  const Value button = game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kObjBtn});
  KVObjectBase* self = nullptr;
  for (CInstance* i : g.run->Instances(kObjBtn)) {
    if (i->id == button.Int()) self = static_cast<KVObjectBase*>(i);
  }
  if (self == nullptr) std::abort();
  game_test::CallBuiltin("variable_instance_set", {button, "pos", 0});
  game_test::CallBuiltin("variable_instance_set", {button, "bm", false});
  try {
    Script("set_save_previews", {}, self);
  } catch (const KVKSLException& error) {
    // Outside the preview's own catch: the game ends on the slot page.
    const KVObjectBase* exception = RValue_AsObject(error.Value());
    const RValue* message = exception != nullptr ? exception->FindOwnMemberByName("longMessage") : nullptr;
    std::fprintf(stderr, "the slot page's preview raised: %s\n", message != nullptr ? RValue_AsStringOrEmpty(message) : "");
    std::abort();
  }
  const bool listed = game_test::CallBuiltin("variable_instance_get", {button, "visible"}).Truth();
  game_test::CallBuiltin("instance_destroy", {button});
  if (!listed) return;
  const Value buffer = game_test::CallBuiltin("buffer_load", {"default/0.hlm"});
  if (buffer == Value(-1)) return;
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  const bool sound = !keyed || save::ReadRunSave(ksl, buffer) == nullptr;
  if (sound) {
    Script("define_globals", {});
    Caught([&] {
      if (keyed) {
        Script("load_game_new", {});
      } else {
        Script("load_game", {buffer});
      }
    });
  }
  game_test::CallBuiltin("buffer_delete", {buffer});
}

void ReadOptions(Game& g, std::string_view bytes) {
  Write(g.Area() / "options.ini", bytes);
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  Caught([&] { Boot_ReadOptions(ksl); });
  for (const fs::directory_entry& f : fs::directory_iterator(g.Area())) {
    if (f.path().filename().string().rfind("options.ini", 0) == 0) fs::remove(f.path());
  }
}

Value StoreCall(const char* name, std::vector<Value> arguments = {}) {
  int32_t id = -1;
  if (!Function_FindByName(name, &id) || id < FUNCTION_ID_EXTENSION_BASE) std::abort();
  std::vector<RValue*> pointers;
  for (Value& v : arguments) pointers.push_back(v.Raw());
  Value result;
  KVC_CallExtension(g_GlobalObject, g_GlobalObject, result.Raw(), int32_t(pointers.size()), id, pointers.data());
  return result;
}

// The store reads its files again at each run's start; a damaged one keeps it offline.
void ReadStoreFile(Game& g, std::string_view bytes, const char* file) {
  const fs::path path = g.Area() / "store" / file;
  Write(path, bytes);
  StoreCall("store_init");
  StoreCall("steam_update");
  StoreCall("steam_get_stat_int", {"CHALLENGE_RUNS"});
  StoreCall("steam_set_stat_int", {"CHALLENGE_RUNS", StoreCall("steam_get_stat_int", {"CHALLENGE_RUNS"}) + Value(1)});
  StoreCall("steam_upload_score", {"challenge", 73502});
  StoreCall("steam_download_scores", {"challenge", 1, 10});
  StoreCall("steam_update");
  fs::remove_all(g.Area() / "store");
}

// A fresh floor's state, then the file read into it as the floor's start reads it.
void ReadFloorFile(Game& g, std::string_view bytes, bool layout) {
  const fs::path file = g.Area() / ((layout ? "" : "r") + std::string(kLayout) + ".txt");
  Write(file, bytes);
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  const Value cells = game_test::CallBuiltin("ds_list_create", {});
  const Value stack = game_test::CallBuiltin("ds_list_create", {});
  Caught([&] {
    floor_gen::ResetFloorState(ksl);
    g.run->SetGlobal("g_map_cells", cells);
    g.run->SetGlobal("g_generation_stack", stack);
    g.run->SetGlobal("g_tilemap_width", kTilemapSide);
    g.run->SetGlobal("g_tilemap_height", kTilemapSide);
    if (layout) {
      floor_gen::ReadLayoutFile(ksl, kLayout);
    } else {
      floor_gen::ReadRoomFile(ksl, kLayout);
    }
  });
  game_test::CallBuiltin("ds_list_destroy", {cells});
  game_test::CallBuiltin("ds_list_destroy", {stack});
  fs::remove(file);
  // The collector runs within frames: one in the quiet room takes the floor's old tables away.
  g.run->Frames(1);
  if (!g.run->ScriptErrors().empty()) std::abort();
}

// Each line as the text table's reader takes it, in both spacings; an entry it sets lies in the table.
void ReadTextLines(std::string_view bytes) {
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    for (bool japanese : {false, true}) {
      const loc::Line line = loc::ReadLine(bytes.substr(start, end - start), japanese);
      const bool sets = line.kind == loc::Line::kText || line.kind == loc::Line::kReference;
      if (sets && (line.id < 0 || line.id >= loc::kTextCount)) std::abort();
      if (line.kind == loc::Line::kReference && (line.reference < 0 || line.reference >= loc::kTextCount)) std::abort();
    }
    start = end + 1;
  }
}

// What an input's reads made, destroyed and swept away as a frame's end would: the loads make
// the town's and the run's instances, which would otherwise pile up input after input.
void Sweep(int32_t lastId) {
  std::vector<int32_t> made;
  for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
    if (at->id > lastId) made.push_back(at->id);
  }
  for (int32_t id : made) Caught([&] { game_test::CallBuiltin("instance_destroy", {id}); });
  Run_CurrentRoom->RemoveDead(false);
}

}  // namespace

KV_FUZZ_TARGET(game_files) {
  if (size < 1 || size > 1 << 18) return 0;
  Game& g = TheGame();
  const int32_t lastId = Room_GetLastInstanceId();
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0: ReadSlot(g, bytes, true); break;
    case 1: ReadSlot(g, bytes, false); break;
    case 2: ReadOptions(g, bytes); break;
    case 3: ReadStoreFile(g, bytes, "stats.txt"); break;
    case 4: ReadStoreFile(g, bytes, "board.txt"); break;
    case 5: ReadFloorFile(g, bytes, true); break;
    case 6: ReadFloorFile(g, bytes, false); break;
    default: ReadTextLines(bytes); break;
  }
  Sweep(lastId);
  return 0;
}
