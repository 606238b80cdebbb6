// The player's state machine on its own: the session's events move it through the states, post
// the kind-70 events, and a failed event closes it rather than leaving it stuck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/video/HostVideoSession.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Video/VideoPlayer.h"

namespace {

std::vector<std::string> DeliverVideoEvents() {
  static std::vector<std::string> types;
  types.clear();
  AsyncEvent_Deliver(
      [](int32_t number, void*) {
        if (number != VIDEO_ASYNC_EVENT) return;
        CDS_Map* map = DS_FindMap(g_AsyncLoad);
        RValue key{};
        RValue_InitString(&key, "type");
        CDS_MapEntry* e = map != nullptr ? map->Find(&key) : nullptr;
        types.push_back(e != nullptr ? RValue_AsStringOrEmpty(&e->value) : "?");
        RValue_FreeIfRef(&key);
      },
      nullptr);
  return types;
}

TEST(VideoPlayerStatesTest, SessionEventsMoveThePlayerThroughItsStates) {
  VideoPlayer player;
  struct Step {
    int32_t type, status;
    int32_t state;
    std::vector<std::string> posted;
  };
  const Step steps[] = {
      {host::kVideoEventCapabilities, 0, 0, {}},
      {host::kVideoEventStarted, 0, VIDEO_PLAYING, {"video_start"}},
      {host::kVideoEventPaused, 0, VIDEO_PAUSED, {}},
      {host::kVideoEventStarted, 0, VIDEO_PLAYING, {"video_start"}},
      {host::kVideoEventStopped, 0, VIDEO_STOPPED, {}},
      {host::kVideoEventEnded, 0, VIDEO_CLOSE_REQUESTED, {}},  // not looping
      {host::kVideoEventClosed, 0, VIDEO_SESSION_CLOSED, {}},
      {999, 0, VIDEO_SESSION_CLOSED, {}},                       // unknown: nothing
      {host::kVideoEventStarted, 0, VIDEO_PLAYING, {"video_start"}},
      {host::kVideoEventError, 0, VIDEO_CLOSE_REQUESTED, {}},
      {host::kVideoEventStarted, 0, VIDEO_PLAYING, {"video_start"}},
      // A failed event (a decode or stream error) asks for the close, so the player can end.
      {host::kVideoEventPaused, -1, VIDEO_CLOSE_REQUESTED, {}},
  };
  for (const Step& s : steps) {
    player.Invoke(s.type, s.status, 2);
    EXPECT_EQ(player.state, s.state) << s.type;
    EXPECT_EQ(DeliverVideoEvents(), s.posted) << s.type;
  }
  EXPECT_EQ(player.capabilities, host::kVideoCanSeek);
}

}  // namespace
