// The clipboard without a video subsystem (headless runs, tests): a text kept in the process.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Clipboard.h"

TEST(ClipboardTest, WithoutVideoTheTextIsKeptInTheProcess) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  for (const std::string text : {"app-instance-1234", "", "日本語 and\nnewline"}) {
    engine::SetClipboardText(text);
    EXPECT_EQ(engine::GetClipboardText(), text);
  }
  engine::SetClipboardText("last");
  engine::SetClipboardText("later");
  EXPECT_EQ(engine::GetClipboardText(), "later");
}
