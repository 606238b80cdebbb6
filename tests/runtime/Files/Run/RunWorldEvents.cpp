// The compiled events of the frame and room-change test game (RunWorldTestSupport.h).
#include "runtime/Files/Run/RunWorldTestSupport.h"

RUN_TEST_EVENTS(obj_frame_walker)
RUN_TEST_EVENTS(obj_frame_keeper)

KV_ROOM_CREATE(rm_frame_third) { run_test::Append("RoomCode", nullptr); }
