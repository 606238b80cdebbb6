// The frame step of a single-player session in a room without a runner: the first step polls the
// backend and starts the game, a wait-until time holds the simulation back, and leaving the game
// gives the frame back to the runtime.
#include <gtest/gtest.h>

#include "RollbackTestSupport.h"
#include "RollbackTestWorld.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Platform/Timing.h"
#include "runtime/multiplayer/RollbackFunctions.h"

using namespace rollback_test;
using Rollback::g_State;

namespace {

class RollbackFrameStepTest : public RollbackWorld {
 protected:
  void SetUp() override {
    RollbackWorld::SetUp();
    Rollback_RegisterFunctions();
    IO_Init();
    CollectErrors();
    ForgetSession();
  }
  void TearDown() override {
    ForgetSession();
    Error_SetHandler(nullptr);
    IO_End();
    Function_FreeAll();
    RollbackWorld::TearDown();
  }
};

TEST_F(RollbackFrameStepTest, AWaitUntilTimeHoldsTheSimulationBackUntilItPasses) {
  RValue created = CallBuiltin("rollback_create_game", {Real(1), Real(0)});
  RValue_FreeIfRef(&created);
  ASSERT_NE(Rollback::g_Session, nullptr);
  Rollback::g_WaitUntil = Timing_Time() + 60 * 1000000LL;
  Rollback_FrameStep(nullptr);
  EXPECT_TRUE(g_State.running) << "the backend was polled";
  EXPECT_FALSE(g_State.startEventSent) << "no input, simulation or drawing while waiting";
  EXPECT_EQ(g_State.currentFrame, 0);
  Rollback::g_WaitUntil = Timing_Time() - 1;
  Rollback_FrameStep(nullptr);
  EXPECT_EQ(Rollback::g_WaitUntil, 0);
  EXPECT_TRUE(g_State.startEventSent);
  EXPECT_EQ(g_State.currentFrame, 1);
  EXPECT_EQ(Rollback::g_Session->GetConfirmedFrame(), 0);
  Rollback_FrameStep(nullptr);
  EXPECT_EQ(g_State.currentFrame, 2);
  EXPECT_FALSE(g_RandomSeedLocked) << "the seed is locked only inside the simulation";
  EXPECT_TRUE(Reports().empty()) << Reports()[0];

  RValue left = CallBuiltin("rollback_leave_game", {});
  RValue_FreeIfRef(&left);
  Rollback_FrameStep(nullptr);
  EXPECT_EQ(Rollback::g_Session, nullptr);
  EXPECT_EQ(g_State.kind, Rollback::KIND_NONE);
  EXPECT_EQ(g_State.currentFrame, 0);
}

}  // namespace
