// The debugger's message queue and console capture: the 4,096-message cap, the 511-character
// cut, growth from 64 entries, texts that fit the 32 KB capture whole or not at all, and the
// consoles passing their text on while capture is on.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/DebugMessages.h"

namespace {

class DebugMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug_DrainMessages();
    Debug_ClearConsoleText();
  }
  void TearDown() override {
    Debug_DrainMessages();
    Debug_ClearConsoleText();
    g_DebugCaptureConsole = false;
  }
};

TEST_F(DebugMessagesTest, TheQueueKeepsOrderGrowsFrom64AndStopsAt4096) {
  const DebugMessageQueue& queue = g_DebugMessageQueue;
  struct Step {
    int posted;  // total posted so far
    uint16_t capacity;
  };
  int posted = 0;
  for (const Step& step : {Step{63, 64}, Step{64, 128}, Step{127, 128}, Step{128, 256}, Step{4096, 8192}}) {
    for (; posted < step.posted; ++posted) Debug_QueueMessage(posted % 3 + 1, "message %d", posted);
    EXPECT_EQ(queue.count, step.posted);
    EXPECT_EQ(queue.capacity, step.capacity) << step.posted;
  }
  Debug_QueueMessage(1, "one too many");
  EXPECT_EQ(queue.count, 4096);
  for (int i : {0, 63, 64, 4095}) {
    EXPECT_EQ(queue.entries[i].type, i % 3 + 1);
    EXPECT_STREQ(queue.entries[i].text, ("message " + std::to_string(i)).c_str());
  }
  // Drained, the queue takes messages again in the array it kept.
  Debug_DrainMessages();
  Debug_QueueMessage(2, "Room switch from %s to %s", "rm_a", "rm_b");
  ASSERT_EQ(queue.count, 1);
  EXPECT_EQ(queue.capacity, 8192);
  EXPECT_STREQ(queue.entries[0].text, "Room switch from rm_a to rm_b");
}

TEST_F(DebugMessagesTest, ALongMessageKeepsIts511FirstCharacters) {
  const std::string long_text = std::string(300, 'a') + std::string(300, 'b');
  Debug_QueueMessage(1, "%s", long_text.c_str());
  ASSERT_EQ(g_DebugMessageQueue.count, 1);
  EXPECT_EQ(std::string(g_DebugMessageQueue.entries[0].text), long_text.substr(0, 511));
}

TEST_F(DebugMessagesTest, ConsoleTextsFitWholeUpTo32766CharactersOrAreDropped) {
  const std::string big(32760, 'x');
  Debug_AppendConsoleText(big.c_str());
  EXPECT_EQ(g_DebugConsoleText.capacity, 32768);
  Debug_AppendConsoleText("0123456789");  // would pass the limit: dropped whole
  EXPECT_EQ(g_DebugConsoleText.length, 32760);
  Debug_AppendConsoleText("012345");  // exactly to 32,766
  EXPECT_EQ(g_DebugConsoleText.length, 32766);
  EXPECT_EQ(std::string(g_DebugConsoleText.text), big + "012345");
  Debug_AppendConsoleText("y");
  EXPECT_EQ(g_DebugConsoleText.length, 32766);
  Debug_ClearConsoleText();
  Debug_AppendConsoleText("again");
  EXPECT_STREQ(g_DebugConsoleText.text, "again");
}

TEST_F(DebugMessagesTest, BothConsolesPassTheirTextOnOnlyWhileCaptureIsOn) {
  TConsole debug(true), release(false);
  debug.Output("not captured %d\n", 1);
  EXPECT_EQ(g_DebugConsoleText.length, 0);
  g_DebugCaptureConsole = true;
  debug.Output("debug %d\n", 2);
  release.Output("release %s\n", "three");
  EXPECT_STREQ(g_DebugConsoleText.text, "debug 2\nrelease three\n");
  // A console message arrives already cut to 4,095 characters.
  Debug_ClearConsoleText();
  debug.Output("%s", std::string(4100, 'z').c_str());
  EXPECT_EQ(g_DebugConsoleText.length, 4095);
}

}  // namespace
