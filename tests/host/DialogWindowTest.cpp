// The dialog window on a real display: typed text, Tab and Backspace edit its fields, Enter
// answers OK unless the check on OK refuses, Escape answers Cancel, and the prompt and fields are
// drawn. Without a display it is not shown at all. The keys are queued before it opens, so no
// test waits for a person.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/window/HostDialogWindow.h"
#include "host/window/HostWindow.h"
#include "tests/support/TestDisplay.h"

namespace {

void Type(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void Press(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct Seen {
  int inkPixels = 0;
  int checks = 0;
};

TEST(DialogWindowTest, WithoutADisplayNothingIsShown) {
  host::VideoQuit();
  std::string text;
  host::DialogWindowForm form{"t", "p", {{"", &text, false}, {}}, 1, "OK", "Cancel"};
  bool shown = true;
  EXPECT_FALSE(host::ShowDialogWindow(form, &shown));
  EXPECT_FALSE(shown);
}

TEST(DialogWindowTest, KeysEditTheFieldsAndAnswerOnADisplay) {
  TestDisplay display;
  if (const char* skip = StartTestVideo(display)) GTEST_SKIP() << skip;
  std::string user = "an", password;
  Seen seen;
  host::DialogWindowForm login{"Login", "Sign in\nto play", {{"Username", &user, false}, {"Password", &password, true}},
                               2, "OK", "Cancel"};
  login.user = &seen;
  login.drawn = [](void* user, const uint32_t* pixels, int width, int height, int pitch) {
    auto* s = static_cast<Seen*>(user);
    s->inkPixels = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) s->inkPixels += (pixels[y * pitch + x] & 0xFFFFFF) < 0x606060;
  };
  login.accept = [](void* user, std::string* problem) {
    *problem = "Try again.";
    return ++static_cast<Seen*>(user)->checks > 1;  // the first OK is refused
  };
  Type("n");
  Press(SDLK_TAB);
  Type("p\xC3\xA9x");
  Press(SDLK_BACKSPACE);
  Press(SDLK_RETURN);
  Press(SDLK_KP_ENTER);
  bool shown = false;
  EXPECT_TRUE(host::ShowDialogWindow(login, &shown));
  EXPECT_TRUE(shown);
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(password, "p\xC3\xA9") << "backspace takes one whole character";
  EXPECT_EQ(seen.checks, 2);
  EXPECT_GT(seen.inkPixels, 100) << "the prompt, labels and buttons are drawn";

  std::string kept = "same";
  host::DialogWindowForm query{"Game", "Name?", {{"", &kept, false}, {}}, 1, "OK", "Cancel"};
  Type("typed");
  Press(SDLK_ESCAPE);
  EXPECT_FALSE(host::ShowDialogWindow(query));
  host::VideoQuit();
}

}  // namespace
