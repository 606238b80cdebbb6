// The title sequence on the default data through the real start-up, from a save area of the
// test's own: a returning player's options file (or none, a first start), the frame clock moving
// the music with the frames; the title object's variables, its frames' draws and PNGs.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(application_surface);

namespace title_test {

using game_test::GameRun;
using ksl::Value;

constexpr int32_t kObjMenuIntro = 13, kObjControl = 76, kObjIngameMenu = 91, kObjBg = 93;
constexpr int32_t kKeySpace = 0x20, kKeyEnter = 0x0D, kKeyBackspace = 0x08;
constexpr int32_t kFps = 60;
constexpr int32_t kSndSkip = 72, kSndSecondClick = 19;  // the title's skip and second-click sounds

class TitleRun : public ::testing::Test {
 public:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    home = test_folder::Fresh("kv_title");
    std::filesystem::create_directories(home / "kvdice");
  }
  void TearDown() override {
    if (run) { EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText(); }
    run.reset();
    // The frames stay for a look when KV_KEEP_FRAMES is set, as a playthrough's do.
    if (!home.empty() && std::getenv("KV_KEEP_FRAMES") == nullptr) std::filesystem::remove_all(home);
  }
  // A returning player: the first-boot menu was done.
  void Returning() { Options("first_boot_done=1\nwindow_scale=1\nfullscreen=0\n"); }
  void Options(const std::string& keys) {
    std::ofstream(home / "kvdice" / "options.ini") << "[options]\n" << keys;
  }
  void Start() {
    run = std::make_unique<GameRun>(game_test::RunOptions{.dataHome = home.string(), .title = true});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  CInstance* Title() const {
    const auto all = run->Instances(kObjMenuIntro);
    return all.empty() ? nullptr : all.front();
  }
  Value Var(const char* name) const { return run->Variable(Title(), name); }
  void SetVar(const char* name, const Value& value) const {
    game_test::CallBuiltin("variable_instance_set", {Value(Title()->id), name, value});
  }
  // The application surface's width now.
  static double SurfaceWidth() {
    return game_test::CallBuiltin("surface_get_width", {ksl::BuiltInVariable(v_application_surface)}).Real();
  }
  // The arguments of each logged call of the name, as numbers.
  std::vector<double> Logged(const char* name) const {
    std::vector<double> out;
    for (const auto& c : run->Calls()) {
      if (c.name == name && !c.args.empty()) out.push_back(c.args[0].Real());
    }
    return out;
  }
  // Frames until the film's clock (the title music's position) reaches `seconds`.
  void UntilFilm(double seconds) {
    for (int32_t i = 0; i < 120 * kFps && Title() != nullptr && Var("timer").Real() < seconds; ++i) run->Frames(1);
  }
  void Tap(int32_t key) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
  }
  void Click() {
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
  }
  // Frames until the game's clock reads `seconds` since the first frame.
  void Until(double seconds) { run->Frames(int32_t(seconds * kFps) - run->FrameCount()); }
  // The draws of the last frame that name the sprite.
  std::vector<game_test::RecordedDraw> DrawsOf(int32_t sprite) const {
    std::vector<game_test::RecordedDraw> out;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == sprite) out.push_back(d);
    }
    return out;
  }
  bool DrewText(const std::string& part) const {
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The last frame as a PNG in the test's folder; its pixels, 4 bytes each.
  std::vector<uint8_t> Frame(const char* name, int* width, int* height) const {
    const std::string png = (home / name).string();
    EXPECT_TRUE(run->WriteFramePng(png));
    return test_png::Read(png, width, height);
  }
  // The last frame, at twice the game's size, is a picture: more than a few colours in the middle.
  void ExpectPicture(const char* what, const char* png) const {
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = Frame(png, &width, &height);
    ASSERT_EQ(width, 960) << what;
    ASSERT_EQ(height, 540) << what;
    EXPECT_GT(Colours(pixels, width, 240, 140, 720, 400), 4u) << what;
  }
  // How many distinct colours the pixels of a rectangle hold (1: uniform).
  static size_t Colours(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> seen;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        const uint32_t c = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        if (seen.size() > 16) return seen.size();
      }
    }
    return seen.size();
  }

  std::filesystem::path home;
  std::unique_ptr<GameRun> run;
};

}  // namespace title_test
