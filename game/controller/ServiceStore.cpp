// The platform store's share of the controller's Step: the store is serviced once a step while
// its extension answers, and a screenshot it asks for is saved and handed to it. Screenshots go
// to the save area's "screenshots/" folder (made when missing), named to the second with a
// counter after the stamp, so that two in one second do not overwrite each other.
#include "game/controller/Screenshots.h"
#include "game/save/Store.h"
#include "game/controller/Transitions.h"

KV_FUNCTION(directory_exists);
KV_FUNCTION(directory_create);
KV_FUNCTION(file_exists);
KV_FUNCTION(screen_save);
KV_FUNCTION(window_get_width);
KV_FUNCTION(window_get_height);
KV_FUNCTION(string);
KV_VARIABLE(current_second);

KV_DECLARE_SCRIPT(date_current_filename);

namespace controller {

namespace {

constexpr const char* kFolder = "screenshots";

ksl::Value TwoDigits(ksl::Context& ksl, const ksl::Value& number) {
  const ksl::Value text = ksl.Call(f_string, number);
  return number < ksl::Value(10) ? ksl::Value("0") + text : text;
}

}  // namespace

ksl::Value ScreenshotFile(ksl::Context& ksl) {
  if (!ksl.Call(f_directory_exists, kFolder).Truth()) ksl.Call(f_directory_create, kFolder);
  const ksl::Value stamp = ksl::Value(kFolder) + ksl::Value("/") + ksl.Call(ksl_Script_date_current_filename).Text() +
                           ksl::Value(":") + TwoDigits(ksl, ksl::BuiltInVariable(v_current_second));
  ksl::Value name = stamp + ksl::Value(".png");
  for (int32_t n = 2; ksl.Call(f_file_exists, name).Truth(); ++n) {
    name = stamp + ksl::Value(" ") + ksl.Call(f_string, n) + ksl::Value(".png");
  }
  return name;
}

void ServiceStore(ksl::Context& ksl) {
  if (!save::StoreCall(ksl, "steam_initialised").Truth()) return;
  save::StoreCall(ksl, "steam_update");
  if (!save::StoreCall(ksl, "steam_is_screenshot_requested").Truth()) return;
  const ksl::Value file = ScreenshotFile(ksl);
  ksl.Call(f_screen_save, file);
  save::StoreCall(ksl, "steam_send_screenshot", file, ksl.Call(f_window_get_width), ksl.Call(f_window_get_height));
}

}  // namespace controller
